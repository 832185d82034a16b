/*
 * Registers the scan ranking window and chooses the query key for the sort field, which
 * CLiveRankingWindow asks for through KeyFor().
 */
#include "statistics/scan_performance/scan_performance_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CScanPerformanceWindow::Registration() {
  static const WindowClassRegistration r{"ScanPerformanceWindow",
                                         "CScanPerformanceWindow",
                                         L"statistic/sta_live_view/scan_performance.html",
                                         L"扫描业绩",
                                         1400,
                                         720,
                                         0x120B0000,
                                         0x520B0000,
                                         0};
  return r;
}

// Only the exact text "GoodsCount" selects the ranking by goods; another field, or an empty one,
// gets the ranking by trades, so the result is never null.
const char* CScanPerformanceWindow::KeyFor(const std::wstring& sortField) const {
  return sortField == L"GoodsCount" ? "sta_live_view__scanner_performance_by_goodscount"
                                    : "sta_live_view__scanner_performance_by_tradecount";
}

QV_REGISTER_WINDOW(CScanPerformanceWindow);
