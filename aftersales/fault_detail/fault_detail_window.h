#pragma once
// "FaultDetailWindow" (追责详细): one fault, read only. Run modally with a pointer to
// its FaultID (int).
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CFaultDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnClose();
  int faultId_ = 0;
};
