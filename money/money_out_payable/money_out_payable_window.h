#pragma once
// "MoneyOutPayableWindow" (付应付款): the payables twin of 收应收款.
#include "money/money_in_receivables/money_in_receivables_window.h"

class CMoneyOutPayableWindow : public CMoneyInReceivablesWindow {
 public:
  CMoneyOutPayableWindow() : CMoneyInReceivablesWindow(kPayables) {}
  static const WindowClassRegistration& Registration();
};
