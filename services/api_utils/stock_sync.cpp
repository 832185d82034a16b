/*
 * Holds the client's side of the stock synchronisation arithmetic and its id lists. RuleCoverage
 * cleans a shop list by parsing and joining it again, then builds the filter. ModeQuantity gives
 * one warehouse's figure, and PushedQuantity turns a base quantity into the pushed one.
 */
#include "services/api_utils/stock_sync.h"

#include <charconv>
#include <climits>

#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

namespace ApiUtils {

std::string JoinIdList(const std::vector<int>& ids) {
  std::string out;
  for (int id : ids) out += std::to_string(id) + ",";
  // Writers trim commas at both ends.
  const auto first = out.find_first_not_of(',');
  if (first == std::string::npos) return {};
  const auto last = out.find_last_not_of(',');
  return out.substr(first, last - first + 1);
}

std::vector<int> ParseIdList(std::string_view text) {
  std::vector<int> out;
  std::size_t pos = 0;
  // "<=" lets the piece after the last comma be looked at too; the final step sets pos past the
  // size and ends the loop. "3,,3a,12" gives 3 and 12: from_chars stops at the "a", so r.ptr is
  // not e.
  while (pos <= text.size()) {
    std::size_t end = text.find(',', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(pos, end - pos);
    int v = 0;
    const char* b = piece.data();
    const char* e = piece.data() + piece.size();
    if (!piece.empty() && *b == '+') ++b;  // "+3" is no id a writer makes, but a number
    const auto r = std::from_chars(b, e, v);
    if (!piece.empty() && r.ec == std::errc() && r.ptr == e && b != e) out.push_back(v);
    pos = end + 1;
  }
  return out;
}

// Digits and commas stay single bytes in UTF-8, and the converted text lives until the inner call
// returns.
std::vector<int> ParseIdList(std::wstring_view text) { return ParseIdList(qv::WideToUtf8(std::wstring(text))); }

db::SqlFilter RuleCoverage(std::string_view shopList, int classId, int brandId) {
  db::SqlFilter f;
  const std::string trimmed = [&] {
    const auto b = shopList.find_first_not_of(" \t");
    if (b == std::string_view::npos) return std::string();
    const auto e = shopList.find_last_not_of(" \t");
    return std::string(shopList.substr(b, e - b + 1));
  }();
  // Blanks are trimmed first, so " 0 " also means all shops and adds no condition.
  if (!trimmed.empty() && trimmed != "0")
    f.Add(" AND FIND_IN_SET(m.ShopID, :rule_shops) > 0",
          {{"rule_shops", db::SqlValue(JoinIdList(ParseIdList(trimmed)))}});
  if (classId > 0) f.Add(" AND g.ClassID=" + std::to_string(classId));
  if (brandId > 0) f.Add(" AND g.BrandID=" + std::to_string(brandId));
  return f;
}

decimal ModeQuantity(int mode, const StockFigures& f) {
  switch (mode) {
    case kSyncStockLessOrders: return f.Stock - f.OrderCount - f.SndCount;
    case kSyncStockLessOrdersPlusOnway: return f.Stock - f.OrderCount - f.SndCount + f.OnwayCount;
    case kSyncStockLessUnpaid: return f.Stock - f.OrderCount - f.SndCount - f.UnpayCount;
    case kSyncStockLessUnpaidPlusOnway: return f.Stock - f.OrderCount - f.SndCount - f.UnpayCount + f.OnwayCount;
    default: return f.Stock;
  }
}

// The order of steps matters. Base 10 with SaveStock 3 and SynPercent 50 gives 7, then 3.5, then 3
// after Floor. With MinSynStock 5 the 3.5 is below the minimum and 5 is returned at once.
std::optional<decimal> PushedQuantity(const decimal& base, const PushSettings& s) {
  if (s.SpecID == 0 || s.WarehouseIDList.empty()) return std::nullopt;
  decimal q = base;
  if (s.SaveStock != 0) q = q - s.SaveStock;
  if (s.SynPercent != 100) q = q * s.SynPercent / 100;
  // The minimum is pushed whatever bSynEmpty says.
  if (s.MinSynStock > 0 && q < decimal(s.MinSynStock)) return decimal(s.MinSynStock);
  // A reserve larger than the base gives a negative figure, which becomes 0 and is pushed only
  // when bSynEmpty is above 0.
  q = q <= decimal(0) ? decimal(0) : q.Floor();
  if (q < decimal(1) && s.bSynEmpty <= 0) return std::nullopt;
  return q;
}

void ApplyStockSyncRules(soci::session& session) { ExecuteWithValues(session, kApplyRulesSql); }

}  // namespace ApiUtils
