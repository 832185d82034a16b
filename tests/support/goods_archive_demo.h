#pragma once
// Puts the goods archive's demo rows (ids 20101-20199 of their demo file) back as the
// file writes them, so a case that deleted or stopped goods leaves the shared test
// database as it found it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "support/test_paths.h"

namespace qvtest {

// The highest class and brand ids the demo files own (their "Ids owned here" lines):
// classes and brands above them were made by cases, which take the next free ids.
inline const std::pair<std::string, std::string>& DemoClassBrandCeiling() {
  static const auto highest = [] {
    long long cls = 0, brand = 0;
    const std::filesystem::path demo = DataDir().parent_path().parent_path() / "server" / "demo";
    for (const auto& entry : std::filesystem::directory_iterator(demo)) {
      if (entry.path().extension() != ".sql") continue;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        if (line.rfind("--", 0) != 0) break;
        for (auto [name, top] : {std::pair<const char*, long long*>{"g_goods_goodsclass:", &cls},
                                 std::pair<const char*, long long*>{"g_goods_goodsbrand:", &brand}}) {
          const std::size_t at = line.find(name);
          if (at == std::string::npos) continue;
          std::string range = line.substr(at + std::strlen(name));
          const std::size_t dash = range.find('-');
          if (dash != std::string::npos) range = range.substr(dash + 1);
          *top = std::max(*top, std::atoll(range.c_str()));
        }
      }
    }
    return std::pair<std::string, std::string>{std::to_string(cls), std::to_string(brand)};
  }();
  return highest;
}

inline void RestoreGoodsArchiveDemo(soci::session& s) {
  static const char* const kTables[][2] = {
      {"g_cfg_sys", "RecID"},           {"g_cfg_recordflag", "FlagID"},    {"g_cfg_logisticlist", "LogisticID"},
      {"g_goods_goodsclass", "ClassID"}, {"g_goods_goodsbrand", "BrandID"},
      {"g_goods_goodslist", "GoodsID"},  {"g_goods_goodsspec", "SpecID"},    {"g_goods_barcode", "RecID"},
      {"g_goods_editlog", "RecID"},       {"g_goods_fitdetail", "RecID"},
      {"g_stock_spec", "RecID"},         {"g_stock_positions", "RecID"},     {"g_api_specmatch", "RecID"},
      {"g_trade_tradelist", "TradeID"},  {"g_trade_goodslist", "RecID"},     {"g_stock_stockin", "StockinID"},
      {"g_stock_stockindetail", "RecID"}, {"g_stock_stockout", "StockoutID"}, {"g_stock_stockoutdetail", "RecID"},
      {"g_stock_pd", "PdID"},            {"g_stock_pddetail", "RecID"},      {"g_purchase_order", "OrderID"},
      {"g_purchase_orderdetail", "RecID"},
  };
  for (const auto& t : kTables)
    ExecuteWithValues(s, std::string("DELETE FROM ") + t[0] + " WHERE " + t[1] + " BETWEEN 20101 AND 20199");
  const auto& highest = DemoClassBrandCeiling();
  ExecuteWithValues(s, "DELETE FROM g_goods_goodsclass WHERE ClassID > " + highest.first);
  ExecuteWithValues(s, "DELETE FROM g_goods_goodsbrand WHERE BrandID > " + highest.second);
  // Edit-log rows the cases wrote for these goods.
  ExecuteWithValues(s, "DELETE FROM g_goods_editlog WHERE GoodsID BETWEEN 20101 AND 20199");
  std::ifstream in(DataDir() / ".." / ".." / "server" / "demo" / "570-goods-archive.sql");
  std::stringstream text;
  text << in.rdbuf();
  std::string sql, line;
  // Statements end with ";" at a line's end; comment lines and USE/SET lines are skipped.
  while (std::getline(text, line)) {
    if (line.rfind("--", 0) == 0 || line.rfind("SET ", 0) == 0 || line.rfind("USE ", 0) == 0) continue;
    sql += line + "\n";
    if (!line.empty() && line.back() == ';') {
      sql.pop_back();
      sql.pop_back();
      ExecuteWithValues(s, sql);
      sql.clear();
    }
  }
}

}  // namespace qvtest
