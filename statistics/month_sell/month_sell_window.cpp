/*
 * Supplies the month-specific parts of a sales statistics window: the range shown by default, the
 * range read from the four year and month controls, and the range for everything. Both range
 * methods go through sta_sales::MonthRange and hand back a begin and an exclusive end as strings.
 */
#include "statistics/month_sell/month_sell_window.h"

#include <ctime>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"

namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

}  // namespace

const WindowClassRegistration& CMonthSellWindow::Registration() {
  static const WindowClassRegistration r{"month_sell",
                                         "CMonthSellWindow",
                                         L"statistic/sta_sell/month_sell.html",
                                         L"销售月统计",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

void CMonthSellWindow::WriteDefaultRange() {
  const std::tm now = LocalNow();
  // std::tm counts years from 1900 and months from 0, so in May 2024 (124 and 4) the controls get
  // 2024/1 to 2024/5.
  SetCtrlInt(this, "#date_year_begin", now.tm_year + 1900);
  SetCtrlInt(this, "#date_year_end", now.tm_year + 1900);
  SetCtrlInt(this, "#date_month_begin", 1);
  SetCtrlInt(this, "#date_month_end", now.tm_mon + 1);
}

std::optional<std::pair<std::string, std::string>> CMonthSellWindow::ReadRange(std::wstring& refusal) {
  const auto bounds =
      sta_sales::MonthRange(GetCtrlInt(this, "#date_year_begin", 0), GetCtrlInt(this, "#date_month_begin", 0),
                            GetCtrlInt(this, "#date_year_end", 0), GetCtrlInt(this, "#date_month_end", 0));
  if (!bounds) {
    // MonthRange yields nothing for a refused range; the text goes out through refusal and nullopt
    // tells the caller not to query.
    refusal = L"请输入正确的年份(2000-2100)和月份(1-12)！";
    return std::nullopt;
  }
  return std::make_pair(bounds->begin, bounds->endExclusive);
}

std::pair<std::string, std::string> CMonthSellWindow::WholeRange() const {
  const std::tm now = LocalNow();
  // 2000/1 only satisfies MonthRange; its begin is dropped and just the exclusive end is used.
  const auto bounds = sta_sales::MonthRange(2000, 1, now.tm_year + 1900, now.tm_mon + 1);
  return {std::string(), bounds ? bounds->endExclusive : std::string()};
}

QV_REGISTER_WINDOW(CMonthSellWindow);
