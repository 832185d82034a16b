#pragma once
// "StockDuringdetailWindow" (库存期间详细): the stock change log of one SKU in one
// warehouse over a period, in three tabs (all, stock-in, stock-out). Parameter: a
// stock_history::PeriodQuery. Result 2 when closed.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CStockDuringdetailWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockDuringdetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Export(const char* list);
  void OnExportAll() { Export("#tb_stock_out_detail"); }
  void OnExportIn() { Export("#tb_stock_in_detail"); }
  void OnExportOut() { Export("#tb_stock_in_and_out"); }
};
