/*
 * The caller's map is both input and output: OnCreate reads the texts and list numbers from it,
 * and OnSave puts the answers into it. An unusable map is turned into a null pointer, which the
 * save and add handlers test first. OnAdd lets the user pick or create an entry elsewhere, then
 * reloads the list and selects it. The window closes with 1 after saving and 2 after cancelling.
 */
#include "orders/trade_cancel_choose_reason/trade_cancel_reason_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "services/basic_tools/pickers.h"

using htmlayout::dom::element;

namespace {

// The list of one type; the type travels as a bound value.
const char kListSql[] = "SELECT RecID, ListValue FROM g_cfg_otherlist WHERE ListType=:ListType";
// The list kind whose answers also decide the print marks of a taken-back order.
const int kRevertCheckKind = 8;

// Numbers that are not held as integers go through ValueToInt, with 0 as the fallback.
int IntItem(const json::value& map, const char* key) {
  const json::value v = map.get_item(key);
  return v.is_int() ? v.get(0) : ValueToInt(v, 0);
}

}  // namespace

const WindowClassRegistration& CTradeCancelReasonWindow::Registration() {
  static const WindowClassRegistration r{"TradeCancelReasonWindow", "CTradeCancelReasonWindow",
                                         L"trade/trade_check/trade_cancel_choose_reason.html", L"选择取消订单原因",
                                         550, 200, 0x92C80000, 0x92C80000, 0};
  return r;
}

void CTradeCancelReasonWindow::OnCreate(void* param) {
  // The cast cannot check the type, so the caller must pass a json::value pointer or null.
  map_ = static_cast<json::value*>(param);
  if (map_ && !map_->is_map()) map_ = nullptr;
  if (!map_) {
    ShowMessage(false, L"无效的传入参数,请重新打开该界面!", hwnd());
    // Posted, not sent, so the window closes only once the message loop gets to it, after OnCreate
    // has returned.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  SetTitle(map_->get_item("title").to_string().c_str());
  SetCtrlText(this, "#td_tip", map_->get_item("tip").to_string());
  const int listType = IntItem(*map_, "listtype");
  // Without a valid list number nothing is bound, and the print mark options stay as the page has
  // them.
  if (listType < 1) return;
  if (element list = FindCtrl(this, "#sel_item"))
    list.xcall("bind_select", {json::value(kListSql), json::value(listType)});
  if (IntItem(*map_, "octype") == kRevertCheckKind) RemoveCtrlAttr(this, "#chk_options", L"nodisplay");
}

void CTradeCancelReasonWindow::OnSave() {
  if (!map_) return;
  const element list = FindCtrl(this, "#sel_item");
  // The reason is the text shown in the list's caption, not the id of the entry.
  const element caption = list ? list.find_first(L":root > caption") : element();
  const std::wstring reason = caption ? caption.text() : std::wstring();
  if (reason.empty()) {
    ShowMessage(false, L"未选择项或输入为空!", hwnd());
    return;
  }
  map_->set_item("reason", json::value(reason));
  // Both marks are written for every kind, as 0 or 1, so the caller finds them even when the
  // options were not revealed.
  map_->set_item("bclearexpress", json::value(GetCtrlBool(this, "#chk_bclear_express_printstatus") ? 1 : 0));
  map_->set_item("bclearsendbill", json::value(GetCtrlBool(this, "#chk_bclear_sendbill_printstatus") ? 1 : 0));
  CloseWithResult(this, 1);
}

void CTradeCancelReasonWindow::OnAdd() {
  if (!map_) return;
  const int kind = IntItem(*map_, "octype");
  if (kind <= 0) ShowMessage(false, L"无效的选择类别!", hwnd());
  // The picker goes by octype, while the list itself is bound by listtype.
  const int recId = BasicTools::SelectOtherConfigValue(kind, hwnd());
  element list = FindCtrl(this, "#sel_item");
  if (!list) return;
  // The reload comes first, so that a newly added entry is in the list before it is selected.
  list.xcall("refresh", {});
  // A new entry is chosen at once; without one nothing is.
  list.set_value(recId > 0 ? json::value(recId) : json::value());
}

// Closes without touching the map.
void CTradeCancelReasonWindow::OnCancel() {
  CloseWithResult(this, 2);
}

bool CTradeCancelReasonWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using W = CTradeCancelReasonWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK, &W::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_add", htmlayout::BUTTON_CLICK, &W::OnAdd),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeCancelReasonWindow);
