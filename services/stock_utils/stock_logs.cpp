/*
 * Writes the log lines of stock documents, transfers and storage positions, opens the in-and-out
 * record window, and sends two stock commands to outer systems. The log writers run on the
 * thread's session under a guard, so inside a caller's transaction their lines stand or fall with
 * it. The outer commands touch no table here and turn exceptions into results.
 */
#include "services/stock_utils/stock_logs.h"

#include <exception>

#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "services/basic_tools/current_user.h"
#include "services/ext_command/ext_command.h"

StockCmdResult MakeStockCmdResult(bool success, const std::wstring& msg) {
  StockCmdResult r = json::value::make_map();
  r.set_item("success", json::value(success));
  r.set_item("msg", json::value(msg));
  return r;
}

namespace StockUtils {

namespace {

// Binds by position: id, content, operator. Each statement passed in must therefore hold its
// placeholders in that order, whatever they are called; the transfer log uses :nStockID for a
// transfer id.
void InsertLogLine(const char* sql, int id, const std::wstring& content, int operatorId) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  RunSql(s, sql), soci::use(id), soci::use(content), soci::use(operatorId);
  guard.Commit();
}

// Gives the name to print in a log text. An id that is not negative and has no catalogue row gives
// an empty name, which shows as [] in the text.
std::wstring PositionsName(soci::session& s, int positionsId) {
  // The temporary position has no catalogue row; everywhere else it reads 暂存.
  if (positionsId < 0) return L"暂存";
  std::wstring name;
  soci::indicator ind = soci::i_null;
  RunSql(s, "select PositionsName from g_cfg_positionslist where PositionsID=:PositionsID"), soci::into(name, ind),
      soci::use(positionsId);
  return s.got_data() && ind == soci::i_ok ? name : std::wstring();
}

// Packs the filter into a map whose keys the window reads. The map is a local passed by address,
// which works because the call is modal and returns only after the window has closed.
bool RunDetailWindow(win::HWND parent, int specId, int warehouseId, const std::wstring& beginDate,
                     const std::wstring& endDate) {
  json::value map = json::value::make_map();
  map.set_item("specid", json::value(specId));
  map.set_item("warehouseid", json::value(warehouseId));
  map.set_item("begin_date", json::value(beginDate));
  map.set_item("end_date", json::value(endDate));
  return RunWindowModalByName("StockInOutDetailWindow", parent, &map, nullptr) == 1;
}

}  // namespace

void InsertStockLog(const std::string& kind, int stockId, const std::wstring& content) {
  InsertLogLine(kind == "in" ? "insert into g_stockin_log(StockID, Content, OperatorID) values (:nStockID, "
                               ":Content, :OperatorID)"
                             : "insert into g_stockout_log(StockID, Content, OperatorID) values (:nStockID, "
                               ":Content, :OperatorID)",
                stockId, content, BasicTools::GetCurrentUserId());
}

void InsertTransferLog(int transferId, const std::wstring& content, int operatorId) {
  InsertLogLine("insert into g_stock_transferlog(TransferID, Content, OperatorID) values (:nStockID, :Content, "
                ":OperatorID)",
                transferId, content, operatorId);
}

// Builds the text from its arguments alone, without touching the database. The parts collected in
// tail are used only by the add and modify kinds; the other kinds ignore those fields.
std::wstring PositionsOperationText(const PositionsOperation& op, const std::wstring& p, const std::wstring& q) {
  const std::wstring n = op.Count.ToWString(0);
  std::wstring tail;
  if (op.bDefault == 1) tail += L",设置为默认货位";
  if (op.bStockChange == 1) tail += L",库存增加[" + n + L"],暂存货位上减少[" + n + L"]";
  if (!op.ShelfLife.empty()) tail += L"，单品的保质期为：[" + op.ShelfLife + L"]";
  if (!op.ProductionDate.empty()) tail += L"，单品的生产日期为：[" + op.ProductionDate + L"]";
  switch (op.OperationKind) {
    case kPositionsTransfer:
      return L"货位调拨：货位[" + p + L"]调拨" + L"到货位[" + q + L"]上，调拨数量为：[" + n + L"]";
    case kPositionsSwap:
      return L"货位交换：货位[" + p + L"]和货位[" + q + L"]进行交换,货位[" + p + L"]优先权降低";
    case kPositionsAdd:
      return L"添加货位[" + p + L"]" + tail;
    case kPositionsDelete:
      return L"删除货位：[" + p + L"],暂存货位上增量为[" + n + L"]";
    case kPositionsModify: {
      std::wstring text = L"修改货位信息：货位[" + p + L"]";
      // A change that keeps the position must carry the same id in both fields. With ids 12 and 15
      // named A-01 and B-02, the text reads 修改货位信息：货位[A-01]修改为[B-02], followed by the tail.
      if (op.PositionsID != op.OtherPositionsID) text += L"修改为[" + q + L"]";
      return text + tail;
    }
    // In both conversion lines p is the position of the SKU being logged, and q that of the SKU in
    // OtherSpec.
    case kPositionsConvertOut:
      return L"单品调拨：货位[" + p + L"]调出[" + n + L"]，转为单品[" + op.OtherSpec + L"]的货位[" + q + L"]";
    case kPositionsConvertIn:
      return L"单品调拨：货位[" + p + L"]调入[" + n + L"]，由单品[" + op.OtherSpec + L"]的货位[" + q + L"]转入";
    // An unknown kind gives an empty text, and InsertPositionsOperationLog still writes its row.
    default:
      return {};
  }
}

void InsertPositionsOperationLog(const PositionsOperation& op) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  const std::wstring p = PositionsName(s, op.PositionsID);
  // 0 means there is no second position, so no lookup is made for it.
  const std::wstring q = op.OtherPositionsID != 0 ? PositionsName(s, op.OtherPositionsID) : std::wstring();
  const std::wstring detail = PositionsOperationText(op, p, q);
  const int uid = BasicTools::GetCurrentUserId();
  RunSql(s,
         " insert into g_stock_operpositionslog(SpecID,OperatorID,OperateDetail,WarehouseID) "
         "values(:SpecID,:OperatorID,:OperateDetail,:WarehouseID) "),
      soci::use(op.SpecID), soci::use(uid), soci::use(detail), soci::use(op.WarehouseID);
  guard.Commit();
}

bool ShowStockInOutDetailAllWarehouses(win::HWND parent, int specId, const std::wstring& beginDate,
                                       const std::wstring& endDate) {
  // -1 stands for all warehouses.
  return RunDetailWindow(parent, specId, -1, beginDate, endDate);
}

bool ShowStockInOutDetail(win::HWND parent, int specId, int warehouseId, const std::wstring& beginDate,
                          const std::wstring& endDate) {
  // Negative ids become 0 so that a stray -1 does not open the view of all warehouses: 3 stays 3,
  // and -1 becomes 0.
  return RunDetailWindow(parent, specId, warehouseId > 0 ? warehouseId : 0, beginDate, endDate);
}

// Here an answer flag of 0 means success, and the returned text is passed on in either case.
OuterOpResult PushStockinToInterface(int stockinId) {
  try {
    int flag = 0;
    std::wstring text;
    // Answers are filled in the order they are declared: first the flag, then the text.
    ExtCommand("interface", "push_stockin").Arg(stockinId).Answer(flag).Answer(text).Run();
    if (flag == 0) return MakeOuterOpResult(true, text);
    return MakeOuterOpResult(false, L"入库单推送失败:" + text);
  } catch (const std::exception& e) {
    return MakeOuterOpResult(false, ExtErrorText(e));
  }
}

// Uses the flag the other way round from a plain yes or no: 1 is the failure, and any other value
// counts as success, with the answer text dropped.
StockCmdResult QueryWmsStock(int specId, int warehouseId) {
  try {
    int flag = 0;
    std::wstring text;
    // The warehouse goes before the spec, the reverse of this method's own parameter order.
    ExtCommand("wms", "get_wms_stock").Arg(warehouseId).Arg(specId).Arg(5).Answer(flag).Answer(text).Run();
    if (flag == 1) return MakeStockCmdResult(false, text);
    return MakeStockCmdResult(true, L"");
  } catch (const std::exception&) {
    return MakeStockCmdResult(false, L"未知错误");
  }
}

}  // namespace StockUtils
