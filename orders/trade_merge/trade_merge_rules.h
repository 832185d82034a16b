#pragma once
// The arithmetic and text rules of the order merge, apart from the window so that
// each rule can be checked on its own.
#include <string>
#include <vector>

#include "db/decimal.h"

namespace trade_merge {

// How often the address changes along the rows, the remembered address starting
// empty: A, A, B gives 2; A, A, A gives 1; an empty first address counts nothing.
int CountAddressChanges(const std::vector<std::wstring>& addresses);
bool AddressWarningNeeded(int changes);

// "【x】【y】" from the non-empty pieces.
std::wstring JoinRemarks(const std::vector<std::wstring>& pieces);

// Platform numbers are sorted and unique; other lists keep row order and repeats.
std::wstring JoinSortedUnique(std::vector<std::wstring> pieces);
std::wstring JoinInOrder(const std::vector<std::wstring>& pieces);

// Whether a non-main order's pooled waybill number goes back to the pool.
bool ReleasesPooledWaybill(const std::wstring& erpLogisticCode, const std::wstring& postId, int poolStatus);
bool IsPooledLogisticCode(const std::wstring& erpLogisticCode);

// Progress after k of n orders, in whole percent.
int MergeProgress(int moved, int total);

// One merged line of a SKU: the weighted price rounded half-up to four decimals,
// and the discount that keeps count × price − discount equal to the exact totals
// of the lines it replaces.
struct MergedLine {
  decimal price, count, discount;
};
MergedLine MergeLines(const decimal& exactAmount, const decimal& count, const decimal& discounts);

// A sum as bound to the server: four decimals, half-up.
std::string AmountText(const decimal& d);

// The gift hint after a merge: the first running setting (in the order given) whose
// shops include the merged order's and whose amount or count condition holds.
struct GiftSetting {
  std::wstring shopIdList;
  decimal minAmount;
  int goodsCount = 0;
  int bAmount = 0;
  int bCount = 0;
};
std::wstring GiftHint(const std::vector<GiftSetting>& settings, int shopId, const decimal& allTotal,
                      const decimal& sellSkuCount);

}  // namespace trade_merge
