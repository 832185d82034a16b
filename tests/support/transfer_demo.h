#pragma once
// The transfer demo (warehouses 24701 and 24702, orders 24701-24709) on the private
// MariaDB: a case changes it freely; afterwards the file's rows are written again
// and whatever the case made in the two warehouses goes.
#include <fstream>
#include <sstream>
#include <string>

#include <soci/soci.h>

#include "db/sql/statement_helpers.h"

namespace qvtest {

inline constexpr char kTransferDemoFile[] = QV_SOURCE_DIR "/server/demo/680-stock-transfer-scanning.sql";

// Runs every INSERT of the demo file after its id ranges and the rows the scanning
// windows make in its warehouses were deleted.
inline void RestoreTransferDemo(soci::session& s) {
  const auto exec = [&](const std::string& sql) { ExecuteWithValues(s, sql); };
  const char* const ranges[][2] = {
      {"g_cfg_warehouselist", "WarehouseID"}, {"g_cfg_shelflist", "ShelfID"},
      {"g_cfg_positionslist", "PositionsID"}, {"g_goods_goodslist", "GoodsID"},
      {"g_goods_goodsspec", "SpecID"},        {"g_goods_barcode", "RecID"},
      {"g_goods_fitdetail", "RecID"},         {"g_stock_transfer", "TransferID"},
      {"g_stock_transferdetail", "RecID"},    {"g_cfg_sys", "RecID"},
  };
  for (const auto& r : ranges)
    exec(std::string("DELETE FROM ") + r[0] + " WHERE " + r[1] + " BETWEEN 24700 AND 24849");
  exec("DELETE FROM g_stock_transferlog WHERE TransferID BETWEEN 24700 AND 24849 OR RecID BETWEEN 24700 AND 24849");
  exec("DELETE FROM g_stockout_log WHERE StockID IN (SELECT StockoutID FROM g_stock_stockout WHERE WarehouseID IN "
       "(24701, 24702))");
  exec("DELETE FROM g_stockin_log WHERE StockID IN (SELECT StockinID FROM g_stock_stockin WHERE WarehouseID IN "
       "(24701, 24702))");
  exec("DELETE FROM g_stock_stockoutdetail WHERE StockoutID IN (SELECT StockoutID FROM g_stock_stockout WHERE "
       "WarehouseID IN (24701, 24702))");
  exec("DELETE FROM g_stock_stockindetail WHERE StockinID IN (SELECT StockinID FROM g_stock_stockin WHERE "
       "WarehouseID IN (24701, 24702))");
  exec("DELETE FROM g_stock_stockout WHERE WarehouseID IN (24701, 24702)");
  exec("DELETE FROM g_stock_stockin WHERE WarehouseID IN (24701, 24702)");
  exec("DELETE FROM g_stock_spec WHERE WarehouseID IN (24701, 24702)");
  exec("DELETE FROM g_stock_positions WHERE WarehouseID IN (24701, 24702)");
  std::ifstream in(kTransferDemoFile);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  for (std::size_t at = all.find("INSERT INTO"); at != std::string::npos; at = all.find("INSERT INTO", at)) {
    const std::size_t end = all.find(";\n", at);
    exec(all.substr(at, end - at));
    at = end;
  }
}

// Unblocked while a case runs, so barcodes resolve.
inline void UnblockTransferGoods(soci::session& s) {
  ExecuteWithValues(s, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 24701 AND 24702");
}

}  // namespace qvtest
