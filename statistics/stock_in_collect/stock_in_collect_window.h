#pragma once
// "stock_in_collect" (入库汇总账): one row per SKU over checked stock-ins, with the totals of all matching
// SKUs; a double click lists the SKU's lines under the last search.
#include "app/registry/window_classes.h"
#include "statistics/common/stock_report.h"

class CStockInCollectWindow : public CStockReportWindow {
 public:
  static const WindowClassRegistration& Registration();
  CStockInCollectWindow() : CStockReportWindow(sta_stock::kStockInCollect) {}
};
