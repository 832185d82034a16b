#pragma once
// "stock_out_detail" (出库明细账): the lines of stock-out documents not cancelled, with the merchant code
// bound; a double click opens the line's document.
#include "app/registry/window_classes.h"
#include "statistics/common/stock_report.h"

class CStockOutCollectDetailWindow : public CStockReportWindow {
 public:
  static const WindowClassRegistration& Registration();
  CStockOutCollectDetailWindow() : CStockReportWindow(sta_stock::kStockOutDetail) {}
};
