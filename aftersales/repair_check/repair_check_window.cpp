#include "aftersales/repair_check/repair_check_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/repair_utils/repair_openers.h"
#include "services/repair_utils/repair_ops.h"

using htmlayout::dom::element;

CRepairCheckWindow::CRepairCheckWindow() : CRepairListWindow(repair_list::CheckKind()) {}

const WindowClassRegistration& CRepairCheckWindow::Registration() {
  static const WindowClassRegistration r{"RepairCheckWindow", "CRepairCheckWindow",
                                         L"sales_service/repair/repair_check.html", L"保修审核", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

bool CRepairCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairCheckWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_check_pass", BUTTON_CLICK, &W::OnCheckPass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_chg_repair", MENU_ITEM_CLICK, &W::OnChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_repair_cancel", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_unsf_manual", MENU_ITEM_CLICK, &W::OnEndSFWait),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CRepairListWindow::HandleEvent(he, group, prm);
}

void CRepairCheckWindow::OnCheckPass() {
  const int id = SelectedId();
  if (id <= 0) return;
  if (!Succeeded(RepairUtils::CheckRepair(id))) return;
  TellDone(L"审核保修单成功!");
  if (list_) list_.xcall("refresh", {});
}

void CRepairCheckWindow::OnChange() {
  const element row = SelectedRow();
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id <= 0) return;
  if (row.get_attribute_int(L"data-bSFManual", 0) == 1) {
    Tell(L"不能修改该保修单:处于顺丰人工筛单确认中!");
    return;
  }
  if (row.get_attribute_int(L"data-bFreeze", 0) != 0) {
    Tell(L"保修单已冻结:" + std::wstring(row.get_attribute(L"data-FreezeMsg", L"")));
    return;
  }
  if (!RepairUtils::OpenRepairNew(hwnd(), 2, id, L"修改保修单")) return;
  try {
    RedrawRow(row, id);
    BindDetails(id, false);
  } catch (const std::exception&) {
    Tell(L"查询异常!");
  }
}

void CRepairCheckWindow::OnCancel() {
  const element row = SelectedRow();
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id <= 0) return;
  std::wstring reason;
  if (!PromptText(reason, L"请输入取消保修单原因:", hwnd(), L"输入取消保修单原因", L"", kPromptLine, nullptr)) return;
  reason = ::Trim(reason);
  if (reason.empty()) {
    Tell(L"取消原因为空!");
    return;
  }
  if (!Succeeded(RepairUtils::CancelRepair(id, reason))) return;
  element(row).destroy();
  ClearDetails();
  TellDone(L"取消保修单成功!");
}

void CRepairCheckWindow::OnEndSFWait() { EndManualWait(0); }

QV_REGISTER_WINDOW(CRepairCheckWindow);
