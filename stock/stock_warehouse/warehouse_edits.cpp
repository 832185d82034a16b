/*
 * Changes stock limits, deletes empty stock rows and copies cost prices between warehouses, then
 * offers a check for each change. An edit builds its id list as text, opens a transaction guard,
 * writes the stock rows and the goods log, and commits as its last database step. The checks do
 * not repeat the edit: they count the rows that contradict its result, and a count of 0 means it
 * holds. Deleting and its check share one condition text, so they agree on what an empty row is.
 */
#include "stock/stock_warehouse/warehouse_edits.h"

#include <algorithm>
#include <soci/soci.h>
#include <stdexcept>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"

namespace stock_warehouse {
namespace {

// Joins ids for an IN list: {3, 7} gives "3,7". An empty vector gives "0", because IN () is a
// syntax error in MySQL, and the callers rely on this where a list may be empty.
std::string Ids(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out.empty() ? "0" : out;
}

// One goods log line per goods of the SKUs, written by the session's user.
void LogGoods(soci::session& s, const std::string& specIds, const std::wstring& summary) {
  // GROUP BY GoodsID folds several SKUs of one goods into a single log line. The summary is bound,
  // while the ids are spliced in as text, so specIds must come from Ids(). It opens no transaction
  // itself and belongs inside the caller's.
  ExecuteWithValues(s,
                    "INSERT INTO g_goods_editlog (GoodsID,OperatorID,OperatorTime,Summary) SELECT GoodsID, "
                    "IFNULL(FN_CUR_USER_ID(),0), NOW(), :Summary FROM g_goods_goodsspec WHERE SpecID IN (" +
                        specIds + ") GROUP BY GoodsID",
                    {db::SqlValue(qv::WideToUtf8(summary))});
}

// Starts with AND, so it has to follow another condition, and each statement using it must bind
// :WarehouseID. The column names carry no alias, which suits statements on g_stock_spec alone.
constexpr char kEmpty[] =
    " AND WarehouseID=:WarehouseID AND Stock=0 AND SndCount=0 AND OnwayCount=0 AND OrderCount=0 AND UnpayCount=0 "
    "AND bSyncOuter=0";

}  // namespace

// Reads the digits up to the point: "12.9" gives 12, and blanks give 0. Refused text gives
// nullopt, which callers must keep apart from a real 0.
std::optional<long long> ParseStockLimit(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty()) return 0LL;
  if (!BasicTools::IsDecimalText(t)) return std::nullopt;
  long long n = 0;
  for (wchar_t c : t) {
    if (c == L'.') break;
    // Tested before the next digit is added, so n can't overflow: it is at most 100000000000 here
    // and gains one more digit at most.
    if (n > 100000000000LL) return std::nullopt;  // beyond any stock figure
    n = n * 10 + (c - L'0');
  }
  return n;
}

// Puts the figure and its log lines in one transaction, so neither is stored without the other. No
// ids means no statement and a result of 0. The column name comes from the enum and the rest of
// the statement is integers, so no typed text enters the SQL.
int WriteStockLimit(soci::session& s, int warehouse, const std::vector<int>& specIds, StockLimit which,
                    long long value) {
  if (specIds.empty()) return 0;
  const bool alarm = which == StockLimit::Alarm;
  const std::string ids = Ids(specIds);
  CTransactionGuard guard(&s);
  soci::statement st = (s.prepare << std::string("UPDATE g_stock_spec SET ") + (alarm ? "AlarmCount" : "Capacitycount") +
                                         "=" + std::to_string(value) + " WHERE WarehouseID=" +
                                         std::to_string(warehouse) + " AND SpecID IN (" + ids + ")");
  st.execute(true);
  const int changed = static_cast<int>(st.get_affected_rows());
  LogGoods(s, ids,
           std::wstring(alarm ? L"修改警戒库存为：" : L"修改容量库存为：") + std::to_wstring(value) +
               L"，仓库ID：" + std::to_wstring(warehouse));
  guard.Commit();
  return changed;
}

// Splits the requested SKUs into rows that may go and rows that must stay, then deletes only the
// first group. A SKU without a stock row in this warehouse lands in neither group, so deleted plus
// refused can be less than the number of ids passed.
DeleteResult DeleteEmptyStock(soci::session& s, int warehouse, const std::vector<int>& specIds) {
  DeleteResult r;
  if (specIds.empty()) return r;
  const std::string ids = Ids(specIds);
  const db::SqlValues w{db::SqlValue(warehouse)};
  CTransactionGuard guard(&s);
  std::vector<int> empty;
  // FOR UPDATE locks the chosen rows until the transaction ends, so their counts can't change
  // between this test and the DELETE below.
  ForEachRow(
      "SELECT SpecID FROM g_stock_spec WHERE SpecID IN(" + ids + ")" + kEmpty + " FOR UPDATE", s,
      [&](const soci::row& row) {
        empty.push_back(row.get<int>(0));
        return true;
      },
      w);
  // Lists the rows that failed the test. If none passed, Ids(empty) is "0" and NOT IN(0) leaves
  // every positive id in the result. A SKU without a barcode is named by its SpecID.
  ForEachRow(
      "SELECT IFNULL(gs.SpecBarcode, CAST(ss.SpecID AS CHAR)) FROM g_stock_spec ss LEFT JOIN g_goods_goodsspec gs ON "
      "gs.SpecID=ss.SpecID WHERE ss.WarehouseID=:WarehouseID AND ss.SpecID IN(" +
          ids + ") AND ss.SpecID NOT IN(" + Ids(empty) + ") ORDER BY ss.SpecID",
      s, [&](const soci::row& row) {
        r.refused.push_back(qv::Utf8ToWide(row.get<std::string>(0)));
        return true;
      },
      w);
  // Nothing has been written yet, so leaving without Commit loses nothing; the result has deleted
  // at 0 and still names the refused rows.
  if (empty.empty()) return r;
  const std::string gone = Ids(empty);
  LogGoods(s, gone, L"删除库存信息，仓库ID：" + std::to_wstring(warehouse));
  // Positions are removed only for the SKUs in `gone`, so refused rows keep theirs.
  ExecuteWithValues(s, "DELETE FROM g_stock_positions WHERE SpecID IN(" + gone + ") AND WarehouseID=:WarehouseID", w);
  ExecuteWithValues(s, "DELETE FROM g_stock_spec WHERE SpecID IN(" + gone + ")" + kEmpty, w);
  guard.Commit();
  r.deleted = static_cast<int>(empty.size());
  return r;
}

// Takes a snapshot of the source's costs in a temporary table, logs the goods concerned and
// updates the targets by joining on SpecID. With cost 12.5 for SKU 5 in the source, its rows in
// targets 2 and 3 become 12.5. A target row whose SKU the source lacks keeps its cost, and no
// stock rows are created.
long long ApplyPriceCost(soci::session& s, int source, const std::vector<int>& targets) {
  if (source < 1) throw std::invalid_argument("被引用的仓库为空!");
  if (targets.empty()) throw std::invalid_argument("请选择要应用到的仓库!");
  if (std::find(targets.begin(), targets.end(), source) != targets.end())
    throw std::invalid_argument("被引用的仓库和要应用到的仓库不能为同一个仓库!");
  const std::string to = Ids(targets);
  ExecuteWithValues(s,
                    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_apply_pricecost(SpecID INT(11) NOT NULL DEFAULT 0 "
                    "PRIMARY KEY, PriceCost DECIMAL(19,4) NOT NULL DEFAULT 0)");
  CTransactionGuard guard(&s);
  // A temporary table lives as long as the session, so a second run finds the earlier one with its
  // rows. Without this delete, old costs would win over new ones, since INSERT IGNORE skips a
  // SpecID already present.
  ExecuteWithValues(s, "DELETE FROM tmp_apply_pricecost");
  ExecuteWithValues(s,
                    "INSERT IGNORE INTO tmp_apply_pricecost(SpecID,PriceCost) SELECT SpecID, PriceCost FROM "
                    "g_stock_spec WHERE WarehouseID=:WarehouseID AND SpecID>0",
                    {db::SqlValue(source)});
  // The inner join limits the log to goods that have a stock row in one of the targets; other
  // goods of the source get no line.
  ExecuteWithValues(s,
                    "INSERT INTO g_goods_editlog (GoodsID,OperatorID,OperatorTime,Summary) SELECT GoodsID, "
                    "IFNULL(FN_CUR_USER_ID(),0), NOW(), :Summary FROM g_goods_goodsspec WHERE SpecID IN (SELECT "
                    "ss.SpecID FROM tmp_apply_pricecost tmp JOIN g_stock_spec ss ON ss.SpecID=tmp.SpecID AND "
                    "ss.WarehouseID IN(" +
                        to + ")) GROUP BY GoodsID",
                    {db::SqlValue(std::string("引用成本价到其他仓库"))});
  soci::statement st = (s.prepare << "UPDATE g_stock_spec ss INNER JOIN tmp_apply_pricecost tp ON ss.WarehouseID IN(" +
                                         to + ") AND ss.SpecID=tp.SpecID SET ss.PriceCost=tp.PriceCost");
  st.execute(true);
  const long long changed = st.get_affected_rows();
  guard.Commit();
  return changed;
}

namespace {

long long CountOf(soci::session& s, const std::string& sql, const db::SqlValues& values) {
  // Stays -1 when no row comes back, so the callers' comparison with 0 fails and an unanswered
  // query doesn't count as success. A NULL count reads as 0.
  long long n = -1;
  ForEachRow(
      sql, s,
      [&](const soci::row& row) {
        n = row.get_indicator(0) == soci::i_ok ? std::stoll(db::CellText(row, 0)) : 0;
        return false;
      },
      values);
  return n;
}

}  // namespace

bool StockLimitStored(soci::session& s, int warehouse, const std::vector<int>& specIds, StockLimit which,
                      long long value) {
  const char* column = which == StockLimit::Alarm ? "AlarmCount" : "Capacitycount";
  // Counts the rows that differ from the figure, with NULL read as 0. SKUs that have no row in the
  // warehouse add nothing, so they don't make the check fail.
  return CountOf(s,
                 std::string("SELECT COUNT(*) FROM g_stock_spec WHERE WarehouseID=:WarehouseID AND SpecID IN (") +
                     Ids(specIds) + ") AND IFNULL(" + column + ", 0)<>:Value",
                 {db::SqlValue(warehouse), db::SqlValue(value)}) == 0;
}

bool EmptyStockDeleted(soci::session& s, int warehouse, const std::vector<int>& specIds) {
  // Rows that still hold something don't match the condition, so the ones DeleteEmptyStock refused
  // don't turn the answer to false.
  return CountOf(s, "SELECT COUNT(*) FROM g_stock_spec WHERE SpecID IN(" + Ids(specIds) + ")" + kEmpty,
                 {db::SqlValue(warehouse)}) == 0;
}

bool PriceCostApplied(soci::session& s, int source, const std::vector<int>& targets) {
  return CountOf(s,
                 "SELECT COUNT(*) FROM g_stock_spec t JOIN g_stock_spec src ON src.SpecID=t.SpecID AND "
                 "src.WarehouseID=:WarehouseID WHERE t.WarehouseID IN(" +
                     Ids(targets) + ") AND t.PriceCost<>src.PriceCost",
                 {db::SqlValue(source)}) == 0;
}

}  // namespace stock_warehouse
