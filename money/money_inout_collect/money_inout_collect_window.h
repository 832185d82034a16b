#pragma once
// "MoneyInOutCollectWindow" (收支汇总): income and expense of the receipt and payment
// bills of a period per income or expense item, bills without item in one row, with a
// total row; an item's row opens its bills over the period of the last run. A tab of
// the main window; no parameter, nothing returned.
#include "app/registry/window_classes.h"
#include "app/base/embedded_window.h"
#include "platform/htmlayout/dom.h"

class CMoneyInOutCollectWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyInOutCollectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void RunReport();
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  void OnExport();

  htmlayout::dom::element table_;
};
