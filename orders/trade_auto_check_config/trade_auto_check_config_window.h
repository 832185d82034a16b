#pragma once
// "TradeAutoCheckConfigWindow": the conditions an order must meet to be reviewed
// automatically, kept per workstation under the local configuration's `autocheck_`
// keys. Run modally without a parameter; 1 when the conditions were stored.
#include "app/registry/window_classes.h"

class CTradeAutoCheckConfigWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
};
