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

}  // namespace qvtest
