#include "services/scale/scale_parser.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The unit at p (case-insensitive); its length in `len`, 0 when none. Grams per
// unit are given as a fraction num/den.
bool ReadUnit(std::string_view s, std::size_t p, std::size_t* len, std::int64_t* num, std::int64_t* den) {
  auto at = [&](std::size_t i) { return i < s.size() ? Lower(s[i]) : '\0'; };
  auto ends = [&](std::size_t i) { return i >= s.size() || !std::isalpha(static_cast<unsigned char>(s[i])); };
  if (at(p) == 'k' && at(p + 1) == 'g' && ends(p + 2)) {
    *len = 2, *num = 1000, *den = 1;
    return true;
  }
  if (at(p) == 'l' && at(p + 1) == 'b') {
    std::size_t n = at(p + 2) == 's' ? 3 : 2;
    if (!ends(p + n)) return false;
    // 0.45359237 kg = 453.59237 g
    *len = n, *num = 45359237, *den = 100000;
    return true;
  }
  if (at(p) == 'g' && ends(p + 1)) {
    *len = 1, *num = 1, *den = 1;
    return true;
  }
  return false;
}

}  // namespace

std::optional<int> ParseWeightLine(std::string_view s) {
  // The reading is the last number of the line that a unit follows.
  std::optional<int> found;
  auto numeric = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; };
  for (std::size_t i = 0; i < s.size();) {
    if (!numeric(s[i])) {
      ++i;
      continue;
    }
    // A run of digits and points; its sign stands before it, blanks allowed between.
    std::size_t j = i;
    while (j < s.size() && numeric(s[j])) ++j;
    std::string_view run = s.substr(i, j - i);
    bool negative = false;
    for (std::size_t k = i; k > 0; --k) {
      char c = s[k - 1];
      if (IsBlank(c)) continue;
      negative = c == '-';
      break;
    }
    std::size_t u = j;
    while (u < s.size() && IsBlank(s[u])) ++u;
    std::size_t len = 0;
    std::int64_t num = 0, den = 1;
    if (!ReadUnit(s, u, &len, &num, &den)) {
      i = j;
      continue;
    }
    i = u + len;
    found.reset();
    __int128 mantissa = 0;
    int digits = 0, decimals = 0, points = 0;
    bool valid = true;
    for (char c : run) {
      if (c == '.') {
        ++points;
        continue;
      }
      if (mantissa == 0 && c == '0' && points == 0) continue;  // leading zeros carry nothing
      if (++digits > 18) valid = false;
      if (!valid) break;
      mantissa = mantissa * 10 + (c - '0');
      if (points) ++decimals;
    }
    bool anyDigit = run.find_first_of("0123456789") != std::string_view::npos;
    if (!valid || points > 1 || !anyDigit) continue;
    // grams = mantissa / 10^decimals * num / den, rounded half away from zero
    __int128 divisor = den;
    for (int d = 0; d < decimals; ++d) divisor *= 10;
    __int128 grams = (mantissa * num * 2 + divisor) / (divisor * 2);
    const __int128 most = negative ? -static_cast<__int128>(std::numeric_limits<int>::min())
                                   : std::numeric_limits<int>::max();
    if (grams <= most) found = static_cast<int>(negative ? -grams : grams);
  }
  return found;
}

void AsciiWeightLineParser::Feed(const char* data, std::size_t size, const std::function<void(int)>& weight) {
  for (std::size_t i = 0; i < size; ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n') {
      if (!overlong_ && !line_.empty()) {
        if (std::optional<int> g = ParseWeightLine(line_)) weight(*g);
      }
      line_.clear();
      overlong_ = false;
      continue;
    }
    if (overlong_) continue;
    if (line_.size() >= kMaxLine) {
      line_.clear();
      overlong_ = true;
      continue;
    }
    line_.push_back(c);
  }
}

std::unique_ptr<ScaleFrameParser> MakeScaleFrameParser(int model) {
  // The models' own frames are not known yet: each reads the common line.
  switch (model) {
    default:
      return std::make_unique<AsciiWeightLineParser>();
  }
}
