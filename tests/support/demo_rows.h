#pragma once
// Puts a demo file's rows back as the file writes them: the rows of the given tables
// with keys in [lo, hi] are deleted and the file's statements run again, so a case
// that changed them leaves the shared test database as it found it.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "db/sql/statement_helpers.h"
#include "support/test_paths.h"

namespace qvtest {

inline void RestoreDemoFile(soci::session& s, const std::string& file, int lo, int hi,
                            const std::vector<std::pair<std::string, std::string>>& tableKeys) {
  for (const auto& [table, key] : tableKeys)
    ExecuteWithValues(s, "DELETE FROM " + table + " WHERE " + key + " BETWEEN " + std::to_string(lo) + " AND " +
                             std::to_string(hi));
  std::ifstream in(DataDir() / ".." / ".." / "server" / "demo" / file);
  std::stringstream text;
  text << in.rdbuf();
  std::string sql, line;
  // Statements end with ";" at a line's end; comment lines and USE/SET lines are skipped.
  while (std::getline(text, line)) {
    if (line.rfind("--", 0) == 0 || line.rfind("SET ", 0) == 0 || line.rfind("USE ", 0) == 0) continue;
    sql += line + "\n";
    if (!line.empty() && line.back() == ';') {
      sql.resize(sql.size() - 2);
      ExecuteWithValues(s, sql);
      sql.clear();
    }
  }
}

}  // namespace qvtest
