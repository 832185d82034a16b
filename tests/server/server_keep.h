#pragma once
// Puts rows of the shared test database back as they were: each kept set is copied
// into a temporary table of the fixture's session when the fixture starts and
// written back (rows added meanwhile deleted) when it ends.
#include <string>
#include <vector>

#include "db/sql/statement_helpers.h"

namespace qvtest {

class KeptRows {
 public:
  explicit KeptRows(soci::session& s) : s_(s) {}
  ~KeptRows() { Restore(); }
  KeptRows(const KeptRows&) = delete;
  KeptRows& operator=(const KeptRows&) = delete;

  // `where` selects the rows of `table` that the case may change or add.
  void Keep(const std::string& table, const std::string& where) {
    const std::string copy = "qv_keep_" + std::to_string(kept_.size());
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE IF EXISTS " + copy);
    ExecuteWithValues(s_,
                      "CREATE TEMPORARY TABLE " + copy + " AS SELECT * FROM " + table + " WHERE " + where);
    kept_.push_back({table, where, copy});
  }
  void Restore() {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
      ExecuteWithValues(s_, "DELETE FROM " + it->table + " WHERE " + it->where);
      ExecuteWithValues(s_, "INSERT INTO " + it->table + " SELECT * FROM " + it->copy);
      ExecuteWithValues(s_, "DROP TEMPORARY TABLE IF EXISTS " + it->copy);
    }
    kept_.clear();
  }

 private:
  struct Kept {
    std::string table, where, copy;
  };
  soci::session& s_;
  std::vector<Kept> kept_;
};

// What the desks may change on the orders `tradeIds` (a list of ids) and on the stock
// of the SKUs `specIds` in warehouse 1: the orders' rows, their stock-outs and log.
inline void KeepShippedOrders(KeptRows& keep, const std::string& tradeIds, const std::string& specIds) {
  const std::string orders = "TradeID IN (" + tradeIds + ")";
  for (const char* table : {"g_trade_tradelist", "g_trade_goodslist", "g_trade_log", "g_trade_extend",
                            "g_trade_goodsbarcode"})
    keep.Keep(table, orders);
  keep.Keep("g_stock_spec", "WarehouseID=1 AND SpecID IN (" + specIds + ")");
  keep.Keep("g_stock_positions", "WarehouseID=1 AND SpecID IN (" + specIds + ")");
  const std::string stockouts = "BillID IN (" + tradeIds + ")";
  keep.Keep("g_stock_stockout", stockouts);
  // Kept after the documents, so it is put back first, while they still name it.
  keep.Keep("g_stock_stockoutdetail", "StockoutID IN (SELECT StockoutID FROM g_stock_stockout WHERE " + stockouts + ")");
}

}  // namespace qvtest
