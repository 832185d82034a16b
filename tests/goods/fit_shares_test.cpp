// Combination pack arithmetic: shares, totals, the member checks of a save and the
// member part of the edit-log summary.
#include <gtest/gtest.h>

#include "goods/common/fit_shares.h"

namespace goods_common {
namespace {

// Only the spec id and price have to be given: the defaults make one piece at a free price with
// share 1.0000, so a single default member already brings the non-fixed shares to 1. The names and
// barcode are built from the spec id, which lets the summary test spell them out, such as SB1 and
// 货品1.
FitMember Member(int spec, const char* price, const char* qty = "1", bool fixed = false,
                 const char* share = "1.0000") {
  FitMember m;
  m.specId = spec;
  m.specBarcode = L"SB" + std::to_wstring(spec);
  m.goodsName = L"货品" + std::to_wstring(spec);
  m.specName = L"规格" + std::to_wstring(spec);
  m.price = decimal(price);
  m.quantity = decimal(qty);
  m.fixedPrice = fixed;
  m.weightRate = decimal(share);
  return m;
}

// Shares are compared as text with four decimals, so "0.5" and "0.5000" read the same.
std::vector<std::string> Shares(const std::vector<FitMember>& ms) {
  std::vector<std::string> out;
  for (const FitMember& m : ms) out.push_back(m.weightRate.ToString(4));
  return out;
}

// A free member's share is its price times quantity over the sum of those products for all free
// members. For 10 x 1 and 10 x 2 the base is 30: the first gets 0.3333 and the last free row takes
// the rest, 0.6667. Fixed rows keep their share and stay out of the base, so a fixed 0.2500 can
// stand beside free shares that add up to 1 by themselves.
TEST(FitShares, SpreadTable) {
  struct Case {
    const char* name;
    std::vector<FitMember> members;
    // The expected return value: false when the base is 0 or no member is free, and the shares
    // then stay as they were.
    bool written;
    std::vector<std::string> shares;
  } cases[] = {
      {"quantities 1 and 2", {Member(1, "10", "1"), Member(2, "10", "2")}, true, {"0.3333", "0.6667"}},
      {"three equal", {Member(1, "5"), Member(2, "5"), Member(3, "5")}, true, {"0.3333", "0.3333", "0.3334"}},
      // 2/3 rounds up on the first row; the last still closes the sum to 1
      {"half up", {Member(1, "20"), Member(2, "10")}, true, {"0.6667", "0.3333"}},
      {"fixed member", {Member(1, "8", "1", true, "0.2500"), Member(2, "10"), Member(3, "30")},
       true, {"0.2500", "0.2500", "0.7500"}},
      {"fixed last in table", {Member(1, "1"), Member(2, "2"), Member(3, "9", "1", true, "0")},
       true, {"0.3333", "0.6667", "0.0000"}},
      {"base 0 keeps typed shares", {Member(1, "0", "1", false, "0.4000"), Member(2, "0", "3", false, "0.6000")},
       false, {"0.4000", "0.6000"}},
      {"all fixed untouched", {Member(1, "3", "1", true, "0.1000"), Member(2, "4", "1", true, "0")},
       false, {"0.1000", "0.0000"}},
  };
  // Not const, because the shares are rewritten inside the case's own list.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecomputeFitShares(c.members), c.written);
    EXPECT_EQ(Shares(c.members), c.shares);
  }
}

// The second argument is a zero-based row. Fixing row 2 leaves 10 and 10, hence 0.5000 each;
// freeing it brings the base back to 40 and its share to 20/40.
TEST(FitShares, FixingAMemberZeroesItAndRespreadsTheRest) {
  std::vector<FitMember> ms{Member(1, "10"), Member(2, "10"), Member(3, "20")};
  RecomputeFitShares(ms);
  EXPECT_EQ(Shares(ms), (std::vector<std::string>{"0.2500", "0.2500", "0.5000"}));
  SetFitMemberFixed(ms, 2, true);
  EXPECT_EQ(Shares(ms), (std::vector<std::string>{"0.5000", "0.5000", "0.0000"}));
  SetFitMemberFixed(ms, 2, false);
  EXPECT_EQ(Shares(ms), (std::vector<std::string>{"0.2500", "0.2500", "0.5000"}));
  SetFitMemberFixed(ms, 0, true);
  SetFitMemberFixed(ms, 1, true);
  SetFitMemberFixed(ms, 2, true);
  EXPECT_EQ(CheckFitMembers(ms, decimal(100)).problem, FitMemberProblem::AllFixed);
}

// The last argument is the pack's own spec id, and the result is the row that was added or raised.
TEST(FitShares, AddingRaisesAListedMemberAndSkipsThePackItself) {
  std::vector<FitMember> ms;
  ASSERT_EQ(AddFitMember(ms, Member(5, "10"), 99), std::optional<size_t>(0));
  ASSERT_EQ(AddFitMember(ms, Member(6, "10"), 99), std::optional<size_t>(1));
  EXPECT_EQ(AddFitMember(ms, Member(5, "10"), 99), std::optional<size_t>(0));
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_EQ(ms[0].quantity, decimal(2));
  // Adding respreads the shares too: 2 x 10 against 1 x 10 gives 20/30 and 10/30.
  EXPECT_EQ(Shares(ms), (std::vector<std::string>{"0.6667", "0.3333"}));
  // Spec 99 is the pack itself, so no row comes back and the list keeps its size.
  EXPECT_FALSE(AddFitMember(ms, Member(99, "10"), 99).has_value());
  EXPECT_EQ(ms.size(), 2u);
}

TEST(FitShares, TotalsCountWholePiecesForPoints) {
  std::vector<FitMember> ms{Member(1, "2.5", "1.5"), Member(2, "3", "2")};
  ms[0].packGrades = 10;
  ms[0].salesGrades = 1;
  ms[1].packGrades = 3;
  ms[1].salesGrades = 5;
  FitTotals t = ComputeFitTotals(ms);
  EXPECT_EQ(t.quantity.ToString(4), "3.5000");
  EXPECT_EQ(t.amount.ToString(4), "9.7500");
  EXPECT_EQ(t.packGrades, 16);
  EXPECT_EQ(t.salesGrades, 11);
  // A typed quantity too large for the points still gives its amounts.
  ms[1].quantity = decimal("90000000000");
  // The oversized row adds no pack points, leaving the 10 of the first row, but its 270000000000
  // still enters the amount.
  t = ComputeFitTotals(ms);
  EXPECT_EQ(t.packGrades, 10);
  EXPECT_EQ(t.amount.ToString(4), "270000000003.7500");
}

// An empty or all-fixed list has no free shares adding up to 1 either, yet the more specific
// problem is reported, so those two checks must come before the share sum.
TEST(FitShares, MemberChecksInOrder) {
  struct Case {
    const char* name;
    std::vector<FitMember> members;
    const char* retail;
    FitMemberProblem problem;
    // Zero-based row of the offending member, compared only for the two problems that concern a
    // single row.
    size_t row;
  } cases[] = {
      {"none", {}, "10", FitMemberProblem::NoMembers, 0},
      {"all fixed", {Member(1, "1", "1", true, "0")}, "10", FitMemberProblem::AllFixed, 0},
      {"shares 0.9", {Member(1, "1", "1", false, "0.4"), Member(2, "1", "1", false, "0.5")}, "10",
       FitMemberProblem::SharesNotOne, 0},
      {"fixed share not counted", {Member(1, "1", "1", true, "0.5"), Member(2, "1", "1", false, "1")}, "10",
       FitMemberProblem::None, 0},
      {"zero quantity", {Member(1, "1", "1", false, "0.5"), Member(2, "1", "0", false, "0.5")}, "10",
       FitMemberProblem::BadQuantity, 1},
      {"fixed price at retail", {Member(1, "10.00", "1", true, "0"), Member(2, "1")}, "10",
       FitMemberProblem::None, 0},
      {"fixed price a cent above", {Member(1, "1"), Member(2, "10.01", "1", true, "0")}, "10",
       FitMemberProblem::FixedAboveRetail, 1},
  };
  // Prices are compared as numbers: a fixed 10.00 passes against a retail price of 10, and 10.01
  // does not.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    FitMemberCheck r = CheckFitMembers(c.members, decimal(c.retail));
    EXPECT_EQ(r.problem, c.problem);
    if (c.problem == FitMemberProblem::BadQuantity || c.problem == FitMemberProblem::FixedAboveRetail) {
      EXPECT_EQ(r.row, c.row);
    }
  }
  EXPECT_STREQ(FitMemberMessage(FitMemberProblem::SharesNotOne), L"非固定价格商品金额占比总和不为1");
}

TEST(FitShares, ParsesOnlyPlainNumbers) {
  // Empty text counts as zero and not as a parse failure.
  EXPECT_EQ(ParseFitNumber(L""), decimal(0));
  EXPECT_EQ(ParseFitNumber(L" 2.50 "), decimal("2.5"));
  // Exponents, NaN, a lone point and misplaced signs give no value, so a caller can tell bad input
  // from a typed 0.
  for (const wchar_t* bad : {L"abc", L"1e5", L"NaN", L"1.2.3", L".", L"--1", L"1-"})
    EXPECT_FALSE(ParseFitNumber(bad).has_value()) << bad;
}

// Members are paired by identity and not by row: the third rows differ, so one is reported as
// added and the other as deleted.
TEST(FitChangeSummary, ExactTexts) {
  std::vector<FitMember> loaded{Member(1, "10", "1", false, "0.5000"), Member(2, "10", "1", false, "0.5000"),
                                Member(3, "4", "2", false, "0")};
  std::vector<FitMember> now{Member(1, "10", "2", false, "0.6667"), Member(2, "6", "1", true, "0"),
                             Member(4, "5", "1", true, "0")};
  // The second field has equal old and new text and must leave no trace in the summary.
  std::vector<FitFieldChange> fields{{L"组合装品名", L"旧套装", L"新套装"}, {L"零售价", L"30", L"30"}};
  std::wstring s = BuildFitChangeSummary(fields, true, loaded, now);
  // Order is fields, changed members, added, then deleted. Member 1 differs in quantity and share
  // alone and gets the short form; member 2 also changes price and fixed flag, which brings in the
  // amount and 固定价格. The whole string is compared, so spaces and punctuation count.
  EXPECT_EQ(s,
            L"组合装品名从\"旧套装\"修改为\"新套装\";  "
            L"修改货品[商家编码:SB1 品名：货品1 规格:规格1 数量:1.00 价格占比:0.5000] 为 [ 数量:2.00 价格占比:0.6667] "
            L"修改货品[商家编码:SB2 品名：货品2 规格:规格2 数量:1.00 价格占比:0.5000 金额:10.0000 固定价格:否] 为 "
            L"[ 数量:1.00 价格占比:0.0000 金额:6.0000 固定价格:是] "
            L"添加货品[商家编码:SB4 品名：货品4 规格:规格4 数量:1.00 价格占比:0.0000 金额:5.0000 固定价格:是] "
            L"删除货品[商家编码:SB3 品名:货品3 规格:规格3 数量:2.00 价格占比:0.0000]  ");

  // An untouched member table adds nothing, even when rows would compare differently.
  EXPECT_EQ(BuildFitChangeSummary({}, false, loaded, now), L"");
  // Same numbers written differently are no change.
  std::vector<FitMember> same{Member(1, "10.0000", "1.00", false, "0.5"), Member(2, "10", "1", false, "0.50"),
                              Member(3, "4", "2", false, "0.0000")};
  EXPECT_EQ(BuildFitChangeSummary({}, true, loaded, same), L"");
}

}  // namespace
}  // namespace goods_common
