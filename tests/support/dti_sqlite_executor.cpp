#include "support/dti_sqlite_executor.h"

#include <strings.h>

#include "support/dti_server_dialect.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace qvtest {

namespace {

// The server's "INSERT INTO t SET a=x, b=y" as SQLite's "INSERT INTO t (a, b) VALUES (x, y)";
// the statement stays as it was when it is not of that form.
std::string InsertSetAsValues(const std::string& sql) {
  std::size_t i = 0;
  const auto blanks = [&] {
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  };
  const auto word = [&](const char* w) {
    blanks();
    const std::size_t n = std::char_traits<char>::length(w);
    if (strncasecmp(sql.c_str() + i, w, n) != 0 || (i + n < sql.size() && !std::isspace(static_cast<unsigned char>(sql[i + n]))))
      return false;
    i += n;
    return true;
  };
  if (!word("INSERT") || !word("INTO")) return sql;
  blanks();
  const std::size_t tableStart = i;
  while (i < sql.size() && !std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  const std::string table = sql.substr(tableStart, i - tableStart);
  if (table.empty() || !word("SET")) return sql;
  std::vector<std::string> columns, values;
  std::string cur;
  int depth = 0;
  char quote = 0;
  const auto take = [&] {
    const std::size_t eq = cur.find('=');
    if (eq == std::string::npos) return false;
    columns.push_back(cur.substr(0, eq));
    values.push_back(cur.substr(eq + 1));
    cur.clear();
    return true;
  };
  for (; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      if (!take()) return sql;
      continue;
    }
    cur += c;
  }
  if (!take()) return sql;
  std::string out = "INSERT INTO " + table + " (";
  for (std::size_t k = 0; k < columns.size(); ++k) out += (k ? "," : "") + columns[k];
  out += ") VALUES (";
  for (std::size_t k = 0; k < values.size(); ++k) out += (k ? "," : "") + values[k];
  return out + ")";
}

std::string Upper(const char* s) {
  std::string u = s ? s : "";
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

int DeclaredType(const char* decl) {
  const std::string d = Upper(decl);
  auto has = [&](const char* w) { return d.find(w) != std::string::npos; };
  if (has("UNSIGNED") && has("BIGINT")) return 7;
  if (has("UNSIGNED")) return 5;
  if (has("BIGINT")) return 6;
  if (has("INT")) return 4;
  if (has("DEC") || has("NUMERIC")) return 3;
  if (has("REAL") || has("DOUB") || has("FLOA")) return 2;
  if (has("DATE") || has("TIME")) return 1;
  return 0;
}

std::string TmText(const std::tm& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

void Bind(sqlite3_stmt* st, int index, const DtiValue& v) {
  if (v.null) {
    sqlite3_bind_null(st, index);
    return;
  }
  switch (v.type) {
    case 0: {
      const std::string s(1, static_cast<char>(v.i));
      sqlite3_bind_text(st, index, s.c_str(), 1, SQLITE_TRANSIENT);
      break;
    }
    case 1:
    case 8: sqlite3_bind_text(st, index, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
    case 7: sqlite3_bind_double(st, index, v.d); break;
    case 9: {
      const std::string s = TmText(v.tm);
      sqlite3_bind_text(st, index, s.c_str(), -1, SQLITE_TRANSIENT);
      break;
    }
    default: sqlite3_bind_int64(st, index, v.i); break;
  }
}

DtiValue Cell(sqlite3_stmt* st, int c, int type) {
  if (sqlite3_column_type(st, c) == SQLITE_NULL) return DtiValue::Null(type);
  switch (type) {
    case 1: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      int y = 0, mo = 1, d = 1, h = 0, mi = 0, s = 0;
      std::sscanf(text ? text : "", "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
      return DtiValue::Date(y, mo, d, h, mi, s, 1);
    }
    case 2: return DtiValue::Dbl(sqlite3_column_double(st, c), 2);
    case 4:
    case 5:
    case 6:
    case 7: return DtiValue::Int(sqlite3_column_int64(st, c), type);
    default: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
      return DtiValue::Str(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, c))), type);
    }
  }
}

}  // namespace

DtiSqliteExecutor::DtiSqliteExecutor(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  RegisterServerLike(db_);
}

DtiSqliteExecutor::~DtiSqliteExecutor() { sqlite3_close(db_); }

void DtiSqliteExecutor::Exec(const std::string& sql) {
  std::lock_guard<std::mutex> lock(mutex_);
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "sqlite error";
    sqlite3_free(err);
    throw std::runtime_error(m);
  }
}

std::string DtiSqliteExecutor::FirstText(const std::string& sql) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* st = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
      sqlite3_column_text(st, 0))
    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return out;
}

DtiResultSet DtiSqliteExecutor::Run(const DtiRequest& q) {
  std::string sql = q.sql;
  const ServerPaging paging = TakeServerPaging(sql);
  if (IsFoundRowsQuery(sql)) {
    DtiResultSet found;
    found.columns.push_back({"@sys_found_rows", 6});
    found.rows.push_back({DtiValue::Int(found_rows_, 6)});
    found.row_count = 1;
    return found;
  }
  // SQLite has no TRUNCATE; emptying the table is what the server does with it.
  if (sql.size() > 15 && strncasecmp(sql.c_str(), "TRUNCATE TABLE ", 15) == 0) sql = "DELETE FROM " + sql.substr(15);
  // A session's copy of a table: SQLite's temporary tables hide the main ones as the
  // server's do; its CREATE has no LIKE, and its DROP names the temporary schema.
  if (strncasecmp(sql.c_str(), "DROP TEMPORARY TABLE IF EXISTS ", 31) == 0) {
    sql = "DROP TABLE IF EXISTS temp." + sql.substr(31);
  } else if (strncasecmp(sql.c_str(), "CREATE TEMPORARY TABLE ", 23) == 0) {
    const size_t like = sql.find(" LIKE ");
    if (like != std::string::npos) {
      sql = "CREATE TEMP TABLE " + sql.substr(23, like - 23) + " AS SELECT * FROM main." + sql.substr(like + 6) +
            " WHERE 0";
    } else {
      // SQLite declares no index inside CREATE TABLE: ",INDEX name (columns)" goes.
      for (size_t at; (at = sql.find(",INDEX ")) != std::string::npos;) {
        const size_t close = sql.find(')', at);
        if (close == std::string::npos) break;
        sql.erase(at, close + 1 - at);
      }
      // Nor does it name a unique key: ", UNIQUE name(columns)" keeps its columns.
      for (size_t at = 0; (at = sql.find(" UNIQUE ", at)) != std::string::npos;) {
        const size_t open = sql.find('(', at);
        if (open == std::string::npos) break;
        sql.erase(at + 7, open - (at + 7));
        at += 7;
      }
    }
  }
  sql = InsertSetAsValues(sql);
  // The server's upsert of a row whose key exists.
  if (const size_t dup = sql.find("ON DUPLICATE KEY UPDATE "); dup != std::string::npos) {
    sql.replace(dup, 24, " ON CONFLICT DO UPDATE SET ");
    // The sent row's value, VALUES(column) on the server, is SQLite's excluded.column.
    for (size_t at = dup; (at = sql.find("VALUES(", at)) != std::string::npos;) {
      const size_t close = sql.find(')', at);
      if (close == std::string::npos) break;
      sql.replace(at, close + 1 - at, "excluded." + sql.substr(at + 7, close - at - 7));
    }
  }
  // SQLite locks the whole database in a write transaction; a row lock adds nothing.
  if (sql.size() > 11 && strcasecmp(sql.c_str() + sql.size() - 11, " FOR UPDATE") == 0) sql.resize(sql.size() - 11);
  // The server's way of skipping rows a unique key calls repeated.
  if (strncasecmp(sql.c_str(), "INSERT IGNORE ", 14) == 0) sql = "INSERT OR IGNORE " + sql.substr(14);
  // The server's way of opening a transaction.
  if (strcasecmp(sql.c_str(), "START TRANSACTION") == 0) sql = "BEGIN";
  // Index hints steer the server's plan; SQLite plans on its own.
  for (size_t at; (at = sql.find(" FORCE INDEX")) != std::string::npos;) {
    const size_t close = sql.find(')', at);
    if (close == std::string::npos) break;
    sql.erase(at, close + 1 - at);
  }
  std::vector<std::string> occurrences;
  sql = RewriteForServer(sql, &occurrences);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    return DtiResultSet::Error(1064, sqlite3_errmsg(db_));
  struct Finalize {
    sqlite3_stmt* st;
    ~Finalize() { sqlite3_finalize(st); }
  } finalize{st};

  // As the server does, except that session variables ("@name") are never
  // positional placeholders and a placeholder without a value stays null.
  auto session_variable = [](const std::string& name) { return !name.empty() && name[0] == '@'; };
  auto bind_run = [&](size_t run) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    for (size_t k = 0; k < occurrences.size(); ++k) {
      if (!session_variable(occurrences[k])) continue;
      auto var = session_variables_.find(occurrences[k].substr(1));
      if (var != session_variables_.end()) sqlite3_bind_int64(st, static_cast<int>(k + 1), var->second);
    }
    const std::vector<const DtiValue*> values = DtiBindValues(q, run, occurrences, session_variable);
    for (size_t k = 0; k < values.size(); ++k)
      if (values[k]) Bind(st, static_cast<int>(k + 1), *values[k]);
  };

  DtiResultSet r;
  int64_t changed = 0;
  try {
    const size_t runs = DtiRuns(q);
    if (runs == 0) return DtiResultSet::Affected(0);
    for (size_t k = 0; k < runs; ++k) {
      bind_run(k);
      const int n = sqlite3_column_count(st);
      if (n > 0 && r.columns.empty()) {
        for (int c = 0; c < n; ++c) r.columns.push_back({sqlite3_column_name(st, c), DeclaredType(sqlite3_column_decltype(st, c))});
      }
      int rc;
      bool first = true;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && r.rows.empty()) {
          for (int c = 0; c < n; ++c) {
            if (sqlite3_column_decltype(st, c)) continue;
            switch (sqlite3_column_type(st, c)) {
              case SQLITE_INTEGER: r.columns[static_cast<size_t>(c)].type = 6; break;
              case SQLITE_FLOAT: r.columns[static_cast<size_t>(c)].type = 2; break;
              default: break;
            }
          }
        }
        first = false;
        // A column typed by its first value becomes a double once a later row holds a
        // fraction, as a server's column of one type would: 45 then 3.5 is not 45 then 3.
        for (int c = 0; c < n && !r.rows.empty(); ++c) {
          DtiColumnSpec& col = r.columns[static_cast<size_t>(c)];
          if (col.type != 6 || sqlite3_column_decltype(st, c) || sqlite3_column_type(st, c) != SQLITE_FLOAT) continue;
          col.type = 2;
          for (std::vector<DtiValue>& earlier : r.rows) {
            DtiValue& v = earlier[static_cast<size_t>(c)];
            v = v.null ? DtiValue::Null(2) : DtiValue::Dbl(static_cast<double>(v.i), 2);
          }
        }
        std::vector<DtiValue> row;
        row.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) row.push_back(Cell(st, c, r.columns[static_cast<size_t>(c)].type));
        r.rows.push_back(std::move(row));
      }
      if (rc != SQLITE_DONE) {
        // A unique key's refusal under the server's own code.
        const int ext = sqlite3_extended_errcode(db_);
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
          return DtiResultSet::Error(1062, std::string("Duplicate entry: ") + sqlite3_errmsg(db_));
        return DtiResultSet::Error(1064, sqlite3_errmsg(db_));
      }
      if (n == 0) changed += sqlite3_changes(db_);
    }
  } catch (const std::exception& e) {
    return DtiResultSet::Error(1064, e.what());
  }
  if (paging.present && !r.columns.empty()) {
    if (paging.calc_rows) found_rows_ = static_cast<long long>(r.rows.size());
    if (paging.size > 0) {
      const long long first = std::max(0LL, paging.page) * paging.size;
      const long long total = static_cast<long long>(r.rows.size());
      const long long from = std::min(first, total);
      const long long to = std::min(first + paging.size, total);
      r.rows = std::vector<std::vector<DtiValue>>(r.rows.begin() + from, r.rows.begin() + to);
    }
  }
  r.row_count = r.columns.empty() ? changed : static_cast<int64_t>(r.rows.size());
  return r;
}

DtiBytes DtiSqliteExecutor::Serve(const DtiBytes& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  DtiRequest q;
  try {
    q = DecodeDtiRequest(body);
  } catch (const std::exception& e) {
    return EncodeDtiReply(DtiResultSet::Error(99, e.what()));
  }
  if (q.command >= 1 && q.command <= 3) {
    static const char* kSql[] = {"", "BEGIN", "COMMIT", "ROLLBACK"};
    char* err = nullptr;
    DtiBytes b(4, 0);
    std::string message;
    if (sqlite3_exec(db_, kSql[q.command], nullptr, nullptr, &err) != SQLITE_OK) {
      b = {0x28, 0x04, 0, 0};  // status 1064
      message = err ? err : "sqlite error";
      sqlite3_free(err);
    }
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(message.size() >> (8 * i)));
    b.insert(b.end(), message.begin(), message.end());
    return b;
  }
  DtiResultSet r = Run(q);
  DtiBytes content = EncodeDtiReplyContent(r);
  if (compress_from_ && content.size() >= compress_from_) return CompressDtiReply(content);
  DtiBytes b{0};
  b.insert(b.end(), content.begin(), content.end());
  return b;
}

void DtiSqliteExecutor::SetSessionVariable(const std::string& name, long long value) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string key;
  for (char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  session_variables_[key] = value;
}

std::function<DtiBytes(const DtiBytes&)> DtiSqliteExecutor::Handler() {
  return [this](const DtiBytes& body) { return Serve(body); };
}

}  // namespace qvtest
