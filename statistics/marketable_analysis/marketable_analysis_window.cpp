/*
 * Registers the best-seller window with its page, caption and size, and leaves its behaviour to
 * CSellerAnalysisWindow, which the header's constructor calls with false.
 */
#include "statistics/marketable_analysis/marketable_analysis_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CMarketableAnalysisWindow::Registration() {
  // Built on the first call and kept as a static, so the returned reference stays valid after the
  // function ends.
  static const WindowClassRegistration r{"MarketableAnalysisWindow",
                                         "CMarketableAnalysisWindow",
                                         L"statistic/sta_goods/marketable_analysis.html",
                                         L"畅销货品分析",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

QV_REGISTER_WINDOW(CMarketableAnalysisWindow);
