#pragma once
// "StockHistoryWindow" (库存台账, a tab from 库 存): opening and closing stock and the
// movements of a period per SKU, brand, class or warehouse, with the change log behind
// a row. No parameter, no result.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "stock/common/tree_dropdown.h"

class CStockHistoryWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockHistoryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnFilter();
  void OnReset();
  void OnExport();
  void OnPeriodDetail();

  htmlayout::dom::element list_;
  db::SqlFilter ledgerWhere_;
  int allWarehouses_ = 0;
  stock_common::TreeDropDown classes_, brands_;
};
