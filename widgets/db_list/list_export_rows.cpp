#include "widgets/db_list/list_export_rows.h"

#include <soci/soci.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <optional>
#include <cerrno>
#include <cstdlib>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/db_list/list_internal.h"

namespace htmlayout {

bool TakeListExportSource(const dom::element& list, ListExportSource& out) {
  const db_list_behavior::query_params* q = list ? db_list_behavior::GetQueryParams(list) : nullptr;
  if (!q || q->statement.empty() || q->value_count < 0) return false;
  out.statement = q->statement;
  out.values = dblist::ToSqlValues(q->values);
  out.transformList = q->transform_list;
  out.leftOut = dblist::LeftOutColumns(list);
  out.serverPaging = q->server_paging;
  out.config = dblist::IsConfigList(list);
  out.pageSize = db_list_behavior::ExportPageSize();
  out.rowCount = q->mode == Paged && q->row_count > 0 ? q->row_count : 0;
  return true;
}

std::string ExportPageSql(std::string sql, const std::vector<std::string>& leftOut, bool serverPaging, int page,
                          int size) {
  if (!leftOut.empty()) sql = db::WithoutSelectColumns(sql, leftOut);
  char buf[128];
  if (serverPaging) {
    std::snprintf(buf, sizeof buf, "SET @sys_page_no=%d,@sys_page_size=%d,@sys_calc_rows=0;", std::max(page, 0), size);
    return buf + sql;
  }
  if (page == 0)
    std::snprintf(buf, sizeof buf, " LIMIT %d", size);
  else
    std::snprintf(buf, sizeof buf, " LIMIT %lld,%d", static_cast<long long>(page) * size, size);
  return sql + buf;
}

namespace {

std::unique_ptr<db::RowCursor> RunSql(soci::session& session, const db::ListStatement& ls, const std::string& sql) {
  CAnyTypeHolderList holders;
  auto st = std::make_unique<soci::statement>(session);
  db::BindListValues(*st, holders, ls);
  st->alloc();
  st->prepare(sql);
  st->define_and_bind();
  return std::make_unique<db::RowCursor>(session, std::move(st));
}

bool ParseKey(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// How the pages after the first are read. Skipping (LIMIT offset, size) sorts and
// passes over every row before the page again, so a statement whose rows have a
// unique key is read by it instead, the key breaking ties of the order on every page:
// after the last row read (its order values and key) when the order is the first
// table's own columns of an index of it, of integer, decimal or whole-second date
// types, the rows show them, and the server's plan reads that index by a range; else
// by the keys read in order once and then the rows by batches of keys. Without a
// one-column primary key (a view) the column the order ends with stands in for it,
// keys first. A statement that is not a plain SELECT, has no order, no integer key or
// rows that repeat it is skipped through as before.
class ExportPager {
 public:
  ExportPager(const db::ListStatement& ls, const ListExportSource& source) : ls_(ls), source_(source) {
    sql_ = source.leftOut.empty() ? ls.sql : db::WithoutSelectColumns(ls.sql, source.leftOut);
  }

  // Page `page` (from 0) on the session of the thread this runs on, once more after a
  // reconnect when it failed before any row came; on its first row, or null when it
  // has none. `kept`: its rows were taken from the session. `order`, when not left
  // empty: the kept rows' indexes in the order they are to be visited.
  std::unique_ptr<db::RowCursor> Fetch(int page, bool* kept, std::vector<std::size_t>* order) {
    soci::session& session = source_.config ? LocalConfigSession() : *CreateDbConnection();
    if (page == 0) Plan(session);
    order->clear();
    // The server may read the rows after the last one by another index than the order's,
    // passing again over every row before them on each page: then the rest of the keys
    // are read in order once instead.
    if (mode_ == Mode::AfterRow && page == 1 && haveLast_ && !ReadsInOrder(session, PageSql(1))) {
      if (ReadKeys(session, orderItems_, &firstKeys_)) {
        mode_ = Mode::KeyBatches;
        sortBatches_ = false;
        if (keys_.empty()) return nullptr;
      }
    }
    if (mode_ == Mode::KeyBatches) return FetchBatch(session, kept, order);
    std::unique_ptr<db::RowCursor> cursor = Run(session, PageSql(page));
    *kept = cursor && cursor->KeepRows();
    if (mode_ == Mode::AfterRow) NoteLastRow(cursor.get(), *kept, page == 0);
    return cursor;
  }

  // Whether the page after page `page` of `pageRows` rows, `read` rows in all, can
  // hold more: a short page is the last, and so is the full page that reaches a count
  // known before; by batches of keys, the last batch.
  bool More(int page, long long pageRows, long long read) const {
    if (mode_ == Mode::KeyBatches) return next_ < keys_.size();
    return pageRows >= source_.pageSize && (source_.rowCount <= 0 || read < source_.rowCount);
  }

 private:
  enum class Mode { Skip, AfterRow, KeyBatches };
  enum class Kind { Integer, Decimal, Date };
  // An order item before the key: its expression, the column of the first table and
  // the column of the rows it is read from.
  struct OrderColumn {
    std::string expr, column, shown;
    bool desc = false, nullable = true;
    Kind kind = Kind::Integer;
    long at = -1;  // in the rows; -2: not found
  };
  struct TableShape {
    std::string pk;
    std::vector<std::vector<std::string>> indexes;  // each one's columns in order
    struct Column {
      Kind kind;
      bool nullable;
    };
    std::unordered_map<std::string, Column> columns;  // by upper-case name; of a usable type only
  };
  // Keys read a request: an integer cell takes a few bytes of a reply, which may carry
  // 0x300000. One more is asked for to know whether a read follows.
  static constexpr int kKeysPerRead = 200000;
  // Rows by keys: a batch's reply aims at a quarter of a frame by the largest bytes a
  // key's rows took so far, which leaves room for larger rows further on; its keys
  // stay well within a request's frame.
  static constexpr std::size_t kBatchReplyBytes = 0x300000 / 4;
  static constexpr std::size_t kMaxBatchKeys = 50000;
  static constexpr int kFrameOverflow = 25;

  // `overflow`, when given: a reply too big for a frame sets it and gives null, the
  // session reopened, instead of raising.
  std::unique_ptr<db::RowCursor> Run(soci::session& session, const std::string& sql, bool* overflow = nullptr) {
    std::unique_ptr<db::RowCursor> cursor;
    try {
      cursor = RunSql(session, ls_, sql);
    } catch (const soci::soci_error& e) {
      if (overflow && db::ErrorCode(e) == kFrameOverflow) {
        if (!session.is_connected() && !ReconnectSessionQuietly(session)) throw soci::soci_error(db::ErrorMessage(e));
        *overflow = true;
        return nullptr;
      }
      if (source_.config || !MayRepeatAfterReconnect(e, false) || !ReconnectDb())
        throw soci::soci_error(db::ErrorMessage(e));
      try {
        cursor = RunSql(session, ls_, sql);
      } catch (const soci::soci_error& again) {
        throw soci::soci_error(db::ErrorMessage(again));
      }
    }
    if (!cursor->Next()) cursor.reset();
    return cursor;
  }

  // The column holding the key (-1: none or two of its name), found once.
  long KeyColumn(const db::RowCursor& cursor) {
    if (keyColumn_ == -1) {
      keyColumn_ = -2;
      for (std::size_t i = 0; i < cursor.size(); ++i) {
        if (!db::SameColumnRef(cursor.get_properties(i).get_name(), keyName_)) continue;
        if (keyColumn_ >= 0) {
          keyColumn_ = -2;
          break;
        }
        keyColumn_ = static_cast<long>(i);
      }
    }
    return keyColumn_;
  }

  // The next batch's rows, in its keys' order; after a reply too big for a frame its
  // keys are read again in halves. The batch's size follows the bytes rows took.
  std::unique_ptr<db::RowCursor> FetchBatch(soci::session& session, bool* kept, std::vector<std::size_t>* order) {
    for (;;) {
      const std::size_t n = std::min(batchKeys_, keys_.size() - next_);
      bool overflow = false;
      std::unique_ptr<db::RowCursor> cursor = Run(session, BatchSql(next_, n), n > 1 ? &overflow : nullptr);
      if (overflow) {
        batchKeys_ = n / 2;
        continue;
      }
      *kept = cursor && cursor->KeepRows();
      // Rows that cannot be kept cannot be put in order here: the server sorts them.
      if (cursor && !sortBatches_ && (!*kept || !BatchOrder(*cursor, next_, n, *order))) {
        sortBatches_ = true;
        order->clear();
        cursor.reset();
        continue;
      }
      next_ += n;
      if (cursor && *kept) SizeNextBatch(*cursor, n);
      return cursor;
    }
  }

  // The next batch's keys by the largest reply bytes a key's rows took so far, as the
  // transport carries them: a null mark per cell, eight bytes for a number or a date,
  // a length and the bytes of a text.
  void SizeNextBatch(db::RowCursor& cursor, std::size_t keys) {
    std::size_t bytes = 0;
    const std::size_t columns = cursor.size();
    const long at = cursor.CurrentIndex();
    for (std::size_t i = 0; i < cursor.RowCount() && cursor.Seek(i); ++i) {
      for (std::size_t c = 0; c < columns; ++c) {
        std::string_view text;
        bytes += 1 + (cursor.TextCell(c, text) ? 4 + text.size() : 8);
      }
    }
    cursor.Seek(at < 0 ? 0 : static_cast<std::size_t>(at));
    bytesPerKey_ = std::max(bytesPerKey_, (bytes + keys - 1) / std::max<std::size_t>(keys, 1));
    const std::size_t fit = kBatchReplyBytes / std::max<std::size_t>(bytesPerKey_, 1);
    batchKeys_ = std::clamp(fit, static_cast<std::size_t>(std::max(source_.pageSize, 1)), kMaxBatchKeys);
  }

  // The batch's rows in the order of its keys (keys_ from `from`, `n` of them); false
  // when a row's key cannot be read. A row's place is its key's in the batch, found
  // through the batch's keys sorted once, and the rows are placed by counting.
  bool BatchOrder(db::RowCursor& cursor, std::size_t from, std::size_t n, std::vector<std::size_t>& order) {
    const long col = keyName_.empty() ? -2 : KeyColumn(cursor);
    if (col < 0) return false;
    std::vector<std::pair<long long, std::size_t>> sorted(n);
    for (std::size_t i = 0; i < n; ++i) sorted[i] = {keys_[from + i], i};
    std::sort(sorted.begin(), sorted.end());
    const std::size_t rows = cursor.RowCount();
    std::vector<std::size_t> place(rows), start(n + 1, 0);
    for (std::size_t i = 0; i < rows; ++i) {
      long long k = 0;
      if (!cursor.Seek(i) || cursor.get_indicator(static_cast<std::size_t>(col)) == soci::i_null ||
          !ParseKey(db::CellText(cursor, static_cast<std::size_t>(col)), k))
        return false;
      const auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(k, std::size_t{0}));
      if (it == sorted.end() || it->first != k) return false;
      place[i] = it->second;
      ++start[place[i] + 1];
    }
    for (std::size_t i = 0; i < n; ++i) start[i + 1] += start[i];
    order.assign(rows, 0);
    for (std::size_t i = 0; i < rows; ++i) order[start[place[i]]++] = i;
    cursor.Seek(order.empty() ? 0 : order.front());
    return true;
  }

  std::string Skipping(int page) const {
    return ExportPageSql(ls_.sql, source_.leftOut, source_.serverPaging, page, source_.pageSize);
  }

  std::string PageSql(int page) const {
    if (mode_ == Mode::Skip) return Skipping(page);
    const std::string by = " ORDER BY " + parts_.orderBy + (keyOrdered_ ? "" : ", " + key_ + (desc_ ? " DESC" : ""));
    const std::string size = std::to_string(source_.pageSize);
    if (page > 0 && haveLast_)
      return "SELECT " + parts_.selectList + " FROM " + parts_.from + " WHERE " + Where(After(0)) + by + " LIMIT " + size;
    // The first page, or one after a row whose values could not be read.
    return "SELECT " + parts_.selectList + " FROM " + parts_.from + (parts_.where.empty() ? "" : " WHERE " + parts_.where) +
           by + " LIMIT " + (page > 0 ? std::to_string(static_cast<long long>(page) * source_.pageSize) + "," : "") + size;
  }

  // The rows after the last one read in the order: those after its values of the order
  // columns from `i` on, then of the key. NULL comes first ascending, last descending.
  std::string After(std::size_t i) const {
    if (i == order_.size()) return key_ + (desc_ ? " < " : " > ") + std::to_string(lastKey_);
    const OrderColumn& c = order_[i];
    const std::string rest = After(i + 1);
    if (!lastValues_[i]) {
      if (c.desc) return "(" + c.expr + " IS NULL AND " + rest + ")";
      return "(" + c.expr + " IS NOT NULL OR (" + c.expr + " IS NULL AND " + rest + "))";
    }
    const std::string& v = *lastValues_[i];
    std::string out = "(" + c.expr + (c.desc ? " < " : " > ") + v;
    if (c.desc && c.nullable) out += " OR " + c.expr + " IS NULL";
    return out + " OR (" + c.expr + " = " + v + " AND " + rest + "))";
  }

  std::string Where(const std::string& cond) const {
    return parts_.where.empty() ? cond : "(" + parts_.where + ") AND " + cond;
  }

  // The rows of keys_ from `from`, `n` of them: runs of consecutive keys as ranges,
  // which the server reads as it reads a range of the key, the rest as a list.
  std::string BatchSql(std::size_t from, std::size_t n) const {
    std::vector<long long> keys(keys_.begin() + static_cast<std::ptrdiff_t>(from),
                                keys_.begin() + static_cast<std::ptrdiff_t>(from + n));
    std::sort(keys.begin(), keys.end());
    std::string ranges, in;
    for (std::size_t i = 0; i < keys.size();) {
      std::size_t j = i;
      while (j + 1 < keys.size() && keys[j + 1] == keys[j] + 1) ++j;
      if (keyRanges_ && j - i >= 2) {
        ranges += (ranges.empty() ? "" : " OR ") + key_ + " BETWEEN " + std::to_string(keys[i]) + " AND " +
                  std::to_string(keys[j]);
      } else {
        for (std::size_t k = i; k <= j; ++k) in += (in.empty() ? "" : ",") + std::to_string(keys[k]);
      }
      i = j + 1;
    }
    if (!in.empty()) ranges += (ranges.empty() ? "" : " OR ") + key_ + " IN (" + in + ")";
    std::string sql = "SELECT " + parts_.selectList + " FROM " + parts_.from + " WHERE " + Where("(" + ranges + ")");
    if (sortBatches_) sql += " ORDER BY " + parts_.orderBy + ", " + key_ + (desc_ ? " DESC" : "");
    return sql;
  }

  // Before the first page: which way the pages go. A failed look leaves them skipped.
  void Plan(soci::session& session) {
    mode_ = Mode::Skip;
    if (source_.config || source_.serverPaging || !db::SplitPlainSelect(sql_, parts_)) return;
    std::vector<db::OrderItem> order;
    if (!db::ResolveOrderBy(parts_, order) || db::HasPlaceholder(parts_.selectList)) return;
    try {
      TableShape shape;
      ReadIndexes(session, shape);
      std::string pk = shape.pk;
      // A view, or a table without a one-column primary key: the column the order ends
      // with may be a key all the same, read keys first, which finds any repeat.
      const bool known = !pk.empty();
      if (!known) {
        const std::string& last = order.back().expr;
        const std::size_t dot = last.rfind('.');
        if (dot == std::string::npos ? parts_.joined : !db::SameColumnRef(last.substr(0, dot), parts_.column)) return;
        for (const char ch : dot == std::string::npos ? last : last.substr(dot + 1))
          if (ch != '`') pk.push_back(ch);
        if (pk.empty() || !std::all_of(pk.begin(), pk.end(), [](char ch) {
              return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$';
            }))
          return;
      }
      key_ = parts_.column + "." + pk;
      orderItems_ = order;
      const auto isKey = [&](const std::string& e) {
        return db::SameColumnRef(e, key_) || (!parts_.joined && db::SameColumnRef(e, pk));
      };
      // The rows are read after the last one, or put in order by their key, where the
      // key is among their columns.
      const std::string shown = db::SelectItemExpr(parts_, pk);
      if (!shown.empty() && isKey(shown)) keyName_ = pk;
      std::vector<db::OrderItem> before = order;
      keyOrdered_ = isKey(before.back().expr);
      desc_ = before.back().desc;
      if (keyOrdered_) before.pop_back();
      const bool keyLast =
          std::none_of(before.begin(), before.end(), [&](const db::OrderItem& o) { return isKey(o.expr); });
      if (known && !keyName_.empty() && keyLast && OrderColumns(session, before, shape)) {
        if (!parts_.joined || JoinsToOne(session) || KeyUnique(session)) mode_ = Mode::AfterRow;
        return;
      }
      order_.clear();
      sortBatches_ = keyName_.empty();
      // No row: the first page's own statement says so.
      if (ReadKeys(session, order) && !keys_.empty()) mode_ = Mode::KeyBatches;
    } catch (const soci::soci_error&) {
      // The look is an extra: what it could not tell, the pages are skipped for.
      mode_ = Mode::Skip;
      keys_.clear();
    }
  }

  // The first table's name and its values to bind: TABLE_NAME, then TABLE_SCHEMA.
  static std::string TableFilter(db::ListStatement& q, const std::string& name) {
    std::string schema, table = name;
    if (const std::size_t dot = table.rfind('.'); dot != std::string::npos) {
      schema = table.substr(0, dot);
      table = table.substr(dot + 1);
    }
    q.positional.emplace_back(table);
    if (!schema.empty()) q.positional.emplace_back(schema);
    return " WHERE TABLE_NAME=:t AND TABLE_SCHEMA=" + std::string(schema.empty() ? "DATABASE()" : ":s");
  }

  static std::string Upper(std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
  }

  // The first table's indexes, and its primary key when that is one column.
  void ReadIndexes(soci::session& session, TableShape& shape) {
    db::ListStatement q;
    const std::string where = TableFilter(q, parts_.table);
    std::unique_ptr<db::RowCursor> c = RunSql(
        session, q, "SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS" + where +
                        " ORDER BY INDEX_NAME, SEQ_IN_INDEX");
    std::string index;
    std::vector<std::string> primary;
    while (c->Next()) {
      const std::string name = db::CellText(*c, 0), column = db::CellText(*c, 1);
      if (name == "PRIMARY") primary.push_back(column);
      if (shape.indexes.empty() || name != index) shape.indexes.emplace_back();
      index = name;
      shape.indexes.back().push_back(Upper(column));
      indexNames_[Upper(name)].push_back(Upper(column));
    }
    if (primary.size() == 1) shape.pk = primary[0];
  }

  // The order items before the key as columns of the first table read after the last
  // row: false unless each is one of a usable type, the rows show it, and an index of
  // the table starts with them in their order (else every page would read them all).
  bool OrderColumns(soci::session& session, const std::vector<db::OrderItem>& before, TableShape& shape) {
    order_.clear();
    for (const db::OrderItem& o : before) {
      OrderColumn c;
      c.expr = o.expr;
      c.desc = o.desc;
      const std::size_t dot = o.expr.rfind('.');
      if (dot == std::string::npos ? parts_.joined : !db::SameColumnRef(o.expr.substr(0, dot), parts_.column)) return false;
      for (const char ch : dot == std::string::npos ? o.expr : o.expr.substr(dot + 1))
        if (ch != '`') c.column.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
      // a column, not an expression
      if (c.column.empty() || !std::all_of(c.column.begin(), c.column.end(), [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$';
          }))
        return false;
      c.shown = db::SelectItemNameOf(parts_, o.expr);
      if (c.shown.empty() && dot == std::string::npos) c.shown = db::SelectItemNameOf(parts_, parts_.column + "." + o.expr);
      if (c.shown.empty()) return false;
      order_.push_back(std::move(c));
    }
    if (order_.empty()) return true;
    const bool indexed = std::any_of(shape.indexes.begin(), shape.indexes.end(), [&](const std::vector<std::string>& ix) {
      if (ix.size() < order_.size()) return false;
      for (std::size_t i = 0; i < order_.size(); ++i)
        if (ix[i] != order_[i].column) return false;
      return true;
    });
    if (!indexed) return false;
    db::ListStatement q;
    const std::string where = TableFilter(q, parts_.table);
    std::unique_ptr<db::RowCursor> c = RunSql(
        session, q,
        "SELECT COLUMN_NAME, DATA_TYPE, IFNULL(DATETIME_PRECISION, 0), IS_NULLABLE FROM information_schema.COLUMNS" +
            where);
    while (c->Next()) {
      const std::string type = Upper(db::CellText(*c, 1));
      TableShape::Column col{Kind::Integer, db::CellText(*c, 3) != "NO"};
      if (type == "DECIMAL") col.kind = Kind::Decimal;
      else if (type == "DATE" || ((type == "DATETIME" || type == "TIMESTAMP") && db::CellInt(*c, 2) == 0))
        col.kind = Kind::Date;
      else if (type != "TINYINT" && type != "SMALLINT" && type != "MEDIUMINT" && type != "INT" && type != "BIGINT")
        continue;
      shape.columns[Upper(db::CellText(*c, 0))] = col;
    }
    for (OrderColumn& o : order_) {
      const auto it = shape.columns.find(o.column);
      if (it == shape.columns.end()) return false;
      o.kind = it->second.kind;
      o.nullable = it->second.nullable;
    }
    return true;
  }

  // A cell of an order column as a literal of its kind; false when it is not one.
  static bool Literal(const db::RowCursor& r, std::size_t pos, Kind kind, std::string& out) {
    if (kind == Kind::Date && db::ColumnType(r, pos) == db::dt_date) {
      const std::tm t = r.get<std::tm>(pos);
      if (t.tm_year + 1900 < 1000 || t.tm_year + 1900 > 9999) return false;
      char buf[32];
      std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                    t.tm_hour, t.tm_min, t.tm_sec);
      out = buf;
      return true;
    }
    const std::string text = db::CellText(r, pos);
    if (text.empty()) return false;
    std::size_t i = text[0] == '-' && kind != Kind::Date ? 1 : 0;
    bool digit = false, dot = false;
    for (; i < text.size(); ++i) {
      const char ch = text[i];
      if (std::isdigit(static_cast<unsigned char>(ch))) digit = true;
      else if (ch == '.' && kind == Kind::Decimal && !dot) dot = true;
      else if (kind != Kind::Date || (ch != '-' && ch != ':' && ch != ' ')) return false;
    }
    if (!digit) return false;
    out = kind == Kind::Date ? "'" + text + "'" : text;
    return true;
  }

  // Whether every join is to one row at most: on a column of a one-column unique
  // index of the joined table.
  bool JoinsToOne(soci::session& session) const {
    std::vector<db::JoinedTable> joins;
    if (!db::SplitJoins(parts_, joins)) return false;
    for (const db::JoinedTable& j : joins) {
      db::ListStatement q;
      const std::string where = TableFilter(q, j.table);
      std::unique_ptr<db::RowCursor> c = RunSql(
          session, q,
          "SELECT INDEX_NAME, MIN(COLUMN_NAME) FROM information_schema.STATISTICS" + where +
              " AND NON_UNIQUE=0 GROUP BY INDEX_NAME HAVING COUNT(*)=1");
      bool toOne = false;
      while (c->Next()) {
        const std::string col = j.column + "." + db::CellText(*c, 1);
        toOne = toOne || db::SameColumnRef(j.left, col) || db::SameColumnRef(j.right, col);
      }
      if (!toOne) return false;
    }
    return true;
  }

  // Whether the server reads the page's statement from the first table by a range of
  // the index of its order (the primary key for the key alone), as its plan says.
  bool ReadsInOrder(soci::session& session, const std::string& sql) {
    try {
      std::unique_ptr<db::RowCursor> c = RunSql(session, ls_, "EXPLAIN " + sql);
      if (!c->Next() || c->size() < 6 || !db::SameColumnRef(db::CellText(*c, 2), parts_.column)) return false;
      if (Upper(db::CellText(*c, 3)) != "RANGE") return false;
      const std::string key = db::CellText(*c, 5);
      if (order_.empty()) return Upper(key) == "PRIMARY";
      const auto it = indexNames_.find(Upper(key));
      if (it == indexNames_.end() || it->second.size() < order_.size()) return false;
      for (std::size_t i = 0; i < order_.size(); ++i)
        if (it->second[i] != order_[i].column) return false;
      return true;
    } catch (const soci::soci_error&) {
      return true;  // no plan to look at: the pages go on as they are
    }
  }

  // Joined tables may repeat the first one's rows: then its key orders nothing.
  bool KeyUnique(soci::session& session) const {
    std::unique_ptr<db::RowCursor> c =
        RunSql(session, ls_,
               "SELECT COUNT(*), COUNT(DISTINCT " + key_ + ") FROM " + parts_.from +
                   (parts_.where.empty() ? "" : " WHERE " + parts_.where));
    return c->Next() && db::CellInt(*c, 0, -1) == db::CellInt(*c, 1, -2);
  }

  // Every row's key in the statement's order, the key breaking its ties, when every
  // key is an integer and none comes twice; the first batch is of a page.
  // `skip`: keys already read, left out.
  bool ReadKeys(soci::session& session, const std::vector<db::OrderItem>& order,
                const std::unordered_set<long long>* skip = nullptr) {
    std::string by;
    for (const db::OrderItem& o : order)
      if (!db::SameColumnRef(o.expr, key_)) by += o.expr + (o.desc ? " DESC, " : ", ");
    by += key_ + (desc_ ? " DESC" : "");
    const std::string sql = "SELECT " + key_ + " FROM " + parts_.from +
                            (parts_.where.empty() ? "" : " WHERE " + parts_.where) + " ORDER BY " + by;
    std::vector<long long> keys;
    for (long long offset = 0;; offset += kKeysPerRead) {
      std::unique_ptr<db::RowCursor> c =
          RunSql(session, ls_, sql + " LIMIT " + std::to_string(offset) + "," + std::to_string(kKeysPerRead + 1));
      long long n = 0;
      // A text key matches a range by its number: a text between two keys would come too.
      const db::data_type type = c->column_type(0);
      keyRanges_ = type == db::dt_integer || type == db::dt_unsigned_long || type == db::dt_long_long ||
                   type == db::dt_unsigned_long_long;
      while (c->Next()) {
        if (++n > kKeysPerRead) break;
        long long k = 0;
        if (c->get_indicator(0) == soci::i_null || !ParseKey(db::CellText(*c, 0), k)) return false;
        keys.push_back(k);
      }
      if (n <= kKeysPerRead) break;
    }
    std::vector<long long> sorted(keys);
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    if (skip) std::erase_if(keys, [&](long long k) { return skip->count(k) != 0; });
    keys_ = std::move(keys);
    next_ = 0;
    batchKeys_ = static_cast<std::size_t>(std::max(source_.pageSize, 1));
    bytesPerKey_ = 0;
    return true;
  }

  // The order values and key of the page's last row, for the page after it.
  // `first`: the first page, whose keys are kept in case the rest are read by keys.
  void NoteLastRow(db::RowCursor* cursor, bool kept, bool first) {
    haveLast_ = false;
    if (!cursor || !kept || cursor->RowCount() == 0 || KeyColumn(*cursor) < 0) return;
    for (std::size_t i = 0; first && i < cursor->RowCount(); ++i) {
      long long k = 0;
      if (cursor->Seek(i) && ParseKey(db::CellText(*cursor, static_cast<std::size_t>(keyColumn_)), k)) firstKeys_.insert(k);
    }
    for (OrderColumn& o : order_) {
      if (o.at != -1) continue;
      o.at = -2;
      for (std::size_t i = 0; i < cursor->size(); ++i) {
        if (!db::SameColumnRef(cursor->get_properties(i).get_name(), o.shown)) continue;
        if (o.at >= 0) {
          o.at = -2;  // two columns of that name
          break;
        }
        o.at = static_cast<long>(i);
      }
    }
    if (std::any_of(order_.begin(), order_.end(), [](const OrderColumn& o) { return o.at < 0; })) return;
    const auto col = static_cast<std::size_t>(keyColumn_);
    bool ok = cursor->Seek(cursor->RowCount() - 1) && cursor->get_indicator(col) != soci::i_null &&
              ParseKey(db::CellText(*cursor, col), lastKey_);
    lastValues_.assign(order_.size(), std::nullopt);
    for (std::size_t i = 0; ok && i < order_.size(); ++i) {
      const auto pos = static_cast<std::size_t>(order_[i].at);
      if (cursor->get_indicator(pos) == soci::i_null) continue;
      std::string v;
      ok = Literal(*cursor, pos, order_[i].kind, v);
      lastValues_[i] = std::move(v);
    }
    haveLast_ = ok;
    cursor->Seek(0);
  }

  const db::ListStatement& ls_;
  const ListExportSource& source_;
  std::string sql_;
  Mode mode_ = Mode::Skip;
  db::PlainSelect parts_;
  std::string key_, keyName_;
  bool desc_ = false;
  bool keyOrdered_ = false;  // the order ends with the key
  std::vector<OrderColumn> order_;
  std::vector<std::optional<std::string>> lastValues_;  // null: NULL
  bool sortBatches_ = false;  // the server puts each batch in order
  long keyColumn_ = -1;
  bool haveLast_ = false;
  long long lastKey_ = 0;
  std::vector<long long> keys_;  // by keys: every key in order
  std::size_t next_ = 0;          // the next batch's first key
  std::size_t batchKeys_ = 0;     // the next batch's keys
  std::size_t bytesPerKey_ = 0;   // the most reply bytes a key's rows took
  bool keyRanges_ = false;        // an integer key: runs of keys are read as ranges
  std::vector<db::OrderItem> orderItems_;
  std::unordered_set<long long> firstKeys_;
  std::unordered_map<std::string, std::vector<std::string>> indexNames_;  // columns by index
};

// The rows from the cursor's current one on, until `onRow` answers false (then false).
bool VisitRows(db::RowCursor& cursor, const ExportRowVisitor& onRow, long long& rows,
               const std::vector<std::size_t>& order = {}) {
  for (const std::size_t i : order) {
    ++rows;
    if (!cursor.Seek(i) || !onRow(cursor)) return false;
  }
  if (!order.empty()) return true;
  do {
    ++rows;
    if (!onRow(cursor)) return false;
  } while (cursor.Next());
  return true;
}

void ForEachRowInPlace(const db::ListStatement& ls, const ListExportSource& source, const ExportRowVisitor& onRow) {
  ExportPager pager(ls, source);
  long long read = 0;
  for (int page = 0;; ++page) {
    // Kept rows leave the session free for what the visitor asks of it.
    bool kept = false;
    std::vector<std::size_t> order;
    std::unique_ptr<db::RowCursor> cursor = pager.Fetch(page, &kept, &order);
    long long rows = 0;
    if (cursor && !VisitRows(*cursor, onRow, rows, order)) return;
    read += rows;
    if (!pager.More(page, rows, read)) return;
  }
}

// The pages fetched one thread ahead of their rows' visitor, at most kAhead waiting.
// Rows that cannot be kept apart from their session are visited on the list's thread
// once the visitor has done with every page before them, as in place.
class PagePipe {
 public:
  static constexpr std::size_t kAhead = 2;

  PagePipe(const db::ListStatement& ls, const ListExportSource& source, const ExportRowVisitor& onRow,
           const OnListThread& onListThread)
      : pager_(ls, source), onRow_(onRow), onListThread_(onListThread) {
    fetcher_ = std::thread([this] { Fetch(); });
  }
  ~PagePipe() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    fetcher_.join();
  }

  // On the calling thread: every page's rows in order; what a page's fetch raised is
  // raised once the pages before it are visited.
  void Visit() {
    for (;;) {
      Page p;
      {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return !ready_.empty(); });
        p = std::move(ready_.front());
        ready_.pop_front();
        visiting_ = true;
      }
      cv_.notify_all();
      if (p.error) std::rethrow_exception(p.error);
      long long rows = 0;
      const bool goOn = !p.cursor || VisitRows(*p.cursor, onRow_, rows, p.order);
      p.cursor.reset();
      {
        std::lock_guard<std::mutex> lock(m_);
        visiting_ = false;
        stop_ = stop_ || !goOn;
      }
      cv_.notify_all();
      if (!goOn || p.last) return;
    }
  }

 private:
  struct Page {
    std::unique_ptr<db::RowCursor> cursor;  // kept rows, on the first
    std::vector<std::size_t> order;         // the rows' visiting order, when not as kept
    std::exception_ptr error;
    bool last = false;
  };

  // Nothing left for the visitor: the rows about to be visited here come after all of it.
  bool VisitorIdle() const { return ready_.empty() && !visiting_; }

  void Fetch() {
    long long read = 0;
    bool inPlace = false;  // the session's rows cannot be kept: one page at a time
    for (int page = 0;; ++page) {
      {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return stop_ || (inPlace ? VisitorIdle() : ready_.size() < kAhead); });
        if (stop_) return;
      }
      Page p;
      long long rows = 0;
      bool goOn = true;
      try {
        onListThread_([&] {
          bool kept = false;
          std::unique_ptr<db::RowCursor> cursor = pager_.Fetch(page, &kept, &p.order);
          if (!cursor) return;
          if (kept) {
            rows = static_cast<long long>(cursor->RowCount());
            p.cursor = std::move(cursor);
            return;
          }
          inPlace = true;
          {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait(lock, [&] { return stop_ || VisitorIdle(); });
            if (stop_) return;
          }
          goOn = VisitRows(*cursor, onRow_, rows);
        });
      } catch (...) {
        p.error = std::current_exception();
      }
      read += rows;
      const bool last = p.error || !goOn || !pager_.More(page, rows, read);
      p.last = last;
      {
        std::lock_guard<std::mutex> lock(m_);
        ready_.push_back(std::move(p));
      }
      cv_.notify_all();
      if (last) return;
    }
  }

  ExportPager pager_;
  const ExportRowVisitor& onRow_;
  const OnListThread& onListThread_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Page> ready_;
  bool stop_ = false, visiting_ = false;
  std::thread fetcher_;
};

}  // namespace

void ForEachExportRow(const ListExportSource& source, const ExportRowVisitor& onRow,
                      const OnListThread& onListThread) {
  const db::ListStatement ls = db::BuildStatementText(source.statement, source.values);
  if (!ls.error.empty()) throw soci::soci_error(ls.error);
  if (ls.sql.empty()) return;
  if (!onListThread) return ForEachRowInPlace(ls, source, onRow);
  PagePipe(ls, source, onRow, onListThread).Visit();
}

}  // namespace htmlayout
