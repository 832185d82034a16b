/*
 * Writes stock-in and stock-out documents and takes them through their states: a header is
 * inserted with Status 0, lines are attached by its id, a stored procedure may then check it, and
 * a cancel sets Status -1. The work runs on the calling thread's session under a
 * CTransactionGuard, and a method that leaves without Commit has its own work rolled back. Both
 * directions share one AutoCheck, which is driven by a CheckRule table. Refusals a user can cause
 * come back as negative codes with a text, while most database failures are raised. Header and log
 * line are committed together, so a document does not appear without its first log entry.
 */
#include "services/stock_utils/stock_documents.h"

#include <exception>

#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/stored_check.h"
#include "db/sql/transaction_guard.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/stock_utils/stock_logs.h"

namespace StockUtils {

namespace {

// A document without a number cannot be found or checked later, so it is not written.
constexpr int kErrNoDocumentNo = 43;

// Runs a one-value query and gives 0 when no row comes back. This overload binds text and serves
// the lookups by batch number; the one below binds a document id.
long long CountOf(soci::session& s, const char* sql, const std::wstring& text) {
  soci::row r;
  RunSql(s, sql), soci::into(r), soci::use(text);
  return s.got_data() && r.size() > 0 ? db::CellInt(r, 0) : 0;
}

// Also used for SUM(GoodsCount), so that a line total can be compared directly with a count of
// serial codes.
long long CountOf(soci::session& s, const char* sql, int id) {
  soci::row r;
  RunSql(s, sql), soci::into(r), soci::use(id);
  return s.got_data() && r.size() > 0 ? db::CellInt(r, 0) : 0;
}

// Reads one integer by id. The indicator is needed because SOCI raises when a null is fetched
// without one. A missing row, a null and a stored 0 all give 0, so a caller cannot tell them
// apart.
int IntOf(soci::session& s, const char* sql, int id) {
  int value = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, sql), soci::into(value, ind), soci::use(id);
  return s.got_data() && ind == soci::i_ok ? value : 0;
}

// What AutoCheck needs to know about one direction. The settings array must have six entries
// because ToBeChecked indexes it with 0 to 5. The procedure text must name the operator before the
// document, since AutoCheck binds the two by position. The pointers are kept, not copied, so they
// must point to data that lives as long as the program.
struct CheckRule {
  const char* typeSql;
  int alwaysA, alwaysB;  // types checked whatever the settings say
  const char* const* settings;  // setting key per type 0..5, null when the type has none
  const char* procedure;
  const wchar_t* failure;
};

// The index is the OperationType. Types 1 and 2 have no key because kStockinRule checks them
// unconditionally.
const char* const kStockinSettings[] = {"stock_bStockinOtherAutoCheck", nullptr, nullptr,
                                        "stock_bStockinSellbackAutoCheck", "stock_bStockinProcessAutoCheck",
                                        "stock_bStockinPdAutoCheck"};
// Type 3 has no key here and is not one of the unconditional types either, so a stock-out of type
// 3 is never checked automatically.
const char* const kStockoutSettings[] = {"stock_bStockoutOtherAutoCheck", nullptr, nullptr, nullptr,
                                         "stock_bStockoutPurchaseReturnAutoCheck",
                                         "stock_bStockoutProcessAutoCheck"};

const CheckRule kStockinRule{"select OperationType from g_stock_stockin where StockinID=:StockinID", 1, 2,
                             kStockinSettings,
                             "call SP_STOCKIN_CHECK(@Code, @ErrorMsg, @StockinNO, :OperatorID, :StockinID)",
                             L"自动审核入库单出错"};
const CheckRule kStockoutRule{"select OperationType from g_stock_stockout where stockoutID=:stockoutID", 1, 2,
                              kStockoutSettings,
                              "call SP_STOCKOUT_CHECK(@Code, @ErrorMsg, @StockinNO, :OperatorID, :StockoutID, 0)",
                              L"自动审核出库单出错"};

// Decides from the type alone, or from one setting. For a stock-in, type 2 is true at once, type 4
// depends on stock_bStockinProcessAutoCheck being above 0, and type 6 is false.
bool ToBeChecked(const CheckRule& rule, int type) {
  if (type == rule.alwaysA || type == rule.alwaysB) return true;
  // The range tests must stay ahead of the array access, and the null test ahead of the settings
  // lookup below.
  if (type < 0 || type > 5 || rule.settings[type] == nullptr) return false;
  return BasicTools::GetSysConfigInt(rule.settings[type]) > 0;
}

// Runs the check procedure for one document when its type calls for it. Reading the type and the
// setting happens before the try block, so errors there reach the caller; from the procedure call
// on, every std::exception becomes a -1 result with the rule's failure text.
StockOpResult AutoCheck(const CheckRule& rule, int documentId) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  if (!ToBeChecked(rule, IntOf(s, rule.typeSql, documentId))) {
    // Nothing was written, but the guard still has to be closed with Commit, because leaving it
    // open means a rollback.
    guard.Commit();
    return MakeStockOpResult(0, L"success");
  }
  try {
    const int uid = BasicTools::GetCurrentUserId();
    // The procedure answers through user variables. These belong to the connection, so the selects
    // below must run on this same session.
    RunSql(s, rule.procedure), soci::use(uid), soci::use(documentId);
    int code = 0;
    soci::indicator ind = soci::i_null;
    RunSql(s, " select @Code "), soci::into(code, ind);
    // A null @Code counts as 0, which means the check passed.
    if (ind != soci::i_ok) code = 0;
    if (code != 0) {
      std::wstring msg;
      soci::indicator msgInd = soci::i_null;
      RunSql(s, " select @ErrorMsg "), soci::into(msg, msgInd);
      // A refusal undoes whatever the procedure wrote before it set its code.
      guard.Rollback();
      return MakeStockOpResult(-1, msgInd == soci::i_ok ? msg : std::wstring());
    }
    guard.Commit();
    return MakeStockOpResult(0, L"success");
  } catch (const std::exception&) {
    try {
      guard.Rollback();
    } catch (const std::exception&) {
      // The connection is gone; the server drops the transaction with it.
    }
    // The exception's own text is dropped here; the caller gets the fixed message of the
    // direction.
    return MakeStockOpResult(-1, rule.failure);
  }
}

}  // namespace

// Inserts the header and its first log line as one unit. goodsTotal is stored as given and
// AddStockinDetail does not adjust it, so it has to cover the lines that will follow.
int CreateStockin(const StockinHeader& h, const decimal& goodsTotal) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  try {
    // The number is drawn inside the transaction, ahead of the insert that uses it.
    const std::wstring number = BasicTools::GenerateDocumentNo(L"g_stock_stockin", L"StockinNO");
    if (number.empty()) return 0;  // already told; the guard rolls back
    const int uid = BasicTools::GetCurrentUserId();
    RunSql(s,
           "insert into g_stock_stockin(StockinNO,WarehouseID, OperatorID, Remark, Status,GoodsTotal, OtherCost, "
           "TargetID, TheCause, OperationType, ProviderID, CreateTime) values(:StockinNO,:WarehouseID, :OperatorID, "
           ":Remark, 0, :GoodsTotal,:OtherCost, :TargetID, :TheCause, :OperationType, :ProviderID, NOW())"),
        soci::use(number), soci::use(h.WarehouseID), soci::use(uid), soci::use(h.Remark), soci::use(goodsTotal),
        soci::use(h.OtherCost), soci::use(h.TargetID), soci::use(h.TheCause), soci::use(h.OperationType),
        soci::use(h.ProviderID);
    // Must be read before the log line is written, because a further insert on this connection can
    // replace the last id.
    const int id = BasicTools::GetLastInsertId();
    // Runs inside the open transaction: if the log line fails, the header insert is undone as
    // well.
    InsertStockLog("in", id, h.TheCause);
    guard.Commit();
    return id;
  } catch (const std::exception& e) {
    // A lost connection is the caller's to answer: it reconnects and reads back.
    if (db::IsLostReply(e)) throw;
    try {
      guard.Rollback();
    } catch (const std::exception&) {
      // The connection is gone; the server drops the transaction with it.
    }
    return 0;
  }
}

// Adds one line, choosing a storage position when the caller gave none. A position other than 0 is
// taken as it is, without a lookup.
void AddStockinDetail(const StockinLine& line, const decimal& price) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  int positionsId = line.PositionsID;
  if (positionsId == 0) {
    const int warehouseId = IntOf(s, "select WarehouseID from g_stock_stockin where StockinID=:StockinID",
                                  line.StockinID);
    // The warehouse's temporary position is its negated id, used until a default is found. In
    // warehouse 7, a spec without a default position goes to -7.
    positionsId = -warehouseId;
    int defaultPosition = 0;
    soci::indicator ind = soci::i_null;
    RunSql(s, "select PositionsID from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID"),
        soci::into(defaultPosition, ind), soci::use(line.SpecID), soci::use(warehouseId);
    if (s.got_data() && ind == soci::i_ok) positionsId = defaultPosition;
  }
  // MySQL evaluates these assignments from left to right, so Price must come before GoodsCount: it
  // needs the old count. With 10 pieces at 2.00 stored and 30 at 4.00 added, Price becomes
  // (20+120)/40 = 3.50 and then GoodsCount 40. A merge changes only these two columns, so the
  // stored remark stays. GoodsCount and Price occur several times and are therefore bound by name.
  RunSql(s,
         "insert into g_stock_stockindetail(StockinID, SpecID, GoodsCount, Price, Remark,PositionsID)  "
         "values(:StockinID, :SpecID, :GoodsCount, :Price, :Remark, :PositionsID)  on duplicate key update "
         "Price=(Price*GoodsCount+:Price*:GoodsCount)/(GoodsCount+:GoodsCount), GoodsCount=GoodsCount+:GoodsCount "),
      soci::use(line.StockinID, "StockinID"), soci::use(line.SpecID, "SpecID"),
      soci::use(line.GoodsCount, "GoodsCount"), soci::use(price, "Price"), soci::use(line.Remark, "Remark"),
      soci::use(positionsId);
  guard.Commit();
}

StockOpResult AutoCheckStockin(int stockinId) {
  return AutoCheck(kStockinRule, stockinId);
}

// Unlike CreateStockin, this has no handler: every failure, an empty number included, leaves as an
// exception, and the guard rolls back on the way out.
int CreateStockout(const StockoutHeader& h) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  const std::wstring number = BasicTools::GenerateDocumentNo(L"g_stock_stockout", L"StockoutNO");
  if (number.empty()) db::ThrowDbError(kErrNoDocumentNo, "生成编号失败!");
  const int uid = BasicTools::GetCurrentUserId();
  RunSql(s,
         "insert into g_stock_stockout(StockoutNO,WarehouseID, OperatorID, Remark, Status, TheCause, OperationType, "
         "BillID) values(:StockoutNO,:WarehouseID, :OperatorID, :Remark, 0, :TheCause, :OperationType, :BillID)"),
      soci::use(number), soci::use(h.WarehouseID), soci::use(uid), soci::use(h.Remark), soci::use(h.TheCause),
      soci::use(h.OperationType), soci::use(h.BillID);
  // As with a stock-in, the id has to be fetched before InsertStockLog does its own insert.
  const int id = BasicTools::GetLastInsertId();
  InsertStockLog("out", id, h.TheCause);
  guard.Commit();
  return id;
}

// Adds one line and picks its position itself. The warehouse comes from the header, so the header
// must already exist when this runs.
void AddStockoutDetail(const StockoutLine& line, const decimal& price) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  const int warehouseId =
      IntOf(s, "select WarehouseID from g_stock_stockout where StockoutID=:StockoutID", line.StockoutID);
  // Kept when no position of this spec in the warehouse has stock above 0.
  int positionsId = -warehouseId;
  int stocked = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s,
         "select PositionsID from g_stock_positions  WHERE SpecID=:SpecID and WarehouseID=:WarehouseID and "
         "Stock>0  order by Priority asc limit 1"),
      soci::into(stocked, ind), soci::use(line.SpecID), soci::use(warehouseId);
  if (s.got_data() && ind == soci::i_ok) positionsId = stocked;
  // A repeated key adds to GoodsCount only. Price, remark and position stay those of the first
  // line, even if a different position was picked this time.
  RunSql(s,
         "insert into g_stock_stockoutdetail(StockoutID, SpecID, GoodsCount, Remark,PositionsID,Price)  "
         "values(:StockoutID, :SpecID, :GoodsCount, :Remark,:PositionsID,:Price)  on duplicate key update "
         "GoodsCount=GoodsCount+:GoodsCount "),
      soci::use(line.StockoutID, "StockoutID"), soci::use(line.SpecID, "SpecID"),
      soci::use(line.GoodsCount, "GoodsCount"), soci::use(line.Remark, "Remark"), soci::use(positionsId),
      soci::use(price);
  guard.Commit();
}

StockOpResult AutoCheckStockout(int stockoutId) {
  return AutoCheck(kStockoutRule, stockoutId);
}

// Tests everything first and writes afterwards, so each early return leaves the document as it
// was. Serial codes are involved only when bUseSN is 1.
StockOpResult CancelStockin(int stockinId, const std::wstring& remark) {
  if (stockinId <= 0) return MakeStockOpResult(-1, L"入库单不存在");
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  soci::row r;
  RunSql(s, "select Status,bUseSN,StockinNO from g_stock_stockin where StockinID=:StockinID"), soci::into(r),
      soci::use(stockinId);
  if (!s.got_data() || r.size() < 3) return MakeStockOpResult(-2, L"入库单不存在");
  if (db::CellInt(r, 0, -1) != 0) return MakeStockOpResult(-3, L"入库单不是待审核状态, 不能取消");
  if (db::CellInt(r, 1) == 1) {
    // Serial codes of a stock-in are tied to it by its document number, not by its id.
    const std::wstring batchNo = qv::Utf8ToWide(db::CellText(r, 2));
    if (CountOf(s, "SELECT COUNT(1) FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO AND SNStatus=1",
                batchNo) > 0)
      return MakeStockOpResult(-3, L"SN码入库单所录入的SN码已经被使用，不能取消");
    // The codes on file must match the quantity on the lines. Lines of 3 and 2 pieces need exactly
    // 5 codes; with 4 or 6 the cancel is refused.
    if (CountOf(s, "SELECT COUNT(1) FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO", batchNo) !=
        CountOf(s, "SELECT SUM(GoodsCount) FROM g_stock_stockindetail WHERE StockinID=:StockinID", stockinId))
      return MakeStockOpResult(-3, L"SN码如库单所录入的SN码数量发生变更，不能取消");
    // Has to follow both counts, which read the rows removed here.
    RunSql(s, "DELETE FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO"), soci::use(batchNo);
  }
  // These calls take no session argument; they count on the thread's connection, where the guard's
  // transaction is open.
  ExecuteSql("update g_stock_stockin set Status=-1, Remark=:Remark where StockinID=:StockinID", {remark, stockinId});
  ExecuteSql("INSERT INTO g_stockin_log(StockID, Content, OperatorID) VALUES (:StockID,:Content,FN_CUR_USER_ID())",
             {stockinId, std::wstring(L"取消入库单")});
  guard.Commit();
  return MakeStockOpResult(0, L"success");
}

// Follows the same order as CancelStockin, but the serial codes are released for reuse instead of
// deleted.
StockOpResult CancelStockout(int stockoutId, const std::wstring& remark) {
  if (stockoutId <= 0) return MakeStockOpResult(-1, L"出库单不存在");
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  soci::row r;
  RunSql(s, "select Status,bUseSN from g_stock_stockout where StockoutID=:StockoutID"), soci::into(r),
      soci::use(stockoutId);
  if (!s.got_data() || r.size() < 2) return MakeStockOpResult(-2, L"出库单不存在");
  if (db::CellInt(r, 0, -1) != 0) return MakeStockOpResult(-3, L"出库单不是待审核状态, 不能取消");
  if (db::CellInt(r, 1) == 1) {
    // One code of this document with SNStatus 0 is enough to refuse the cancel.
    if (CountOf(s, "SELECT COUNT(1) FROM g_goods_sncode WHERE StockoutID=:StockoutID AND SNStatus=0", stockoutId) >
        0)
      return MakeStockOpResult(-3, L"SN码出库单所录入的SN码状态已经变更，不能取消");
    if (CountOf(s, "SELECT COUNT(1) FROM g_goods_sncode WHERE StockoutID=:StockoutID", stockoutId) !=
        CountOf(s, "SELECT SUM(GoodsCount) FROM g_stock_stockoutdetail WHERE StockoutID=:StockoutID", stockoutId))
      return MakeStockOpResult(-3, L"SN码出库单所录入的SN码数量发生变更，不能取消");
    const std::wstring detail = L"取消SN出库单";
    // Must run before the update below. It finds the codes by StockoutID, which that update sets
    // to 0, so in the reverse order no log rows would be written.
    RunSql(s,
           "INSERT INTO g_goods_snlog(SNID,SNcode,OperatorID,LogDetail) SELECT "
           "sn.SNID,sn.SNcode,FN_CUR_USER_ID(),CONCAT(:LogDetail,ss.StockoutNO) FROM g_goods_sncode sn LEFT JOIN "
           "g_stock_stockout ss ON ss.StockoutID=sn.StockoutID WHERE sn.StockoutID=:StockoutID"),
        soci::use(detail), soci::use(stockoutId);
    RunSql(s,
           "UPDATE g_goods_sncode SET SNStatus=0,StockoutID=0,StockoutTime='0000-00-00 00:00:00' WHERE "
           "StockoutID=:StockoutID"),
        soci::use(stockoutId);
  }
  // The header keeps its row and lines; only the status and the remark change.
  ExecuteSql("update g_stock_stockout set Status=-1, Remark=:Remark where StockoutID=:StockoutID",
             {remark, stockoutId});
  ExecuteSql("INSERT INTO g_stockout_log(StockID, Content, OperatorID) VALUES (:StockID,:Content,FN_CUR_USER_ID())",
             {stockoutId, std::wstring(L"取消出库单")});
  guard.Commit();
  return MakeStockOpResult(0, L"success");
}

}  // namespace StockUtils
