#include "db/sql/statement_helpers.h"
#include "db/sql/named_values.h"

#include <soci/sqlite3/soci-sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <ostream>

#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_statement.h"
#include "db/sql/row_cursor.h"
#include "db/sql/run_sql.h"
#include "db/sql/sql_filter.h"
#include "db/sql/thread_session.h"

soci::details::once_temp_type RunSql(soci::session& session, std::string_view keyOrSql) {
  return session.once << ResolveSql(keyOrSql);
}

soci::details::prepare_temp_type PrepareSql(soci::session& session, std::string_view keyOrSql) {
  return session.prepare << ResolveSql(keyOrSql);
}

namespace {

// A bound copy with its null indicator.
template <typename T>
struct BoundValue : CAnyTypeHolder<T> {
  soci::indicator ind = soci::i_ok;
};

template <typename T>
BoundValue<T>& NewHolder(CAnyTypeHolderList& holders, T value, soci::indicator ind) {
  auto h = std::make_unique<BoundValue<T>>();
  h->value = std::move(value);
  h->ind = ind;
  auto& ref = *h;
  holders.push_back(std::move(h));
  return ref;
}

template <typename T>
soci::details::use_type_ptr MakeUse(BoundValue<T>& h, const std::string& name) {
  return soci::details::do_use(h.value, h.ind, name, typename soci::details::exchange_traits<T>::type_family());
}

[[noreturn]] void Unsupported(const db::SqlValue& v) {
  std::string what = "Use element used with non-supported type.";
  if (v.kind() == db::SqlValue::Unsupported && !v.AsText().empty()) what += " (" + v.AsText() + ")";
  db::ThrowDbError(db::kErrUsage, what);
}

// The binding of one value that is no map, with its owned copy.
soci::details::use_type_ptr MakeValueUse(const std::string& name, CAnyTypeHolderList& holders,
                                         const db::SqlValue& v) {
  switch (v.kind()) {
    case db::SqlValue::Null:
      // The server expects a null parameter as a character value.
      return MakeUse(NewHolder(holders, '\0', soci::i_null), name);
    case db::SqlValue::Bool:
    case db::SqlValue::Int:
      return MakeUse(NewHolder(holders, v.AsInt(), soci::i_ok), name);
    case db::SqlValue::Int64:
      return MakeUse(NewHolder(holders, v.AsInt64(), soci::i_ok), name);
    case db::SqlValue::Decimal:
      return MakeUse(NewHolder(holders, v.AsDecimal(), soci::i_ok), name);
    case db::SqlValue::Float:
      return MakeUse(NewHolder(holders, v.AsFloat(), soci::i_ok), name);
    case db::SqlValue::String:
      return MakeUse(NewHolder(holders, v.AsText(), soci::i_ok), name);
    default:
      Unsupported(v);
  }
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool SameAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && db::FoldName(a) == db::FoldName(b);
}

// Calls `each` with every placeholder's name outside quoted text, in order.
template <class Each>
void ForEachPlaceholder(std::string_view sql, Each each) {
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      if (c == '\\' && i + 1 < sql.size()) {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
      continue;
    }
    if (c != ':' || i + 1 >= sql.size() || !IsNameChar(sql[i + 1])) continue;
    if (i > 0 && sql[i - 1] == ':') continue;  // a "::" cast
    std::size_t end = i + 1;
    while (end < sql.size() && IsNameChar(sql[end])) ++end;
    each(sql.substr(i + 1, end - i - 1));
    i = end - 1;
  }
}

// The spellings of the placeholder :name outside quoted text, each once: whole
// names only, compared without regard to ASCII case.
std::vector<std::string> SqlPlaceholderSpellings(std::string_view sql, std::string_view name) {
  std::vector<std::string> out;
  ForEachPlaceholder(sql, [&](std::string_view found) {
    if (SameAsciiCase(found, name) && std::find(out.begin(), out.end(), found) == out.end()) out.emplace_back(found);
  });
  return out;
}

// Whether the text names the placeholder, in any spelling SqlPlaceholderSpellings finds. A bind asks this
// for each of its filter's values of one long text, and a window binds the same text
// again and again: the last text's names are kept, folded, found in one walk.
bool KeptTextHasPlaceholder(const std::string& sql, std::string_view name) {
  static std::mutex mu;
  static std::string lastSql;
  static std::vector<std::string> lastNames;
  const std::string folded = db::FoldName(name);
  std::lock_guard<std::mutex> lock(mu);
  if (lastNames.empty() || sql != lastSql) {
    lastNames.clear();
    lastSql = sql;
    ForEachPlaceholder(sql, [&](std::string_view found) {
      std::string f = db::FoldName(found);
      if (std::find(lastNames.begin(), lastNames.end(), f) == lastNames.end()) lastNames.push_back(std::move(f));
    });
    // a text without placeholders is walked again next time: the empty list marks none kept
  }
  return std::find(lastNames.begin(), lastNames.end(), folded) != lastNames.end();
}

// Whether the prepared statement names the parameter; true when the backend
// cannot tell, so that the value is bound as before.
bool StatementNames(soci::details::statement_impl& st, const std::string& name) {
  soci::details::statement_backend* backend = st.get_backend();
  if (auto* dti = dynamic_cast<soci::dti_statement_backend*>(backend)) return KeptTextHasPlaceholder(dti->query(), name);
  if (st.session_.get_backend_name() == "sqlite3") {
    auto* lite = static_cast<soci::sqlite3_statement_backend*>(backend);
    return lite->stmt_ && sqlite_api::sqlite3_bind_parameter_index(lite->stmt_, (":" + name).c_str()) > 0;
  }
  return true;
}

// A value bound by name only when the statement names it: a map of filter
// values may carry more members than one statement uses. The statement's text
// is known only when the statement binds, so the choice waits until then.
class UseIfNamed : public soci::details::use_type_base {
 public:
  UseIfNamed(std::string name, CAnyTypeHolderList& holders, db::SqlValue value)
      : name_(std::move(name)), holders_(holders), value_(std::move(value)) {}

  void bind(soci::details::statement_impl& st, int& position) override {
    if (!inner_) {
      if (!StatementNames(st, name_)) return;
      soci::details::use_type_ptr made = MakeValueUse(name_, holders_, value_);
      inner_.reset(made.get());
      made.release();
    }
    inner_->bind(st, position);
  }
  std::string get_name() const override { return name_; }
  void dump_value(std::ostream& os) const override {
    if (inner_) inner_->dump_value(os);
  }
  void pre_exec(int num) override {
    if (inner_) inner_->pre_exec(num);
  }
  void pre_use() override {
    if (inner_) inner_->pre_use();
  }
  void post_use(bool gotData) override {
    if (inner_) inner_->post_use(gotData);
  }
  void clean_up() override {
    if (inner_) inner_->clean_up();
  }
  std::size_t size() const override { return 1; }

 private:
  std::string name_;
  CAnyTypeHolderList& holders_;
  db::SqlValue value_;
  std::unique_ptr<soci::details::use_type_base> inner_;
};

void BindOne(const std::string& name, soci::statement& st, CAnyTypeHolderList& holders,
             const db::SqlValue& v, bool allowMap) {
  if (v.kind() == db::SqlValue::Map) {
    if (!allowMap) Unsupported(v);
    for (const auto& [key, member] : v.members()) BindOne(key, st, holders, member, true);
    return;
  }
  if (allowMap && !name.empty()) {
    st.exchange(soci::details::use_type_ptr(new UseIfNamed(name, holders, v)));
    return;
  }
  st.exchange(MakeValueUse(name, holders, v));
}

// Binds the values up to the first undefined one by position.
void BindPositional(soci::statement& st, CAnyTypeHolderList& holders, const db::SqlValues& values,
                    std::size_t first = 0) {
  static const std::string kNoName;
  for (std::size_t i = first; i < values.size(); ++i) {
    if (values[i].kind() == db::SqlValue::Undefined) break;
    BindOne(kNoName, st, holders, values[i], false);
  }
}

// Runs sql and calls back per fetched row; returns false when the callback stopped,
// and sets rowsSeen to the number of rows handed over.
bool RunRows(soci::session& session, const std::string& sql, const db::SqlValues& values,
             const RowCallback& onRow, std::size_t& rowsSeen) {
  CAnyTypeHolderList holders;  // outlives the statement
  soci::statement st(session);
  BindPositional(st, holders, values);
  soci::row row;
  st.exchange(soci::into(row));
  st.alloc();
  st.prepare(sql);
  st.define_and_bind();
  rowsSeen = 0;
  bool got = st.execute(true);
  while (got) {
    ++rowsSeen;
    if (!onRow(row)) return false;
    got = st.fetch();
  }
  return true;
}

}  // namespace

std::vector<std::string> db::PlaceholderSpellings(soci::details::statement_impl& st, std::string_view name,
                                                bool& known) {
  known = true;
  soci::details::statement_backend* backend = st.get_backend();
  if (auto* dti = dynamic_cast<soci::dti_statement_backend*>(backend)) return SqlPlaceholderSpellings(dti->query(), name);
  if (st.session_.get_backend_name() == "sqlite3") {
    auto* lite = static_cast<soci::sqlite3_statement_backend*>(backend);
    std::vector<std::string> out;
    const int n = lite->stmt_ ? sqlite_api::sqlite3_bind_parameter_count(lite->stmt_) : 0;
    for (int k = 1; k <= n; ++k) {
      const char* p = sqlite_api::sqlite3_bind_parameter_name(lite->stmt_, k);
      if (!p || p[0] != ':') continue;
      const std::string_view found(p + 1);
      if (SameAsciiCase(found, name) && std::find(out.begin(), out.end(), found) == out.end()) out.emplace_back(found);
    }
    return out;
  }
  known = false;
  return {std::string(name)};
}

void BindJsonValue(const std::string& name, soci::statement& st, CAnyTypeHolderList& holders,
                   const db::SqlValue& value) {
  BindOne(name, st, holders, value, true);
}

void ForEachRow(std::string_view keyOrSql, soci::session& session, const RowCallback& onRow,
                const db::SqlValues& values) {
  std::size_t seen = 0;
  RunRows(session, ResolveSql(keyOrSql), values, onRow, seen);
}

void ForEachServerRow(std::string_view keyOrSql, const RowCallback& onRow, const db::SqlValues& values) {
  ForEachRow(keyOrSql, *CreateDbConnection(), onRow, values);
}

void ForEachServerCursorRow(std::string_view keyOrSql, const CursorCallback& onRow, const db::SqlValues& values) {
  ForEachCursorRow(keyOrSql, *CreateDbConnection(), onRow, values);
}

void ForEachCursorRow(std::string_view keyOrSql, soci::session& session, const CursorCallback& onRow,
                      const db::SqlValues& values) {
  CAnyTypeHolderList holders;  // outlives the statement
  auto st = std::make_unique<soci::statement>(session);
  BindPositional(*st, holders, values);
  st->alloc();
  st->prepare(ResolveSql(keyOrSql));
  st->define_and_bind();
  db::RowCursor cursor(session, std::move(st));
  while (cursor.Next())
    if (!onRow(cursor)) return;
}

namespace {

long long ExecuteFrom(soci::session& session, const std::string& sql, const db::SqlValues& values,
                      std::size_t first, bool countRows = false) {
  CAnyTypeHolderList holders;
  soci::statement st(session);
  BindPositional(st, holders, values, first);
  st.alloc();
  st.prepare(sql);
  st.define_and_bind();
  // Rows are not read: the server is asked for none.
  if (auto* dti = dynamic_cast<soci::dti_statement_backend*>(st.get_backend())) dti->AskForNoRows();
  // With data exchange: some backends only step a statement that has no bindings
  // when asked for a row.
  st.execute(true);
  return countRows ? st.get_affected_rows() : 0;
}

}  // namespace

void RunWithNamedValues(soci::session& session, const std::string& sql, const db::SqlValue::Members& named,
                        const RowCallback& onRow) {
  CAnyTypeHolderList holders;  // outlives the statement
  soci::statement st(session);
  for (const auto& [name, value] : named) BindJsonValue(name, st, holders, value);
  soci::row row;
  if (onRow) st.exchange(soci::into(row));
  st.alloc();
  st.prepare(sql);
  st.define_and_bind();
  if (!onRow)
    if (auto* dti = dynamic_cast<soci::dti_statement_backend*>(st.get_backend())) dti->AskForNoRows();
  bool got = st.execute(true);
  while (onRow && got) {
    if (!onRow(row)) break;
    got = st.fetch();
  }
}

void ExecuteWithValues(soci::session& session, const std::string& sql, const db::SqlValues& values) {
  ExecuteFrom(session, sql, values, 0);
}

long long ExecuteCountingRows(soci::session& session, const std::string& sql, const db::SqlValues& values) {
  return ExecuteFrom(session, sql, values, 0, true);
}

void ExecuteSql(std::string_view keyOrSql, const db::SqlValues& values) {
  std::string sql = ResolveSql(keyOrSql);
  if (!HasWhereMarker(sql)) {
    ExecuteFrom(*CreateDbConnection(), sql, values, 0);
    return;
  }
  std::string filter;
  if (!values.empty() && values[0].kind() == db::SqlValue::String) filter = values[0].AsText();
  // Only code may stand at the marker, never typed input (as for the lists).
  if (!db::IsPlainSqlCode(filter)) db::ThrowDbError(db::kErrUsage, db::kNotPlainCodeText);
  const bool firstIsEnd = values.empty() || values[0].kind() == db::SqlValue::Undefined;
  ExecuteFrom(*CreateDbConnection(), ReplaceWhereMarker(sql, filter), values, firstIsEnd ? values.size() : 1);
}

void ForEachRowPaged(soci::session& session, const RowCallback& onRow, std::string_view keyOrSql,
                     const db::SqlValues& values) {
  const std::string sql = ResolveSql(keyOrSql);
  for (long long page = 0;; ++page) {
    char limit[64];
    if (page == 0) {
      std::snprintf(limit, sizeof limit, " LIMIT %d", kRowPageSize);
    } else {
      std::snprintf(limit, sizeof limit, " LIMIT %lld,%d", page * kRowPageSize, kRowPageSize);
    }
    std::size_t seen = 0;
    if (!RunRows(session, sql + limit, values, onRow, seen)) return;
    if (seen == 0) return;
  }
}

void ForEachServerRowPaged(const RowCallback& onRow, std::string_view keyOrSql, const db::SqlValues& values) {
  ForEachRowPaged(*CreateDbConnection(), onRow, keyOrSql, values);
}

std::string JoinIntsA(std::string_view separator, const std::vector<int>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) out += separator;
    out += std::to_string(ids[i]);
  }
  return out;
}

namespace {

constexpr std::string_view kWhereMarker = "$WHERE$";

std::size_t FindMarker(std::string_view sql, std::size_t from) {
  for (std::size_t i = from; i + kWhereMarker.size() <= sql.size(); ++i) {
    if (sql[i] == '$' && db::FoldName(sql.substr(i, kWhereMarker.size())) == kWhereMarker) return i;
  }
  return std::string_view::npos;
}

}  // namespace

bool HasWhereMarker(std::string_view sql) { return FindMarker(sql, 0) != std::string_view::npos; }

std::string ReplaceWhereMarker(std::string_view sql, std::string_view filter) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = FindMarker(sql, 0); at != std::string_view::npos; at = FindMarker(sql, from)) {
    out.append(sql.substr(from, at - from));
    out.append(filter);
    from = at + kWhereMarker.size();
  }
  out.append(sql.substr(from));
  return out;
}
