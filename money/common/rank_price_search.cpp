/*
 * Picks a column by search kind and adds one condition: codes must match exactly, names may match
 * in part. The typed text is converted to UTF-8 and handed over as a value, apart from the SQL.
 */
#include "money/common/rank_price_search.h"

#include "platform/base/textconv.h"

namespace money {

bool AddRankPriceSearch(db::SqlFilter& f, int kind, const std::wstring& text) {
  const std::string typed = qv::WideToUtf8(text);
  switch (kind) {
    case kByMerchantCode:
      f.AddEquals("gs.SpecBarcode", "search_text", db::SqlValue(typed));
      return true;
    case kByGoodsNo:
      f.AddEquals("g.GoodsNO", "search_text", db::SqlValue(typed));
      return true;
    case kByGoodsName:
      f.AddContains("g.GoodsName", "search_text", typed);
      return true;
    case kByShortName:
      f.AddContains("g.GoodsName2", "search_text", typed);
      return true;
    default:
      return false;
  }
}

}  // namespace money
