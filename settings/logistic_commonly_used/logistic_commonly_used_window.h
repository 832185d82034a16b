#pragma once
// "LogisticCommonlyUsed": the logistics companies the current operator does not use,
// ticked here, are left out of that operator's logistics drop-downs. Opened from the
// settings menu as a dialog; 1 after 保存.
#include "app/registry/window_classes.h"

class CLogisticCommonlyUsed : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
};
