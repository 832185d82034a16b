#include "statistics/day_sell/day_sell_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textfuncs.h"

const WindowClassRegistration& CDaySellWindow::Registration() {
  static const WindowClassRegistration r{"day_sell",
                                         "CDaySellWindow",
                                         L"statistic/sta_sell/day_sell.html",
                                         L"销售日统计",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

void CDaySellWindow::WriteDefaultRange() {
  if (const auto begin = FindCtrl(this, "#clander_select_begin"))
    begin.set_value(json::value(GetMonthStartText()));
  if (const auto end = FindCtrl(this, "#clander_select_end")) end.set_value(json::value(GetDateText(0)));
}

std::optional<std::pair<std::string, std::string>> CDaySellWindow::ReadRange(std::wstring& refusal) {
  const auto begin = sta_sales::ValidDate(OrderFilterControlText(FindCtrl(this, "#clander_select_begin")));
  const auto end = sta_sales::ValidDate(OrderFilterControlText(FindCtrl(this, "#clander_select_end")));
  if (!begin || !end) {
    refusal = L"请选择正确的起止日期！";
    return std::nullopt;
  }
  // The whole end day is in the range.
  return std::make_pair(*begin, sta_sales::NextDay(*end));
}

QV_REGISTER_WINDOW(CDaySellWindow);
