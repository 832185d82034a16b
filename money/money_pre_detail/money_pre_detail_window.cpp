/*
 * Runs the advance-money query window over another set of statements: the constructor passes
 * kDetailKeys to CMoneyPreQueryWindow, whose OnCreate, filter, search and event map are used as
 * they are.
 */
#include "money/money_pre_detail/money_pre_detail_window.h"

#include "app/registry/window_registry.h"

namespace {

// The closing false is the billDetail flag: OnInOutDetail returns at once, so neither the menu
// item nor a double-click opens a bill. The four search keys keep the order of the query window's
// own set.
const CMoneyPreQueryWindow::Keys kDetailKeys{
    "money_pre_detail__all",
    "money_pre_detail_filter",
    "money_pre_detail_sta",
    {"money_pre_detail_customername", "money_pre_detail_recid", "money_pre_detail_summary",
     "money_pre_detail_premoney"},
    false,
};

}  // namespace

const WindowClassRegistration& CMoneyPreDetailWindow::Registration() {
  static const WindowClassRegistration r{"MoneyPreDetailWindow",
                                         "CMoneyPreDetailWindow",
                                         L"money/money_operation/money_pre_detail.html",
                                         L"预收/付款明细",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyPreDetailWindow::CMoneyPreDetailWindow() : CMoneyPreQueryWindow(kDetailKeys) {}
CMoneyPreDetailWindow::~CMoneyPreDetailWindow() = default;

QV_REGISTER_WINDOW(CMoneyPreDetailWindow);
