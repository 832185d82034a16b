/*
 * Turns the counts checked for a purchase order into a stored arrival, refusing with
 * ArrivalRefused when the order has moved on meanwhile. It locks the order and its lines, compares
 * them with what the page showed, and only then writes the arrival. The rows are collected in one
 * pass, then inserted in batches; a temporary table carries the new figures into the goods specs
 * and order lines. Order state, totals, barcode tallies and SN codes follow. The function does not
 * commit, so after an exception the caller has to roll back what was already written.
 */
#include "services/purchase_utils/arrival_create.h"

#include <map>
#include <utility>
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/purchase_utils/purchase_records.h"

namespace PurchaseUtils {

namespace {

constexpr std::size_t kRowsPerStatement = 100;
constexpr std::size_t kSnRowsPerStatement = 500;

// An empty cell counts as 0 and never reaches the decimal constructor as empty text.
decimal CellDecimal(const soci::row& r, std::size_t i) {
  const std::string t = db::CellText(r, i);
  return decimal(t.empty() ? std::string("0") : t);
}

// Four decimals, matching the decimal(19,4) columns of the temporary table.
std::wstring Dec4(const decimal& d) { return d.ToWString(4); }

}  // namespace

ArrivalRefused::ArrivalRefused(Reason reason, const std::wstring& message)
    : std::runtime_error(qv::WideToUtf8(message)), reason_(reason), message_(message) {}

// With wholeCounts only the whole parts count: 5.0 and 5.7 agree, 5.9 and 6.0 differ. Without it
// any difference counts.
bool OnwayDiffers(const decimal& server, const decimal& shown, bool wholeCounts) {
  if (wholeCounts) return server.Floor() != shown.Floor();
  return server != shown;
}

// A temporary table lives as long as its connection, so a second arrival on the same session would
// find the rows of the first; the DELETE removes them. In MySQL creating a temporary table does
// not commit the open transaction, so the row locks survive this call.
void ResetPurchaseCheckUpdates(soci::session& s) {
  ExecuteWithValues(s,
                    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_table_purchaseheck_update (SpecID int(11) NOT NULL "
                    ",PurchaseCount decimal(19,4),GoodsCount decimal(19,4),OnwayCount decimal(19,4),OrderID "
                    "int(11),CountType int(11) DEFAULT '0')");
  ExecuteWithValues(s, "DELETE FROM tmp_table_purchaseheck_update");
}

// Expects s to be inside a transaction: with autocommit the FOR UPDATE locks would be gone after
// each SELECT, and the figures compared below could change before they are written.
ArrivalCreated CreateArrivalFromCounts(soci::session& s, const ArrivalFromCounts& in) {
  // The order and its lines stay locked until the caller's commit.
  soci::row head;
  int orderId = in.orderId;
  RunSql(s,
         "SELECT CurStatus, PriceID, ProviderID, OtherFee, FlagID FROM g_purchase_order WHERE OrderID=:OrderID FOR "
         "UPDATE"),
      soci::into(head), soci::use(orderId, "OrderID");
  // A missing order gets state -1 and takes the refusal below. The size test also covers the reads
  // of cells 1 to 4 that follow.
  const int state = s.got_data() && head.size() >= 5 ? static_cast<int>(db::CellInt(head, 0)) : -1;
  if (state != kPurchaseExecuting && state != kPurchasePartlyArrived)
    throw ArrivalRefused(ArrivalRefused::Reason::kOrderState, kOrderStateChangedText);
  const int priceId = static_cast<int>(db::CellInt(head, 1));
  const int providerId = static_cast<int>(db::CellInt(head, 2));
  const decimal otherFee = CellDecimal(head, 3);
  const int flagId = static_cast<int>(db::CellInt(head, 4));

  std::map<int, decimal> onway;
  std::map<int, std::pair<decimal, decimal>> linePrices;
  ForEachRow(
      "SELECT SpecID, OnwayCount, Price, PriceDis FROM g_purchase_orderdetail WHERE OrderID=:OrderID FOR UPDATE", s,
      [&](const soci::row& r) {
        const int spec = static_cast<int>(db::CellInt(r, 0));
        onway[spec] = CellDecimal(r, 1);
        linePrices[spec] = {CellDecimal(r, 2), CellDecimal(r, 3)};
        return true;
      },
      {orderId});
  // Comes before the first insert, so a refusal leaves nothing written. If the page showed 10 on
  // the way and the locked line says 8, the whole arrival is refused. Rows whose spec has no order
  // line are not compared.
  for (const CheckedCountRow& row : in.rows) {
    const auto it = onway.find(row.SpecID);
    if (it != onway.end() && OnwayDiffers(it->second, row.expected, in.wholeCounts))
      throw ArrivalRefused(ArrivalRefused::Reason::kCountsChanged, kOnwayChangedText);
  }

  ArrivalCreated out;
  // Asked for only after the checks, so a refused arrival requests no number.
  out.aorderNo = BasicTools::GenerateDocumentNo(L"g_purchase_arrivalorder", L"AOrderNO");
  // The numbering has told the user already; an arrival without a number is never stored.
  if (out.aorderNo.empty()) throw ArrivalRefused(ArrivalRefused::Reason::kNoNumber, L"");
  ExecuteWithValues(s, ResolveSql("purchase_mgr__insert_arrivalorder"),
                    {BasicTools::GetCurrentUserId(), orderId, out.aorderNo, 0, 0, providerId, in.warehouseId, priceId,
                     Dec4(otherFee), in.remark, flagId});
  // Read straight after the insert, since a later insert could change the last id.
  out.aorderId = BasicTools::GetLastInsertId();
  InsertArrivalLog(out.aorderId, L"到库验货生成采购到货单");

  ResetPurchaseCheckUpdates(s);

  // Starts as fully arrived; one row with a remainder is enough to make it partly arrived.
  out.orderState = kPurchaseArrived;
  decimal goodsTotal;
  std::vector<db::SqlValues> released, figures, lines;
  const decimal zero(0);
  // Taken by value because the prices may be overwritten below, while the input is const.
  for (CheckedCountRow row : in.rows) {
    if (in.pricesFromOrder) {
      const auto p = linePrices.find(row.SpecID);
      row.price = p != linePrices.end() ? p->second.first : decimal();
      row.priceDis = p != linePrices.end() ? p->second.second : decimal();
    }
    // Price 10, priceDis 0.9 and count 3 give 27.
    const decimal amount = row.price * row.priceDis * row.count;
    if (row.added) {
      // Creates the order line once per spec: the map entry set below stops a second insert if the
      // spec comes again. Added rows put nothing into released, so the spec's PurchaseCount is not
      // lowered for goods that were never expected.
      if (onway.find(row.SpecID) == onway.end()) {
        ExecuteWithValues(s, ResolveSql("purchase_mgr__insert_orderdetail"),
                          {orderId, row.SpecID, Dec4(zero), Dec4(row.price), Dec4(row.priceDis), Dec4(amount),
                           row.remark});
        onway[row.SpecID] = zero;
      }
      figures.push_back({row.SpecID, Dec4(row.count), Dec4(zero), orderId, 1});
    } else {
      // What is still expected comes from the locked line, which matched the page.
      const auto it = onway.find(row.SpecID);
      const decimal expected = it != onway.end() ? it->second : row.expected;
      const decimal remaining = expected - row.count;
      // No more is released than was expected. Expected 10 and counted 4 releases 4 and leaves 6
      // on the way, so the order is partly arrived; counted 12 releases 10 and leaves 0, not -2.
      released.push_back({row.SpecID, Dec4(remaining < zero ? expected : row.count), 0});
      if (remaining > zero) out.orderState = kPurchasePartlyArrived;
      figures.push_back({row.SpecID, Dec4(row.count), Dec4(remaining < zero ? zero : remaining), orderId, 1});
    }
    lines.push_back({out.aorderId, row.SpecID, Dec4(row.count), Dec4(row.price), Dec4(row.priceDis), Dec4(amount),
                     ::Trim(row.remark)});
    goodsTotal += amount;
  }
  BasicTools::InsertRowsBound(s, "g_purchase_arrivalorderdetail",
                              {"AOrderID", "SpecID", "GoodsCount", "Price", "PriceDis", "Amount", "Remark"}, lines,
                              kRowsPerStatement);
  // The temporary table holds two sets of rows: CountType 0 lowers PurchaseCount of the goods
  // specs, CountType 1 updates the order lines. Each UPDATE filters on its own type, so neither
  // picks up the other's rows.
  BasicTools::InsertRowsBound(s, "tmp_table_purchaseheck_update", {"SpecID", "PurchaseCount", "CountType"}, released,
                              kRowsPerStatement);
  ExecuteWithValues(s,
                    "UPDATE g_goods_goodsspec gs,tmp_table_purchaseheck_update tmp set "
                    "gs.PurchaseCount=gs.PurchaseCount - tmp.PurchaseCount WHERE gs.SpecID=tmp.SpecID AND "
                    "tmp.CountType=0");
  BasicTools::InsertRowsBound(s, "tmp_table_purchaseheck_update",
                              {"SpecID", "GoodsCount", "OnwayCount", "OrderID", "CountType"}, figures,
                              kRowsPerStatement);
  // GoodsCount grows by this arrival, while OnwayCount is replaced by the remainder worked out
  // above. Replacing it relies on the line having been locked since it was read.
  ExecuteWithValues(s,
                    "UPDATE g_purchase_orderdetail po,tmp_table_purchaseheck_update tmp set "
                    "po.GoodsCount=po.GoodsCount+tmp.GoodsCount,po.OnwayCount=tmp.OnwayCount WHERE "
                    "po.OrderID=tmp.OrderID AND po.SpecID=tmp.SpecID AND tmp.CountType=1");

  InsertPurchaseLog(orderId, out.orderState == kPurchasePartlyArrived ? L"部分到货" : L"已到货");
  InsertPurchaseLog(orderId, L"生成采购到货单" + out.aorderNo);
  ExecuteWithValues(s, ResolveSql("purchase_mgr__update_order_state"), {out.orderState, orderId});
  ExecuteWithValues(s, ResolveSql("purchase_mgr_update_arrivalorder_goodstotal"),
                    {Dec4(goodsTotal), Dec4(goodsTotal), out.aorderId});

  // Tallies belong to the arrival: stored with it or not at all, so a failure here
  // never leaves a stored arrival that the user is told failed.
  std::vector<db::SqlValues> tallies;
  // The count is text and is compared as such, so exactly "0" is left out.
  for (const CheckedBarcodeTally& t : in.tallies)
    if (t.count != L"0") tallies.push_back({out.aorderId, t.SpecID, t.barcode, t.count});
  BasicTools::InsertForm ignore;
  ignore.ignore = true;
  BasicTools::InsertRowsBound(s, "g_purchase_arrivalorder_goodsbarcode", {"AOrderID", "SpecID", "Barcode", "BarcodeCount"},
                              tallies, kRowsPerStatement, ignore);

  if (in.useSn) {
    ExecuteWithValues(s, "UPDATE g_purchase_arrivalorder SET bUseSN=1 WHERE AOrderID=:AOrderID", {out.aorderId});
    std::vector<db::SqlValues> codes;
    // The arrival number is stored as StockinBatchNO with each code; the log insert below uses it
    // to find these rows and their SNID without reading them back first.
    for (const CheckedSnCode& c : in.snCodes) codes.push_back({c.SpecID, c.code, out.aorderNo});
    BasicTools::InsertRowsBound(s, "g_goods_sncode", {"SpecID", "SNcode", "StockinBatchNO"}, codes,
                                kSnRowsPerStatement);
    // Without codes the arrival keeps its bUseSN mark, but no log is written.
    if (!codes.empty())
      ExecuteWithValues(s,
                        "INSERT INTO g_goods_snlog(SNID,SNcode,OperatorID,LogDetail) SELECT "
                        "SNID,SNcode,:OperatorID,:LogDetail FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO",
                        {BasicTools::GetCurrentUserId(), L"SN码采购录入 " + out.aorderNo, out.aorderNo});
  }
  return out;
}

}  // namespace PurchaseUtils
