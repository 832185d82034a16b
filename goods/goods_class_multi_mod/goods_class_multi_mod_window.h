#pragma once
// "GoodsClassMultiModWindow" / "GoodsBrandMultiModWindow": one class (brand) for every
// goods of the opener's chosen rows (std::vector<htmlayout::dom::element>*, rec_id the
// GoodsID, copied at creation). Goods are changed one at a time, each with its log row;
// a failure stops the loop and keeps the goods changed before it, and the stock-rule
// recalculation runs only after a complete pass. Result 1 after a complete pass.
#include <vector>

#include "app/registry/window_classes.h"

namespace goods_multi_mod {

struct Kind {
  const char* dropdown;     // #sel_class / #sel_brand
  const char* pickButton;   // #btn_add_class / #btn_add_brand
  const char* treeWindow;   // GoodsClassWindow / GoodsBrandWindow
  const char* updateKey;    // goods_mgr__update_class / goods_mgr__update_brand
  const char* childSql;     // a node's first child, for the leaf check
  const wchar_t* leafMessage, *progressTitle, *summaryPrefix;
};
extern const Kind kClassKind;
extern const Kind kBrandKind;

}  // namespace goods_multi_mod

class CGoodsMultiModWindow : public CBaseWindow {
 public:
  explicit CGoodsMultiModWindow(const goods_multi_mod::Kind& kind) : kind_(kind) {}
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnLeafCheck(const htmlayout::dom::element& he, void* params);
  bool OnPickFromTree(const htmlayout::dom::element& he);
  bool OnSave(const htmlayout::dom::element& he);
  bool OnCancel(const htmlayout::dom::element& he);

  const goods_multi_mod::Kind& kind_;
  std::vector<htmlayout::dom::element> rows_;
};

class CGoodsClassMultiModWindow : public CGoodsMultiModWindow {
 public:
  static const WindowClassRegistration& Registration();
  CGoodsClassMultiModWindow() : CGoodsMultiModWindow(goods_multi_mod::kClassKind) {}
};

class CGoodsBrandMultiModWindow : public CGoodsMultiModWindow {
 public:
  static const WindowClassRegistration& Registration();
  CGoodsBrandMultiModWindow() : CGoodsMultiModWindow(goods_multi_mod::kBrandKind) {}
};
