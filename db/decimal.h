#pragma once
// Exact decimal numbers for money, prices, quantities and weights.
//
// Every operation works in one fixed context: 19 significant digits, rounding
// half-up, exponents from -425000000 to 425000000. Results that need more
// digits are rounded silently; invalid operations (bad text where a trap is
// wanted, NaN in a comparison, division by zero, 0/0, overflow, underflow,
// out-of-range integer conversions) throw decimal_exception, whose what() is
// "decimal exception". The value keeps its exponent: "12.50" stays two-decimal
// and prints back as "12.50".
//
// The type holds no pointers and shares nothing, so values may be used from
// any thread.
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class decimal_exception : public std::runtime_error {
 public:
  decimal_exception() : std::runtime_error("decimal exception") {}
};

class decimal {
 public:
  // 0
  decimal() = default;
  // Text that is empty or does not parse gives 0 (never throws). Wide text
  // with characters outside ASCII does not parse.
  decimal(const char* text);
  decimal(const std::string& text);
  decimal(const wchar_t* text);
  decimal(const std::wstring& text);
  decimal(int v);
  decimal(long long v);
  decimal(unsigned int v);
  decimal(long v) : decimal(static_cast<long long>(v)) {}
  decimal(unsigned long v) : decimal(static_cast<unsigned long long>(v)) {}
  // Values beyond 19 digits are rounded half-up.
  decimal(unsigned long long v);
  decimal(const decimal&) = default;
  decimal& operator=(const decimal&) = default;
  decimal& operator=(int v);
  decimal& operator=(const char* text);
  decimal& operator=(const wchar_t* text);

  // Parses with trapping on: bad text throws decimal_exception.
  static decimal Parse(std::string_view text);

  decimal operator+(const decimal& b) const {
    decimal r;
    return InlineAddSub(*this, b, false, r) ? r : AddSubSlow(*this, b, false);
  }
  decimal operator-(const decimal& b) const {
    decimal r;
    return InlineAddSub(*this, b, true, r) ? r : AddSubSlow(*this, b, true);
  }
  decimal operator*(const decimal& b) const {
    decimal r;
    return InlineMul(*this, b, r) ? r : MulSlow(*this, b);
  }
  // Division by zero (and 0/0) throws.
  decimal operator/(const decimal& b) const;
  decimal operator+(int b) const { return *this + decimal(b); }
  decimal operator-(int b) const { return *this - decimal(b); }
  decimal operator*(int b) const { return *this * decimal(b); }
  decimal operator/(int b) const { return *this / decimal(b); }
  decimal operator-() const;
  decimal& operator+=(const decimal& b) { return *this = *this + b; }
  decimal& operator-=(const decimal& b) { return *this = *this - b; }
  decimal& operator*=(const decimal& b) { return *this = *this * b; }
  decimal& operator/=(const decimal& b) { return *this = *this / b; }
  decimal& operator++() { return *this = *this + decimal(1); }
  decimal& operator--() { return *this = *this - decimal(1); }
  decimal operator++(int) {
    decimal old = *this;
    ++*this;
    return old;
  }
  decimal operator--(int) {
    decimal old = *this;
    --*this;
    return old;
  }

  // In place: multiply by -1.
  void Negate();
  // In place: divide by 1000 (grams to kilograms).
  void DivideByThousand();
  decimal Abs() const;
  // Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
  decimal Round() const;
  // Largest integer not above the value.
  decimal Floor() const;

  // -1, 0 or 1; numeric (1.50 equals 1.5). A NaN operand throws.
  static int Compare(const decimal& a, const decimal& b);
  bool operator<(const decimal& b) const { return Compare(*this, b) < 0; }
  bool operator>(const decimal& b) const { return Compare(*this, b) > 0; }
  bool operator<=(const decimal& b) const { return Compare(*this, b) <= 0; }
  bool operator>=(const decimal& b) const { return Compare(*this, b) >= 0; }
  bool operator==(const decimal& b) const { return Compare(*this, b) == 0; }
  bool operator!=(const decimal& b) const { return Compare(*this, b) != 0; }

  // Throw unless the value is an integer in range (2.00 counts as 2).
  int ToInt() const;
  unsigned int ToUInt() const;
  // The double nearest to the value (as atof reads ToString(0)).
  double ToDouble() const;

  // Fixed notation. digits 0: all digits the value has; n > 0: n decimals,
  // rounded half-up. Empty text when formatting fails.
  std::string ToString(int digits) const;
  // As ToString; with trim, a fraction of only zeros is dropped with its point
  // ("12.00" -> "12", "12.50" stays).
  std::wstring ToWString(int digits, bool trim = false) const;
  // Format text: [[fill]align][sign][0][width][,][.precision][type]
  // with type one of f F e E g G % (or none). Empty text when the
  // format text is invalid.
  std::wstring Format(const char* spec) const;
  std::string FormatNarrow(std::string_view spec) const;

  // False for null or empty text; otherwise whether the text parses (so "NaN"
  // and "1e5" count).
  static bool IsDecimal(const char* text);
  static bool IsDecimal(const wchar_t* text);
  // A text holding a NUL is no number, as the constructors from the same text agree.
  static bool IsDecimal(const std::string& text) {
    return text.find('\0') == std::string::npos && IsDecimal(text.c_str());
  }
  static bool IsDecimal(const std::wstring& text) {
    return text.find(L'\0') == std::wstring::npos && IsDecimal(text.c_str());
  }

  bool IsNaN() const { return kind() == kQNaN || kind() == kSNaN; }
  bool IsInfinite() const { return kind() == kInf; }
  bool IsFinite() const { return kind() == kFinite; }
  bool IsZero() const { return kind() == kFinite && coef() == 0; }
  bool IsNegative() const { return neg(); }
  // Scientific text as the reference arithmetic prints it ("1.250", "1.2E+5",
  // "-Infinity", "NaN"); exact, keeps the exponent. For logs and tests.
  std::string ToSci() const;

 private:
  enum Kind : uint8_t { kFinite, kInf, kQNaN, kSNaN };
  friend struct DecimalOps;

  // The value is one 16-byte word, so that a result is written as two whole words
  // rather than field by field. Low half: the coefficient (at most 19 digits; the
  // payload for NaNs). High half: the exponent in bits 0-31, the kind in bits 32-39,
  // the sign in bit 63, the rest zero. Infinities and NaNs have no exponent and keep
  // kNoExp there, which fails every test of the everyday paths below.
  __extension__ typedef unsigned __int128 Word __attribute__((aligned(8)));
  static constexpr int32_t kNoExp = INT32_MAX;
  static constexpr uint64_t kSignBit = uint64_t{1} << 63;
  Word bits_ = 0;

  uint64_t coef() const { return static_cast<uint64_t>(bits_); }
  uint64_t tag() const { return static_cast<uint64_t>(bits_ >> 64); }
  int32_t exp() const { return static_cast<int32_t>(tag()); }
  Kind kind() const { return static_cast<Kind>(tag() >> 32); }
  bool neg() const { return (tag() >> 63) != 0; }
  static uint64_t Tag(bool neg, Kind kind, int32_t exp) {
    return static_cast<uint32_t>(kind == kFinite ? exp : kNoExp) | static_cast<uint64_t>(kind) << 32 |
           (neg ? kSignBit : 0);
  }
  void Set(uint64_t coef, uint64_t tag) { bits_ = static_cast<Word>(tag) << 64 | coef; }
  void SetNeg(bool n) { Set(coef(), (tag() & ~kSignBit) | (n ? kSignBit : 0)); }

  // Everyday values (coefficients below 2^44, exponents at most 60 and at most four
  // apart) add without rounding, overflow or any condition, so the sum is formed here;
  // everything else goes to the general arithmetic, which gives the same result for
  // these values. No lower limit on the exponent is needed: the sum keeps the smaller
  // exponent of two values, which is in range, and has at most 18 digits.
  struct AddTables {
    // [2 * (exponent difference + 4) + sign]: the signed factor of each operand, so
    // that the sum of the two products is the signed sum at the smaller exponent.
    int64_t mulA[18], mulB[18];
    // [exponent difference + 4]: the result's exponent below a's.
    uint32_t shiftA[9];
  };
  static constexpr AddTables MakeAddTables() {
    AddTables t{};
    for (int i = 0; i < 9; ++i) {
      int64_t pa = 1, pb = 1;
      for (int k = 4; k < i; ++k) pa *= 10;
      for (int k = i; k < 4; ++k) pb *= 10;
      t.mulA[2 * i] = pa, t.mulA[2 * i + 1] = -pa;
      t.mulB[2 * i] = pb, t.mulB[2 * i + 1] = -pb;
      t.shiftA[i] = i > 4 ? static_cast<uint32_t>(i - 4) : 0;
    }
    return t;
  }

  static bool InlineAddSub(const decimal& a, const decimal& b, bool subtract, decimal& r) {
    const uint64_t ca = a.coef(), cb = b.coef();
    const uint64_t ta = a.tag(), tb = b.tag() ^ (subtract ? kSignBit : 0);
    // The exponent difference + 4, wrapping: kNoExp on either side puts it far out.
    const uint32_t i = static_cast<uint32_t>(ta) - static_cast<uint32_t>(tb) + 4;
    if (__builtin_expect(!(((ca | cb) >> 44) == 0 && static_cast<int32_t>(ta) <= 60 && i <= 8), 0)) return false;
    static constexpr AddTables kAdd = MakeAddTables();
    // Below 2^44 * 10^4 each, so the signed sum is exact in 64 bits.
    const int64_t sum = static_cast<int64_t>(ca) * kAdd.mulA[2 * i + (ta >> 63)] +
                        static_cast<int64_t>(cb) * kAdd.mulB[2 * i + (tb >> 63)];
    // All ones when the result is negative: a negative sum, or -0 + -0 (a zero sum is
    // negative only when both operands were; a non-zero sum of two negatives is negative).
    const int64_t m = static_cast<int64_t>(static_cast<uint64_t>(sum) | (ta & tb)) >> 63;
    r.Set(static_cast<uint64_t>((sum ^ m) - m),
          (static_cast<uint32_t>(ta) - kAdd.shiftA[i]) | (static_cast<uint64_t>(m) << 63));
    return true;
  }
  static bool NearZeroExp(uint64_t tag) { return static_cast<uint32_t>(tag) + 60 <= 120; }
  // Products of coefficients below 2^31 have at most 19 digits: nothing to round.
  static bool InlineMul(const decimal& a, const decimal& b, decimal& r) {
    const uint64_t ta = a.tag(), tb = b.tag();
    if (__builtin_expect(!(((a.coef() | b.coef()) >> 31) == 0 && NearZeroExp(ta) && NearZeroExp(tb)), 0)) return false;
    r.Set(a.coef() * b.coef(), static_cast<uint32_t>(ta + tb) | ((ta ^ tb) & kSignBit));
    return true;
  }
  static decimal AddSubSlow(const decimal& a, const decimal& b, bool subtract);
  static decimal MulSlow(const decimal& a, const decimal& b);
};

// The general arithmetic alone, bypassing the everyday paths, for tests that
// hold the two against each other.
namespace decimal_internal {
decimal GeneralAddSub(const decimal& a, const decimal& b, bool subtract);
decimal GeneralMul(const decimal& a, const decimal& b);
}  // namespace decimal_internal
