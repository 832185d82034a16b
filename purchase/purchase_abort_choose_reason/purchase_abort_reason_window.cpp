/*
 * Lets the user pick or add an abort reason and hands its text back through the map the opener
 * passed in. OnCreate keeps a pointer to that map, fills the title and tip and binds the reason
 * list. OnSave writes "reason" into the same map and closes with 1, while OnCancel closes with 2
 * and writes nothing. The map belongs to the opener and must outlive the window.
 */
#include "purchase/purchase_abort_choose_reason/purchase_abort_reason_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "services/basic_tools/pickers.h"

using htmlayout::dom::element;

namespace {

const char kAbortReasonSql[] = "SELECT RecID, ListValue FROM g_cfg_otherlist WHERE ListType=:ListType";
// Whatever list the opener names, the reasons offered are the purchase abort reasons.
const int kAbortReasonList = 22;

// A value that is not an int goes through ValueToInt with 0 as its fallback; the callers treat
// anything below 1 as unusable.
int AbortMapInt(const json::value& map, const char* key) {
  const json::value v = map.get_item(key);
  return v.is_int() ? v.get(0) : ValueToInt(v, 0);
}

}  // namespace

const WindowClassRegistration& CPurchaseAbortReasonWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAbortReasonWindow", "CPurchaseAbortReasonWindow",
                                         L"purchase/purchase_order/purchase_abort_choose_reason.html",
                                         L"选择终止原因", 550, 200, 0x92C80000, 0x92C80000, 0};
  return r;
}

void CPurchaseAbortReasonWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  if (map_ && !map_->is_map()) map_ = nullptr;
  if (!map_) {
    ShowMessage(false, L"无效的传入参数,请重新打开该界面!", hwnd());
    // Posted, not sent, so the window closes only after OnCreate has returned. Until then the null
    // map_ makes OnSave and OnAdd do nothing.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  SetTitle(map_->get_item("title").get(L"").c_str());
  SetCtrlText(this, "#td_tip", map_->get_item("tip").get(L""));
  // "listtype" only decides whether the list is bound at all; below 1 it stays unbound.
  if (AbortMapInt(*map_, "listtype") < 1) return;
  if (element list = FindCtrl(this, "#sel_item"))
    list.xcall("bind_select", {json::value(kAbortReasonSql), json::value(kAbortReasonList)});
}

void CPurchaseAbortReasonWindow::OnSave() {
  if (!map_) return;
  const std::wstring reason = GetCtrlText(this, "#sel_item>caption", L"");
  if (reason.empty()) {
    ShowMessage(false, L"未选择项或输入为空!", hwnd());
    return;
  }
  map_->set_item("reason", json::value(reason));
  CloseWithResult(this, 1);
}

void CPurchaseAbortReasonWindow::OnAdd() {
  if (!map_) return;
  const int kind = AbortMapInt(*map_, "octype");
  if (kind < 1) {
    ShowMessage(false, L"无效的选择类别!", hwnd());
    return;
  }
  const int recId = BasicTools::SelectOtherConfigValue(kind, hwnd());
  element list = FindCtrl(this, "#sel_item");
  if (!list) return;
  // The refresh comes before set_value, so that an entry just added is in the list when it is
  // selected. Without a picked id the selection is set to an empty value.
  list.xcall("refresh", {});
  list.set_value(recId > 0 ? json::value(recId) : json::value());
}

void CPurchaseAbortReasonWindow::OnCancel() { CloseWithResult(this, 2); }

bool CPurchaseAbortReasonWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using W = CPurchaseAbortReasonWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK, &W::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_add", htmlayout::BUTTON_CLICK, &W::OnAdd),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CPurchaseAbortReasonWindow);
