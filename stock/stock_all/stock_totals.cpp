/*
 * Turns each filter of the stock list into a matched pair: a catalog key with its value for the
 * list, and a condition for the totals statement. The window binds the first to its list and
 * passes the second to ReadTotals, which places it at the marker of TotalsSql and reads one row of
 * sums. The totals join temp_warehouseidlist, a table private to a database session, so
 * FillWarehouseTable or EnsureWarehouseTable must have run on that session first. Conditions begin
 * with AND because each variant of the totals statement already has a WHERE clause.
 */
#include "stock/stock_all/stock_totals.h"

#include <soci/soci.h>

#include "db/decimal.h"
#include <stdexcept>

#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/sql_value.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace stock_all {
namespace {

// Wraps a piece of SQL text without bound values, so callers may pass only text built from
// literals and numbers.
db::SqlFilter Text(const std::string& fragment) {
  db::SqlFilter f;
  f.Add(fragment);
  return f;
}

// " and (col=id OR col=below...)": the chosen node and everything under it.
std::string TreeCondition(const char* column, int id, const std::vector<int>& below) {
  std::string t = std::string(column) + "=" + std::to_string(id);
  if (below.empty()) return " AND " + t;
  // For g.ClassID, id 5 and below {6, 7} the result is " AND (g.ClassID=5 OR g.ClassID=6 OR
  // g.ClassID=7)". Without the brackets the ORs would bypass the conditions written before them.
  std::string out = " AND (" + t;
  for (int b : below) out += std::string(" OR ") + column + "=" + std::to_string(b);
  return out + ")";
}

// A summed-stock condition: the list tests the chosen warehouses' sum with HAVING, the
// totals the sum over all of the SKU's warehouses.
ListChoice Having(const std::string& having, const std::string& totalsHaving) {
  ListChoice c;
  c.key = "stock_all__stocklist_bystock";
  c.value = Text(" " + having + " ").ToValue();
  // The totals statement returns a single row for the whole set, so a HAVING on it could not drop
  // one SKU; a subquery picks the SKUs instead. Hence the two texts of one test: the list's uses
  // the alias ss, the subquery's uses sss.
  c.totals.condition = Text(" AND ss.SpecID IN (SELECT sss.SpecID FROM g_stock_spec sss GROUP BY sss.SpecID " +
                            totalsHaving + ")");
  return c;
}

// The column name is written straight into the SQL, so it has to be a literal from the code. The
// list fragment also relies on the list statement exposing Stock and that column by name.
ListChoice SalesBelow(const char* column) {
  ListChoice c;
  c.key = "stock_all__stocklist_bystock";
  c.value = Text(std::string(" HAVING Stock<") + column + " ").ToValue();
  c.totals.condition = Text(std::string(" AND EXISTS(SELECT SUM(sss.Stock) AS Stock,sas.") + column +
                            " FROM g_stock_spec sss LEFT JOIN g_sta_specallsell sas ON sss.SpecID=sas.SpecID AND "
                            "sss.WarehouseID=sas.WarehouseID  WHERE sss.SpecID=ss.SpecID HAVING Stock<" +
                            column + ")");
  return c;
}

}  // namespace

std::string KeywordPattern(const std::wstring& keyword) {
  std::wstring out;
  // Backslash is LIKE's escape character: a typed one matches itself.
  for (wchar_t c : MakeLikePattern(keyword)) {
    // Typed a\b is %a\b% after MakeLikePattern and %a\\b% here, which LIKE matches as one literal
    // backslash.
    if (c == L'\\') out += L'\\';
    out += c;
  }
  return qv::WideToUtf8(out);
}

// Stops at the first character that is not an ASCII digit: "12.5" gives 12, while "-3" and "abc"
// give 0.
long long LeadingNumber(const std::wstring& keyword) {
  long long n = 0;
  for (wchar_t c : keyword) {
    if (c < L'0' || c > L'9') break;
    // A digit is appended only while n is at most 100000000000000, so the result cannot exceed
    // 1000000000000009 and fits a long long; further digits are dropped.
    if (n > 100000000000000LL) break;  // far beyond any stock; keeps the figure in range
    n = n * 10 + (c - L'0');
  }
  return n;
}

ListChoice ClassChoice(int value, const std::vector<int>& below) {
  ListChoice c;
  switch (value) {
    // The default choice is the full list with no value and no condition.
    case 0: return c;
    case -1: c.key = "stock_all__stocklist_noclass"; c.totals.condition = Text(" and g.ClassID=0 "); return c;
    case -2: c.key = "stock_all__stocklist_nopricecost"; c.totals.condition = Text(" AND ss.PriceCost<=0 "); return c;
    // Stock of 3 and 2 against alarm counts of 4 and 4 gives 5-8=-3, so the SKU is listed. A NULL
    // difference counts as 0 and is not.
    case -3:
      return Having("HAVING IFNULL((SUM(ss.Stock)-SUM(ss.AlarmCount)),0)<0",
                    "HAVING IFNULL((SUM(sss.Stock)-SUM(sss.AlarmCount)),0)<0");
    case -4: return Having("HAVING IFNULL(SUM(ss.Stock),0)<=0", "HAVING IFNULL(SUM(sss.Stock),0)<=0");
    // Kind 2 is needed because the other kinds exclude blocked goods in their WHERE clause and
    // would leave out the very rows this list shows.
    case -5: c.key = "stock_all__stocklist_byblockup"; c.totals.kind = 2; return c;
    case -6: return Having("HAVING IFNULL(SUM(ss.Stock),0) > 0", "HAVING IFNULL(SUM(sss.Stock),0) > 0");
    case -7: return SalesBelow("SellCount30");
    case -8: return SalesBelow("SellCount14");
    case -9: return SalesBelow("SellCount7");
    default: break;
  }
  // One text serves both the list and the totals, so both statements must give the goods table the
  // alias g.
  const std::string cond = TreeCondition("g.ClassID", value, below);
  c.key = "stock_all__stocklist_byclass";
  c.value = Text(cond).ToValue();
  c.totals.condition = Text(cond);
  return c;
}

ListChoice BrandChoice(int value, const std::vector<int>& below) {
  ListChoice c;
  if (value == 0) return c;
  // A negative value is mapped to brand 0, so -1 with nothing below it gives " AND g.BrandID=0".
  const std::string cond = TreeCondition("g.BrandID", value < 0 ? 0 : value, below);
  c.key = "stock_all__stocklist_bybrand";
  c.value = Text(cond).ToValue();
  c.totals.condition = Text(cond);
  return c;
}

ListChoice ProviderChoice(int value) {
  ListChoice c;
  if (value == 0) return c;
  // The IS NULL half catches SKUs without a provider row, for which the LEFT JOIN yields NULL.
  const std::string cond = value < 0 ? " AND (gp.ProviderID IS NULL OR gp.ProviderID = 0 ) "
                                     : " AND gp.ProviderID = " + std::to_string(value) + " ";
  c.key = "stock_all__stocklist_byprovider";
  c.value = Text(cond).ToValue();
  // The condition names gp, and only kind 1 joins g_goods_provider under that alias.
  c.totals.kind = 1;
  c.totals.condition = Text(cond);
  c.providerFilter = true;
  return c;
}

ListChoice KeywordChoice(int type, const std::wstring& keyword) {
  struct Like {
    int type;
    const char* key;
    const char* name;
    const char* totals;
  };
  // Each row pairs a list statement with the totals condition for the same field. The name must
  // equal the placeholder in that condition, since the pattern is bound to it by name.
  static const Like kLikes[] = {
      {1, "stock_all__stocklist_bygoodsno", "GoodsNO", " AND g.GoodsNO LIKE :GoodsNO"},
      {2, "stock_all__stocklist_bygoodsname", "GoodsName", " AND g.GoodsName LIKE :GoodsName"},
      {3, "stock_all__stocklist_byspecbarcode", "SpecBarcode",
       " AND gs.SpecID IN (SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarcode LIKE :SpecBarcode)"},
      {4, "stock_all__stocklist_bybarcode", "Barcode",
       " AND gs.SpecID IN (SELECT bc.SpecID FROM g_goods_barcode bc WHERE bc.Barcode LIKE :Barcode)"},
      {5, "stock_all__stocklist_byspecname", "SpecName", " AND gs.SpecName LIKE :SpecName"},
      {6, "stock_all__stocklist_bygoodsname2", "GoodsName2", " AND g.GoodsName2 LIKE :GoodsName2"},
      {7, "stock_all__stocklist_byspecremark", "SpecRemark", " AND gs.SpecRemark LIKE :SpecRemark"},
      {8, "stock_all__stocklist_bygoodsremark", "Remark", " AND g.Remark LIKE :Remark"},
  };
  ListChoice c;
  for (const Like& l : kLikes) {
    if (l.type != type) continue;
    const std::string pattern = KeywordPattern(keyword);
    c.key = l.key;
    c.value = json::value(pattern);
    c.totals.condition.Add(l.totals, {{l.name, db::SqlValue(pattern)}});
    return c;
  }
  // Reached by types outside the table. For type 10 the keyword "12abc" gives "HAVING Stock<12",
  // and one without leading digits compares with 0. The number consists of digits alone, so it can
  // stand in the SQL text.
  const std::string n = std::to_string(LeadingNumber(keyword));
  if (type == 10) {
    c.key = "stock_all__stocklist_bystock";
    c.value = Text(" HAVING Stock<" + n + " ").ToValue();
    c.totals.condition = Text(
        " AND EXISTS(SELECT SUM(sss.Stock) AS Stock FROM g_stock_spec sss WHERE sss.SpecID=ss.SpecID HAVING Stock<" +
        n + ")");
  } else if (type == 11) {
    c.key = "stock_all__stocklist_bystock";
    c.value = Text(" HAVING SellCount30<" + n + " ").ToValue();
    c.totals.condition = Text(
        " AND EXISTS(SELECT sas.SellCount30 FROM g_stock_spec sss LEFT JOIN g_sta_specallsell sas ON "
        "sss.SpecID=sas.SpecID AND sss.WarehouseID=sas.WarehouseID  WHERE sss.SpecID=ss.SpecID HAVING SellCount30<" +
        n + ")");
  }
  // A type that matched nothing returns the default choice, the full list.
  return c;
}

ListChoice FlagChoice(int flag) {
  ListChoice c;
  if (flag == -1) return c;
  c.key = "stock_all__stocklist_flagid";
  c.value = json::value(flag);
  // A flag on any of the SKU's warehouse rows decides for the whole SKU. For flag 0 the test is
  // turned round: one row with FlagID above 0 is enough to exclude it, and a NULL flag counts as
  // none.
  c.totals.condition =
      flag != 0 ? Text(" AND EXISTS(SELECT 1 FROM g_stock_spec sss WHERE sss.SpecID=ss.SpecID AND FlagID=" +
                       std::to_string(flag) + ")")
                : Text(" AND NOT EXISTS(SELECT 1 FROM g_stock_spec sss WHERE sss.SpecID=ss.SpecID AND FlagID>0)");
  return c;
}

void FillWarehouseTable(soci::session& s, const std::vector<int>& warehouses) {
  ExecuteWithValues(s,
                    "CREATE TEMPORARY TABLE IF NOT  EXISTS temp_warehouseidlist (WarehouseID int(11) NOT "
                    "NULL,PRIMARY KEY (`WarehouseID`))");
  // IF NOT EXISTS keeps a table from an earlier call together with its rows, so they are emptied
  // out before the new ids go in.
  ExecuteWithValues(s, "TRUNCATE TABLE temp_warehouseidlist");
  if (warehouses.empty()) {
    ExecuteWithValues(s,
                      "INSERT INTO temp_warehouseidlist SELECT WarehouseID FROM g_cfg_warehouselist WHERE "
                      "WarehouseType>=0 AND bblockup=0 ");
    return;
  }
  // The ids 3 and 7 give "(:w0),(:w1)" with the two values bound in that order. IGNORE lets a
  // repeated id pass, which the primary key would otherwise reject.
  std::string sql = "INSERT IGNORE INTO temp_warehouseidlist (WarehouseID) VALUES ";
  db::SqlValues values;
  for (std::size_t i = 0; i < warehouses.size(); ++i) {
    sql += (i ? ",(:w" : "(:w") + std::to_string(i) + ")";
    values.push_back(db::SqlValue(warehouses[i]));
  }
  ExecuteWithValues(s, sql, values);
}

bool EnsureWarehouseTable(soci::session& s, const std::vector<int>& warehouses) {
  try {
    // Limit 0 fetches no rows; the statement serves only to fail when the table is absent. An
    // exception of any standard kind is taken as that case and leads to a rebuild.
    ExecuteWithValues(s, "SELECT 1 FROM temp_warehouseidlist limit 0");
    return false;
  } catch (const std::exception&) {
  }
  FillWarehouseTable(s, warehouses);
  return true;
}

// ReadTotalsOf reads the columns by position, so their order must stay that of kTotalColumns.
// TotalCanSell is stock less the two counts: 100 in stock, 30 in OrderCount and 20 in SndCount
// leave 50. The inner join to temp_warehouseidlist limits the sums to the chosen warehouses.
std::string TotalsSql(int kind) {
  std::string sql =
      "SELECT IFNULL(SUM(ss.Stock),0) AS TotalStock, IFNULL(SUM(ss.PriceCost*ss.Stock),0) AS TotalPriceCost, "
      "IFNULL(SUM(ss.Stock*gs.SpecWeight),0) AS TotalWeight, IFNULL(SUM(ss.Stock*gs.SpecPriceDetail),0) AS "
      "TotalPriceDetail, IFNULL(SUM(ss.OrderCount),0) AS TotalOrderCount, IFNULL(SUM(ss.SndCount),0) AS "
      "TotalSndCount, IFNULL(SUM(ss.OnwayCount),0) AS TotalOnwayCount, "
      "IFNULL(SUM(ss.Stock),0)-IFNULL(SUM(ss.OrderCount),0)-IFNULL(SUM(ss.SndCount),0) AS TotalCanSell "
      "FROM g_stock_spec ss LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=ss.SpecID LEFT JOIN g_goods_goodslist g ON "
      "g.GoodsID=gs.GoodsID LEFT JOIN g_cfg_warehouselist w ON w.WarehouseID=ss.WarehouseID JOIN "
      "temp_warehouseidlist tw ON tw.WarehouseID=ss.WarehouseID ";
  switch (kind) {
    case 1:
      sql += " LEFT JOIN g_goods_provider gp ON gp.SpecID=gs.SpecID   WHERE g.bBlockUp=0 AND g.bFit=0 AND "
             "w.WarehouseType>=0 AND w.bblockup=0  AND gs.bBlockUp=0 ";
      break;
    case 2:
      sql += " WHERE (g.bBlockUp=1  or gs.bBlockUp=1) AND g.bFit=0 AND w.WarehouseType>=0 AND w.bblockup=0 ";
      break;
    default:
      sql += " WHERE g.bBlockUp=0 AND g.bFit=0 AND w.WarehouseType>=0 AND gs.bBlockup=0 AND w.bblockup=0 ";
  }
  // The marker follows the WHERE clause directly, so an empty condition leaves a complete
  // statement.
  return sql + "$WHERE$";
}

std::map<std::string, std::string> ReadTotals(soci::session& s, const StockTotalsFilter& f,
                                              const std::vector<std::string>& leftOut) {
  return ReadTotalsOf(s, TotalsSql(f.kind), f.condition, leftOut);
}

std::map<std::string, std::string> ReadTotalsOf(soci::session& s, const std::string& sql,
                                                const db::SqlFilter& condition,
                                                const std::vector<std::string>& leftOut) {
  // The condition goes in as the statement's single list value. Columns in leftOut must still
  // occupy their places in the result, because a fixed number of targets is bound below.
  const db::ListStatement ls =
      db::BuildStatementText(db::WithoutSelectColumns(sql, leftOut, true), {db::SqlValue(condition.ToValue())});
  // A text that could not be built is raised as an exception, so callers handle it like a database
  // error.
  if (!ls.error.empty()) throw std::runtime_error(ls.error);
  constexpr std::size_t n = std::size(kTotalColumns);
  decimal sums[n];
  // Declared before the statement so that it is destroyed after it; the bound parameters have to
  // outlive the execution.
  CAnyTypeHolderList holders;
  soci::statement st(s);
  db::BindListValues(st, holders, ls);
  // One target per totals column, registered in select order before define_and_bind attaches them
  // to the result.
  for (decimal& d : sums) st.exchange(soci::into(d));
  st.alloc();
  st.prepare(ls.sql);
  st.define_and_bind();
  std::map<std::string, std::string> out;
  // No row gives an empty map, which the caller can tell apart from sums of 0.
  if (!st.execute(true)) return out;
  for (std::size_t i = 0; i < n; ++i) out[kTotalColumns[i]] = sums[i].ToString(4);
  return out;
}

}  // namespace stock_all
