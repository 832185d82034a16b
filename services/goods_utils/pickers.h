#pragma once
// One function per goods or SKU picker: the window runs modally over the caller's
// container and fills it itself; true only when it ends with result 1.
#include <vector>

#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace GoodsUtils {

// GoodsSelectWindow in single mode; the chosen GoodsID is appended.
bool SelectGoods(bool showFit, win::HWND parent, std::vector<int>* goodsIds);
// GoodsSpecMultipleSelectWindow: multiple mode replaces the list, single appends.
bool SelectSpecs(std::vector<int>* specIds, bool multi, win::HWND parent);
// GoodsSpecInfoSelectWindow: multiple mode replaces the list with SpecInfoRow maps,
// single appends {"SpecID"}. `priceSource` picks the starting unit price; the window
// starts on `warehouseId` (below 1: its first warehouse).
bool SelectSpecsWithPrice(std::vector<json::value>* specInfo, int priceSource, bool multi, win::HWND parent,
                          int providerId, int warehouseId = 0);
// WarehouseSpecSelectWindow over one warehouse (below 1: the window's own choice);
// the list is replaced.
bool SelectWarehouseSpecs(bool multi, int warehouseId, std::vector<int>* specIds, win::HWND parent);
// ClassBrandSelectWindow; both lists are replaced.
bool SelectClassBrand(win::HWND parent, std::vector<int>* classIds, std::vector<int>* brandIds);

}  // namespace GoodsUtils
