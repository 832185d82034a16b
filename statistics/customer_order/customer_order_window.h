#pragma once
// "CustomerOrderWindow" (客单价统计): order count, total and average order value per shop,
// customer class or province, for a period of order times or over all time.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CCustomerOrderWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCustomerOrderWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The statement of a mode (1 shop, 2 class, 3 province), over a period or all time;
  // null for any other mode.
  static const char* StatementKey(int mode, bool period);

 private:
  void BindPeriod(int mode);
  void OnSearch();
  void OnShowAll();
  void OnReset();
  void OnExport();

  htmlayout::dom::element list_;
};
