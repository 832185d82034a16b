#pragma once
// The stock synchronisation model shared by the platform goods windows: the modes,
// the comma id lists kept in one text column, which matches a rule covers, the
// quantity a match pushes, and the one call that applies the rules to the matches.
// The server does the pushing; the client keeps these records and explains them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/decimal.h"
#include "db/sql/sql_filter.h"

namespace soci {
class session;
}

namespace ApiUtils {

// Which stock figure a match pushes (column SynModeID, setting apistock_nSynModeID).
enum StockSyncMode : int {
  kSyncStock = 1,                    // Stock
  kSyncStockLessOrders = 2,          // Stock - OrderCount - SndCount
  kSyncStockLessOrdersPlusOnway = 3, // ... + OnwayCount
  kSyncStockLessUnpaid = 4,          // Stock - OrderCount - SndCount - UnpayCount
  kSyncStockLessUnpaidPlusOnway = 5, // ... + OnwayCount
};

// Ids joined by "," without blanks or commas at either end; the empty text for none.
std::string JoinIdList(const std::vector<int>& ids);
// The ids of a comma list in their order. A piece that is no decimal integer (blank,
// "x", "3a", out of range) is dropped: it matches nothing.
std::vector<int> ParseIdList(std::string_view text);
std::vector<int> ParseIdList(std::wstring_view text);

// The matches a rule covers, as a filter over a statement that names the match
// `m` and joins its goods as `g` (an inner join, so only matches of existing goods
// count). The shop list is bound as one text to FIND_IN_SET (re-joined from its
// parsed ids); "0" or an empty list covers all shops. Class and brand apply above 0.
db::SqlFilter RuleCoverage(std::string_view shopList, int classId, int brandId);

// One warehouse's stock figures of a SKU.
struct StockFigures {
  decimal Stock, OrderCount, SndCount, OnwayCount, UnpayCount;
};
// The mode's formula over one warehouse's figures; an unknown mode counts as mode 1.
decimal ModeQuantity(int mode, const StockFigures& f);

// The settings of a match (or rule) that turn its base quantity into what is pushed.
struct PushSettings {
  int SpecID = 0;
  std::string WarehouseIDList;
  int SaveStock = 0;
  int SynPercent = 100;
  int MinSynStock = 0;
  int bSynEmpty = 0;
};
// What the match pushes from its base quantity (the mode's sum over its warehouses,
// or the pack count): reserve taken off, percentage, minimum, then the integer part;
// nothing when the match is not matched, has no warehouse, or would push below 1
// without bSynEmpty.
std::optional<decimal> PushedQuantity(const decimal& base, const PushSettings& s);

// The statement that recomputes every match following the rules.
inline constexpr char kApplyRulesSql[] = "call SP_CALC_STOCKSYN_RULE_ALL(); ";
// Runs it on the session (the caller's transaction, if any, holds it).
void ApplyStockSyncRules(soci::session& session);

}  // namespace ApiUtils
