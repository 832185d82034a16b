#pragma once
// "month_sell" (销售月统计): the shops' sales sums per month over a month range.
#include "app/registry/window_classes.h"
#include "statistics/common/sales_stat_window.h"

class CMonthSellWindow : public CSalesStatWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const char* WindowName() const override { return "month_sell"; }
  const char* ListKey() const override { return "sta_sell__monthlist_all"; }
  const char* Grouping() const override { return " GROUP BY yyyymm ORDER BY yyyymm"; }
  std::optional<std::pair<std::string, std::string>> ReadRange(std::wstring& refusal) override;
  // Up to the end of the current month.
  std::pair<std::string, std::string> WholeRange() const override;
  void WriteDefaultRange() override;
};
