/*
 * Supplies the window record and the statement key with which the shared live ranking window shows
 * this page.
 */
#include "statistics/sell_performance/sell_performance_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CSellPerformanceWindow::Registration() {
  static const WindowClassRegistration r{"SellPerformanceWindow",
                                         "CSellPerformanceWindow",
                                         L"statistic/sta_live_view/sell_performance.html",
                                         L"销售业绩",
                                         1400,
                                         720,
                                         0x120B0000,
                                         0x520B0000,
                                         0};
  return r;
}

// Ignores the sort field, since Sortable() returns false for this window: the same seller ranking
// is asked for whatever field is passed.
const char* CSellPerformanceWindow::KeyFor(const std::wstring&) const {
  return "sta_live_view__sell_performance_Seller";
}

QV_REGISTER_WINDOW(CSellPerformanceWindow);
