#pragma once
// "CustomerDistributionWindow" (客户分布): customers counted by province, group, purchasing
// power or sex over their registration or last-trade dates, as a list and as a pie the
// program draws beside its legend.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CCustomerDistributionWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCustomerDistributionWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Rebinds the list from the filter bar and answers the chart data as JSON text:
  // {key, value, radius, center_x, center_y}, or {code: -99, msg} after a failure.
  std::wstring GetBrowserData(const std::wstring& ignored = L"");
  // The catalog key of a mode (1 region, 2 group, 3 power, 4 sex) and time type (1 reg,
  // 2 last trade); null for any other.
  static const char* StatementKey(int mode, int timeType);
  bool Cancelled() const { return cancelled_; }

 private:
  void OnSearch();
  void OnCancelSearch();
  void OnExport();
  // What the chart page's load did: asks for the data and draws pie and legend from it.
  void ReloadChart();
  void DrawChart(const std::wstring& json);

  htmlayout::dom::element list_;
  bool cancelled_ = false;
};
