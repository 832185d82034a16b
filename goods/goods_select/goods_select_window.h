#pragma once
// "GoodsSelectWindow": chooses goods (and, when asked, combination packs) by class,
// brand, name or number. Run modally with the address of a GoodsPickParams; the chosen
// GoodsIDs are appended to its "data" list (result 1).
#include <vector>

#include "app/registry/window_classes.h"
#include "services/goods_utils/picker_params.h"

class CGoodsSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Bind(const char* key, const json::value& value = json::value());
  void FilterByTree(const htmlayout::dom::element& option, const char* column, const char* noneKey,
                    const char* noneFitKey, const char* byKey, const char* byFitKey);
  bool OnGoodsDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnChosenDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnGoodsClick(const htmlayout::dom::element& list, void* params);
  bool OnClassChanged(const htmlayout::dom::element& tree, void* params);
  bool OnBrandChanged(const htmlayout::dom::element& tree, void* params);
  void OnSearch();
  void OnSearchCancel();
  void OnClear();
  void OnDelete();
  void OnSave();

  bool single_ = false;
  bool showFit_ = false;
  std::vector<int>* result_ = nullptr;
  htmlayout::dom::element goodsList_, specList_, chosenList_;
};
