#include "db/dti/dti_values.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <sstream>
#include <type_traits>

#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/type_codes.h"

namespace soci::dti {

namespace {

[[noreturn]] void Refuse() { db::ThrowDbError(41, "Into element used with non-supported type."); }
[[noreturn]] void CannotConvert() { db::ThrowDbError(41, "Cannot convert data."); }

// Formatted stream extraction that must consume the whole text.
template <typename T>
T ParseTextNumber(const std::string& text) {
  std::istringstream in(text);
  T v{};
  in >> v;
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) CannotConvert();
  return v;
}

// Truncation toward zero through a 64-bit integer; values the integer cannot
// hold saturate instead of being undefined.
int64_t Truncate(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return INT64_MAX;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(d);
}

std::string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  va_start(ap, fmt);
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  va_end(ap);
  big.resize(static_cast<size_t>(n));
  return big;
}

std::string DoubleText(double d) { return Printf("%f", d); }

int64_t LocalSeconds(const std::tm& t) {
  std::tm copy = t;
  copy.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&copy));
}

std::tm UtcTime(int64_t seconds) {
  std::tm out{};
  const time_t s = static_cast<time_t>(seconds);
  if (!gmtime_r(&s, &out)) db::ThrowDbError(41, "Cannot convert data to std::tm.");
  out.tm_isdst = 0;
  return out;
}

// A decimal that holds an integer, as a 64-bit integer.
int64_t DecimalToInt64(const decimal& d) {
  std::string text = d.ToString(0);
  if (auto dot = text.find('.'); dot != std::string::npos) {
    for (size_t i = dot + 1; i < text.size(); ++i)
      if (text[i] != '0') CannotConvert();
    text.resize(dot);
  }
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end || errno == ERANGE) CannotConvert();
  return v;
}

template <typename F>
auto DecimalCall(F&& f) {
  try {
    return f();
  } catch (const decimal_exception&) {
    CannotConvert();
  }
}

template <typename T>
[[gnu::noinline]] std::string IntegerText(T v) {
  if constexpr (std::is_same_v<T, int32_t>)
    return Printf("%d", v);
  else if constexpr (std::is_same_v<T, uint32_t>)
    return Printf("%u", v);
  else if constexpr (std::is_same_v<T, int64_t>)
    return Printf("%lld", static_cast<long long>(v));
  else
    return Printf("%llu", static_cast<unsigned long long>(v));
}

// Integer cells (int32, uint32, int64, uint64) share one rule set. Inlined:
// the cases beyond a plain store call out.
template <typename T>
[[gnu::always_inline]] inline void ConvertInteger(T v, int target_type, void* target) {
  switch (target_type) {
    case db::x_char: *static_cast<char*>(target) = static_cast<char>(v); return;
    case db::x_stdstring: *static_cast<std::string*>(target) = IntegerText(v); return;
    case db::x_short: *static_cast<int16_t*>(target) = static_cast<int16_t>(v); return;
    case db::x_integer: *static_cast<int32_t*>(target) = static_cast<int32_t>(v); return;
    case db::x_unsigned_long: *static_cast<uint32_t*>(target) = static_cast<uint32_t>(v); return;
    case db::x_long_long: *static_cast<int64_t*>(target) = static_cast<int64_t>(v); return;
    case db::x_unsigned_long_long:
      // SOCI's dynamic rows hold unsigned 64-bit columns in this type.
      *static_cast<uint64_t*>(target) = static_cast<uint64_t>(v);
      return;
    case db::x_double: *static_cast<double*>(target) = static_cast<double>(v); return;
    case db::x_decimal:
      if constexpr (std::is_same_v<T, int32_t>) Refuse();
      if constexpr (std::is_signed_v<T>)
        *static_cast<decimal*>(target) = decimal(static_cast<long long>(v));
      else
        *static_cast<decimal*>(target) = decimal(static_cast<unsigned long long>(v));
      return;
    case db::x_stdtm:
      if constexpr (std::is_same_v<T, uint64_t>) {
        if (v > static_cast<uint64_t>(INT64_MAX)) db::ThrowDbError(41, "Cannot convert data to std::tm.");
      }
      *static_cast<std::tm*>(target) = UtcTime(static_cast<int64_t>(v));
      return;
    default: Refuse();
  }
}

}  // namespace

// Money columns are mostly fetched as text: such a text is handed back as the
// server wrote it, with no round trip through the decimal.
bool PrintsAsItself(std::string_view s) {
  const size_t n = s.size();
  if (n == 0 || n > 48) return false;
  auto digit = [&](size_t k) { return s[k] >= '0' && s[k] <= '9'; };
  const bool negative = s[0] == '-';
  const size_t int_start = negative ? 1 : 0;
  size_t i = int_start;
  while (i < n && digit(i)) ++i;
  const size_t int_digits = i - int_start;
  if (int_digits == 0 || (int_digits > 1 && s[int_start] == '0')) return false;
  size_t frac_digits = 0;
  if (i < n) {
    if (s[i] != '.') return false;
    const size_t frac_start = ++i;
    while (i < n && digit(i)) ++i;
    if (i == frac_start || i != n) return false;
    frac_digits = n - frac_start;
  }
  size_t significant = int_digits + frac_digits;
  if (s[int_start] == '0') {  // "0" or "0.", then the fraction's leading zeros
    size_t k = int_start + (n > int_start + 1 ? 2 : 1);
    while (k < n && s[k] == '0') ++k;
    significant = n - k;
  }
  return significant <= 19 && !(negative && significant == 0);
}

namespace {

// Fills weekday, day of year and zone fields of a date whose fields are all in
// range, as gmtime_r would; false when a field needs carrying.
bool CompleteInRangeTm(std::tm& t) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_hour < 0 || t.tm_hour > 23 || t.tm_min < 0 ||
      t.tm_min > 59 || t.tm_sec < 0 || t.tm_sec > 59 || t.tm_year < -1899 || t.tm_year > 8099)
    return false;
  // Unsigned arithmetic on years 1-9999: the divisions become multiplications.
  const unsigned y = static_cast<unsigned>(t.tm_year + 1900);
  const unsigned mon = static_cast<unsigned>(t.tm_mon), mday = static_cast<unsigned>(t.tm_mday);
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mday > kDays[mon] + (mon == 1 && leap ? 1u : 0u)) return false;
  static const std::tm utc = [] {
    std::tm z{};
    const time_t zero = 0;
    gmtime_r(&zero, &z);
    return z;
  }();
  static const unsigned kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const unsigned yday = kDaysBefore[mon] + mday - 1 + (mon > 1 && leap ? 1u : 0u);
  const unsigned before = y - 1;
  const unsigned days = before * 365 + before / 4 - before / 100 + before / 400 + yday;
  t.tm_wday = static_cast<int>((days + 1) % 7);  // 0001-01-01 was a Monday
  t.tm_yday = static_cast<int>(yday);
  t.tm_isdst = -1;
  t.tm_gmtoff = utc.tm_gmtoff;
  t.tm_zone = utc.tm_zone;
  return true;
}

}  // namespace

void NormaliseTm(std::tm& t) {
  // Nearly every date arrives in range: the calendar arithmetic spares the C
  // library's round trip, which costs more than reading the rest of a row.
  if (CompleteInRangeTm(t)) return;
  // timegm works on the calendar alone: no zone offset, no daylight saving.
  std::tm copy = t;
  copy.tm_isdst = 0;
  const time_t s = timegm(&copy);
  std::tm out{};
  if (!gmtime_r(&s, &out)) return;
  out.tm_isdst = -1;
  t = out;
}

std::tm WireDate(const unsigned char* fields) {
  std::tm t;
  WireDate(fields, t);
  return t;
}

void WireDate(const unsigned char* p, std::tm& t) {
  t = std::tm{};
  t.tm_year = cell_detail::FromLE<int32_t>(p);
  t.tm_mon = p[4];
  t.tm_mday = p[5];
  t.tm_hour = p[6];
  t.tm_min = p[7];
  t.tm_sec = p[8];
  t.tm_isdst = -1;
  // The zero date (0000-00-00) is no calendar day: normalising would make it one,
  // and the pages could no longer show it as "无".
  if (t.tm_year == -1900 && t.tm_mday == 0) {
    t.tm_mon = -1;
  } else {
    NormaliseTm(t);
  }
}

std::tm ParseTmText(const std::string& text) {
  const char* p = text.c_str();
  long year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  auto read = [](const char*& at, long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtol(at, &end, 10);
    // A field beyond what a broken-down time holds (the year after taking 1900 off) is no date.
    if (end == at || errno == ERANGE || out < INT_MIN + 1900l || out > INT_MAX)
      db::ThrowDbError(41, "Cannot convert data to std::tm.");
    at = end;
  };
  const char* time_part = p;
  if (text.find('-') != std::string::npos) {
    const char* at = p;
    read(at, year);
    if (*at) ++at;
    read(at, month);
    if (*at) ++at;
    read(at, day);
    time_part = *at ? at + 1 : at;
  }
  if (text.find(':') != std::string::npos) {
    const char* at = time_part;
    read(at, hour);
    if (*at) ++at;
    read(at, minute);
    if (*at) ++at;
    read(at, second);
  }
  std::tm t{};
  t.tm_year = static_cast<int>(year - 1900);
  t.tm_mon = static_cast<int>(month - 1);
  t.tm_mday = static_cast<int>(day);
  t.tm_hour = static_cast<int>(hour);
  t.tm_min = static_cast<int>(minute);
  t.tm_sec = static_cast<int>(second);
  t.tm_isdst = -1;
  NormaliseTm(t);
  return t;
}

namespace {

// The conversions of each cell type, out of line: the few a fetch makes nearly
// always (a cell into a variable of its own kind, a decimal into text) stay in
// Convert, whose frame then stays small.
[[gnu::noinline]] void ConvertText(std::string_view text, int target_type, void* target) {
  switch (target_type) {
    case db::x_char:
      // One character is the only text a character can take whole.
      if (text.size() != 1) CannotConvert();
      *static_cast<char*>(target) = text[0];
      return;
    case db::x_stdstring: static_cast<std::string*>(target)->assign(text); return;
    default: break;
  }
  const std::string s(text);
  switch (target_type) {
    case db::x_short: *static_cast<int16_t*>(target) = ParseTextNumber<int16_t>(s); return;
    case db::x_integer: *static_cast<int32_t*>(target) = ParseTextNumber<int32_t>(s); return;
    case db::x_unsigned_long: *static_cast<uint32_t*>(target) = ParseTextNumber<uint32_t>(s); return;
    case db::x_long_long: *static_cast<int64_t*>(target) = ParseTextNumber<int64_t>(s); return;
    case db::x_double: *static_cast<double*>(target) = ParseTextNumber<double>(s); return;
    case db::x_decimal: *static_cast<decimal*>(target) = decimal(s); return;
    case db::x_stdtm: *static_cast<std::tm*>(target) = ParseTmText(s); return;
    default: Refuse();
  }
}

[[gnu::noinline]] void ConvertDate(const std::tm& t, int target_type, void* target) {
  switch (target_type) {
    case db::x_stdstring:
      // A wire year field near the 32-bit limit leaves no room for the 1900.
      *static_cast<std::string*>(target) = Printf("%4lld-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900ll,
                                                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
      return;
    case db::x_integer: *static_cast<int32_t*>(target) = static_cast<int32_t>(LocalSeconds(t)); return;
    case db::x_unsigned_long: *static_cast<uint32_t*>(target) = static_cast<uint32_t>(LocalSeconds(t)); return;
    case db::x_long_long: *static_cast<int64_t*>(target) = LocalSeconds(t); return;
    case db::x_decimal: *static_cast<decimal*>(target) = decimal(static_cast<long long>(LocalSeconds(t))); return;
    case db::x_stdtm: *static_cast<std::tm*>(target) = t; return;
    default: Refuse();
  }
}

[[gnu::noinline]] void ConvertDouble(double d, int target_type, void* target) {
  switch (target_type) {
    case db::x_char: *static_cast<char*>(target) = static_cast<char>(Truncate(d)); return;
    case db::x_stdstring: *static_cast<std::string*>(target) = DoubleText(d); return;
    case db::x_short: *static_cast<int16_t*>(target) = static_cast<int16_t>(Truncate(d)); return;
    case db::x_integer: *static_cast<int32_t*>(target) = static_cast<int32_t>(Truncate(d)); return;
    case db::x_unsigned_long: *static_cast<uint32_t*>(target) = static_cast<uint32_t>(Truncate(d)); return;
    case db::x_long_long: *static_cast<int64_t*>(target) = Truncate(d); return;
    case db::x_double: *static_cast<double*>(target) = d; return;
    case db::x_decimal: *static_cast<decimal*>(target) = decimal(DoubleText(d)); return;
    default: Refuse();
  }
}

[[gnu::noinline]] void ConvertDecimal(std::string_view text, int target_type, void* target) {
  const decimal v(std::string{text});
  switch (target_type) {
    case db::x_char: {
      const std::string s = v.ToString(0);
      *static_cast<char*>(target) = s.empty() ? '\0' : s[0];
      return;
    }
    case db::x_stdstring: *static_cast<std::string*>(target) = v.ToString(0); return;
    case db::x_short:
      *static_cast<int16_t*>(target) = static_cast<int16_t>(DecimalCall([&] { return v.ToInt(); }));
      return;
    case db::x_integer: *static_cast<int32_t*>(target) = DecimalCall([&] { return v.ToInt(); }); return;
    case db::x_unsigned_long: *static_cast<uint32_t*>(target) = DecimalCall([&] { return v.ToUInt(); }); return;
    case db::x_long_long:
      // Unsigned 32-bit variables are exchanged through this type.
      *static_cast<int64_t*>(target) = DecimalToInt64(v);
      return;
    case db::x_double: *static_cast<double*>(target) = DecimalCall([&] { return v.ToDouble(); }); return;
    case db::x_decimal: *static_cast<decimal*>(target) = v; return;
    default: Refuse();
  }
}

// A cell's text into a variable: the text never overlaps the variable, so the
// general replace (which must allow for that) is not needed; the variable's
// capacity is kept from row to row.
inline void SetText(std::string& into, std::string_view text) {
  into.clear();
  into.append(text.data(), text.size());
}

// Where Convert takes a cell's value from: a DtiCell, or the bytes of a cell
// in a reply's rows (read only in the branch of the cell's type).
struct FromCell {
  const DtiCell& cell;
  std::string_view Text() const { return std::string_view(cell.value.text, cell.size); }
  const unsigned char* Date() const { return cell.value.date; }
  double F64() const { return cell.value.f64; }
  int32_t I32() const { return cell.value.i32; }
  uint32_t U32() const { return cell.value.u32; }
  int64_t I64() const { return cell.value.i64; }
  uint64_t U64() const { return cell.value.u64; }
};

struct FromBytes {
  const unsigned char* p;  // after the null byte
  std::string_view Text() const {
    const int32_t n = cell_detail::FromLE<int32_t>(p);
    return std::string_view(reinterpret_cast<const char*>(p + 4), n > 0 ? static_cast<size_t>(n) : 0);
  }
  const unsigned char* Date() const { return p; }
  double F64() const {
    const uint64_t bits = cell_detail::FromLE<uint64_t>(p);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  int32_t I32() const { return cell_detail::FromLE<int32_t>(p); }
  uint32_t U32() const { return cell_detail::FromLE<uint32_t>(p); }
  int64_t I64() const { return cell_detail::FromLE<int64_t>(p); }
  uint64_t U64() const { return cell_detail::FromLE<uint64_t>(p); }
};

// A non-null cell whose value is of `cell_type`, inlined into both entry points.
template <typename Source>
[[gnu::always_inline]] inline void Convert(const Source& cell, int cell_type, int target_type, void* target) {
  switch (cell_type) {
    case db::dt_string: {
      const std::string_view text = cell.Text();
      if (target_type == db::x_stdstring) {
        SetText(*static_cast<std::string*>(target), text);
        return;
      }
      return ConvertText(text, target_type, target);
    }
    case db::dt_date:
      if (target_type == db::x_stdtm) {
        // Filled in place: a date returned and copied costs more than making it.
        WireDate(cell.Date(), *static_cast<std::tm*>(target));
        return;
      }
      return ConvertDate(WireDate(cell.Date()), target_type, target);
    case db::dt_double:
      if (target_type == db::x_double) {
        *static_cast<double*>(target) = cell.F64();
        return;
      }
      return ConvertDouble(cell.F64(), target_type, target);
    case db::dt_decimal: {
      const std::string_view text = cell.Text();
      if ((target_type == db::x_stdstring || target_type == db::x_char) && PrintsAsItself(text)) {
        if (target_type == db::x_char)
          *static_cast<char*>(target) = text[0];
        else
          SetText(*static_cast<std::string*>(target), text);
        return;
      }
      return ConvertDecimal(text, target_type, target);
    }
    case db::dt_integer: return ConvertInteger<int32_t>(cell.I32(), target_type, target);
    case db::dt_unsigned_long: return ConvertInteger<uint32_t>(cell.U32(), target_type, target);
    case db::dt_long_long: return ConvertInteger<int64_t>(cell.I64(), target_type, target);
    case db::dt_unsigned_long_long: return ConvertInteger<uint64_t>(cell.U64(), target_type, target);
    default: Refuse();
  }
}

}  // namespace

void FramePool::Give(std::unique_ptr<unsigned char[]> buffer) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!spare) spare = std::move(buffer);
}

std::unique_ptr<unsigned char[]> FramePool::Take() {
  std::lock_guard<std::mutex> lock(mutex);
  return std::move(spare);
}

void ConvertCell(const DtiCell& cell, int cell_type, int target_type, void* target) {
  // As CellValue: a null cell, or one whose value is not of the type asked for.
  if (cell_type >= db::dt_string && cell_type <= db::dt_unsigned_long_long && (cell.null || cell.type != cell_type))
    throw std::bad_cast();
  Convert(FromCell{cell}, cell_type, target_type, target);
}

void ConvertCell(const CellRows& rows, size_t row, size_t column, int target_type, void* target) {
  const unsigned char* p = rows.bytes + rows.starts[row * rows.columns + column];
  if (*p) throw std::bad_cast();
  Convert(FromBytes{p + 1}, rows.types[column], target_type, target);
}

void ConvertCellValue(const unsigned char* value, int cell_type, int target_type, void* target) {
  Convert(FromBytes{value}, cell_type, target_type, target);
}

namespace {
template <int CellType, int TargetType>
void ConvertPair(const unsigned char* value, void* target) {
  Convert(FromBytes{value}, CellType, TargetType, target);
}
}  // namespace

CellConverter PickCellConverter(int cell_type, int target_type) {
  // The pairs a dynamic row's holders take (each column type's own variable), and
  // the integer widths fixed rows commonly read them as.
#define QV_CELL_PAIR(c, t) \
  if (cell_type == (c) && target_type == (t)) return &ConvertPair<(c), (t)>;
  QV_CELL_PAIR(db::dt_string, db::x_stdstring)
  QV_CELL_PAIR(db::dt_decimal, db::x_stdstring)
  QV_CELL_PAIR(db::dt_date, db::x_stdtm)
  QV_CELL_PAIR(db::dt_double, db::x_double)
  QV_CELL_PAIR(db::dt_integer, db::x_integer)
  QV_CELL_PAIR(db::dt_integer, db::x_long_long)
  QV_CELL_PAIR(db::dt_unsigned_long, db::x_long_long)
  QV_CELL_PAIR(db::dt_unsigned_long, db::x_unsigned_long)
  QV_CELL_PAIR(db::dt_long_long, db::x_long_long)
  QV_CELL_PAIR(db::dt_unsigned_long_long, db::x_unsigned_long_long)
  QV_CELL_PAIR(db::dt_unsigned_long_long, db::x_long_long)
#undef QV_CELL_PAIR
  return nullptr;
}

}  // namespace soci::dti
