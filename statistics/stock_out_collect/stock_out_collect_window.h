#pragma once
// "stock_out_collect" (出库汇总账): one row per SKU over checked stock-outs; a double click lists the SKU's
// lines under the last search.
#include "app/registry/window_classes.h"
#include "statistics/common/stock_report.h"

class CStockOutCollectWindow : public CStockReportWindow {
 public:
  static const WindowClassRegistration& Registration();
  CStockOutCollectWindow() : CStockReportWindow(sta_stock::kStockOutCollect) {}
};
