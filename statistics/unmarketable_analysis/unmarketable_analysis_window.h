#pragma once
// "UnmarketableAnalysisWindow" (滞销货品分析): the SKUs that sold at most a quantity while holding at least a stock.
#include "statistics/common/sellers_window.h"

class CUnmarketableAnalysisWindow : public CSellerAnalysisWindow {
 public:
  static const WindowClassRegistration& Registration();
  CUnmarketableAnalysisWindow() : CSellerAnalysisWindow(true) {}
};
