// Searches, quick filters, the advanced filter and the imports of the pre-orders.
// Until they are built their controls answer "此功能暂不可用" rather than doing
// nothing; the remark choice of the panel is the order desks' shared one.
#include "app/registry/window_registry.h"
#include "orders/common/order_list_events.h"
#include "orders/pretrade/pretrade_window.h"
#include "platform/htmlayout/events.h"

void CPreTradeWindow::AddFilterEvents(EventList& m) {
  using namespace htmlayout;
  using W = CPreTradeWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_time", SELECT_SELECTION_CHANGED, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_type", SELECT_SELECTION_CHANGED, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_filter_shop", SELECT_SELECTION_CHANGED, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_reset", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_remark", SELECT_SELECTION_CHANGED, &W::OnRemarkChoice),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_filter_by_tradeno2", MENU_ITEM_CLICK, &W::OnNotBuiltYet),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_filter_by_nickname", MENU_ITEM_CLICK, &W::OnNotBuiltYet),
  });
}

bool CPreTradeWindow::OnRemarkChoice(const htmlayout::dom::element& select, void*) {
  return OrderListEvents::OnRemarkChoiceChanged(this, select);
}

void CPreTradeWindow::OnNotBuiltYet() { ShowFeatureUnavailable(hwnd(), "PreTradeWindow filters"); }
