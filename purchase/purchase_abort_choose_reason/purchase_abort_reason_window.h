#pragma once
// "PurchaseAbortReasonWindow" (选择终止原因): the reason a purchase order is aborted,
// picked from the purchase abort reasons or added through the catalogue editor. Run
// modally with a json::value map {title, tip, listtype, octype}; on result 1 the map
// holds the reason's text under "reason".
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CPurchaseAbortReasonWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnAdd();
  void OnCancel();

  json::value* map_ = nullptr;  // the opener's map: only "reason" is written, on confirm
};
