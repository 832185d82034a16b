#include "platform/base/textconv.h"
#include "platform/base/utf8_append.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(TextConv, RoundTripsAcrossEncodings) {
  const std::wstring samples[] = {L"", L"abc", L"雀洛管理系统", L"a\U0001F600b", std::wstring(1, L'\0') + L"x"};
  for (const auto& w : samples) {
    EXPECT_EQ(Utf8ToWide(WideToUtf8(w)), w);
    EXPECT_EQ(Utf16ToWide(WideToUtf16(w)), w);
  }
  EXPECT_EQ(Utf16Length(L"a\U0001F600b"), 4u);
  EXPECT_EQ(WideToUtf16(L"\U0001F600"), std::u16string(u"\xD83D\xDE00"));
}

TEST(TextConv, MalformedInputBecomesReplacement) {
  EXPECT_EQ(Utf8ToWide("a\xFF" "b"), L"a\uFFFDb");
  EXPECT_EQ(Utf8ToWide("\xE4\xB8"), L"\uFFFD\uFFFD");      // truncated sequence
  EXPECT_EQ(Utf8ToWide("\xC0\x80"), L"\uFFFD\uFFFD");      // overlong NUL
  EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
  EXPECT_EQ(Utf16ToWide(std::u16string(1, u'\xD800')), L"\uFFFD");
  EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
}

TEST(TextConv, WideToUtf8WritesEachLengthsBytesAndAppends) {
  const struct {
    wchar_t in;
    const char* out;
  } cases[] = {
      {L'\x7F', "\x7F"},
      {static_cast<wchar_t>(0x80), "\xC2\x80"},
      {static_cast<wchar_t>(0x7FF), "\xDF\xBF"},
      {static_cast<wchar_t>(0x800), "\xE0\xA0\x80"},
      {L'雀', "\xE9\x9B\x80"},
      {static_cast<wchar_t>(0xFFFF), "\xEF\xBF\xBF"},
      {static_cast<wchar_t>(0x10000), "\xF0\x90\x80\x80"},
      {static_cast<wchar_t>(0x10FFFF), "\xF4\x8F\xBF\xBF"},
      {static_cast<wchar_t>(0xD800), "\xEF\xBF\xBD"},  // a lone surrogate
      {static_cast<wchar_t>(0xDFFF), "\xEF\xBF\xBD"},
      {static_cast<wchar_t>(-1), "\xEF\xBF\xBD"},
  };
  std::string all = "x";
  std::wstring wide;
  for (const auto& c : cases) {
    EXPECT_EQ(WideToUtf8(std::wstring(1, c.in)), c.out) << static_cast<unsigned>(c.in);
    all += c.out;
    wide += c.in;
  }
  std::string appended = "x";
  AppendWideAsUtf8(appended, wide);
  EXPECT_EQ(appended, all);
  EXPECT_EQ(WideToUtf8(wide), all.substr(1));
}

// ASCII is converted whole runs at a time: a multi-byte or malformed character at any
// place of a longer text, and a NUL inside a run, keep every character around them.
TEST(TextConv, AsciiRunsAroundOtherCharactersAtEveryPlace) {
  const std::string ascii = "select a,b from t where x=1 and y='z' order by 2";
  const struct {
    const char* utf8;
    std::wstring wide;
  } inserts[] = {{"\xE9\x9B\x80", L"雀"}, {"\xC2\x80", std::wstring(1, wchar_t(0x80))},
                 {"\xF0\x9F\x98\x80", L"\U0001F600"}, {"\xFF", L"\uFFFD"}, {"\xE4\xB8", L"\uFFFD\uFFFD"}};
  for (const auto& in : inserts) {
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
      const std::string text = ascii.substr(0, at) + in.utf8 + ascii.substr(at);
      const std::wstring want = std::wstring(ascii.begin(), ascii.begin() + static_cast<long>(at)) + in.wide +
                               std::wstring(ascii.begin() + static_cast<long>(at), ascii.end());
      ASSERT_EQ(Utf8ToWide(text), want) << at;
      if (in.wide != L"\uFFFD" && in.wide != L"\uFFFD\uFFFD") {
        ASSERT_EQ(WideToUtf8(want), text) << at;
      }
    }
  }
  const std::string withNul = ascii + std::string(1, '\0') + ascii;
  EXPECT_EQ(Utf8ToWide(withNul), std::wstring(ascii.begin(), ascii.end()) + L'\0' + std::wstring(ascii.begin(), ascii.end()));
  EXPECT_EQ(WideToUtf8(Utf8ToWide(withNul)), withNul);
}

// The comparison agrees with the conversion, invalid characters compared as their
// replacement, a text that is a prefix of the other told apart.
TEST(TextConv, SameAsWideToUtf8AgreesWithTheConversion) {
  const std::wstring wides[] = {L"", L"select 1", L"雀洛", L"a\U0001F600b", std::wstring(1, wchar_t(0xD800)),
                                std::wstring(1, L'\0') + L"x", L"select 雀 from t",
                                // long enough to be compared a block at a time, a character
                                // beyond ASCII at a block's start, middle and end
                                L"select a, b from t where c = 1 order by d",
                                L"select a, b from t where c = 1 order by é",
                                L"select a, b 雀rom t where c = 1 order by d",
                                L"select a, b from t where c = 1 order by d\U0001F600 and more text"};
  for (const std::wstring& w : wides)
    for (const std::wstring& v : wides) {
      const std::string utf8 = WideToUtf8(v);
      EXPECT_EQ(SameAsWideToUtf8(w, utf8), WideToUtf8(w) == utf8) << WideToUtf8(w) << " / " << utf8;
      for (std::size_t cut = 0; cut < utf8.size(); ++cut)
        EXPECT_EQ(SameAsWideToUtf8(w, utf8.substr(0, cut)), WideToUtf8(w) == utf8.substr(0, cut));
    }
  EXPECT_TRUE(SameAsWideToUtf8(std::wstring(1, wchar_t(0xD800)), "\xEF\xBF\xBD"));
  EXPECT_FALSE(SameAsWideToUtf8(L"abc", "abd"));
  // a character below 0x100 is not the lone byte of its value, inside a block or not
  EXPECT_FALSE(SameAsWideToUtf8(L"select \u00e9 from table t", "select \xE9 from table t"));
  EXPECT_FALSE(SameAsWideToUtf8(L"select a from table t\u00e9", "select a from table t\xE9"));
}

TEST(TextConv, SystemCodePageIsGbk) {
  EXPECT_EQ(WideToAnsi(L"中文"), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(AnsiToWide("\xD6\xD0\xCE\xC4" "a"), L"中文a");
  EXPECT_EQ(WideToAnsi(L"a\U0001F600b"), "a?b");
  EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi("雀洛")), "雀洛");
  EXPECT_EQ(AnsiToWide("\xD6"), L"\uFFFD");  // truncated double-byte character
}
