#pragma once
// A request handler for the dti test peer that runs the requests on a real
// SQLite database: begin, commit and rollback; statements with values bound by
// name (":name") or by position; vectors bound as one execution per element.
// Result columns get the dti data type of their declared column type
// (INT -> integer, BIGINT -> long long, UNSIGNED BIGINT -> unsigned long long,
// UNSIGNED INT -> unsigned long, DECIMAL/NUMERIC -> decimal, REAL/DOUBLE/FLOAT
// -> double, DATE/DATETIME/TIMESTAMP -> date, anything else -> string);
// expressions get the type of their first value. The server's own dialect is
// understood as dti_server_dialect.h describes.
#include <sqlite3.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "support/dti_messages.h"

namespace qvtest {

class DtiSqliteExecutor {
 public:
  // ":memory:" or a file path.
  explicit DtiSqliteExecutor(const std::string& path = ":memory:");
  ~DtiSqliteExecutor();
  DtiSqliteExecutor(const DtiSqliteExecutor&) = delete;
  DtiSqliteExecutor& operator=(const DtiSqliteExecutor&) = delete;

  // Runs SQL directly (setting up tables); throws on failure.
  void Exec(const std::string& sql);
  // The first cell of the first row of a query, as text; empty when there is no row
  // or the cell is null (reading back what the client wrote).
  std::string FirstText(const std::string& sql);

  // Server session variables ("@name" in statements, as the server keeps them
  // for the logged-in user, such as @cur_user_id).
  void SetSessionVariable(const std::string& name, long long value);

  // Replies whose content reaches this many bytes are sent compressed; 0: never.
  void set_compress_from(size_t bytes) { compress_from_ = bytes; }

  // The result an execute request gets, before encoding.
  DtiResultSet Run(const DtiRequest& request);
  DtiBytes Serve(const DtiBytes& body);
  std::function<DtiBytes(const DtiBytes&)> Handler();

  // The database itself, for registering functions (see dti_sqlite_functions.h).
  sqlite3* handle() const { return db_; }

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  size_t compress_from_ = 0;
  std::map<std::string, long long> session_variables_;
  long long found_rows_ = 0;  // of the last statement run with @sys_calc_rows=1
};

}  // namespace qvtest
