#pragma once
// "CallCenterTrimSettingWindow": the texts around the caller's number in the phone
// box's request, and the marker a call must carry; stored as typed.
#include "app/registry/window_classes.h"

class CCallCenterTrimSettingWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCallCenterTrimSettingWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
};
