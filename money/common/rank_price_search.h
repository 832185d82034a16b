#pragma once
// The search bar of the rank price lists: merchant code or goods number equal to the
// typed text, goods name or short name containing it, the text always bound and each
// of its characters standing for itself.
#include <optional>
#include <string>

#include "db/sql/sql_filter.h"

namespace money {

inline constexpr wchar_t kSearchTextMissing[] = L"请输入搜索条件";

// Search kinds of "#search_cause".
enum RankPriceSearchKind { kByMerchantCode = 1, kByGoodsNo = 2, kByGoodsName = 3, kByShortName = 4 };

// Appends the kind's condition on `text` (already trimmed) to `f`; false for a kind
// that is none of the four (then nothing is added).
bool AddRankPriceSearch(db::SqlFilter& f, int kind, const std::wstring& text);

}  // namespace money
