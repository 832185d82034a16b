// The pre-order window's table of the actions the processing lists share: which
// members of CProcessingListActions its page elements run.
#include "orders/pretrade/pretrade_window.h"
#include "platform/htmlayout/events.h"

// Appends to the vector that HandleEvent is joining, after the cancel entries and before the
// filter entries. The handlers named here are inherited; the window class declares none of them
// itself. No empty entry may close this list, because HandleEvent adds the one that ends the
// joined map.
void CPreTradeWindow::AddSharedEvents(EventList& m) {
  using namespace htmlayout;
  using W = CPreTradeWindow;
  // The spine's list also names #trade_list, for the single click and for the reload event.
  // Entries for one element are told apart by their event code, so the double click has its own
  // line here.
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_remark", BUTTON_CLICK, &W::OnPrintRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnPreOrderRowDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnFreezeChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_modify", MENU_ITEM_CLICK, &W::OnModifyPreOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnUnfreezeChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnPreOrderMenuDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".mnu_modify_logistic_batch > li", MENU_ITEM_CLICK, &W::OnBatchLogisticsMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNotePreOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnAddFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnPreOrderFlagPicker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#flag_state", SELECT_SELECTION_CHANGED, &W::OnFlagContentSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_warehouse_batch > li", MENU_ITEM_CLICK, &W::OnBatchWarehouseMenu),
  });
}
