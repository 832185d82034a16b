#include "app/binding/cell_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <type_traits>

#include "db/decimal.h"
#include "db/dti/dti_values.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"
#include "platform/base/textconv.h"

const CellFormat kRecordDataFormat{false, L"%0.4f", "0.4f"};
const CellFormat kListCellFormat{true, L"%0.4f", "0.4f"};
const CellFormat kListDataFormat{true, L"%0.1f", nullptr};
const CellFormat kFormFieldFormat{true, L"%0.4f", "0.4f"};
const CellFormat kFormDataFormat{true, L"%0.1f", nullptr};

bool IsZeroDate(const std::tm& t) {
  return t.tm_year == -1900 && t.tm_mon == -1 && t.tm_mday == 0 && t.tm_hour == 0 && t.tm_min == 0 &&
         t.tm_sec == 0;
}

namespace {

// Writes v zero-padded to `width` digits; false when it needs more (or a sign), so the
// caller falls back to swprintf for such dates.
bool PutDigits(wchar_t*& p, int v, int width) {
  int limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  if (v < 0 || v >= limit) return false;
  for (int i = width; i-- > 0; v /= 10) p[i] = wchar_t(L'0' + v % 10);
  p += width;
  return true;
}

// A list shows a date per row: digits by hand cost a fraction of a swprintf.
bool FastDateText(const std::tm& t, DateParts parts, std::wstring& out) {
  wchar_t buf[20];
  wchar_t* p = buf;
  if (parts != DateParts::Time) {
    if (!PutDigits(p, t.tm_year + 1900, 4)) return false;
    *p++ = L'-';
    if (!PutDigits(p, t.tm_mon + 1, 2)) return false;
    *p++ = L'-';
    if (!PutDigits(p, t.tm_mday, 2)) return false;
    if (parts == DateParts::Date) {
      out.assign(buf, p);
      return true;
    }
    *p++ = L' ';
  }
  if (!PutDigits(p, t.tm_hour, 2)) return false;
  *p++ = L':';
  if (!PutDigits(p, t.tm_min, 2)) return false;
  *p++ = L':';
  if (!PutDigits(p, t.tm_sec, 2)) return false;
  out.assign(buf, p);
  return true;
}

std::wstring DateText(const std::tm& t, DateParts parts) {
  std::wstring fast;
  if (FastDateText(t, parts, fast)) return fast;
  wchar_t buf[64];
  switch (parts) {
    case DateParts::Date:
      std::swprintf(buf, 64, L"%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
      break;
    case DateParts::Time:
      std::swprintf(buf, 64, L"%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
      break;
    default:
      std::swprintf(buf, 64, L"%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                    t.tm_hour, t.tm_min, t.tm_sec);
  }
  return buf;
}

bool EqualsNoCase(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::towlower(*a) != std::towlower(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

DateParts DatePartsOf(const wchar_t* convert) {
  if (!convert) return DateParts::DateTime;
  if (EqualsNoCase(convert, L"date")) return DateParts::Date;
  if (EqualsNoCase(convert, L"time")) return DateParts::Time;
  return DateParts::DateTime;
}

std::wstring SafeDoubleFormat(std::wstring_view style, const wchar_t* def) {
  // Pages may quote the value in their style sheets.
  if (style.size() >= 2 && (style.front() == L'"' || style.front() == L'\'') &&
      style.back() == style.front()) {
    style = style.substr(1, style.size() - 2);
  }
  int conversions = 0;
  for (std::size_t i = 0; i < style.size(); ++i) {
    if (style[i] != L'%') continue;
    if (i + 1 < style.size() && style[i + 1] == L'%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < style.size() && std::wcschr(L"-+ #0", style[j])) ++j;
    std::size_t digits = 0;
    while (j < style.size() && style[j] >= L'0' && style[j] <= L'9') ++j, ++digits;
    if (digits > 2) return def;  // the text must fit the formatter's buffer
    if (j < style.size() && style[j] == L'.') {
      ++j;
      digits = 0;
      while (j < style.size() && style[j] >= L'0' && style[j] <= L'9') ++j, ++digits;
      if (digits > 2) return def;
    }
    if (j < style.size() && style[j] == L'l') ++j;
    if (j >= style.size() || !std::wcschr(L"feg", style[j]) || style[j] == 0) return def;
    ++conversions;
    i = j;
  }
  if (conversions != 1) return def;
  return std::wstring(style);
}

namespace {

// Decimals of a wide "%0.Nf" or "%.Nf" format; -1 for any other.
int FixedFormatDecimals(const wchar_t* f) {
  if (!f || f[0] != L'%') return -1;
  std::size_t i = f[1] == L'0' ? 2 : 1;
  if (f[i] != L'.' || f[i + 1] < L'0' || f[i + 1] > L'9' || f[i + 2] != L'f' || f[i + 3] != 0) return -1;
  return f[i + 1] - L'0';
}

// v at `decimals` places as printf writes it, from the integer nearest v * 10^decimals:
// exact where that product is far from a half (its distance from the integer taken by
// one fused multiply-add, which rounds once) and below 2^52. False elsewhere (a tie or
// near one, large or odd values), which take the exact path.
// The integer nearest v * 10^decimals, where it gives v at `decimals` places as printf
// writes it: exact where that product is far from a half (its distance from the integer
// taken by one fused multiply-add, which rounds once) and below 2^52. False elsewhere (a
// tie or near one, large or odd values), which take the exact path.
bool ScaledUnits(double v, int decimals, double& nearest) {
  static constexpr double kScale[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  if (decimals < 0 || decimals > 6) return false;
  const double scale = kScale[decimals];
  const double scaled = v * scale;
  if (!(std::fabs(scaled) < 4503599627370496.0)) return false;  // 2^52; also NaN
  nearest = std::nearbyint(scaled);
  // v * scale - nearest within a rounding of the true one: short of a half, nearest is
  // the true product's own nearest integer
  return std::fabs(std::fma(v, scale, -nearest)) < 0.4999999;
}

// v at `decimals` places as printf writes it, from ScaledUnits.
bool ScaledFixedText(double v, int decimals, std::wstring& out) {
  double nearest = 0;
  if (!ScaledUnits(v, decimals, nearest)) return false;
  unsigned long long n = static_cast<unsigned long long>(std::fabs(nearest));
  wchar_t buf[32];
  wchar_t* const end = buf + 32;
  wchar_t* p = end;
  for (int i = 0; i < decimals; ++i, n /= 10) *--p = wchar_t(L'0' + n % 10);
  if (decimals > 0) *--p = L'.';
  do {
    *--p = wchar_t(L'0' + n % 10);
    n /= 10;
  } while (n != 0);
  if (std::signbit(v)) *--p = L'-';  // as printf: "-0.0000" for -0.0 and -0.00001
  out.assign(p, end);
  return true;
}

}  // namespace

void FormatDoubleInto(double v, const wchar_t* format, std::wstring& out) {
  // The lists' fixed formats without the wide printf: to_chars rounds as printf does.
  if (const int decimals = FixedFormatDecimals(format); decimals >= 0 && std::isfinite(v)) {
    if (ScaledFixedText(v, decimals, out)) return;
    char digits[400];
    const auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, decimals);
    if (ec == std::errc()) {
      out.assign(digits, end);
      return;
    }
  }
  wchar_t buf[512];
  const int n = std::swprintf(buf, 512, format, v);
  if (n < 0) {
    std::swprintf(buf, 512, L"%0.4f", v);
  }
  out.assign(buf);
}

bool FixedDoubleUnits(double v, const wchar_t* format, long long& units, int& decimals) {
  const int places = FixedFormatDecimals(format);
  double nearest = 0;
  if (places < 0 || !std::isfinite(v) || !ScaledUnits(v, places, nearest)) return false;
  if (nearest == 0 && std::signbit(v)) return false;  // "-0.0000": no units say it
  units = static_cast<long long>(nearest);
  decimals = places;
  return true;
}

std::wstring FormatDouble(double v, const wchar_t* format) {
  std::wstring out;
  FormatDoubleInto(v, format, out);
  return out;
}

namespace {

// What std::to_wstring writes, without its trip through swprintf (a list has many
// numbers), into out's room.
template <typename T>
void IntegerText(T v, std::wstring& out) {
  using U = std::make_unsigned_t<T>;
  wchar_t buf[24];
  wchar_t* const end = buf + 24;
  wchar_t* p = end;
  bool negative = false;
  U u = static_cast<U>(v);
  if constexpr (std::is_signed_v<T>) {
    negative = v < 0;
    if (negative) u = U(0) - u;
  }
  do {
    *--p = wchar_t(L'0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) *--p = L'-';
  out.assign(p, end);
}

// Decimals of a "0.Nf" spec; -1 for any other.
int FixedDecimals(const char* spec) {
  if (spec[0] == '0' && spec[1] == '.' && spec[2] >= '0' && spec[2] <= '9' && spec[3] == 'f' && spec[4] == 0)
    return spec[2] - '0';
  return -1;
}

// A plain decimal text ("-12.5": no exponent, no leading zero, at most 15 integer
// digits) that needs no rounding to `decimals` places is the text with its fraction
// filled with zeros: no trip through the decimal type. False for anything else.
bool PlainDecimalText(std::string_view t, int decimals, std::wstring& out) {
  if (decimals < 0) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  const std::size_t intStart = i;
  while (i < t.size() && digit(t[i])) ++i;
  const std::size_t intDigits = i - intStart;
  if (intDigits == 0 || intDigits > 15 || (intDigits > 1 && t[intStart] == '0')) return false;
  std::size_t fraction = 0;
  if (i < t.size()) {
    if (t[i] != '.') return false;
    const std::size_t from = ++i;
    while (i < t.size() && digit(t[i])) ++i;
    fraction = i - from;
    if (i != t.size() || fraction == 0 || fraction > static_cast<std::size_t>(decimals)) return false;
  }
  out.assign(t.begin(), t.end());
  if (decimals > 0) {
    if (fraction == 0) out += L'.';
    out.append(static_cast<std::size_t>(decimals) - fraction, L'0');
  }
  return true;
}

// DecimalCellText into out's room: a list writes a money text per row into one buffer.
void DecimalCellTextInto(std::string_view text, const char* pattern, std::wstring& out) {
  if (pattern && *pattern) {
    if (PlainDecimalText(text, FixedDecimals(pattern), out)) return;
  } else if (soci::dti::PrintsAsItself(text)) {
    out.assign(text.begin(), text.end());  // all its digits: the text as stored
    return;
  }
  const decimal d{std::string(text)};
  out.clear();
  if (pattern && *pattern) out = d.Format(pattern);
  if (out.empty()) out = d.ToWString(0);
}

template <typename Row>
bool CellTextOf(const Row& r, std::size_t pos, int type, const CellFormat& f, std::wstring& out,
                DateParts parts) {
  switch (type) {
    case db::dt_string:
      if constexpr (std::is_same_v<Row, db::RowCursor>) {
        // a list's texts go from the reply's bytes to the cell's text in one step
        std::string_view bytes;
        if (r.TextCell(pos, bytes)) {
          // codes and numbers are plain ASCII: widened into out's room, no buffer of their own
          if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            out.assign(bytes.begin(), bytes.end());
          else
            qv::AssignUtf8ToWide(out, bytes);
          return true;
        }
      }
      if constexpr (std::is_same_v<Row, soci::row>) {
        // the held text widened into out's room, its holder found without a cast by type name
        if (r.get_indicator(pos) != soci::i_null) {
          qv::AssignUtf8ToWide(out, db::detail::HolderGet<std::string>(r, pos));
          return true;
        }
      }
      out = r.template get<std::wstring>(pos);
      return true;
    case db::dt_date: {
      const std::tm t = r.template get<std::tm>(pos);
      if (f.zeroDateAsNone && IsZeroDate(t))
        out.assign(L"无");
      else if (!FastDateText(t, parts, out))
        out = DateText(t, parts);
      return true;
    }
    case db::dt_double:
      FormatDoubleInto(r.template get<double>(pos), f.doubleFormat, out);
      return true;
    case db::dt_decimal: {
      // A list's money columns come as text: most need no decimal arithmetic to show.
      if constexpr (std::is_same_v<Row, db::RowCursor>) {
        std::string_view bytes;
        if (r.DecimalTextCell(pos, bytes)) {
          DecimalCellTextInto(bytes, f.decimalFormat, out);
          return true;
        }
      }
      if (r.get_properties(pos).get_data_type() == soci::dt_string && r.get_indicator(pos) != soci::i_null) {
        DecimalCellTextInto(db::detail::CellGet<std::string>(r, pos), f.decimalFormat, out);
        return true;
      }
      const decimal d = db::CellDecimal(r, pos);
      out.clear();
      if (f.decimalFormat && *f.decimalFormat) out = d.Format(f.decimalFormat);
      if (out.empty()) out = d.ToWString(0);
      return true;
    }
    case db::dt_integer:
      IntegerText(r.template get<int>(pos), out);
      return true;
    case db::dt_unsigned_long:
    case db::dt_long_long:
      IntegerText(r.template get<long long>(pos), out);
      return true;
    case db::dt_unsigned_long_long:
      IntegerText(r.template get<unsigned long long>(pos), out);
      return true;
    default:
      return false;
  }
}

}  // namespace

std::wstring DecimalCellText(std::string_view text, const char* pattern) {
  std::wstring out;
  DecimalCellTextInto(text, pattern, out);
  return out;
}

bool FormatCellText(const soci::row& r, std::size_t pos, int type, const CellFormat& f, std::wstring& out,
                    DateParts parts) {
  return CellTextOf(r, pos, type, f, out, parts);
}

bool FormatCellText(const db::RowCursor& r, std::size_t pos, int type, const CellFormat& f, std::wstring& out,
                    DateParts parts) {
  return CellTextOf(r, pos, type, f, out, parts);
}
