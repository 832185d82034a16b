/*
 * Gives the list page for outsourced orders its registration and its settings, while everything
 * else it does is inherited from COuterStockOrderListWindow, which asks for the settings through
 * the virtual Setup().
 */
#include "stock/outerstock_order_query/outerstock_order_query_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& COuterStockOrderQueryWindow::Registration() {
  static const WindowClassRegistration r{"OuterStockOrderQueryWindow", "COuterStockOrderQueryWindow",
                                         L"stock/stock_outer/outerstock_order_query.html", L"委外出入库单查询", 1000, 600,
                                         0x120C0000, 0x520C0000, 0};
  return r;
}

const outerstock_order_list::ListSetup& COuterStockOrderQueryWindow::Setup() const {
  // The lambda runs once, at the first call, so the returned reference stays valid and is shared
  // by every window of this class.
  static const outerstock_order_list::ListSetup setup = [] {
    outerstock_order_list::ListSetup s;
    s.orderKey = "outerstock_order_query";
    s.goodsKey = "outerstock_order_query_bygoods";
    s.menuByState = true;
    return s;
  }();
  return setup;
}

QV_REGISTER_WINDOW(COuterStockOrderQueryWindow);
