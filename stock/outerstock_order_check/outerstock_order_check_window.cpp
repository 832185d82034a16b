/*
 * Supplies what sets this tab apart from the order list it inherits: its window registration and
 * its list settings.
 */
#include "stock/outerstock_order_check/outerstock_order_check_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& COuterStockOrderCheckWindow::Registration() {
  static const WindowClassRegistration r{"OuterStockOrderCheckWindow", "COuterStockOrderCheckWindow",
                                         L"stock/stock_outer/outerstock_order_check.html", L"委外出入库单审核", 1000, 600,
                                         0x120C0000, 0x520C0000, 0};
  return r;
}

const outerstock_order_list::ListSetup& COuterStockOrderCheckWindow::Setup() const {
  // The lambda runs on the first call only; later calls return the same object, so the returned
  // reference stays valid.
  static const outerstock_order_list::ListSetup setup = [] {
    outerstock_order_list::ListSetup s;
    s.orderKey = "outerstock_order_check";
    s.goodsKey = "outerstock_order_check_bygoods";
    s.menuByState = false;
    return s;
  }();
  return setup;
}

QV_REGISTER_WINDOW(COuterStockOrderCheckWindow);
