#include "orders/common/order_list_events.h"

#include "app/base/base_window.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "services/basic_tools/pickers.h"

using htmlayout::dom::element;

namespace OrderListEvents {

namespace {

void SetRemarkInput(CBaseWindow* window, const char* selector, bool enabled) {
  const element input = FindCtrl(window, selector);
  if (!input) return;
  if (enabled) {
    input.set_state(0, htmlayout::STATE_DISABLED);
    return;
  }
  SetCtrlText(window, selector, L"");
  input.set_state(htmlayout::STATE_DISABLED, 0);
}

}  // namespace

bool OnRemarkChoiceChanged(CBaseWindow* window, const element& select) {
  const int choice = ElementValueInt(select, -1);
  SetRemarkInput(window, "#edit_customer_remark", choice != 0 && choice != 2);
  SetRemarkInput(window, "#edit_remark", choice != 0 && choice != 1);
  return true;
}

bool OnOrderRowDoubleClick(win::HWND owner, const element& row) {
  int tradeId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", owner);
    return false;
  }
  RunWindowModalByName("TradeDetailWindow", owner, &tradeId, nullptr);
  return true;
}

bool OnCopyRows(CBaseWindow* window, const element& item) {
  const std::wstring target = item.get_attribute(L"target", L"");
  const element table = target.empty() ? element() : FindCtrl(window, target.c_str());
  if (!BasicTools::CopyCheckedRowsToClipboard(table)) ShowMessage(false, L"复制失败!", window->hwnd());
  return true;
}

void OnAddFlag(CBaseWindow* window) {
  int kind = 2;  // order flags
  if (RunWindowModalByName("FlagWindow", window->hwnd(), &kind, nullptr) != 1) return;
  if (const element flags = FindCtrl(window, "#sel_flag")) flags.xcall("refresh", {});
}

}  // namespace OrderListEvents
