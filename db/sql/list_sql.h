#pragma once
// Statement texts of data-bound lists: the text a list runs for its catalog key or
// SQL text and its stored values, the count text for paging, and binding the values.
#include <string>
#include <string_view>
#include <vector>

#include "db/sql/sql_value.h"
#include "db/sql/statement_helpers.h"

namespace soci {
class statement;
}

namespace db {

// What a list runs: the statement text with the filter in place, the values to
// bind, and the count text. A non-empty error means the values were refused and
// nothing may run.
struct ListStatement {
  std::string sql;
  std::string count_sql;
  // The filter marker was filled (with a catalog key's single text or a filter).
  bool substituted = false;
  SqlValues positional;     // bound in order under an empty name
  SqlValue::Members named;  // bound by name (a filter's values)
  std::string error;
};

// Builds the statement of a list. A catalog key runs its SQL, anything else runs as
// written. One text value of a key whose SQL has the filter marker fills every
// marker, and must be plain code (IsPlainSqlCode). One filter value (SqlFilter's
// form) fills the markers of keys and of SQL texts and binds its values by name.
// Otherwise the values are bound by position (a map binds its members by name).
// The count text is the key's count statement, filled the same way, or else the
// statement's own text turned into a count (BuildCountSql).
// Without `withCount`, count_sql stays empty (a caller that only reads the rows).
ListStatement BuildStatementText(std::string_view statement, const SqlValues& values, bool withCount = true);

// Binds what BuildStatementText chose to a statement under construction.
void BindListValues(soci::statement& st, CAnyTypeHolderList& holders, const ListStatement& ls);

// The row count of a SELECT: the select list becomes COUNT(*) when that is sound,
// else the statement is wrapped as a derived table; the trailing ORDER BY goes.
std::string BuildCountSql(std::string_view sql);
// The statement without its trailing ORDER BY clause at the outermost level.
std::string StripOrderBy(std::string_view sql);

// The statement with the items of its outermost select list named in `names` taken
// out (an item's name is its alias, else its column without the table). With
// `asZero` each such item becomes "0 AS name" instead, for readers that expect every
// column in place. Text without such an item comes back unchanged.
std::string WithoutSelectColumns(std::string_view sql, const std::vector<std::string>& names,
                                 bool asZero = false);

// A single plain SELECT split at its outermost clauses, for reading its rows again by
// a key: SELECT list FROM tables [WHERE condition] [ORDER BY items]. Statements with
// DISTINCT, GROUP BY, HAVING, UNION, LIMIT, a locking read, INTO or a second statement
// are not plain (SplitPlainSelect answers false).
struct PlainSelect {
  std::string selectList;
  std::string from;     // the tables and joins
  std::string where;    // the condition, empty without one
  std::string orderBy;  // the items, empty without the clause
  std::string table;    // the first table as named (db.table or table)
  std::string column;   // what its columns are qualified with: its alias, else its name
  bool joined = false;  // FROM holds more than that table
  std::string joins;    // what FROM holds after it
};
bool SplitPlainSelect(std::string_view sql, PlainSelect& out);

// A table joined to the first one by one equality: JOIN table alias ON a.x = b.y.
struct JoinedTable {
  std::string table, column;  // its name, and what its columns are qualified with
  std::string left, right;    // the two sides of the condition
};
// The joins after the first table; false unless each is a LEFT or INNER JOIN of a
// table on one equality of two columns.
bool SplitJoins(const PlainSelect& s, std::vector<JoinedTable>& out);

struct OrderItem {
  std::string expr;
  bool desc = false;
};
// The ORDER BY items with a select-list name or position replaced by its expression,
// as the server resolves them, so that they still stand once the select list is
// replaced. False when an item cannot be (a name given to two items, an expression
// with a placeholder).
bool ResolveOrderBy(const PlainSelect& s, std::vector<OrderItem>& out);

// The expression of the select item named `name` (its alias, else its column), empty
// when no item or more than one has that name.
std::string SelectItemExpr(const PlainSelect& s, std::string_view name);

// The name of the one select item whose expression is `expr` (its alias, else its
// column), empty when none or more than one is.
std::string SelectItemNameOf(const PlainSelect& s, std::string_view expr);

// Whether two column references name the same thing, case and backquotes aside.
bool SameColumnRef(std::string_view a, std::string_view b);

// Whether the text holds a placeholder (":name" or "?") outside literals.
bool HasPlaceholder(std::string_view sql);

}  // namespace db
