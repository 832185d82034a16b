#pragma once
// "page_setting": paper size and offset of summary bills (kind 2) or sales receipts
// (kind 3) in the workstation's configuration. Parameter: a pointer to the kind.
#include "app/registry/window_classes.h"

class CPageSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnOk();

  int kind_ = 0;
};
