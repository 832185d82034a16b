// Facts recorded on orders outside their workflow from the order query's menu: the
// payment-arrival state, the two custom attributes and the gross-profit estimate.
#include <string>

#include "app/elements/element_helpers.h"
#include "orders/common/custom_attributes.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_menu_bodies.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

void CTradeQueryWindow::AddFactEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_confirm_status > li", MENU_ITEM_CLICK, &W::OnConfirmStatus),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_set_reserved1,#mnu_set_reserved2", MENU_ITEM_CLICK, &W::OnCustomAttribute),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_calc_profit", MENU_ITEM_CLICK, &W::OnCalcProfit),
  });
}

bool CTradeQueryWindow::OnConfirmStatus(const element&, void* prm) {
  const element item = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!item) return false;
  static const TradeBatch::FieldChange kMember = [] {
    TradeBatch::FieldChange m;
    m.kind = kBatchFieldConfirmStatus;
    m.emptySelection = L"请选择要修改到账状态的订单";
    m.reportTitle = L"修改到账状态错误列表";
    m.questionTail = L" 个订单修改到账状态?";
    m.report = TradeBatch::FieldChange::Report::WhenCountShort;
    return m;
  }();
  const std::wstring caption = item.text();
  TradeBatch::RunFieldChange(hwnd(), tradeList_, kMember, TradeBatch::LeadingIntAttr(item, L"value"), nullptr,
                             [&caption](const element& row) {
                               if (const element cell = row.find_first(L"[field=ConfirmStatus]")) cell.set_text(caption);
                             });
  return true;
}

// The answer is bound; the update and one log line per order go in one transaction,
// so a failed log leaves no attribute changed either.
bool CTradeQueryWindow::OnCustomAttribute(const element&, void* prm) {
  const element item = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!item) return false;
  TradeBatch::EditCustomAttribute(hwnd(), tradeList_, item.text(), true);
  return true;
}

void CTradeQueryWindow::OnCalcProfit() { TradeMenus::CalcProfit(hwnd(), menuRow_); }
