#pragma once
// "MoneyOutOtherOutWindow" (其它付款): the payments side of the other income form.
#include "money/money_in_otherin/money_in_otherin_window.h"

class CMoneyOutOtherOutWindow : public CMoneyInOtherInWindow {
 public:
  CMoneyOutOtherOutWindow() : CMoneyInOtherInWindow(Side{1, 6}) {}
  static const WindowClassRegistration& Registration();
};
