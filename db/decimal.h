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

  bool IsNaN() const { return kind_ == kQNaN || kind_ == kSNaN; }
  bool IsInfinite() const { return kind_ == kInf; }
  bool IsFinite() const { return kind_ == kFinite; }
  bool IsZero() const { return kind_ == kFinite && coef_ == 0; }
  bool IsNegative() const { return neg_; }
  // Scientific text as the reference arithmetic prints it ("1.250", "1.2E+5",
  // "-Infinity", "NaN"); exact, keeps the exponent. For logs and tests.
  std::string ToSci() const;

 private:
  enum Kind : uint8_t { kFinite, kInf, kQNaN, kSNaN };
  friend struct DecimalOps;

  uint64_t coef_ = 0;  // at most 19 digits; NaN payload for NaNs
  int32_t exp_ = 0;
  Kind kind_ = kFinite;
  bool neg_ = false;
  // Fills the value's 16 bytes, so that a copy is two whole words rather than
  // overlapping pieces (which stall store forwarding).
  uint16_t spare_ = 0;

  // Everyday values (coefficients below 2^44, exponents near zero and at most four
  // apart) add without rounding, overflow or any condition, so the sum is formed
  // here, without a branch on the data; everything else goes to the general
  // arithmetic, which gives the same result for these values.
  static bool NearZeroExp(int32_t e) { return static_cast<uint32_t>(e + 60) <= 120; }
#if defined(__clang__)
#pragma clang diagnostic push
// The tests below join their truths with & and | on purpose: no branch on the data.
#pragma clang diagnostic ignored "-Wbitwise-instead-of-logical"
#endif
  static bool InlineAddSub(const decimal& a, const decimal& b, bool subtract, decimal& r) {
    const int32_t d = a.exp_ - b.exp_;
    // b's exponent is within four of a's, so near zero as well.
    const bool everyday = ((a.kind_ | b.kind_) == kFinite) & (((a.coef_ | b.coef_) >> 44) == 0) &
                          NearZeroExp(a.exp_) & (static_cast<uint32_t>(d + 4) <= 8);
    if (!everyday) return false;
    // The signed operand with the larger exponent is scaled to the smaller one: one
    // multiply by 10^|d| (a select, no branch on the data); the aligned values stay
    // below 2^58, so their signed sum is exact.
    static constexpr int64_t kPow10[5] = {1, 10, 100, 1000, 10000};
    const bool na = a.neg_, nb = b.neg_ != subtract;
    const int64_t sa = na ? -static_cast<int64_t>(a.coef_) : static_cast<int64_t>(a.coef_);
    const int64_t sb = nb ? -static_cast<int64_t>(b.coef_) : static_cast<int64_t>(b.coef_);
    const bool aLarger = d > 0;
    const int64_t sum = (aLarger ? sa : sb) * kPow10[d < 0 ? -d : d] + (aLarger ? sb : sa);
    r.coef_ = static_cast<uint64_t>(sum < 0 ? -sum : sum);
    r.exp_ = aLarger ? b.exp_ : a.exp_;
    r.kind_ = kFinite;
    // A zero sum is negative only when both operands were negative (-0 + -0).
    r.neg_ = (sum < 0) | ((sum == 0) & na & nb);
    return true;
  }
  // Products of coefficients below 2^31 have at most 19 digits: nothing to round.
  static bool InlineMul(const decimal& a, const decimal& b, decimal& r) {
    const bool everyday = ((a.kind_ | b.kind_) == kFinite) & (((a.coef_ | b.coef_) >> 31) == 0) &
                          NearZeroExp(a.exp_) & NearZeroExp(b.exp_);
    if (!everyday) return false;
    r.kind_ = kFinite;
    r.coef_ = a.coef_ * b.coef_;
    r.exp_ = a.exp_ + b.exp_;
    r.neg_ = a.neg_ != b.neg_;
    return true;
  }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
  static decimal AddSubSlow(const decimal& a, const decimal& b, bool subtract);
  static decimal MulSlow(const decimal& a, const decimal& b);
};

// The general arithmetic alone, bypassing the everyday paths, for tests that
// hold the two against each other.
namespace decimal_internal {
decimal GeneralAddSub(const decimal& a, const decimal& b, bool subtract);
decimal GeneralMul(const decimal& a, const decimal& b);
}  // namespace decimal_internal
