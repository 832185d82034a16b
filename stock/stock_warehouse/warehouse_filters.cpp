/*
 * Turns a tree node, a search or the filter panel into a Choice: the key and values for the list,
 * plus a statement and filter for the totals. Most choices come from two builders, Plain for lists
 * that take bare values and Conditioned for lists that take a whole filter, and both start from
 * the warehouse condition. The panel builds its own filter, WHERE included. ReadTotals later takes
 * the Choice and runs its statement, with the cost sum cut out on request.
 */
#include "stock/stock_warehouse/warehouse_filters.h"

#include <stdexcept>

#include "db/decimal.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"
#include "stock/stock_all/stock_totals.h"

namespace stock_warehouse {
namespace {

// A macro, so that the same literal can be both joined into kSums and kept as kCostSum. ReadTotals
// searches for that exact text, and a second hand-written copy could drift and no longer be found.
#define QV_COST_SUM "IFNULL(SUM(ss.PriceCost*ss.Stock),0) AS TotalPriceCost, "
constexpr char kCostSum[] = QV_COST_SUM;
// The sellable total is stock less orders less sends: 10 in stock, 3 ordered and 2 being sent give
// 5. The text ends in a blank because a join, WHERE or the filter marker is appended directly.
constexpr char kSums[] =
    "SELECT IFNULL(SUM(ss.Stock),0) AS TotalStock, " QV_COST_SUM
    "IFNULL(SUM(ss.Stock*gs.SpecWeight),0) AS TotalWeight, IFNULL(SUM(ss.Stock*gs.SpecPriceDetail),0) AS "
    "TotalPriceDetail, IFNULL(SUM(ss.OrderCount),0) AS TotalOrderCount, IFNULL(SUM(ss.SndCount),0) AS TotalSndCount, "
    "IFNULL(SUM(ss.OnwayCount),0) AS TotalOnwayCount, "
    "IFNULL(SUM(ss.Stock),0)-IFNULL(SUM(ss.OrderCount),0)-IFNULL(SUM(ss.SndCount),0) AS TotalCanSell "
    "FROM g_stock_spec ss LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=ss.SpecID LEFT JOIN g_goods_goodslist g ON "
    "g.GoodsID=gs.GoodsID ";
#undef QV_COST_SUM

// kind 0 usable goods, 1 with the providers joined, 2 blocked goods; the warehouse is
// the first part of every condition.
std::string TotalsSql(int kind) {
  std::string sql = kSums;
  if (kind == 1) sql += "LEFT JOIN g_goods_provider gp ON gp.SpecID=gs.SpecID ";
  // WHERE TRUE lets the filter that takes the marker's place consist of parts that each begin with
  // AND.
  sql += "WHERE TRUE $WHERE$";
  // Blocked means that either the goods or the SKU is flagged, so usable goods need both flags at
  // 0. The bFit=0 test applies in both cases.
  sql += kind == 2 ? " AND (g.bBlockUp=1 OR gs.bBlockUp=1) AND g.bFit=0"
                   : " AND g.bBlockUp=0 AND g.bFit=0 AND gs.bBlockUp=0";
  return sql;
}

db::SqlFilter InWarehouse(int warehouse) {
  db::SqlFilter f;
  f.Add(" AND ss.WarehouseID=:WarehouseID", {{"WarehouseID", db::SqlValue(warehouse)}});
  return f;
}

// For lists whose only argument is the warehouse. Callers with more arguments overwrite `values`
// and add their own condition to `totals`, which already holds the warehouse.
Choice Plain(const char* key, int warehouse, int kind = 0) {
  Choice c;
  c.key = key;
  c.values = {json::value(warehouse)};
  c.totalsSql = TotalsSql(kind);
  c.totals = InWarehouse(warehouse);
  return c;
}

// A condition for the list's filter marker: the warehouse, then `more`.
Choice Conditioned(const char* key, const std::string& more, int warehouse, int kind = 0) {
  Choice c;
  c.key = key;
  db::SqlFilter f = InWarehouse(warehouse);
  if (!more.empty()) f.Add(more);
  // The list gets the entire filter as one value, and the totals below get the same filter, so
  // both select by the same added condition.
  c.values = {f.ToValue()};
  c.totalsSql = TotalsSql(kind);
  c.totals = f;
  return c;
}

// "(col=id OR col=below...)": the chosen node and everything under it.
std::string Tree(const char* column, int id, const std::vector<int>& below) {
  // Node 5 with 8 and 9 below it gives "(g.ClassID=5 OR g.ClassID=8 OR g.ClassID=9)". The brackets
  // are needed because callers put this after AND, where a bare OR would let rows of other
  // warehouses through.
  std::string t = std::string(column) + "=" + std::to_string(id);
  if (below.empty()) return t;
  std::string out = "(" + t;
  for (int b : below) out += std::string(" OR ") + column + "=" + std::to_string(b);
  return out + ")";
}

// Gives an empty string for no ids, which would make a broken IN (), so callers must test for an
// empty list first.
std::string IdList(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

}  // namespace

Choice AllChoice(int warehouse) { return Plain("stock_warehouse__stocklist_all", warehouse); }

Choice KeywordChoice(int type, const std::wstring& keyword, int warehouse) {
  struct Like {
    int type;
    const char* key;
    const char* name;
    const char* totals;
  };
  // The totals test exactly what the list statement of the type tests.
  static const Like kLikes[] = {
      {1, "stock_warehouse__stocklist_bygoodsno", "GoodsNO", " AND g.GoodsNO LIKE :GoodsNO"},
      {2, "stock_warehouse__stocklist_bygoodsname", "GoodsName", " AND g.GoodsName LIKE :GoodsName"},
      {3, "stock_warehouse__stocklist_byspecbarcode", "SpecBarcode", " AND gs.SpecBarcode LIKE :SpecBarcode"},
      {4, "stock_warehouse__stocklist_bybarcode", "Barcode",
       " AND gs.SpecID IN (SELECT bc.SpecID FROM g_goods_barcode bc WHERE bc.Barcode LIKE :Barcode)"},
      {5, "stock_warehouse__stocklist_byspecname", "SpecName", " AND gs.SpecName LIKE :SpecName"},
      {6, "stock_warehouse__stocklist_bygoodsname2", "GoodsName2", " AND g.GoodsName2 LIKE :GoodsName2"},
      {7, "stock_warehouse__stocklist_byspecremark", "SpecRemark", " AND gs.SpecRemark LIKE :SpecRemark"},
      {8, "stock_warehouse__stocklist_bygoodsremark", "Remark", " AND g.Remark LIKE :Remark"},
  };
  for (const Like& l : kLikes) {
    if (l.type != type) continue;
    const std::string pattern = stock_all::KeywordPattern(keyword);
    Choice c = Plain(l.key, warehouse);
    // These values go by position, the pattern before the warehouse, while the totals take the
    // same pattern by the name given in kLikes.
    c.values = {json::value(pattern), json::value(warehouse)};
    c.totals.Add(l.totals, {{l.name, db::SqlValue(pattern)}});
    return c;
  }
  return AllChoice(warehouse);
}

Choice ClassChoice(int value, const std::vector<int>& below, int warehouse) {
  constexpr char kByStock[] = "stock_warehouse__stocklist_bystock";
  const std::string w = std::to_string(warehouse);
  // Stock-state options judge the SKU by its summed stock in this warehouse.
  const auto having = [&](const std::string& h) {
    // Grouping adds up a SKU's rows before the test. For option -3, a stock of 4 against an alarm
    // count of 10 gives -6, which is below 0, so the SKU is listed.
    return " AND ss.SpecID IN (SELECT sss.SpecID FROM g_stock_spec sss WHERE sss.WarehouseID=" + w +
           " GROUP BY sss.SpecID HAVING " + h + ")";
  };
  const auto salesBelow = [&](const char* column) {
    // Compares the stock with the sales figure of the same SKU and warehouse. Without a sales row
    // the figure reads as 0, so only a negative stock then qualifies.
    return std::string(" AND EXISTS(SELECT 1 FROM g_stock_spec sss LEFT JOIN g_sta_specallsell sas ON "
                       "sas.SpecID=sss.SpecID AND sas.WarehouseID=sss.WarehouseID WHERE sss.SpecID=ss.SpecID AND "
                       "sss.WarehouseID=") +
           w + " AND sss.Stock<IFNULL(sas." + column + ",0))";
  };
  switch (value) {
    case 0: return AllChoice(warehouse);
    case -1: return Conditioned(kByStock, " AND g.ClassID=0", warehouse);
    case -2: return Conditioned(kByStock, " AND ss.PriceCost<=0", warehouse);
    case -3: return Conditioned(kByStock, having("IFNULL(SUM(sss.Stock)-SUM(sss.AlarmCount),0)<0"), warehouse);
    case -4: return Conditioned(kByStock, having("IFNULL(SUM(sss.Stock),0)<=0"), warehouse);
    // Blocked goods need their own key and kind 2, because the other kinds add conditions that
    // shut them out.
    case -5: return Plain("stock_warehouse__stocklist_byblockup", warehouse, 2);
    case -6: return Conditioned(kByStock, having("IFNULL(SUM(sss.Stock),0)>0"), warehouse);
    case -7: return Conditioned(kByStock, salesBelow("SellCount30"), warehouse);
    case -8: return Conditioned(kByStock, salesBelow("SellCount14"), warehouse);
    case -9: return Conditioned(kByStock, salesBelow("SellCount7"), warehouse);
    default: break;
  }
  return Conditioned("stock_warehouse__stocklist_byclass",
                     " AND g.bBlockUp=0 AND g.bFit=0 AND " + Tree("g.ClassID", value, below), warehouse);
}

Choice BrandChoice(int value, const std::vector<int>& below, int warehouse) {
  if (value == 0) return AllChoice(warehouse);
  // A negative value becomes brand id 0, since 0 itself already means all brands in this tree.
  return Conditioned("stock_warehouse__stocklist_bybrand",
                     " AND g.bBlockUp=0 AND g.bFit=0 AND " + Tree("g.BrandID", value < 0 ? 0 : value, below),
                     warehouse);
}

Choice ProviderChoice(int value, int warehouse) {
  if (value == 0) return AllChoice(warehouse);
  if (value < 0) {
    // Kind 1 joins the provider table with a LEFT JOIN, so a SKU without any provider row arrives
    // with a NULL ProviderID; an id stored as 0 counts as no provider too.
    Choice c = Conditioned("stock_warehouse__stocklist_noprovider", " AND (gp.ProviderID IS NULL OR gp.ProviderID=0)",
                           warehouse, 1);
    c.mark = ListMark::NoProvider;
    return c;
  }
  Choice c = Plain("stock_warehouse__stocklist_byprovider", warehouse, 1);
  // The list takes the provider twice, around the warehouse: provider 7 in warehouse 2 is sent as
  // 7, 2, 7. The order matters, as the values carry no names.
  c.values = {json::value(value), json::value(warehouse), json::value(value)};
  c.totals.Add(" AND gp.ProviderID=" + std::to_string(value));
  c.mark = ListMark::OneProvider;
  return c;
}

// Minimum and maximum alternate, and PanelChoice relies on it: i / 2 picks the column and i % 2
// the bound. A new pair must go at the same place in kColumns and kNames, and the loop limit must
// grow with it.
const char* const kRangeEdits[12] = {"alarmstock_count_min", "alarmstock_count_max", "cost_min",
                                     "cost_max",             "stock_min",            "stock_max",
                                     "specweight_min",       "specweight_max",       "cansendcount_min",
                                     "cansendcount_max",     "cansellcount_min",     "cansellcount_max"};

Choice PanelChoice(const PanelInput& in, int warehouse) {
  // The column each range edit limits; the pairs follow kRangeEdits.
  static const char* const kColumns[6] = {"ss.AlarmCount", "ss.PriceCost", "ss.Stock", "gs.SpecWeight",
                                          "(ss.Stock-ss.SndCount)", "(ss.Stock-ss.SndCount-ss.OrderCount)"};
  static const wchar_t* const kNames[6] = {L"警戒库存", L"成本价", L"库存", L"单品重量", L"可发货量", L"可销售量"};
  db::SqlFilter f;
  // This filter brings its own WHERE, because the panel's totals statement has the bare marker
  // without WHERE TRUE. It must remain the first part, as all later ones begin with AND.
  f.Add(" WHERE g.bFit=0");
  if (!in.providers.empty()) {
    // Providers as a sub-select, so a SKU of two checked providers is one row in the
    // list and counted once in the totals.
    std::string cond = " AND (gs.SpecID IN (SELECT gp.SpecID FROM g_goods_provider gp WHERE gp.ProviderID IN (" +
                       IdList(in.providers) + "))";
    // Only the first id is compared with 0, so a caller that wants SKUs without a provider must
    // put 0 at the front of the list.
    if (in.providers.front() == 0)
      cond += " OR NOT EXISTS(SELECT 1 FROM g_goods_provider gp WHERE gp.SpecID=gs.SpecID)";
    f.Add(cond + ")");
  }
  f.Add(" AND ss.WarehouseID=:WarehouseID", {{"WarehouseID", db::SqlValue(warehouse)}});
  // For i = 5, "stock_max", i / 2 is 2 and i % 2 is 1, which gives " AND ss.Stock<=:rstock_max". A
  // missing or blank edit sets no limit, and equal bounds are allowed since both ends are
  // included.
  for (int i = 0; i < 12; ++i) {
    const auto it = in.ranges.find(kRangeEdits[i]);
    if (it == in.ranges.end()) continue;
    const std::wstring text = Trim(it->second);
    if (text.empty()) continue;
    // Alarm and cost take no sign, as their edits do.
    if (!BasicTools::IsDecimalText(text, i / 2 >= 2))
      throw std::invalid_argument(qv::WideToUtf8(std::wstring(kNames[i / 2]) + L"范围的值无效：" + text));
    const std::string name = std::string("r") + kRangeEdits[i];
    f.Add(std::string(" AND ") + kColumns[i / 2] + (i % 2 ? "<=:" : ">=:") + name,
          {{name, db::SqlValue(qv::WideToUtf8(text))}});
  }
  const std::wstring goods = Trim(in.goodsName);
  if (!goods.empty())
    f.Add(" AND g.GoodsName LIKE :GoodsName", {{"GoodsName", db::SqlValue(stock_all::KeywordPattern(goods))}});
  f.Add(in.blocked ? " AND (gs.bBlockUp=1 OR g.bBlockUp=1)" : " AND gs.bBlockUp=0 AND g.bBlockUp=0");
  // Here 0 is a real class id and selects ClassID=0, unlike in ClassChoice, where 0 lists
  // everything; the same goes for the brand below.
  if (in.classValue >= 0) f.Add(" AND " + Tree("g.ClassID", in.classValue, in.classBelow));
  if (in.brandValue >= 0) f.Add(" AND " + Tree("g.BrandID", in.brandValue, in.brandBelow));
  Choice c;
  c.key = "stock_warehouse__stocklist_sort";
  c.values = {f.ToValue()};
  // No fixed conditions follow the marker, since the filter itself already holds the bFit and
  // blocked tests.
  c.totalsSql = std::string(kSums) + "$WHERE$";
  c.totals = f;
  return c;
}

std::map<std::string, std::string> ReadTotals(soci::session& s, const Choice& c, bool withCost,
                                              const std::vector<std::string>& leftOut) {
  // A default-made Choice has no statement, so it gets the totals of usable goods; its filter is
  // empty too and then names no warehouse.
  std::string sql = c.totalsSql.empty() ? TotalsSql(0) : c.totalsSql;
  // Swaps the cost sum for a constant 0 under the same column name, so the result keeps its shape.
  // The size is reduced by 1 to leave out the literal's closing zero byte.
  if (!withCost)
    if (const std::size_t at = sql.find(kCostSum); at != std::string::npos)
      sql.replace(at, sizeof kCostSum - 1, "0 AS TotalPriceCost, ");
  return stock_all::ReadTotalsOf(s, sql, c.totals, leftOut);
}

}  // namespace stock_warehouse
