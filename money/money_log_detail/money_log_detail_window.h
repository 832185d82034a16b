#pragma once
// "MoneyLogDetailWindow" (账款日志): the money log rows that did not fail, filtered by
// time, text, operators and bill kind; a row opens its bill. A tab of the main
// window; no parameter, nothing returned.
#include "app/registry/window_classes.h"
#include "app/base/embedded_window.h"
#include "platform/htmlayout/dom.h"

class CMoneyLogDetailWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyLogDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The document kind that opens a bill kind of the log; 0 when none does.
  static int DocumentKind(int billType);

 private:
  void OnShowAll();
  void OnFilter();
  void OnReset();
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  void OnViewSource();
  void OpenSource(const htmlayout::dom::element& row);
  void OnExport();

  htmlayout::dom::element list_;
};
