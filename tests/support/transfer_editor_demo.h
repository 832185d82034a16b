#pragma once
// The transfer editor demo (warehouses 24551-24555, goods 24551-24553, orders 24551 and
// 24552, counting sheets 24551 and 24552) on the private MariaDB: a case changes it
// freely; afterwards the file's rows are written again and the orders a case made
// between its warehouses go.
#include <fstream>
#include <sstream>
#include <string>

#include <soci/soci.h>

#include "db/sql/statement_helpers.h"

namespace qvtest {

inline constexpr char kTransferEditorDemoFile[] = QV_SOURCE_DIR "/server/demo/681-stock-transfer-editor.sql";

inline void RestoreTransferEditorDemo(soci::session& s) {
  const auto exec = [&](const std::string& sql) { ExecuteWithValues(s, sql); };
  const std::string made = "SELECT TransferID FROM g_stock_transfer WHERE OutWarehouseID BETWEEN 24551 AND 24555 OR "
                           "InWarehouseID BETWEEN 24551 AND 24555";
  exec("DELETE FROM g_stock_transferlog WHERE TransferID IN (" + made + ")");
  exec("DELETE FROM g_stock_transferdetail WHERE TransferID IN (" + made + ")");
  exec("DELETE FROM g_stock_transfer WHERE TransferID IN (SELECT TransferID FROM (" + made + ") AS m)");
  exec("DELETE FROM g_stock_checkspec_detail WHERE StockCheckID BETWEEN 24551 AND 24552");
  const char* const ranges[][2] = {
      {"g_cfg_warehouselist", "WarehouseID"}, {"g_goods_goodslist", "GoodsID"},
      {"g_goods_goodsspec", "SpecID"},        {"g_goods_barcode", "RecID"},
      {"g_goods_fitdetail", "RecID"},         {"g_stock_spec", "RecID"},
      {"g_stock_transfer", "TransferID"},     {"g_stock_transferdetail", "RecID"},
      {"g_stock_transferlog", "RecID"},       {"g_stock_checkspec", "StockCheckID"},
  };
  for (const auto& r : ranges)
    exec(std::string("DELETE FROM ") + r[0] + " WHERE " + r[1] + " BETWEEN 24550 AND 24699");
  exec("DELETE FROM g_stock_spec WHERE WarehouseID BETWEEN 24551 AND 24555");
  std::ifstream in(kTransferEditorDemoFile);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  for (std::size_t at = all.find("INSERT INTO"); at != std::string::npos; at = all.find("INSERT INTO", at)) {
    const std::size_t end = all.find(";\n", at);
    exec(all.substr(at, end - at));
    at = end;
  }
}

// Unblocked while a case runs, so barcodes resolve and the picker offers them; the outer
// warehouses too, so they can be chosen.
inline void UnblockTransferEditorDemo(soci::session& s) {
  ExecuteWithValues(s, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 24551 AND 24553");
  ExecuteWithValues(s, "UPDATE g_cfg_warehouselist SET bBlockUp=0 WHERE WarehouseID BETWEEN 24553 AND 24555");
}

}  // namespace qvtest
