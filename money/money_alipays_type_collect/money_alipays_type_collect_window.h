#pragma once
// "MoneyAlipayTypeCollectWindow" (分类汇总): the platform account lines of a period
// summed by category, sub-category and shop, with a sum row and the filter's totals; a
// group's double click lists its lines over the range of the last filter. It changes
// nothing. A tab; no parameter, nothing returned.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"

class CMoneyAlipayTypeCollectWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyAlipayTypeCollectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The drill-down of a group (-1: that part not set) over the kept range texts.
  static db::SqlFilter GroupFilter(const htmlayout::dom::element& list, int shop, int type, int subType);

 private:
  void OnFilter();
  void OnReset();
  void OnAccountTypeChanged();
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  void OnExport();

  htmlayout::dom::element list_;
};
