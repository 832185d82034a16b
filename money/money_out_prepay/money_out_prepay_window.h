#pragma once
// "MoneyOutPrePayWindow" (付预付款): the payments side of the advance form; the
// related purchase order is picked, and a second advance on one order is asked about.
#include "money/money_in_prein/money_in_prein_window.h"

class CMoneyOutPrePayWindow : public CMoneyInPreInWindow {
 public:
  CMoneyOutPrePayWindow() : CMoneyInPreInWindow(Side{true}) {}
  static const WindowClassRegistration& Registration();
};
