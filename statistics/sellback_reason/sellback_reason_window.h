#pragma once
// "SellBackReasonWindow" (退换分析): returns of a registration-date range summed per
// reason, with a totals row; a reason lists the returns behind it.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CSellBackReasonWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellBackReasonWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(int status, const std::string& begin, const std::string& end);
  void AddTotalsRow();

  htmlayout::dom::element list_;
};
