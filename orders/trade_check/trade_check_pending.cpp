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
      "#btn_trade_modify", "#btn_modify_batch",
      "#btn_trade_merge", "#btn_trade_split", "#btn_trade_split_goods", "#btn_trade_split_batch",
      "#btn_trade_split_lack",
  };
  static const char* const kMenuItems[] = {
      "#mnu_add_goods", "#mnu_add_fit_goods", "#mnu_change_goods", "#mnu_to_wuliubao",
      "#mnu_refresh_distinctalias",
      "#mnu_set_reserved1,#mnu_set_reserved2", "#mnu_trade_deepsplit", "#mnu_delete_goods", "#mnu_redeliver_trade",
      "#mnu_refresh_address", "#mnu_add_appandremark_batch", "#mnu_refresh_warehouse_adr_batch",
  };
  for (const char* s : kButtons) m.push_back(QV_EVENT(HANDLE_BEHAVIOR_EVENT, s, BUTTON_CLICK, &W::OnNotAvailableYet));
  for (const char* s : kMenuItems)
    m.push_back(QV_EVENT(HANDLE_BEHAVIOR_EVENT, s, MENU_ITEM_CLICK, &W::OnNotAvailableYet));
  m.push_back(QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnNotAvailableYet));
}

void CTradeCheckWindow::OnNotAvailableYet() { ShowFeatureUnavailable(hwnd(), "TradeCheckWindow"); }
