/*
 * Fetches the row of one SKU, with a price, for the purchase windows. With price source 1 a query
 * starting from the provider's price row runs first; when it finds nothing, or for other sources,
 * a second query starts from the SKU itself. Within a function both queries give the same columns
 * in the same order, so the caller need not know which one answered. Warehouse ids are the only
 * caller input written into the SQL text, after ParseWarehouseIdList has reduced them to integers.
 */
#include "services/purchase_utils/purchase_sku_rows.h"

#include <string>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"

namespace PurchaseUtils {

namespace {

// Returns fixed SQL text chosen by the source, never the source itself. Source 1 lands in the
// default case, so an SKU without a provider row is priced 0.0000. A null price column becomes
// 0.0000 as well.
std::string PriceExpression(int source) {
  switch (source) {
    case kPriceRetail:
      return "IFNULL(gs.SpecPriceDetail,0.0000) ";
    case kPriceWholesale:
      return "IFNULL(gs.SpecPriceWholesale,0.0000) ";
    case kPriceMember:
      return " IFNULL(gs.SpecPriceMember,0.0000) ";
    case kPricePurchase:
      return " IFNULL(gs.SpecPricePurchase,0.0000)";
    default:
      return "0.0000";
  }
}

// SOCI runs a chained statement at the end of the full expression, so got_data is asked in a
// statement of its own; it is false when no SKU matches.
bool RunSpecOnly(soci::session& s, const std::string& sql, int specId, soci::row& row) {
  RunSql(s, sql), soci::into(row), soci::use(specId, "SpecID");
  return s.got_data();
}

bool RunWithProvider(soci::session& s, const std::string& sql, int specId, int providerId, soci::row& row) {
  RunSql(s, sql), soci::into(row), soci::use(specId, "SpecID"), soci::use(providerId, "ProviderID");
  return s.got_data();
}

}  // namespace

// Accepts blanks around the pieces and rebuilds the list from the parsed numbers: " 3, 010"
// becomes "3,10". An empty piece, as in "3,,7", "3," or an empty text, refuses the whole list and
// leaves joined untouched.
bool ParseWarehouseIdList(const std::wstring& text, std::string& joined) {
  std::vector<int> ids;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(L',', start);
    std::wstring piece = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    const std::size_t first = piece.find_first_not_of(L" \t");
    const std::size_t last = piece.find_last_not_of(L" \t");
    piece = first == std::wstring::npos ? std::wstring() : piece.substr(first, last - first + 1);
    // At most nine digits keep stoi within int: 999999999 fits, while a ten-digit number could
    // overflow and throw. A sign is no digit, so negative ids are refused.
    if (piece.empty() || piece.size() > 9 || piece.find_first_not_of(L"0123456789") != std::wstring::npos)
      return false;
    ids.push_back(std::stoi(piece));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  joined = JoinIntsA(",", ids);
  return true;
}

// The constant columns carry the names of the stock query's columns, so a reader by name can take
// either row. The positions differ: PicName comes before Stock here and after AlarmCount there.
bool QueryProviderSpec(int specId, int providerId, int priceSource, soci::row& row) {
  soci::session& s = *CreateDbConnection();
  if (priceSource == kPriceFromProvider &&
      RunWithProvider(
          s,
          "SELECT gp.SpecID,gs.SpecBarCode,''AS PicName, 0 AS Stock,0 AS AlarmCount,0 AS SndCount,0 AS "
          "SellCount7,0 SellCount14,0 AS SellCount30,0 AS SellCountAll,g.GoodsNO, g.GoodsName,gb.Brand, "
          "gs.SpecCode,gs.SpecName,g.GaugeCase,gp.Price  FROM g_goods_provider gp   LEFT JOIN "
          "g_goods_goodsspec gs ON gp.SpecID=gs.SpecID  LEFT JOIN g_goods_goodslist g ON "
          "gs.GoodsID=g.GoodsID  left join g_goods_goodsbrand gb on gb.BrandID = g.BrandID  WHERE "
          "gp.SpecID=:SpecID  AND gp.ProviderID=:ProviderID",
          specId, providerId, row))
    return true;
  return RunSpecOnly(
      s,
      "SELECT gs.SpecID,gs.SpecBarCode,'' AS PicName, 0 AS Stock,0 AS AlarmCount,0 AS SndCount,0 AS "
      "SellCount7,0 AS SellCount14,0 AS SellCount30,0 AS SellCountAll,g.GoodsNO, g.GoodsName, "
      "gb.Brand, gs.SpecCode, gs.SpecName,g.GaugeCase," +
          PriceExpression(priceSource) +
          " as Price  FROM g_goods_goodsspec gs   LEFT JOIN g_goods_goodslist g ON "
          "gs.GoodsID=g.GoodsID  left join g_goods_goodsbrand gb on gb.BrandID = g.BrandID  WHERE "
          "gs.SpecID=:SpecID",
      specId, row);
}

bool QueryProviderSpecStock(int priceSource, const std::wstring& warehouseIds, soci::row& row, int specId,
                            int providerId) {
  std::string ids;
  if (!ParseWarehouseIdList(warehouseIds, ids)) return false;
  soci::session& s = *CreateDbConnection();
  // PicName is the first that is not '' among the SKU's SpecPicName and SpecPicUrl and the goods'
  // PicName and PicUrl. A sum without joined rows is null, which IFNULL turns into 0.
  const std::string figures =
      "IFNULL(SUM(ss.Stock),0) AS Stock,IFNULL(SUM(ss.AlarmCount),0) AS "
      "AlarmCount,IF(gs.SpecPicName='',IF(gs.SpecPicUrl='',IF(g.PicName='',IFNULL(g.PicUrl,''),g.PicName),gs."
      "SpecPicUrl),gs.SpecPicName) AS PicName,IFNULL(SUM(ss.SndCount),0) AS "
      "SndCount,IFNULL(SUM(sta.SellCount7),0) "
      "AS SellCount7,IFNULL(SUM(sta.SellCount14),0) AS SellCount14,IFNULL(SUM(sta.SellCount30),0) AS "
      "SellCount30,IFNULL(SUM(sta.SellCountAll),0) AS SellCountAll,g.GoodsNO, g.GoodsName, gb.Brand, ";
  // The warehouse filter belongs in the ON clause: an SKU without a stock row in these warehouses
  // still comes back with figures of 0, where a WHERE condition would drop it. Sales join on the
  // stock row's warehouse and so follow the same list. Without GROUP BY the sums would give a row
  // even when the provider has none, and the fallback below would not run.
  if (priceSource == kPriceFromProvider &&
      RunWithProvider(
          s,
          "SELECT gp.SpecID,gs.SpecBarCode," + figures +
              "gs.SpecCode,gs.SpecName,g.GaugeCase,gp.Price  FROM g_goods_provider gp   LEFT JOIN "
              "g_goods_goodsspec gs ON gp.SpecID=gs.SpecID  LEFT JOIN g_stock_spec ss ON "
              "gp.SpecID=ss.SpecID AND ss.WarehouseID IN (" +
              ids +
              ") LEFT JOIN g_sta_specallsell sta ON gp.SpecID=sta.SpecID AND "
              "sta.WarehouseID=ss.WarehouseID LEFT JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID  "
              "left join g_goods_goodsbrand gb on gb.BrandID = g.BrandID  WHERE gp.SpecID=:SpecID  AND "
              "gp.ProviderID=:ProviderID GROUP BY gp.SpecID ",
          specId, providerId, row))
    return true;
  return RunSpecOnly(
      s,
      "SELECT gs.SpecID,gs.SpecBarCode," + figures + "gs.SpecCode, gs.SpecName,g.GaugeCase," +
          PriceExpression(priceSource) +
          " as Price   FROM g_goods_goodsspec gs  LEFT JOIN g_stock_spec ss ON gs.SpecID=ss.SpecID "
          "AND ss.WarehouseID IN (" +
          ids +
          ") LEFT JOIN g_sta_specallsell sta ON gs.SpecID=sta.SpecID AND  "
          "sta.WarehouseID=ss.WarehouseID LEFT JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID  left "
          "join g_goods_goodsbrand gb on gb.BrandID = g.BrandID  WHERE gs.SpecID=:SpecID GROUP BY "
          "gs.SpecID ",
      specId, row);
}

// providerId matters only for price source 1; other sources go straight to the SKU and ignore it.
bool QuerySpecWithPrice(int specId, int providerId, int priceSource, soci::row& row) {
  soci::session& s = *CreateDbConnection();
  if (priceSource == kPriceFromProvider &&
      RunWithProvider(
          s,
          "SELECT gp.SpecID,gs.SpecBarCode,g.GoodsNO, g.GoodsName, gb.Brand, "
          "gs.SpecCode,gs.SpecName,g.GaugeCase,gp.Price  FROM g_goods_provider gp   LEFT JOIN "
          "g_goods_goodsspec gs ON gp.SpecID=gs.SpecID  LEFT JOIN g_goods_goodslist g ON "
          "gs.GoodsID=g.GoodsID  left join g_goods_goodsbrand gb on gb.BrandID = g.BrandID  WHERE "
          "gp.SpecID=:SpecID AND gp.ProviderID=:ProviderID ",
          specId, providerId, row))
    return true;
  return RunSpecOnly(
      s,
      "SELECT gs.SpecID,gs.SpecBarCode,g.GoodsNO, g.GoodsName, gb.Brand, gs.SpecCode, "
      "gs.SpecName,g.GaugeCase," +
          PriceExpression(priceSource) +
          "  as Price  FROM g_goods_goodsspec gs   LEFT JOIN g_goods_goodslist g ON "
          "gs.GoodsID=g.GoodsID  left join g_goods_goodsbrand gb on gb.BrandID = g.BrandID  WHERE "
          "gs.SpecID= :SpecID",
      specId, row);
}

}  // namespace PurchaseUtils
