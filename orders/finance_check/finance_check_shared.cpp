// The finance check's table of the actions the processing lists share: which
// members of CProcessingListActions its page elements run.
#include "orders/finance_check/finance_check_window.h"
#include "platform/htmlayout/events.h"

// Adds only the bindings; the handlers run on the rows checked in the list or on the element of
// the event. HandleEvent joins this table with three others and puts the empty end entry after the
// last one, so no empty entry may be added here.
void CTradeFinanceCheckWindow::AddSharedEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeFinanceCheckWindow;
  // Several elements share a handler: a double click on an order does the same as the detail menu
  // item, and a double click on a note the same as the change button. The note selector leaves out
  // the header row, which holds no note. #flag_state reacts here only as a switch for the filter
  // panel; its value is read later, when RunFilter builds the conditions.
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnFirstCheckedDetail),
      // The engine raises a popup request on the row the menu opens over.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr", POPUP_REQUEST, &W::OnFinanceMenuState),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnFirstCheckedDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnFreezeOne),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnUnfreezeOne),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnAddFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sel_flag > li", MENU_ITEM_CLICK, &W::OnBatchFlagMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnBatchFlagPicker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".mnu_modify_logistic_batch > li", MENU_ITEM_CLICK, &W::OnBatchLogisticsMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_remark", BUTTON_CLICK, &W::OnPrintRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNoteFinance),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#flag_state", SELECT_SELECTION_CHANGED, &W::OnFlagContentSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_notelist > tr:not(.header)", TABLE_ROW_DBL_CLICK, &W::OnChangeNote),
  });
}
