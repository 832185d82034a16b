#pragma once
// "MoneyMonthStaWindow" (收支月报): the daily report's family per month of a period of
// months.
#include "money/money_day_sta/money_day_sta_window.h"

class CMoneyMonthStaWindow : public CMoneyStaReportWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyMonthStaWindow() override;

 private:
  std::optional<money_sta::Period> ReadPeriod() override;
  std::optional<money_sta::Period> RowPeriod(const std::wstring& regDate) override;
  const char* Statement(int timeType) const override;
  void SetDefaults() override;
};
