#pragma once
// "MoneyInOutChkWindow" (收支审核): the receipt and payment bills awaiting check, which
// finance staff approve, cancel with a reason or annotate. A tab of the main window;
// no parameter, nothing returned.
#include "app/registry/window_classes.h"
#include "money/common/money_list_frame.h"

class MoneyInOutChkWindow : public CMoneyListFrame {
 public:
  static const WindowClassRegistration& Registration();
  MoneyInOutChkWindow();
  ~MoneyInOutChkWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  std::optional<OrderFilterWhere> ReadFilter() override;
  void OnCheck();
  void OnCancelBills();
  void OnAddRemark();
};
