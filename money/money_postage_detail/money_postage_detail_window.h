#pragma once
// "MoneyPostageDetailWindow": the read-only card of one settlement bill (freight,
// cash-on-delivery or offset record), filled from a catalog statement and the
// bill's id (MoneyUtils::OpenPostageDetailWindow).
#include "app/registry/window_classes.h"

class CMoneyPostageDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyPostageDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnClose();
};
