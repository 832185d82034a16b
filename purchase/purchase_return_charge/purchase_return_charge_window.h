#pragma once
// "PurchaseReturnChargeWindow" (退货结算): the amount the provider owes for one return
// (a value map {"OrderID", "MoneyTotal"}); books the provider's due and marks the
// return settled. Ends with 1 once settled.
#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CPurchaseReturnChargeWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();
  int orderId_ = 0;
};
