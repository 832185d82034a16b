#pragma once
// "MoneyInOutDetailWindow" (收支单明细): one receipt or payment bill, read only. Run
// modally with an int* holding its InOutID; returns the modal code (2 when closed).
#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"

class CMoneyInOutDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyInOutDetailWindow() override;
  void OnCreate(void* param) override;

 private:
  htmlayout::dom::element detail_;
};
