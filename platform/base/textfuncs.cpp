#include "platform/base/textfuncs.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <clocale>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}
bool IsDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}
bool IsAsciiLetter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

template <class Ch>
void ReplaceAllT(std::basic_string_view<Ch> find, std::basic_string_view<Ch> replacement,
                 std::basic_string<Ch>& text) {
  if (find.empty()) return;
  size_t pos = 0;
  while ((pos = text.find(find, pos)) != std::basic_string<Ch>::npos) {
    text.replace(pos, find.size(), replacement);
    pos += replacement.size();
  }
}

template <class Str, class Sep, class Vec>
Str JoinT(Sep sep, const Vec& values) {
  Str out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out.append(sep);
    out.append(values[i]);
  }
  return out;
}

std::wstring Widen(const char* s) {
  std::wstring out;
  while (*s) out.push_back(static_cast<unsigned char>(*s++));
  return out;
}

bool LocalTm(std::time_t t, std::tm& tm) {
  return localtime_r(&t, &tm) != nullptr;
}

std::wstring FormatTm(const char* fmt, const std::tm& tm) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return Widen(buf);
}

// The proleptic Gregorian date of a day count since 1970-01-01.
void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

// Leading decimal number of a field, as atoi would read it (no sign).
int FieldValue(std::wstring_view text, size_t pos, size_t len) {
  int v = 0;
  for (size_t i = pos; i < pos + len && i < text.size() && IsDigit(text[i]); ++i)
    v = v * 10 + (text[i] - L'0');
  return v;
}

// Days since 1970-01-01 of a proleptic Gregorian date; month and day may run over.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  const int64_t m0 = m - 1;
  const int64_t years = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);  // floor(m0 / 12)
  y += years;
  m = m0 - years * 12 + 1;
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + (d - 1);
}

bool ScanDate(std::wstring_view text, int& y, int& m, int& d) {
  std::wstring s(text);  // zero-terminated copy for swscanf
  return std::swscanf(s.c_str(), L"%d-%d-%d", &y, &m, &d) == 3;
}

}  // namespace

// ---- SQL literals ----

std::wstring QuoteSql(std::wstring_view text, bool quote, bool like) {
  std::wstring out;
  out.reserve(text.size() + 8);
  if (quote) out.push_back(L'\'');
  for (wchar_t c : text) {
    switch (c) {
      case L'\b':
        out += L"\\b";
        break;
      case L'\t':
        out += L"\\t";
        break;
      case L'\n':
        out += L"\\n";
        break;
      case L'\r':
        out += L"\\r";
        break;
      case L'\0':
        out += L"\\0";
        break;
      case L'\\':
        out += L"\\\\";
        break;
      case L'\'':
        out += L"''";
        break;
      case L'%':
      case L'_':
        if (like) out.push_back(L'\\');
        out.push_back(c);
        break;
      default:
        out.push_back(c);
    }
  }
  if (quote) out.push_back(L'\'');
  return out;
}

namespace {

// Unicode case mappings come with a UTF-8 character type; the program's own
// locale may be "C", whose mappings cover ASCII only.
locale_t UnicodeCtype() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

wchar_t FoldChar(wchar_t c, locale_t loc) {
  if (!loc) return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  // Through the upper case first, so that letters with two lower forms (final
  // sigma, long s) fold together.
  return static_cast<wchar_t>(towlower_l(towupper_l(static_cast<wint_t>(c), loc), loc));
}

}  // namespace

std::wstring FoldCase(std::wstring_view text) {
  const locale_t loc = UnicodeCtype();
  std::wstring out(text);
  for (wchar_t& c : out) c = FoldChar(c, loc);
  return out;
}

bool SameTextIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  const locale_t loc = UnicodeCtype();
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldChar(a[i], loc) != FoldChar(b[i], loc)) return false;
  }
  return true;
}

std::string QuoteSqlA(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  out.push_back('\'');
  for (char c : text) {
    switch (c) {
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\'':
        out += "''";
        break;
      default:
        out.push_back(c);
    }
  }
  out.push_back('\'');
  return out;
}

std::wstring MakeLikePattern(std::wstring_view text) {
  std::wstring out = L"%";
  for (wchar_t c : text) out.push_back(c == L' ' || c == L'\u3000' ? L'%' : c);
  out.push_back(L'%');
  return out;
}

// ---- Text ----

std::wstring_view TrimView(std::wstring_view text) {
  size_t b = 0, e = text.size();
  while (e > b && IsBlank(text[e - 1])) --e;
  while (b < e && IsBlank(text[b])) ++b;
  return text.substr(b, e - b);
}

std::wstring Trim(std::wstring_view text) {
  return std::wstring(TrimView(text));
}

std::wstring TrimChars(std::wstring_view set, std::wstring_view text) {
  const size_t last = text.find_last_not_of(set);
  if (last == std::wstring_view::npos) return {};
  const size_t first = text.find_first_not_of(set);
  return std::wstring(text.substr(first, last + 1 - first));
}

std::wstring TrimCStr(const wchar_t* text) {
  return text ? Trim(text) : std::wstring();
}

std::wstring SplitFirst(std::wstring_view sep, std::wstring& text, bool trim) {
  std::wstring head;
  const size_t pos = text.find(sep);
  if (pos == std::wstring::npos) {
    head.swap(text);
  } else {
    head = text.substr(0, pos);
    text.erase(0, pos + sep.size());
  }
  if (trim) {
    head = Trim(head);
    text = Trim(text);
  }
  return head;
}

void Split(std::wstring_view sep, std::wstring_view text, std::vector<std::wstring>& out, bool trim) {
  out.clear();
  const std::wstring rest = trim ? Trim(text) : std::wstring(text);
  if (rest.empty()) return;
  // One pass (a long pasted list must not be copied once per piece); with trimming,
  // blanks after a separator are skipped before the next search, so blank
  // separators that follow one another count once.
  size_t start = 0;
  // An empty separator would be found forever at the start.
  if (!sep.empty()) {
    for (size_t pos; (pos = rest.find(sep, start)) != std::wstring::npos;) {
      std::wstring head = rest.substr(start, pos - start);
      out.push_back(trim ? Trim(head) : std::move(head));
      start = pos + sep.size();
      while (trim && start < rest.size() && IsBlank(rest[start])) ++start;
    }
  }
  out.push_back(rest.substr(start));
}

void SplitBySpace(std::wstring_view text, std::vector<std::wstring>& out) {
  Split(L" ", text, out, true);
}

std::wstring JoinInts(std::wstring_view sep, const std::vector<int32_t>& values) {
  std::wstring out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out.append(sep);
    out += std::to_wstring(values[i]);
  }
  return out;
}

std::wstring JoinStrings(std::wstring_view sep, const std::vector<std::wstring>& values) {
  return JoinT<std::wstring>(sep, values);
}

std::string JoinNarrowStrings(std::string_view sep, const std::vector<std::string>& values) {
  return JoinT<std::string>(sep, values);
}

void ReplaceAll(std::wstring_view find, std::wstring_view replacement, std::wstring& text) {
  ReplaceAllT(find, replacement, text);
}

void ReplaceAllA(std::string_view find, std::string_view replacement, std::string& text) {
  ReplaceAllT(find, replacement, text);
}

// ---- Numbers ----

bool IsAllDigits(std::wstring_view text) {
  for (wchar_t c : text)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsDecimalText(std::wstring_view text) {
  if (text.empty()) return false;
  int points = 0;
  for (wchar_t c : text) {
    if (c == L'.') {
      if (++points > 1) return false;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

wchar_t* FormatFixedPoint(int decimals, wchar_t* buffer, double value) {
  if (!buffer) return buffer;
  char tmp[64];
  // snprintf cuts at 63 characters and terminates; a negative count means the default precision.
  std::snprintf(tmp, sizeof tmp, "%.*f", decimals, value);
  size_t i = 0;
  for (; tmp[i]; ++i) buffer[i] = static_cast<unsigned char>(tmp[i]);
  buffer[i] = L'\0';
  return buffer;
}

std::wstring AddToNumberText(std::wstring_view text, int32_t amount) {
  // Read like atoll: leading blanks, optional sign, digits.
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) neg = text[i++] == L'-';
  int64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const int digit = text[i] - L'0';
    if (!overflow && (__builtin_mul_overflow(value, int64_t{10}, &value) ||
                      __builtin_sub_overflow(value, int64_t{digit}, &value)))
      overflow = true;
  }
  if (overflow)
    value = neg ? INT64_MIN : INT64_MAX;
  else if (!neg)
    value = value == INT64_MIN ? INT64_MAX : -value;
  int64_t sum;
  if (__builtin_add_overflow(value, int64_t{amount}, &sum)) sum = amount > 0 ? INT64_MAX : INT64_MIN;

  std::wstring digits = std::to_wstring(sum);
  std::wstring sign;
  if (sum < 0) {
    sign = L"-";
    digits.erase(0, 1);
  }
  const size_t width = text.size();
  if (sign.size() + digits.size() < width) digits.insert(0, width - sign.size() - digits.size(), L'0');
  return sign + digits;
}

namespace {
template <typename T>
std::wstring DigitsOf(T v) {
  char buf[24];
  const char* const end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::wstring(static_cast<const char*>(buf), end);
}
}  // namespace

std::wstring IntWideText(long long v) { return DigitsOf(v); }
std::wstring UnsignedWideText(unsigned long long v) { return DigitsOf(v); }

std::wstring PadWithZeros(std::wstring_view text, int width) {
  std::wstring out(text);
  if (width > 0 && out.size() < static_cast<size_t>(width)) out.insert(0, width - out.size(), L'0');
  return out;
}

std::wstring IncrementCodeText(std::wstring_view code, int32_t step) {
  size_t suffixStart = code.size();
  while (suffixStart > 0 && IsAsciiLetter(code[suffixStart - 1])) --suffixStart;
  size_t runStart = suffixStart;
  while (runStart > 0 && IsDigit(code[runStart - 1])) --runStart;
  if (runStart == suffixStart) return std::wstring(code);

  const size_t runLen = suffixStart - runStart;
  const size_t width = runLen > 7 ? 7 : runLen;
  const size_t digitsStart = suffixStart - width;
  int64_t n = 0;
  for (size_t i = digitsStart; i < suffixStart; ++i) n = n * 10 + (code[i] - L'0');

  constexpr int64_t kModulus = 10000000;
  int64_t s = step;
  if (s > kModulus) s %= kModulus;
  // Counting down stops at zero: wrapping round would hand out a code above the
  // one counted down from, which may already be taken.
  const int64_t value = n + s < 0 ? 0 : (n + s) % kModulus;

  std::wstring digits = std::to_wstring(value);
  if (digits.size() < width) {
    digits.insert(0, width - digits.size(), L'0');
  } else if (digits.size() > width) {
    digits = digits.substr(1, width);
  }
  std::wstring out(code.substr(0, digitsStart));
  out += digits;
  out += code.substr(suffixStart);
  return out;
}

// ---- Dates ----

std::wstring GetNowText() {
  return GetNowTextAt(std::time(nullptr));
}

std::wstring GetNowTextAt(std::time_t now) {
  std::tm tm{};
  if (!LocalTm(now, tm)) return {};
  return FormatTm("%4d-%02d-%02d %02d:%02d:%02d", tm);
}

std::wstring GetTodayText() {
  return GetTodayTextAt(std::time(nullptr));
}

std::wstring GetTodayTextAt(std::time_t now) {
  std::tm tm{};
  if (!LocalTm(now, tm)) return {};
  return FormatTm("%4d-%02d-%02d", tm);
}

std::wstring GetTodayTextSep(std::wstring_view sep) {
  return GetTodayTextSepAt(sep, std::time(nullptr));
}

std::wstring GetTodayTextSepAt(std::wstring_view sep, std::time_t now) {
  std::tm tm{};
  if (!LocalTm(now, tm)) return {};
  char y[16], m[16], d[16];
  std::snprintf(y, sizeof y, "%4d", tm.tm_year + 1900);
  std::snprintf(m, sizeof m, "%02d", tm.tm_mon + 1);
  std::snprintf(d, sizeof d, "%02d", tm.tm_mday);
  std::wstring out = Widen(y);
  out.append(sep);
  out += Widen(m);
  out.append(sep);
  out += Widen(d);
  return out;
}

std::wstring GetDateText(int days) {
  return GetDateTextAt(days, std::time(nullptr));
}

std::wstring GetDateTextAt(int days, std::time_t now) {
  std::tm tm{};
  if (!LocalTm(now, tm)) return {};
  // Counted on the calendar in 64 bits: no day count can overflow, and a
  // daylight-saving shift cannot move the date.
  int64_t y, m, d;
  CivilFromDays(DaysFromCivil(tm.tm_year + 1900LL, tm.tm_mon + 1LL, tm.tm_mday) + days, y, m, d);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                static_cast<long long>(d));
  return Widen(buf);
}

std::wstring GetMonthStartText() {
  return GetMonthStartTextAt(std::time(nullptr));
}

std::wstring GetMonthStartTextAt(std::time_t now) {
  std::tm tm{};
  if (!LocalTm(now, tm)) return {};
  return FormatTm("%4d-%02d-01", tm);
}

std::wstring FormatLocalTime(int64_t time) {
  std::tm tm{};
  if (!LocalTm(static_cast<std::time_t>(time), tm)) return {};
  return FormatTm("%d-%02d-%02d %02d:%02d:%02d", tm);
}

int64_t ParseDateTimeText(std::wstring_view text, bool withTime) {
  if (text.size() < (withTime ? 19u : 10u)) return -1;
  // A field that does not start with a digit (" 7") would read as 0 and move
  // the date back a month or a year without a word.
  for (size_t pos : {0, 5, 8, 11, 14, 17}) {
    if (pos > 8 && !withTime) break;
    if (!IsDigit(text[pos])) return -1;
  }
  std::tm tm{};
  tm.tm_year = FieldValue(text, 0, 4) - 1900;
  tm.tm_mon = FieldValue(text, 5, 2) - 1;
  tm.tm_mday = FieldValue(text, 8, 2);
  if (withTime) {
    tm.tm_hour = FieldValue(text, 11, 2);
    tm.tm_min = FieldValue(text, 14, 2);
    tm.tm_sec = FieldValue(text, 17, 2);
  }
  tm.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&tm));
}

int DaysBetween(std::wstring_view first, std::wstring_view second) {
  int y1, m1, d1, y2, m2, d2;
  if (!ScanDate(first, y1, m1, d1) || !ScanDate(second, y2, m2, d2)) return 0;
  const int64_t diff = DaysFromCivil(y2, m2, d2) - DaysFromCivil(y1, m1, d1);
  if (diff > INT_MAX) return INT_MAX;
  if (diff < INT_MIN) return INT_MIN;
  return static_cast<int>(diff);
}
