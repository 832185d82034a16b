// Controls of the review desk whose handlers come with later work: until then each
// says "此功能暂不可用" instead of doing nothing. A topic that lands drops its
// selectors here and adds its own list before this one.
#include "app/registry/window_registry.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/htmlayout/events.h"

void CTradeCheckWindow::AddPendingEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  static const char* const kButtons[] = {
      "#btn_search", "#btn_search_cancel, #btn_show_all", "#btn_export", "#btn_export_detail", "#btn_trade_gather",
      "#btn_select_goods", "#btn_auto_check", "#btn_sort", "#btn_save_filter", "#btn_sort_reset",
  };
  static const char* const kMenuItems[] = {
      "#mnu_refresh_logistic", "#mnu_logistic_cover", "#mnu_filter_by_tradeno2", "#mnu_filter_by_nickname",
  };
  for (const char* s : kButtons) m.push_back(QV_EVENT(HANDLE_BEHAVIOR_EVENT, s, BUTTON_CLICK, &W::OnNotAvailableYet));
  for (const char* s : kMenuItems)
    m.push_back(QV_EVENT(HANDLE_BEHAVIOR_EVENT, s, MENU_ITEM_CLICK, &W::OnNotAvailableYet));
}

void CTradeCheckWindow::OnNotAvailableYet() { ShowFeatureUnavailable(hwnd(), "TradeCheckWindow"); }
