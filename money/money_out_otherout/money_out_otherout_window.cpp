/*
 * Reuses the other-income form for payments: the base class holds the behaviour and is told its
 * side by the constructor, while this class adds only the page, title, size and styles it is
 * registered with.
 */
#include "money/money_out_otherout/money_out_otherout_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CMoneyOutOtherOutWindow::Registration() {
  static const WindowClassRegistration r{"MoneyOutOtherOutWindow",
                                         "CMoneyOutOtherOutWindow",
                                         L"money/money_out/money_out_otherout.html",
                                         L"其它付款",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyOutOtherOutWindow);
