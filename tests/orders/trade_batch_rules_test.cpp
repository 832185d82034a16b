// The merge's arithmetic and text rules and the batch change's assignment text,
// each as a table of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orders/trade_common_info/common_info_assignments.h"
#include "orders/trade_merge/trade_merge_rules.h"

namespace {

using namespace trade_merge;

// Checks plain functions, mostly as tables of input and expected text: the merge's address,
// remark, waybill, progress, price and gift rules, then the assignment text of the batch change.
// No window or database takes part and each test builds its own input, so the tests share no
// state. Amounts are compared as text with four decimals, which makes the rounding itself part of
// what is checked.
TEST(TradeMergeRules, AddressChangesWarnOnlyWhenTwoAddressesAreMet) {
  struct Case {
    std::vector<std::wstring> addresses;
    int changes;
    bool warn;
  } cases[] = {
      {{L"A", L"A", L"B"}, 2, true},
      {{L"A", L"A", L"A"}, 1, false},
      {{L"", L"A", L"A"}, 1, false},
      {{L"A", L"B", L"A"}, 3, true},
  };
  // The count starts from an empty address, so the first real one is a change: A, A, B gives 2 and
  // A, A, A gives 1. A leading blank adds nothing. Going back to an earlier address counts again,
  // hence 3 for A, B, A.
  for (const Case& c : cases) {
    EXPECT_EQ(CountAddressChanges(c.addresses), c.changes);
    EXPECT_EQ(AddressWarningNeeded(CountAddressChanges(c.addresses)), c.warn);
  }
}

TEST(TradeMergeRules, RemarksAndNumberListsAreJoinedAsTheMergedOrderKeepsThem) {
  // Each remark gets its own brackets and blanks are skipped, so two blank remarks give an empty
  // text, not empty brackets.
  EXPECT_EQ(JoinRemarks({L"x", L"", L"y"}), L"【x】【y】");
  EXPECT_EQ(JoinRemarks({L"", L""}), L"");
  // Platform numbers sorted and unique; charge ids keep order and repeats.
  EXPECT_EQ(JoinSortedUnique({L"TB9", L"TB1", L"TB9"}), L"TB1,TB9");
  EXPECT_EQ(JoinInOrder({L"P2", L"P1", L"P2"}), L"P2,P1,P2");
}

TEST(TradeMergeRules, OnlyAPooledNumberInUseGoesBackToThePool) {
  struct Case {
    const wchar_t* code;
    const wchar_t* postId;
    int status;
    bool release;
  } cases[] = {
      {L"EMS-RM", L"E1", 1, true},  {L"EMS-RM", L"E1", 0, false}, {L"EMS-RM", L"E1", 2, false},
      {L"JBD", L"J1", 1, true},     {L"YTO-RM", L"", 1, false},   {L"SF", L"S1", 1, false},
  };
  // Code, number and status must all fit: EMS-RM is released with a number and status 1, but not
  // with status 0 or 2, and SF is not released even with both.
  for (const Case& c : cases) EXPECT_EQ(ReleasesPooledWaybill(c.code, c.postId, c.status), c.release) << c.code;
}

TEST(TradeMergeRules, ProgressCountsMovedOrdersInWholePercent) {
  EXPECT_EQ(MergeProgress(1, 2), 50);
  // 2 of 3 is 66.67 percent and is cut to 66. A total of 0 gives 0 instead of a division by zero.
  EXPECT_EQ(MergeProgress(2, 3), 66);
  EXPECT_EQ(MergeProgress(0, 0), 0);
}

TEST(TradeMergeRules, MergedLinesKeepTheTotalsTheyReplace) {
  struct Case {
    const char* exact;  // Σ price × count of the lines
    const char* count;
    const char* discounts;
    const char* price;
    const char* discount;
  } cases[] = {
      {"70", "4", "0", "17.5000", "0.0000"},          // 1 at 10 + 3 at 20
      {"50", "3", "0", "16.6667", "0.0001"},          // 1 at 10 + 2 at 20
      {"10000", "600", "1", "16.6667", "1.0200"},     // 200 at 10 + 400 at 20, a discount of 1
      {"0", "0", "0", "0.0000", "0.0000"},
  };
  for (const Case& c : cases) {
    // The price is the total over the count, rounded to four decimals, and the discount absorbs
    // the rounding. 50 / 3 gives 16.6667; three of them make 50.0001, so the discount becomes
    // 0.0001. 10000 / 600 gives 16.6667 too, 600 of them make 10000.02, and the discount of 1
    // grows to 1.02.
    const MergedLine m = MergeLines(decimal(c.exact), decimal(c.count), decimal(c.discounts));
    EXPECT_EQ(AmountText(m.price), c.price) << c.exact;
    EXPECT_EQ(AmountText(m.discount), c.discount) << c.exact;
    // Σ line totals after = Σ before.
    EXPECT_EQ(AmountText(m.count * m.price - m.discount), AmountText(decimal(c.exact) - decimal(c.discounts)));
  }
}

TEST(TradeMergeRules, SumsAreBoundWithFourDecimalsWithoutLosingDigits) {
  // The first sum has 19 significant digits, more than a double can hold.
  EXPECT_EQ(AmountText(decimal("123456789012345.6789") + decimal("0.0001")), "123456789012345.6790");
  EXPECT_EQ(AmountText(decimal("59.9") + decimal("10")), "69.9000");
}

TEST(TradeMergeRules, TheFirstMatchingGiftSettingGivesTheOnlyHint) {
  std::vector<GiftSetting> settings(3);
  settings[0].shopIdList = L"2,3";  // another shop
  settings[0].bAmount = 1;
  settings[1].shopIdList = L"1,13";
  settings[1].minAmount = decimal("100");
  settings[1].bAmount = 1;
  settings[1].goodsCount = 2;
  settings[1].bCount = 1;
  settings[2].shopIdList = L"1";
  settings[2].goodsCount = 1;
  settings[2].bCount = 1;
  // 109.9 reaches the 100 of settings[1]; 99.9 does not, but its count rule answers for 3 pieces.
  EXPECT_EQ(GiftHint(settings, 1, decimal("109.9"), decimal("4")),
            L"\n订单实收金额 已满 100.0000 请注意是否需要添加赠品 !");
  EXPECT_EQ(GiftHint(settings, 1, decimal("99.9"), decimal("3")), L"\n订单货品数 已满 2  请注意是否需要添加赠品 !");
  EXPECT_EQ(GiftHint(settings, 1, decimal("99.9"), decimal("1")), L"");
  EXPECT_EQ(GiftHint(settings, 11, decimal("999"), decimal("9")), L"");  // "1" is no piece of "11"
}

TEST(TradeCommonInfoAssignments, OnlyChosenFieldsAreWrittenAndOnlyAsNumbers) {
  using trade_common_info::BuildCommonInfoAssignments;
  using trade_common_info::CommonInfoChoice;
  // Starts each row from a default choice, so a row names just the fields it sets.
  auto with = [](auto set) {
    CommonInfoChoice c;
    set(c);
    return BuildCommonInfoAssignments(c);
  };
  struct Case {
    trade_common_info::CommonInfoAssignments got;
    const char* base;
    const char* full;
  } cases[] = {
      {with([](CommonInfoChoice&) {}), "", ""},
      {with([](CommonInfoChoice& c) { c.shop = 2; }), "ShopID=2", "ShopID=2"},
      {with([](CommonInfoChoice& c) { c.warehouse = 2; }), "WarehouseID=2", "WarehouseID=2"},
      {with([](CommonInfoChoice& c) { c.chargeType = 3; }), "ChargeType=3", "ChargeType=3"},
      {with([](CommonInfoChoice& c) { c.tradeType = 4; }), "TradeType=4", "TradeType=4"},
      {with([](CommonInfoChoice& c) { c.flag = 6761; }), "TradeFlagID=6761", "TradeFlagID=6761"},
      {with([](CommonInfoChoice& c) { c.flag = 0; c.salesman = 0; }), "", ""},  // cannot be cleared
      {with([](CommonInfoChoice& c) { c.salesman = 2; }),
       "SalesManID=2,SalesManName=IFNULL((SELECT UserName FROM g_sys_userlist WHERE UID=2),SPACE(0))",
       "SalesManID=2,SalesManName=IFNULL((SELECT UserName FROM g_sys_userlist WHERE UID=2),SPACE(0))"},
      {with([](CommonInfoChoice& c) { c.invoice = 0; }), "bInvoice=0", "bInvoice=0"},
      {with([](CommonInfoChoice& c) { c.invoice = 1; c.logistic = 1; }), "bInvoice=1",
       "bInvoice=1,LogisticID=1,PostID=SPACE(0)"},
      {with([](CommonInfoChoice& c) { c.logistic = 2; }), "", "LogisticID=2,PostID=SPACE(0)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.base, c.base);
    EXPECT_EQ(c.got.full, c.full);
  }
}

}  // namespace
