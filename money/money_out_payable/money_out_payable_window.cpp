/*
 * Runs the receivables form for payables; Registration() is static and so hides the base's instead
 * of overriding it, which is why the macro below must name this class to register the payables
 * page.
 */
#include "money/money_out_payable/money_out_payable_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CMoneyOutPayableWindow::Registration() {
  static const WindowClassRegistration r{"MoneyOutPayableWindow",
                                         "CMoneyOutPayableWindow",
                                         L"money/money_out/money_out_payable.html",
                                         L"付应付款",
                                         800,
                                         600,
                                         0x90CF0000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMoneyOutPayableWindow);
