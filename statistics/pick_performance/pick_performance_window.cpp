/*
 * Registers the picking ranking window and picks the statement key for the chosen sort order.
 * CLiveRankingWindow is the base that the KeyFor and ListSelector overrides plug into.
 */
#include "statistics/pick_performance/pick_performance_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CPickPerformanceWindow::Registration() {
  static const WindowClassRegistration r{"PickPerformanceWindow",
                                         "CPickPerformanceWindow",
                                         L"statistic/sta_live_view/pick_performance.html",
                                         L"拣货业绩",
                                         1400,
                                         720,
                                         0x120B0000,
                                         0x520B0000,
                                         0};
  return r;
}

const char* CPickPerformanceWindow::KeyFor(const std::wstring& sortField) const {
  // The comparison is exact and case-sensitive: GoodsCount ranks by goods, while an empty or other
  // field gets the order-count key.
  return sortField == L"GoodsCount" ? "sta_live_view__picker_performance_by_goodscount"
                                    : "sta_live_view__picker_performance_by_tradecount";
}

QV_REGISTER_WINDOW(CPickPerformanceWindow);
