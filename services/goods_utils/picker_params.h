#pragma once
// Parameter blocks of the goods and SKU pickers, passed by address to the window
// run by registry name. Containers are the caller's and must outlive the modal run;
// addresses travel natively, never as numbers inside a value map (a number would be
// cut on 64-bit and could be forged).
//
// | Registry name                 | Parameter          | Result 1 means                            |
// |-------------------------------|--------------------|-------------------------------------------|
// | GoodsSpecMultipleSelectWindow | SpecPickParams     | multiple: SpecVector emptied, then the    |
// |                               |                    | chosen list's ids in list order; single:  |
// |                               |                    | one id appended                           |
// | GoodsSpecInfoSelectWindow     | SpecInfoPickParams | multiple: SpecInfo emptied, one SpecInfo- |
// |                               |                    | Row map per row (SpecID, GoodsID, Price,  |
// |                               |                    | PriceDis, Number, SellDis, SellTotal,     |
// |                               |                    | Remark, SpecBarcode; numbers as plain     |
// |                               |                    | decimal texts, "0.00" for an empty cell,  |
// |                               |                    | "0" for no number); single: {SpecID}      |
// |                               |                    | appended                                  |
// | GoodsSelectWindow             | GoodsPickParams    | chosen GoodsIDs appended ("single" or     |
// |                               |                    | multiple; packs only with bshowfit "1")   |
// | GoodsFitSelectWindow          | GoodsFitPickParams | chosen pack ids appended in list order    |
// | WarehouseSpecSelectWindow     | WarehouseSpec-     | SpecIds emptied, then the chosen ids:     |
// |                               | PickParams         | single one, multiple the chosen list in   |
// |                               |                    | list order (empty when saved empty)       |
// | DistributorNewTradeAddGoods   | DistriSpecPick-    | SpecVector emptied, then the chosen list's|
// |                               | Params             | ids in list order (the distributor's own  |
// |                               |                    | goods list only)                          |
//
// Any other end is 2 with the container untouched. No parameter: "无效的界面参数传递,
// 请重新打开该界面!" (the two SKU pickers) or "无效的参数传递!"; no container:
// "无效的参数传递!"; then 2. Saving an empty chosen list in a SKU picker says
// "已选择的货品列表为空!" and keeps the dialog open; the goods picker ends with 1 and
// appends nothing.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "db/decimal.h"
#include "platform/htmlayout/value.h"

// Ordered map from narrow key to a native pointer.
using PickerPointerMap = std::map<std::string, const void*>;
// GoodsSelectWindow: "type" and "bshowfit" -> NUL-terminated narrow texts ("single";
// "1" or "0"), "data" -> std::vector<int> receiving goods ids.
using GoodsPickParams = PickerPointerMap;
// ClassBrandSelectWindow: "ClassID" and "BrandID" -> std::vector<int>.
using ClassBrandPickParams = PickerPointerMap;

// GoodsSpecMultipleSelectWindow.
struct SpecPickParams {
  bool bMulti = false;
  std::vector<int>* SpecVector = nullptr;
};

// GoodsSpecInfoSelectWindow; `Price` is the price source (2 retail by default). A
// WarehouseID below 1 starts on the window's first warehouse.
struct SpecInfoPickParams {
  bool bMulti = false;
  std::vector<json::value>* SpecInfo = nullptr;
  int Price = 2;
  int ProviderID = 0;
  int WarehouseID = 0;
};

// WarehouseSpecSelectWindow; a WarehouseID below 1 leaves the warehouse to the window.
struct WarehouseSpecPickParams {
  bool bMulti = false;
  int WarehouseID = 0;
  std::vector<int>* SpecIds = nullptr;
};

// GoodsFitSelectWindow; `result` only grows.
struct GoodsFitPickParams {
  bool bMulti = false;
  std::vector<int>* result = nullptr;
};

// BarcodePrintFromOrderWindow: the lines of one document of kind `nnum` (1 purchase
// orders, 2 stock-ins, 3 stock-outs, 4 arrivals). Result 1: SpecVector emptied, then
// one (SpecID, quantity) pair per line of the shown document, in line order; bMulti
// lets an empty line list answer an empty vector.
struct OrderGoodsPickParams {
  bool bMulti = false;
  int nnum = 0;
  std::vector<std::pair<int, decimal>>* SpecVector = nullptr;
};

// DistributorNewTradeAddGoods: the SKUs of one distributor's goods list; no
// DistributorID (0) is an invalid parameter.
struct DistriSpecPickParams {
  std::vector<int>* SpecVector = nullptr;
  int DistributorID = 0;
};
