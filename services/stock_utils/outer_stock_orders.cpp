/*
 * Checks, submits and takes back outsourced stock orders, stops a stock-out, and turns the order
 * list's codes into text for export. A check moves OuterStatus from 0 to 1 and goes straight on to
 * submitting, which brings an accepted order to 2 and a refused one to 3; a taken-back order
 * returns to 0. The outer command's effect is not covered by a database transaction, so its answer
 * is recorded right after the call. Submitting, taking back and stopping turn exceptions into a
 * failed StockCmdResult, while the log inserts let them through.
 */
#include "services/stock_utils/outer_stock_orders.h"

#include <cwchar>
#include <exception>
#include <memory>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/lookups.h"
#include "services/ext_command/ext_command.h"
#include "services/field_transform/map_value.h"
#include "services/list_export/list_export.h"

namespace StockUtils {

namespace {

const wchar_t kCaption[] = L"雀洛管理系统";
const wchar_t kUnknownError[] = L"未知错误";

// " (1,2,3) "; an empty list matches no order.
std::string InList(const std::vector<int>& ids) {
  // IN () is a syntax error in MySQL, while IN (NULL) is never true, so an empty list still gives
  // a valid statement that touches no row.
  return " (" + (ids.empty() ? std::string("NULL") : JoinIntsA(",", ids)) + ") ";
}

long long Count(soci::session& s, const std::string& sql) {
  soci::row r;
  RunSql(s, sql), soci::into(r);
  return s.got_data() && r.size() > 0 ? db::CellInt(r, 0) : 0;
}

std::wstring CountMessage(const std::vector<int>& ids, long long count, const wchar_t* single,
                          const wchar_t* several) {
  if (ids.size() == 1) return single;
  return L"所选单据存在" + std::to_wstring(count) + several;
}

struct OrderToSubmit {
  int orderId = 0;
  long long outerType = 0;
  std::wstring outerOrderNo;
};

// Text that does not start with a number gives 0, so the range tests below see 0 for an empty
// cell.
int ToInt(const std::wstring& text) {
  return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// The three name lists are fetched at most once per export.
class OrderFieldTransform {
 public:
  std::wstring operator()(const std::wstring& column, const std::wstring& value);

 private:
  using Names = std::shared_ptr<const FieldTransform::CMapValue>;
  static std::wstring Name(Names& names, const char* mapName, const char* key, const std::wstring& value) {
    // The first cell that needs a list fetches it; later cells of the same transform reuse it
    // through the member passed as `names`.
    if (!names) names = FieldTransform::GetMapValue(mapName, key);
    return names->GetValue(ToInt(value));
  }
  Names logistics_, warehouses_, users_;
};

std::wstring OrderFieldTransform::operator()(const std::wstring& column, const std::wstring& value) {
  if (column == L"LogisticID")
    return Name(logistics_, "transform_common__get_logisticname", "common__get_logisticname", value);
  if (column == L"WarehouseID" || column == L"WarehouseID2")
    return Name(warehouses_, "transform_common__get_warehousename", "common__get_warehousename_normal_all", value);
  if (column == L"OperatorID" || column == L"CHKOperatorID" || column == L"RegOperatorID")
    return Name(users_, "user_common__get_userlist", "common__get_userlist", value);
  if (column == L"WarehouseType") {
    static const wchar_t* const kTypes[] = {L"残次品库", L"普通仓库",  L"科捷仓库", L"物流宝仓库",
                                            L"顺丰仓库", L"FBP仓库",   L"京东仓储", L"",
                                            L"GSM仓储",  L"跨境购仓库(宁波)", L"奇门仓储"};
    const int type = ToInt(value);
    // Index 0 holds type -1, so the type is shifted by one: 7 reads kTypes[8], GSM仓储. Anything
    // outside -1 to 9 comes back as it was.
    return type >= -1 && type <= 9 ? kTypes[type + 1] : value;
  }
  if (column == L"OuterStatus") {
    static const wchar_t* const kStates[] = {L"待审核", L"待递交", L"已递交", L"递交失败", L"取消失败",
                                             L"打印",   L"拣货",   L"复核",   L"打包",     L"称重",
                                             L"待提货", L"其他状态", L"已取消", L"已入库", L"部分执行"};
    const int state = ToInt(value);
    // States index the table directly, so its order must follow the OuterStatus numbers: 3 gives
    // 递交失败. A state outside the table is shown as its number.
    return state >= 0 && state <= 14 ? kStates[state] : value;
  }
  struct Coded {
    const wchar_t* column;
    const wchar_t* texts[3];
  };
  static const Coded kCoded[] = {{L"OuterType", {L"出库", L"入库", nullptr}},
                                 {L"OuterSubType", {L"其他", L"调拨", nullptr}},
                                 {L"StockStatus", {L"未完成", L"部分执行", L"已完成"}},
                                 {L"bInferior", {L"正品", L"次品", nullptr}}};
  // Codes here are compared as text, unlike above: for OuterType "1" gives 入库, while "2" meets the
  // nullptr and, like an empty cell, is shown unchanged.
  for (const Coded& c : kCoded) {
    if (column != c.column) continue;
    for (int i = 0; i < 3; ++i)
      if (c.texts[i] && value == std::to_wstring(i)) return c.texts[i];
    return value;
  }
  return value;
}

// Told as unknown: the caller reads its orders again.
StockCmdResult NotKnown() {
  StockCmdResult r = MakeStockCmdResult(false, kOutcomeNotKnown);
  r.set_item("unknown", json::value(true));
  return r;
}

// A step that called the outer warehouse cannot be read back from our database, and is
// never repeated; the session is reopened for the caller's read.
StockCmdResult Failure(const std::exception& e) {
  // Only a lost connection leaves the outcome open; other errors are answered as a plain failure,
  // without reconnecting.
  if (!db::IsConnectionLost(db::ErrorCode(e))) return MakeStockCmdResult(false, kUnknownError);
  ReconnectDb();
  return NotKnown();
}

}  // namespace

void InsertOuterStockOrderLog(int orderId, const std::wstring& text, int operatorId) {
  RunSql(*CreateDbConnection(),
         "INSERT INTO g_outerstock_orderlog(OrderID, LogDetail, OperatorID) VALUES (:OrderID, :LogDetail, "
         ":OperatorID)"),
      soci::use(orderId), soci::use(text), soci::use(operatorId);
}

void InsertOuterStockOrderLogList(const std::vector<int>& orderIds, const std::wstring& text, int operatorId) {
  RunSql(*CreateDbConnection(),
         "INSERT INTO g_outerstock_orderlog(OrderID, LogDetail, OperatorID) SELECT OrderID, :LogDetail, "
         ":OperatorID FROM g_outerstock_order  WHERE OrderID IN " +
             InList(orderIds)),
      soci::use(text), soci::use(operatorId);
}

StockCmdResult CheckOuterStockOrders(int operatorId, win::HWND owner, const std::vector<int>& orderIds) {
  // The check is ours alone, read back by its log lines; the orders go out only once it
  // is known to be stored.
  std::wstring refused;
  const db::GuardedResult g = change_outcome::RunLogged(
      "outer stock check", "g_outerstock_orderlog",
      [&]() -> std::wstring {
        soci::session& s = *CreateDbConnection();
        // One order in another state refuses the whole selection before anything is written. Ids
        // that have no row are not counted.
        const long long notWaiting = Count(
            s, "SELECT COUNT(1) FROM g_outerstock_order WHERE OuterStatus<>0 AND OrderID IN " + InList(orderIds));
        if (notWaiting > 0)
          return CountMessage(orderIds, notWaiting, L"所选单据不为待审核状态", L"个单据不为待审核状态");
        RunSql(s, "UPDATE g_outerstock_order SET OuterStatus=1,CHKTime=NOW(),CHKOperatorID=:CHKOperatorID WHERE "
                  "OrderID IN " +
                      InList(orderIds)),
            soci::use(operatorId);
        InsertOuterStockOrderLogList(orderIds, L"委外出入库单审核", operatorId);
        change_outcome::NoteLogRow();
        return std::wstring();
      },
      refused);
  if (!refused.empty()) return MakeStockCmdResult(false, refused);
  if (g.outcome == db::GuardedOutcome::kFailed)
    return MakeStockCmdResult(false, g.readBack ? L"网络中断，单据未审核，已重新连接，请重新审核" : kUnknownError);
  // Neither failed nor done: whether the check was stored is open, so nothing is sent to the outer
  // warehouse.
  if (g.outcome != db::GuardedOutcome::kDone) return NotKnown();
  if (g.readBack) ShowMessage(false, std::wstring(kLostReplyStored) + L"审核成功", owner);
  StockCmdResult submitted = SubmitOuterStockOrders(owner, orderIds, operatorId);
  if (submitted.get_item("success").get(false)) return MakeStockCmdResult(true, L"");
  // The same object is passed on with a longer message, so an "unknown" flag set by the submit
  // still reaches the caller.
  submitted.set_item("msg", json::value(L"审核成功但是递交异常\n" + submitted.get_item("msg").to_string()));
  return submitted;
}

StockCmdResult SubmitOuterStockOrders(win::HWND owner, const std::vector<int>& orderIds, int operatorId) {
  try {
    soci::session& s = *CreateDbConnection();
    // Covers the whole selection: after orders 5 and 6 ended at 2 and 3, submitting both again is
    // refused with a count of 1, and 6 has to be sent alone.
    const long long notReady = Count(
        s, "SELECT COUNT(1) FROM g_outerstock_order WHERE OuterStatus NOT IN (1,3) AND OrderID IN " + InList(orderIds));
    if (notReady >= 1)
      return MakeStockCmdResult(false, CountMessage(orderIds, notReady, L"所选单据不为待递交或递交失败状态",
                                                    L"个单据不为待递交或递交失败状态"));
    std::vector<OrderToSubmit> orders;
    // The rows are collected first because the loop below runs further statements on the same
    // session.
    ForEachRow(
        "SELECT OrderID,OuterType,OuterOrderNO FROM g_outerstock_order WHERE OrderID IN " + InList(orderIds), s,
        [&](const soci::row& r) {
          orders.push_back({static_cast<int>(db::CellInt(r, 0)), db::CellInt(r, 1),
                            qv::Utf8ToWide(db::CellText(r, 2))});
          return true;
        });
    int refused = 0;
    for (OrderToSubmit& o : orders) {
      // A number from an earlier refused attempt is kept; a new one is made for a first submit or
      // after a take-back whose outer cancel succeeded, which empties the column.
      if (o.outerOrderNo.empty()) {
        o.outerOrderNo = BasicTools::GenerateDocumentNo(L"g_outerstock_order", L"OuterOrderNO");
        // Sending without a number would leave an order the warehouse cannot answer for.
        if (o.outerOrderNo.empty()) {
          ++refused;
          continue;
        }
        // The command below gets only the order id, not the number, so the number is stored in the
        // row before it runs.
        RunSql(s, "UPDATE g_outerstock_order SET OuterOrderNO=:OuterOrderNO WHERE OrderID=:OrderID"),
            soci::use(o.outerOrderNo), soci::use(o.orderId);
        InsertOuterStockOrderLog(o.orderId, L"生成委外单号：" + o.outerOrderNo, operatorId);
      }
      // Starts at 0, so only an answer of 1 counts as accepted.
      int code = 0;
      std::wstring msg;
      ExtCommand("outer", o.outerType == 0 ? "deliver_other_outorder" : "deliver_other_inorder")
          .Arg(o.orderId)
          .Answer(code)
          .Answer(msg)
          .Run();
      if (code == 1) {
        // CheckMsg is emptied so that the reason of an earlier refusal does not stay on a
        // submitted order.
        RunSql(s,
               "UPDATE g_outerstock_order SET OuterStatus=2,OuterSendTime=NOW(),OperatorID=:OperatorID,CheckMsg='' "
               "WHERE OrderID=:OrderID"),
            soci::use(operatorId), soci::use(o.orderId);
        InsertOuterStockOrderLog(o.orderId, L"委外出入库单递交", operatorId);
      } else {
        // Status 3 is one the test at the start admits, so the order may be submitted again; the
        // loop goes on with the others.
        RunSql(s,
               "UPDATE g_outerstock_order SET OuterStatus=3,CheckMsg=:CheckMsg,OperatorID=:OperatorID WHERE "
               "OrderID=:OrderID"),
            soci::use(msg), soci::use(operatorId), soci::use(o.orderId);
        InsertOuterStockOrderLog(o.orderId, L"委外出入库单递交失败，原因：" + msg, operatorId);
        ShowMessage(true, msg, owner);
        ++refused;
      }
    }
    if (refused > 0)
      return MakeStockCmdResult(false, L"所选单据存在" + std::to_wstring(refused) + L"个单据递交失败");
    return MakeStockCmdResult(true, L"");
  } catch (const std::exception& e) {
    return Failure(e);
  }
}

StockCmdResult RejectOuterStockOrderCheck(win::HWND owner, int orderId, int operatorId, int force) {
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    soci::row r;
    RunSql(s, "SELECT OuterStatus,StockStatus,OuterType,WarehouseType FROM g_outerstock_order WHERE OrderID=:OrderID"),
        soci::into(r), soci::use(orderId);
    if (!s.got_data() || r.size() < 2) return MakeStockCmdResult(false, L"单据不存在");
    const long long outerStatus = db::CellInt(r, 0);
    const long long stockStatus = db::CellInt(r, 1);
    if (outerStatus == 13) return MakeStockCmdResult(false, L"已完成的单据无法驳回");
    // force lifts only this refusal; the status tests around it hold for either value.
    if (stockStatus == 1 && force == 0) return MakeStockCmdResult(false, L"单据已经部分执行，不允许驳回审核");
    if (outerStatus == 0) return MakeStockCmdResult(false, L"单据已经处于待审核状态");
    if (outerStatus == 12) return MakeStockCmdResult(false, L"单据已取消，请使用恢复功能");

    int code = 0;
    std::wstring msg;
    // 0, 12 and 13 have returned above, and 1 and 3 are states without an accepted submit, so
    // there is nothing to cancel; at 2, for example, the outer system is asked first.
    const bool sent = outerStatus != 1 && outerStatus != 3;
    if (sent) ExtCommand("outer", "cancel_other_order").Arg(orderId).Answer(code).Answer(msg).Run();
    if (sent && code != 1) {
      // && stops at the first no: with force 0 nothing is asked, and the second question comes
      // only after a yes to the first.
      const bool forced =
          force != 0 &&
          AskYesNo(kCaption, owner, L"接口撤销失败，原因：\n" + msg + L"\n是否强制执行驳回操作？") &&
          AskYesNo(kCaption, owner,
                   L"强制驳回审核可能会导致一些异常情况，在驳回前请与相关委外仓库的人员进行沟通确认单据在外部仓库已"
                   L"取消，是否继续？");
      if (!forced) {
        RunSql(s, "UPDATE g_outerstock_order SET CheckMsg=:CheckMsg,OperatorID=:OperatorID WHERE OrderID=:OrderID"),
            soci::use(msg), soci::use(operatorId), soci::use(orderId);
        InsertOuterStockOrderLog(orderId, L"委外出入库单驳回审核，外部单取消失败，原因：\n" + msg, operatorId);
        // Committed although the take-back failed, so the reason and its log line stay;
        // OuterStatus is left as it was.
        guard.Commit();
        return MakeStockCmdResult(false, msg);
      }
      InsertOuterStockOrderLog(orderId, L"外部单取消失败，执行强制驳回审核操作，失败原因：\n" + msg, operatorId);
    }
    // :nStatus takes the command's code. After an accepted cancel (1) the order number is emptied
    // and the next submit makes a new one; after a forced take-back, or one that needed no cancel,
    // the code is not 1 and the number stays.
    RunSql(s,
           "UPDATE g_outerstock_order SET OuterStatus=0,OperatorID=:OperatorID,OuterOrderNO=IF(:nStatus=1,'',"
           "OuterOrderNO) WHERE OrderID=:OrderID"),
        soci::use(operatorId), soci::use(code), soci::use(orderId);
    InsertOuterStockOrderLog(orderId, L"委外出入库单驳回审核", operatorId);
    guard.Commit();
    return MakeStockCmdResult(true, L"");
  } catch (const std::exception& e) {
    return Failure(e);
  }
}

StockCmdResult StopStockout(int stockoutId) {
  try {
    soci::session& s = *CreateDbConnection();
    soci::row r;
    RunSql(s, "select Status,WarehouseID from g_stock_stockout where StockoutID=:StockoutID"), soci::into(r),
        soci::use(stockoutId);
    const bool found = s.got_data() && r.size() >= 2;
    // A missing row becomes -1, which the next test refuses like a wrong status.
    const long long status = found ? db::CellInt(r, 0, -1) : -1;
    if (status != 4 && status != 6) return MakeStockCmdResult(false, L"出库单状态不对");
    if (BasicTools::GetWarehouseType(static_cast<int>(db::CellInt(r, 1))) != 7)
      return MakeStockCmdResult(false, L"出库单类型不对");
    // Codes freed but the stock-out left holding them would be sold twice.
    CTransactionGuard guard(&s);
    // The codes are found through the g_cfg_sncode_io rows with Type 4, so this must run before
    // the DELETE below removes those rows.
    ExecuteSql("UPDATE g_cfg_sncode_io ci LEFT JOIN g_cfg_sncode cs ON cs.SnCode = ci.SnCode SET cs.CurStatus = 1 "
               "WHERE ci.BillID = :BillID AND ci.Type = 4",
               {stockoutId});
    ExecuteSql("UPDATE g_stock_stockout SET Status = 7 WHERE StockoutID = :StockoutID", {stockoutId});
    ExecuteSql("DELETE FROM g_cfg_sncode_io WHERE type =4 and billid =:billid ", {stockoutId});
    guard.Commit();
    return MakeStockCmdResult(true, L"");
  } catch (const std::exception&) {
    return MakeStockCmdResult(false, kUnknownError);
  }
}

void ExportOuterStockOrders(const htmlayout::dom::element& list, win::HWND owner) {
  try {
    // Held by shared_ptr so that copies of the callback share one set of name lists instead of
    // each fetching its own.
    auto transform = std::make_shared<OrderFieldTransform>();
    ListExport::ExportListData(list, owner, ListExport::ExportListOptions{},
                               [transform](const std::wstring& field, const std::wstring& value) {
                                 return (*transform)(field, value);
                               });
  } catch (const std::exception&) {
    ShowMessage(true, L"导出失败！", owner);
  }
}

// Each call builds a fresh transform, so an id column asks GetMapValue for its list again, while
// code columns ask for none.
std::wstring TransformOuterStockOrderField(const std::wstring& column, const std::wstring& value) {
  OrderFieldTransform transform;
  return transform(column, value);
}

}  // namespace StockUtils
