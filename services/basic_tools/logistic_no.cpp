// Next waybill numbers by the numbering rules of the logistics companies.
#include <cstdint>
#include <string>

#include "services/basic_tools/lookups.h"

namespace BasicTools {

namespace {

// The answer for a number that cannot be continued: unknown rule, wrong shape or used-up serial.
const wchar_t kNoNumber[] = L"0";

bool IsDigits(const std::wstring& s, size_t pos, size_t n) {
  // The length test comes first, so the loop never reads beyond the text.
  if (pos + n > s.size()) return false;
  for (size_t i = pos; i < pos + n; ++i)
    if (s[i] < L'0' || s[i] > L'9') return false;
  return true;
}

bool IsLetters(const std::wstring& s, size_t pos, size_t n) {
  if (pos + n > s.size()) return false;
  for (size_t i = pos; i < pos + n; ++i)
    if (!((s[i] >= L'A' && s[i] <= L'Z') || (s[i] >= L'a' && s[i] <= L'z'))) return false;
  return true;
}

// Does no checking of its own: the callers have run IsDigits over the range, and their longest
// range, 12 digits, fits easily in 64 bits.
uint64_t ReadNumber(const std::wstring& s, size_t pos, size_t n) {
  uint64_t v = 0;
  for (size_t i = pos; i < pos + n; ++i) v = v * 10 + static_cast<uint64_t>(s[i] - L'0');
  return v;
}

// The value in exactly `width` digits; empty when it needs more.
std::wstring Digits(uint64_t v, size_t width) {
  std::wstring out(width, L'0');
  for (size_t i = width; i-- > 0;) {
    out[i] = static_cast<wchar_t>(L'0' + v % 10);
    v /= 10;
  }
  // Anything left after filling the width means overflow: 99999999 + 1 in width 8 leaves 1 and
  // gives an empty text.
  return v ? std::wstring() : out;
}

// UPU S10: weights 8 6 4 2 3 5 9 7 over the serial; 11 - sum mod 11, where 10
// gives 0 and 11 gives 5.
int S10CheckDigit(const std::wstring& serial) {
  static const int kWeights[8] = {8, 6, 4, 2, 3, 5, 9, 7};
  int sum = 0;
  // For serial 12345678 the sum is 204, 204 mod 11 is 6, and the check digit is 5.
  for (size_t i = 0; i < 8; ++i) sum += (serial[i] - L'0') * kWeights[i];
  int check = 11 - sum % 11;
  if (check == 10) return 0;
  if (check == 11) return 5;
  return check;
}

// Expects two letters, eight serial digits, a check digit and two letters. The old check digit
// only has to be a digit; the new one is computed from the raised serial.
std::wstring NextS10(const std::wstring& prev) {
  if (prev.size() != 13 || !IsLetters(prev, 0, 2) || !IsDigits(prev, 2, 9) || !IsLetters(prev, 11, 2))
    return kNoNumber;
  std::wstring serial = Digits(ReadNumber(prev, 2, 8) + 1, 8);
  if (serial.empty()) return kNoNumber;
  return prev.substr(0, 2) + serial + static_cast<wchar_t>(L'0' + S10CheckDigit(serial)) + prev.substr(11);
}

std::wstring NextYct(const std::wstring& prev) {
  if (prev.size() != 12 || !IsDigits(prev, 0, 12)) return kNoNumber;
  // The last digit runs from 0 to 6 beside the serial before it. Adding 11 raises both by one (…15
  // to …26); after a 6, adding 4 raises the serial and returns the last digit to 0 (…26 to …30).
  const uint64_t step = prev.back() == L'6' ? 4 : 11;
  std::wstring next = Digits(ReadNumber(prev, 0, 12) + step, 12);
  return next.empty() ? std::wstring(kNoNumber) : next;
}

std::wstring NextZjs(const std::wstring& prev) {
  size_t start = 0;
  if (prev.size() == 13 && IsLetters(prev, 0, 1))
    start = 1;
  else if (prev.size() != 10)
    return kNoNumber;
  // Leaves 9 serial digits for the 10-character form and 11 for the form with a leading letter,
  // the last character being the check digit.
  const size_t serialLength = prev.size() - start - 1;
  if (!IsDigits(prev, start, serialLength + 1)) return kNoNumber;
  std::wstring serial = Digits(ReadNumber(prev, start, serialLength) + 1, serialLength);
  if (serial.empty()) return kNoNumber;
  // The check digit follows the previous one, modulo 7, instead of being computed from the serial:
  // 1234567896 is followed by 1234567900.
  const int check = (prev.back() - L'0' + 1) % 7;
  return prev.substr(0, start) + serial + static_cast<wchar_t>(L'0' + check);
}

}  // namespace

// Rule codes are compared exactly, case included. The length test is a first sieve; each rule then
// demands its own full length.
std::wstring GetNextLogisticNo(const std::wstring& previous, const std::wstring& ruleCode) {
  if (previous.size() < 8) return kNoNumber;
  if (ruleCode == L"EMS" || ruleCode == L"BJEMS" || ruleCode == L"EYB" || ruleCode == L"POST")
    return NextS10(previous);
  if (ruleCode == L"YCT") return NextYct(previous);
  if (ruleCode == L"ZJS") return NextZjs(previous);
  return kNoNumber;
}

}  // namespace BasicTools
