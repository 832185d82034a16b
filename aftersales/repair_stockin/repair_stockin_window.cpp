/*
 * Moves the first checked order on to the stock-in dialog or back to review. Both actions take
 * their row from UnfrozenSelection, so a missing or frozen order goes no further. They differ
 * afterwards: a stock-in reloads the whole list, while a rejection takes out just the one row.
 */
#include "aftersales/repair_stockin/repair_stockin_window.h"

#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/repair_utils/repair_ops.h"

using htmlayout::dom::element;

CRepairStockinWindow::CRepairStockinWindow() : CRepairListWindow(repair_list::StockinKind()) {}

const WindowClassRegistration& CRepairStockinWindow::Registration() {
  static const WindowClassRegistration r{"RepairStockinWindow", "CRepairStockinWindow",
                                         L"sales_service/repair/repair_stockin.html", L"保修入库", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

bool CRepairStockinWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairStockinWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_stockin", BUTTON_CLICK, &W::OnStockin),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_stockin_cancel", MENU_ITEM_CLICK, &W::OnRejectCheck),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CRepairListWindow::HandleEvent(he, group, prm);
}

// An empty element means refusal, and both callers then return silently because the freeze message
// has already been shown here. A row without a positive rec_id is treated like no row at all.
element CRepairStockinWindow::UnfrozenSelection() {
  const element row = SelectedRow();
  if (!row || row.get_attribute_int(L"rec_id", 0) <= 0) return element();
  if (row.get_attribute_int(L"data-bFreeze", 0) != 0) {
    Tell(L"保修单已冻结:" + std::wstring(row.get_attribute(L"data-FreezeMsg", L"")));
    return element();
  }
  return row;
}

void CRepairStockinWindow::OnStockin() {
  const element row = UnfrozenSelection();
  if (!row) return;
  json::value params = json::value::make_map();
  params.set_item("repair_id", json::value(row.get_attribute_int(L"rec_id", 0)));
  // The dialog reads "repair_id" from this map. It returns 1 after a stock-in and also when the
  // outcome is unknown, so the refreshed list is what shows the real state; after a cancel it
  // returns 2 and the list stays as it is.
  if (RunWindowModalByName("RepairStockinOpWindow", hwnd(), &params, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

void CRepairStockinWindow::OnRejectCheck() {
  const element row = UnfrozenSelection();
  if (!row) return;
  std::wstring reason;
  if (!PromptText(reason, L"请输入保修单驳回审核原因:", hwnd(), L"输入保修单驳回审核原因", L"", kPromptLine, nullptr))
    return;
  reason = ::Trim(reason);
  if (reason.empty()) return Tell(L"保修单驳回审核原因为空!");
  if (!Succeeded(RepairUtils::RejectRepairCheck(row.get_attribute_int(L"rec_id", 0), reason))) return;
  // The row is const, so a copy of the handle, which refers to the same DOM element, is used to
  // destroy it. This must come after the service call, which still reads rec_id from the row.
  element(row).destroy();
  ClearDetails();
  TellDone(L"保修单驳回审核成功!");
}

QV_REGISTER_WINDOW(CRepairStockinWindow);
