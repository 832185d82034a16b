/*
 * Books a provider settlement through stored procedures and writes the resulting purchase prices
 * in the same transaction. Lines are flattened into comma lists, the procedure is called on the
 * caller's session, and its outputs are read back from MySQL user variables, so the call and the
 * reads must share one session. A non-zero code rolls the work back and returns the procedure's
 * message; otherwise the prices follow and the commit comes last. The totals arithmetic here
 * touches no database.
 */
#include "purchase/purchase_balance/purchase_balance_save.h"

#include <algorithm>
#include <string>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"

namespace purchase_balance {

namespace {

// Caps the size of one price statement: 250 lines are written as slices of 100, 100 and 50.
constexpr std::size_t kPriceRowsPerStatement = 100;

// Must run on the session that made the call, before another call overwrites the variable. No row
// gives -1, which callers treat as a refusal because they test for anything but 0.
int ReadCode(soci::session& s) {
  soci::row r;
  RunSql(s, " select @ResultCode"), soci::into(r);
  return s.got_data() && r.size() > 0 ? static_cast<int>(db::CellInt(r, 0)) : -1;
}
std::wstring ReadMessage(soci::session& s) {
  soci::row r;
  RunSql(s, " select @ErrorMsg"), soci::into(r);
  return s.got_data() && r.size() > 0 ? qv::Utf8ToWide(db::CellText(r, 0)) : std::wstring();
}
int ReadStockinId(soci::session& s) {
  soci::row r;
  RunSql(s, " select @StockInID"), soci::into(r);
  return s.got_data() && r.size() > 0 ? static_cast<int>(db::CellInt(r, 0)) : 0;
}
// A user variable outlives a transaction on its session, so the switch is written as 0 as well as
// 1; otherwise an earlier settlement's choice would carry over.
void SetUsePrepay(soci::session& s, bool on) {
  ExecuteWithValues(s, "SET @purchase_balance_busepre=:bUsePre", {on ? 1 : 0});
}

// "SELECT ? AS SpecID, ? AS Price UNION ALL ..." over a slice of the lines, every
// value bound: the price updates and the provider rows join it.
std::string PriceRowsSql(std::size_t n) {
  // For n = 2 the markers run :s0, :p0, :s1, :p1, so values must be bound as id, price, id, price.
  // The first SELECT alone names and casts the columns, since a UNION takes its column names from
  // there. With n = 0 the text would be empty and the joins invalid; the caller's loop rules that
  // out.
  std::string sql;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    sql += i == 0 ? "SELECT CAST(:s0 AS SIGNED) AS SpecID, CAST(:p0 AS DECIMAL(19,4)) AS Price"
                  : " UNION ALL SELECT :s" + k + ", :p" + k;
  }
  return sql;
}

}  // namespace

// A line with id 12, no count text and the remark "a,b" starts with "12,0.0," and ends with ",a
// b". The count text is joined as it stands, so it must hold no comma itself.
std::wstring LineFields(const BalanceLine& line) {
  std::wstring remark = line.remark;
  std::replace(remark.begin(), remark.end(), L',', L' ');
  const std::wstring count = line.countText.empty() ? L"0.0" : line.countText;
  return std::to_wstring(line.specId) + L"," + count + L"," + line.price.ToWString(4) + L"," +
         line.priceDis.ToWString(4) + L"," + remark;
}

std::vector<std::wstring> BatchTexts(const std::vector<BalanceLine>& lines, std::size_t perBatch) {
  std::vector<std::wstring> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // With perBatch 2 and three lines, indexes 0 and 2 open a new text and index 1 is appended
    // after a comma. perBatch must be above 0, and no lines give no batches.
    if (i % perBatch == 0)
      out.emplace_back();
    else
      out.back() += L",";
    out.back() += LineFields(lines[i]);
  }
  return out;
}

BalanceTotals ComputeTotals(const std::vector<LineFigures>& lines, const decimal& otherFee,
                            const decimal& favourableTotal, const decimal& cashTotal) {
  BalanceTotals t;
  for (const LineFigures& l : lines) {
    // Price 10, rate 0.9 and count 3 add 27 to the goods. With a fee of 5 and a discount of 2 the
    // payable is 30, and cash of 20 leaves 10 owed.
    t.goodsTotal = t.goodsTotal + l.price * l.priceDis * l.count;
    t.totalCount = t.totalCount + l.count;
  }
  t.allTotal = t.goodsTotal + otherFee - favourableTotal;
  t.creditTotal = t.allTotal - cashTotal;
  return t;
}

// Opens no transaction of its own; both settlements call it inside theirs, so a failure here comes
// before their commit.
void WriteLastPurchasePrices(soci::session& s, const std::vector<BalanceLine>& lines, int providerId) {
  for (std::size_t from = 0; from < lines.size(); from += kPriceRowsPerStatement) {
    const std::size_t n = std::min(kPriceRowsPerStatement, lines.size() - from);
    db::SqlValues values;
    for (std::size_t i = 0; i < n; ++i) {
      const BalanceLine& l = lines[from + i];
      values.emplace_back(l.specId);
      values.emplace_back((l.price * l.priceDis).ToString(4));
    }
    // The same row text and the same value order serve all three statements below.
    const std::string rows = PriceRowsSql(n);
    // Goods and SKUs are only updated: a line names its SKU, and the goods is the
    // SKU's own, so a scanned or imported line (no goods id on the page) prices it too.
    ExecuteWithValues(s,
                      "UPDATE g_goods_goodsspec gs JOIN (" + rows +
                          ") t ON t.SpecID=gs.SpecID SET gs.SpecLastPurchasePrice=t.Price",
                      values);
    ExecuteWithValues(s,
                      "UPDATE g_goods_goodslist g JOIN g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID JOIN (" + rows +
                          ") t ON t.SpecID=gs.SpecID SET g.LastPurchasePrice=t.Price",
                      values);
    // Values bind in the order their markers stand: the provider comes first here.
    db::SqlValues withProvider{providerId};
    withProvider.insert(withProvider.end(), values.begin(), values.end());
    // The join drops lines whose id has no SKU row, and a provider row that already exists gets
    // its price updated instead of a second row.
    ExecuteWithValues(s,
                      "INSERT INTO g_goods_provider (SpecID,LastPurchasePrice,ProviderID) SELECT t.SpecID, t.Price, "
                      ":ProviderID FROM (" + rows +
                          ") t JOIN g_goods_goodsspec gs ON gs.SpecID=t.SpecID ON DUPLICATE KEY UPDATE "
                          "LastPurchasePrice=VALUES(LastPurchasePrice)",
                      withProvider);
  }
}

long long CountOrderPrepayments(soci::session& s, int orderId) {
  long long n = 0;
  int id = orderId;
  RunSql(s, "SELECT COUNT(1) FROM g_money_pre WHERE OperationType=2 AND OperationID=:ID AND CurStatus=1"),
      soci::into(n), soci::use(id, "ID");
  return n;
}

// Sends the batches one after another on one session, repeating the header values with each. With
// no lines the procedure is not called and the outcome keeps code 0 and stock-in 0, so callers
// should bring at least one line.
BalanceOutcome SettleFreeLines(soci::session& s, const BalanceHeader& h, const std::vector<BalanceLine>& lines,
                               const std::function<void(int)>& progress, int* stockinSeen) {
  BalanceOutcome out;
  const std::vector<std::wstring> batches = BatchTexts(lines);
  CTransactionGuard guard(&s);
  // A stock-in id left by an earlier save of this session is never read as this one's.
  ExecuteWithValues(s, "SET @StockInID=0");
  for (std::size_t k = 0; k < batches.size(); ++k) {
    // For 250 lines the flag is 0, 0, 1 over three batches; the stock-in id is read after the one
    // flagged 1.
    const bool last = k + 1 == batches.size();
    SetUsePrepay(s, h.usePrepay);
    ExecuteWithValues(
        s,
        "call SP_PURCHASE_BALANCE(@ResultCode, @ErrorMsg,@StockInID,:OperatorID,:WarehouseID,:ProviderID,:FlagID,"
        ":LogisticID,:AccountID,:OtherFee,:GoodsTotal,:AllTotal,:PostageFee,:CashFee,:PostID,:Remark,:InfoStr,:Last,"
        ":FavourableTotal)",
        {h.operatorId, h.warehouseId, h.providerId, h.flagId, h.logisticId, h.accountId, h.otherFee.ToString(4),
         h.goodsTotal.ToString(4), h.allTotal.ToString(4), h.logisticFee.ToString(4), h.cashTotal.ToString(4),
         qv::WideToUtf8(h.postId), qv::WideToUtf8(h.remark), qv::WideToUtf8(batches[k]), last ? 1 : 0,
         h.favourableTotal.ToString(4)});
    out.code = ReadCode(s);
    if (out.code != 0) {
      const std::wstring msg = ReadMessage(s);
      // Undoes the batches accepted before this one too, which is why the text for several batches
      // says that nothing was saved.
      guard.Rollback();
      out.refusedBatch = static_cast<int>(k) + 1;
      out.message = batches.size() > 1 ? L"第" + std::to_wstring(k + 1) + L"批货品（共" +
                                             std::to_wstring(batches.size()) + L"批）被拒绝：" + msg +
                                             L"\n本次结算未保存任何数据"
                                       : msg;
      return out;
    }
    if (last) out.stockinId = ReadStockinId(s);
    // Set before the prices and the commit, so a non-zero value alone does not prove that the
    // settlement was stored.
    if (last && stockinSeen) *stockinSeen = out.stockinId;
    // Three batches report 33, 66 and 100; the 100 arrives before the prices are written and
    // committed.
    if (progress) progress(static_cast<int>((k + 1) * 100 / batches.size()));
  }
  WriteLastPurchasePrices(s, lines, h.providerId);
  guard.Commit();
  return out;
}

// The procedure gets the arrival's id and no line texts; the lines passed in serve the price
// update alone.
BalanceOutcome SettleArrival(soci::session& s, const BalanceHeader& h, int aorderId,
                             const std::vector<BalanceLine>& lines) {
  BalanceOutcome out;
  CTransactionGuard guard(&s);
  SetUsePrepay(s, h.usePrepay);
  ExecuteWithValues(s,
                    "call SP_PURCHASE_AORDER_BALANCE(@ResultCode, @ErrorMsg,:OperatorID,:OrderID,:WarehouseID,"
                    ":LogisticID,:AccountID,:ProviderID,:OtherFee,:TotalFee,:CashFee,:PostageFee,:PostID,"
                    ":FavourableTotal)",
                    {h.operatorId, aorderId, h.warehouseId, h.logisticId, h.accountId, h.providerId,
                     h.otherFee.ToString(4), h.allTotal.ToString(4), h.cashTotal.ToString(4),
                     h.logisticFee.ToString(4), qv::WideToUtf8(h.postId), h.favourableTotal.ToString(4)});
  out.code = ReadCode(s);
  if (out.code != 0) {
    out.message = ReadMessage(s);
    guard.Rollback();
    return out;
  }
  WriteLastPurchasePrices(s, lines, h.providerId);
  // This call has no stock-in output, so the id is looked up by arrival inside the same
  // transaction. It stays 0 when no row matches.
  ForEachRow(
      "SELECT StockinID FROM g_stock_stockin WHERE OperationType = 1 AND STATUS >= 0 AND TargetID = :AOrderID ", s,
      [&](const soci::row& r) {
        out.stockinId = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      {aorderId});
  guard.Commit();
  return out;
}

}  // namespace purchase_balance
