#pragma once
// "GoodsBrandWindow": the goods brand tree (main menu "货品管理" > "货品品牌", a dialog), also a
// picker run with an int* that receives the chosen node (result 1); and
// "GoodsBrandNewWindow", the dialog of one node. Shared with the other tree:
// goods/common/class_brand_tree.h.
#include "goods/common/class_brand_tree.h"

class CGoodsBrandWindow : public goods_common::CClassBrandTreeWindow {
 public:
  static const WindowClassRegistration& Registration();
  CGoodsBrandWindow() : CClassBrandTreeWindow(goods_common::kBrandTree) {}
};

class CGoodsBrandNewWindow : public goods_common::CClassBrandNewWindow {
 public:
  static const WindowClassRegistration& Registration();
  CGoodsBrandNewWindow() : CClassBrandNewWindow(goods_common::kBrandTree) {}
};
