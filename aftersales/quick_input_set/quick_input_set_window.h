#pragma once
// "QuickInputSetWindow" (追加处理): the three quick phrases of case handling, slots 1-3
// of g_cfg_otherlist type 4. Run modally without a parameter; 1 after 确定 saved them.
#include "app/registry/window_classes.h"

class CQuickInputSetWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadPhrases();
  void OnSave();
  void OnCancel();
};
