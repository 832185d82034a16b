#pragma once
// "TradeCancelReasonWindow": picks a reason from one of the reason lists (or adds
// one first) and, when a reviewed order is taken back, whether its print marks are
// cleared. Run modally with a json::value map {title, tip, listtype, octype}; on
// result 1 the map gets `reason`, `bclearexpress` and `bclearsendbill`.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CTradeCancelReasonWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnAdd();
  void OnCancel();

  json::value* map_ = nullptr;  // the caller's map: written only on acceptance
};
