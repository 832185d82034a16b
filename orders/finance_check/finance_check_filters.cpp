// Searches, quick filters, the filter panel and the export of the finance check.
// Until they are built their controls answer "此功能暂不可用" rather than doing
// nothing; the remark choice of the panel is the order desks' shared one.
#include "app/registry/window_registry.h"
#include "orders/common/order_list_events.h"
#include "orders/finance_check/finance_check_window.h"
#include "platform/htmlayout/events.h"

void CTradeFinanceCheckWindow::AddFilterEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeFinanceCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_reset", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel, #btn_show_all", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_time", SELECT_SELECTION_CHANGED, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_type", SELECT_SELECTION_CHANGED, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_flag", SELECT_SELECTION_CHANGED, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_remark", SELECT_SELECTION_CHANGED, &W::OnRemarkChoice),
  });
}

bool CTradeFinanceCheckWindow::OnRemarkChoice(const htmlayout::dom::element& select, void*) {
  return OrderListEvents::OnRemarkChoiceChanged(this, select);
}

void CTradeFinanceCheckWindow::OnNotBuiltYet() { ShowFeatureUnavailable(hwnd(), "TradeFinanceCheckWindow filters"); }
