/*
 * Checks the free functions for SQL quoting, trimming, splitting, joining, numbers kept as text,
 * case folding and dates, mostly through tables of inputs and exact results. The tables hold the
 * edge cases callers depend on, such as empty text, overflow and input that does not parse. Date
 * results depend on the process's time zone, so a test with fixed local times first creates a
 * ScopedTz and then works from fixed instants. The zones are spelled out as POSIX rules, which
 * makes the results independent of the machine's own setting.
 */
#include "platform/base/textfuncs.h"

#include "platform/base/textconv.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::wstring>;

// Sets TZ for the test's lifetime and puts the old value back.
class ScopedTz {
 public:
  // Changes the environment of the whole process, so nothing else may read the time zone from
  // another thread meanwhile.
  explicit ScopedTz(const char* tz) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    // had_ tells a variable that was unset from one that was empty.
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    // The C library keeps its own copy of the zone; tzset makes it read TZ again.
    tzset();
  }
  ~ScopedTz() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    // Needed again here, or later tests would go on with this test's zone.
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

// 2024-07-19 10:00:00 UTC
constexpr std::time_t kJuly19 = 1721383200;

}  // namespace

TEST(QuoteSql, EscapesForMySqlLiterals) {
  const struct {
    std::wstring in;
    // quote adds the surrounding quotes; like also escapes % and _, which otherwise stay as they
    // are.
    bool quote, like;
    std::wstring out;
  } cases[] = {
      {L"it's a\\b", true, false, L"'it''s a\\\\b'"},
      {L"it's", false, false, L"it''s"},
      {L"50%_off", true, false, L"'50%_off'"},
      {L"50%_off", true, true, L"'50\\%\\_off'"},
      {L"a\tb\nc\rd\be", true, false, L"'a\\tb\\nc\\rd\\be'"},
      {std::wstring(L"x\0y", 3), true, false, L"'x\\0y'"},
      {L"中文\u3000", true, false, L"'中文\u3000'"},
      {L"", true, false, L"''"},
      {L"", false, true, L""},
      // A quote cannot end the literal early, whatever surrounds it.
      {L"x' OR '1'='1", true, false, L"'x'' OR ''1''=''1'"},
      {L"\\'", true, false, L"'\\\\'''"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteSql(c.in, c.quote, c.like), c.out) << c.in.size();

  EXPECT_EQ(QuoteSqlA("it's \\ 100%_"), "'it''s \\\\ 100%_'");
  // The length is given because the text contains a NUL, which would end a plain literal after its
  // first character. The double quote needs no escape inside single quotes.
  EXPECT_EQ(QuoteSqlA(std::string("a\0\n\"", 4)), "'a\\0\\n\"'");
  EXPECT_EQ(QuoteSqlA("雀洛"), "'雀洛'");
}

TEST(QuoteSql, LikePattern) {
  // A blank and the ideographic space U+3000 both turn into %, so the words must appear in this
  // order with anything between them.
  EXPECT_EQ(MakeLikePattern(L"红色\u3000上衣"), L"%红色%上衣%");
  EXPECT_EQ(MakeLikePattern(L"a b"), L"%a%b%");
  // Empty input gives a pattern that matches every non-null text, so it does not filter.
  EXPECT_EQ(MakeLikePattern(L""), L"%%");
  EXPECT_EQ(MakeLikePattern(L"5%_x"), L"%5%_x%");  // the user's own wildcards stay
}

TEST(TextFuncs, TrimFamily) {
  EXPECT_EQ(Trim(L" \t\r\n a b \n"), L"a b");
  EXPECT_EQ(Trim(L" \t "), L"");
  EXPECT_EQ(Trim(L"\u3000x"), L"\u3000x");  // only blank, tab, CR, LF
  // The first argument is a set of characters, not a string to match: any mix of them is removed
  // from both ends.
  EXPECT_EQ(TrimChars(L",;", L",;a,b;,"), L"a,b");
  EXPECT_EQ(TrimChars(L",", L",,,"), L"");
  EXPECT_EQ(TrimChars(L"", L" a "), L" a ");
  EXPECT_EQ(TrimCStr(L"  x  "), L"x");
  EXPECT_EQ(TrimCStr(nullptr), L"");
}

TEST(TextFuncs, SplitFirst) {
  std::wstring text = L" a , b , c ";
  // The piece before the separator is returned and the text is cut down to the rest. Trimming
  // applies to both, but blanks inside the rest stay.
  EXPECT_EQ(SplitFirst(L",", text, true), L"a");
  EXPECT_EQ(text, L"b , c");
  text = L"a::b";
  EXPECT_EQ(SplitFirst(L"::", text, false), L"a");
  EXPECT_EQ(text, L"b");
  text = L" none ";
  // Without a separator the whole text is the piece and the rest becomes empty.
  EXPECT_EQ(SplitFirst(L",", text, false), L" none ");
  EXPECT_EQ(text, L"");
}

// A text with three separators gives four pieces, a trailing empty one included. Empty text gives
// no piece at all, and so does a text of blanks when trimming.
TEST(TextFuncs, Split) {
  const struct {
    std::wstring sep, text;
    bool trim;
    Pieces out;
  } cases[] = {
      {L",", L"a,,b,", false, {L"a", L"", L"b", L""}},
      {L",", L"", false, {}},
      {L",", L"  ", true, {}},
      {L",", L"  ", false, {L"  "}},
      {L",", L"abc", false, {L"abc"}},
      {L",", L" a , b ", true, {L"a", L"b"}},
      {L",", L" a , b ", false, {L" a ", L" b "}},
      {L"||", L"x||y||", false, {L"x", L"y", L""}},
      {L"", L"abc", false, {L"abc"}},
  };
  for (const auto& c : cases) {
    // The old content must be gone afterwards: Split replaces the list and does not append to it.
    Pieces out = {L"stale"};
    Split(c.sep, c.text, out, c.trim);
    EXPECT_EQ(out, c.out) << c.text;
  }
  Pieces out;
  SplitBySpace(L"  12 34  56 ", out);
  EXPECT_EQ(out, (Pieces{L"12", L"34", L"56"}));  // the trimmed rest swallows the double blank
}

TEST(TextFuncs, JoinAndReplace) {
  EXPECT_EQ(JoinInts(L",", {1, -2, 2147483647}), L"1,-2,2147483647");
  EXPECT_EQ(JoinInts(L",", {}), L"");
  // Empty items keep their separators, so the number of items can still be read from the result.
  EXPECT_EQ(JoinStrings(L"; ", {L"a", L"", L"b"}), L"a; ; b");
  EXPECT_EQ(JoinStrings(L",", {L"only"}), L"only");
  EXPECT_EQ(JoinNarrowStrings(",", {"x", "y"}), "x,y");
  EXPECT_EQ(JoinNarrowStrings(",", {}), "");

  const struct {
    std::wstring find, repl, text, out;
  } cases[] = {
      {L"a", L"aa", L"banana", L"baanaanaa"},  // a replacement is never searched again
      {L"ab", L"", L"aabbab", L"ab"},         {L"", L"x", L"abc", L"abc"},
      {L"zz", L"y", L"abc", L"abc"},          {L"单", L"单据", L"单单", L"单据单据"},
  };
  for (const auto& c : cases) {
    std::wstring t = c.text;
    // Removing "ab" from "aabbab" leaves "ab": the pair formed by the removal is not removed in
    // turn.
    ReplaceAll(c.find, c.repl, t);
    EXPECT_EQ(t, c.out) << c.text;
  }
  std::string n = "%s-%s";
  ReplaceAllA("%s", "%s%s", n);
  EXPECT_EQ(n, "%s%s-%s%s");
}

// The two checks differ on empty text: all digits holds for it, decimal does not. Neither accepts
// a sign, and a lone point passes as decimal, so passing does not prove there is a number.
TEST(Numbers, DigitAndDecimalChecks) {
  EXPECT_TRUE(IsAllDigits(L""));
  EXPECT_TRUE(IsAllDigits(L"0123"));
  EXPECT_FALSE(IsAllDigits(L"12a"));
  EXPECT_FALSE(IsAllDigits(L"-1"));
  EXPECT_FALSE(IsAllDigits(L"１２"));  // full-width digits are no decimal digits here
  EXPECT_TRUE(IsDecimalText(L"."));
  EXPECT_TRUE(IsDecimalText(L"12.5"));
  EXPECT_TRUE(IsDecimalText(L"12"));
  EXPECT_FALSE(IsDecimalText(L"1.2.3"));
  EXPECT_FALSE(IsDecimalText(L""));
  EXPECT_FALSE(IsDecimalText(L"-1.2"));
}

TEST(Numbers, FormatFixedPoint) {
  wchar_t buf[64];
  EXPECT_STREQ(FormatFixedPoint(2, buf, 3.14159), L"3.14");
  EXPECT_STREQ(FormatFixedPoint(0, buf, 2.5), L"2");  // round half to even, as printf
  EXPECT_STREQ(FormatFixedPoint(3, buf, -0.5), L"-0.500");
  // Too long for the buffer: cut, never overrun.
  FormatFixedPoint(2, buf, 1e300);
  // 1e300 has 301 digits before the point; the buffer of 64 holds 63 characters and the
  // terminator.
  EXPECT_EQ(std::wcslen(buf), 63u);
  FormatFixedPoint(100, buf, 1.0);
  EXPECT_EQ(std::wcslen(buf), 63u);
}

// The leading digits are read as the number and the result is filled with zeros to the old width:
// "12x" plus 1 is 13, written "013". A minus sign counts towards the width, and values stop at the
// 64-bit maximum instead of wrapping.
TEST(Numbers, AddToNumberTextAndPad) {
  const struct {
    std::wstring text;
    int32_t amount;
    std::wstring out;
  } cases[] = {
      {L"0009", 1, L"0010"},   {L"999", 1, L"1000"},
      {L"", 5, L"5"},          {L"abc", 2, L"002"},
      {L"0005", -10, L"-005"}, {L"9223372036854775807", 1, L"9223372036854775807"},
      {L"12x", 1, L"013"},     {L"99999999999999999999", 0, L"09223372036854775807"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddToNumberText(c.text, c.amount), c.out) << c.text;
  EXPECT_EQ(PadWithZeros(L"7", 3), L"007");
  EXPECT_EQ(PadWithZeros(L"1234", 3), L"1234");
  EXPECT_EQ(PadWithZeros(L"x", -1), L"x");
}

// Folding goes letter by letter, and the final sigma equals the ordinary one. Full-width and plain
// letters remain different.
TEST(Text, CaseFoldsOverAllOfUnicode) {
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  } cases[] = {
      {L"Taobao", L"TAOBAO", true}, {L"Été", L"éTÉ", true},   {L"Ｔａ", L"ｔＡ", true},
      {L"ΣΊΣΥΦΟΣ", L"σίσυφος", true}, {L"Straße", L"STRASSE", false},  // one letter, not two
      {L"京东", L"京东", true},     {L"京东", L"京", false},    {L"Ta", L"Ｔａ", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameTextIgnoringCase(c.a, c.b), c.same) << qv::WideToUtf8(c.a) << " / " << qv::WideToUtf8(c.b);
  }
  EXPECT_EQ(FoldCase(L"ÉtÉ Ｔ"), L"été ｔ");
}

// Closing ASCII letters are set aside and at most the last seven digits before them are counted.
// In AB12345678C the 2345678 becomes 2345683 and the leading 1 stays. A carry out of the width is
// lost, so 99 becomes 00.
TEST(Numbers, IncrementCodeText) {
  const struct {
    std::wstring code;
    int32_t step;
    std::wstring out;
  } cases[] = {
      {L"PO000123A", 1, L"PO000124A"},
      {L"X99", 1, L"X00"},
      {L"AB12345678C", 5, L"AB12345683C"},  // leading digit beyond seven kept
      {L"AB19999999C", 1, L"AB10000000C"},
      {L"CG2024", 10, L"CG2034"},
      {L"ABC", 1, L"ABC"},
      {L"", 1, L""},
      {L"123", 1, L"124"},
      {L"A5", 100, L"A0"},                   // longer value: first character dropped, width kept
      {L"A0000001", 10000001, L"A0000002"},  // step reduced modulo 10,000,000
      {L"A0000005", -7, L"A0000000"},        // counting down stops at zero
      {L"X05", -10, L"X00"},
      {L"X15", -10, L"X05"},
      {L"X15", INT32_MIN, L"X00"},
      {L"单号0099", 1, L"单号0100"},
      {L"单号0099单", 1, L"单号0099单"},  // only ASCII letters form the suffix
  };
  for (const auto& c : cases) EXPECT_EQ(IncrementCodeText(c.code, c.step), c.out) << c.code;
}

TEST(Dates, TextsFromAGivenTime) {
  // POSIX offsets count westwards, so -8 means eight hours ahead of UTC and 10:00 UTC reads 18:00.
  ScopedTz tz("CST-8");  // China Standard Time, no tz database needed
  EXPECT_EQ(GetNowTextAt(kJuly19), L"2024-07-19 18:00:00");
  EXPECT_EQ(GetTodayTextAt(kJuly19), L"2024-07-19");
  EXPECT_EQ(GetTodayTextSepAt(L"/", kJuly19), L"2024/07/19");
  EXPECT_EQ(GetTodayTextSepAt(L"", kJuly19), L"20240719");
  EXPECT_EQ(GetMonthStartTextAt(kJuly19), L"2024-07-01");
  EXPECT_EQ(GetDateTextAt(0, kJuly19), L"2024-07-19");
  EXPECT_EQ(GetDateTextAt(13, kJuly19), L"2024-08-01");
  // July 19 is day 201 of the leap year 2024, so 200 days back is January 1.
  EXPECT_EQ(GetDateTextAt(-200, kJuly19), L"2024-01-01");
  EXPECT_EQ(FormatLocalTime(kJuly19), L"2024-07-19 18:00:00");
  EXPECT_EQ(FormatLocalTime(0), L"1970-01-01 08:00:00");
  EXPECT_EQ(FormatLocalTime(INT64_MAX), L"");  // no broken-down time for it
  EXPECT_EQ(ParseDateTimeText(L"2024-07-19 18:00:00", true), kJuly19);
  // With false the time of day is ignored and the result is local midnight, 18 hours earlier.
  EXPECT_EQ(ParseDateTimeText(L"2024-07-19 18:00:00", false), kJuly19 - 18 * 3600);
  EXPECT_EQ(ParseDateTimeText(L"2024-07-19", false), kJuly19 - 18 * 3600);

  // The current-time forms agree with their *At twins.
  const std::time_t before = std::time(nullptr);
  // Midnight may pass between the calls, so the day before or after the call is accepted.
  const std::wstring today = GetTodayText();
  EXPECT_TRUE(today == GetTodayTextAt(before) || today == GetTodayTextAt(std::time(nullptr)));
  EXPECT_EQ(GetNowText().size(), 19u);
  EXPECT_EQ(GetMonthStartText().substr(7), L"-01");
}

TEST(Dates, ParseRejectsShortText) {
  ScopedTz tz("UTC0");
  EXPECT_EQ(ParseDateTimeText(L"2024-07-19", true), -1);
  EXPECT_EQ(ParseDateTimeText(L"2024-07", false), -1);
  EXPECT_EQ(ParseDateTimeText(L"", false), -1);
  // Midnight is 1721347200, and 01:02:03 adds 3723 seconds.
  EXPECT_EQ(ParseDateTimeText(L"2024-07-19 01:02:03", true), 1721350923);
  // A field that does not begin with a digit is refused, not read as 0.
  for (const wchar_t* text : {L"2024- 7-19", L" 2024-07-19", L"2024-07- 9", L"2024-07-19  1:02:03",
                              L"2024-07-19 01:-2:03", L"2024-07-19 01:02:x3", L"year-07-19"}) {
    EXPECT_EQ(ParseDateTimeText(text, true), -1) << qv::WideToUtf8(text);
  }
  EXPECT_EQ(ParseDateTimeText(L"2024-07-19 xx", false), 1721347200);  // the time is not read
}

TEST(Dates, DayCountsAtTheIntLimits) {
  ScopedTz tz("UTC0");
  // The year outgrows four digits here, so the text is longer than the usual ten characters.
  EXPECT_EQ(GetDateTextAt(INT_MAX, 0), L"5881580-07-11");
  EXPECT_EQ(GetDateTextAt(INT_MIN, 0), L"-5877641-06-23");
  // A year below 1000 is filled with blanks, not zeros.
  EXPECT_EQ(GetDateTextAt(-719162, 0), L"   1-01-01");
}

// Counts calendar days from the first date to the second, negative when they are reversed. Times
// of day are ignored, and a text that is no date gives 0, the same as two equal dates.
TEST(Dates, DaysBetween) {
  ScopedTz tz("UTC0");
  const struct {
    std::wstring a, b;
    int days;
  } cases[] = {
      {L"2024-02-28", L"2024-03-01", 2}, {L"2024-03-01", L"2024-02-28", -2},
      {L"2023-02-28", L"2023-03-01", 1}, {L"2024-1-1", L"2024-12-31", 365},
      {L"2024-07-19", L"2024-07-19", 0}, {L"2024-07-19 23:59:59", L"2024-07-20 00:00:00", 1},
      {L"1999-12-31", L"2000-01-01", 1}, {L"2024-13-01", L"2025-01-01", 0},  // month 13 runs over
      {L"not a date", L"2024-01-01", 0}, {L"", L"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DaysBetween(c.a, c.b), c.days) << c.a << " " << c.b;
}

TEST(Dates, DaylightSavingChangeKeepsWholeDays) {
  // Summer time starts on the second Sunday of March and ends on the first Sunday of November.
  ScopedTz tz("EST5EDT,M3.2.0,M11.1.0");  // US Eastern rules
  // 2024-03-10 has 23 hours, 2024-11-03 has 25.
  EXPECT_EQ(DaysBetween(L"2024-03-09", L"2024-03-10"), 1);
  // These midnights are only 82800 seconds apart; dividing by 86400 and cutting the fraction would
  // give 0.
  EXPECT_EQ(DaysBetween(L"2024-03-10", L"2024-03-11"), 1);
  EXPECT_EQ(DaysBetween(L"2024-03-01", L"2024-04-01"), 31);
  EXPECT_EQ(DaysBetween(L"2024-11-03", L"2024-11-04"), 1);
  EXPECT_EQ(DaysBetween(L"2024-11-04", L"2024-11-03"), -1);

  const std::time_t beforeSpring = 1710003600;  // 2024-03-09 12:00 EST
  EXPECT_EQ(GetDateTextAt(1, beforeSpring), L"2024-03-10");
  EXPECT_EQ(GetDateTextAt(2, beforeSpring), L"2024-03-11");
  const std::time_t lateBeforeSpring = 1710046740;  // 2024-03-09 23:59 EST
  // Adding 86400 seconds would land at 00:59 on March 11, so the step has to be made on the
  // calendar date.
  EXPECT_EQ(GetDateTextAt(1, lateBeforeSpring), L"2024-03-10");
  const std::time_t afterFall = 1730700000;  // 2024-11-04 01:00 EST
  EXPECT_EQ(GetDateTextAt(-1, afterFall), L"2024-11-03");

  // Local wall times either side of the changes.
  EXPECT_EQ(ParseDateTimeText(L"2024-03-10 01:30:00", true), 1710052200);   // EST
  // Two hours later on the clock but only 3600 seconds later in time, since the hour from 02:00
  // was skipped.
  EXPECT_EQ(ParseDateTimeText(L"2024-03-10 03:30:00", true), 1710055800);   // EDT
  EXPECT_EQ(ParseDateTimeText(L"2024-11-04 00:00:00", false), 1730696400);  // EST, UTC-5
  EXPECT_EQ(FormatLocalTime(1710055800), L"2024-03-10 03:30:00");
}
