#include "support/dti_messages.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace qvtest {

namespace {

void PutLE(DtiBytes& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutString(DtiBytes& out, const std::string& s) {
  PutLE(out, s.size(), 4);
  out.insert(out.end(), s.begin(), s.end());
}

class Reader {
 public:
  Reader(const unsigned char* p, size_t n) : p_(p), n_(n) {}
  uint64_t LE(int bytes) {
    Need(bytes);
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p_[pos_ + i]) << (8 * i);
    pos_ += bytes;
    return v;
  }
  unsigned char Byte() { return static_cast<unsigned char>(LE(1)); }
  int32_t I32() { return static_cast<int32_t>(LE(4)); }
  std::string String() {
    const int32_t n = I32();
    if (n <= 0) return std::string();
    Need(static_cast<size_t>(n));
    std::string s(reinterpret_cast<const char*>(p_ + pos_), static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return s;
  }
  bool AtEnd() const { return pos_ == n_; }

 private:
  void Need(size_t k) {
    if (n_ - pos_ < k) throw std::runtime_error("dti request too short");
  }
  const unsigned char* p_;
  size_t n_;
  size_t pos_ = 0;
};

// One value in the encoding of an exchange type.
void ReadUseValue(Reader& r, DtiValue& v) {
  switch (v.type) {
    case 0: v.i = static_cast<char>(r.Byte()); break;
    case 1:
    case 8: v.s = r.String(); break;
    case 2:
    case 3: v.i = r.I32(); break;
    case 4: v.i = static_cast<uint32_t>(r.LE(4)); break;
    case 5:
    case 6: v.i = static_cast<int64_t>(r.LE(8)); break;
    case 7: {
      uint64_t bits = r.LE(8);
      std::memcpy(&v.d, &bits, 8);
      break;
    }
    case 9:
      v.tm.tm_year = r.I32();
      v.tm.tm_mon = r.Byte();
      v.tm.tm_mday = r.Byte();
      v.tm.tm_hour = r.Byte();
      v.tm.tm_min = r.Byte();
      v.tm.tm_sec = r.Byte();
      break;
    default: throw std::runtime_error("dti request with an unknown exchange type");
  }
}

}  // namespace

std::string DtiValue::Text() const {
  std::string t = std::to_string(type) + ":";
  if (null) return t + "null";
  switch (type) {
    case 0: return t + std::string(1, static_cast<char>(i));
    case 1:
    case 8: return t + s;
    case 4: return t + std::to_string(static_cast<uint32_t>(i));
    case 6: return t + std::to_string(static_cast<uint64_t>(i));
    case 7: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.17g", d);
      return t + buf;
    }
    case 9: {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min,
                    tm.tm_sec);
      return t + buf;
    }
    default: return t + std::to_string(i);
  }
}

DtiValue DtiValue::Null(int type) {
  DtiValue v;
  v.type = type;
  v.null = true;
  return v;
}
DtiValue DtiValue::Str(std::string s, int type) {
  DtiValue v;
  v.type = type;
  v.s = std::move(s);
  return v;
}
DtiValue DtiValue::Int(int64_t i, int type) {
  DtiValue v;
  v.type = type;
  v.i = i;
  return v;
}
DtiValue DtiValue::Dbl(double d, int type) {
  DtiValue v;
  v.type = type;
  v.d = d;
  return v;
}
DtiValue DtiValue::Date(int year, int month, int day, int hour, int minute, int second, int type) {
  DtiValue v;
  v.type = type;
  v.tm.tm_year = year - 1900;
  v.tm.tm_mon = month - 1;
  v.tm.tm_mday = day;
  v.tm.tm_hour = hour;
  v.tm.tm_min = minute;
  v.tm.tm_sec = second;
  return v;
}

std::vector<std::string> DtiRequest::UseTexts() const {
  std::vector<std::string> out;
  for (const auto& u : uses) out.push_back(u.name + "=" + u.value.Text());
  return out;
}

DtiBytes RawInflate(const unsigned char* data, size_t n) {
  z_stream zs{};
  if (inflateInit2(&zs, -15) != Z_OK) throw std::runtime_error("inflateInit2");
  DtiBytes out;
  unsigned char buf[65536];
  zs.next_in = const_cast<unsigned char*>(data);
  zs.avail_in = static_cast<uInt>(n);
  int r;
  do {
    zs.next_out = buf;
    zs.avail_out = sizeof buf;
    r = inflate(&zs, Z_NO_FLUSH);
    out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
    if (r != Z_OK && r != Z_STREAM_END) {
      inflateEnd(&zs);
      throw std::runtime_error("bad deflate data");
    }
    if (r == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      inflateEnd(&zs);
      throw std::runtime_error("deflate data without end");
    }
  } while (r != Z_STREAM_END);
  inflateEnd(&zs);
  return out;
}

DtiBytes RawDeflate(const DtiBytes& in, bool finish) {
  z_stream zs{};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  DtiBytes out(deflateBound(&zs, in.size()) + 64);
  zs.next_in = const_cast<unsigned char*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  // A sync flush ends on a byte boundary without the final block.
  deflate(&zs, finish ? Z_FINISH : Z_SYNC_FLUSH);
  out.resize(out.size() - zs.avail_out);
  deflateEnd(&zs);
  return out;
}

DtiRequest DecodeDtiRequest(const DtiBytes& body) {
  DtiRequest q;
  if (body.empty()) throw std::runtime_error("empty dti request");
  q.command = body[0];
  q.body_size = body.size() - 1;
  if (q.command >= 1 && q.command <= 3) {
    if (body.size() != 1) throw std::runtime_error("dti command with a body");
    return q;
  }
  DtiBytes plain;
  const unsigned char* p = body.data() + 1;
  size_t n = body.size() - 1;
  if (q.command == 6) {
    q.compressed = true;
    plain = RawInflate(p, n);
    p = plain.data();
    n = plain.size();
  } else if (q.command != 4) {
    throw std::runtime_error("unknown dti command");
  }
  Reader r(p, n);
  const int32_t singles = r.I32();
  for (int32_t k = 0; k < singles; ++k) {
    DtiUseValue u;
    u.name = r.String();
    u.value.type = r.Byte();
    const unsigned char null = r.Byte();
    if (null > 1) throw std::runtime_error("bad null byte");
    u.value.null = null == 1;
    if (!u.value.null) ReadUseValue(r, u.value);
    q.uses.push_back(std::move(u));
  }
  const int32_t vectors = r.I32();
  for (int32_t k = 0; k < vectors; ++k) {
    DtiUseVector v;
    v.name = r.String();
    v.type = r.Byte();
    const int32_t count = r.I32();
    for (int32_t e = 0; e < count; ++e) {
      DtiValue x;
      x.type = v.type;
      const unsigned char null = r.Byte();
      if (null > 1) throw std::runtime_error("bad null byte");
      x.null = null == 1;
      if (!x.null) ReadUseValue(r, x);
      v.elements.push_back(std::move(x));
    }
    q.vector_uses.push_back(std::move(v));
  }
  q.sql = r.String();
  q.procedure = r.Byte() != 0;
  q.rows_wanted = r.Byte() != 0;
  if (!r.AtEnd()) throw std::runtime_error("dti request with trailing bytes");
  return q;
}

size_t DtiRuns(const DtiRequest& q) {
  if (q.vector_uses.empty()) return 1;
  const size_t runs = q.vector_uses.front().elements.size();
  for (const auto& v : q.vector_uses)
    if (v.elements.size() != runs) throw DtiBindError("vectors of different lengths");
  return runs;
}

std::vector<const DtiValue*> DtiBindValues(const DtiRequest& q, size_t run, const std::vector<std::string>& placeholders,
                                           const std::function<bool(const std::string&)>& reserved) {
  // Runs of a vector bind call this once per element: it allocates nothing but
  // its answer. A placeholder is named once it holds a value after the first pass.
  std::vector<const DtiValue*> out(placeholders.size(), nullptr);
  auto by_name = [&](const std::string& name, const DtiValue* v) {
    if (name.empty()) return;
    bool found = false;
    for (size_t k = 0; k < placeholders.size(); ++k) {
      if (placeholders[k] != name) continue;
      out[k] = v;
      found = true;
    }
    if (!found) throw DtiBindError("no parameter :" + name);
  };
  for (const auto& u : q.uses) by_name(u.name, &u.value);
  for (const auto& v : q.vector_uses) by_name(v.name, &v.elements.at(run));
  size_t next = 0;
  auto by_position = [&](const std::string& name, const DtiValue* v) {
    if (!name.empty()) return;
    while (next < placeholders.size() && (out[next] || (reserved && reserved(placeholders[next])))) ++next;
    if (next == placeholders.size()) throw DtiBindError("more values than placeholders");
    out[next++] = v;
  };
  for (const auto& u : q.uses) by_position(u.name, &u.value);
  for (const auto& v : q.vector_uses) by_position(v.name, &v.elements.at(run));
  return out;
}

DtiResultSet DtiResultSet::Error(int32_t status, std::string message) {
  DtiResultSet r;
  r.status = status;
  r.message = std::move(message);
  return r;
}

DtiResultSet DtiResultSet::Affected(int64_t rows) {
  DtiResultSet r;
  r.row_count = rows;
  return r;
}

DtiReplyWriter::DtiReplyWriter(DtiBytes& out, size_t from) : out_(out), from_(from) {
  out_.resize(from_);
}

void DtiReplyWriter::Put(uint64_t v, int bytes) {
  unsigned char b[8];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  out_.insert(out_.end(), b, b + bytes);
}

void DtiReplyWriter::Text(const char* text, size_t n) {
  Put(n, 4);
  out_.insert(out_.end(), text, text + n);
}

void DtiReplyWriter::Error(int32_t status, const std::string& message) {
  out_.resize(from_);
  row_count_at_ = 0;
  Put(static_cast<uint32_t>(status), 4);
  Text(message.data(), message.size());
}

void DtiReplyWriter::Columns(const std::vector<DtiColumnSpec>& columns, const std::string& message) {
  out_.resize(from_);
  Put(0, 4);
  Text(message.data(), message.size());
  row_count_at_ = out_.size();
  Put(0, 8);
  Put(columns.size(), 4);
  for (const auto& c : columns) {
    out_.push_back(static_cast<unsigned char>(c.type));
    Text(c.name.data(), c.name.size());
  }
}

void DtiReplyWriter::Finish(int64_t row_count) {
  if (!row_count_at_) Columns({});
  for (int i = 0; i < 8; ++i)
    out_[row_count_at_ + i] = static_cast<unsigned char>(static_cast<uint64_t>(row_count) >> (8 * i));
}

void DtiReplyWriter::TextCell(const char* text, size_t n) {
  out_.push_back(0);
  Text(text, n);
}

void DtiReplyWriter::DateCell(const int f[6]) {
  const unsigned char b[10] = {0,
                               static_cast<unsigned char>(f[0]),
                               static_cast<unsigned char>(f[0] >> 8),
                               static_cast<unsigned char>(f[0] >> 16),
                               static_cast<unsigned char>(f[0] >> 24),
                               static_cast<unsigned char>(f[1]),
                               static_cast<unsigned char>(f[2]),
                               static_cast<unsigned char>(f[3]),
                               static_cast<unsigned char>(f[4]),
                               static_cast<unsigned char>(f[5])};
  out_.insert(out_.end(), b, b + 10);
}

void DtiReplyWriter::DoubleCell(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  out_.push_back(0);
  Put(bits, 8);
}

void DtiReplyWriter::Int32Cell(uint32_t v) {
  out_.push_back(0);
  Put(v, 4);
}

void DtiReplyWriter::Int64Cell(uint64_t v) {
  out_.push_back(0);
  Put(v, 8);
}

void DtiReplyWriter::Cell(int type, const DtiValue& v) {
  if (v.null) return NullCell();
  switch (type) {
    case 0:
    case 3: TextCell(v.s.data(), v.s.size()); break;
    case 1: {
      const int f[6] = {v.tm.tm_year, v.tm.tm_mon, v.tm.tm_mday, v.tm.tm_hour, v.tm.tm_min, v.tm.tm_sec};
      DateCell(f);
      break;
    }
    case 2: DoubleCell(v.d); break;
    case 4:
    case 5: Int32Cell(static_cast<uint32_t>(v.i)); break;
    case 6:
    case 7: Int64Cell(static_cast<uint64_t>(v.i)); break;
    default: out_.push_back(0); break;  // bad types are written as bare null bytes on purpose
  }
}

DtiBytes EncodeDtiReplyContent(const DtiResultSet& r) {
  DtiBytes b;
  DtiReplyWriter w(b);
  if (r.status != 0) {
    w.Error(r.status, r.message);
    return b;
  }
  w.Columns(r.columns, r.message);
  for (const auto& row : r.rows)
    for (size_t c = 0; c < r.columns.size(); ++c) w.Cell(r.columns[c].type, row[c]);
  w.Finish(r.row_count >= 0 ? r.row_count : static_cast<int64_t>(r.rows.size()));
  return b;
}

DtiBytes CompressDtiReply(const DtiBytes& content, bool finish) {
  DtiBytes b{1};
  DtiBytes z = RawDeflate(content, finish);
  b.insert(b.end(), z.begin(), z.end());
  return b;
}

DtiBytes EncodeDtiReply(const DtiResultSet& r) {
  DtiBytes content = EncodeDtiReplyContent(r);
  if (r.compress) return CompressDtiReply(content);
  DtiBytes b{0};
  b.insert(b.end(), content.begin(), content.end());
  return b;
}

// ---- script ----

DtiScript::Step& DtiScript::Expect(std::string sql, DtiResultSet reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  Step s;
  s.sql = std::move(sql);
  s.reply = std::move(reply);
  steps_.push_back(std::move(s));
  return steps_.back();
}

DtiScript::Step& DtiScript::ExpectCommand(int command, int32_t status, std::string message) {
  std::lock_guard<std::mutex> lock(mutex_);
  Step s;
  s.command = command;
  s.status = status;
  s.message = std::move(message);
  steps_.push_back(std::move(s));
  return steps_.back();
}

std::function<DtiBytes(const DtiBytes&)> DtiScript::Handler() {
  return [this](const DtiBytes& body) { return Serve(body); };
}

DtiBytes DtiScript::Serve(const DtiBytes& body) {
  DtiRequest q;
  Step step;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
      q = DecodeDtiRequest(body);
    } catch (const std::exception& e) {
      failures_.push_back(std::string("undecodable request: ") + e.what());
      return EncodeDtiReply(DtiResultSet::Error(99, e.what()));
    }
    requests_.push_back(q);
    if (steps_.empty()) {
      failures_.push_back("unexpected request: " + q.sql);
      return EncodeDtiReply(DtiResultSet::Error(99, "unexpected request"));
    }
    step = steps_.front();
    steps_.pop_front();
    const int kind = q.command == 6 ? 4 : q.command;
    if (kind != step.command) failures_.push_back("command " + std::to_string(q.command) + " where " +
                                                  std::to_string(step.command) + " was expected");
    else if (kind == 4 && !step.sql.empty() && step.sql != q.sql)
      failures_.push_back("sql \"" + q.sql + "\" where \"" + step.sql + "\" was expected");
  }
  if (step.action) step.action(q);
  if (q.command >= 1 && q.command <= 3) {
    DtiBytes b;
    PutLE(b, static_cast<uint32_t>(step.status), 4);
    PutString(b, step.message);
    return b;
  }
  return EncodeDtiReply(step.reply);
}

std::vector<DtiRequest> DtiScript::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> DtiScript::Failures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

size_t DtiScript::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return steps_.size();
}

}  // namespace qvtest
