/*
 * Asks for one cost and writes it through the pointer given to OnCreate. That pointer is kept as
 * it is, so the opener's decimal must live until the window closes; it changes only on a
 * successful save, just before result 1. Cancelling closes with 2.
 */
#include "goods/goods_set_fix_cost/goods_set_fix_cost_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "services/basic_tools/text_tools.h"

using htmlayout::dom::element;

const WindowClassRegistration& CGoodsSetFixCostWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSetFixCostWindow", "CGoodsSetFixCostWindow",
                                         L"goods_mgr/goods_detail/goods_price.html", L"设置成本价", 400, 250,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsSetFixCostWindow::~CGoodsSetFixCostWindow() = default;

void CGoodsSetFixCostWindow::OnCreate(void* param) { cost_ = static_cast<decimal*>(param); }

bool CGoodsSetFixCostWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSetFixCostWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsSetFixCostWindow::OnSave() {
  const std::wstring text = GetCtrlText(this, "[field=PriceCost]", L"");
  const decimal value(text);
  // Empty text and text of blanks alone are refused by the second test, whatever the first one
  // says of them. Zero passes, so "0" is stored while "-0.01" brings the message.
  if (!BasicTools::IsDecimalText(text) || text.find_first_not_of(L" \t\r\n") == std::wstring::npos ||
      value < decimal(0)) {
    ShowMessage(false, L"请输入不小于0的数字", hwnd());
    if (element e = FindCtrl(this, "[field=PriceCost]")) e.set_state(htmlayout::STATE_FOCUS);
    return;
  }
  // Without a target the window still closes with 1, and the value is dropped.
  if (cost_) *cost_ = value;
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

void CGoodsSetFixCostWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CGoodsSetFixCostWindow);
