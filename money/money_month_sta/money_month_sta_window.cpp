/*
 * Adapts the shared money report to whole months by overriding the hooks that set the defaults,
 * read the period, find a row's period and choose the statement. The period comes from four
 * separate year and month controls and is handed over as one money_sta::Period. An empty result
 * means the input was refused and the user has been told.
 */
#include "money/money_month_sta/money_month_sta_window.h"

#include <ctime>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"

const WindowClassRegistration& CMoneyMonthStaWindow::Registration() {
  static const WindowClassRegistration r{"MoneyMonthStaWindow",
                                         "CMoneyMonthStaWindow",
                                         L"statistic/sta_money/money_month_sta.html",
                                         L"收支月报",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyMonthStaWindow::~CMoneyMonthStaWindow() = default;

void CMoneyMonthStaWindow::SetDefaults() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // tm_year counts from 1900 and tm_mon from 0, so May 2024 arrives as 124 and 4 and is shown as
  // 2024 and 5.
  SetCtrlInt(this, "#date_year_begin", t.tm_year + 1900);
  SetCtrlInt(this, "#date_year_end", t.tm_year + 1900);
  SetCtrlInt(this, "#date_month_end", t.tm_mon + 1);
}

std::optional<money_sta::Period> CMoneyMonthStaWindow::ReadPeriod() {
  const int by = GetCtrlInt(this, "#date_year_begin", 0), bm = GetCtrlInt(this, "#date_month_begin", 0);
  const int ey = GetCtrlInt(this, "#date_year_end", 0), em = GetCtrlInt(this, "#date_month_end", 0);
  // Months are compared only within the same year: 2023-11 to 2024-02 passes, 2024-05 to 2024-02
  // doesn't. A blank begin field reads as 0 and passes here, to be refused by the next test.
  if (by > ey || (by == ey && bm > em)) return Say(L"起始时间不能大于结束时间!"), std::nullopt;
  const std::optional<money_sta::Period> p = money_sta::Months(by, bm, ey, em);
  if (!p || by == 0 || bm == 0 || ey == 0 || em == 0) return Say(L"无效的时间段,请填充完整!"), std::nullopt;
  return p;
}

std::optional<money_sta::Period> CMoneyMonthStaWindow::RowPeriod(const std::wstring& regDate) {
  return money_sta::MonthOfRow(regDate);
}

const char* CMoneyMonthStaWindow::Statement(int timeType) const {
  // Only type 1 selects by check time; every other value falls back to the general statement.
  return timeType == 1 ? "sta_money_month_where_chktime" : "sta_money_month_where";
}

QV_REGISTER_WINDOW(CMoneyMonthStaWindow);
