// The corrective changes of the return search, one transaction each.
#include "aftersales/sellback_search/sellback_search_ops.h"

#include <exception>

#include "app/common/change_outcome.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/ext_command/ext_command.h"
#include "services/sales_service_utils/sellback_pushes.h"
#include "services/sales_service_utils/sellback_types.h"

namespace sellback_search {

using sellback_list::OpResult;

namespace {

// These are values of the warehouse's WarehouseType and are compared with Locked::outerType, never
// with the return's own SellbackType in Locked::type.
constexpr int kKejie = 1, kJd = 5, kGsm = 7, kQimen = 9;

// Defaults describe a return that was not found: status -1 is in none of the status lists tested
// below. newTradeId 0 means no exchange order, and outerType 0 means the receiving warehouse has
// no row or no type.
struct Locked {
  bool found = false;
  int status = -1, type = 0, newTradeId = 0, outerWarehouseId = 0, outerType = 0;
  std::wstring outerOrderNo;
};

// Must run inside the caller's transaction, since FOR UPDATE holds the row only until that ends;
// this is what keeps the status tested by the caller true until its update. The left join keeps a
// return whose warehouse is missing. The cells are read by position, so a new column belongs at
// the end of the select.
Locked Lock(soci::session& s, int id) {
  Locked r;
  ForEachRow(
      "SELECT sl.TradeStatus, sl.SellbackType, sl.NewTradeID, sl.OuterWarehouseID, IFNULL(sl.OuterOrderNO,''), "
      "IFNULL(w.WarehouseType,0) FROM g_sellback_list sl LEFT JOIN g_cfg_warehouselist w "
      "ON w.WarehouseID=sl.OuterWarehouseID WHERE sl.SellbackID=:SellbackID FOR UPDATE",
      s,
      [&](const soci::row& row) {
        r.found = true;
        r.status = static_cast<int>(db::CellInt(row, 0, -1));
        r.type = static_cast<int>(db::CellInt(row, 1, 0));
        r.newTradeId = static_cast<int>(db::CellInt(row, 2, 0));
        r.outerWarehouseId = static_cast<int>(db::CellInt(row, 3, 0));
        r.outerOrderNo = qv::Utf8ToWide(db::CellText(row, 4));
        r.outerType = static_cast<int>(db::CellInt(row, 5, 0));
        return false;
      },
      {id});
  return r;
}

// The refusal while the exchange order is not cancelled (status 0), else empty.
std::wstring OpenExchangeOrder(soci::session& s, int tradeId) {
  if (tradeId <= 0) return {};
  std::wstring refusal;
  ForEachRow("SELECT TradeStatus, TradeNO FROM g_trade_tradelist WHERE TradeID=:TradeID", s,
             [&](const soci::row& row) {
               // An order in status 4, say, gives the refusal with its number. An order that no
               // longer exists delivers no row, leaves the text empty and so does not block.
               if (db::CellInt(row, 0, 0) != 0)
                 refusal = L"要驳回审核该退换单,请先将关联换货订单取消!\n换货订单号:" + qv::Utf8ToWide(db::CellText(row, 1));
               return false;
             },
             {tradeId});
  return refusal;
}

// The row a lost reply of the change is read back from.
void Log(soci::session& s, int id, const std::wstring& text) {
  // Written in the same transaction as the change and before its commit, so the row exists only if
  // the change was stored. That is what makes it usable as proof after a lost reply.
  ExecuteWithValues(s, "insert into g_sellback_log (SellbackID, operator, LogTime, LogDetail) values (:p1, :p2, now(), :p3)",
                    {id, BasicTools::GetCurrentUserId(), text});
  change_outcome::NoteLogRow();
}

// Status 4 is awaiting review. Clearing NewTradeID cuts the tie to the exchange order, so callers
// test OpenExchangeOrder first; otherwise a live order would be left with no return pointing to
// it.
void BackToReview(soci::session& s, int id) {
  ExecuteWithValues(s, "update g_sellback_list set TradeStatus=4, NewTradeID=0 where SellBackID=:p1", {id});
}

}  // namespace

// Takes a reviewed return back to status 4. Every refusal comes before the first write, and the
// one step that no rollback can undo, cancelling at the outside warehouse, comes after all the
// local checks.
OpResult RejectReview(int sellbackId, const std::wstring& sellbackNo) {
  // Run once more only when its request never left: the warehouse has cancelled then.
  bool outerCancelled = false;
  const OpResult r = sellback_list::RunLoggedOp("sellback reject review", [&]() -> OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    const Locked r = Lock(s, sellbackId);
    if (!r.found || (r.status != 0 && r.status != 6 && r.status != 8 && r.status != 9))
      return {-1, sellback_list::kStatusChanged};
    // The receiving warehouse decides: a JD return whose own warehouse is local would
    // otherwise go back to review with its JD order alive.
    if (r.outerType == kJd && r.status == 9) return {-2, L"请使用取消外部退货单"};
    // StopSellback handles this warehouse type, because the serial numbers booked on the return
    // must be released as well, which does not happen here.
    if (r.outerType == kGsm) return {-2, L"请使用中止退货单功能"};
    // Has to stand before the outside cancel: a refusal after it would leave the warehouse
    // cancelled and the return unchanged.
    const std::wstring open = OpenExchangeOrder(s, r.newTradeId);
    if (!open.empty()) return {-3, open};
    // Only status 9 calls the warehouse; a return in 0, 6 or 8 goes straight to the update.
    if (r.status == 9 && (r.outerType == kKejie || r.outerType == kQimen) && !outerCancelled) {
      int code = 0, ok = 0;
      std::wstring msg;
      ExtCommand("outer", "cancel_order")
          .Arg(r.outerWarehouseId)
          .Arg(r.outerOrderNo)
          .Arg(r.outerType == kKejie ? 4 : 2)
          .Answer(code)
          .Answer(ok)
          .Answer(msg)
          .Run();
      if (ok != 1) return {-4, msg};
      // Set outside the lambda's own variables, so a second run of the lambda skips the call and
      // only repeats the database work.
      outerCancelled = true;
    }
    BackToReview(s, sellbackId);
    Log(s, sellbackId, L"退换单驳回审核:" + sellbackNo);
    guard.Commit();
    return {0, L""};
  }, L"网络中断，退换单未驳回审核，已重新连接，请重试");
  // Inside the operation -3 means an open exchange order. A network failure with the same code
  // becomes -9, so a caller can tell the two by code alone.
  return r.code == -3 && r.msg == sellback_list::kNetworkError ? OpResult{-9, r.msg} : r;
}

// Unlike RejectReview this does not limit the status; it needs only an outside type above 0 and
// hands the status to the service, which decides. The exchange order is tested before the service
// is called, as its cancel is not undone by a rollback here.
OpResult CancelOuter(int sellbackId, const std::wstring& sellbackNo) {
  return sellback_list::RunLoggedOp("sellback cancel outer", [&]() -> OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    const Locked r = Lock(s, sellbackId);
    if (!r.found || r.type <= 0) return {-1, L"退换单入库类型不匹配！"};
    const std::wstring open = OpenExchangeOrder(s, r.newTradeId);
    if (!open.empty()) return {-3, open};
    const WmsReturnResult done = SalesServiceUtils::CancelOuterReturn(sellbackId, r.type, r.status);
    const json::value ok = done.get_item("bSuccess");
    // A missing flag reads as 0 and therefore counts as a failure, so the return goes back to
    // review only on a clear yes.
    if (!(ok.is_bool() ? ok.get(false) : ok.get(0) != 0))
      return {-4, L"取消失败,原因:" + done.get_item("msg").get(L"")};
    BackToReview(s, sellbackId);
    Log(s, sellbackId, L"取消外部退货单:" + sellbackNo);
    guard.Commit();
    return {0, L""};
  }, L"网络中断，外部退货单未取消，已重新连接，请重试");
}

// Ends a return in status 11 instead of sending it back to review, and releases its serial numbers
// in the same transaction, so that neither is stored without the other.
OpResult StopSellback(int sellbackId, const std::wstring& sellbackNo) {
  return sellback_list::RunLoggedOp("sellback stop", [&]() -> OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    const Locked r = Lock(s, sellbackId);
    if (!r.found) return {-1, L"退货单状态不对"};
    if (r.newTradeId > 0) {
      bool open = false;
      ForEachRow("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=:TradeID", s,
                 [&](const soci::row& row) {
                   open = db::CellInt(row, 0, 0) > 0;
                   return false;
                 },
                 {r.newTradeId});
      if (open) return {-3, L"请先取消该退货单的订单"};
    }
    if (r.outerType != kGsm) return {-2, L"退货单类型不对"};
    if (r.status != 8 && r.status != 9) return {-2, L"退货单状态不对"};
    const int uid = BasicTools::GetCurrentUserId();
    // The order of the next three statements matters: the update and the log both find the serials
    // through g_cfg_sncode_io, so its rows may be deleted only afterwards. A serial that has left
    // status 3 in the meantime keeps its status. The log gets one row per booking, so three booked
    // serials give three rows.
    ExecuteWithValues(s,
                      "UPDATE g_cfg_sncode SET CurStatus=4 WHERE CurStatus=3 AND SnCode IN "
                      "(SELECT SnCode FROM g_cfg_sncode_io WHERE Type=3 AND BillID=:BillID)",
                      {sellbackId});
    ExecuteWithValues(s,
                      "INSERT INTO g_cfg_sncode_log (SnCode, OperatorID, LogDetail, CreateTime) SELECT SnCode, :uid, "
                      ":detail, NOW() FROM g_cfg_sncode_io WHERE Type=3 AND BillID=:BillID",
                      {uid, L"退货单驳回审核" + sellbackNo, sellbackId});
    ExecuteWithValues(s, "DELETE FROM g_cfg_sncode_io WHERE Type=3 AND BillID=:BillID", {sellbackId});
    ExecuteWithValues(s, "UPDATE g_sellback_list SET TradeStatus = 11 WHERE SellBackID = :SellBackID", {sellbackId});
    Log(s, sellbackId, L"中止退货单:" + sellbackNo);
    guard.Commit();
    return {0, L""};
  }, L"网络中断，退货单未中止，已重新连接，请重试");
}

OpResult CloseSellbacks(const std::vector<int>& ids) {
  if (ids.empty()) return {};
  // Integers written by the code: nothing typed reaches the text.
  std::string list;
  // Ids 5 and 8 give "5,8". An empty list would make the IN clause invalid SQL, which is why it
  // returned above.
  for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  return sellback_list::RunLoggedOp("sellback close", [&]() -> OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    std::vector<int> closing;
    // Locks the rows and notes which ones will really change, as finished returns (status 3) are
    // skipped. With 5 open and 8 finished, closing holds only 5, and only 5 gets a log row. The
    // callback returns true to go on to the next row.
    ForEachRow("SELECT SellbackID FROM g_sellback_list WHERE TradeStatus<>3 AND SellbackID IN (" + list + ") FOR UPDATE",
               s, [&](const soci::row& r) {
                 closing.push_back(static_cast<int>(db::CellInt(r, 0, 0)));
                 return true;
               });
    if (closing.empty()) return {};
    ExecuteWithValues(s, "UPDATE g_sellback_list SET TradeStatus=2 WHERE TradeStatus<>3 AND SellbackID IN(" + list + ")");
    // The log rows are bound as plain values, which cannot hold a call to NOW(), so the server's
    // time is fetched once and shared by the whole batch.
    std::string now;
    ForEachRow("SELECT DATE_FORMAT(NOW(), '%Y-%m-%d %H:%i:%s')", s, [&](const soci::row& r) {
      now = db::CellText(r, 0);
      return false;
    });
    const int uid = BasicTools::GetCurrentUserId();
    std::vector<db::SqlValues> rows;
    for (int id : closing)
      rows.push_back({db::SqlValue(id), db::SqlValue(uid), db::SqlValue("批量关闭退换单"), db::SqlValue(now)});
    BasicTools::InsertRowsBound(s, "g_sellback_log", {"SellbackID", "operator", "LogDetail", "LogTime"}, rows);
    change_outcome::NoteLogRow();
    guard.Commit();
    return {};
  }, L"网络中断，退换单未关闭，已重新连接，请重试");
}

}  // namespace sellback_search
