/*
 * Answers questions about stock per spec and warehouse: on hand, cost, recent sales, fit goods,
 * and whether a quantity can be taken. It also moves the order count and marks the matching shop
 * goods as modified. The plain readers give 0 for a missing row or a null and let database errors
 * through, while CheckStockEnough turns such errors into a result. None of the methods opens a
 * transaction, so writes belong to whatever the caller has open on the thread's connection.
 */
#include "services/stock_utils/stock_queries.h"

#include <charconv>
#include <exception>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/field_transform/map_value.h"
#include "services/goods_utils/goods_queries.h"

// Builds the code and msg map shared by the stock checks and the document methods; 0 is success
// and refusals are negative.
json::value MakeStockOpResult(int code, const std::wstring& msg) {
  json::value r = json::value::make_map();
  r.set_item("code", json::value(code));
  r.set_item("msg", json::value(msg));
  return r;
}

namespace StockUtils {

namespace {

// A decimal column by the two ids; `found` tells whether a row came back.
decimal DecimalBySpecAndWarehouse(const char* sql, int specId, int warehouseId, bool* found = nullptr) {
  decimal value;
  soci::indicator ind = soci::i_null;
  soci::session& s = *CreateDbConnection();
  RunSql(s, sql), soci::into(value, ind), soci::use(specId, "SpecID"), soci::use(warehouseId, "WarehouseID");
  // Kept in a variable because both the found flag and the returned value depend on it. A row with
  // a null column sets found to true and still returns 0.
  const bool got = s.got_data();
  if (found) *found = got;
  return got && ind == soci::i_ok ? value : decimal();
}

// Fills the names for a refusal text. Without a row both strings stay as they came in. The left
// join keeps a spec whose goods row is missing, with an empty goods name as the likely outcome.
void ReadGoodsAndSpecName(int specId, std::wstring& goodsName, std::wstring& specName) {
  soci::row r;
  soci::session& s = *CreateDbConnection();
  RunSql(s,
         "SELECT SpecName,GoodsName FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist g ON "
         "g.GoodsID=gs.GoodsID WHERE SpecID=:SpecID"),
      soci::into(r), soci::use(specId, "SpecID");
  if (!s.got_data() || r.size() < 2) return;
  specName = qv::Utf8ToWide(db::CellText(r, 0));
  goodsName = qv::Utf8ToWide(db::CellText(r, 1));
}

std::wstring WarehouseName(int warehouseId) {
  return FieldTransform::GetMapValue("transform_common__get_warehousename",
                                     "common__get_warehousename_noblockup")
      ->GetValue(warehouseId);
}

// Takes the key of a prepared statement in place of SQL text. The placeholder is called
// WarehouseIDList, but a single warehouse id is bound to it.
decimal FitStock(const char* key, int fitId, int warehouseId) {
  decimal value;
  soci::indicator ind = soci::i_null;
  soci::session& s = *CreateDbConnection();
  RunSql(s, key), soci::into(value, ind), soci::use(fitId, "FitID"),
      soci::use(warehouseId, "WarehouseIDList");
  return s.got_data() && ind == soci::i_ok ? value : decimal();
}

}  // namespace

// Compares a quantity with the stock figure selected by kind. Results are 0 for enough, -1 for no
// stock row, -2 for too little and -99 for an exception. The goods id is looked up before the try
// block, so an error there is raised instead of becoming -99.
StockOpResult CheckStockEnough(int specId, int warehouseId, int kind, const decimal& quantity) {
  const int goodsId = GoodsUtils::GetSpecGoodsId(specId);
  try {
    soci::row r;
    soci::session& s = *CreateDbConnection();
    RunSql(s,
           "select Stock, SndCount, OrderCount from g_stock_spec where SpecID=:SpecID and "
           "WarehouseID=:WarehouseID "),
        soci::into(r), soci::use(specId, "SpecID"), soci::use(warehouseId, "WarehouseID");
    if (!s.got_data() || r.size() < 3) {
      std::wstring goodsName, specName;
      ReadGoodsAndSpecName(specId, goodsName, specName);
      return MakeStockOpResult(-1, L"指定仓库不存在该货品 \n 货品名称: " + goodsName + L" \n 规格: " +
                                       specName + L" \n 仓库: " + WarehouseName(warehouseId));
    }
    // decimal("") is 0: a null figure counts as none.
    const decimal stock(db::CellText(r, 0));
    const decimal sndCount(db::CellText(r, 1));
    const decimal orderCount(db::CellText(r, 2));
    // Any kind other than the two below is measured against the stock on hand. With stock 10, 3 to
    // be sent and 5 ordered, the figure is 10 by default, 7 for sendable and 2 for orderable, so a
    // quantity of 5 fails only for orderable.
    decimal available = stock;
    std::wstring label = L"实际库存";
    if (kind == kStockSendable) {
      available = stock - sndCount;
      label = L"可发货库存";
    } else if (kind == kStockOrderable) {
      available = stock - sndCount - orderCount;
      label = L"可拍库存";
    }

    soci::row flags;
    RunSql(s, "select bNegativeStock, bMultiUnit from g_goods_goodslist where GoodsID=:GoodsID"),
        soci::into(flags), soci::use(goodsId, "GoodsID");
    const long long negativeStock = s.got_data() && flags.size() > 0 ? db::CellInt(flags, 0) : 0;
    // Goods that allow negative stock pass whatever the quantity, but only after the stock row was
    // found: a spec unknown to the warehouse is still refused with -1.
    if (negativeStock > 0) return MakeStockOpResult(0, L"success");

    // A quantity equal to what is available passes.
    if (quantity > available) {
      std::wstring goodsName, specName;
      ReadGoodsAndSpecName(specId, goodsName, specName);
      return MakeStockOpResult(-2, label + L"不足 \n货品名称: " + goodsName + L" \n 规格: " + specName +
                                       L" \n 仓库: " + WarehouseName(warehouseId) + L" \n当前库存:" +
                                       stock.ToWString(2));
    }
    return MakeStockOpResult(0, L"success");
  } catch (const std::exception&) {
    return MakeStockOpResult(-99, L"未知错误");
  }
}

// 0 can mean an empty shelf or no row at all; HasSpecStockRow tells the two apart.
decimal GetSpecStock(int specId, int warehouseId) {
  return DecimalBySpecAndWarehouse(
      "select Stock from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID ", specId,
      warehouseId);
}

// Only the presence of the row counts, not the amount in it.
bool HasSpecStockRow(int specId, int warehouseId) {
  soci::row r;
  soci::session& s = *CreateDbConnection();
  RunSql(s, "select SpecID from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID "),
      soci::into(r), soci::use(specId, "SpecID"), soci::use(warehouseId, "WarehouseID");
  return s.got_data();
}

// Ids below 1 give 0 without a query.
decimal GetSpecCostPrice(int specId, int warehouseId) {
  if (specId < 1 || warehouseId < 1) return decimal();
  return DecimalBySpecAndWarehouse(
      "select PriceCost from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID", specId,
      warehouseId);
}

// Sums stock, alarm and sales figures of one spec over a comma-separated list of warehouses. out
// is reset first, so a call that finds nothing leaves no figures from an earlier one.
void GetSpecStockSales(int specId, const std::string& warehouseIds, SpecStockSales& out) {
  out = SpecStockSales();
  // Only integers read from the caller's text reach the statement.
  std::vector<int> ids;
  std::size_t pos = 0;
  // The bound is inclusive so that the piece after the last comma is visited too; the loop then
  // ends because pos moves past the size. The list " 3, x,5," yields 3 and 5.
  while (pos <= warehouseIds.size()) {
    std::size_t end = warehouseIds.find(',', pos);
    if (end == std::string::npos) end = warehouseIds.size();
    std::size_t b = pos, e = end;
    while (b < e && warehouseIds[b] == ' ') ++b;
    while (e > b && warehouseIds[e - 1] == ' ') --e;
    int id = 0;
    const auto res = std::from_chars(warehouseIds.data() + b, warehouseIds.data() + e, id);
    // A piece counts only if the number uses all of it. This drops 12a, empty pieces and values
    // too large for an int.
    if (b < e && res.ec == std::errc() && res.ptr == warehouseIds.data() + e) ids.push_back(id);
    pos = end + 1;
  }
  // An empty IN () would be a syntax error in MySQL, so the query is skipped and found stays
  // false.
  if (ids.empty()) return;
  // GROUP BY matters here: when no stock row matches, it yields no row at all. Without it the sums
  // would come back as one row of zeros and found would be true.
  const std::string sql =
      " SELECT IFNULL(SUM(Stock),0) AS Stock,IFNULL(SUM(AlarmCount),0) AS "
      "AlarmCount,IFNULL(SUM(sta.SellCount7),0) "
      "AS SellCount7,IFNULL(SUM(sta.SellCount14),0) AS SellCount14,IFNULL(SUM(sta.SellCount30),0) AS "
      "SellCount30,IFNULL(SUM(sta.SellCountAll),0) AS SellCountAll  FROM   g_stock_spec ss  LEFT JOIN  "
      "g_sta_specallsell sta ON ss.SpecID=sta.SpecID  AND sta.WarehouseID=ss.WarehouseID WHERE ss.SpecID=" +
      std::to_string(specId) + " AND ss.WarehouseID IN (" + JoinIntsA(",", ids) + ")  GROUP BY ss.SpecID ";
  soci::row r;
  soci::session& s = *CreateDbConnection();
  RunSql(s, sql), soci::into(r);
  if (!s.got_data() || r.size() < 6) return;
  out.found = true;
  // Must stay in the order of the selected columns, since the loop below assigns by index.
  decimal* fields[] = {&out.Stock,       &out.AlarmCount,  &out.SellCount7,
                       &out.SellCount14, &out.SellCount30, &out.SellCountAll};
  for (std::size_t i = 0; i < 6; ++i) *fields[i] = decimal(db::CellText(r, i));
}

decimal GetFitGoodsStock(int fitId, int warehouseId) {
  return FitStock("common__getfitgoods_stock", fitId, warehouseId);
}

decimal GetFitGoodsAvailableStock(int fitId, int warehouseId) {
  return FitStock("common__get_fitgoods_available_stock", fitId, warehouseId);
}

// Adds change to the order count, creating the stock row when there is none; a negative change
// lowers it. SndCount is bound as 0, so an existing value is kept and a new row starts at 0.
void AddOrderAndSendCounts(int warehouseId, int specId, const decimal& change) {
  if (specId < 1 || warehouseId < 1) return;
  decimal orderCount = change;
  decimal sndCount = decimal(0);
  // By name: each of OrderCount and SndCount occurs twice in the statement.
  RunSql(*CreateDbConnection(),
         "insert into g_stock_spec(WarehouseID, SpecID, OrderCount, SndCount) values (:WarehouseID, :SpecID, "
         ":OrderCount, :SndCount)  on duplicate key update OrderCount=OrderCount+:OrderCount, "
         "SndCount=SndCount+:SndCount "),
      soci::use(warehouseId, "WarehouseID"), soci::use(specId, "SpecID"), soci::use(orderCount, "OrderCount"),
      soci::use(sndCount, "SndCount");
  // Changes whose floor is 0 do not touch the matches: 0.4 leaves them alone, 2 marks them.
  if (change.Floor() != decimal(0)) TouchSpecMatches(specId);
}

// Renews the modification time of the matches in two steps, first those of the spec itself, then
// those of every fit that contains it.
void TouchSpecMatches(int specId) {
  soci::session& s = *CreateDbConnection();
  RunSql(s, "update g_api_specmatch set LastModifyTime=NOW() where SpecID=:SpecID"),
      soci::use(specId, "SpecID");
  // Matches of a fit carry its FitID in their GoodsID column, so the update by SpecID above does
  // not find them that way.
  RunSql(
      s,
      "update g_api_specmatch set LastModifyTime=NOW() where GoodsID in (SELECT FitID FROM g_goods_fitdetail "
      "WHERE SpecID=:SpecID)"),
      soci::use(specId, "SpecID");
}

}  // namespace StockUtils
