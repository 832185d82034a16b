#pragma once
// A gift strategy: one row of g_cfg_giftsetting, kept by the strategies list and
// its editor and applied to orders by the server. Also the editor's parameter and
// the three comma lists a strategy stores (shops, gift SKUs, gift counts).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "db/decimal.h"

namespace gift_strategy {

// Columns by family. Flags are 0 or 1; a decimal of a "marked" column is stored as 0
// when its edit is left empty.
struct GiftStrategyRecord {
  // Identity, scope and validity.
  int RecID = 0;
  std::wstring SettingName;
  std::wstring ShopIDList;  // "3,7,12"
  int TimeClass = 0;        // 0 payment, 1 order placed, 2 registered
  std::wstring StartTime, EndTime;
  int Priority = 0;  // 0..4
  std::wstring GroupName;
  int bBlockup = 0;
  // How often.
  int bGiftDouble = 0;
  int GiftRound = 0;  // 0 down, 1 up, 2 half up
  int AddGiftCount = 0;
  decimal MaxGiftCount, NowGiftCount;
  // Order conditions.
  int bNoCustomerRemark = 0, bNoRemark = 0;
  int MoneyType = 1, MoneyTypeCB = 0, bAmount = 0;
  decimal MinAmount, MaxAmount;
  int CountType = 1, CountTypeID = 0, CountGoodsType = 0;
  std::wstring TradeGoodsNO2;
  int bCount = 0;
  decimal TotalCount, CountMax;
  int bGoods = 0;
  int SpecID = 0, SpecID2 = 0, SpecID3 = 0;
  int bGoodsType = 0, bGoodsType2 = 0, bGoodsType3 = 0;
  decimal GoodsCount, GoodsCount2, GoodsCount3;
  int bBrand = 0, BrandID = 0;
  decimal BrandGoodsCount;
  int bClass = 0, ClassID = 0;
  decimal ClassGoodsCount;
  int bTradeGoodsNO = 0, TradeGoodsType = 0;
  std::wstring TradeGoodsNO;
  int TradeGoodsCount = 0;
  int bPayTime = 0;
  std::wstring PayStartTime = L"00:00:00", PayEndTime = L"00:00:00";
  int bCusBuyCount = 0;
  decimal CusBuyCountMin, CusBuyCountMax;
  int bCusBuyMoney = 0;
  decimal CusBuyMoneyMin, CusBuyMoneyMax;
  int bMemberPoint = 0, MemberPointMin = 0, MemberPointMax = 0;
  // Keyword conditions.
  int bExtract = 0;
  std::wstring ExtractUnit, Keyword;
  int bGoodsNameExtract = 0;
  std::wstring GoodsKeyword, GoodsExceptword;
  int bSpecNameExtract = 0;
  std::wstring SpecKeyword, SpecExceptword;
  // Gifts, in priority order.
  std::wstring GiftSpecID, GiftGoodsCount;
};

// How a column is stored on the server.
enum class ColumnKind { kKey, kFlag, kInt, kDecimal, kText, kShortText, kDateTime, kTime };
struct Column {
  const char* name;
  ColumnKind kind;
};
// Every column of the record, RecID first, then by family as above.
const std::vector<Column>& Columns();

// The editor's parameter: {RecID, CopyFlag}. RecID 0 (or no parameter) is a new
// strategy; CopyFlag 1 saves the loaded one as a new strategy.
using GiftEditorParams = std::vector<int>;

inline constexpr int kGiftSlots = 4;
inline constexpr wchar_t kModule[] = L"赠品策略";

// ShopIDList: the ids in the order given (the shop check list's order).
std::wstring JoinShopIds(const std::vector<int>& ids);

// One gift slot as the editor's fields hold it.
struct GiftSlotText {
  std::wstring specId;  // empty or "0": the slot is empty
  std::wstring count;
};
struct GiftLists {
  std::wstring specIds, counts;
};
// The two stored lists, compact: empty slots are skipped, so slots 1 and 3 give two
// items each.
GiftLists EncodeGiftSlots(const std::array<GiftSlotText, kGiftSlots>& slots);

// What the stored lists give back, slot by slot: piece k of the ids fills slot k (for
// k up to 4) when it is a number of at least 1; piece k of the counts fills the count
// of slot k as an integer unless it is negative.
struct GiftSlotsRead {
  std::array<int, kGiftSlots> specId{};
  std::array<std::optional<int>, kGiftSlots> count{};
};
GiftSlotsRead DecodeGiftLists(const std::wstring& specIds, const std::wstring& counts);

// The leading base-10 integer of a text read as the page's integer fields are: a
// leading "-" kept, 0 when the text does not begin with a number ("1.5" gives 1).
int LeadingInt(const std::wstring& text);

}  // namespace gift_strategy
