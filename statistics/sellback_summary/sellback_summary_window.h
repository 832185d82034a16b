#pragma once
// "SellBackSummaryWindow" (售后退货汇总账): returned goods per SKU over settled and
// completed returns, with stocked-in totals; a SKU lists the returns holding it.
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CSellBackSummaryWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellBackSummaryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnShowAll();
  void OnReset();
  void OnExport();
  void OnBrand();
  void OnClass();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(const db::SqlFilter& filter);

  htmlayout::dom::element list_;
  std::vector<int> brands_, classes_;
  db::SqlFilter last_;
  bool showAll_ = false;
};
