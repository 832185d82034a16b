/*
 * Registers the packing ranking window and picks the statement key for the chosen sort order.
 * CLiveRankingWindow is the base that the KeyFor and ListSelector overrides plug into.
 */
#include "statistics/package_performance/package_performance_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CPackagePerformanceWindow::Registration() {
  static const WindowClassRegistration r{"PackagePerformanceWindow",
                                         "CPackagePerformanceWindow",
                                         L"statistic/sta_live_view/package_performance.html",
                                         L"打包业绩",
                                         1400,
                                         720,
                                         0x120B0000,
                                         0x520B0000,
                                         0};
  return r;
}

const char* CPackagePerformanceWindow::KeyFor(const std::wstring& sortField) const {
  // Only the exact field name GoodsCount ranks by goods; an empty or other field falls back to the
  // order count, so a key is returned for every input.
  return sortField == L"GoodsCount" ? "sta_live_view__packager_performance_by_goodscount"
                                    : "sta_live_view__packager_performance_by_tradecount";
}

QV_REGISTER_WINDOW(CPackagePerformanceWindow);
