/*
 * Supplies the registry entry for the stock-out summary report and registers the window class,
 * while the report's behaviour comes from the base class.
 */
#include "statistics/stock_out_collect/stock_out_collect_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CStockOutCollectWindow::Registration() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const WindowClassRegistration r{"stock_out_collect",
                                         "CStockOutCollectWindow",
                                         L"statistic/sta_stock/stock_out_collect.html",
                                         L"出库汇总账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CStockOutCollectWindow);
