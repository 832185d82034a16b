#pragma once
// "MoneyCodlistSearchWindow" (货到付款结算查询), a tab: the cash-on-delivery
// settlement bills, with their cancel.
#include "app/registry/window_classes.h"
#include "money/common/settle_query_window.h"

class CMoneyCodlistSearchWindow : public CSettleQueryWindow {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyCodlistSearchWindow();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnCancelBills();
};
