#pragma once
// "MoneyPreDetailWindow" (预收/付款明细): the uses of advance money against receivables
// and payables, each with the due it offset; the query window's list over another view.
#include "money/money_pre_query/money_pre_query_window.h"

class CMoneyPreDetailWindow : public CMoneyPreQueryWindow {
 public:
  static const WindowClassRegistration& Registration();
  CMoneyPreDetailWindow();
  ~CMoneyPreDetailWindow() override;
};
