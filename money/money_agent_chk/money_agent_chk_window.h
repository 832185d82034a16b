#pragma once
// "MoneyAgentChkWindow" (担保交易对账), a tab or dialog: the escrow bills waiting for
// reconciliation with the sum still to reconcile; reconciling, forcing or cancelling
// the ticked bills in one batch, and the Excel reconciliation. No parameter, no result.
#include "app/registry/window_classes.h"
#include "money/common/money_agent_list.h"

class CMoneyAgentChkWindow : public CMoneyAgentListFrame {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyAgentChkWindow();
  ~CMoneyAgentChkWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  static const money_agent::BatchTexts kConfirmTexts;
  static const money_agent::BatchTexts kForceTexts;
  static const money_agent::BatchTexts kCancelTexts;

 protected:
  void ReadOwnFilter(money_agent::FilterForm& form) override;
  void AfterBind() override { ShowUnsettledTotal(); }

 private:
  void ShowUnsettledTotal();
  void OnConfirmReceipt();
  void OnForceReconcile();
  void OnCancelBills();
  void OnExcelReconcile();
  void RunAction(const money_agent::BatchTexts& texts, const money_agent::BillCall& call);
};
