/*
 * Changes the logistics company and freight of one or more purchase returns and brings the
 * caller's list up to date. OnCreate copies the parameter and shows its current values; OnSave
 * reads the controls, finds the caller's rows of these returns and sends the change through
 * SaveLogistic. What happens next depends on the outcome: the rows are rewritten, the caller's
 * list is refreshed, or the window stays open or closes with 2.
 */
#include "purchase/purchase_return_logistic/purchase_return_logistic_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/common/purchase_return_actions.h"
#include "purchase/purchase_order/purchase_order_text.h"

using htmlayout::dom::element;

const WindowClassRegistration& CPurchaseReturnLogisticWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseReturnLogisticWindow", "CPurchaseReturnLogisticWindow",
                                         L"purchase/purchase_return/purchase_return_logistic.html", L"修改物流",
                                         300, 300, 0x928C0000, 0x928C0000, 0};
  return r;
}

CPurchaseReturnLogisticWindow::~CPurchaseReturnLogisticWindow() { param_.ReturnList = element(); }

void CPurchaseReturnLogisticWindow::OnCreate(void* param) {
  // Without a parameter param_ keeps its defaults. The ids behind OrderIDs are read only in
  // OnSave, so that list has to live as long as the window.
  if (const auto* p = static_cast<const PurchaseReturnLogisticParam*>(param)) param_ = *p;
  if (const element sel = FindCtrl(this, "#sel_logistic")) sel.set_value(json::value(param_.LogisticID));
  SetCtrlText(this, "#edt_postage", param_.PostageFee);
}

bool CPurchaseReturnLogisticWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseReturnLogisticWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPurchaseReturnLogisticWindow::OnCancel() { CloseWithResult(this, 2); }

void CPurchaseReturnLogisticWindow::OnSave() {
  const element sel = FindCtrl(this, "#sel_logistic");
  const int logistic = sel ? ElementValueInt(sel, 0) : 0;
  // With no company chosen (value 0) the caption stays empty, so the log text ends at its colon
  // and the rows' company cell is blanked.
  std::wstring caption;
  if (sel && logistic != 0)
    if (const element shown = sel.find_first(L"caption")) caption = shown.text();
  std::wstring postage = Trim(GetCtrlText(this, "#edt_postage", L""));
  if (postage.empty()) postage = L"0.0";
  const std::vector<int> ids = param_.OrderIDs ? *param_.OrderIDs : std::vector<int>();
  std::vector<std::pair<int, element>> shown;
  // Pairs each id with its row in the caller's list. All ids are saved, but only those with a row
  // are logged and redrawn: with ids 5 and 7 and a row for 7 alone, logged holds just 7.
  for (int id : ids)
    if (param_.ReturnList)
      if (const element row = param_.ReturnList.find_first(L"tr[rec_id=\"" + std::to_wstring(id) + L"\"]"))
        shown.emplace_back(id, row);
  std::vector<int> logged;
  for (const auto& [id, row] : shown) logged.push_back(id);
  const purchase_return_actions::ActionResult r =
      purchase_return_actions::SaveLogistic(ids, logistic, postage, logged, L"修改退货单物流为：" + caption);
  // A refusal comes with its own message and is handled before the guarded outcome is looked at;
  // the window stays open for a correction.
  if (!r.refused.empty()) {
    purchase_text::Tell(hwnd(), r.refused);
    return;
  }
  switch (change_outcome::Tell(hwnd(), r.guarded,
                               {L"修改成功", L"网络中断，物流未修改，已重新连接，请重新保存", L"修改失败"})) {
    case change_outcome::Told::kDone:
      break;
    case change_outcome::Told::kNotDone:
      // With readBack set the user can save again from the open window; otherwise the failure ends
      // it with 2.
      if (r.guarded.readBack) return;
      CloseWithResult(this, 2);
      return;
    case change_outcome::Told::kUnknown:
      // The caller's rows are read again rather than written from what was sent.
      if (param_.ReturnList) param_.ReturnList.xcall("refresh", {});
      CloseWithResult(this, 1);
      return;
  }
  // The rows change only once the server has them.
  for (const auto& [id, row] : shown) {
    if (const element cell = row.find_first(L"td[field=LogisticName]")) cell.set_text(caption);
    row.set_attribute(L"data-LogisticID", std::to_wstring(logistic));
    row.set_attribute(L"data-PostageFee", postage);
  }
  // The success message is shown here only when readBack is not set.
  if (!r.guarded.readBack) purchase_text::Tell(hwnd(), L"修改成功");
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CPurchaseReturnLogisticWindow);
