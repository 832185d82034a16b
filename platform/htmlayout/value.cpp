#include "platform/htmlayout/value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/textconv.h"

namespace json {

struct value::compound {
  std::vector<value> items;  // array items, or map members
  std::vector<value> keys;   // map keys, parallel to items
};

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
// Nested arrays and maps deeper than this are refused when reading text, so
// hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 512;

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

const int64_t kEpoch1601 = DaysFromCivil(1601, 1, 1);

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool ValidDate(const date_time& dt) {
  return dt.year >= 1601 && dt.year <= 30827 && dt.month >= 1 && dt.month <= 12 && dt.day >= 1 &&
         dt.day <= DaysInMonth(dt.year, dt.month) && dt.hour >= 0 && dt.hour < 24 && dt.minute >= 0 &&
         dt.minute < 60 && dt.second >= 0 && dt.second < 60 && dt.millisecond >= 0 && dt.millisecond < 1000;
}

void TicksToDate(int64_t ticks, date_time& dt) {
  int64_t days = ticks / kTicksPerDay;
  int64_t rest = ticks % kTicksPerDay;
  if (rest < 0) {
    rest += kTicksPerDay;
    --days;
  }
  CivilFromDays(days + kEpoch1601, dt.year, dt.month, dt.day);
  int64_t ms = rest / 10000;
  dt.millisecond = static_cast<int>(ms % 1000);
  int64_t secs = ms / 1000;
  dt.second = static_cast<int>(secs % 60);
  dt.minute = static_cast<int>(secs / 60 % 60);
  dt.hour = static_cast<int>(secs / 3600);
}

std::string DateText(int64_t ticks, unsigned units) {
  date_time dt;
  TicksToDate(ticks, dt);
  char buf[64];
  std::string out;
  if (units & DT_HAS_DATE) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", dt.year, dt.month, dt.day);
    out += buf;
  }
  if (units & DT_HAS_TIME) {
    if (!out.empty()) out += ' ';
    if (units & DT_HAS_SECONDS) {
      std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", dt.hour, dt.minute, dt.second);
    } else {
      std::snprintf(buf, sizeof buf, "%02d:%02d", dt.hour, dt.minute);
    }
    out += buf;
  }
  return out;
}

// Shortest text that reads back as the same double, always recognisable as a
// floating number ("3.0", not "3").
std::string FloatText(double f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

void AppendJsonString(std::string& out, const std::wstring& s) {
  out += '"';
  std::string u = qv::WideToUtf8(s);
  for (unsigned char c : u) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// --- JSON reading ---------------------------------------------------------------

class JsonReader {
 public:
  explicit JsonReader(std::string_view s) : s_(s) {}

  bool ReadDocument(value& out) {
    SkipWs();
    if (!ReadValue(out, 0)) return false;
    SkipWs();
    return p_ == s_.size();
  }

  // The members of a map without the braces.
  bool ReadMembers(value& out) {
    out = value::make_map();
    SkipWs();
    if (p_ == s_.size()) return true;
    if (!ReadMemberList(out, 0, '\0')) return false;
    SkipWs();
    return p_ == s_.size();
  }

 private:
  void SkipWs() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\n' || s_[p_] == '\r')) ++p_;
  }

  bool Literal(const char* word) {
    size_t n = std::strlen(word);
    if (s_.compare(p_, n, word) != 0) return false;
    p_ += n;
    return true;
  }

  bool ReadValue(value& out, int depth) {
    if (p_ >= s_.size()) return false;
    char c = s_[p_];
    if (c == '{') {
      if (depth >= kMaxDepth) return false;
      ++p_;
      out = value::make_map();
      SkipWs();
      if (p_ < s_.size() && s_[p_] == '}') {
        ++p_;
        return true;
      }
      return ReadMemberList(out, depth + 1, '}');
    }
    if (c == '[') {
      if (depth >= kMaxDepth) return false;
      ++p_;
      out = value::make_array();
      SkipWs();
      if (p_ < s_.size() && s_[p_] == ']') {
        ++p_;
        return true;
      }
      while (true) {
        value item;
        SkipWs();
        if (!ReadValue(item, depth + 1)) return false;
        out.append(item);
        SkipWs();
        if (p_ >= s_.size()) return false;
        if (s_[p_] == ',') {
          ++p_;
          continue;
        }
        if (s_[p_] == ']') {
          ++p_;
          return true;
        }
        return false;
      }
    }
    if (c == '"') {
      std::wstring text;
      if (!ReadString(text)) return false;
      out = value(text);
      return true;
    }
    if (Literal("true")) {
      out = value(true);
      return true;
    }
    if (Literal("false")) {
      out = value(false);
      return true;
    }
    if (Literal("null")) {
      out = value::null();
      return true;
    }
    if (Literal("undefined")) {
      out = value();
      return true;
    }
    return ReadNumber(out);
  }

  // Members up to the closing character (or the end of text when close is 0).
  bool ReadMemberList(value& out, int depth, char close) {
    while (true) {
      SkipWs();
      if (p_ >= s_.size() || s_[p_] != '"') return false;
      std::wstring key;
      if (!ReadString(key)) return false;
      SkipWs();
      if (p_ >= s_.size() || s_[p_] != ':') return false;
      ++p_;
      SkipWs();
      value v;
      if (!ReadValue(v, depth)) return false;
      out.set_item(value(key), v);
      SkipWs();
      if (p_ < s_.size() && s_[p_] == ',') {
        ++p_;
        continue;
      }
      if (close == '\0') return p_ == s_.size();
      if (p_ < s_.size() && s_[p_] == close) {
        ++p_;
        return true;
      }
      return false;
    }
  }

  bool ReadHex4(unsigned& cp) {
    if (p_ + 4 > s_.size()) return false;
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      char h = s_[p_ + i];
      cp <<= 4;
      if (h >= '0' && h <= '9') {
        cp |= static_cast<unsigned>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        cp |= static_cast<unsigned>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        cp |= static_cast<unsigned>(h - 'A' + 10);
      } else {
        return false;
      }
    }
    p_ += 4;
    return true;
  }

  bool ReadString(std::wstring& out) {
    ++p_;             // opening quote
    std::string raw;  // UTF-8 runs between escapes
    auto flush = [&]() {
      if (!raw.empty()) {
        out += qv::Utf8ToWide(raw);
        raw.clear();
      }
    };
    while (true) {
      if (p_ >= s_.size()) return false;
      char c = s_[p_++];
      if (c == '"') break;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        raw += c;
        continue;
      }
      if (p_ >= s_.size()) return false;
      char e = s_[p_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          raw += e;
          break;
        case 'b':
          raw += '\b';
          break;
        case 'f':
          raw += '\f';
          break;
        case 'n':
          raw += '\n';
          break;
        case 'r':
          raw += '\r';
          break;
        case 't':
          raw += '\t';
          break;
        case 'u': {
          unsigned cp;
          if (!ReadHex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned lo;
            size_t save = p_;
            if (p_ + 1 < s_.size() && s_[p_] == '\\' && s_[p_ + 1] == 'u' && (p_ += 2, ReadHex4(lo)) &&
                lo >= 0xDC00 && lo <= 0xDFFF) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            } else {
              p_ = save;
              cp = 0xFFFD;
            }
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
          }
          flush();
          out += static_cast<wchar_t>(cp);
          break;
        }
        default:
          return false;
      }
    }
    flush();
    return true;
  }

  bool ReadNumber(value& out) {
    size_t start = p_;
    if (p_ < s_.size() && s_[p_] == '-') ++p_;
    if (p_ >= s_.size() || !IsAsciiDigit(s_[p_])) return false;
    if (s_[p_] == '0') {
      ++p_;
    } else {
      while (p_ < s_.size() && IsAsciiDigit(s_[p_])) ++p_;
    }
    bool integral = true;
    if (p_ < s_.size() && s_[p_] == '.') {
      integral = false;
      ++p_;
      if (p_ >= s_.size() || !IsAsciiDigit(s_[p_])) return false;
      while (p_ < s_.size() && IsAsciiDigit(s_[p_])) ++p_;
    }
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
      integral = false;
      ++p_;
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
      if (p_ >= s_.size() || !IsAsciiDigit(s_[p_])) return false;
      while (p_ < s_.size() && IsAsciiDigit(s_[p_])) ++p_;
    }
    const char* b = s_.data() + start;
    const char* e = s_.data() + p_;
    if (integral) {
      long long v;
      auto r = std::from_chars(b, e, v);
      if (r.ec == std::errc() && r.ptr == e) {
        out = value(v);
        return true;
      }
    }
    double d;
    auto r = std::from_chars(b, e, d);
    if (r.ptr != e) return false;
    if (r.ec == std::errc::result_out_of_range) {
      // Beyond double: infinity or zero with the sign, as strtod gives.
      bool neg = *b == '-';
      size_t ePos = std::string_view(b, static_cast<size_t>(e - b)).find_first_of("eE");
      bool tiny = ePos != std::string_view::npos && b[ePos + 1] == '-';
      d = tiny ? (neg ? -0.0 : 0.0) : (neg ? -HUGE_VAL : HUGE_VAL);
    } else if (r.ec != std::errc()) {
      return false;
    }
    out = value(d);
    return true;
  }

  std::string_view s_;
  size_t p_ = 0;
};

// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" (also with 'T') or "HH:MM[:SS]".
bool ParseDateText(std::string_view s, value& out) {
  auto num = [&](size_t pos, size_t len, int& v) {
    if (pos + len > s.size()) return false;
    v = 0;
    for (size_t i = pos; i < pos + len; ++i) {
      if (!IsAsciiDigit(s[i])) return false;
      v = v * 10 + (s[i] - '0');
    }
    return true;
  };
  date_time dt;
  unsigned units = 0;
  size_t p = 0;
  if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
    if (!num(0, 4, dt.year) || !num(5, 2, dt.month) || !num(8, 2, dt.day)) return false;
    units |= DT_HAS_DATE;
    p = 10;
    if (p == s.size()) {
      value v = value::date(dt, units);
      if (v.is_undefined()) return false;
      out = v;
      return true;
    }
    if (s[p] != ' ' && s[p] != 'T') return false;
    ++p;
  } else {
    dt.year = 1601;
    dt.month = 1;
    dt.day = 1;
  }
  if (!num(p, 2, dt.hour) || p + 2 >= s.size() || s[p + 2] != ':' || !num(p + 3, 2, dt.minute)) return false;
  units |= DT_HAS_TIME;
  p += 5;
  if (p < s.size()) {
    if (s[p] != ':' || !num(p + 1, 2, dt.second)) return false;
    units |= DT_HAS_SECONDS;
    p += 3;
  }
  if (p != s.size()) return false;
  value v = value::date(dt, units);
  if (v.is_undefined()) return false;
  out = v;
  return true;
}

// Integer and floating texts in JSON number form.
bool ParseNumberText(std::string_view s, value& out) {
  // No blanks around the number: " 1" stays a text.
  if (s.empty() || (s.front() != '-' && !IsAsciiDigit(s.front())) || !IsAsciiDigit(s.back())) return false;
  JsonReader r(s);
  value v;
  if (!r.ReadDocument(v) || !v.is_number()) return false;
  out = v;
  return true;
}

}  // namespace

// --- construction ---------------------------------------------------------------

value::value(bool v) : t_(T_BOOL) {
  d_.b_ = v;
}
value::value(int v) : t_(T_INT) {
  d_.i_ = v;
}
value::value(unsigned int v) : t_(T_INT) {
  d_.i_ = v;
}
value::value(long v) : t_(T_INT) {
  d_.i_ = v;
}
value::value(unsigned long v) : t_(T_INT) {
  d_.i_ = static_cast<long long>(v);
}
value::value(long long v) : t_(T_INT) {
  d_.i_ = v;
}
value::value(double v) : t_(T_FLOAT) {
  d_.f_ = v;
}
value::value(const wchar_t* s) {
  if (s != nullptr) {
    t_ = T_STRING;
    s_ = s;
  }
}
value::value(const std::wstring& s) : t_(T_STRING), s_(s) {}
value::value(std::wstring_view s) : t_(T_STRING), s_(s) {}
value::value(const char* utf8) {
  if (utf8 != nullptr) {
    t_ = T_STRING;
    s_ = qv::Utf8ToWide(utf8);
  }
}
value::value(const std::string& utf8) : t_(T_STRING), s_(qv::Utf8ToWide(utf8)) {}
value::value(std::string_view utf8) : t_(T_STRING), s_(qv::Utf8ToWide(utf8)) {}

value::value(const value& o) : t_(o.t_), units_(o.units_), d_(o.d_), s_(o.s_) {
  if (o.c_) c_ = new compound(*o.c_);
}
value::value(value&& o) noexcept : t_(o.t_), units_(o.units_), d_(o.d_), s_(std::move(o.s_)), c_(o.c_) {
  o.c_ = nullptr;
  o.t_ = T_UNDEFINED;
  o.units_ = 0;
}
value& value::operator=(const value& o) {
  if (this != &o) {
    value copy(o);
    *this = std::move(copy);
  }
  return *this;
}
value& value::operator=(value&& o) noexcept {
  if (this != &o) {
    // o may live inside this value's own contents: take it over before the
    // old contents go.
    compound* old = c_;
    t_ = o.t_;
    units_ = o.units_;
    d_ = o.d_;
    s_ = std::move(o.s_);
    c_ = o.c_;
    o.c_ = nullptr;
    o.t_ = T_UNDEFINED;
    o.units_ = 0;
    o.s_.clear();
    delete old;
  }
  return *this;
}
value::~value() {
  delete c_;
}

value value::null() {
  value v;
  v.t_ = T_NULL;
  return v;
}

value value::make_array(size_t n) {
  value v;
  v.t_ = T_ARRAY;
  v.c_ = new compound();
  v.c_->items.resize(n);
  return v;
}

value value::make_map(size_t members) {
  value v;
  v.t_ = T_MAP;
  v.c_ = new compound();
  v.c_->items.reserve(members);
  v.c_->keys.reserve(members);
  return v;
}

value value::date(const date_time& dt, unsigned units) {
  if (!ValidDate(dt)) return value();
  int64_t days =
      DaysFromCivil(dt.year, static_cast<unsigned>(dt.month), static_cast<unsigned>(dt.day)) - kEpoch1601;
  int64_t ms = ((static_cast<int64_t>(dt.hour) * 60 + dt.minute) * 60 + dt.second) * 1000 + dt.millisecond;
  return date_from_ticks(days * kTicksPerDay + ms * 10000, units);
}

value value::date(int year, int month, int day) {
  date_time dt;
  dt.year = year;
  dt.month = month;
  dt.day = day;
  return date(dt, DT_HAS_DATE);
}

value value::date_from_ticks(int64_t ticks, unsigned units) {
  value v;
  v.t_ = T_DATE;
  v.d_.ticks_ = ticks;
  v.units_ = units & (DT_HAS_DATE | DT_HAS_TIME | DT_HAS_SECONDS);
  if (v.units_ == 0) v.units_ = DT_HAS_DATE;
  return v;
}

void value::clear() {
  *this = value();
}

// --- reads ---------------------------------------------------------------------

bool value::is_int32() const {
  return t_ == T_INT && d_.i_ >= INT_MIN && d_.i_ <= INT_MAX;
}

bool value::get(bool def) const {
  return t_ == T_BOOL ? d_.b_ : def;
}
int value::get(int def) const {
  return is_int32() ? static_cast<int>(d_.i_) : def;
}
long long value::get(long long def) const {
  return t_ == T_INT ? d_.i_ : def;
}
double value::get(double def) const {
  return t_ == T_FLOAT ? d_.f_ : def;
}
std::wstring value::get(const wchar_t* def) const {
  if (t_ == T_STRING) return s_;
  return def ? std::wstring(def) : std::wstring();
}

const std::wstring& value::get_chars() const {
  static const std::wstring kEmpty;
  return t_ == T_STRING ? s_ : kEmpty;
}

bool value::get_date(date_time& dt) const {
  if (t_ != T_DATE) return false;
  TicksToDate(d_.ticks_, dt);
  return true;
}
int64_t value::get_date_ticks() const {
  return t_ == T_DATE ? d_.ticks_ : 0;
}
unsigned value::get_date_units() const {
  return t_ == T_DATE ? units_ : 0;
}

// --- text ----------------------------------------------------------------------

namespace {

void AppendJson(std::string& out, const value& v, string_cvt_type how);

void AppendItems(std::string& out, const value& v) {
  int n = v.length();
  for (int i = 0; i < n; ++i) {
    if (i) out += ',';
    AppendJson(out, v.get_item(i), CVT_JSON_LITERAL);
  }
}

void AppendMembers(std::string& out, const value& v) {
  int n = v.length();
  for (int i = 0; i < n; ++i) {
    if (i) out += ',';
    value k = v.key(i);
    AppendJsonString(out, k.is_string() ? k.get_chars() : k.to_string(CVT_SIMPLE));
    out += ':';
    AppendJson(out, v.get_item(i), CVT_JSON_LITERAL);
  }
}

void AppendJson(std::string& out, const value& v, string_cvt_type how) {
  switch (v.type()) {
    case T_UNDEFINED:
      out += "undefined";
      break;
    case T_NULL:
      out += "null";
      break;
    case T_BOOL:
      out += v.get(false) ? "true" : "false";
      break;
    case T_INT:
      out += std::to_string(v.get(0LL));
      break;
    case T_FLOAT: {
      double f = v.get(0.0);
      out += std::isfinite(f) ? FloatText(f) : "null";
      break;
    }
    case T_STRING:
      AppendJsonString(out, v.get_chars());
      break;
    case T_DATE:
      AppendJsonString(out, qv::Utf8ToWide(DateText(v.get_date_ticks(), v.get_date_units())));
      break;
    case T_ARRAY:
      if (how == CVT_JSON_MAP) {
        AppendItems(out, v);
      } else {
        out += '[';
        AppendItems(out, v);
        out += ']';
      }
      break;
    case T_MAP:
      if (how == CVT_JSON_MAP) {
        AppendMembers(out, v);
      } else {
        out += '{';
        AppendMembers(out, v);
        out += '}';
      }
      break;
  }
}

}  // namespace

std::string value::to_utf8(string_cvt_type how) const {
  if (how == CVT_SIMPLE) {
    switch (t_) {
      case T_UNDEFINED:
        return std::string();
      case T_NULL:
        return "null";
      case T_BOOL:
        return d_.b_ ? "true" : "false";
      case T_INT:
        return std::to_string(d_.i_);
      case T_FLOAT:
        return FloatText(d_.f_);
      case T_STRING:
        return qv::WideToUtf8(s_);
      case T_DATE:
        return DateText(d_.ticks_, units_);
      default:
        break;
    }
  }
  std::string out;
  AppendJson(out, *this, how);
  return out;
}

std::wstring value::to_string(string_cvt_type how) const {
  if (how == CVT_SIMPLE && t_ == T_STRING) return s_;
  return qv::Utf8ToWide(to_utf8(how));
}

value value::from_string(std::wstring_view text, string_cvt_type how, bool* ok) {
  if (ok) *ok = true;
  if (how == CVT_SIMPLE) {
    if (text.empty()) return value();
    if (text == L"true") return value(true);
    if (text == L"false") return value(false);
    if (text == L"null") return null();
    bool ascii = true;
    for (wchar_t c : text) ascii = ascii && c > 0 && c < 0x80;
    if (ascii && text.size() < 64) {
      std::string narrow(text.begin(), text.end());
      value v;
      if (ParseNumberText(narrow, v) || ParseDateText(narrow, v)) return v;
    }
    return value(text);
  }
  std::string utf8 = qv::WideToUtf8(text);
  if (how == CVT_JSON_MAP) {
    JsonReader r(utf8);
    value v;
    if (r.ReadMembers(v)) return v;
    if (ok) *ok = false;
    return value();
  }
  return parse_json(utf8, ok);
}

value value::parse_json(std::string_view utf8, bool* ok) {
  JsonReader r(utf8);
  value v;
  bool good = r.ReadDocument(v);
  if (ok) *ok = good;
  return good ? v : value();
}

// --- arrays and maps -------------------------------------------------------------

int value::length() const {
  if ((t_ == T_ARRAY || t_ == T_MAP) && c_) return static_cast<int>(c_->items.size());
  return 0;
}

value value::get_item(int index) const {
  if (index < 0 || index >= length()) return value();
  return c_->items[static_cast<size_t>(index)];
}

const value* value::find_item(const value& key) const {
  if (t_ != T_MAP || !c_) return nullptr;
  if (key.t_ == T_STRING) {
    // Column maps of wide rows are searched for every field: the usual key, a text, is
    // compared here, its length first.
    const std::wstring& want = key.s_;
    for (size_t i = 0; i < c_->keys.size(); ++i) {
      const value& k = c_->keys[i];
      if (k.t_ == T_STRING && k.s_.size() == want.size() && k.s_ == want) return &c_->items[i];
    }
    return nullptr;
  }
  // Keys are compared by type and content; numeric keys do not meet strings.
  for (size_t i = 0; i < c_->keys.size(); ++i) {
    const value& k = c_->keys[i];
    if (k.t_ == key.t_ && k == key) return &c_->items[i];
  }
  return nullptr;
}

value* value::find_item(const value& key) {
  return const_cast<value*>(static_cast<const value*>(this)->find_item(key));
}

value value::get_item(const value& key) const {
  if (t_ == T_ARRAY && key.is_int32()) return get_item(key.get(0));
  const value* v = find_item(key);
  return v ? *v : value();
}

value value::key(int index) const {
  if (t_ != T_MAP || index < 0 || index >= length()) return value();
  return c_->keys[static_cast<size_t>(index)];
}

const value* value::item_at(int index) const {
  if (index < 0 || index >= length()) return nullptr;
  return &c_->items[static_cast<size_t>(index)];
}

const value* value::key_at(int index) const {
  if (t_ != T_MAP || index < 0 || index >= length()) return nullptr;
  return &c_->keys[static_cast<size_t>(index)];
}

void value::set_item(int index, const value& v) {
  if (index < 0) return;
  if (t_ == T_UNDEFINED || t_ == T_NULL) *this = make_array();
  if (t_ == T_ARRAY) {
    if (static_cast<size_t>(index) >= c_->items.size()) c_->items.resize(static_cast<size_t>(index) + 1);
    c_->items[static_cast<size_t>(index)] = v;
  } else if (t_ == T_MAP && index < length()) {
    c_->items[static_cast<size_t>(index)] = v;
  }
}

void value::set_item(const value& key, const value& v) {
  if (t_ == T_UNDEFINED || t_ == T_NULL) *this = make_map();
  if (t_ != T_MAP) return;
  if (value* existing = find_item(key)) {
    *existing = v;
    return;
  }
  c_->keys.push_back(key);
  c_->items.push_back(v);
}

void value::append_item(const value& key, const value& v) { append_item(value(key), value(v)); }

void value::append_item(value&& key, value&& v) {
  if (t_ == T_UNDEFINED || t_ == T_NULL) *this = make_map();
  if (t_ != T_MAP) return;
  c_->keys.push_back(std::move(key));
  c_->items.push_back(std::move(v));
}

void value::append(const value& v) {
  if (t_ == T_UNDEFINED || t_ == T_NULL) *this = make_array();
  if (t_ == T_ARRAY) c_->items.push_back(v);
}

bool value::remove_item(const value& key) {
  if (t_ != T_MAP) return false;
  for (size_t i = 0; i < c_->keys.size(); ++i) {
    if (c_->keys[i].t_ == key.t_ && c_->keys[i] == key) {
      c_->keys.erase(c_->keys.begin() + static_cast<std::ptrdiff_t>(i));
      c_->items.erase(c_->items.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

// --- comparison ------------------------------------------------------------------

bool value::operator==(const value& o) const {
  if (is_number() && o.is_number()) {
    if (t_ == T_INT && o.t_ == T_INT) return d_.i_ == o.d_.i_;
    if (t_ == T_FLOAT && o.t_ == T_FLOAT) return d_.f_ == o.d_.f_;
    // int against float: exact numeric comparison (no rounding of the int).
    long long i = t_ == T_INT ? d_.i_ : o.d_.i_;
    double f = t_ == T_FLOAT ? d_.f_ : o.d_.f_;
    if (!(f >= -9223372036854775808.0 && f < 9223372036854775808.0)) return false;
    if (f != std::trunc(f)) return false;
    return static_cast<long long>(f) == i;
  }
  if (t_ != o.t_) return false;
  switch (t_) {
    case T_UNDEFINED:
    case T_NULL:
      return true;
    case T_BOOL:
      return d_.b_ == o.d_.b_;
    case T_STRING:
      return s_ == o.s_;
    case T_DATE:
      return d_.ticks_ == o.d_.ticks_ && units_ == o.units_;
    case T_ARRAY: {
      if (length() != o.length()) return false;
      for (size_t i = 0; i < c_->items.size(); ++i) {
        if (!(c_->items[i] == o.c_->items[i])) return false;
      }
      return true;
    }
    case T_MAP: {
      if (length() != o.length()) return false;
      for (size_t i = 0; i < c_->keys.size(); ++i) {
        const value* other = o.find_item(c_->keys[i]);
        if (!other || !(c_->items[i] == *other)) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace json
