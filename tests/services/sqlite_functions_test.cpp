// The MySQL functions the SQLite executor speaks, as the statements rely on them.
#include "support/dti_sqlite_functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/dti_sqlite_executor.h"

namespace {

// Checks the MySQL functions registered on a SQLite connection by evaluating one expression after
// another. Eval returns the first cell as text, with "NULL" for a null and "?" when no row came,
// so neither passes for an empty string. The cases share one connection and run in order, since
// the number generator counts on from case to case.
std::string Eval(qvtest::DtiSqliteExecutor& db, const std::string& expr) {
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.handle(), ("select " + expr).c_str(), -1, &st, nullptr), SQLITE_OK) << expr;
  std::string out = "?";
  if (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    out = t ? reinterpret_cast<const char*>(t) : "NULL";
  }
  sqlite3_finalize(st);
  return out;
}

TEST(SqliteMySqlFunctions, AnswerAsMySqlDoes) {
  qvtest::DtiSqliteExecutor db;
  qvtest::SqliteMySqlFunctions fn(db);
  // FIND_IN_SET gives a position from 1, or 0 when absent, and compares whole items: '1' in '11,1'
  // is 2. The numbers count per first argument, so 't' gets NO1 and NO2 while 'u' starts at NO1
  // again.
  struct Case {
    const char *expr, *want;
  } cases[] = {
      {"FIND_IN_SET('2', '1,2,3')", "2"},
      {"find_in_set(3, '1,2,3')", "3"},
      {"FIND_IN_SET('4', '1,2,3')", "0"},
      {"FIND_IN_SET('1', '11,1')", "2"},
      {"FIND_IN_SET('', 'a,,b')", "2"},
      {"FIND_IN_SET('a,b', 'a,b')", "0"},
      {"FIND_IN_SET('a', '')", "0"},
      {"FIND_IN_SET(NULL, '1')", "NULL"},
      {"HOUR('2026-01-05 13:04:05')", "13"},
      {"HOUR('07:00:00')", "7"},
      {"HOUR(NULL)", "NULL"},
      {"HOUR(NOW())", "10"},
      {"NOW()", "2026-01-05 10:00:00"},
      {"FN_GENERATE_SYS_NO('t', 'f')", "NO1"},
      {"FN_GENERATE_SYS_NO('t', 'f')", "NO2"},
      {"FN_GENERATE_SYS_NO('u', 'f')", "NO1"},
  };
  for (auto& c : cases) EXPECT_EQ(Eval(db, c.expr), c.want) << c.expr;

  fn.SetNow("2026-03-01 21:30:00");
  EXPECT_EQ(Eval(db, "HOUR(NOW())"), "21");
  db.Exec("create table t(id INTEGER PRIMARY KEY, v); insert into t(v) values (1), (2)");
  EXPECT_EQ(Eval(db, "LAST_INSERT_ID()"), "2");
  // Each call is noted once, in order, with its arguments joined by a comma.
  EXPECT_EQ(fn.SysNoCalls(), (std::vector<std::string>{"t,f", "t,f", "u,f"}));
}

}  // namespace
