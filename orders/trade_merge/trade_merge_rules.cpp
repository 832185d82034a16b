/*
 * Pure functions behind the order merge: they join texts and numbers, judge waybills and
 * addresses, and compute merged line prices and the gift hint. They touch no window and no
 * database and keep no state, so a result depends on the arguments alone.
 */
#include "orders/trade_merge/trade_merge_rules.h"

#include <algorithm>

namespace trade_merge {

// Compares neighbours, not the whole set, so a return to an earlier address counts again: A, B, A
// gives 3.
int CountAddressChanges(const std::vector<std::wstring>& addresses) {
  int changes = 0;
  std::wstring last;
  for (const std::wstring& a : addresses) {
    if (a == last) continue;
    ++changes;
    last = a;
  }
  return changes;
}

bool AddressWarningNeeded(int changes) { return changes > 1; }

std::wstring JoinRemarks(const std::vector<std::wstring>& pieces) {
  std::wstring out;
  for (const std::wstring& p : pieces)
    if (!p.empty()) out += L"【" + p + L"】";
  return out;
}

std::wstring JoinInOrder(const std::vector<std::wstring>& pieces) {
  std::wstring out;
  for (const std::wstring& p : pieces) {
    if (!out.empty()) out += L",";
    out += p;
  }
  return out;
}

// std::unique drops neighbouring repeats only, hence the sort before it: B, A, B becomes "A,B".
std::wstring JoinSortedUnique(std::vector<std::wstring> pieces) {
  std::sort(pieces.begin(), pieces.end());
  pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
  return JoinInOrder(pieces);
}

bool IsPooledLogisticCode(const std::wstring& code) {
  for (const wchar_t* c : {L"EMS-RM", L"ZT-RM", L"JBD", L"STO-RM", L"YTO-RM"})
    if (code == c) return true;
  return false;
}

// A status of -1, which the window passes when the pool has no such number, releases nothing.
bool ReleasesPooledWaybill(const std::wstring& code, const std::wstring& postId, int poolStatus) {
  return IsPooledLogisticCode(code) && !postId.empty() && poolStatus == 1;
}

int MergeProgress(int moved, int total) { return total > 0 ? moved * 100 / total : 0; }

std::string AmountText(const decimal& d) { return d.ToString(4); }

// Lines worth 10 in total with count 3 and no discount give price 3.3333 and discount 9.9999 - 10
// = -0.0001, so 3 × 3.3333 + 0.0001 is 10 again. A zero count skips the division and gives price
// 0.
MergedLine MergeLines(const decimal& exactAmount, const decimal& count, const decimal& discounts) {
  MergedLine m;
  m.count = count;
  m.price = count.IsZero() ? decimal() : decimal((exactAmount / count).ToString(4));
  // The rounded price drops a rest; the discount carries it so the total stays.
  m.discount = discounts + count * m.price - exactAmount;
  return m;
}

std::wstring GiftHint(const std::vector<GiftSetting>& settings, int shopId, const decimal& allTotal,
                      const decimal& sellSkuCount) {
  const std::wstring shop = std::to_wstring(shopId);
  for (const GiftSetting& g : settings) {
    bool listed = false;
    std::size_t start = 0;
    while (start <= g.shopIdList.size()) {
      const std::size_t comma = g.shopIdList.find(L',', start);
      const std::size_t end = comma == std::wstring::npos ? g.shopIdList.size() : comma;
      // The whole item is compared, so shop 1 does not match "12".
      if (g.shopIdList.compare(start, end - start, shop) == 0) listed = true;
      if (comma == std::wstring::npos) break;
      start = comma + 1;
    }
    if (!listed) continue;
    if (allTotal >= g.minAmount && g.bAmount > 0)
      return L"\n订单实收金额 已满 " + g.minAmount.ToWString(4) + L" 请注意是否需要添加赠品 !";
    if (sellSkuCount > decimal(g.goodsCount) && g.bCount > 0)
      return L"\n订单货品数 已满 " + std::to_wstring(g.goodsCount) + L"  请注意是否需要添加赠品 !";
  }
  return {};
}

}  // namespace trade_merge
