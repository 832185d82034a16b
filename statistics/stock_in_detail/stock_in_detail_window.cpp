/*
 * Registers the window under the name stock_in_detail with its page, caption and size. The class
 * only passes sta_stock::kStockInDetail to CStockReportWindow, so changes in behaviour belong in
 * that base class or its description.
 */
#include "statistics/stock_in_detail/stock_in_detail_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CStockInCollectDetailWindow::Registration() {
  static const WindowClassRegistration r{"stock_in_detail",
                                         "CStockInCollectDetailWindow",
                                         L"statistic/sta_stock/stock_in_detail.html",
                                         L"入库明细账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CStockInCollectDetailWindow);
