#include "db/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> f;
  size_t start = 0;
  while (true) {
    size_t t = line.find('\t', start);
    f.push_back(line.substr(start, t == std::string::npos ? std::string::npos : t - start));
    if (t == std::string::npos) break;
    start = t + 1;
  }
  return f;
}

// Runs one vector; returns the result text ("!" when the operation threw).
std::string RunVector(const std::string& op, const std::string& a, const std::string& b) {
  try {
    if (op == "parse") return decimal::Parse(a).ToSci();
    if (op == "fmt") {
      std::string s = decimal::Parse(a).FormatNarrow(b);
      return s.empty() ? "!" : s;
    }
    if (op == "tostring") return decimal::Parse(a).ToString(std::stoi(b));
    decimal x = decimal::Parse(a);
    if (op == "round") return x.Round().ToSci();
    if (op == "floor") return x.Floor().ToSci();
    if (op == "neg") return (-x).ToSci();
    if (op == "abs") return x.Abs().ToSci();
    if (op == "negate") {
      x.Negate();
      return x.ToSci();
    }
    if (op == "kilo") {
      x.DivideByThousand();
      return x.ToSci();
    }
    if (op == "toint") return std::to_string(x.ToInt());
    if (op == "touint") return std::to_string(x.ToUInt());
    decimal y = decimal::Parse(b);
    if (op == "add") return (x + y).ToSci();
    if (op == "sub") return (x - y).ToSci();
    if (op == "mul") return (x * y).ToSci();
    if (op == "div") return (x / y).ToSci();
    if (op == "cmp") return std::to_string(decimal::Compare(x, y));
    return "unknown op";
  } catch (const decimal_exception& e) {
    EXPECT_STREQ(e.what(), "decimal exception");
    return "!";
  }
}

// Where the everyday add and multiply give up to the general arithmetic: the
// 64-bit limits of aligning and adding, the 19th digit, the exponent limits and
// the sign of zero. Expected values from the same reference arithmetic; sums and
// products are also checked with the operands swapped.
TEST(DecimalVectors, EverydayPathBoundaries) {
  struct Case {
    const char* op;
    const char* a;
    const char* b;
    const char* expected;
  };
  const Case cases[] = {
      {"add", "9999999999999999999", "0", "9999999999999999999"},
      {"add", "9999999999999999999", "1", "1.000000000000000000E+19"},
      {"add", "9999999999999999999", "0.1", "9999999999999999999"},
      {"add", "1844674407370955161", "0.5", "1844674407370955162"},
      {"add", "1844674407370955161", "0.6", "1844674407370955162"},
      {"sub", "1844674407370955161", "-0.6", "1844674407370955162"},
      {"sub", "1", "0.000000000000000001", "0.999999999999999999"},
      {"add", "1", "1E-19", "1.000000000000000000"},
      {"add", "123", "1E-18", "123.0000000000000000"},
      {"sub", "0.01", "12.5", "-12.49"},
      {"sub", "-5.00", "-5", "0.00"},
      {"add", "-0", "0", "0"},
      {"add", "-0", "-0", "-0"},
      {"sub", "1.0", "1", "0.0"},
      {"add", "-1", "1", "0"},
      {"add", "1E+424999962", "1E+424999962", "2E+424999962"},
      {"add", "1E+424999963", "1E+424999963", "2E+424999963"},
      {"add", "9E+425000000", "1E+425000000", "!"},
      {"add", "1E-424999962", "1E-424999962", "2E-424999962"},
      {"add", "1E-425000018", "1E-425000018", "2E-425000018"},
      {"mul", "1E+212499981", "1E+212499981", "1E+424999962"},
      {"mul", "1E+212499981", "1E+212499982", "1E+424999963"},
      {"mul", "5E+212500000", "2E+212500000", "!"},
      {"mul", "1E-212500000", "1E-212500000", "1E-425000000"},
      {"mul", "1E-212500000", "1E-212500019", "!"},
      {"mul", "9999999999", "9999999999", "9.999999998000000000E+19"},
      {"mul", "1000000000000000001", "15", "1.500000000000000002E+19"},
      {"mul", "9999999999999999999", "9999999999999999999", "9.999999999999999998E+37"},
      {"mul", "9999999999999999999", "1.5", "1.500000000000000000E+19"},
      {"mul", "4294967296", "4294967296", "1.844674407370955162E+19"},
      {"mul", "-0", "5", "-0"},
      {"mul", "-2.50", "4", "-10.00"},
      {"mul", "0.001", "0.001", "0.000001"},
      // The inline sums and products of money values: their coefficient, exponent
      // and spread limits, each side of them.
      {"add", "17592186044415", "0.0001", "17592186044415.0001"},
      {"add", "17592186044416", "0.0001", "17592186044416.0001"},
      {"add", "17592186044415", "0.00001", "17592186044415.00001"},
      {"sub", "0.0001", "17592186044415", "-17592186044414.9999"},
      {"add", "1E+64", "1E+60", "1.0001E+64"},
      {"add", "1E+65", "1E+64", "1.1E+65"},
      {"add", "1E-64", "-1E-64", "0E-64"},
      {"add", "1E-65", "1E-64", "1.1E-64"},
      {"mul", "2147483647", "-2147483647", "-4611686014132420609"},
      {"mul", "2147483648", "2147483647", "4611686016279904256"},
      {"mul", "1E+64", "1.0E+64", "1.0E+128"},
      {"mul", "0.0000", "-7.5", "-0.00000"},
      // The largest inline sums: both coefficients at their limit, four apart, each sign.
      {"add", "17592186044415", "1759218604.4415", "17593945263019.4415"},
      {"add", "-17592186044415", "-1759218604.4415", "-17593945263019.4415"},
      {"add", "17592186044415", "-1759218604.4415", "17590426825810.5585"},
      {"sub", "-1759218604.4415", "-17592186044415", "17590426825810.5585"},
      {"sub", "1759218604.4415", "17592186044415", "-17590426825810.5585"},
      // The smaller exponent is kept however far below zero it is, down to the
      // smallest exponent; subnormal sums keep all their digits.
      {"add", "1E-425000014", "-1E-425000018", "9.999E-425000015"},
      {"add", "-1E-425000018", "1E-425000018", "0E-425000018"},
      {"add", "-0E-425000018", "-0E-425000014", "-0E-425000018"},
      {"add", "17592186044415E-425000018", "17592186044415E-425000014", "1.75939452630194415E-425000001"},
      // The sign of a zero sum at different exponents.
      {"add", "-0.00", "-0", "-0.00"},
      {"sub", "-0", "0.0000", "-0.0000"},
      {"add", "-0.00", "0.0", "0.00"},
      {"sub", "-0.0001", "-0.0001", "0.0000"},
      {"add", "-0.0001", "-0", "-0.0001"},
      // The exponent's limit on each side of zero.
      {"add", "1", "0.001", "1.001"},
      {"add", "1E+2", "-0.01", "99.99"},
      {"add", "-1E+60", "1E+64", "9.999E+63"},
      {"add", "1E+61", "1E+65", "1.0001E+65"},
      {"mul", "1E-60", "1E-60", "1E-120"},
      {"mul", "-1E+60", "1E+60", "-1E+120"},
      {"mul", "1E-61", "1", "1E-61"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
    EXPECT_EQ(RunVector(c.op, c.a, c.b), c.expected);
    if (std::string(c.op) != "sub") {
      EXPECT_EQ(RunVector(c.op, c.b, c.a), c.expected);
    }
  }
}

// Random operands around the inline paths' limits (coefficients up to 2^45;
// exponents -70..70 with most near zero, or both a few above 55, the smallest or
// nearly the largest exponent; both signs, zeros, infinities and NaNs) give what the
// general arithmetic gives, digit for digit and sign for sign, and throw where it throws.
TEST(DecimalVectors, InlinePathsMatchGeneralArithmetic) {
  std::mt19937_64 rng(47);
  const char* const nonFinite[] = {"Infinity", "-Infinity", "NaN", "-NaN7", "sNaN", "NaN123"};
  auto pick = [&](int64_t base) {
    if (rng() % 32 == 0) return decimal::Parse(nonFinite[rng() % 6]);
    const uint64_t bits = rng() % 46;
    const uint64_t coef = bits == 0 ? 0 : rng() % (uint64_t{1} << bits) + (rng() % 8 == 0 ? (uint64_t{1} << bits) - 1 : 0);
    const int64_t exp = base != 0           ? base + static_cast<int64_t>(rng() % 9)
                        : rng() % 4 == 0 ? static_cast<int64_t>(rng() % 141) - 70
                                         : -static_cast<int64_t>(rng() % 6);
    std::string text = (rng() % 3 == 0 ? "-" : "") + std::to_string(coef) + "E" + std::to_string(exp);
    return decimal(text);  // 0 where the value is out of range
  };
  auto outcome = [](auto op) {
    try {
      return op().ToSci();
    } catch (const decimal_exception&) {
      return std::string("!");
    }
  };
  const int64_t bases[] = {0, 0, 0, 0, 0, 0, -425000018, 55, 424999982};
  for (int k = 0; k < 200000; ++k) {
    const int64_t base = bases[rng() % 9];
    const decimal a = pick(base), b = pick(base);
    SCOPED_TRACE(a.ToSci() + " and " + b.ToSci());
    ASSERT_EQ(outcome([&] { return a + b; }), outcome([&] { return decimal_internal::GeneralAddSub(a, b, false); }));
    ASSERT_EQ(outcome([&] { return a - b; }), outcome([&] { return decimal_internal::GeneralAddSub(a, b, true); }));
    ASSERT_EQ(outcome([&] { return a * b; }), outcome([&] { return decimal_internal::GeneralMul(a, b); }));
  }
}

// Plain texts ("-12.50", "007", ".5", "5.") and the fixed text of a value have short
// ways of their own: they must give what the general parse (the same text with an
// exponent) and the general format ("f") give, the sign of zero and the exponent kept.
TEST(DecimalVectors, ShortFormsMatchTheGeneralParseAndFormat) {
  std::mt19937_64 rng(11);
  for (int k = 0; k < 100000; ++k) {
    const int digits = static_cast<int>(rng() % 21);
    std::string body;
    for (int d = 0; d < digits; ++d) body += static_cast<char>('0' + (rng() % 4 == 0 ? 0 : rng() % 10));
    if (rng() % 3 && digits) body.insert(rng() % (body.size() + 1), ".");
    const std::string text = (rng() % 3 == 0 ? "-" : rng() % 5 == 0 ? "+" : "") + body;
    SCOPED_TRACE(text);
    const std::string quiet = decimal(text).ToSci();
    std::string viaExp;
    try {
      viaExp = decimal::Parse(text + "e0").ToSci();
    } catch (const decimal_exception&) {
      viaExp = "!";
    }
    std::string plain;
    try {
      plain = decimal::Parse(text).ToSci();
    } catch (const decimal_exception&) {
      plain = "!";
    }
    ASSERT_EQ(plain, viaExp);
    ASSERT_EQ(quiet, viaExp == "!" ? "0" : viaExp);
  }
  for (int k = 0; k < 100000; ++k) {
    const uint64_t bits = rng() % 64;
    const uint64_t coef = bits == 0 ? 0 : rng() % (uint64_t{1} << bits);
    const int exp = rng() % 4 == 0 ? static_cast<int>(rng() % 2101) - 1050 : static_cast<int>(rng() % 41) - 25;
    const decimal v = decimal::Parse((rng() % 2 ? "-" : "") + std::to_string(coef) + "E" + std::to_string(exp));
    SCOPED_TRACE(v.ToSci());
    ASSERT_EQ(v.ToString(0), v.FormatNarrow("f"));
  }
  for (const char* special : {"Infinity", "-Infinity", "NaN", "-sNaN12"})
    EXPECT_EQ(decimal(special).ToString(0), decimal(special).FormatNarrow("f")) << special;
}

std::filesystem::path VectorFile() {
  // A wider set made with gen_vectors.py can be checked without committing it.
  if (const char* alt = std::getenv("QV_DECIMAL_VECTORS")) return alt;
  return qvtest::DataDir() / "decimal" / "vectors.tsv";
}

// The reference vectors come from libmpdec in the same context; every line
// must give the same digits, exponent and traps.
TEST(DecimalVectors, MatchReferenceArithmetic) {
  std::ifstream in(VectorFile());
  ASSERT_TRUE(in) << "missing tests/data/decimal/vectors.tsv";
  std::string line;
  int count = 0, failures = 0;
  std::ostringstream report;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = SplitTabs(line);
    ASSERT_EQ(f.size(), 4u) << line;
    ++count;
    std::string got = RunVector(f[0], f[1], f[2]);
    if (got != f[3]) {
      if (++failures <= 40)
        report << f[0] << " [" << f[1] << "] [" << f[2] << "] want [" << f[3] << "] got [" << got << "]\n";
    }
  }
  EXPECT_GT(count, 1000);
  EXPECT_EQ(failures, 0) << report.str();
}

// Construction from text that does not parse never throws and gives 0; a
// trap in parsing is the same as a bad text.
TEST(DecimalVectors, QuietConstructionGivesZeroWhereParsingTraps) {
  std::ifstream in(VectorFile());
  ASSERT_TRUE(in);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.size() != 4 || f[0] != "parse") continue;
    decimal d(f[1]);
    if (f[3] == "!") {
      EXPECT_EQ(d.ToSci(), "0") << f[1];
      EXPECT_EQ(decimal::IsDecimal(f[1]), false) << f[1];
    } else {
      EXPECT_EQ(d.ToSci(), f[3]) << f[1];
      EXPECT_TRUE(decimal::IsDecimal(f[1])) << f[1];
      std::string fixed = d.ToString(0);
      if (!fixed.empty() && !d.IsNaN()) {
        EXPECT_EQ(d.ToDouble(), std::atof(fixed.c_str())) << f[1];
      }
    }
  }
}

struct TextCase {
  const char* text;
  const char* sci;
};

TEST(Decimal, ConstructionFromText) {
  const TextCase cases[] = {
      {"", "0"},        {"abc", "0"},
      {" 1", "0"},      {"1 ", "0"},
      {"1e3", "1E+3"},  {"NaN", "NaN"},
      {"-0", "-0"},     {"12.50", "12.50"},
      {"+.5", "0.5"},   {"1e999999999", "0"},
      {"sNaN", "sNaN"}, {"-Inf", "-Infinity"},
      {"1,5", "0"},     {"0.1234567890123456789012", "0.1234567890123456789"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decimal(c.text).ToSci(), c.sci) << c.text;
    EXPECT_EQ(decimal(std::string(c.text)).ToSci(), c.sci) << c.text;
    std::wstring w(c.text, c.text + std::char_traits<char>::length(c.text));
    EXPECT_EQ(decimal(w).ToSci(), c.sci) << c.text;
    EXPECT_EQ(decimal(w.c_str()).ToSci(), c.sci) << c.text;
    decimal assigned(7);
    assigned = c.text;
    EXPECT_EQ(assigned.ToSci(), c.sci) << c.text;
    assigned = 7;
    assigned = w.c_str();
    EXPECT_EQ(assigned.ToSci(), c.sci) << c.text;
  }
  EXPECT_EQ(decimal(static_cast<const char*>(nullptr)).ToSci(), "0");
  EXPECT_EQ(decimal(static_cast<const wchar_t*>(nullptr)).ToSci(), "0");
  // Non-ASCII wide text does not parse, even digits of other scripts.
  EXPECT_EQ(decimal(L"\u0661\u0662").ToSci(), "0");
  EXPECT_EQ(decimal(L"12\u00bd").ToSci(), "0");
  EXPECT_EQ(decimal(L"\uff11").ToSci(), "0");
  EXPECT_FALSE(decimal::IsDecimal(L"\uff11"));
  EXPECT_FALSE(decimal::IsDecimal(L"１２"));
  EXPECT_EQ(decimal(std::string("1\0"
                                "5",
                                3))
                .ToSci(),
            "0");
}

TEST(Decimal, ConstructionFromIntegers) {
  EXPECT_EQ(decimal(0).ToSci(), "0");
  EXPECT_EQ(decimal().ToSci(), "0");
  EXPECT_EQ(decimal(-2147483647 - 1).ToSci(), "-2147483648");
  EXPECT_EQ(decimal(4294967295u).ToSci(), "4294967295");
  EXPECT_EQ(decimal(-9223372036854775807LL - 1).ToSci(), "-9223372036854775808");
  EXPECT_EQ(decimal(18446744073709551615ULL).ToSci(), "1.844674407370955162E+19");
  decimal d("3.5");
  d = -12;
  EXPECT_EQ(d.ToSci(), "-12");
}

TEST(Decimal, IsDecimal) {
  EXPECT_FALSE(decimal::IsDecimal(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(decimal::IsDecimal(static_cast<const wchar_t*>(nullptr)));
  EXPECT_FALSE(decimal::IsDecimal(""));
  EXPECT_FALSE(decimal::IsDecimal(L""));
  EXPECT_TRUE(decimal::IsDecimal("NaN"));
  EXPECT_TRUE(decimal::IsDecimal(L"1e5"));
  EXPECT_TRUE(decimal::IsDecimal(L"-12.50"));
  EXPECT_FALSE(decimal::IsDecimal(L"12abc"));
  EXPECT_FALSE(decimal::IsDecimal(" 1"));
  // Overflow and underflow trap as well.
  EXPECT_FALSE(decimal::IsDecimal("1e425000001"));
  EXPECT_FALSE(decimal::IsDecimal("1e-425000019"));
}

struct EdgeCase {
  const char* op;
  const char* a;
  const char* b;
  const char* expected;  // "!" for decimal_exception
};

// The edge cases the rest of the program relies on, run like the vectors.
TEST(Decimal, EdgeCases) {
  const EdgeCase cases[] = {
      {"tostring", "2.665", "2", "2.67"},
      {"tostring", "2.675", "2", "2.68"},
      {"tostring", "-0.001", "2", "-0.00"},
      {"tostring", "12.50", "0", "12.50"},
      {"tostring", "1E+3", "0", "1000"},
      {"add", "1.5", "1.25", "2.75"},
      {"div", "1", "3", "0.3333333333333333333"},
      {"div", "10", "0", "!"},
      {"div", "0", "0.00", "!"},
      {"toint", "2.5", "", "!"},
      {"toint", "2147483648", "", "!"},
      {"toint", "-2147483648", "", "-2147483648"},
      {"toint", "2.00", "", "2"},
      {"cmp", "1.50", "1.5", "0"},
      {"cmp", "NaN", "1", "!"},
      {"round", "2.5", "", "3"},
      {"round", "-2.5", "", "-3"},
      {"floor", "-2.5", "", "-3"},
      {"floor", "2.5", "", "2"},
      {"parse", "NaN", "", "NaN"},
      {"parse", "1e3", "", "1E+3"},
      {"parse", " 1", "", "!"},
      {"parse", "abc", "", "!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunVector(c.op, c.a, c.b), c.expected) << c.op << " " << c.a << " " << c.b;
  }
  EXPECT_EQ(decimal("12.00").ToWString(2, true), L"12");
  EXPECT_EQ(decimal("12.00").ToWString(2, false), L"12.00");
  EXPECT_EQ(decimal("12.50").ToWString(2, true), L"12.50");
  EXPECT_EQ(decimal("12.5").ToWString(0, true), L"12.5");
}

TEST(Decimal, TrapsAndMessages) {
  decimal nan("NaN");
  EXPECT_TRUE(nan.IsNaN());
  EXPECT_THROW(decimal::Compare(nan, decimal(1)), decimal_exception);
  EXPECT_THROW((void)(nan < decimal(1)), decimal_exception);
  EXPECT_THROW(decimal("Inf") - decimal("Inf"), decimal_exception);
  EXPECT_THROW(decimal("Inf") * decimal(0), decimal_exception);
  EXPECT_THROW(decimal("9E+425000000") * decimal(10), decimal_exception);
  EXPECT_THROW(decimal("1E-425000000") / decimal("1E+100"), decimal_exception);
  EXPECT_THROW(decimal(-1).ToUInt(), decimal_exception);
  EXPECT_THROW(decimal("4294967296").ToUInt(), decimal_exception);
  EXPECT_EQ(decimal("4294967295").ToUInt(), 4294967295u);
  EXPECT_EQ(decimal("-0.00").ToUInt(), 0u);
  EXPECT_THROW(decimal::Parse("abc"), decimal_exception);
  // The exception is a standard one with the system's text.
  try {
    decimal(1) / decimal(0);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "decimal exception");
  }
  // A quiet NaN passes through arithmetic without trapping.
  EXPECT_TRUE((nan + decimal(1)).IsNaN());
}

TEST(Decimal, OperatorsAndInPlaceMembers) {
  decimal d("10.5");
  EXPECT_EQ((d + 2).ToSci(), "12.5");
  EXPECT_EQ((d - 2).ToSci(), "8.5");
  EXPECT_EQ((d * 2).ToSci(), "21.0");
  EXPECT_EQ((d / 2).ToSci(), "5.25");
  EXPECT_EQ((-d).ToSci(), "-10.5");
  d += decimal("0.25");
  EXPECT_EQ(d.ToSci(), "10.75");
  d -= decimal("0.75");
  EXPECT_EQ(d.ToSci(), "10.00");
  d *= decimal("1.5");
  EXPECT_EQ(d.ToSci(), "15.000");
  ++d;
  EXPECT_EQ(d.ToSci(), "16.000");
  --d;
  --d;
  EXPECT_EQ(d.ToSci(), "14.000");
  d.Negate();
  EXPECT_EQ(d.ToSci(), "-14.000");
  EXPECT_EQ(d.Abs().ToSci(), "14.000");
  decimal grams("1250");
  grams.DivideByThousand();
  EXPECT_EQ(grams.ToSci(), "1.25");
  EXPECT_TRUE(decimal("1.5") < decimal("1.51"));
  EXPECT_FALSE(decimal("1.50") < decimal("1.5"));
  EXPECT_TRUE(decimal("-0") == decimal("0.000"));
  EXPECT_TRUE(decimal("2") > decimal("-3"));
  // Copies are independent.
  decimal a("1.1"), b = a;
  b += decimal(1);
  EXPECT_EQ(a.ToSci(), "1.1");
}

TEST(Decimal, ToDouble) {
  EXPECT_DOUBLE_EQ(decimal("12.50").ToDouble(), 12.5);
  EXPECT_DOUBLE_EQ(decimal("-1E-3").ToDouble(), -0.001);
  EXPECT_DOUBLE_EQ(decimal("1E+5").ToDouble(), 100000.0);
  EXPECT_DOUBLE_EQ(decimal("0.1").ToDouble(), 0.1);
  EXPECT_TRUE(std::isnan(decimal("NaN").ToDouble()));
  EXPECT_EQ(decimal("-Inf").ToDouble(), -HUGE_VAL);
  // Beyond the longest fixed text, still the nearest double.
  EXPECT_EQ(decimal("1E+2000").ToDouble(), HUGE_VAL);
  EXPECT_EQ(decimal("1.5E-2000").ToDouble(), 0.0);
}

TEST(Decimal, TextWithANulIsNoNumber) {
  const std::string narrow("12\0" "5", 4);
  const std::wstring wide(L"12\0" L"5", 4);
  EXPECT_FALSE(decimal::IsDecimal(narrow));
  EXPECT_FALSE(decimal::IsDecimal(wide));
  EXPECT_TRUE(decimal(narrow).IsZero());
  EXPECT_TRUE(decimal(wide).IsZero());
  EXPECT_TRUE(decimal::IsDecimal(std::string("12")));
}

TEST(Decimal, FormatForms) {
  decimal d("1234.5678");
  EXPECT_EQ(d.Format("0.2f"), L"1234.57");
  EXPECT_EQ(d.Format("0.4f"), L"1234.5678");
  EXPECT_EQ(d.Format(",.2f"), L"1,234.57");
  EXPECT_EQ(d.Format(""), L"1234.5678");
  // The locale's number form is g (G) in the C locale the client runs in.
  EXPECT_EQ(d.Format("n"), L"1234.5678");
  EXPECT_EQ(d.Format(".3n"), L"1.23e+3");
  EXPECT_EQ(decimal("0.00001234").Format("N"), L"0.00001234");
  EXPECT_EQ(decimal("1.5E+30").Format("N"), L"1.5E+30");
  EXPECT_EQ(decimal("-7").Format(">6n"), L"    -7");
  EXPECT_EQ(d.Format(",n"), L"");
  EXPECT_EQ(d.Format("bad"), L"");
  EXPECT_EQ(d.Format(nullptr), L"");
  EXPECT_EQ(d.ToString(3), "1234.568");
  EXPECT_EQ(d.ToString(-1), "");
  EXPECT_EQ(decimal("NaN").ToString(2), "NaN");
  EXPECT_EQ(decimal("-Inf").ToWString(2, true), L"-Infinity");
  EXPECT_EQ(decimal("0.999").ToWString(2, true), L"1");
  EXPECT_EQ(decimal("100").ToWString(0, true), L"100");
}

// Fixed text of extreme values would run to hundreds of megabytes; such
// formats fail (empty text) instead.
TEST(Decimal, FormatRefusesHugeTexts) {
  EXPECT_EQ(decimal("1E+400000000").ToString(0), "");
  EXPECT_EQ(decimal("1E+400000000").ToString(2), "");
  EXPECT_EQ(decimal("1E-400000000").ToString(0), "");
  EXPECT_EQ(decimal("1E-400000000").ToString(2), "0.00");
  EXPECT_EQ(decimal("1").Format("0.999999999f"), L"");
  EXPECT_EQ(decimal("1").Format("999999999f"), L"");
  EXPECT_EQ(decimal("1E+400000000").Format("e"), L"1e+400000000");
  EXPECT_EQ(decimal("1E+100").ToString(0), "1" + std::string(100, '0'));
}

}  // namespace
