#pragma once
// "day_sell" (销售日统计): the shops' sales sums per day over a date range.
#include "app/registry/window_classes.h"
#include "statistics/common/sales_stat_window.h"

class CDaySellWindow : public CSalesStatWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const char* WindowName() const override { return "day_sell"; }
  const char* ListKey() const override { return "sta_sell__daylist"; }
  const char* Grouping() const override { return " GROUP BY yyyymmdd ORDER BY yyyymmdd ASC"; }
  std::optional<std::pair<std::string, std::string>> ReadRange(std::wstring& refusal) override;
  std::pair<std::string, std::string> WholeRange() const override { return {}; }
  void WriteDefaultRange() override;
};
