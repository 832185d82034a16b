/*
 * Takes the amount actually charged for one purchase return and settles the return with it.
 * OnCreate keeps the return's id and shows the expected total; OnSave checks the typed amount, has
 * a difference from that total confirmed, and hands the id and the amount to SettleReturn. The
 * window closes with 1 after settling and with 2 on cancel, while a refused or unconfirmed save
 * leaves it open.
 */
#include "purchase/purchase_return_charge/purchase_return_charge_window.h"

#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/common/purchase_return_actions.h"
#include "purchase/purchase_order/purchase_order_text.h"

using htmlayout::dom::element;

namespace {

// Text that is no number counts as 0, so an empty total equals a typed 0 and differs from any
// other amount.
decimal ChargeAmount(const std::wstring& text) {
  return decimal::IsDecimal(text) ? decimal::Parse(qv::WideToUtf8(text)) : decimal(0);
}

}  // namespace

const WindowClassRegistration& CPurchaseReturnChargeWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseReturnChargeWindow", "CPurchaseReturnChargeWindow",
                                         L"purchase/purchase_return/purchase_return_charge.html", L"退货结算",
                                         300, 300, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CPurchaseReturnChargeWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  std::wstring money;
  // Only an integer "OrderID" is taken; with another type, or without a map, orderId_ is 0.
  if (map && map->is_map()) {
    const json::value id = map->get_item("OrderID");
    orderId_ = id.is_int() ? id.get(0) : 0;
    money = map->get_item("MoneyTotal").to_string();
  }
  SetCtrlText(this, "#edt_moneytotal", money);
  if (const element box = FindCtrl(this, "#edt_chargemoney")) box.set_state(htmlayout::STATE_FOCUS, 0);
}

bool CPurchaseReturnChargeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseReturnChargeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPurchaseReturnChargeWindow::OnCancel() { CloseWithResult(this, 2); }

void CPurchaseReturnChargeWindow::OnSave() {
  const std::wstring typed = Trim(GetCtrlText(this, "#edt_chargemoney", L""));
  // An amount that is no number would be booked as 0: refused before any question.
  if (typed.empty() || !decimal::IsDecimal(typed)) {
    purchase_text::Tell(hwnd(), L"请输入正确的金额");
    return;
  }
  // Both sides are compared as decimals, not as text, so a typed 100 matches a total of 100.00 and
  // no question is asked.
  if (decimal::Compare(ChargeAmount(typed), ChargeAmount(GetCtrlText(this, "#edt_moneytotal", L""))) != 0 &&
      !purchase_text::Ask(hwnd(), L"应收款和实际款不符，确定继续吗"))
    return;
  // SettleReturn gets the trimmed text itself, and an empty answer means it went through;
  // otherwise the answer is the message to show.
  if (const std::wstring refused = purchase_return_actions::SettleReturn(orderId_, typed); !refused.empty()) {
    purchase_text::Tell(hwnd(), refused);
    return;
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CPurchaseReturnChargeWindow);
