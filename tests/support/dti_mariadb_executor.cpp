#include "support/dti_mariadb_executor.h"

#include <mysql.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

#include "support/dti_ext_command.h"

namespace qvtest {

namespace {

// Buffers up to this size are kept while a session is quiet.
constexpr size_t kKeepBytes = 256 * 1024;

bool IdentStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Errors of the client library (2000 on) and the server's own goodbyes that leave
// the link to the database dead: every later statement on it would fail the same way.
bool LinkLost(unsigned int err) {
  switch (err) {
    case 1053:  // the server is shutting down
    case 1927:  // the connection was killed
    case 2002:
    case 2003:
    case 2006:  // gone away
    case 2013:  // lost during the query
    case 2055:
      return true;
    default:
      return false;
  }
}

// The client takes statuses 21-40 for its own transport errors and would run
// the statement again; a server error must never look like one. A dead link to
// the database answers the status the client knows as the database unavailable,
// never the driver's text.
int32_t ServerStatus(unsigned int err) {
  if (LinkLost(err)) return kDtiDatabaseUnavailable;
  if (err == 0 || (err >= 21 && err <= 40)) return 1105;
  return static_cast<int32_t>(err);
}

// dti data type of a result column.
int DataType(const MYSQL_FIELD& f) {
  const bool unsigned_ = (f.flags & UNSIGNED_FLAG) != 0;
  switch (f.type) {
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
      return 3;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_NEWDATE:
      return 1;
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_YEAR:
      return unsigned_ ? 5 : 4;
    case MYSQL_TYPE_LONGLONG:
      return unsigned_ ? 7 : 6;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
      return 2;
    default:
      return 0;
  }
}

DtiValue DateCell(const MYSQL_TIME& t) {
  if (t.year == 0 && t.month == 0 && t.day == 0) return DtiValue::Null(1);
  return DtiValue::Date(static_cast<int>(t.year), static_cast<int>(t.month), static_cast<int>(t.day),
                        static_cast<int>(t.hour), static_cast<int>(t.minute), static_cast<int>(t.second), 1);
}

// A cell of the text protocol.
DtiValue TextCell(const char* text, unsigned long length, int type) {
  if (!text) return DtiValue::Null(type);
  const std::string s(text, length);
  switch (type) {
    case 1: {
      unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
      std::sscanf(s.c_str(), "%u-%u-%u %u:%u:%u", &y, &mo, &d, &h, &mi, &sec);
      MYSQL_TIME t{};
      t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = sec;
      return DateCell(t);
    }
    case 2:
      return DtiValue::Dbl(std::strtod(s.c_str(), nullptr), 2);
    case 5:
    case 7:
      return DtiValue::Int(static_cast<int64_t>(std::strtoull(s.c_str(), nullptr, 10)), type);
    case 4:
    case 6:
      return DtiValue::Int(std::strtoll(s.c_str(), nullptr, 10), type);
    default:
      return DtiValue::Str(s, type);
  }
}

// Storage of one bound value or one result column.
struct Slot {
  long long ll = 0;
  double d = 0;
  MYSQL_TIME t{};
  std::vector<char> text;
  my_bool is_null = 0;
  my_bool error = 0;
  unsigned long length = 0;
};

void BindValue(MYSQL_BIND& b, Slot& s, const DtiValue& v) {
  std::memset(&b, 0, sizeof b);
  if (v.null) {
    b.buffer_type = MYSQL_TYPE_NULL;
    return;
  }
  auto text = [&](const std::string& str, enum_field_types type) {
    s.text.assign(str.begin(), str.end());
    // An empty text keeps a buffer: without one the client library sends NULL.
    s.text.push_back('\0');
    s.length = static_cast<unsigned long>(str.size());
    b.buffer_type = type;
    b.buffer = s.text.data();
    b.buffer_length = s.length;
    b.length = &s.length;
  };
  switch (v.type) {
    case 0:
      text(std::string(1, static_cast<char>(v.i)), MYSQL_TYPE_STRING);
      break;
    case 1:
      text(v.s, MYSQL_TYPE_STRING);
      break;
    case 8:
      text(v.s, MYSQL_TYPE_NEWDECIMAL);
      break;
    case 7:
      s.d = v.d;
      b.buffer_type = MYSQL_TYPE_DOUBLE;
      b.buffer = &s.d;
      break;
    case 9:
      s.t = MYSQL_TIME{};
      s.t.year = static_cast<unsigned>(v.tm.tm_year + 1900);
      s.t.month = static_cast<unsigned>(v.tm.tm_mon + 1);
      s.t.day = static_cast<unsigned>(v.tm.tm_mday);
      s.t.hour = static_cast<unsigned>(v.tm.tm_hour);
      s.t.minute = static_cast<unsigned>(v.tm.tm_min);
      s.t.second = static_cast<unsigned>(v.tm.tm_sec);
      s.t.time_type = MYSQL_TIMESTAMP_DATETIME;
      b.buffer_type = MYSQL_TYPE_DATETIME;
      b.buffer = &s.t;
      break;
    case 4:  // unsigned long
    case 6:  // unsigned long long
      s.ll = v.i;
      b.buffer_type = MYSQL_TYPE_LONGLONG;
      b.buffer = &s.ll;
      b.is_unsigned = 1;
      break;
    default:  // short, int, long long
      s.ll = v.i;
      b.buffer_type = MYSQL_TYPE_LONGLONG;
      b.buffer = &s.ll;
      break;
  }
}

struct StmtCloser {
  void operator()(MYSQL_STMT* s) const { mysql_stmt_close(s); }
};
using Stmt = std::unique_ptr<MYSQL_STMT, StmtCloser>;

struct Failure {
  int32_t status;
  std::string message;
};

std::string TrimEnd(std::string s) {
  while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';')) s.pop_back();
  return s;
}

// True when the text holds `word` as a whole word (any case), quotes not skipped.
bool HasWord(const std::string& s, const char* word) {
  const size_t n = std::strlen(word);
  for (size_t i = 0; i + n <= s.size(); ++i) {
    if (i > 0 && IdentChar(s[i - 1])) continue;
    size_t k = 0;
    while (k < n && std::tolower(static_cast<unsigned char>(s[i + k])) == word[k]) ++k;
    if (k == n && (i + n == s.size() || !IdentChar(s[i + n]))) return true;
  }
  return false;
}

bool StartsWithWord(const std::string& s, const char* word) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  const size_t n = std::strlen(word);
  if (s.size() < i + n) return false;
  for (size_t k = 0; k < n; ++k)
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
  return s.size() == i + n || !IdentChar(s[i + n]);
}

// Where a statement's result goes as it is read: values for Run, or the reply
// bytes for Serve, written straight from the result bindings.
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  // The first result set's columns, once.
  virtual void Columns(const std::vector<DtiColumnSpec>& columns) = 0;
  // A row of `n` result slots (texts whole) of the columns given.
  virtual void Row(const Slot* slots, size_t n, const std::vector<DtiColumnSpec>& columns) = 0;
  virtual void Row(std::vector<DtiValue> values, const std::vector<DtiColumnSpec>& columns) = 0;
};

class ValueSink : public ResultSink {
 public:
  explicit ValueSink(DtiResultSet& r) : r_(r) {}
  void Columns(const std::vector<DtiColumnSpec>& columns) override { r_.columns = columns; }
  void Row(const Slot* slots, size_t n, const std::vector<DtiColumnSpec>& columns) override {
    std::vector<DtiValue> row;
    row.reserve(n);
    for (size_t c = 0; c < n; ++c) {
      const Slot& s = slots[c];
      const int type = columns[c].type;
      if (s.is_null) {
        row.push_back(DtiValue::Null(type));
        continue;
      }
      switch (type) {
        case 1: row.push_back(DateCell(s.t)); break;
        case 2: row.push_back(DtiValue::Dbl(s.d, 2)); break;
        case 4:
        case 5:
        case 6:
        case 7: row.push_back(DtiValue::Int(s.ll, type)); break;
        default: row.push_back(DtiValue::Str(std::string(s.text.data(), s.length), type));
      }
    }
    r_.rows.push_back(std::move(row));
  }
  void Row(std::vector<DtiValue> values, const std::vector<DtiColumnSpec>&) override {
    r_.rows.push_back(std::move(values));
  }

 private:
  DtiResultSet& r_;
};

// Works on a reply's rows on a thread of its own while later rows are still
// coming from the database: compresses them, or, for a reply that goes out
// uncompressed, enciphers them in place. Compressed, the part before the rows
// (status, message, row count, columns) goes in stored deflate blocks of a known
// size, written last: the row count is known only at the end. The rows follow as
// a deflate stream of their own; its blocks never refer back past their start,
// so the two join into one valid stream. Either way the rows' bytes have a known
// place in the reply, so a cipher moved on to that place enciphers them as they
// are made.
class RowWorker {
 public:
  // Rows of `content` from `rows_from` on are compressed into `out` from
  // `out_from` on with `zs` (ready for a new stream) and, with `cipher`, the
  // output enciphered; without `zs` they are enciphered in place.
  RowWorker(const unsigned char* content, size_t rows_from, z_stream* zs, DtiBytes* out, size_t out_from,
            std::unique_ptr<DtiStreamCipher> cipher)
      : content_(content),
        ready_(rows_from),
        done_(rows_from),
        zs_(zs),
        out_(out),
        out_at_(out_from),
        enciphered_(out_from),
        cipher_(std::move(cipher)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~RowWorker() { Stop(); }

  // Content up to `end` is written and stays where it is until Stop.
  void Hand(size_t end) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_ = end;
    }
    changed_.notify_one();
  }
  // Works through what was handed and ends the thread; from here on the
  // caller's thread owns `out` and may move the content.
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_one();
    thread_.join();
  }
  // After Stop: the rest of the content up to `end` (its address may have
  // changed), and the end of the stream; false when zlib failed on the way.
  bool Finish(unsigned char* content, size_t end) {
    content_ = content;
    if (!failed_) Work(done_, end, true);
    if (zs_) out_->resize(out_at_);
    return !failed_;
  }
  // The cipher, now past the rows.
  const DtiStreamCipher* cipher() const { return cipher_.get(); }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stop_ || (ready_ > done_ && !failed_); });
      const size_t end = ready_;
      if (end > done_ && !failed_) {
        lock.unlock();
        Work(done_, end, false);
        lock.lock();
        continue;
      }
      if (stop_) return;
    }
  }
  void Work(size_t from, size_t end, bool last) {
    if (!zs_) {
      cipher_->Crypt(const_cast<unsigned char*>(content_) + from, end - from);
      done_ = end;
      return;
    }
    const int flush = last ? Z_FINISH : Z_NO_FLUSH;
    zs_->next_in = const_cast<unsigned char*>(content_ + from);
    zs_->avail_in = static_cast<uInt>(end - from);
    for (;;) {
      const size_t room = std::max<size_t>(deflateBound(zs_, zs_->avail_in) + 64, 64 * 1024);
      if (out_->size() < out_at_ + room) out_->resize(std::max(out_->size() * 2, out_at_ + room));
      zs_->next_out = out_->data() + out_at_;
      zs_->avail_out = static_cast<uInt>(out_->size() - out_at_);
      const int r = deflate(zs_, flush);
      out_at_ = out_->size() - zs_->avail_out;
      if (flush == Z_FINISH ? r == Z_STREAM_END : zs_->avail_in == 0) break;
      if (r != Z_OK && r != Z_BUF_ERROR) {
        failed_ = true;  // never thrown on the worker's thread
        return;
      }
    }
    if (cipher_) {
      cipher_->Crypt(out_->data() + enciphered_, out_at_ - enciphered_);
      enciphered_ = out_at_;
    }
    done_ = end;
  }

  const unsigned char* content_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t ready_, done_;
  bool stop_ = false;
  bool failed_ = false;
  z_stream* zs_;
  DtiBytes* out_;
  size_t out_at_, enciphered_;
  std::unique_ptr<DtiStreamCipher> cipher_;
  std::thread thread_;
};

// The reply under construction, and the work on its rows once it has grown past
// a first chunk of them.
struct ReplyPipe {
  static constexpr size_t kChunk = 128 * 1024;
  DtiBytes& reply;         // flag byte, then the content
  size_t compress_from;    // 0: never compressed
  z_stream* zs = nullptr;  // ready for a new stream
  DtiBytes* packed = nullptr;
  DtiStreamCipher* cipher = nullptr;  // the reply goes out enciphered with it
  size_t rows_from = 0;               // where the rows begin in `reply`
  std::unique_ptr<RowWorker> worker{};
  bool stopped = false;  // the worker has stopped; the rest is done at the end
  size_t handed = 0;

  // The stored blocks that carry `n` bytes.
  static size_t StoredSize(size_t n) { return n + 5 * ((n + 65534) / 65535); }

  void ColumnsWritten() {
    Abandon();
    rows_from = reply.size();
  }
  // Before a row of at most `bound` bytes is written: the content must not move
  // while the worker reads it.
  void BeforeRow(size_t bound) {
    if (worker && !stopped && reply.size() + bound > reply.capacity()) {
      worker->Stop();
      stopped = true;
    }
  }
  void AfterRow() {
    const size_t n = reply.size();
    if (stopped || n - (worker ? handed : rows_from) < kChunk) return;
    if (!worker) {
      if (compress_from) {
        if (n - 1 < compress_from || deflateReset(zs) != Z_OK) return;
        packed->resize(0);
        const size_t at = 1 + StoredSize(rows_from - 1);
        worker = std::make_unique<RowWorker>(reply.data(), rows_from, zs, packed, at,
                                             cipher ? cipher->Ahead(at) : nullptr);
      } else if (cipher) {
        worker = std::make_unique<RowWorker>(reply.data(), rows_from, nullptr, nullptr, 0, cipher->Ahead(rows_from));
      } else {
        return;
      }
    }
    worker->Hand(n);
    handed = n;
  }
  // The rows are thrown away (an error, or columns written anew).
  void Abandon() {
    worker.reset();
    stopped = false;
    handed = 0;
  }
  // Once the reply is whole: true when it was finished here (it is then in
  // `reply`, compressed and enciphered as asked, and its other buffer in `packed`).
  bool Complete() {
    if (!worker) return false;
    worker->Stop();
    if (!worker->Finish(reply.data(), reply.size())) {
      worker.reset();
      return false;  // compressed whole at the end instead
    }
    if (!compress_from) {
      reply[0] = 0;
      cipher->Crypt(reply.data(), rows_from);
      cipher->Become(*worker->cipher());
      worker.reset();
      return true;
    }
    DtiBytes& out = *packed;
    out[0] = 1;
    // The part before the rows, in stored blocks, now that its row count is in.
    unsigned char* p = out.data() + 1;
    for (size_t at = 1; at < rows_from;) {
      const size_t n = std::min<size_t>(65535, rows_from - at);
      *p++ = 0;  // not the last block, stored; the rest of the byte is padding
      *p++ = static_cast<unsigned char>(n);
      *p++ = static_cast<unsigned char>(n >> 8);
      *p++ = static_cast<unsigned char>(~n);
      *p++ = static_cast<unsigned char>(~n >> 8);
      std::memcpy(p, reply.data() + at, n);
      p += n;
      at += n;
    }
    if (cipher) {
      cipher->Crypt(out.data(), static_cast<size_t>(p - out.data()));
      cipher->Become(*worker->cipher());
    }
    worker.reset();
    std::swap(reply, out);
    return true;
  }
};

class WireSink : public ResultSink {
 public:
  WireSink(DtiReplyWriter& w, ReplyPipe& pipe) : w_(w), pipe_(pipe) {}
  void Columns(const std::vector<DtiColumnSpec>& columns) override {
    pipe_.Abandon();
    w_.Columns(columns);
    pipe_.ColumnsWritten();
  }
  void Row(const Slot* slots, size_t n, const std::vector<DtiColumnSpec>& columns) override {
    size_t bound = 0;
    for (size_t c = 0; c < n; ++c) bound += 10 + (slots[c].is_null ? 0 : slots[c].length);
    pipe_.BeforeRow(bound);
    for (size_t c = 0; c < n; ++c) {
      const Slot& s = slots[c];
      if (s.is_null) {
        w_.NullCell();
        continue;
      }
      switch (columns[c].type) {
        case 1:
          // A zero date has no broken-down time.
          if (s.t.year == 0 && s.t.month == 0 && s.t.day == 0) {
            w_.NullCell();
          } else {
            const int f[6] = {static_cast<int>(s.t.year) - 1900, static_cast<int>(s.t.month) - 1,
                              static_cast<int>(s.t.day),         static_cast<int>(s.t.hour),
                              static_cast<int>(s.t.minute),      static_cast<int>(s.t.second)};
            w_.DateCell(f);
          }
          break;
        case 2: w_.DoubleCell(s.d); break;
        case 4:
        case 5: w_.Int32Cell(static_cast<uint32_t>(s.ll)); break;
        case 6:
        case 7: w_.Int64Cell(static_cast<uint64_t>(s.ll)); break;
        default: w_.TextCell(s.text.data(), s.length);
      }
    }
    pipe_.AfterRow();
  }
  void Row(std::vector<DtiValue> values, const std::vector<DtiColumnSpec>& columns) override {
    size_t bound = 0;
    for (const DtiValue& v : values) bound += 10 + v.s.size();
    pipe_.BeforeRow(bound);
    for (size_t c = 0; c < values.size(); ++c) w_.Cell(columns[c].type, values[c]);
    pipe_.AfterRow();
  }

 private:
  DtiReplyWriter& w_;
  ReplyPipe& pipe_;
};

}  // namespace

MariadbTarget MariadbTarget::FromDevDb(const std::string& folder, const std::string& database) {
  MariadbTarget t;
  t.socket = FirstLine(folder + "/socket");
  t.password = FirstLine(folder + "/root.pw");
  t.port = std::atoi(FirstLine(folder + "/port").c_str());
  t.database = database;
  if (t.socket.empty()) throw std::runtime_error("no private MariaDB in " + folder);
  return t;
}

MariadbPlaceholders ConvertPlaceholders(const std::string& sql) {
  MariadbPlaceholders r;
  const size_t n = sql.size();
  size_t i = 0;
  auto copy_to = [&](size_t end) {
    r.sql.append(sql, i, end - i);
    i = end;
  };
  while (i < n) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`') {
      size_t j = i + 1;
      while (j < n) {
        if (sql[j] == '\\' && c != '`') {
          j += 2;
          continue;
        }
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) {  // doubled quote
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      copy_to(std::min(n, j + 1));
    } else if ((c == '-' && i + 1 < n && sql[i + 1] == '-' &&
                (i + 2 >= n || std::isspace(static_cast<unsigned char>(sql[i + 2])))) ||
               c == '#') {
      const size_t e = sql.find('\n', i);
      copy_to(e == std::string::npos ? n : e);
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const size_t e = sql.find("*/", i + 2);
      copy_to(e == std::string::npos ? n : e + 2);
    } else if (c == '?') {
      r.names.emplace_back();
      r.sql += '?';
      ++i;
    } else if (c == ':' && i + 1 < n && IdentStart(sql[i + 1]) &&
               (i == 0 || (sql[i - 1] != ':' && !IdentChar(sql[i - 1])))) {
      size_t j = i + 1;
      while (j < n && IdentChar(sql[j])) ++j;
      r.names.push_back(sql.substr(i + 1, j - i - 1));
      r.sql += '?';
      i = j;
    } else {
      r.sql += c;
      ++i;
    }
  }
  return r;
}

namespace {

// What a request does to the session's transaction.
enum class TxKind { kOther, kBegin, kCommit, kRollback };

TxKind TxKindOf(const DtiRequest& q) {
  switch (q.command) {
    case 1: return TxKind::kBegin;
    case 2: return TxKind::kCommit;
    case 3: return TxKind::kRollback;
    default: break;
  }
  const std::string text = TrimEnd(q.sql);
  if (StartsWithWord(text, "start") && HasWord(text, "transaction")) return TxKind::kBegin;
  if (StartsWithWord(text, "begin")) return TxKind::kBegin;
  if (StartsWithWord(text, "commit")) return TxKind::kCommit;
  if (StartsWithWord(text, "rollback") && !HasWord(text, "to")) return TxKind::kRollback;
  return TxKind::kOther;
}

}  // namespace

struct DtiMariadbExecutor::Impl {
  MYSQL* db = nullptr;
  MariadbTarget target;
  // Requests run again on each new link before anything else.
  std::vector<DtiRequest> setup;
  bool dead = false;        // the link failed: a new one is opened for the next request
  bool in_trans = false;    // a transaction was open after the last request that answered
  bool trans_lost = false;  // it was open on a link that died, and the client has not ended it

  // Opens the link; throws std::runtime_error when it cannot.
  void Connect() {
    // mysql_init would initialise the library on first use, which is not safe
    // when two connections of the peer open at once.
    static std::once_flag library;
    std::call_once(library, [] { mysql_library_init(0, nullptr, nullptr); });
    db = mysql_init(nullptr);
    if (!db) throw std::runtime_error("mysql_init failed");
    mysql_options(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    unsigned int timeout = 10;
    mysql_options(db, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    my_bool no_infile = 0;
    mysql_options(db, MYSQL_OPT_LOCAL_INFILE, &no_infile);
    const MariadbTarget& t = target;
    const bool by_socket = !t.socket.empty();
    if (!mysql_real_connect(db, by_socket ? nullptr : t.host.c_str(), t.user.c_str(), t.password.c_str(),
                            t.database.empty() ? nullptr : t.database.c_str(),
                            by_socket ? 0 : static_cast<unsigned>(t.port), by_socket ? t.socket.c_str() : nullptr,
                            CLIENT_MULTI_RESULTS)) {
      std::string m = mysql_error(db);
      mysql_close(db);
      db = nullptr;
      throw std::runtime_error("cannot connect to the database: " + m);
    }
  }

  void Drop() {
    if (db) mysql_close(db);
    db = nullptr;
  }

  // A new link in place of a dead one, set up as the session's first was.
  bool Relink() {
    Drop();
    try {
      Connect();
      for (const DtiRequest& q : setup) {
        DtiResultSet ignored;
        ValueSink sink(ignored);
        Execute(q, sink);
      }
    } catch (const Failure&) {
      Drop();
      return false;
    } catch (const std::exception&) {
      Drop();
      return false;
    }
    dead = in_trans = false;
    return true;
  }

  static Failure Fail(unsigned int err, const char* message) {
    const int32_t status = ServerStatus(err);
    if (status == kDtiDatabaseUnavailable) return {status, kDtiDatabaseUnavailableText};
    return {status, message};
  }
  Failure Error() const { return Fail(mysql_errno(db), mysql_error(db)); }
  static Failure Error(MYSQL_STMT* st) { return Fail(mysql_stmt_errno(st), mysql_stmt_error(st)); }

  void Query(const std::string& sql) {
    if (mysql_real_query(db, sql.data(), sql.size()) != 0) throw Error();
    // Drain every result so the connection is ready for the next statement.
    do {
      if (MYSQL_RES* res = mysql_store_result(db)) mysql_free_result(res);
    } while (mysql_next_result(db) == 0);
    if (mysql_errno(db)) throw Error();
  }

  // Reads the current result set of a prepared statement row by row, as the
  // server sends it: texts land in buffers kept per column that grow to the
  // longest cell seen, so no cell costs an allocation of its own.
  void ReadRows(MYSQL_STMT* st, ResultSink& sink, bool first, int64_t& rows) {
    MYSQL_RES* meta = mysql_stmt_result_metadata(st);
    if (!meta) throw Error(st);
    struct Free {
      MYSQL_RES* m;
      ~Free() { mysql_free_result(m); }
    } free_meta{meta};
    const unsigned n = mysql_num_fields(meta);
    MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    if (first) {
      columns_.clear();
      for (unsigned c = 0; c < n; ++c) columns_.push_back({fields[c].name, DataType(fields[c])});
      sink.Columns(columns_);
    }
    // Rows of a later run or result set are taken as they are, in the first one's columns.
    const size_t width = std::min<size_t>(n, columns_.size());
    binds_.assign(n, MYSQL_BIND{});
    if (slots_.size() < n) slots_.resize(n);
    for (unsigned c = 0; c < n; ++c) {
      MYSQL_BIND& b = binds_[c];
      Slot& s = slots_[c];
      b.is_null = &s.is_null;
      b.error = &s.error;
      b.length = &s.length;
      switch (DataType(fields[c])) {
        case 1:
          b.buffer_type = MYSQL_TYPE_DATETIME;
          b.buffer = &s.t;
          break;
        case 2:
          b.buffer_type = MYSQL_TYPE_DOUBLE;
          b.buffer = &s.d;
          break;
        case 4:
        case 5:
        case 6:
        case 7:
          b.buffer_type = MYSQL_TYPE_LONGLONG;
          b.buffer = &s.ll;
          b.is_unsigned = (fields[c].flags & UNSIGNED_FLAG) != 0;
          break;
        default:
          if (s.text.size() < 64) s.text.resize(std::clamp<size_t>(fields[c].length + 1, 64, 4096));
          b.buffer_type = MYSQL_TYPE_STRING;
          b.buffer = s.text.data();
          b.buffer_length = static_cast<unsigned long>(s.text.size());
          break;
      }
    }
    if (n && mysql_stmt_bind_result(st, binds_.data()) != 0) throw Error(st);
    for (;;) {
      const int rc = mysql_stmt_fetch(st);
      if (rc == MYSQL_NO_DATA) break;
      if (rc == 1) throw Error(st);
      bool rebind = false;
      for (unsigned c = 0; c < n; ++c) {
        Slot& s = slots_[c];
        MYSQL_BIND& b = binds_[c];
        if (s.is_null || b.buffer_type != MYSQL_TYPE_STRING || s.length <= b.buffer_length) continue;
        // Longer than the buffer: the rest comes whole into a larger one, which
        // the following rows use.
        s.text.resize(s.length);
        MYSQL_BIND whole{};
        whole.buffer_type = MYSQL_TYPE_STRING;
        whole.buffer = s.text.data();
        whole.buffer_length = s.length;
        if (mysql_stmt_fetch_column(st, &whole, c, 0) != 0) throw Error(st);
        b.buffer = s.text.data();
        b.buffer_length = static_cast<unsigned long>(s.text.size());
        rebind = true;
      }
      if (rebind && mysql_stmt_bind_result(st, binds_.data()) != 0) throw Error(st);
      sink.Row(slots_.data(), width, columns_);
      ++rows;
    }
    mysql_stmt_free_result(st);
  }

  // A statement that the server cannot prepare, run as text (it has no values).
  int64_t RunText(const std::string& sql, ResultSink& sink) {
    if (mysql_real_query(db, sql.data(), sql.size()) != 0) throw Error();
    bool first = true;
    int64_t changed = 0, rows = 0;
    do {
      MYSQL_RES* res = mysql_store_result(db);
      if (res) {
        if (first) {
          const unsigned n = mysql_num_fields(res);
          MYSQL_FIELD* fields = mysql_fetch_fields(res);
          columns_.clear();
          for (unsigned c = 0; c < n; ++c) columns_.push_back({fields[c].name, DataType(fields[c])});
          sink.Columns(columns_);
          while (MYSQL_ROW row = mysql_fetch_row(res)) {
            unsigned long* lengths = mysql_fetch_lengths(res);
            std::vector<DtiValue> cells;
            for (unsigned c = 0; c < n; ++c) cells.push_back(TextCell(row[c], lengths[c], columns_[c].type));
            sink.Row(std::move(cells), columns_);
            ++rows;
          }
          first = false;
        }
        mysql_free_result(res);
      } else if (mysql_field_count(db) == 0) {
        changed += static_cast<int64_t>(mysql_affected_rows(db));
      }
    } while (mysql_next_result(db) == 0);
    if (mysql_errno(db)) throw Error();
    return first ? changed : rows;
  }

  // Runs one statement with its values; vectors give one execution per element.
  // Returns the rows answered, or the rows changed when no result set came.
  int64_t RunStatement(const std::string& text, const DtiRequest& q, ResultSink& sink) {
    const MariadbPlaceholders ph = ConvertPlaceholders(text);
    Stmt st;
    auto prepare = [&] {
      st.reset(mysql_stmt_init(db));
      if (!st) throw Error();
      return mysql_stmt_prepare(st.get(), ph.sql.data(), ph.sql.size()) == 0;
    };
    if (!prepare()) {
      if (mysql_stmt_errno(st.get()) == 1295 && ph.names.empty() && q.uses.empty() && q.vector_uses.empty())
        return RunText(text, sink);
      throw Error(st.get());
    }
    // MariaDB (10.11 at least) answers wrong rows when it executes a prepared read
    // again whose view or derived table selects a correlated subquery that the outer
    // query filters or groups on: each run of a read gets a statement of its own.
    const bool fresh_each_run = HasWord(text, "select");

    // Parameters are the distinct names; a "?" of the text is a parameter of its own.
    std::vector<std::string> params;
    std::vector<size_t> param_of;
    for (const auto& name : ph.names) {
      auto it = name.empty() ? params.end() : std::find(params.begin(), params.end(), name);
      if (it == params.end()) {
        params.push_back(name);
        param_of.push_back(params.size() - 1);
      } else {
        param_of.push_back(static_cast<size_t>(it - params.begin()));
      }
    }

    size_t runs;
    try {
      runs = DtiRuns(q);
    } catch (const DtiBindError& e) {
      throw Failure{1210, e.what()};
    }
    if (runs == 0) return 0;

    int64_t changed = 0, rows = 0;
    bool have_columns = false;
    // Bindings and their storage serve every run.
    std::vector<MYSQL_BIND> binds(ph.names.size());
    std::vector<Slot> slots(ph.names.size());
    std::vector<const DtiValue*> value;
    for (size_t k = 0; k < runs; ++k) {
      if (k > 0 && fresh_each_run && !prepare()) throw Error(st.get());
      try {
        value = DtiBindValues(q, k, params);
      } catch (const DtiBindError& e) {
        throw Failure{1210, e.what()};
      }
      for (size_t p = 0; p < params.size(); ++p)
        if (!value[p])
          throw Failure{1210, "no value for parameter " + (params[p].empty() ? "?" : ":" + params[p])};

      for (size_t i = 0; i < ph.names.size(); ++i) BindValue(binds[i], slots[i], *value[param_of[i]]);
      if (!binds.empty() && mysql_stmt_bind_param(st.get(), binds.data()) != 0) throw Error(st.get());
      if (mysql_stmt_execute(st.get()) != 0) throw Error(st.get());

      // The first result set with columns answers (a CALL may send several).
      bool taken = false;
      for (;;) {
        if (mysql_stmt_field_count(st.get()) > 0) {
          if (taken) {
            mysql_stmt_free_result(st.get());
          } else {
            ReadRows(st.get(), sink, !have_columns, rows);
            have_columns = taken = true;
          }
        } else {
          const my_ulonglong a = mysql_stmt_affected_rows(st.get());
          if (a != static_cast<my_ulonglong>(-1)) changed += static_cast<int64_t>(a);
        }
        const int next_rc = mysql_stmt_next_result(st.get());
        if (next_rc > 0) throw Error(st.get());
        if (next_rc != 0) break;
      }
    }
    return have_columns ? rows : changed;
  }

  // Runs a request, paged when its text asks for it.
  int64_t Execute(const DtiRequest& q, ResultSink& sink) {
    static const std::regex kPaging(
        R"(^\s*SET\s+@sys_page_no\s*=\s*(-?\d+)\s*,\s*@sys_page_size\s*=\s*(\d+)\s*,\s*@sys_calc_rows\s*=\s*([01])\s*;)",
        std::regex::icase);
    if (std::optional<DtiResultSet> ext = RunExtCommand(q, [this](const DtiRequest& st) {
          DtiResultSet r;
          ValueSink values(r);
          r.row_count = RunStatement(st.sql, st, values);
          return r;
        })) {
      if (ext->status != 0) throw Failure{ext->status, ext->message};
      if (!ext->columns.empty()) sink.Columns(ext->columns);
      for (auto& row : ext->rows) sink.Row(std::move(row), ext->columns);
      return ext->row_count >= 0 ? ext->row_count : static_cast<int64_t>(ext->rows.size());
    }
    std::string text = q.sql;
    if (q.procedure && !StartsWithWord(text, "call")) text = "CALL " + text;
    std::smatch m;
    // the pattern is tried at every position of a text: only a SET can match
    if (!StartsWithWord(text, "set") || !std::regex_search(text, m, kPaging)) return RunStatement(text, q, sink);

    const long long page = std::max(0LL, std::atoll(m[1].str().c_str()));
    const long long size = std::atoll(m[2].str().c_str());
    const bool calc = m[3].str() == "1";
    Query("SET @sys_page_no=" + std::to_string(page) + ",@sys_page_size=" + std::to_string(size) +
          ",@sys_calc_rows=" + (calc ? "1" : "0"));
    std::string body = TrimEnd(m.suffix().str());
    if (!StartsWithWord(body, "select")) return RunStatement(body, q, sink);  // a procedure pages itself
    size_t at = body.find_first_not_of(" \t\r\n") + 6;
    if (calc) body.insert(at, " SQL_CALC_FOUND_ROWS");
    body += " LIMIT " + std::to_string(page * size) + "," + std::to_string(size);
    const int64_t rows = RunStatement(body, q, sink);
    if (calc) Query("SET @sys_found_rows=FOUND_ROWS()");
    return rows;
  }

  // The first result set's columns; result bindings and their buffers, kept
  // from reply to reply.
  std::vector<DtiColumnSpec> columns_;
  std::vector<MYSQL_BIND> binds_;
  std::vector<Slot> slots_;
  // The reply being compressed, and the compressor, made once.
  DtiBytes packed_;
  size_t largest_ = 0;  // the largest reply content since Release
  z_stream zs_{};
  bool zs_ready_ = false;
};

DtiMariadbExecutor::DtiMariadbExecutor(const MariadbTarget& t) : impl_(std::make_unique<Impl>()) {
  impl_->target = t;
  impl_->Connect();
}

DtiMariadbExecutor::~DtiMariadbExecutor() {
  if (impl_ && impl_->zs_ready_) deflateEnd(&impl_->zs_);
  if (impl_ && impl_->db) mysql_close(impl_->db);
}

void DtiMariadbExecutor::Exec(const std::string& sql) {
  std::lock_guard<std::mutex> lock(mutex_);
  try {
    impl_->Query(sql);
  } catch (const Failure& f) {
    throw std::runtime_error(f.message);
  }
}

std::pair<int, std::string> DtiMariadbExecutor::Prepare(const std::string& sql) {
  std::lock_guard<std::mutex> lock(mutex_);
  const MariadbPlaceholders ph = ConvertPlaceholders(sql);
  Stmt st(mysql_stmt_init(impl_->db));
  if (mysql_stmt_prepare(st.get(), ph.sql.data(), ph.sql.size()) != 0)
    return {static_cast<int>(mysql_stmt_errno(st.get())), mysql_stmt_error(st.get())};
  return {0, ""};
}

bool DtiMariadbExecutor::MayRun(const DtiRequest& q, int32_t& refusal) {
  Impl& m = *impl_;
  refusal = kDtiDatabaseUnavailable;
  if ((m.dead || !m.db) && !m.Relink()) return false;
  if (!m.trans_lost) return refusal = 0, true;
  // What the transaction did went with the dead link: nothing of it may run on the
  // new one as if it stood alone. Its end is answered, a new one may begin.
  switch (TxKindOf(q)) {
    case TxKind::kBegin:
      m.trans_lost = false;
      refusal = 0;
      return true;
    case TxKind::kRollback:
      m.trans_lost = false;
      refusal = 0;
      return false;
    case TxKind::kCommit:
      m.trans_lost = false;
      return false;
    case TxKind::kOther:
      return false;
  }
  return false;
}

void DtiMariadbExecutor::AfterRun(const DtiRequest& q, int32_t status) {
  Impl& m = *impl_;
  if (status == kDtiDatabaseUnavailable) {
    // A COMMIT or ROLLBACK that died ended the transaction either way; the client
    // reads back what a lost COMMIT left.
    m.trans_lost = m.trans_lost || (m.in_trans && TxKindOf(q) == TxKind::kOther);
    m.in_trans = false;
    m.dead = true;
    m.Drop();
    return;
  }
  // Error replies carry no server status: the last one stands.
  if (status == 0 && m.db) m.in_trans = (m.db->server_status & SERVER_STATUS_IN_TRANS) != 0;
}

int32_t DtiMariadbExecutor::KeepSessionSetup(const DtiRequest& setup) {
  impl_->setup.push_back(setup);
  return Run(setup).status;
}

DtiResultSet DtiMariadbExecutor::Run(const DtiRequest& q) {
  int32_t refusal = 0;
  if (!MayRun(q, refusal))
    return refusal ? DtiResultSet::Error(refusal, kDtiDatabaseUnavailableText) : DtiResultSet::Affected(0);
  DtiResultSet r;
  ValueSink sink(r);
  try {
    r.row_count = impl_->Execute(q, sink);
  } catch (const Failure& f) {
    AfterRun(q, f.status);
    return DtiResultSet::Error(f.status, f.message);
  } catch (const std::exception& e) {
    AfterRun(q, 1105);
    return DtiResultSet::Error(1105, e.what());
  }
  AfterRun(q, 0);
  return r;
}

DtiBytes DtiMariadbExecutor::Serve(const DtiBytes& body) {
  DtiBytes reply;
  Serve(body, reply);
  return reply;
}

void DtiMariadbExecutor::Serve(const DtiBytes& body, DtiBytes& reply) {
  ServeInto(body, reply, nullptr);
}

void DtiMariadbExecutor::Serve(const DtiBytes& body, DtiBytes& reply, DtiStreamCipher& cipher) {
  ServeInto(body, reply, &cipher);
}

void DtiMariadbExecutor::ServeInto(const DtiBytes& body, DtiBytes& reply, DtiStreamCipher* cipher) {
  std::lock_guard<std::mutex> lock(mutex_);
  DtiRequest q;
  try {
    q = DecodeDtiRequest(body);
  } catch (const std::exception& e) {
    reply = EncodeDtiReply(DtiResultSet::Error(1105, e.what()));
    if (cipher) cipher->Crypt(reply.data(), reply.size());
    return;
  }
  int32_t refusal = 0;
  const bool may_run = MayRun(q, refusal);
  if (q.command >= 1 && q.command <= 3) {
    static const char* kSql[] = {"", "START TRANSACTION", "COMMIT", "ROLLBACK"};
    int32_t status = may_run ? 0 : refusal;
    std::string message = status ? kDtiDatabaseUnavailableText : "";
    if (may_run) {
      try {
        impl_->Query(kSql[q.command]);
      } catch (const Failure& f) {
        status = f.status;
        message = f.message;
      }
      AfterRun(q, status);
    }
    reply.clear();
    for (int i = 0; i < 4; ++i)
      reply.push_back(static_cast<unsigned char>(static_cast<uint32_t>(status) >> (8 * i)));
    for (int i = 0; i < 4; ++i) reply.push_back(static_cast<unsigned char>(message.size() >> (8 * i)));
    reply.insert(reply.end(), message.begin(), message.end());
    if (cipher) cipher->Crypt(reply.data(), reply.size());
    return;
  }
  // The content goes after the flag byte, straight from the result bindings.
  if (reply.capacity() < kReplyReserve) reply.reserve(kReplyReserve);
  z_stream& zs = impl_->zs_;
  if (compress_from_ && !impl_->zs_ready_) {
    // Replies go over loopback: speed counts for more than the last few per cent of size.
    if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2 failed");
    impl_->zs_ready_ = true;
  }
  DtiBytes& packed = impl_->packed_;
  if (compress_from_ && packed.capacity() < kReplyReserve) packed.reserve(kReplyReserve);
  DtiReplyWriter w(reply, 1);
  ReplyPipe pipe{reply, compress_from_, &zs, &packed, cipher};
  WireSink sink(w, pipe);
  if (!may_run) {
    if (refusal)
      w.Error(refusal, kDtiDatabaseUnavailableText);
    else
      w.Finish(0);
  } else {
    int32_t status = 0;
    try {
      w.Finish(impl_->Execute(q, sink));
    } catch (const Failure& f) {
      pipe.Abandon();
      w.Error(status = f.status, f.message);
    } catch (const std::exception& e) {
      pipe.Abandon();
      w.Error(status = 1105, e.what());
    }
    AfterRun(q, status);
  }
  const size_t content = reply.size() - 1;
  impl_->largest_ = std::max(impl_->largest_, content);
  if (pipe.Complete()) return;
  if (!compress_from_ || content < compress_from_) {
    reply[0] = 0;
    if (cipher) cipher->Crypt(reply.data(), reply.size());
    return;
  }
  deflateReset(&zs);
  packed.resize(1 + deflateBound(&zs, static_cast<uLong>(content)));
  packed[0] = 1;
  zs.next_in = reply.data() + 1;
  zs.avail_in = static_cast<uInt>(content);
  zs.next_out = packed.data() + 1;
  zs.avail_out = static_cast<uInt>(packed.size() - 1);
  deflate(&zs, Z_FINISH);
  packed.resize(packed.size() - zs.avail_out);
  if (cipher) cipher->Crypt(packed.data(), packed.size());
  // Both buffers stay: the reply's turns into the next compression's.
  std::swap(reply, packed);
}

bool DtiMariadbExecutor::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  bool large = impl_->largest_ > kKeepBytes;
  for (const Slot& s : impl_->slots_) large = large || s.text.size() > kKeepBytes;
  impl_->largest_ = 0;
  if (!large) return false;
  DtiBytes().swap(impl_->packed_);
  if (impl_->zs_ready_) deflateEnd(&impl_->zs_);
  impl_->zs_ready_ = false;
  impl_->zs_ = z_stream{};
  // Result buffers are rebound at each statement; the usual small ones stay.
  for (Slot& s : impl_->slots_)
    if (s.text.size() > 4096) std::vector<char>().swap(s.text);
  return true;
}

std::function<DtiBytes(const DtiBytes&)> DtiMariadbExecutor::Handler() {
  return [this](const DtiBytes& body) { return Serve(body); };
}

}  // namespace qvtest
