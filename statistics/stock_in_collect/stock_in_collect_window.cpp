/*
 * Registers the window under the name stock_in_collect with its page, caption and size. Its class
 * adds no behaviour of its own: the constructor hands sta_stock::kStockInCollect to
 * CStockReportWindow, which runs the report.
 */
#include "statistics/stock_in_collect/stock_in_collect_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CStockInCollectWindow::Registration() {
  static const WindowClassRegistration r{"stock_in_collect",
                                         "CStockInCollectWindow",
                                         L"statistic/sta_stock/stock_in_collect.html",
                                         L"入库汇总账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CStockInCollectWindow);
