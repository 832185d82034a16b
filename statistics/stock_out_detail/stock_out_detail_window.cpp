/*
 * Supplies the registry entry for the stock-out line report and registers the window class, whose
 * searching and listing are left to the base class.
 */
#include "statistics/stock_out_detail/stock_out_detail_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CStockOutCollectDetailWindow::Registration() {
  // A function-local static is built on first use, so registration does not depend on the start-up
  // order of source files.
  static const WindowClassRegistration r{"stock_out_detail",
                                         "CStockOutCollectDetailWindow",
                                         L"statistic/sta_stock/stock_out_detail.html",
                                         L"出库明细账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CStockOutCollectDetailWindow);
