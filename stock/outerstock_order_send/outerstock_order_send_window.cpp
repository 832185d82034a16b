/*
 * Registers the page for carrying out outsourced orders and hands its list settings to
 * COuterStockOrderListWindow through the virtual Setup(), leaving loading and events to that base
 * class.
 */
#include "stock/outerstock_order_send/outerstock_order_send_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& COuterStockOrderSendWindow::Registration() {
  static const WindowClassRegistration r{"OuterStockOrderSendWindow", "COuterStockOrderSendWindow",
                                         L"stock/stock_outer/outerstock_order_send.html", L"委外出入库单执行", 1000, 600,
                                         0x120C0000, 0x520C0000, 0};
  return r;
}

const outerstock_order_list::ListSetup& COuterStockOrderSendWindow::Setup() const {
  static const outerstock_order_list::ListSetup setup = [] {
    outerstock_order_list::ListSetup s;
    s.orderKey = "outerstock_order_send";
    s.goodsKey = "outerstock_order_send_bygoods";
    s.menuByState = false;
    // The wording tells the user that completing changes the status mark and nothing else.
    s.completeQuestion = L"确定标记此单据为已完成?(仅标记状态)";
    return s;
  }();
  return setup;
}

QV_REGISTER_WINDOW(COuterStockOrderSendWindow);
