/*
 * Holds the column table of a gift strategy and converts between the editor's four gift slots and
 * the two comma lists that are stored. The lists are parallel: item k of the counts belongs to
 * item k of the ids, so encoding always adds to both. LeadingInt reads the numbers in both
 * directions and decides when a slot counts as empty.
 */
#include "settings/common/gift_strategy.h"

#include <climits>

#include "platform/base/textfuncs.h"

namespace gift_strategy {

const std::vector<Column>& Columns() {
  using K = ColumnKind;
  // Built once on the first call and shared by reference. Each name is paired with the way its
  // value is stored.
  static const std::vector<Column> columns{
      {"RecID", K::kKey},
      {"SettingName", K::kShortText},
      {"ShopIDList", K::kText},
      {"TimeClass", K::kInt},
      {"StartTime", K::kDateTime},
      {"EndTime", K::kDateTime},
      {"Priority", K::kInt},
      {"GroupName", K::kShortText},
      {"bBlockup", K::kFlag},
      {"bGiftDouble", K::kFlag},
      {"GiftRound", K::kInt},
      {"AddGiftCount", K::kInt},
      {"MaxGiftCount", K::kDecimal},
      {"NowGiftCount", K::kDecimal},
      {"bNoCustomerRemark", K::kFlag},
      {"bNoRemark", K::kFlag},
      {"MoneyType", K::kInt},
      {"MoneyTypeCB", K::kInt},
      {"bAmount", K::kFlag},
      {"MinAmount", K::kDecimal},
      {"MaxAmount", K::kDecimal},
      {"CountType", K::kInt},
      {"CountTypeID", K::kInt},
      {"CountGoodsType", K::kInt},
      {"TradeGoodsNO2", K::kShortText},
      {"bCount", K::kFlag},
      {"TotalCount", K::kDecimal},
      {"CountMax", K::kDecimal},
      {"bGoods", K::kFlag},
      {"SpecID", K::kInt},
      {"SpecID2", K::kInt},
      {"SpecID3", K::kInt},
      {"bGoodsType", K::kFlag},
      {"bGoodsType2", K::kFlag},
      {"bGoodsType3", K::kFlag},
      {"GoodsCount", K::kDecimal},
      {"GoodsCount2", K::kDecimal},
      {"GoodsCount3", K::kDecimal},
      {"bBrand", K::kFlag},
      {"BrandID", K::kInt},
      {"BrandGoodsCount", K::kDecimal},
      {"bClass", K::kFlag},
      {"ClassID", K::kInt},
      {"ClassGoodsCount", K::kDecimal},
      {"bTradeGoodsNO", K::kFlag},
      {"TradeGoodsType", K::kInt},
      {"TradeGoodsNO", K::kShortText},
      {"TradeGoodsCount", K::kInt},
      {"bPayTime", K::kFlag},
      {"PayStartTime", K::kTime},
      {"PayEndTime", K::kTime},
      {"bCusBuyCount", K::kFlag},
      {"CusBuyCountMin", K::kDecimal},
      {"CusBuyCountMax", K::kDecimal},
      {"bCusBuyMoney", K::kFlag},
      {"CusBuyMoneyMin", K::kDecimal},
      {"CusBuyMoneyMax", K::kDecimal},
      {"bMemberPoint", K::kFlag},
      {"MemberPointMin", K::kInt},
      {"MemberPointMax", K::kInt},
      {"bExtract", K::kFlag},
      {"ExtractUnit", K::kText},
      {"Keyword", K::kText},
      {"bGoodsNameExtract", K::kFlag},
      {"GoodsKeyword", K::kText},
      {"GoodsExceptword", K::kText},
      {"bSpecNameExtract", K::kFlag},
      {"SpecKeyword", K::kText},
      {"SpecExceptword", K::kText},
      {"GiftSpecID", K::kText},
      {"GiftGoodsCount", K::kText},
  };
  return columns;
}

std::wstring JoinShopIds(const std::vector<int>& ids) { return JoinInts(L",", ids); }

GiftLists EncodeGiftSlots(const std::array<GiftSlotText, kGiftSlots>& slots) {
  GiftLists out;
  for (const GiftSlotText& slot : slots) {
    // Only the emptiness test uses the number; the text is stored as typed. Ids "101", "0", "205"
    // with counts "2", "5", "1" give "101,205" and "2,1", so the third slot comes back as the
    // second.
    if (LeadingInt(slot.specId) == 0) continue;
    // Testing the ids is enough for both lists: a written id is never empty, while a count may be,
    // and its comma must still be added to keep the pairs aligned.
    if (!out.specIds.empty()) {
      out.specIds += L',';
      out.counts += L',';
    }
    out.specIds += slot.specId;
    out.counts += slot.count;
  }
  return out;
}

GiftSlotsRead DecodeGiftLists(const std::wstring& specIds, const std::wstring& counts) {
  GiftSlotsRead out;
  std::vector<std::wstring> pieces;
  Split(L",", specIds, pieces, false);
  // The second bound keeps a longer stored list from running past the arrays; further items are
  // ignored.
  for (std::size_t k = 0; k < pieces.size() && k < kGiftSlots; ++k) {
    const int id = LeadingInt(pieces[k]);
    // Anything below 1 leaves the slot at 0 without moving later items: in "101,0,205" the last id
    // still fills the third slot.
    if (id >= 1) out.specId[k] = id;
  }
  Split(L",", counts, pieces, false);
  for (std::size_t k = 0; k < pieces.size() && k < kGiftSlots; ++k) {
    const int n = LeadingInt(pieces[k]);
    // A count of 0 is kept as a value, while a negative or absent one leaves the optional empty,
    // so the caller can tell the two apart.
    if (n >= 0) out.count[k] = n;
  }
  return out;
}

int LeadingInt(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool negative = false;
  // The sign is read and stepped over in one go; a plus is skipped without effect. A sign with no
  // digits after it gives 0.
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  long long v = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    v = v * 10 + (text[i] - L'0');
    // Capping at every digit keeps a long number from overflowing long long. The cap is one above
    // INT_MAX so that "-2147483648" still comes out as INT_MIN, while "99999999999" ends as
    // INT_MAX.
    if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace gift_strategy
