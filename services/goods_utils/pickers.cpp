/*
 * Opens each picker by its registry name. A function packs its arguments and the caller's
 * container pointer into a block on its own stack, passes the block's address and waits until the
 * window ends. The window writes the choice straight through that pointer, so nothing is copied
 * back here and the bool alone tells whether a choice was made.
 */
#include "services/goods_utils/pickers.h"

#include "app/registry/window_registry.h"
#include "services/goods_utils/picker_params.h"

namespace GoodsUtils {

bool SelectGoods(bool showFit, win::HWND parent, std::vector<int>* goodsIds) {
  // The map holds bare const void pointers, so no compiler check ties a key to its type: "data"
  // must stay a std::vector<int>*.
  GoodsPickParams params{{"type", "single"}, {"bshowfit", showFit ? "1" : "0"}, {"data", goodsIds}};
  return RunWindowModalByName("GoodsSelectWindow", parent, &params, nullptr) == 1;
}

bool SelectSpecs(std::vector<int>* specIds, bool multi, win::HWND parent) {
  SpecPickParams params;
  params.bMulti = multi;
  params.SpecVector = specIds;
  return RunWindowModalByName("GoodsSpecMultipleSelectWindow", parent, &params, nullptr) == 1;
}

bool SelectSpecsWithPrice(std::vector<json::value>* specInfo, int priceSource, bool multi, win::HWND parent,
                          int providerId, int warehouseId) {
  SpecInfoPickParams params;
  params.bMulti = multi;
  params.SpecInfo = specInfo;
  params.Price = priceSource;
  params.ProviderID = providerId;
  params.WarehouseID = warehouseId;
  return RunWindowModalByName("GoodsSpecInfoSelectWindow", parent, &params, nullptr) == 1;
}

bool SelectWarehouseSpecs(bool multi, int warehouseId, std::vector<int>* specIds, win::HWND parent) {
  WarehouseSpecPickParams params;
  params.bMulti = multi;
  params.WarehouseID = warehouseId;
  params.SpecIds = specIds;
  return RunWindowModalByName("WarehouseSpecSelectWindow", parent, &params, nullptr) == 1;
}

bool SelectClassBrand(win::HWND parent, std::vector<int>* classIds, std::vector<int>* brandIds) {
  ClassBrandPickParams params{{"ClassID", classIds}, {"BrandID", brandIds}};
  return RunWindowModalByName("ClassBrandSelectWindow", parent, &params, nullptr) == 1;
}

}  // namespace GoodsUtils
