#pragma once
// "MarketableAnalysisWindow" (畅销货品分析): the SKUs that sold at least a quantity in a period, best first.
#include "statistics/common/sellers_window.h"

class CMarketableAnalysisWindow : public CSellerAnalysisWindow {
 public:
  static const WindowClassRegistration& Registration();
  CMarketableAnalysisWindow() : CSellerAnalysisWindow(false) {}
};
