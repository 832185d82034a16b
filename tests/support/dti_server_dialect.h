#pragma once
// What the application server's SQL does that SQLite does not, for the SQLite
// executor of the test peer: the paging prefix with its found-rows variable,
// LAST_INSERT_ID(), placeholders filled per occurrence, and
// LIKE with backslash escapes and without regard to ASCII case, index hints dropped.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace qvtest {

// "SET @sys_page_no=P,@sys_page_size=S,@sys_calc_rows=C;" in front of a statement:
// the statement returns page P of S rows; with C = 1 the server also keeps the
// number of all its rows for "select @sys_found_rows".
struct ServerPaging {
  bool present = false;
  long long page = 0;
  long long size = 0;
  bool calc_rows = false;
};

// Removes the prefix from sql and returns it.
ServerPaging TakeServerPaging(std::string& sql);
// Whether the statement only reads the found-rows variable.
bool IsFoundRowsQuery(const std::string& sql);

// Rewrites the statement for SQLite: LAST_INSERT_ID() becomes SQLite's own function, and every placeholder
// occurrence (":name" or "?") a numbered parameter of its own. occurrences gets each occurrence's name (""
// for "?") in order, so parameter k + 1 is occurrences[k].
std::string RewriteForServer(const std::string& sql, std::vector<std::string>* occurrences);

// Replaces LIKE on the connection with the server's rules.
void RegisterServerLike(sqlite3* db);

}  // namespace qvtest
