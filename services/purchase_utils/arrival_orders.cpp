/*
 * Reads arrival headers and purchase order line counts, works out how an edited arrival line
 * shifts those counts, and runs the review, restock and cancel procedures. A line edit takes three
 * steps: ReadOrderLineForUpdate locks the line and reads its counts, a delta function turns them
 * into an OrderLineDelta without touching the database, and ApplyOrderLineDelta writes it. The
 * steps need one transaction of the caller around them, or the lock ends before the write. The
 * procedure calls open and commit their own transaction and read the answers back on the same
 * connection.
 */
#include "services/purchase_utils/arrival_orders.h"

#include <soci/soci.h>

#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"

namespace PurchaseUtils {

namespace {

// A NULL cell becomes zero, so the count arithmetic below needs no null checks.
decimal ArrivalDec(const soci::row& r, std::size_t i) {
  return r.get_indicator(i) == soci::i_null ? decimal() : decimal(db::CellText(r, i));
}
std::wstring ArrivalText(const soci::row& r, std::size_t i) {
  return r.get_indicator(i) == soci::i_null ? std::wstring() : qv::Utf8ToWide(db::CellText(r, i));
}
int ArrivalInt(const soci::row& r, std::size_t i) { return static_cast<int>(db::CellInt(r, i)); }

// The procedures answer through MySQL user variables, which belong to the connection, so this must
// run on the session that made the call and before another call overwrites them.
ArrivalProcedureResult ReadArrivalOutputs(soci::session& s, bool withStockin) {
  ArrivalProcedureResult out;
  soci::row r;
  RunSql(s, withStockin ? " select @ResultCode, @ErrorMsg, @StockInID" : " select @ResultCode, @ErrorMsg"),
      soci::into(r);
  if (s.got_data() && r.size() >= 2) {
    out.code = ArrivalInt(r, 0);
    out.message = ArrivalText(r, 1);
    if (withStockin && r.size() >= 3) out.stockinId = ArrivalInt(r, 2);
  }
  return out;
}

}  // namespace

const wchar_t* ArrivalOrderStatusText(int status) {
  switch (status) {
    case kArrivalAwaitingReview: return L"待审核";
    case kArrivalAwaitingSettlement: return L"待结算";
    case kArrivalFinished: return L"已完成";
    case kArrivalCancelled: return L"已取消";
    default: return L"";
  }
}

// Columns are taken by position, so the catalog statement must keep their order. `out` is replaced
// only once a row is there; on false it keeps what the caller had. AOrderNO, TotalFee, FlagID,
// bUseSN and the other fields not assigned here are left at their defaults.
bool ReadArrivalOrder(soci::session& s, int aorderId, ArrivalOrderRecord& out) {
  soci::row r;
  int id = aorderId;
  RunSql(s, ResolveSql("purchase_mgr__get_arrivalorder_by_id")), soci::into(r), soci::use(id, "AOrderID");
  if (!s.got_data() || r.size() < 13) return false;
  out = ArrivalOrderRecord();
  out.AOrderID = aorderId;
  out.ProviderID = ArrivalInt(r, 0);
  out.WarehouseIDList = ArrivalText(r, 1);
  out.WarehouseID = ArrivalInt(r, 2);
  out.RegDate = ArrivalText(r, 3);
  out.GoodsTotal = ArrivalDec(r, 4);
  out.OtherFee = ArrivalDec(r, 5);
  out.PriceID = ArrivalInt(r, 6);
  out.RegOperatorID = ArrivalInt(r, 7);
  out.Remark = ArrivalText(r, 8);
  out.CurStatus = ArrivalInt(r, 9);
  out.OrderID = ArrivalInt(r, 10);
  out.FavourableTotal = ArrivalDec(r, 11);
  out.LastModifyTime = ArrivalText(r, 12);
  return true;
}

bool ReadArrivalStatus(soci::session& s, int aorderId, int& curStatus, int& useSn) {
  soci::row r;
  int id = aorderId;
  RunSql(s, "SELECT CurStatus,bUseSN FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID"), soci::into(r),
      soci::use(id, "AOrderID");
  if (!s.got_data() || r.size() < 2) return false;
  curStatus = ArrivalInt(r, 0);
  useSn = ArrivalInt(r, 1);
  return true;
}

// A NULL flag reads as 0, the same as a missing arrival.
int ReadArrivalSnMode(soci::session& s, int aorderId) {
  int useSn = 0, id = aorderId;
  soci::indicator ind = soci::i_null;
  RunSql(s, "SELECT bUseSN FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID"), soci::into(useSn, ind),
      soci::use(id, "AOrderID");
  return s.got_data() && ind == soci::i_ok ? useSn : 0;
}

// An arrival with three codes gives 3, one without codes still gives 1, and an unknown id gives 0.
// A result of 1 therefore does not prove that a code exists.
long long CountArrivalSnRows(soci::session& s, int aorderId) {
  long long n = 0;
  int id = aorderId;
  RunSql(s,
         "SELECT COUNT(*) FROM g_purchase_arrivalorder pa LEFT JOIN g_goods_sncode sn ON "
         "sn.StockinBatchNO=pa.AOrderNO WHERE pa.AOrderID=:AOrderID"),
      soci::into(n), soci::use(id, "AOrderID");
  return n;
}

// The temporary table outlives the call on its session, so rows of an earlier check are deleted
// first, even when `pairs` is empty. 1200 pairs go out as statements of 500, 500 and 200 rows.
void FillArrivalSnCheck(soci::session& s, const std::vector<std::pair<int, std::wstring>>& pairs) {
  RunSql(s, "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_sncode_check(SpecID INT,SNcode VARCHAR(50))");
  RunSql(s, "DELETE FROM tmp_sncode_check");
  if (pairs.empty()) return;
  std::vector<db::SqlValues> rows;
  rows.reserve(pairs.size());
  for (const auto& [spec, code] : pairs) rows.push_back({spec, code});
  BasicTools::InsertRowsBound(s, "tmp_sncode_check", {"SpecID", "SNcode"}, rows, kSnCheckRowsPerStatement);
}

// `out` is cleared first, so a missing line leaves `exists` false and the counts zero. The row
// lock keeps another save from changing the counts between this read and ApplyOrderLineDelta.
bool ReadOrderLineForUpdate(soci::session& s, int orderId, int specId, OrderLineCounts& out) {
  out = OrderLineCounts();
  soci::row r;
  int order = orderId, spec = specId;
  RunSql(s,
         "select PurchaseCount,OnwayCount,GoodsCount,StockinCount from g_purchase_orderdetail where OrderID = "
         ":OrderID and SpecID = :SpecID FOR UPDATE"),
      soci::into(r), soci::use(order, "OrderID"), soci::use(spec, "SpecID");
  if (!s.got_data() || r.size() < 4) return false;
  out.exists = true;
  out.PurchaseCount = ArrivalDec(r, 0);
  out.OnwayCount = ArrivalDec(r, 1);
  out.GoodsCount = ArrivalDec(r, 2);
  out.StockinCount = ArrivalDec(r, 3);
  return true;
}

OrderLineDelta RemovedLineDelta(const OrderLineCounts& line, const decimal& count, bool stockedIn) {
  OrderLineDelta d;
  // What the line would still cover after the removal, less what was ordered. Ordered 10, on way
  // 4, arrived 6, removing 6 gives 4+6+0-6-10 = -6, so the way grows by 6. With nothing on the
  // way, 15 arrived and 3 removed the result is 2, and the way stays as it is.
  const decimal back = line.OnwayCount + line.GoodsCount + line.StockinCount - count - line.PurchaseCount;
  d.onway = back < decimal(0) ? back : decimal();
  if (stockedIn)
    d.stockin = -count;
  else
    d.goods = -count;
  return d;
}

OrderLineDelta KeptLineDelta(const OrderLineCounts& line, const decimal& oldCount, const decimal& newCount,
                             int arrivalStatus) {
  OrderLineDelta d;
  // In other states the delta stays zero in its three parts.
  if (arrivalStatus != kArrivalAwaitingReview && arrivalStatus != kArrivalAwaitingSettlement) return d;
  const decimal diff = newCount - oldCount;
  // Positive when more has arrived than was ordered. That surplus never came off the way, so a
  // reduction has to use it up before anything goes back: ordered 10, arrived 12, corrected from
  // 12 to 9 gives -3+2 = -1, and the way grows by 1, not 3.
  const decimal excess = line.GoodsCount + line.StockinCount - line.PurchaseCount;
  decimal take = excess > decimal(0) ? diff + excess : diff;
  // Caps what is taken so that OnwayCount cannot fall below zero; a negative `take`, which gives
  // back to the way, normally passes unchanged.
  if (take >= line.OnwayCount) take = line.OnwayCount;
  d.onway = take;
  if (arrivalStatus == kArrivalAwaitingReview) {
    d.goods = diff;
  } else {
    // The earlier stock-in leaves StockinCount; the new quantity counts as arrived again.
    d.goods = newCount;
    d.stockin = -oldCount;
  }
  return d;
}

// The way gives up at most what it holds, while the full count is booked as arrived: 5 added with
// 3 on the way takes 3 off the way and adds 5 to GoodsCount.
OrderLineDelta AddedLineDelta(const OrderLineCounts& line, const decimal& count) {
  OrderLineDelta d;
  d.onway = count > line.OnwayCount ? line.OnwayCount : count;
  d.goods = count;
  return d;
}

// The amounts are changes, not new totals, so applying the same delta twice counts it twice. A
// negative `onway` raises OnwayCount.
void ApplyOrderLineDelta(soci::session& s, int orderId, int specId, const OrderLineDelta& d) {
  ExecuteWithValues(s, ResolveSql("purchase_update_orderdetail_count"),
                    {d.onway.ToString(4), d.goods.ToString(4), d.stockin.ToString(4), orderId, specId});
}

// The arrival procedures write several tables; each call is one transaction of its own,
// so a statement failing inside one leaves nothing of it behind.
ArrivalProcedureResult ReviewArrival(soci::session& s, int operatorId, int orderId, int aorderId, int warehouseId,
                                     const decimal& otherFee, const decimal& totalFee) {
  CTransactionGuard guard(&s);
  ExecuteWithValues(s,
                    "call SP_PURCHASE_AORDER_CHECK(@ResultCode, @ErrorMsg, @StockInID, :OperatorID, :OrderID, "
                    ":AOrderID, :WarehouseID, :OtherFee, :TotalFee)",
                    {operatorId, orderId, aorderId, warehouseId, otherFee.ToString(4), totalFee.ToString(4)});
  ArrivalProcedureResult out = ReadArrivalOutputs(s, true);
  // The commit does not depend on the returned code: a refusal told by `code` raises no exception,
  // so the caller has to check it.
  guard.Commit();
  return out;
}

ArrivalProcedureResult RestockArrival(soci::session& s, int operatorId, int orderId, int aorderId, int warehouseId,
                                      const decimal& otherFee, const decimal& totalFee, int providerId) {
  CTransactionGuard guard(&s);
  ExecuteWithValues(s,
                    "call SP_PURCHASE_AORDER_RETURNCHECK(@ResultCode, @ErrorMsg, @StockInID, :OperatorID, :OrderID, "
                    ":AOrderID, :WarehouseID, :OtherFee, :TotalFee, :ProviderID)",
                    {operatorId, orderId, aorderId, warehouseId, otherFee.ToString(4), totalFee.ToString(4),
                     providerId});
  ArrivalProcedureResult out = ReadArrivalOutputs(s, true);
  guard.Commit();
  return out;
}

// This procedure answers in variables of its own names and has no stock-in id, so the answer is
// read here and not by ReadArrivalOutputs.
ArrivalProcedureResult CancelArrival(soci::session& s, int operatorId, int aorderId) {
  CTransactionGuard guard(&s);
  ExecuteWithValues(s, "call SP_AORDER_CANCEL(@aorder_cancel_code, @aorder_cancel_msg, :OperatorID, :AOrderID)",
                    {operatorId, aorderId});
  ArrivalProcedureResult out;
  soci::row r;
  RunSql(s, " select @aorder_cancel_code, @aorder_cancel_msg"), soci::into(r);
  if (s.got_data() && r.size() >= 2) {
    out.code = ArrivalInt(r, 0);
    out.message = ArrivalText(r, 1);
  }
  guard.Commit();
  return out;
}

}  // namespace PurchaseUtils
