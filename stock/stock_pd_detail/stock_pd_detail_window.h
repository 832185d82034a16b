#pragma once
// "StockPdDetailWindow" (盘点单详情): the lines of one stocktaking sheet, page by page.
// Run modally with the address of the sheet's PdID (int); no result is used.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CStockPdDetailWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
};
