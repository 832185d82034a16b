// The stock synchronisation model: comma id lists, the filter of a rule's coverage and
// the quantity a match pushes.
#include <gtest/gtest.h>

#include "services/api_utils/stock_sync.h"

namespace {

using ApiUtils::PushSettings;

TEST(StockSyncIdLists, WrittenWithoutBlanksAndReadWithoutNonNumbers) {
  EXPECT_EQ(ApiUtils::JoinIdList({3, 7, 12}), "3,7,12");
  EXPECT_EQ(ApiUtils::JoinIdList({}), "");
  EXPECT_EQ(ApiUtils::JoinIdList({-1, 0}), "-1,0");
  struct Case {
    const char* text;
    std::vector<int> ids;
  } cases[] = {
      {"3,7,12", {3, 7, 12}},
      {"", {}},
      {",3,,7,", {3, 7}},            // empty pieces are no ids
      {"3, 7,x,3a,8", {3, 8}},       // a blank, a letter or a tail makes a piece no number
      {"99999999999,5", {5}},        // out of range matches nothing
      {"-2,+4", {-2, 4}},
      {"1) OR 1=1 --,6", {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ApiUtils::ParseIdList(std::string_view(c.text)), c.ids);
    EXPECT_EQ(ApiUtils::JoinIdList(ApiUtils::ParseIdList(std::string_view(c.text))),
              ApiUtils::JoinIdList(c.ids));
  }
  EXPECT_EQ(ApiUtils::ParseIdList(std::wstring_view(L"1,２,3")), (std::vector<int>{1, 3}));
}

TEST(StockSyncRuleCoverage, ShopsBoundAsOneTextClassAndBrandFromIntegers) {
  struct Case {
    const char* shops;
    int classId, brandId;
    const char* text;
    const char* boundShops;  // nullptr: no value
  } cases[] = {
      {"0", 0, 0, "", nullptr},
      {"", 5, 0, " AND g.ClassID=5", nullptr},
      {" 0 ", 0, 3, " AND g.BrandID=3", nullptr},
      {"1,2", 0, 0, " AND FIND_IN_SET(m.ShopID, :rule_shops) > 0", "1,2"},
      {"2, 4,x", 7, 9, " AND FIND_IN_SET(m.ShopID, :rule_shops) > 0 AND g.ClassID=7 AND g.BrandID=9", "2"},
      {"1') OR ('1'='1", -1, -1, " AND FIND_IN_SET(m.ShopID, :rule_shops) > 0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shops);
    const db::SqlFilter f = ApiUtils::RuleCoverage(c.shops, c.classId, c.brandId);
    EXPECT_EQ(f.text(), c.text);
    if (!c.boundShops) {
      EXPECT_TRUE(f.values().empty());
    } else {
      ASSERT_EQ(f.values().size(), 1u);
      EXPECT_EQ(f.values()[0].first, "rule_shops");
      EXPECT_EQ(f.values()[0].second.AsText(), c.boundShops);
    }
  }
}

TEST(StockSyncQuantity, ModesOverOneWarehouse) {
  const ApiUtils::StockFigures f{decimal(20), decimal(3), decimal(2), decimal(5), decimal(4)};
  const int expected[] = {20, 20, 15, 20, 11, 16, 20};  // modes 0..6; unknown modes count as 1
  for (int mode = 0; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(ApiUtils::ModeQuantity(mode, f), decimal(expected[mode]));
  }
}

TEST(StockSyncQuantity, ReserveThenPercentThenMinimumThenWholeUnits) {
  struct Case {
    const char* base;
    PushSettings s;
    const char* pushed;  // nullptr: nothing pushed
  } cases[] = {
      {"7", {1, "1", 0, 50, 0, 0}, "3"},          // 7 x 50 / 100 = 3.5, cut to 3
      {"2", {1, "1", 0, 100, 5, 0}, "5"},         // the minimum even without zero pushes
      {"10", {1, "1", 4, 50, 0, 0}, "3"},         // reserve first: (10 - 4) x 50%
      {"10", {1, "1", -2, 100, 0, 0}, "12"},      // a negative reserve adds
      {"3", {1, "1", 5, 100, 0, 1}, "0"},         // below zero pushes 0 with bSynEmpty
      {"3", {1, "1", 5, 100, 0, 0}, nullptr},     // ... and nothing without it
      {"0.9", {1, "1", 0, 100, 0, 0}, nullptr},   // below one unit
      {"6", {1, "1", 0, 100, 5, 0}, "6"},         // the minimum is only a floor
      {"12.75", {1, "1,2", 0, 100, 0, 0}, "12"},
      {"50", {0, "1", 0, 100, 5, 1}, nullptr},    // not matched
      {"50", {1, "", 0, 100, 5, 1}, nullptr},     // no warehouse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " reserve " + std::to_string(c.s.SaveStock) + " percent " +
                 std::to_string(c.s.SynPercent));
    const auto q = ApiUtils::PushedQuantity(decimal(c.base), c.s);
    if (!c.pushed) {
      EXPECT_FALSE(q.has_value());
    } else {
      ASSERT_TRUE(q.has_value());
      EXPECT_EQ(*q, decimal(c.pushed));
      EXPECT_EQ(q->ToWString(0, true), decimal(c.pushed).ToWString(0, true));
    }
  }
}

}  // namespace
