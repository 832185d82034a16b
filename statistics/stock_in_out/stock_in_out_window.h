#pragma once
// "stock_in_out" (出入库报表): per SKU with checked stock-ins in a warehouse (or all) and
// period, its stock and the stocked-in and stocked-out quantities, each summed over its
// own source before they meet, so one source's rows never multiply another's.
#include <optional>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "statistics/common/stock_report.h"

class CStockIoWindow : public CStockFilterWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockIoWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The filter bar: the stock-in conditions at the statement's marker and the same
  // warehouse and period for the stock rows and stock-out lines, all bound; nothing
  // when a date is no calendar date.
  std::optional<db::SqlFilter> ReadFilter() const;

 private:
  void OnSearch();
  void OnExport();

  htmlayout::dom::element list_;
};
