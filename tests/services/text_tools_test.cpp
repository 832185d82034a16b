// Text helpers: tables of cases.
#include "services/basic_tools/text_tools.h"

#include <gtest/gtest.h>

#include "services/api_utils/stock_sync_mode.h"
#include "services/basic_tools/lookups.h"

namespace {

using namespace BasicTools;

// Blanks are accepted around the number but not inside it, with at most one point and no exponent.
// A minus needs allowMinus, must come first and cannot stand alone. True does not promise a digit:
// empty text and "." pass too.
TEST(TextTools, IsDecimalText) {
  struct Case {
    const wchar_t* text;
    bool allowMinus, want;
  } cases[] = {
      {L"", false, true},       {L" \t\r\n", false, true}, {L" 1.5 ", false, true}, {L"12", false, true},
      {L"1.2.3", false, false}, {L"-", true, false},       {L"-3", true, true},     {L"-3", false, false},
      {L".", false, true},      {L"3.", false, true},      {L"1e5", false, false},  {L"3-", true, false},
      {L"--3", true, false},    {L"+3", true, false},      {L"1 2", false, false},  {L"１２", false, false},
      {L" -0.5\n", true, true},
  };
  for (auto& c : cases)
    EXPECT_EQ(IsDecimalText(c.text, c.allowMinus), c.want) << "'" << c.text << "' " << c.allowMinus;
}

// Fewer than 7 characters stay as they are. From 7 to 10 the first 4 are kept and four stars
// follow, so "1234567" becomes 8 characters long. The star count is not always the hidden count:
// the 13-character number comes back with 15.
TEST(TextTools, MaskPhoneByLength) {
  struct Case {
    const wchar_t* phone;
    const wchar_t* masked;
  } cases[] = {
      {L"", L""},
      {L"123456", L"123456"},
      {L"1234567", L"1234****"},
      {L"0571888899", L"0571****"},
      {L"13812345678", L"138****5678"},
      {L"057188889999", L"0571****8999"},  // the 4 characters from the 8th, not the last 4
      {L"1381234567890", L"13812******7890"},
      {L"86138123456789", L"861381****6789"},
      {L"008613812345678", L"00861******5678"},
  };
  for (auto& c : cases) EXPECT_EQ(MaskPhone(c.phone), c.masked) << c.phone;
}

// One character has nothing to hide and stays. With two the second is starred; from three on the
// first and last remain, with one star for each character between, seven for "Alexander".
TEST(TextTools, MaskName) {
  struct Case {
    const wchar_t* name;
    const wchar_t* masked;
  } cases[] = {
      {L"", L""}, {L"王", L"王"}, {L"王五", L"王*"}, {L"欧阳修", L"欧*修"}, {L"Alexander", L"A*******r"},
  };
  for (auto& c : cases) EXPECT_EQ(MaskName(c.name), c.masked) << c.name;
}

// Amounts are rounded to two decimals first, half upwards: 1.995 becomes 2.00, and -0.004 becomes
// plain zero without 负. 整 closes the text unless it ends in 分. A gap inside the number gives one
// 零, as in 10000100, but 10001000 has none because its last four digits start with 1. From
// 10000000000000000 on, and for NaN, the result is empty.
TEST(TextTools, ChineseMoneyNumerals) {
  struct Case {
    const char* amount;
    const wchar_t* text;
  } cases[] = {
      {"0", L"零元整"},
      {"0.004", L"零元整"},
      {"-0.004", L"零元整"},
      {"0.005", L"壹分"},
      {"0.05", L"伍分"},
      {"0.5", L"伍角整"},
      {"0.56", L"伍角陆分"},
      {"1", L"壹元整"},
      {"10", L"壹拾元整"},
      {"10.5", L"壹拾元伍角整"},
      {"101.05", L"壹佰零壹元零伍分"},
      {"1234.5", L"壹仟贰佰叁拾肆元伍角整"},
      {"1004", L"壹仟零肆元整"},
      {"1.995", L"贰元整"},
      {"2.675", L"贰元陆角捌分"},
      {"-1234.56", L"负壹仟贰佰叁拾肆元伍角陆分"},
      {"100000", L"壹拾万元整"},
      {"100010", L"壹拾万零壹拾元整"},
      {"10001000", L"壹仟万壹仟元整"},
      {"10000100", L"壹仟万零壹佰元整"},
      {"100000000", L"壹亿元整"},
      {"100000001", L"壹亿零壹元整"},
      {"1000010000", L"壹拾亿零壹万元整"},
      {"1000000000000", L"壹万亿元整"},
      {"1000100000000", L"壹万零壹亿元整"},
      {"9999999999999999.99", L"玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
      {"10000000000000000", L""},
      {"NaN", L""},
  };
  for (auto& c : cases) EXPECT_EQ(ToChineseMoney(decimal(c.amount)), c.text) << c.amount;
  // A double goes through its shortest exact text, so 2.675 is not 2.67499...
  EXPECT_EQ(ToChineseMoney(2.675), L"贰元陆角捌分");
  EXPECT_EQ(ToChineseMoney(-0.1), L"负壹角整");
}

TEST(TextTools, SplitIdListAndExtractTextBetween) {
  EXPECT_EQ(SplitIdList(L""), std::vector<int>{});
  EXPECT_EQ(SplitIdList(L"7"), std::vector<int>{7});
  // A piece that is no number keeps its place as 0, unlike ApiUtils::ParseIdList, which drops it.
  // So "5," gives two entries.
  EXPECT_EQ(SplitIdList(L"0,12,x,,-3"), (std::vector<int>{0, 12, 0, 0, -3}));
  EXPECT_EQ(SplitIdList(L"5,"), (std::vector<int>{5, 0}));

  struct Case {
    // The text runs from the first start marker to the next end marker, and is empty if either is
    // not found. With an empty end marker it stops before "http/1.1" or at the line break, so
    // "num=140" with neither gives nothing.
    const wchar_t *text, *start, *end, *want;
  } cases[] = {
      {L"", L"a", L"b", L""},
      {L"From: <sip:13800001111@pbx>", L"sip:", L"@", L"13800001111"},
      {L"x=1;x=2;", L"x=", L";", L"1"},
      {L"no start here", L"sip:", L"@", L""},
      {L"sip:123 without end", L"sip:", L"@", L""},
      {L"GET /call?num=138 http/1.1\nHost: a", L"num=", L"", L"138 "},
      {L"num=139\nnext", L"num=", L"", L"139"},
      {L"num=140", L"num=", L"", L""},
      {L"[]", L"[", L"]", L""},
  };
  for (auto& c : cases) EXPECT_EQ(ExtractTextBetween(c.text, c.start, c.end), c.want) << c.text;
}

TEST(TextTools, UrlEncodeWritesTheWholeResult) {
  std::string out;
  EXPECT_FALSE(UrlEncode(nullptr, &out));
  EXPECT_FALSE(UrlEncode("a", nullptr));
  // A space becomes "+", and escapes use lower-case hex digits.
  ASSERT_TRUE(UrlEncode("a-b.c~d_e f/1", &out));
  EXPECT_EQ(out, "a-b.c~d%5fe+f%2f1");
  // GBK in, UTF-8 escapes out: "中" is D6 D0 in GBK and E4 B8 AD in UTF-8.
  ASSERT_TRUE(UrlEncode("\xD6\xD0", &out));
  EXPECT_EQ(out, "%e4%b8%ad");
  // A label of 60 Chinese characters escapes to 540 characters, none cut off.
  std::string label;
  // Each character is 3 bytes in UTF-8 and each byte 3 characters when escaped: 60 x 3 x 3 = 540.
  for (int i = 0; i < 60; ++i) label += "\xD6\xD0";
  ASSERT_TRUE(UrlEncode(label.c_str(), &out));
  EXPECT_EQ(out.size(), 540u);
  EXPECT_EQ(out.substr(out.size() - 9), "%e4%b8%ad");
}

TEST(TextTools, Md5HexOverTheSystemCodePage) {
  EXPECT_EQ(Md5Hex(L""), L"d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex(L"admin"), L"21232f297a57a5a743894a0e4a801fc3");
  // The GBK bytes D6 D0 CE C4 ("中文"), not the UTF-8 ones, are hashed.
  EXPECT_EQ(Md5Hex(L"中文"), L"bcce109775e8e1972e9f5fcda3e12895");
}

// "0" means no next number. EMS, POST, BJEMS and EYB raise the 8-digit serial and compute a new
// check digit: for 12345679 the weighted sum is 211, 211 mod 11 is 2, and 11 - 2 gives 9. With YCT
// and ZJS the check digit steps along with the serial and goes from 6 back to 0: 1000000032
// becomes 1000000043, 1000000016 becomes 1000000020.
TEST(TextTools, NextWaybillNumbers) {
  struct Case {
    const wchar_t *previous, *rule, *next;
  } cases[] = {
      {L"EA123456785CN", L"EMS", L"EA123456799CN"},
      {L"RR100000136CN", L"POST", L"RR100000140CN"},   // check digit 10 becomes 0
      {L"KA100000017GB", L"BJEMS", L"KA100000025GB"},  // check digit 11 becomes 5
      {L"EB999999990CN", L"EYB", L"0"},                // the serial has no successor
      {L"E1123456785CN", L"EMS", L"0"},
      {L"EA12345678CN", L"EMS", L"0"},
      {L"100000000001", L"YCT", L"100000000012"},
      {L"100000000016", L"YCT", L"100000000020"},
      {L"999999999996", L"YCT", L"0"},
      {L"10000000a001", L"YCT", L"0"},
      {L"1000000016", L"ZJS", L"1000000020"},
      {L"1000000032", L"ZJS", L"1000000043"},
      {L"A100000000013", L"ZJS", L"A100000000024"},
      {L"10000000016", L"ZJS", L"0"},
      {L"1234567", L"EMS", L"0"},
      {L"", L"YCT", L"0"},
      {L"123456789012", L"SF", L"0"},
      {L"123456789012", L"XYZ", L"0"},
  };
  for (auto& c : cases)
    EXPECT_EQ(GetNextLogisticNo(c.previous, c.rule), c.next) << c.previous << " " << c.rule;
}

// Modes outside the known range are named like mode 1, just as ModeQuantity counts them.
TEST(TextTools, StockSyncModeNames) {
  EXPECT_EQ(ApiUtils::GetStockSyncModeName(1), L"实际库存");
  EXPECT_EQ(ApiUtils::GetStockSyncModeName(3), L"实际库存-订购量-待发货量+采购在途");
  EXPECT_EQ(ApiUtils::GetStockSyncModeName(5), L"实际库存-订购量-待发货量-未付款+采购在途");
  EXPECT_EQ(ApiUtils::GetStockSyncModeName(0), L"实际库存");
  EXPECT_EQ(ApiUtils::GetStockSyncModeName(6), L"实际库存");
}

}  // namespace
