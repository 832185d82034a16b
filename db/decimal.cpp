/*
 * Does decimal floating-point arithmetic, parsing and formatting for a value made of a sign, a
 * kind, a 64-bit coefficient and a power-of-ten exponent. The public members are thin: addition
 * and multiplication first try a 64-bit or in-range shortcut, then the general routine, which
 * works in 128 bits and hands its exact result to one rounding step. The routines collect
 * conditions as bits in a status word, and the public member decides what to do with them
 * afterwards: operators and Parse throw, text constructors fall back to a default value. Text
 * comes out either as the shortest scientific form, through a direct digit path, or through a
 * small format language that works on digit strings.
 */
#include "db/decimal.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

// Arithmetic of General Decimal Arithmetic over a 64-bit coefficient: every
// operation forms its exact result (or an exact stand-in with a sticky digit)
// in 128 bits and rounds it once to the context's precision.

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

// Every 19-digit number fits an unsigned 64-bit coefficient (limit about 1.8 x 10^19), and the
// product of two of them has at most 38 digits, which fits 128 bits. A larger precision would
// break both.
constexpr int kPrec = 19;
constexpr int64_t kEmax = 425000000;
constexpr int64_t kEmin = -425000000;
// Lowest exponent a stored number may have. Between kEmin and here a value is subnormal: it keeps
// its place but has fewer than 19 digits available.
constexpr int64_t kEtiny = kEmin - (kPrec - 1);

// Conditions; the ones in kTraps raise decimal_exception.
enum : uint32_t {
  kClamped = 0x1,
  kConversionSyntax = 0x2,
  kDivisionByZero = 0x4,
  kDivisionImpossible = 0x8,
  kDivisionUndefined = 0x10,
  kInexact = 0x40,
  kInvalidOperation = 0x100,
  kOverflow = 0x800,
  kRounded = 0x1000,
  kSubnormal = 0x2000,
  kUnderflow = 0x4000,
};
// kInexact, kRounded, kSubnormal and kClamped are left out, so ordinary rounding passes silently
// and 1/3 is a normal result.
constexpr uint32_t kTraps = kConversionSyntax | kDivisionByZero | kDivisionImpossible | kDivisionUndefined |
                            kInvalidOperation | kOverflow | kUnderflow;

// Powers 10^0 to 10^38. 10^38 is the largest power of ten below 2^128, so there is no entry to
// add; code that indexes the table has to keep the index at 38 or less.
struct Pow10Table {
  u128 v[39];
  constexpr Pow10Table() : v() {
    v[0] = 1;
    for (int i = 1; i < 39; ++i) v[i] = v[i - 1] * 10;
  }
};
constexpr Pow10Table kPow10;

// Number of decimal digits (1 for 0), from the bit length.
int Digits(u128 c) {
  uint64_t hi = static_cast<uint64_t>(c >> 64);
  // The | 1 keeps the builtin away from 0, for which its result is undefined.
  int bits = hi ? 128 - __builtin_clzll(hi) : 64 - __builtin_clzll(static_cast<uint64_t>(c) | 1);
  // For 1000 the bit length is 10 and 10 * 1233 >> 12 is 3; 1000 >= 10^3 then lifts it to 4. For
  // 999 the estimate is also 3 and stays.
  int n = (bits * 1233) >> 12;  // about bits * log10(2); exact or one short
  if (c >= kPow10.v[n]) ++n;
  return n == 0 ? 1 : n;
}

// c / 10^shift rounded half-up; *inexact set when a non-zero digit was dropped.
u128 ShiftRightRound(u128 c, int64_t shift, bool* inexact) {
  if (shift <= 0) return c;
  // Beyond the table, but the answer is known: c is below 3.5 x 10^38, so divided by 10^39 or more
  // it is under one half and rounds to 0.
  if (shift > 38) {
    if (c != 0) *inexact = true;
    return 0;
  }
  u128 p = kPow10.v[shift];
  u128 q = c / p, r = c % p;
  if (r != 0) *inexact = true;
  // The sign is held apart from c, so a half goes away from zero for either sign: 25 shifted by 1
  // gives 3, 24 gives 2.
  if (r >= p / 2 && r != 0) ++q;  // p/2 is exact: shift >= 1
  return q;
}

// Called once the result is complete; a trapped condition discards that result in favour of the
// exception, the other bits are dropped.
void Raise(uint32_t status) {
  if (status & kTraps) throw decimal_exception();
}

}  // namespace

// The operations behind decimal's members. They take the status word by reference, add bits to it
// and return a result even for a failed operation, so each caller chooses between throwing and
// falling back.
struct DecimalOps {
  static decimal Make(bool neg, decimal::Kind kind, uint64_t coef, int64_t exp) {
    decimal d;
    d.Set(coef, decimal::Tag(neg, kind, static_cast<int32_t>(exp)));
    return d;
  }
  // The coefficient of a NaN holds its payload, which is 0 for one that an operation creates.
  static decimal NaN() { return Make(false, decimal::kQNaN, 0, 0); }
  static decimal Inf(bool neg) { return Make(neg, decimal::kInf, 0, 0); }

  // Rounds an exact value c * 10^exp to the context and checks its exponent.
  // sticky: digits below c were already dropped and were not all zero.
  static decimal Finalize(bool neg, u128 c, i128 exp, uint32_t& st, bool sticky = false) {
    if (sticky) st |= kInexact | kRounded;
    // A zero has no digits to round, but it does keep an exponent (0.00 is 0 with exponent -2), so
    // that is merely pulled into range.
    if (c == 0) {
      if (exp > kEmax) {
        exp = kEmax;
        st |= kClamped;
      } else if (exp < kEtiny) {
        exp = kEtiny;
        st |= kClamped;
      }
      return Make(neg, decimal::kFinite, 0, static_cast<int64_t>(exp));
    }
    int digits = Digits(c);
    // Exponent of the leading digit, the measure for the range checks: 12345 with exponent -2 is
    // 1.2345 x 10^2, so adj is 2.
    i128 adj = exp + digits - 1;
    if (adj > kEmax) {
      st |= kOverflow | kInexact | kRounded;
      return Inf(neg);
    }
    // Too small for full precision. If exp is already at kEtiny or above, c has at most 18 digits
    // and is stored as it is; otherwise it is rounded at kEtiny. Losing a non-zero digit there
    // sets kUnderflow, which is trapped.
    if (adj < kEmin) {
      st |= kSubnormal;
      if (exp < kEtiny) {
        bool inexact = sticky;
        i128 shift = kEtiny - exp;
        // Any shift over 38 has the same outcome, so capping at 100 changes nothing and lets the
        // 128-bit exponent difference narrow without loss.
        c = ShiftRightRound(c, shift > 100 ? 100 : static_cast<int64_t>(shift), &inexact);
        exp = kEtiny;
        st |= kRounded;
        if (inexact) {
          st |= kInexact | kUnderflow;
          if (c == 0) st |= kClamped;
        }
      }
      return Make(neg, decimal::kFinite, static_cast<uint64_t>(c), static_cast<int64_t>(exp));
    }
    if (digits > kPrec) {
      // Half-up looks just at the digits cut off here. A sticky remainder lies below them and
      // cannot turn less than a half into a half, so it affects the inexact flag but not the
      // digits.
      bool inexact = sticky;
      int shift = digits - kPrec;
      c = ShiftRightRound(c, shift, &inexact);
      exp += shift;
      st |= kRounded;
      if (inexact) st |= kInexact;
      // Twenty nines round up to 10^19, which is one digit too long; it becomes 10^18 with the
      // exponent one higher. That step raises the leading digit's exponent, hence the second
      // overflow check.
      if (c >= kPow10.v[kPrec]) {  // carried into a 20th digit
        c /= 10;
        exp += 1;
        if (exp + kPrec - 1 > kEmax) {
          st |= kOverflow | kInexact | kRounded;
          return Inf(neg);
        }
      }
    }
    return Make(neg, decimal::kFinite, static_cast<uint64_t>(c), static_cast<int64_t>(exp));
  }

  // NaN propagation shared by the operations. Returns true when r is set.
  static bool CheckNaNs(const decimal& a, const decimal& b, decimal& r, uint32_t& st) {
    if (!a.IsNaN() && !b.IsNaN()) return false;
    const decimal* src;
    // A signaling NaN wins over a quiet one, and a wins over b. The result is quiet and keeps the
    // sign and payload of its source; only the signaling kind sets a trapped condition, so quiet
    // NaNs travel through a calculation without an exception.
    if (a.kind() == decimal::kSNaN) {
      src = &a;
    } else if (b.kind() == decimal::kSNaN) {
      src = &b;
    } else {
      src = a.IsNaN() ? &a : &b;
    }
    if (src->kind() == decimal::kSNaN) st |= kInvalidOperation;
    r = Make(src->neg(), decimal::kQNaN, src->coef(), 0);
    return true;
  }
  static bool CheckNaN(const decimal& a, decimal& r, uint32_t& st) { return CheckNaNs(a, a, r, st); }

  // Adds by bringing both coefficients to a common exponent and combining them by sign.
  // Subtraction is addition with b's sign flipped.
  static decimal AddSub(const decimal& a, const decimal& bIn, bool subtract, uint32_t& st) {
    decimal b = bIn;
    decimal r;
    if (CheckNaNs(a, b, r, st)) return r;
    // Comes after the NaN check, so a NaN taken from b keeps its own sign.
    if (subtract) b.SetNeg(!b.neg());
    if (a.kind() == decimal::kInf || b.kind() == decimal::kInf) {
      // The signs are compared after the flip, so this covers infinity minus infinity as well as
      // the sum of opposite infinities.
      if (a.kind() == decimal::kInf && b.kind() == decimal::kInf && a.neg() != b.neg()) {
        st |= kInvalidOperation;
        return NaN();
      }
      return a.kind() == decimal::kInf ? Inf(a.neg()) : Inf(b.neg());
    }
    // big has the larger exponent
    const decimal* big = &a;
    const decimal* small = &b;
    if (a.exp() < b.exp()) std::swap(big, small);
    int64_t d = static_cast<int64_t>(big->exp()) - small->exp();
    u128 cb = big->coef(), cs = small->coef();
    i128 exp;
    bool sticky = false;
    // A zero has no digits to align. Handling it first avoids scaling by a distance d that may be
    // far beyond the table; the sum then takes the smaller exponent.
    if (cb == 0) {
      exp = small->exp();
      cb = 0;
    } else if (d <= 38 - Digits(cb)) {
      // The aligned coefficient has at most 38 digits, so adding the other one still fits 128 bits
      // and the sum is exact.
      cb *= kPow10.v[d];
      exp = small->exp();
    } else {
      // Widen big to 38 digits; small loses its digits below that scale.
      int s = 38 - Digits(cb);
      // Example: 1 - 1E-40 has d = 40 and s = 37, so cb becomes 10^37 and k is 3. The small
      // operand divides down to 0 with a remainder, q is raised to 1, and c is 37 nines. Finalize
      // rounds that up to 1.000000000000000000.
      cb *= kPow10.v[s];
      exp = static_cast<i128>(big->exp()) - s;
      int64_t k = d - s;
      // k can exceed the table when the exponents are far apart. A coefficient has at most 20
      // digits, so the quotient is then 0 and just the question of a lost digit remains.
      u128 q = k > 38 ? 0 : cs / kPow10.v[k];
      bool lost = k > 38 ? cs != 0 : cs % kPow10.v[k] != 0;
      if (lost) {
        sticky = true;
        // a - (q + f) with 0 < f < 1 is (a - q - 1) + (1 - f): keep the
        // fraction positive so rounding the integer part stays exact.
        if (big->neg() != small->neg()) ++q;
      }
      cs = q;
    }
    bool neg;
    u128 c;
    if (big->neg() == small->neg()) {
      c = cb + cs;
      neg = big->neg();
    } else if (cb >= cs) {
      c = cb - cs;
      neg = big->neg();
    } else {
      c = cs - cb;
      neg = small->neg();
    }
    // x - x gives +0, whatever the sign of x. Two zeros with the same sign do not get here, so -0
    // + -0 stays -0.
    if (c == 0 && !sticky && big->neg() != small->neg()) neg = false;
    return Finalize(neg, c, exp, st, sticky);
  }

  // Fast paths for the everyday case: both finite with exponents well inside the
  // limits, so no overflow, underflow or clamping can happen. They give exactly
  // what the general paths give, or decline.
  static constexpr int64_t kFastExpMin = kEmin + 2 * kPrec;
  // The margin of 38 covers a full product: 38 digits at this exponent put the leading digit at
  // kEmax - 1, and a rounding carry still reaches no further than kEmax.
  static constexpr int64_t kFastExpMax = kEmax - 2 * kPrec;
  static bool FastExp(int64_t e) { return e >= kFastExpMin && e <= kFastExpMax; }

  // The sum when aligning and adding stay within 64 bits and 19 digits.
  static bool FastAddSub(const decimal& a, const decimal& b, bool subtract, decimal& r) {
    if ((a.kind() | b.kind()) != decimal::kFinite || !FastExp(a.exp()) || !FastExp(b.exp())) return false;
    // big has the larger exponent; on a tie it is a, as in AddSub.
    uint64_t cb = a.coef(), cs = b.coef();
    // Flips the sign of b when subtracting, without touching b.
    bool nb = a.neg(), ns = b.neg() != subtract;
    int64_t eb = a.exp(), es = b.exp();
    if (eb < es) {
      std::swap(cb, cs);
      std::swap(nb, ns);
      std::swap(eb, es);
    }
    const int64_t d = eb - es;
    // Keeps the power small enough for the 64-bit cast below. Farther apart, the operands go to
    // AddSub.
    if (d >= kPrec) return false;
    uint64_t aligned;
    if (__builtin_mul_overflow(cb, static_cast<uint64_t>(kPow10.v[d]), &aligned)) return false;
    uint64_t c;
    bool neg;
    if (nb == ns) {
      if (__builtin_add_overflow(aligned, cs, &c)) return false;
      neg = nb;
    } else if (aligned >= cs) {
      c = aligned - cs;
      neg = c == 0 ? false : nb;
    } else {
      c = cs - aligned;
      neg = ns;
    }
    // A sum can fit 64 bits and still be too long: 9999999999999999999 + 1 is 10^19, a 20-digit
    // number. AddSub does the rounding instead.
    if (c >= static_cast<uint64_t>(kPow10.v[kPrec])) return false;  // needs rounding
    r = Make(neg, decimal::kFinite, c, es);
    return true;
  }

  // The product when its exponent is in the everyday range; rounded once when it
  // has more than 19 digits.
  static bool FastMul(const decimal& a, const decimal& b, decimal& r) {
    if ((a.kind() | b.kind()) != decimal::kFinite) return false;
    const int64_t e = static_cast<int64_t>(a.exp()) + b.exp();
    if (!FastExp(e)) return false;
    const u128 c = static_cast<u128>(a.coef()) * b.coef();
    const bool neg = a.neg() != b.neg();
    if (c < kPow10.v[kPrec]) {
      r = Make(neg, decimal::kFinite, static_cast<uint64_t>(c), e);
      return true;
    }
    // The status can be dropped: in this exponent range Finalize sets at most kRounded and
    // kInexact, and neither is trapped.
    uint32_t st = 0;
    r = Finalize(neg, c, e, st);
    return true;
  }

  static decimal Mul(const decimal& a, const decimal& b, uint32_t& st) {
    decimal r;
    if (CheckNaNs(a, b, r, st)) return r;
    bool neg = a.neg() != b.neg();
    if (a.kind() == decimal::kInf || b.kind() == decimal::kInf) {
      // Zero times infinity has no value; other products with an infinity are infinite with the
      // combined sign.
      if (a.IsZero() || b.IsZero()) {
        st |= kInvalidOperation;
        return NaN();
      }
      return Inf(neg);
    }
    u128 c = static_cast<u128>(a.coef()) * b.coef();
    return Finalize(neg, c, static_cast<i128>(a.exp()) + b.exp(), st);
  }

  // Long division on the coefficients. The dividend is scaled so that the quotient has 20 or 21
  // digits, one or two more than are kept, and Finalize cuts it to 19.
  static decimal Div(const decimal& a, const decimal& b, uint32_t& st) {
    decimal r;
    if (CheckNaNs(a, b, r, st)) return r;
    bool neg = a.neg() != b.neg();
    if (a.kind() == decimal::kInf && b.kind() == decimal::kInf) {
      st |= kInvalidOperation;
      return NaN();
    }
    if (a.kind() == decimal::kInf) return Inf(neg);
    // A finite number divided by infinity is zero, given the lowest exponent there is.
    if (b.kind() == decimal::kInf) {
      st |= kClamped;
      return Make(neg, decimal::kFinite, 0, kEtiny);
    }
    // Both cases are trapped, so operator/ throws for a zero divisor whether the dividend is zero
    // or not.
    if (b.coef() == 0) {
      if (a.coef() == 0) {
        st |= kDivisionUndefined;
        return NaN();
      }
      st |= kDivisionByZero;
      return Inf(neg);
    }
    i128 ideal = static_cast<i128>(a.exp()) - b.exp();
    if (a.coef() == 0) return Finalize(neg, 0, ideal, st);
    // Quotient to precision + 1 or 2 digits, then round once.
    int shift = Digits(b.coef()) - Digits(a.coef()) + kPrec + 1;  // 2..38
    // Scaling by up to 10^38 at once would overflow 128 bits, so it is done in two steps, the
    // second on the remainder. For 1/3 shift is 20: the first 19 places give nineteen 3s and
    // remainder 1, the last place adds another 3, and Finalize rounds to 0.3333333333333333333.
    int s1 = shift < 19 ? shift : 19;
    int s2 = shift - s1;
    u128 n1 = static_cast<u128>(a.coef()) * kPow10.v[s1];
    u128 q = n1 / b.coef(), rem = n1 % b.coef();
    if (s2 > 0) {
      u128 n2 = rem * kPow10.v[s2];
      q = q * kPow10.v[s2] + n2 / b.coef();
      rem = n2 % b.coef();
    }
    i128 exp = ideal - shift;
    if (rem != 0) {
      unsigned ld = static_cast<unsigned>(q % 10);
      // Marks the quotient as not exact. A last digit of 0 or 5 with a remainder behind it would
      // look like an exact end or an exact half; 1 or 6 does not, and neither change can carry.
      if (ld == 0 || ld == 5) ++q;
      st |= kInexact | kRounded;
    } else {
      int tz = 0;
      // An exact quotient sheds the zeros that scaling added, but not past the ideal exponent. 1/4
      // gives 25 x 10^18 with exponent -20; 18 zeros go and 25 with exponent -2 is left, 0.25.
      while (tz < shift && q % 10 == 0) {
        q /= 10;
        ++tz;
      }
      exp += tz;
    }
    return Finalize(neg, q, exp, st);
  }

  // Round to an integer with the given mode (true: floor, false: half-up).
  static decimal ToIntegral(const decimal& a, bool floor, uint32_t& st) {
    decimal r;
    if (CheckNaN(a, r, st)) return r;
    if (a.kind() == decimal::kInf || a.exp() >= 0) return a;
    if (a.coef() == 0) return Make(a.neg(), decimal::kFinite, 0, 0);
    int64_t shift = -static_cast<int64_t>(a.exp());
    u128 c = a.coef();
    u128 q;
    bool rest;
    // A 64-bit coefficient has at most 20 digits, so the value is far below one half: 0 for
    // half-up, while floor still needs to know that something was there.
    if (shift > 38) {
      q = 0;
      rest = c != 0;
    } else {
      q = c / kPow10.v[shift];
      u128 rm = c % kPow10.v[shift];
      rest = rm != 0;
      // Works on the magnitude, so halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
      if (!floor && rm != 0 && rm >= kPow10.v[shift] / 2) ++q;
    }
    // Division truncates toward zero, which for a negative number is up. -2.5 truncates to 2 and
    // needs one more to become -3.
    if (floor && rest && a.neg()) ++q;
    // The sign is kept even when the digits vanish, so -0.4 rounded half-up is -0.
    return Make(a.neg(), decimal::kFinite, static_cast<uint64_t>(q), 0);
  }

  // -1, 0, 1; NaN is an invalid operation.
  static int Cmp(const decimal& a, const decimal& b, uint32_t& st) {
    // The 0 is a placeholder, not a verdict of equality; Compare throws on the status before it
    // can be used.
    if (a.IsNaN() || b.IsNaN()) {
      st |= kInvalidOperation;
      return 0;
    }
    // Zeros are settled first because their sign and exponent must not count: -0, 0 and 0.00 are
    // equal, and the magnitude test below expects non-zero operands.
    bool az = a.IsZero(), bz = b.IsZero();
    if (az && bz) return 0;
    if (az) return b.neg() ? 1 : -1;
    if (bz) return a.neg() ? -1 : 1;
    if (a.neg() != b.neg()) return a.neg() ? -1 : 1;
    int mag = CmpAbs(a, b);
    return a.neg() ? -mag : mag;
  }
  // Both non-zero or infinite.
  static int CmpAbs(const decimal& a, const decimal& b) {
    bool ai = a.kind() == decimal::kInf, bi = b.kind() == decimal::kInf;
    if (ai || bi) return ai == bi ? 0 : (ai ? 1 : -1);
    // Compares the position of the leading digit before any digits. 1.5 (15, exponent -1) and 1.50
    // (150, exponent -2) both give 0; 15 is then scaled to 150 and they are equal.
    int64_t adja = static_cast<int64_t>(a.exp()) + Digits(a.coef()) - 1;
    int64_t adjb = static_cast<int64_t>(b.exp()) + Digits(b.coef()) - 1;
    if (adja != adjb) return adja < adjb ? -1 : 1;
    // Same magnitude order: align (difference is below 19 digits).
    u128 ca = a.coef(), cb = b.coef();
    if (a.exp() > b.exp()) {
      ca *= kPow10.v[a.exp() - b.exp()];
    } else if (b.exp() > a.exp()) {
      cb *= kPow10.v[b.exp() - a.exp()];
    }
    return ca == cb ? 0 : (ca < cb ? -1 : 1);
  }

  // Integer value of an integral finite value, or false.
  static bool IntegerValue(const decimal& a, i128& out) {
    if (!a.IsFinite()) return false;
    if (a.coef() == 0) {
      out = 0;
      return true;
    }
    u128 c = a.coef();
    if (a.exp() < 0) {
      int64_t s = -static_cast<int64_t>(a.exp());
      // A non-zero coefficient is below 10^20, so it cannot be a multiple of 10^20 or more. 2.00
      // passes as 2, while 2.50 leaves a remainder and is refused.
      if (s > 19 || c % kPow10.v[s] != 0) return false;
      c /= kPow10.v[s];
    } else if (a.exp() > 0) {
      if (a.exp() > 19) {
        out = a.neg() ? -static_cast<i128>(kPow10.v[38]) : static_cast<i128>(kPow10.v[38]);
        return true;  // far out of any range a caller asks for
      }
      // Exponent and coefficient both stay within 19 digits here, so the product is under 10^38
      // and fits the signed 128-bit result.
      c *= kPow10.v[a.exp()];
    }
    out = a.neg() ? -static_cast<i128>(c) : static_cast<i128>(c);
    return true;
  }

  // --- text -------------------------------------------------------------

  static bool IEquals(std::string_view s, const char* word) {
    size_t n = std::strlen(word);
    if (s.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      char c = s[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  }
  static bool IStartsWith(std::string_view s, const char* word) {
    size_t n = std::strlen(word);
    return s.size() >= n && IEquals(s.substr(0, n), word);
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Reads a sign, then a plain number, an infinity or NaN word, or a number with an exponent. The
  // whole text has to match: surrounding spaces or trailing characters set kConversionSyntax.
  static decimal FromString(std::string_view s, uint32_t& st) {
    bool neg = false;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      neg = s[i] == '-';
      ++i;
    }
    // Amounts and counts are digits with at most one point: up to 18 digits are exact,
    // in range and need nothing rounded or checked.
    {
      // May wrap around on long input, which is harmless: the value is used just when at most 18
      // digits were counted. "12.50" gives c = 1250 and frac = 2, so the trailing zero is
      // preserved.
      uint64_t c = 0;
      size_t n = 0, frac = 0, k = i;
      bool dot = false;
      for (; k < s.size(); ++k) {
        const char ch = s[k];
        if (IsDigit(ch)) {
          c = c * 10 + static_cast<unsigned>(ch - '0');
          ++n;
          frac += dot;
        } else if (ch == '.' && !dot) {
          dot = true;
        } else {
          break;
        }
      }
      if (k == s.size() && n > 0 && n <= 18) return Make(neg, decimal::kFinite, c, -static_cast<int64_t>(frac));
    }
    std::string_view t = s.substr(i);
    if (IEquals(t, "inf") || IEquals(t, "infinity")) return Inf(neg);
    if (IStartsWith(t, "nan") || IStartsWith(t, "snan")) {
      bool signaling = t[0] == 's' || t[0] == 'S';
      std::string_view p = t.substr(signaling ? 4 : 3);
      for (char c : p) {
        if (!IsDigit(c)) {
          st |= kConversionSyntax;
          return NaN();
        }
      }
      while (!p.empty() && p[0] == '0') p.remove_prefix(1);
      // Up to 19 payload digits fit the 64-bit coefficient; leading zeros were removed before
      // counting.
      if (p.size() > kPrec) {
        st |= kConversionSyntax;
        return NaN();
      }
      uint64_t payload = 0;
      for (char c : p) payload = payload * 10 + static_cast<uint64_t>(c - '0');
      return Make(neg, signaling ? decimal::kSNaN : decimal::kQNaN, payload, 0);
    }
    // digits [. digits] [e [+-] digits]
    size_t intStart = i, intEnd = i;
    while (intEnd < s.size() && IsDigit(s[intEnd])) ++intEnd;
    size_t fracStart = intEnd, fracEnd = intEnd;
    if (fracStart < s.size() && s[fracStart] == '.') {
      ++fracStart;
      fracEnd = fracStart;
      while (fracEnd < s.size() && IsDigit(s[fracEnd])) ++fracEnd;
    }
    size_t nInt = intEnd - intStart, nFrac = fracEnd - fracStart;
    // Digits may be missing on one side of the point, as in "5." or ".5", but not on both. Empty
    // text and a lone sign end here too.
    if (nInt + nFrac == 0) {
      st |= kConversionSyntax;
      return NaN();
    }
    i128 exp = 0;
    size_t j = fracEnd;
    if (j < s.size()) {
      if (s[j] != 'e' && s[j] != 'E') {
        st |= kConversionSyntax;
        return NaN();
      }
      ++j;
      bool eneg = false;
      if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        eneg = s[j] == '-';
        ++j;
      }
      if (j == s.size()) {
        st |= kConversionSyntax;
        return NaN();
      }
      // Saturate like strtoll: far beyond any exponent that can survive.
      const i128 cap = static_cast<i128>(INT64_MAX);
      i128 e = 0;
      for (; j < s.size(); ++j) {
        if (!IsDigit(s[j])) {
          st |= kConversionSyntax;
          return NaN();
        }
        // Stops growing past the cap but keeps walking, so a bad character late in a long exponent
        // is still found.
        if (e <= cap) e = e * 10 + (s[j] - '0');
      }
      if (e > cap) e = eneg ? cap + 1 : cap;
      exp = eneg ? -e : e;
    }
    // The digits are read as one integer, so each fraction digit lowers the exponent: "1.5e3" is
    // 15 with exponent 2.
    exp -= static_cast<i128>(nFrac);
    // Coefficient: the integer and fraction digits as one run, leading zeros
    // skipped; beyond 38 digits only whether anything non-zero follows matters.
    u128 c = 0;
    size_t kept = 0, dropped = 0;
    bool sticky = false;
    auto take = [&](std::string_view run) {
      for (char ch : run) {
        if (kept == 0 && ch == '0') continue;
        if (kept < 38) {
          c = c * 10 + static_cast<unsigned>(ch - '0');
          ++kept;
        } else {
          // A digit left out of c still counts for its size, so each one raises the exponent by
          // one after the loop.
          ++dropped;
          if (ch != '0') sticky = true;
        }
      }
    };
    take(s.substr(intStart, nInt));
    take(s.substr(fracStart, nFrac));
    exp += static_cast<i128>(dropped);
    return Finalize(neg, c, exp, st, sticky);
  }

  static std::string CoefString(const decimal& a) { return std::to_string(a.coef()); }

  // Defined below the format helpers it uses. On a refused format *ok is false and the text empty.
  static std::string Format(const decimal& a, std::string_view spec, bool* ok);

  static std::string ToSci(const decimal& a) {
    std::string out = a.neg() ? "-" : "";
    if (a.kind() == decimal::kInf) return out + "Infinity";
    if (a.IsNaN()) {
      out += a.kind() == decimal::kSNaN ? "sNaN" : "NaN";
      if (a.coef() != 0) out += CoefString(a);
      return out;
    }
    std::string c = CoefString(a);
    int64_t len = static_cast<int64_t>(c.size());
    int64_t exp = a.exp();
    int64_t adj = exp + len - 1;
    // Plain notation needs an exponent of 0 or less and a leading digit no lower than the sixth
    // decimal place: 0.000001 is written out, one tenth of it becomes 1E-7, and 1 with exponent 3
    // is 1E+3 so that its precision still shows.
    if (exp <= 0 && adj >= -6) {
      if (exp == 0) return out + c;
      if (len > -exp) return out + c.substr(0, len + exp) + "." + c.substr(len + exp);
      return out + "0." + std::string(static_cast<size_t>(-exp - len), '0') + c;
    }
    out += c.substr(0, 1);
    if (len > 1) out += "." + c.substr(1);
    out += "E";
    out += adj >= 0 ? "+" : "-";
    out += std::to_string(adj >= 0 ? adj : -adj);
    return out;
  }
};

// --- construction -----------------------------------------------------------

namespace {

// Empty, malformed or out-of-range text gives a default-constructed decimal instead of an
// exception. Text with too many digits is rounded and accepted, and "nan" and "inf" are accepted
// as such.
decimal FromTextQuiet(std::string_view s) {
  if (s.empty()) return decimal();
  uint32_t st = 0;
  decimal d = DecimalOps::FromString(s, st);
  if (st & kTraps) return decimal();
  return d;
}

// Wide text with characters outside ASCII cannot parse.
bool NarrowAscii(const wchar_t* w, std::string& out) {
  for (; *w; ++w) {
    // On false, out may already hold the characters before the bad one; the callers here discard
    // it.
    if (*w <= 0 || *w > 0x7F) return false;
    out.push_back(static_cast<char>(*w));
  }
  return true;
}

decimal FromWideQuiet(const wchar_t* w) {
  if (w == nullptr) return decimal();
  std::string s;
  if (!NarrowAscii(w, s)) return decimal();
  return FromTextQuiet(s);
}

}  // namespace

decimal::decimal(const char* text) : decimal(text ? FromTextQuiet(text) : decimal()) {}
decimal::decimal(const std::string& text) : decimal(FromTextQuiet(text)) {}
decimal::decimal(const wchar_t* text) : decimal(FromWideQuiet(text)) {}
// The conversion stops at a null character, so text with one inside would be read as its first
// part; it is refused as a whole instead.
decimal::decimal(const std::wstring& text)
    : decimal(text.find(L'\0') == std::wstring::npos ? FromWideQuiet(text.c_str()) : decimal()) {}

decimal::decimal(int v) : decimal(static_cast<long long>(v)) {}
decimal::decimal(unsigned int v) : bits_(v) {}
decimal::decimal(long long v) {
  // The lowest long long has no positive counterpart, so negating it directly would overflow.
  // Adding 1 before and after the negation gives 9223372036854775808 correctly.
  Set(v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v), Tag(v < 0, kFinite, 0));
}
// The type reaches 20 digits, so this conversion may round: 18446744073709551615 becomes
// 1844674407370955162 with exponent 1.
decimal::decimal(unsigned long long v) {
  uint32_t st = 0;
  *this = DecimalOps::Finalize(false, v, 0, st);
}

decimal& decimal::operator=(int v) {
  return *this = decimal(v);
}
decimal& decimal::operator=(const char* text) {
  return *this = decimal(text);
}
decimal& decimal::operator=(const wchar_t* text) {
  return *this = decimal(text);
}

// Strict counterpart of the text constructors: it throws for malformed or out-of-range text, and
// for empty text as well.
decimal decimal::Parse(std::string_view text) {
  uint32_t st = 0;
  decimal d = DecimalOps::FromString(text, st);
  Raise(st);
  return d;
}

// Tells whether Parse would accept the text. Besides bad syntax, an exponent out of range makes it
// false; "nan" and "inf" count as decimals.
bool decimal::IsDecimal(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  uint32_t st = 0;
  DecimalOps::FromString(text, st);
  return (st & kTraps) == 0;
}

bool decimal::IsDecimal(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return false;
  std::string s;
  if (!NarrowAscii(text, s)) return false;
  return IsDecimal(s.c_str());
}

// --- arithmetic -------------------------------------------------------------

decimal decimal::AddSubSlow(const decimal& a, const decimal& b, bool subtract) {
  decimal r;
  // r is set just when the shortcut accepts the operands; otherwise the general routine computes
  // from the unchanged a and b.
  if (DecimalOps::FastAddSub(a, b, subtract, r)) return r;
  uint32_t st = 0;
  r = DecimalOps::AddSub(a, b, subtract, st);
  Raise(st);
  return r;
}

decimal decimal::MulSlow(const decimal& a, const decimal& b) {
  decimal r;
  if (DecimalOps::FastMul(a, b, r)) return r;
  uint32_t st = 0;
  r = DecimalOps::Mul(a, b, st);
  Raise(st);
  return r;
}

namespace decimal_internal {

// Bypasses FastAddSub. For operands the shortcut accepts, both ways must give the same digits,
// exponent and sign, so a change to one has to be matched in the other.
decimal GeneralAddSub(const decimal& a, const decimal& b, bool subtract) {
  uint32_t st = 0;
  decimal r = DecimalOps::AddSub(a, b, subtract, st);
  Raise(st);
  return r;
}

decimal GeneralMul(const decimal& a, const decimal& b) {
  uint32_t st = 0;
  decimal r = DecimalOps::Mul(a, b, st);
  Raise(st);
  return r;
}

}  // namespace decimal_internal

decimal decimal::operator/(const decimal& b) const {
  uint32_t st = 0;
  decimal r = DecimalOps::Div(*this, b, st);
  Raise(st);
  return r;
}

// Changes just the sign, with no rounding. A quiet NaN comes back with its sign as it was; a
// signaling one throws.
decimal decimal::operator-() const {
  uint32_t st = 0;
  decimal r;
  if (DecimalOps::CheckNaN(*this, r, st)) {
    Raise(st);
    return r;
  }
  r = *this;
  // Negating zero gives +0, as 0 - x would.
  r.SetNeg(IsZero() ? false : !neg());
  return r;
}

// Goes through multiplication, unlike unary minus. By the sign rule of Mul a zero changes sign as
// well.
void decimal::Negate() {
  *this = *this * decimal(-1);
}

void decimal::DivideByThousand() {
  *this = *this / decimal(1000);
}

decimal decimal::Abs() const {
  uint32_t st = 0;
  decimal r;
  if (DecimalOps::CheckNaN(*this, r, st)) {
    Raise(st);
    return r;
  }
  r = *this;
  r.SetNeg(false);
  return r;
}

decimal decimal::Round() const {
  uint32_t st = 0;
  decimal r = DecimalOps::ToIntegral(*this, false, st);
  Raise(st);
  return r;
}

decimal decimal::Floor() const {
  uint32_t st = 0;
  decimal r = DecimalOps::ToIntegral(*this, true, st);
  Raise(st);
  return r;
}

// Throws when either side is a NaN, so code that may meet one has to test for it before comparing.
int decimal::Compare(const decimal& a, const decimal& b) {
  uint32_t st = 0;
  int r = DecimalOps::Cmp(a, b, st);
  Raise(st);
  return r;
}

// --- conversion out ---------------------------------------------------------

int decimal::ToInt() const {
  // Refuses rather than rounds: 2.00 gives 2, 2.5 throws. Infinities, NaNs and values out of range
  // throw too; round first where a fraction is possible.
  i128 v;
  if (!DecimalOps::IntegerValue(*this, v) || v < INT32_MIN || v > INT32_MAX) throw decimal_exception();
  return static_cast<int>(v);
}

unsigned int decimal::ToUInt() const {
  i128 v;
  if (!DecimalOps::IntegerValue(*this, v) || v < 0 || v > UINT32_MAX) throw decimal_exception();
  return static_cast<unsigned int>(v);
}

// The scientific text names the same number as the fixed one, so strtod reads
// the same double from it; it also exists for exponents whose fixed text is
// refused.
double decimal::ToDouble() const {
  return std::strtod(ToSci().c_str(), nullptr);
}

std::string decimal::ToSci() const {
  return DecimalOps::ToSci(*this);
}

// digits 0 means the number as it stands, not zero decimals: 1.50 gives "1.50" for 0 and "1.5" for
// 1. Other counts round half-up to that many decimals.
std::string decimal::ToString(int digits) const {
  if (digits == 0) {
    // All its digits, as "f" prints them, without reading a format: the point placed
    // by the exponent, zeros filled in on either side.
    if (kind() != kFinite || exp() < -60 || exp() > 60) return FormatNarrow("f");
    // Twenty characters hold the longest 64-bit number; to_chars adds no terminator, so the end
    // pointer marks the length.
    char text[20];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, coef());
    const int64_t n = end - text;
    // 1234 with exponent -2 has the point after 2 digits, "12.34"; 5 with exponent -3 gives -2, so
    // two zeros follow "0." in "0.005"; 12 with exponent 3 gives 5, so three zeros are appended. A
    // zero with a positive exponent is pinned to one digit and prints as "0".
    const int64_t point = coef() == 0 && exp() > 0 ? 1 : n + exp();  // digits before the point
    std::string out;
    out.reserve(static_cast<size_t>(n + (exp() > 0 ? exp() : -exp()) + 3));
    if (neg()) out += '-';
    if (point <= 0) {
      out += "0.";
      out.append(static_cast<size_t>(-point), '0');
      out.append(text, end);
    } else if (point >= n) {
      out.append(text, end);
      if (coef() != 0) out.append(static_cast<size_t>(point - n), '0');
    } else {
      out.append(text, static_cast<size_t>(point));
      out += '.';
      out.append(text + point, end);
    }
    return out;
  }
  if (digits == 2) return FormatNarrow("0.2f");
  if (digits == 4) return FormatNarrow("0.4f");
  // The leading 0 is the zero-padding flag, which has no effect without a width. A negative count
  // makes a format that ParseSpec refuses, so the text is empty.
  return FormatNarrow("0." + std::to_string(digits) + "f");
}

std::wstring decimal::ToWString(int digits, bool trim) const {
  std::string s = ToString(digits);
  // Drops the decimals when all of them are zero and otherwise leaves them alone: "12.00" becomes
  // "12", "12.50" stays.
  if (trim) {
    size_t dot = s.find('.');
    if (dot != std::string::npos && s.find_first_not_of('0', dot + 1) == std::string::npos) s.erase(dot);
  }
  return std::wstring(s.begin(), s.end());
}

std::wstring decimal::Format(const char* spec) const {
  if (spec == nullptr) return std::wstring();
  std::string s = FormatNarrow(spec);
  return std::wstring(s.begin(), s.end());
}

// --- formatting ---------------------------------------------------------------

namespace {

// Longest text a format may produce; far beyond any real amount, it stops a
// value like 1E+400000000 or a precision like ".999999999" from building
// hundreds of megabytes.
constexpr size_t kMaxFormatLength = 1000;

struct FormatSpec {
  std::string fill = " ";
  char align = '>';  // < > = ^, or z: zero padding after the sign
  char sign = '-';
  size_t minWidth = 0;
  bool thousands = false;
  // -1 stands for no precision given, which differs from 0: without one the number's own digits
  // are kept.
  long prec = -1;
  char type = 'G';
};

// Length of the UTF-8 character at s, 0 when malformed.
size_t Utf8CharLen(std::string_view s) {
  if (s.empty()) return 0;
  unsigned char b = static_cast<unsigned char>(s[0]);
  size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

bool IsAlign(char c) {
  return c == '<' || c == '>' || c == '=' || c == '^';
}
bool IsDigitC(char c) {
  return c >= '0' && c <= '9';
}

// Reads a decimal count; false when it overflows.
bool ReadCount(std::string_view s, size_t& i, long& out) {
  long v = 0;
  while (i < s.size() && IsDigitC(s[i])) {
    // Stops one step before the multiplication could overflow, whatever the next digit is.
    if (v > (LONG_MAX - 9) / 10) return false;
    v = v * 10 + (s[i] - '0');
    ++i;
  }
  out = v;
  return true;
}

// [[fill]align][sign][0][width][,][.precision][type]
bool ParseSpec(std::string_view s, FormatSpec& spec) {
  size_t i = 0;
  bool haveAlign = false;
  if (!s.empty()) {
    size_t n = Utf8CharLen(s);
    if (n == 0) return false;
    // The second character decides whether the first is a fill. "*>10" fills with *, ">10" has an
    // alignment alone, and in "<>5" the < is the fill. The fill may take several bytes, so it is
    // measured first.
    if (n < s.size() && IsAlign(s[n])) {
      spec.fill = std::string(s.substr(0, n));
      spec.align = s[n];
      i = n + 1;
      haveAlign = true;
    } else if (IsAlign(s[0])) {
      spec.align = s[0];
      i = 1;
      haveAlign = true;
    }
  }
  if (i < s.size() && (s[i] == '+' || s[i] == '-' || s[i] == ' ')) spec.sign = s[i++];
  if (i < s.size() && s[i] == '0') {
    // The zero flag sets its own alignment and fill, so it cannot follow an explicit one: "<05" is
    // refused.
    if (haveAlign) return false;
    spec.align = 'z';
    spec.fill = "0";
    ++i;
  }
  if (i < s.size() && IsDigitC(s[i])) {
    // The flag has taken one zero already; a second, as in "005", is not a width.
    if (s[i] == '0') return false;
    long w;
    if (!ReadCount(s, i, w)) return false;
    spec.minWidth = static_cast<size_t>(w);
  }
  if (i < s.size() && s[i] == ',') {
    spec.thousands = true;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (i >= s.size() || !IsDigitC(s[i])) return false;
    if (!ReadCount(s, i, spec.prec)) return false;
  }
  if (i < s.size() && std::strchr("EeFfGg%", s[i]) != nullptr) {
    spec.type = s[i++];
  } else if (i < s.size() && (s[i] == 'n' || s[i] == 'N')) {
    // The locale's number form; the client runs in the C locale, where it is g
    // (G) without grouping. The grouping flag has no meaning with it.
    if (spec.thousands) return false;
    spec.type = s[i++] == 'n' ? 'g' : 'G';
  }
  return i == s.size();
}

// A finite number as digits (no leading zeros; "0" for zero) and exponent.
struct Fixed {
  bool neg;
  // Kept as text, so padding to many decimals can go past what a 64-bit coefficient holds.
  std::string c;
  int64_t exp;
};

bool IsZeroDigits(const std::string& c) {
  return c == "0";
}

// Rounds half-up (or pads) to exponent e.
void Rescale(Fixed& f, int64_t e) {
  if (IsZeroDigits(f.c)) {
    f.exp = e;
    return;
  }
  if (f.exp >= e) {
    f.c.append(static_cast<size_t>(f.exp - e), '0');
    f.exp = e;
    return;
  }
  int64_t k = e - f.exp;  // digits to drop
  int64_t len = static_cast<int64_t>(f.c.size());
  bool up;
  std::string kept;
  // More digits go than exist, so the value is under a tenth of the new unit and becomes 0. When k
  // equals len, the first digit still decides: 0.05 to one decimal gives 0.1.
  if (k > len) {
    up = false;
  } else {
    kept = f.c.substr(0, static_cast<size_t>(len - k));
    up = f.c[static_cast<size_t>(len - k)] >= '5';
  }
  if (kept.empty()) kept = "0";
  if (up) {
    size_t j = kept.size();
    while (j > 0 && kept[j - 1] == '9') kept[--j] = '0';
    // The carry ran through all digits, as 999 to 1000, and needs a new leading 1.
    if (j == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[j - 1];
    }
  }
  size_t lead = kept.find_first_not_of('0');
  f.c = lead == std::string::npos ? "0" : kept.substr(lead);
  f.exp = e;
}

// Rounds to prec significant digits.
void RoundDigits(Fixed& f, long prec) {
  if (IsZeroDigits(f.c)) return;
  int64_t e = f.exp + static_cast<int64_t>(f.c.size()) - prec;
  Rescale(f, e);
  // Rounding can add a digit. 9996 to 3 digits becomes 1000 with exponent 1, one too many; the
  // second call makes it 100 with exponent 2. A number with fewer digits than prec is padded
  // instead.
  if (static_cast<long>(f.c.size()) > prec) Rescale(f, e + 1);
}

void AppendSign(std::string& out, bool neg, char sign) {
  if (neg) {
    out += '-';
  } else if (sign == ' ') {
    out += ' ';
  } else if (sign == '+') {
    out += '+';
  }
}

// Inserts thousands separators into the integer part; with zero padding the
// padding zeros are grouped as well.
std::string Group(const std::string& s, const FormatSpec& spec) {
  size_t p = 0;
  std::string sign;
  if (p < s.size() && (s[p] == '+' || s[p] == '-' || s[p] == ' ')) sign = s.substr(p++, 1);
  size_t intStart = p;
  while (p < s.size() && IsDigitC(s[p])) ++p;
  std::string intPart = s.substr(intStart, p - intStart);
  std::string rest = s.substr(p);
  // Built right to left.
  std::string out(rest.rbegin(), rest.rend());
  size_t nSrc = intPart.size();
  size_t chars = rest.size();
  size_t consume = 3;
  bool pad = false;
  // With format "08," 1234 first gives "1,234", 5 characters. Three more are wanted: two zeros
  // complete the group, then a comma, and as a comma may not lead, one more zero follows. The
  // result is "0,001,234", one wider than asked.
  while (true) {
    if (consume > nSrc) consume = nSrc;
    nSrc -= consume;
    for (size_t k = 0; k < consume; ++k) out += pad ? '0' : intPart[nSrc + consume - 1 - k];
    chars += consume;
    if (nSrc == 0) {
      if (spec.align == 'z' && chars + sign.size() < spec.minWidth) {
        // Continue with padding zeros, completing the current group first.
        nSrc = spec.minWidth - (chars + sign.size());
        // Places still free in the current group. For a full group this is 0, so the next pass
        // adds no digit and just the comma.
        consume = 3 - consume;
        pad = true;
        continue;
      }
      break;
    }
    // Separators count as padding characters.
    if (pad && nSrc > 1) --nSrc;
    out += ',';
    ++chars;
    consume = 3;
  }
  out += sign;
  return std::string(out.rbegin(), out.rend());
}

size_t Utf8Chars(const std::string& s) {
  size_t n = 0;
  for (unsigned char b : s) {
    if ((b & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string Pad(const std::string& s, const FormatSpec& spec) {
  // Widths count characters, not bytes, because the fill may be a multi-byte character.
  size_t chars = Utf8Chars(s);
  if (chars >= spec.minWidth) return s;
  size_t add = spec.minWidth - chars;
  char align = spec.align == 'z' ? '=' : spec.align;
  size_t lpad = 0, rpad = 0;
  if (align == '<') {
    rpad = add;
  } else if (align == '>' || align == '=') {
    lpad = add;
  } else {
    // When the padding is odd, the extra character goes to the right.
    lpad = add / 2;
    rpad = add - lpad;
  }
  std::string head, body = s;
  // Takes the sign off so that the fill lands behind it: -5 with format "05" becomes "-0005".
  if (align == '=' && !body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) {
    head = body.substr(0, 1);
    body.erase(0, 1);
  }
  std::string out = head;
  for (size_t k = 0; k < lpad; ++k) out += spec.fill;
  out += body;
  for (size_t k = 0; k < rpad; ++k) out += spec.fill;
  return out;
}

}  // namespace

// Turns the number into a digit string, rounds it as the type demands, works out where the point
// goes, then adds sign, exponent, percent sign, grouping and padding in that order. Grouping must
// come before padding, since separators count toward the width.
std::string DecimalOps::Format(const decimal& a, std::string_view specText, bool* ok) {
  *ok = false;
  FormatSpec spec;
  if (!ParseSpec(specText, spec)) return std::string();
  if (spec.minWidth > kMaxFormatLength || spec.prec > static_cast<long>(kMaxFormatLength))
    return std::string();
  char type = spec.type;
  bool upper = type >= 'A' && type <= 'Z';
  if (upper) type = static_cast<char>(type - 'A' + 'a');
  bool percent = false;
  std::string out;
  if (!a.IsFinite()) {
    // Zeros in front of "Infinity" or "NaN" would make no sense, so zero padding turns into
    // right-aligned spaces.
    if (spec.align == 'z') {
      spec.fill = " ";
      spec.align = '>';
    }
    percent = type == '%';
    AppendSign(out, a.neg(), spec.sign);
    if (a.kind() == decimal::kInf) {
      out += "Infinity";
    } else {
      out += a.kind() == decimal::kSNaN ? "sNaN" : "NaN";
      if (a.coef() != 0) out += CoefString(a);
    }
    if (percent) out += '%';
  } else {
    Fixed f{a.neg(), CoefString(a), a.exp()};
    enum { kSci, kExp, kFixed } mode;
    int64_t dplace = 1;
    switch (type) {
      case 'g':
        mode = kSci;
        break;
      case 'e':
        mode = kExp;
        break;
      case '%':
        percent = true;
        // Multiplies by 100 through the exponent, leaving the digits exact. It has to happen
        // before rounding: 0.125 with ".0%" becomes 12.5 and prints as "13%".
        f.exp += 2;
        type = 'f';
        mode = kFixed;
        break;
      default:
        mode = kFixed;
        break;
    }
    // The fixed text of an extreme exponent would be enormous.
    if (mode == kFixed) {
      // Checked before Rescale, which would otherwise build the long string first.
      int64_t adj = f.exp + static_cast<int64_t>(f.c.size()) - 1;
      int64_t fracDigits = spec.prec >= 0 ? spec.prec : (f.exp < 0 ? -f.exp : 0);
      if (adj > static_cast<int64_t>(kMaxFormatLength) || fracDigits > static_cast<int64_t>(kMaxFormatLength))
        return std::string();
    }
    if (spec.prec >= 0) {
      if (type == 'g') {
        long prec = spec.prec == 0 ? 1 : spec.prec;
        // For g the precision is an upper limit: longer numbers are cut and shorter ones are not
        // padded. Type e below pads as well.
        if (static_cast<long>(f.c.size()) > prec) RoundDigits(f, prec);
      } else if (type == 'e') {
        if (IsZeroDigits(f.c)) {
          // Zero has no digits to round, so the decimals come from moving the point left: 0 with
          // ".2e" gives "0.00e+2".
          dplace = 1 - spec.prec;
        } else {
          RoundDigits(f, spec.prec + 1);
        }
      } else {
        Rescale(f, -spec.prec);
      }
    }
    // Without this a zero with exponent 3 would print as "0000".
    if (type == 'f' && IsZeroDigits(f.c) && f.exp > 0) Rescale(f, 0);

    int64_t digits = static_cast<int64_t>(f.c.size());
    // Digits before the point in plain notation; zero or less means the number starts after the
    // point. dplace is where the point is really put, and any difference between the two becomes
    // the exponent.
    int64_t ldigits = digits + f.exp;
    if (mode == kExp) {
      // dplace stays
    } else if (mode == kFixed || (f.exp <= 0 && ldigits > -6)) {
      // Type g uses plain notation under the same limits as ToSci. Otherwise dplace stays 1: 1234
      // with exponent 3 has ldigits 7, so the text is "1.234e+6".
      dplace = ldigits;
    }
    AppendSign(out, f.neg, spec.sign);
    if (dplace <= 0) {
      out += "0.";
      out.append(static_cast<size_t>(-dplace), '0');
      out += f.c;
    } else if (dplace >= digits) {
      out += f.c;
      out.append(static_cast<size_t>(dplace - digits), '0');
    } else {
      out += f.c.substr(0, static_cast<size_t>(dplace));
      out += '.';
      out += f.c.substr(static_cast<size_t>(dplace));
    }
    if (ldigits != dplace || mode == kExp) {
      int64_t e = ldigits - dplace;
      out += upper ? 'E' : 'e';
      out += e >= 0 ? '+' : '-';
      out += std::to_string(e >= 0 ? e : -e);
    }
    if (percent) out += '%';
    if (spec.thousands) out = Group(out, spec);
  }
  if (spec.minWidth) out = Pad(out, spec);
  *ok = true;
  return out;
}

// The ok flag is dropped here, so a refused format shows up as empty text and not as an exception.
std::string decimal::FormatNarrow(std::string_view spec) const {
  bool ok;
  return DecimalOps::Format(*this, spec, &ok);
}
