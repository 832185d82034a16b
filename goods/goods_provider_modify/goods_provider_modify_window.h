#pragma once
// "GoodsProviderMultiModWindow": the providers for a batch provider change of the goods
// archive. Run modally with the address of the opener's std::vector<int>, whose first
// element says the mode (-1 add, -2 remove; anything else keeps the default caption);
// the list is emptied at opening and, on 保存, receives the ids of the ticked providers
// that are not blocked, in list order (result 1). Nothing is written here.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CGoodsProviderMultiModWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsProviderMultiModWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnSearch();
  void OnCancel();

  htmlayout::dom::element list_;
  std::vector<int>* chosen_ = nullptr;
};
