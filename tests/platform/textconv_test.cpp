#include "platform/base/textconv.h"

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

TEST(TextConv, SystemCodePageIsGbk) {
  EXPECT_EQ(WideToAnsi(L"中文"), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(AnsiToWide("\xD6\xD0\xCE\xC4" "a"), L"中文a");
  EXPECT_EQ(WideToAnsi(L"a\U0001F600b"), "a?b");
  EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi("雀洛")), "雀洛");
  EXPECT_EQ(AnsiToWide("\xD6"), L"\uFFFD");  // truncated double-byte character
}
