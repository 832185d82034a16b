/*
 * Puts the advance form on its payments side through the base constructor's Side{true}, and
 * describes the window with its own page and title and a height of 450 in place of the usual 600.
 */
#include "money/money_out_prepay/money_out_prepay_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CMoneyOutPrePayWindow::Registration() {
  static const WindowClassRegistration r{"MoneyOutPrePayWindow",
                                         "CMoneyOutPrePayWindow",
                                         L"money/money_out/money_out_prepay.html",
                                         L"付预付款",
                                         800,
                                         450,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyOutPrePayWindow);
