#pragma once
// "GoodsFitSelectWindow": chooses combination packs by name or number and shows the
// members of the pack under the cursor. Run modally with the address of a
// GoodsFitPickParams; the chosen pack ids are appended to its list (result 1).
#include "app/registry/window_classes.h"
#include "services/goods_utils/picker_params.h"

class CGoodsFitSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsFitSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnPackDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnPackClick(const htmlayout::dom::element& list, void* params);
  void OnSearch();
  void OnSearchCancel();

  bool multi_ = false;
  std::vector<int>* result_ = nullptr;
  htmlayout::dom::element packList_;
};
