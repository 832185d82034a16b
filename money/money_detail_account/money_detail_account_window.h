#pragma once
// "MoneyDetailAccountWindow" (待结算账款): the open dues with filters, searches and
// totals; dues are written off, marked settled, received or paid in one step, given a
// settlement term or a remark here. A tab of the main window; no parameter.
#include "app/registry/window_classes.h"
#include "money/common/due_ledger_frame.h"

class CMoneyDetailAccountWindow : public CDueLedgerFrame {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyDetailAccountWindow();
  ~CMoneyDetailAccountWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  std::optional<OrderFilterWhere> ReadFilter() override;
  void OnWriteOff();
  void OnMarkSettled();
  void OnQuickReceiptPayment();
  bool OnContextMenu(const htmlayout::dom::element& row, void* params);
  void OnSetTerm();
  void OnAppendRemark();
};
