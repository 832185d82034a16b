#pragma once
// "GoodsClassWindow": the goods class tree (main menu "货品管理" > "货品分类", a dialog), also a
// picker run with an int* that receives the chosen node (result 1); and
// "GoodsClassNewWindow", the dialog of one node. Shared with the other tree:
// goods/common/class_brand_tree.h.
#include "goods/common/class_brand_tree.h"

class CGoodsClassWindow : public goods_common::CClassBrandTreeWindow {
 public:
  static const WindowClassRegistration& Registration();
  CGoodsClassWindow() : CClassBrandTreeWindow(goods_common::kClassTree) {}
};

class CGoodsClassNewWindow : public goods_common::CClassBrandNewWindow {
 public:
  static const WindowClassRegistration& Registration();
  CGoodsClassNewWindow() : CClassBrandNewWindow(goods_common::kClassTree) {}
};
