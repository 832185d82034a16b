/*
 * Supplies the registry entry for the slow-selling goods analysis and registers the window class,
 * leaving the analysis itself to the base class it shares.
 */
#include "statistics/unmarketable_analysis/unmarketable_analysis_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CUnmarketableAnalysisWindow::Registration() {
  // Built once, on the first call; later calls return a reference to the same object.
  static const WindowClassRegistration r{"UnmarketableAnalysisWindow",
                                         "CUnmarketableAnalysisWindow",
                                         L"statistic/sta_goods/unmarketable_analysis.html",
                                         L"滞销货品分析",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CUnmarketableAnalysisWindow);
