/*
 * Lists repairs waiting to be shipped back and acts on the selected one, on top of the shared
 * repair list frame, which receives the events this window's own map leaves unhandled. Editing,
 * shipping and rejecting pass through UnfrozenSelection, so a frozen order stops with its freeze
 * message. Shipping and rejecting remove the row once the RepairUtils call has succeeded, while
 * editing runs a modal window and rereads the list when that returns 1.
 */
#include "aftersales/repair_stockout/repair_stockout_window.h"

#include "aftersales/repair_query/repair_query_window.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/repair_utils/repair_ops.h"

using htmlayout::dom::element;

CRepairStockoutWindow::CRepairStockoutWindow() : CRepairListWindow(repair_list::StockoutKind()) {}

const WindowClassRegistration& CRepairStockoutWindow::Registration() {
  static const WindowClassRegistration r{"RepairStockoutWindow", "CRepairStockoutWindow",
                                         L"sales_service/repair/repair_stockout.html", L"保修发货", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

bool CRepairStockoutWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairStockoutWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_sendinfo", BUTTON_CLICK, &W::OnModifySendInfo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print_exress", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_send", BUTTON_CLICK, &W::OnSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_revert_to_handle", MENU_ITEM_CLICK, &W::OnRevertToHandle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_unsf_manual", MENU_ITEM_CLICK, &W::OnEndSFWait),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CRepairListWindow::HandleEvent(he, group, prm);
}

element CRepairStockoutWindow::UnfrozenSelection() {
  const element row = SelectedRow();
  // A row whose rec_id is missing, zero or negative counts as no selection and is passed over
  // without a message.
  if (!row || row.get_attribute_int(L"rec_id", 0) <= 0) return element();
  if (row.get_attribute_int(L"data-bFreeze", 0) != 0) {
    Tell(L"保修单已冻结:" + std::wstring(row.get_attribute(L"data-FreezeMsg", L"")));
    return element();
  }
  return row;
}

void CRepairStockoutWindow::OnModifySendInfo() {
  const element row = SelectedRow();
  if (!row || row.get_attribute_int(L"rec_id", 0) <= 0) return;
  // Tested before the freeze check, so an order that is both in screening and frozen gets the
  // screening message.
  if (row.get_attribute_int(L"data-bSFManual", 0) == 1) return Tell(L"不能修改该保修单:处于顺丰人工筛单确认中!");
  if (!UnfrozenSelection()) return;
  int repairId = row.get_attribute_int(L"rec_id", 0);
  // The modal window receives the address of this local, which stays alive because the call
  // returns after the window has closed.
  if (RunWindowModalByName("RepairStockoutOpWindow", hwnd(), &repairId, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

void CRepairStockoutWindow::OnPrint() { repair_query::ConfirmAndPrintWaybill(SelectedId(), hwnd()); }

void CRepairStockoutWindow::OnSend() {
  const element row = UnfrozenSelection();
  if (!row) return;
  if (!Succeeded(RepairUtils::StockoutRepair(row.get_attribute_int(L"rec_id", 0)))) return;
  // The row is const, so destroy is called on a copy of the handle, which refers to the same list
  // row.
  element(row).destroy();
  ClearDetails();
  TellDone(L"操作成功!");
}

void CRepairStockoutWindow::OnRevertToHandle() {
  const element row = UnfrozenSelection();
  if (!row) return;
  std::wstring reason;
  if (!PromptText(reason, L"请输入保修单驳回处理原因:", hwnd(), L"输入保修单驳回处理原因", L"", kPromptLine, nullptr))
    return;
  // Trimming comes before the empty check, so a reason of blanks is refused, and the trimmed text
  // is what gets sent.
  reason = ::Trim(reason);
  if (reason.empty()) return Tell(L"保修单驳回处理原因为空!");
  if (!Succeeded(RepairUtils::RejectRepairHandling(row.get_attribute_int(L"rec_id", 0), reason))) return;
  element(row).destroy();
  ClearDetails();
  TellDone(L"保修单驳回处理成功!");
}

void CRepairStockoutWindow::OnEndSFWait() { EndManualWait(3); }

QV_REGISTER_WINDOW(CRepairStockoutWindow);
