#pragma once
// "MoneyPostageSearchWindow" (物流单结算查询), a tab: the freight settlement bills,
// with the cancel and the undo of a settlement.
#include "app/registry/window_classes.h"
#include "money/common/settle_query_window.h"

class CMoneyPostageSearchWindow : public CSettleQueryWindow {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyPostageSearchWindow();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnCancelBills();
  void OnUndoSettlement();
};
