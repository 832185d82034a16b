#pragma once
// How the batch arrival check spreads one SKU's count over the purchase orders that
// expect it.
#include <map>
#include <string>
#include <vector>

#include "db/decimal.h"

namespace purchase_check_batch {

// One SKU's line of one purchase order as loaded, with the count given to it.
struct BatchCheckLine {
  int SpecID = 0;
  std::wstring GoodsNO, GoodsName, SpecName, SpecBarCode, Remark;
  decimal Price, PriceDis;
  decimal PurchaseCount;  // what the order still expects (its on-way count)
  decimal Num;            // what this check gives it
};

using OrderLines = std::map<int, std::map<int, BatchCheckLine>>;  // OrderID -> SpecID -> line
using SpecOrders = std::map<int, std::vector<int>>;               // SpecID -> OrderIDs holding it

// Each order in `displayed` order (oldest review first) takes what it still expects;
// what exceeds them all goes to the last order holding the SKU.
void AllocateSpec(OrderLines& lines, const SpecOrders& specOrders, const std::vector<int>& displayed, int specId,
                  const decimal& count);

// Row colours by a count against what is expected.
inline constexpr wchar_t kComplete[] = L"#53FF53";
inline constexpr wchar_t kPartial[] = L"#FFFF37";
inline constexpr wchar_t kExcess[] = L"#FF9999";
inline constexpr wchar_t kNothing[] = L"#FFFFFF";

}  // namespace purchase_check_batch
