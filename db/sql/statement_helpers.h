#pragma once
// Starting statements by catalog key or SQL text, with parameter values bound by
// position or by name. A text that is a catalog key runs the key's SQL; any other
// text runs as written.
//
// Parameter lists end at the first undefined value. A value the helpers cannot
// bind raises db::DbError 41 and nothing runs.
//
// Outside input (typed text, page attributes, file contents) never becomes SQL text:
// filters that carry it are written with placeholders and the input is bound as a
// value; id lists are joined from integers only (JoinIntsA).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/sql/sql_value.h"

namespace soci {
class session;
class statement;
class row;
namespace details {
class statement_impl;
}
}  // namespace soci

// Owned copy of a bound value; it must outlive the statement that reads it.
struct CAnyType {
  virtual ~CAnyType() = default;
};
template <typename T>
struct CAnyTypeHolder : CAnyType {
  T value{};
};
using CAnyTypeHolderList = std::vector<std::unique_ptr<CAnyType>>;

// Called for each row; return false to stop.
using RowCallback = std::function<bool(const soci::row&)>;

// Runs the statement with the values bound by position and calls back for each row.
void ForEachRow(std::string_view keyOrSql, soci::session& session, const RowCallback& onRow,
                const db::SqlValues& values = {});
// ForEachRow on the calling thread's server session.
void ForEachServerRow(std::string_view keyOrSql, const RowCallback& onRow,
                      const db::SqlValues& values = {});
// Runs the SQL text (no catalog lookup) with the values bound by position; result
// rows are not read.
void ExecuteWithValues(soci::session& session, const std::string& sql, const db::SqlValues& values = {});
// ExecuteWithValues that answers how many rows the statement changed.
long long ExecuteCountingRows(soci::session& session, const std::string& sql, const db::SqlValues& values = {});
// Resolves the text and runs it on the thread's server session. When the text holds
// the filter marker, the first value is the filter text (empty when it is no string)
// that replaces every marker, and the remaining values are bound.
void ExecuteSql(std::string_view keyOrSql, const db::SqlValues& values = {});

// Adds one `use` binding of the value to a statement under construction; an empty
// name binds by position, a map binds each member under its key.
void BindJsonValue(const std::string& name, soci::statement& st, CAnyTypeHolderList& holders,
                   const db::SqlValue& value);

namespace db {
// How a prepared statement spells its placeholder :name, each spelling once: names
// are compared without regard to ASCII case and as whole names (":Stock" is not
// found inside ":StockOld"), quoted text is skipped. A backend that cannot tell
// gives the name itself and known = false.
std::vector<std::string> PlaceholderSpellings(soci::details::statement_impl& st, std::string_view name, bool& known);
}  // namespace db

// Like ForEachRow, reading the result in pages of 100 rows (one request per page,
// until an empty page or a false from the callback).
void ForEachRowPaged(soci::session& session, const RowCallback& onRow, std::string_view keyOrSql,
                     const db::SqlValues& values = {});
void ForEachServerRowPaged(const RowCallback& onRow, std::string_view keyOrSql,
                           const db::SqlValues& values = {});
constexpr int kRowPageSize = 100;

// "3,10,7" for {3, 10, 7} and ","; the empty text for an empty list.
std::string JoinIntsA(std::string_view separator, const std::vector<int>& ids);

// The filter marker "$WHERE$" (any case) and its literal replacement.
bool HasWhereMarker(std::string_view sql);
std::string ReplaceWhereMarker(std::string_view sql, std::string_view filter);
