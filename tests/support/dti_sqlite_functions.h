#pragma once
// MySQL functions under their MySQL names for the SQLite executor, so that the
// client's statement texts run there unchanged:
//   FIND_IN_SET(s, list)  1-based position of s in the comma list, 0 when absent
//   NOW()                 the test clock's time, "YYYY-MM-DD hh:mm:ss"
//   HOUR(t)               hour of a date-time or time text
//   TO_DAYS(d)            day number of the date part, as MySQL counts it
//   IF(c, a, b)           a when c is true, else b
//   DATEDIFF(a, b)        whole days from date b to date a
//   LAST_INSERT_ID()      row id of the last insert on the connection
//   FN_GENERATE_SYS_NO(table, field)  a stand-in for the server's number generator
//   FN_CUR_USER_ID()      the session's operator: user 1
// NULL arguments give NULL, as in MySQL.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvtest {

class DtiSqliteExecutor;

class SqliteMySqlFunctions {
 public:
  // What FN_GENERATE_SYS_NO answers; nullopt gives NULL.
  using SysNoFn =
      std::function<std::optional<std::string>(const std::string& table, const std::string& field)>;

  // Registers the functions on the executor's database. The functions stay usable
  // for the database's whole life, also after this object is gone.
  explicit SqliteMySqlFunctions(DtiSqliteExecutor& db);

  // The clock NOW() reads; default "2026-01-05 10:00:00".
  void SetNow(const std::string& dateTime);
  // Default generator: per (table, field) pair "NO" followed by 1, 2, 3, ...
  void SetSysNo(SysNoFn fn);
  // Calls of FN_GENERATE_SYS_NO so far as "table,field".
  std::vector<std::string> SysNoCalls() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace qvtest
