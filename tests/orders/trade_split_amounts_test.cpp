// What one goods line gives a new order in a manual split: the two halves add up to
// the line as loaded, whatever the rounding of the moved share.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "orders/trade_split/split_amounts.h"

namespace {

TEST(TradeSplitAmounts, TheMovedShareIsRoundedAndTheRestMakesUpTheLine) {
  struct Case {
    const char *count, *price, *discount, *split;
    const char *newDiscount, *newTotal, *restDiscount;
  } cases[] = {
      {"3", "10", "3", "1", "1.0000", "9.0000", "2.0000"},
      {"3", "10", "1", "1", "0.3333", "9.6667", "0.6667"},  // not two thirds unrounded
      {"3", "10", "1", "2", "0.6667", "19.3333", "0.3333"},
      {"2", "10", "0.0001", "1", "0.0001", "9.9999", "0.0000"},  // half-up, not lost
      {"3", "10", "1", "3", "1.0000", "29.0000", "0.0000"},
      {"0", "10", "1", "1", "0.0000", "10.0000", "1.0000"},  // no count shares no discount
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.discount) + " over " + c.count + ", split " + c.split);
    const trade_split::SplitLineAmounts a =
        trade_split::SplitLine(decimal(c.count), decimal(c.price), decimal(c.discount), decimal(c.split));
    EXPECT_EQ(a.discount.ToString(4), c.newDiscount);
    EXPECT_EQ(a.total.ToString(4), c.newTotal);
    EXPECT_EQ(a.restDiscount.ToString(4), c.restDiscount);
    EXPECT_EQ(a.discount + a.restDiscount, decimal(c.discount));
  }
}

TEST(TradeSplitAmounts, OnlyReceivablesTheOrderCanStoreExactly) {
  struct Case {
    const wchar_t* text;
    bool storable;
  } cases[] = {{L"", true},        {L"0", true},       {L"12.5", true}, {L"12.3456", true},
               {L"-1", true},      // the sign is the save's own check
               {L"12.34567", false}, {L"1.2.3", false}, {L"abc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
    EXPECT_EQ(trade_split::ReceivableTextStorable(c.text), c.storable);
  }
}

}  // namespace
