// The comma lists a gift strategy stores: gifts kept compact over the four slots and
// read back piece by piece, so a list written by the editor and one written by hand
// (or by an older client) both come back into the slots.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "settings/common/gift_strategy.h"

namespace {

using gift_strategy::DecodeGiftLists;
using gift_strategy::EncodeGiftSlots;
using gift_strategy::GiftSlotText;

TEST(GiftStrategyLists, GiftsAreStoredCompactInSlotOrder) {
  struct Case {
    std::array<GiftSlotText, 4> slots;
    const wchar_t* ids;
    const wchar_t* counts;
  };
  const Case cases[] = {
      {{{{L"12", L"2"}, {L"", L""}, {L"34", L"1"}, {L"0", L"5"}}}, L"12,34", L"2,1"},
      {{{{L"0", L"3"}, {L"", L""}, {L"", L""}, {L"9", L"1.5"}}}, L"9", L"1.5"},
      {{{{L"1", L"1"}, {L"2", L"2"}, {L"3", L"3"}, {L"4", L"4"}}}, L"1,2,3,4", L"1,2,3,4"},
      {{{{L"", L"1"}, {L"0", L"1"}, {L"", L""}, {L"", L""}}}, L"", L""},
  };
  for (const Case& c : cases) {
    const gift_strategy::GiftLists lists = EncodeGiftSlots(c.slots);
    EXPECT_EQ(lists.specIds, c.ids);
    EXPECT_EQ(lists.counts, c.counts);
  }
}

TEST(GiftStrategyLists, StoredPiecesFillTheSlotsOfTheirPlace) {
  struct Case {
    const wchar_t* ids;
    const wchar_t* counts;
    std::array<int, 4> specId;
    std::array<std::optional<int>, 4> count;
  };
  const Case cases[] = {
      // Slots 1 and 3 saved come back in slots 1 and 2.
      {L"12,34", L"2,1", {12, 34, 0, 0}, {2, 1, std::nullopt, std::nullopt}},
      // A fifth piece has no slot.
      {L"1,2,3,4,5", L"1,1,1,1,9", {1, 2, 3, 4}, {1, 1, 1, 1}},
      // A negative count leaves its slot's count empty and the next still fills.
      {L"7,8,9", L"1,-1,2", {7, 8, 9, 0}, {1, std::nullopt, 2, std::nullopt}},
      // An id below 1 or no number leaves its slot empty but keeps the places.
      {L"0,abc,5", L"1,x,1.5", {0, 0, 5, 0}, {1, 0, 1, std::nullopt}},
      {L"", L"", {0, 0, 0, 0}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    const gift_strategy::GiftSlotsRead read = DecodeGiftLists(c.ids, c.counts);
    EXPECT_EQ(read.specId, c.specId) << testing::PrintToString(std::wstring(c.ids));
    EXPECT_EQ(read.count, c.count) << testing::PrintToString(std::wstring(c.counts));
  }
}

TEST(GiftStrategyLists, ShopIdsKeepTheCheckListsOrder) {
  EXPECT_EQ(gift_strategy::JoinShopIds({3, 7, 12}), L"3,7,12");
  EXPECT_EQ(gift_strategy::JoinShopIds({12, 3}), L"12,3");
  EXPECT_EQ(gift_strategy::JoinShopIds({}), L"");
}

}  // namespace
