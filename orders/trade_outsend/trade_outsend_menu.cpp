// The context menu's items by the outer system of the first chosen order, and the
// order notes.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_note_actions.h"
#include "orders/trade_outsend/trade_outsend_window.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace trade_outsend {

std::vector<MenuItemRule> MenuRules(int warehouseType) {
  using S = MenuItemState;
  const bool outer = warehouseType == 1 || warehouseType == 3 || warehouseType == 5 || warehouseType == 9;
  const bool gsm = warehouseType == 7;
  const auto pick = [&](S forOuter, S forGsm, S other) { return outer ? forOuter : gsm ? forGsm : other; };
  // 驳回审核 stays on for a GSM order: the revert service cancels GSM orders too.
  return {
      {"#mnu_forceto_deliver", pick(S::Off, S::On, S::On)},
      {"#mun_trade_direct_send", pick(S::Off, S::Off, S::On)},
      {"#mun_trade_tochk", pick(S::Off, S::Off, S::On)},
      {"#mnu_trade_towlb", pick(S::Off, S::Off, S::On)},
      {"#mnu_trade_deliver", pick(S::On, S::Off, S::Off)},
      {"#mnu_trade_returntocheck", pick(S::On, S::On, S::Off)},
      {"#mnu_trade_sort", pick(S::On, S::Off, S::On)},
      {"#mnu_trade_sortwlbno", pick(S::On, S::Off, S::On)},
      {"#mnu_trade_sortpostid", pick(S::On, S::Off, S::On)},
      {"#mnu_trade_wlb_cancel", pick(S::On, S::Off, S::On)},
  };
}

}  // namespace trade_outsend

void CTradeOutSendWindow::AddMenuEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeOutSendWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list > tr:not(.header)", POPUP_REQUEST, &W::OnTradeMenuPopup),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnAddNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_warehouse_batch > li", MENU_ITEM_CLICK,
               &W::OnModifyWarehouseBatch),
  });
}

bool CTradeOutSendWindow::OnTradeMenuPopup(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  if (!p->he || p->he.get_attribute(L"id", L"") != L"trade_ctx_menu") return false;
  const element first = tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
  const int type = first ? TradeBatch::LeadingIntAttr(first, L"data-WarehouseType") : -1;
  for (const trade_outsend::MenuItemRule& rule : trade_outsend::MenuRules(first ? type : -1)) {
    if (rule.state == trade_outsend::MenuItemState::On) {
      RemoveCtrlAttr(this, rule.selector, L"disabled");
      SetCtrlState(this, rule.selector, 0, htmlayout::STATE_DISABLED);
    } else if (rule.state == trade_outsend::MenuItemState::Off) {
      SetCtrlAttr(this, rule.selector, L"disabled", L"1");
      SetCtrlState(this, rule.selector, htmlayout::STATE_DISABLED, 0);
    }
  }
  return false;  // the menu opens as usual
}

void CTradeOutSendWindow::OnAddNote() {
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked,tr[check=1]") : element();
  TradeNotes::AddNote(this, row, noteList_);
  if (logList_) logList_.set_attribute(L"trade_id", L"");
}

void CTradeOutSendWindow::OnModifyNote() { TradeNotes::ChangeNote(this, noteList_); }
