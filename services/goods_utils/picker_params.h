#pragma once
// Parameter blocks of the goods and SKU pickers, passed by address to the window
// run by registry name. Containers are the caller's and must outlive the modal run;
// addresses travel natively, never as numbers inside a value map.
#include <map>
#include <string>
#include <vector>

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

// GoodsSpecInfoSelectWindow; `Price` is the price source (2 retail by default).
struct SpecInfoPickParams {
  bool bMulti = false;
  std::vector<json::value>* SpecInfo = nullptr;
  int Price = 2;
  int ProviderID = 0;
};

// WarehouseSpecSelectWindow; a WarehouseID below 1 leaves the warehouse to the window.
struct WarehouseSpecPickParams {
  bool bMulti = false;
  int WarehouseID = 0;
  std::vector<int>* SpecIds = nullptr;
};
