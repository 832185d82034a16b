#include "statistics/customer_order/customer_order_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

const WindowClassRegistration& CCustomerOrderWindow::Registration() {
  static const WindowClassRegistration r{"CustomerOrderWindow",
                                         "CCustomerOrderWindow",
                                         L"statistic/sta_customer/customer_order.html",
                                         L"客单价统计",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CCustomerOrderWindow::~CCustomerOrderWindow() {
  list_ = element();
}

const char* CCustomerOrderWindow::StatementKey(int mode, bool period) {
  switch (mode) {
    case 1: return period ? "customer_order__all_byshop_time" : "customer_order__all_byshop";
    case 2: return period ? "customer_order__all_byclass_time" : "customer_order__all_byclass";
    case 3: return period ? "customer_order__all_byprovince_time" : "customer_order__all_byprovince";
    default: return nullptr;
  }
}

void CCustomerOrderWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#customer_order_list");
  // The page's date fields start empty: today is written here.
  SetCtrlText(this, "#date_search_begin", GetDateText(0));
  SetCtrlText(this, "#date_search_end", GetDateText(0));
  BindPeriod(1);
}

bool CCustomerOrderWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCustomerOrderWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_showall", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CCustomerOrderWindow::BindPeriod(int mode) {
  const char* key = StatementKey(mode, true);
  if (!key) return;
  // Bound as typed: an empty or reversed period simply finds no orders.
  const std::wstring begin = GetCtrlText(this, "#date_search_begin") + L" " + GetCtrlText(this, "#time_search_begin");
  const std::wstring end = GetCtrlText(this, "#date_search_end") + L" " + GetCtrlText(this, "#time_search_end");
  sta_log::PageBind(list_, key, {json::value(begin), json::value(end)});
}

void CCustomerOrderWindow::OnSearch() {
  BindPeriod(GetCtrlInt(this, "#sel_search_mode", 0));
}

void CCustomerOrderWindow::OnShowAll() {
  if (const char* key = StatementKey(GetCtrlInt(this, "#sel_search_mode", 0), false)) sta_log::PageBind(list_, key);
}

void CCustomerOrderWindow::OnReset() {
  if (const element e = FindCtrl(this, "#sel_search_mode")) e.set_value(json::value(1));
  sta_log::ResetToToday(this, "#date_search_begin", "#time_search_begin", "#date_search_end", "#time_search_end");
}

void CCustomerOrderWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

QV_REGISTER_WINDOW(CCustomerOrderWindow);
