#pragma once
// "StockSynSpecialSettingWindow" (a dialog of 库存同步策略): creates a stock sync rule, or
// changes the rule whose id the parameter (int*) points to. Result 1 after a write, 2
// when nothing was written (no change, a failed save, cancel). Every save is logged, a
// change with the fields that changed and their old and new shown values.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CStockSynSpecialSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadRule();
  void SaveOrigValues();
  // Appends one entry per changed field; true when anything changed.
  bool DescribeChanges(std::wstring& text);
  void OnSave();
  void OnCancel();

  int recId_ = 0;
};
