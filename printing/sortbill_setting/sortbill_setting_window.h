#pragma once
// "SortBillSettingWindow": the workstation's print-flow switches (sorting lists per
// batch, previews, template confirmation, print order numbers, combination details)
// in the local configuration. Run without a parameter; ends with 1 after saving.
#include "app/registry/window_classes.h"

class CSortBillSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
};
