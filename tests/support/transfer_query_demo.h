/*
 * Clears the demo's tables by id range and by warehouse, then replays the INSERT statements of the
 * SQL file over the same session. The deletes must come first, or rows left behind could clash
 * with the ones written again.
 */
#pragma once
// The transfer query demo (warehouses 24851 and 24852, orders 24851-24864) on the
// private MariaDB: a case changes it freely; afterwards the file's rows are written
// again and whatever the case made in the two warehouses goes.
#include <fstream>
#include <sstream>
#include <string>

#include <soci/soci.h>

#include "db/sql/statement_helpers.h"

namespace qvtest {

inline constexpr char kTransferQueryDemoFile[] = QV_SOURCE_DIR "/server/demo/682-stock-transfer-query.sql";

inline void RestoreTransferQueryDemo(soci::session& s) {
  const auto exec = [&](const std::string& sql) { ExecuteWithValues(s, sql); };
  const char* const ranges[][2] = {
      {"g_cfg_warehouselist", "WarehouseID"}, {"g_cfg_shelflist", "ShelfID"},
      {"g_cfg_positionslist", "PositionsID"}, {"g_goods_goodslist", "GoodsID"},
      {"g_goods_goodsspec", "SpecID"},        {"g_goods_barcode", "RecID"},
      {"g_goods_fitdetail", "RecID"},         {"g_stock_transfer", "TransferID"},
      {"g_stock_transferdetail", "RecID"},
  };
  for (const auto& r : ranges)
    exec(std::string("DELETE FROM ") + r[0] + " WHERE " + r[1] + " BETWEEN 24850 AND 24999");
  exec("DELETE FROM g_stock_transferlog WHERE TransferID BETWEEN 24850 AND 24999 OR RecID BETWEEN 24850 AND 24999");
  // For "out" the names become g_stockout_log, g_stock_stockoutdetail and g_stock_stockout. The
  // documents go last, because the log and detail rows are found through them.
  for (const char* w : {"out", "in"}) {
    const std::string docs = std::string("(SELECT Stock") + w + "ID FROM g_stock_stock" + w +
                             " WHERE WarehouseID IN (24851, 24852))";
    exec(std::string("DELETE FROM g_stock") + w + "_log WHERE StockID IN " + docs);
    exec(std::string("DELETE FROM g_stock_stock") + w + "detail WHERE Stock" + w + "ID IN " + docs);
    exec(std::string("DELETE FROM g_stock_stock") + w + " WHERE WarehouseID IN (24851, 24852)");
  }
  // Stock rows are matched by warehouse because rows a case made can have ids outside the fixed
  // range.
  exec("DELETE FROM g_stock_spec WHERE WarehouseID IN (24851, 24852)");
  exec("DELETE FROM g_stock_positions WHERE WarehouseID IN (24851, 24852)");
  exec("DELETE FROM dev_ext_cmd_answer WHERE Module='outer' AND FirstArg='24851'");
  std::ifstream in(kTransferQueryDemoFile);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // Each statement runs from "INSERT INTO" up to a semicolon at a line end, so no value in the
  // file may contain that pair. Other statements are skipped. A last statement without the pair is
  // taken to the end of the text, and the search then stops.
  for (std::size_t at = all.find("INSERT INTO"); at != std::string::npos; at = all.find("INSERT INTO", at)) {
    const std::size_t end = all.find(";\n", at);
    exec(all.substr(at, end - at));
    at = end;
  }
}

}  // namespace qvtest
