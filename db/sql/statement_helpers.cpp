#include "db/sql/statement_helpers.h"

#include <cstdio>

#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_statement.h"
#include "db/sql/run_sql.h"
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
void Use(soci::statement& st, BoundValue<T>& h, const std::string& name) {
  st.exchange(soci::use(h.value, h.ind, name));
}

[[noreturn]] void Unsupported(const db::SqlValue& v) {
  std::string what = "Use element used with non-supported type.";
  if (v.kind() == db::SqlValue::Unsupported && !v.AsText().empty()) what += " (" + v.AsText() + ")";
  db::ThrowDbError(db::kErrUsage, what);
}

void BindOne(const std::string& name, soci::statement& st, CAnyTypeHolderList& holders,
             const db::SqlValue& v, bool allowMap) {
  switch (v.kind()) {
    case db::SqlValue::Null:
      // The server expects a null parameter as a character value.
      Use(st, NewHolder(holders, '\0', soci::i_null), name);
      return;
    case db::SqlValue::Bool:
    case db::SqlValue::Int:
      Use(st, NewHolder(holders, v.AsInt(), soci::i_ok), name);
      return;
    case db::SqlValue::Int64:
      Use(st, NewHolder(holders, v.AsInt64(), soci::i_ok), name);
      return;
    case db::SqlValue::Decimal:
      Use(st, NewHolder(holders, v.AsDecimal(), soci::i_ok), name);
      return;
    case db::SqlValue::Float:
      Use(st, NewHolder(holders, v.AsFloat(), soci::i_ok), name);
      return;
    case db::SqlValue::String:
      Use(st, NewHolder(holders, v.AsText(), soci::i_ok), name);
      return;
    case db::SqlValue::Map:
      if (allowMap) {
        for (const auto& [key, member] : v.members()) BindOne(key, st, holders, member, true);
        return;
      }
      break;
    default:
      break;
  }
  Unsupported(v);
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

namespace {

void ExecuteFrom(soci::session& session, const std::string& sql, const db::SqlValues& values,
                 std::size_t first) {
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
}

}  // namespace

void ExecuteWithValues(soci::session& session, const std::string& sql, const db::SqlValues& values) {
  ExecuteFrom(session, sql, values, 0);
}

void ExecuteSql(std::string_view keyOrSql, const db::SqlValues& values) {
  std::string sql = ResolveSql(keyOrSql);
  if (!HasWhereMarker(sql)) {
    ExecuteFrom(*CreateDbConnection(), sql, values, 0);
    return;
  }
  std::string filter;
  if (!values.empty() && values[0].kind() == db::SqlValue::String) filter = values[0].AsText();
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
    bool match = true;
    for (std::size_t j = 0; j < kWhereMarker.size() && match; ++j) {
      char c = sql[i + j];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      match = c == kWhereMarker[j];
    }
    if (match) return i;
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
