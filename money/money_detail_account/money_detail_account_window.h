#pragma once
// "MoneyDetailAccountWindow" (待结算账款): the open dues with filters, searches and
// totals; dues are written off, marked settled, received or paid in one step, given a
// settlement term or a remark here. A tab of the main window; no parameter.
#include <string>

#include "app/registry/window_classes.h"
#include "money/common/due_ledger_frame.h"

class CMoneyDetailAccountWindow : public CDueLedgerFrame {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyDetailAccountWindow();
  ~CMoneyDetailAccountWindow() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  // A due's service call: due, operator, reason.
  using DueCall = MoneyUtils::MoneyResult (*)(int, int, const std::wstring&);
  std::optional<OrderFilterWhere> ReadFilter() override;
  // Runs `call` on the ticked dues: asked by the question, logged with it, a changed due
  // leaves the list and the totals follow.
  void RunDueBatch(money_list::BatchTexts texts, DueCall call);
  void OnWriteOff();
  void OnMarkSettled();
  void OnQuickReceiptPayment();
  bool OnContextMenu(const htmlayout::dom::element& row, void* params);
  void OnSetTerm();
  void OnAppendRemark();
};
