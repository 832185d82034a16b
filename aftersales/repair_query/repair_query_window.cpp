/*
 * Adds the revert, waybill print and screening actions to the shared repair list. When the row
 * menu opens, the checked row's status picks the one revert item to enable. A click on a revert
 * item carries a revert_type, which chooses the RepairUtils call made once the user has typed a
 * reason, and the list is refreshed only if that call succeeds. Printing asks the server for the
 * order's current flag instead of relying on the row, and it is a free function so that another
 * window can use it too.
 */
#include "aftersales/repair_query/repair_query_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/repair_utils/repair_batch.h"
#include "services/repair_utils/repair_ops.h"

using htmlayout::dom::element;

namespace repair_query {

namespace {
// Ties an order status to its revert type, menu selector and service call. RevertItemFor reads
// only the status and the selector. OnRevert holds the same type and call pairs, and
// OnQueryMenuStates lists the same selectors, so a new step has to be entered in all three places.
struct Revert {
  int status;
  const char* type;
  const char* item;
  ServiceOpResult (*op)(int, const std::wstring&);
};
constexpr Revert kReverts[] = {
    {0, "to_cancel", "#menu_revert_to_cancel", &RepairUtils::CancelRepair},
    {1, "to_check", "#menu_revert_to_check", &RepairUtils::RejectRepairCheck},
    {2, "to_stockin", "#menu_revert_to_stockin", &RepairUtils::RejectRepairStockin},
    {3, "to_handle", "#menu_revert_to_handle", &RepairUtils::RejectRepairHandling},
    {4, "to_stockout", "#menu_revert_to_stockout", &RepairUtils::RejectRepairStockout},
};
}  // namespace

// Status 3, for example, matches the fourth entry and gives "#menu_revert_to_handle". A status
// outside 0 to 4 matches nothing and gives nullptr, so the caller must test the result before
// using it as a selector.
const char* RevertItemFor(int repairStatus) {
  for (const Revert& r : kReverts)
    if (r.status == repairStatus) return r.item;
  return nullptr;
}

}  // namespace repair_query

CRepairQueryWindow::CRepairQueryWindow() : CRepairListWindow(repair_list::QueryKind()) {}

const WindowClassRegistration& CRepairQueryWindow::Registration() {
  static const WindowClassRegistration r{"RepairQueryWindow", "CRepairQueryWindow",
                                         L"sales_service/repair/repair_query.html", L"保修查询", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

bool CRepairQueryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairQueryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#repair_list > tr", POPUP_REQUEST, &W::OnQueryMenuStates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "li[revert_type]", MENU_ITEM_CLICK, &W::OnRevert),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_print_exress", MENU_ITEM_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_unsf_manual", MENU_ITEM_CLICK, &W::OnEndSFWait),
      {},
  };
  // This window's map is tried first, and the base frame gets the event only when that yields
  // false. That is why OnQueryMenuStates returns false even though it has done its work.
  return DispatchEventMap(this, map, he, group, prm) || CRepairListWindow::HandleEvent(he, group, prm);
}

bool CRepairQueryWindow::OnQueryMenuStates(const element&, void*) {
  constexpr unsigned kDisabled = htmlayout::STATE_DISABLED;
  const element row = SelectedRow();
  const int status = row ? row.get_attribute_int(L"data-RepairStatus", 0) : 0;
  // All five items are disabled before one is enabled; otherwise the item enabled for the
  // previously checked row would still be active for this one.
  for (const char* item : {"#menu_revert_to_cancel", "#menu_revert_to_check", "#menu_revert_to_stockin",
                           "#menu_revert_to_handle", "#menu_revert_to_stockout"})
    SetCtrlState(this, item, kDisabled, 0);
  if (const char* item = repair_query::RevertItemFor(status)) SetCtrlState(this, item, 0, kDisabled);
  // Only the value 1 on a checked row enables the item. The two state arguments are what to set
  // and what to clear, so they swap between the two cases.
  const bool sfWait = row && row.get_attribute_int(L"data-bSFManual", 0) == 1;
  SetCtrlState(this, "#menu_unsf_manual", sfWait ? 0 : kDisabled, sfWait ? kDisabled : 0);
  return false;  // the frame sets the freeze items next, and the menu opens
}

// Returns true on every path, so a refused or abandoned revert also counts as handled.
bool CRepairQueryWindow::OnRevert(const element& he, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const element item = p && p->he ? p->he : he;
  const element row = SelectedRow();
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id <= 0) return true;
  // Tested before the prompt, so nobody types a reason for an order that cannot be reverted. The
  // flag and its message come from the row's attributes, as they were when the list was loaded.
  if (row.get_attribute_int(L"data-bFreeze", 0) != 0) {
    Tell(L"保修单已冻结:" + std::wstring(row.get_attribute(L"data-FreezeMsg", L"")));
    return true;
  }
  const std::wstring type = item.get_attribute(L"revert_type", L"");
  ServiceOpResult (*op)(int, const std::wstring&) = nullptr;
  // "to_check", for example, selects RejectRepairCheck. A type found in none of the pairs leaves
  // op null, and the click then ends without a prompt.
  for (const auto& r : {std::pair{L"to_cancel", &RepairUtils::CancelRepair},
                        std::pair{L"to_check", &RepairUtils::RejectRepairCheck},
                        std::pair{L"to_stockin", &RepairUtils::RejectRepairStockin},
                        std::pair{L"to_handle", &RepairUtils::RejectRepairHandling},
                        std::pair{L"to_stockout", &RepairUtils::RejectRepairStockout}})
    if (type == r.first) op = r.second;
  if (!op) return true;
  std::wstring reason;
  if (!PromptText(reason, L"请输入保修单驳回原因:", hwnd(), L"输入保修单驳回原因", L"", kPromptLine, nullptr))
    return true;
  // Trimming comes before the empty test so that a reason made only of blanks is refused as well.
  reason = ::Trim(reason);
  if (reason.empty()) {
    Tell(L"保修单驳回原因为空!");
    return true;
  }
  if (!Succeeded(op(id, reason))) return true;
  if (list_) list_.xcall("refresh", {});
  TellDone(L"保修单驳回成功!");
  return true;
}

void repair_query::ConfirmAndPrintWaybill(int id, win::HWND owner) {
  if (id <= 0) return;
  try {
    bool found = false;
    int sfManual = 0;
    // The flag is the second column, hence index 1. The found flag tells a missing order from an
    // existing one whose bSFManual is 0, since sfManual is 0 in both cases.
    ForEachServerRow(
        "SELECT RepairStatus, bSFManual FROM g_repair_list WHERE RepairID=:RepairID",
        [&](const soci::row& r) {
          found = true;
          sfManual = static_cast<int>(db::CellInt(r, 1));
          return false;
        },
        {id});
    if (!found) {
      ShowMessage(false, L"不存在的保修单!", owner);
      return;
    }
    if (sfManual == 1) {
      ShowMessage(false, L"不能打印该保修单:处于顺丰人工筛单确认中!", owner);
      return;
    }
  } catch (const std::exception&) {
    // Unchecked, the order might be printed while it waits for the screening.
    ShowMessage(true, L"打印确认发生异常!", owner);
    // Leaving here makes a failed query block the print: PrintRepairWaybills is reached only after
    // the row was read and its flag was not 1.
    return;
  }
  RepairUtils::PrintRepairWaybills({id}, owner);
}

void CRepairQueryWindow::OnPrint() { repair_query::ConfirmAndPrintWaybill(SelectedId(), hwnd()); }

void CRepairQueryWindow::OnEndSFWait() { EndManualWait(-1); }

QV_REGISTER_WINDOW(CRepairQueryWindow);
