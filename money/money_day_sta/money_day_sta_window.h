#pragma once
// "MoneyDayStaWindow" (收支日报) and "MoneyMonthStaWindow" (收支月报,
// money/money_month_sta/): income and expense of the receipt and payment bills per day
// or month of a period, by creation or check time, one account or all, with a total
// row; a row opens its bills. Tabs of the main window; no parameter, nothing returned.
#include <optional>

#include "app/registry/window_classes.h"
#include "app/base/embedded_window.h"
#include "money/common/money_sta_report.h"

class CMoneyStaReportWindow : public CEmbeddedWindow {
 public:
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  // The period of the fields; none (after telling why) refuses the run.
  virtual std::optional<money_sta::Period> ReadPeriod() = 0;
  // The period of a data row; none opens nothing.
  virtual std::optional<money_sta::Period> RowPeriod(const std::wstring& regDate) = 0;
  virtual const char* Statement(int timeType) const = 0;
  virtual void SetDefaults() = 0;
  void Say(const std::wstring& text);

  void RunReport();
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  void OnExport();

  htmlayout::dom::element table_;
};

class CMoneyDayStaWindow : public CMoneyStaReportWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyDayStaWindow() override;

 private:
  std::optional<money_sta::Period> ReadPeriod() override;
  std::optional<money_sta::Period> RowPeriod(const std::wstring& regDate) override;
  const char* Statement(int timeType) const override;
  void SetDefaults() override;
};
