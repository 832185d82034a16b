#pragma once
// "stock_in_detail" (入库明细账): the lines of stock-in documents not cancelled, with the creation and check
// periods, the supplier and the totals of all matching lines; a double click opens the line's document.
#include "app/registry/window_classes.h"
#include "statistics/common/stock_report.h"

class CStockInCollectDetailWindow : public CStockReportWindow {
 public:
  static const WindowClassRegistration& Registration();
  CStockInCollectDetailWindow() : CStockReportWindow(sta_stock::kStockInDetail) {}
};
