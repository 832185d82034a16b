/*
 * Walks the orders in display order and writes each one's share of a SKU's count straight into the
 * order lines, which the window class then colours and saves from.
 */
#include "purchase/purchase_check_batch/batch_allocation.h"

#include <algorithm>

namespace purchase_check_batch {

void AllocateSpec(OrderLines& lines, const SpecOrders& specOrders, const std::vector<int>& displayed, int specId,
                  const decimal& count) {
  const auto holders = specOrders.find(specId);
  if (holders == specOrders.end()) return;
  const decimal zero(0);
  decimal remaining = count;
  int last = 0;
  for (int orderId : displayed) {
    if (std::find(holders->second.begin(), holders->second.end(), orderId) == holders->second.end()) continue;
    const auto order = lines.find(orderId);
    if (order == lines.end()) continue;
    const auto line = order->second.find(specId);
    if (line == order->second.end()) continue;
    BatchCheckLine& l = line->second;
    if (l.PurchaseCount < remaining) {
      l.Num = l.PurchaseCount;
      remaining = remaining - l.PurchaseCount;
    } else if (remaining == zero) {
      // Written even when nothing is left, because a lower count may follow a higher one and the
      // old share would otherwise stay.
      l.Num = zero;
    } else {
      l.Num = remaining;
      remaining = zero;
    }
    last = orderId;
  }
  // With orders expecting 5 and 3 and a count of 10, both fill up and the leftover 2 raises the
  // last one to 5. A nonzero last means its line was found above, so the lookup adds no new entry.
  if (remaining > zero && last != 0) {
    BatchCheckLine& l = lines[last][specId];
    l.Num = remaining + l.PurchaseCount;
  }
}

}  // namespace purchase_check_batch
