/*
 * Turns text and amounts into the forms the program shows, stores or sends: digests, masked
 * strings, capital numerals, id lists and encoded URLs. The functions keep no state and stand
 * alone, apart from a few small shared helpers. The money path is the longest: the double version
 * becomes decimal text, the decimal version reduces it to whole fen and splits the yuan into
 * groups of four digits, and GroupText spells the groups that are not zero.
 */
#include "services/basic_tools/text_tools.h"

#include <cstdio>
#include <cstring>

#include "db/support/md5.h"
#include "platform/base/textconv.h"

namespace BasicTools {

namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::wstring TrimBlanks(const std::wstring& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

void Wipe(std::string& s) {
  // volatile: the compiler may not drop the stores to a buffer about to be freed.
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
}

const wchar_t* const kDigits[] = {L"零", L"壹", L"贰", L"叁", L"肆", L"伍", L"陆", L"柒", L"捌", L"玖"};

// One group of four digits (thousands first), zeros inside written once as 零,
// trailing zeros dropped.
std::wstring GroupText(int v) {
  // The last unit is empty because the ones digit carries none: 1050 gives 壹仟零伍拾, and 15 gives
  // 壹拾伍.
  static const wchar_t* const kUnits[] = {L"仟", L"佰", L"拾", L""};
  const int digits[4] = {v / 1000, v / 100 % 10, v / 10 % 10, v % 10};
  std::wstring out;
  bool started = false, zero = false;
  for (int i = 0; i < 4; ++i) {
    if (digits[i] == 0) {
      // A zero counts once a digit has been written, so leading zeros stay silent; 零 is added at
      // the next non-zero digit, which is why trailing zeros vanish.
      zero = started;
      continue;
    }
    if (zero) out += L"零";
    out += kDigits[digits[i]];
    out += kUnits[i];
    started = true;
    zero = false;
  }
  return out;
}

}  // namespace

std::wstring Md5Hex(const std::wstring& text) {
  std::string clear = qv::WideToAnsi(text);
  // 32 digits and a terminator.
  char hex[33];
  ComputeMd5Hex(hex, clear.data(), clear.size());
  Wipe(clear);
  return qv::Utf8ToWide(std::string(hex, 32));
}

std::wstring MaskName(const std::wstring& name) {
  if (name.size() <= 1) return name;
  if (name.size() == 2) return name.substr(0, 1) + L"*";
  return name.substr(0, 1) + std::wstring(name.size() - 2, L'*') + name.substr(name.size() - 1);
}

std::wstring MaskPhone(const std::wstring& phone) {
  const size_t n = phone.size();
  if (n <= 6) return phone;
  // Seven to ten characters all end up as eight, so the result does not show how long the number
  // was.
  if (n <= 10) return phone.substr(0, 4) + L"****";
  if (n == 11) return phone.substr(0, 3) + L"****" + phone.substr(7, 4);
  if (n == 12) return phone.substr(0, 4) + L"****" + phone.substr(7, 4);
  if (n == 14) return phone.substr(0, 6) + L"****" + phone.substr(10, 4);
  return phone.substr(0, 5) + L"******" + phone.substr(n - 4);
}

std::wstring MaskPersonal(const std::wstring& text) {
  const size_t n = text.size();
  // At seven characters the kept three and four would already show the whole text.
  if (n <= 7) return std::wstring(n, L'*');
  return text.substr(0, 3) + std::wstring(n - 7, L'*') + text.substr(n - 4);
}

std::wstring ToChineseMoney(const decimal& amount) {
  if (!amount.IsFinite()) return std::wstring();
  // Whole fen, half up (away from zero), taken from the exact decimal text.
  const std::string fenText = (amount.Abs() * 100).Round().ToString(0);
  // At most 18 digits fit the integer and keep the yuan below 10^16, so the top group below holds
  // no more than four digits.
  if (fenText.empty() || fenText.size() > 18) return std::wstring();
  unsigned long long fen = std::strtoull(fenText.c_str(), nullptr, 10);
  const unsigned long long yuan = fen / 100;
  if (yuan >= 10000000000000000ULL) return std::wstring();
  const int jiao = static_cast<int>(fen / 10 % 10), cents = static_cast<int>(fen % 10);
  // Tested before the sign, so -0.004 gives 零元整 without 负.
  if (fen == 0) return L"零元整";

  std::wstring out = amount.IsNegative() ? L"负" : L"";
  if (yuan > 0) {
    // Groups of four digits: units, 万, 亿, 万亿.
    const int groups[4] = {static_cast<int>(yuan / 1000000000000ULL),
                           static_cast<int>(yuan / 100000000 % 10000), static_cast<int>(yuan / 10000 % 10000),
                           static_cast<int>(yuan % 10000)};
    static const wchar_t* const kGroupUnits[] = {L"万", L"亿", L"万", L""};
    bool started = false, zero = false;
    for (int i = 0; i < 4; ++i) {
      const int g = groups[i];
      if (g == 0) {
        zero = started;
        continue;
      }
      // 零 bridges a skipped group or a group with no thousands digit: 10001 gives 壹万零壹, and
      // 100002345 gives 壹亿零贰仟叁佰肆拾伍.
      if (started && (zero || g < 1000)) out += L"零";
      out += GroupText(g);
      out += kGroupUnits[i];
      // 壹万亿, but 壹万零壹亿: the 亿 goes after the next group when it has one.
      if (i == 0 && groups[1] == 0) out += L"亿";
      started = true;
      zero = false;
    }
    out += L"元";
  }
  if (jiao == 0 && cents == 0) return out + L"整";
  if (jiao > 0) {
    out += kDigits[jiao];
    out += L"角";
  } else if (yuan > 0) {
    // Marks the missing jiao between yuan and fen: 1.05 gives 壹元零伍分, while 0.05 is just 伍分.
    out += L"零";
  }
  if (cents == 0) return out + L"整";
  out += kDigits[cents];
  out += L"分";
  return out;
}

std::wstring ToChineseMoney(double amount) {
  char text[64];
  // Fifteen significant digits hide the binary error of a double: 1.005 is held slightly below
  // that value but prints as 1.005, and so rounds to 1.01 yuan.
  std::snprintf(text, sizeof text, "%.15g", amount);
  if (!decimal::IsDecimal(text)) return std::wstring();
  return ToChineseMoney(decimal(text));
}

std::vector<int> SplitIdList(const std::wstring& text) {
  std::vector<int> ids;
  if (text.empty()) return ids;
  size_t pos = 0;
  while (true) {
    size_t end = text.find(L',', pos);
    const std::wstring piece = text.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos);
    // wcstol stops at the first character that is no digit, so "12ab" gives 12 and an empty piece
    // gives 0; "1," therefore yields {1, 0}.
    ids.push_back(static_cast<int>(std::wcstol(piece.c_str(), nullptr, 10)));
    if (end == std::wstring::npos) break;
    pos = end + 1;
  }
  return ids;
}

bool IsDecimalText(const std::wstring& text, bool allowMinus) {
  const std::wstring t = TrimBlanks(text);
  size_t i = 0;
  if (allowMinus && !t.empty() && t[0] == L'-') {
    if (t.size() == 1) return false;
    i = 1;
  }
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] == L'.') {
      if (point) return false;
      point = true;
    } else if (t[i] < L'0' || t[i] > L'9') {
      return false;
    }
  }
  return true;
}

std::wstring ExtractTextBetween(const std::wstring& text, const std::wstring& start,
                                const std::wstring& end) {
  if (text.empty()) return std::wstring();
  const size_t s = text.find(start);
  if (s == std::wstring::npos) return std::wstring();
  // The end is searched from here on, so the two markers cannot overlap: with both set to "|",
  // "a|b|c" gives "b".
  const size_t from = s + start.size();
  size_t to;
  if (!end.empty()) {
    to = text.find(end, from);
  } else {
    to = text.find(L"http/1.1", from);
    if (to == std::wstring::npos) to = text.find(L'\n', from);
  }
  if (to == std::wstring::npos) return std::wstring();
  return text.substr(from, to - from);
}

bool UrlEncode(const char* ansiText, std::string* out) {
  if (!ansiText || !out) return false;
  const std::string utf8 = qv::AnsiToUtf8(ansiText);
  static const char kHex[] = "0123456789abcdef";
  std::string r;
  r.reserve(utf8.size() * 3);
  // unsigned char keeps bytes from 0x80 up positive, which the index into kHex relies on: 0xE4
  // becomes %e4.
  for (unsigned char c : utf8) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '~') {
      r += static_cast<char>(c);
    } else if (c == ' ') {
      r += '+';
    } else {
      r += '%';
      r += kHex[c >> 4];
      r += kHex[c & 15];
    }
  }
  *out = std::move(r);
  return true;
}

}  // namespace BasicTools
