/*
 * Edits where and how one repair is shipped back, opened modally with the address of the repair
 * id. OnCreate copies the id and binds the form, and OnSave checks the fields, collects them once
 * and writes them inside a guarded transaction on the locked order. The same value list serves the
 * update and the read-back that tells whether the values arrived. The window closes with 1 when
 * the change was stored or may have been, so the caller rereads its list, and with 2 on cancel or
 * a bad id.
 */
#include "aftersales/repair_stockout_op/repair_stockout_op_window.h"

#include <exception>

#include "aftersales/repair_new/repair_new_window.h"
#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

// Cuts blanks, tabs and line ends from both ends. For " ab " the first kept index is 1 and the
// last is 2, so substr(1, 2) gives "ab"; a text of blanks alone gives an empty string.
std::wstring TrimmedForCheck(const std::wstring& s) {
  const wchar_t* ws = L" \t\r\n";
  const auto b = s.find_first_not_of(ws);
  if (b == std::wstring::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// An editable region dropdown answers with what it shows.
std::wstring ShownRegion(const element& dropdown) {
  // The caption comes first because it holds the text on display; the element's value is the
  // fallback when there is no caption.
  if (!dropdown) return {};
  if (const element caption = dropdown.find_first(L":root > caption")) return caption.text();
  return ElementValueText(dropdown, L"");
}

}  // namespace

const WindowClassRegistration& CRepairStockoutOpWindow::Registration() {
  // CRepairStockoutWindow opens this window by the first name, so the two strings must change
  // together.
  static const WindowClassRegistration r{"RepairStockoutOpWindow", "CRepairStockoutOpWindow",
                                         L"sales_service/repair/repair_stockout_op.html", L"保修发货", 600, 500,
                                         0x12000000, 0x12000000, 0};
  return r;
}

void CRepairStockoutOpWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#div_allinfo");
  // The id is copied at once, so the caller's variable is not needed later. A null param becomes 0
  // and is refused just below.
  repairId_ = param ? *static_cast<const int*>(param) : 0;
  if (repairId_ < 1 || !form_) {
    ShowMessage(false, L"无效的传入参数!", hwnd());
    return CloseWithResult(this, 2);
  }
  try {
    form_.xcall("bind", {json::value("repair_stockout_bind_stockout_info"), json::value(repairId_)});
    repair_new::RecascadeRegions(FindCtrl(this, "#pcd1"));
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), hwnd());
  }
}

bool CRepairStockoutOpWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRepairStockoutOpWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Stops at the first refusal, so the user sees one message at a time. An id control without a
// usable value reads as 0 and fails the "< 1" test.
bool CRepairStockoutOpWindow::Checks() {
  const auto refuse = [this](const wchar_t* text) {
    ShowMessage(false, text, hwnd());
    return false;
  };
  if (GetCtrlInt(this, "[field=RcvWarehouseID]", 0) < 1) return refuse(L"收发仓库不能为空!");
  if (GetCtrlInt(this, "[field=ToLogisticID]", 0) < 1) return refuse(L"发货物流不能为空!");
  // Trimmed for the checks only: the texts are saved as entered.
  if (TrimmedForCheck(GetCtrlText(this, "[field=ToName]")).empty()) return refuse(L"收件人姓名不能为空!");
  if (TrimmedForCheck(GetCtrlText(this, "[field=ToTel]")).empty()) return refuse(L"收件人电话不能为空!");
  if (TrimmedForCheck(GetCtrlText(this, "[field=ToAdr]")).empty()) return refuse(L"收件人地址不能为空!");
  return true;
}

// The state is read on the locked row and the update matches it once more, so an
// order shipped or screened meanwhile is never written.
void CRepairStockoutOpWindow::OnCancel() { CloseWithResult(this, 2); }

void CRepairStockoutOpWindow::OnSave() {
  if (!form_ || !Checks()) return;
  const auto text = [this](const char* field) {
    return qv::WideToUtf8(GetCtrlText(this, (std::string("[field=") + field + "]").c_str()));
  };
  const auto region = [this](const char* field) {
    const std::wstring shown = ShownRegion(FindCtrl(this, (std::string("[field=") + field + "]").c_str()));
    return qv::WideToUtf8(shown == L"无" ? std::wstring() : shown);  // the empty region's option
  };
  // The order of the values matters: it follows the placeholders of the read-back query below,
  // with the repair id last for the WHERE clause. A new column has to be added at the same place
  // in the list and in both statements.
  const db::SqlValues sent{GetCtrlInt(this, "[field=RcvWarehouseID]", 0), text("ToName"), text("ToTel"),
                           GetCtrlInt(this, "[field=ToLogisticID]", 0), text("ToPostID"), region("ToProvince"),
                           region("ToCity"), region("ToTown"), text("ToZip"), text("ToAdr"), text("ToRemark"),
                           repairId_};
  const wchar_t* refusal = nullptr;  // told once the row is released
  const db::GuardedResult g = db::GuardedChange(
      "repair ship-back info",
      [&] {
        // Cleared on entry so that a refusal from an earlier run of this body cannot outlive it.
        refusal = nullptr;
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        bool found = false;
        int status = -1, sfManual = 0;
        // FOR UPDATE keeps the row locked until the transaction ends, so the status and the
        // screening flag cannot change between this check and the update.
        ForEachRow(
            "SELECT RepairStatus, bSFManual FROM g_repair_list WHERE RepairID=:RepairID FOR UPDATE", s,
            [&](const soci::row& r) {
              found = true;
              status = static_cast<int>(db::CellInt(r, 0));
              sfManual = static_cast<int>(db::CellInt(r, 1));
              return false;
            },
            {repairId_});
        if (!found)
          refusal = L"不存在的保修单!";
        else if (status != 3)
          refusal = L"保修单状态发生变更!";
        else if (sfManual == 1)
          refusal = L"不能修改该保修单:处于顺丰人工筛单确认中!";
        // Leaves before Commit, so a refused order is not written.
        if (refusal) return;
        ExecuteWithValues(s, GetCatalogSql("repair_stockout_modify_toinfo"), sent);
        guard.Commit();
      },
      // Stored, the order holds every value sent.
      [&] {
        return change_outcome::HasRow(
            "SELECT 1 FROM g_repair_list WHERE RcvWarehouseID=:RcvWarehouseID AND ToName=:ToName AND ToTel=:ToTel "
            "AND ToLogisticID=:ToLogisticID AND ToPostID=:ToPostID AND ToProvince=:ToProvince AND ToCity=:ToCity AND "
            "ToTown=:ToTown AND ToZip=:ToZip AND ToAdr=:ToAdr AND ToRemark=:ToRemark AND RepairID=:RepairID",
            sent);
      });
  // A refusal counts only if the read-back did not find the values stored; otherwise the save is
  // treated as done.
  if (refusal && !g.readBack) return ShowMessage(false, refusal, hwnd());
  // The window stays open with the entered data. When reconnecting failed as well, no further
  // message is added here.
  if (g.outcome == db::GuardedOutcome::kFailed && !g.readBack) {
    if (!g.reconnectFailed) ShowMessage(true, L"修改发货信息发生异常!", hwnd());
    return;
  }
  switch (change_outcome::Tell(hwnd(), g,
                               {L"修改发货信息成功!", L"网络中断，发货信息未保存，已重新连接，请重新保存", L""})) {
    case change_outcome::Told::kDone:
      if (!g.readBack) ShowMessage(false, L"修改发货信息成功!", hwnd());
      break;
    // Not saved: the window stays open so the user can press save again without retyping.
    case change_outcome::Told::kNotDone:
      return;
    case change_outcome::Told::kUnknown:
      // Perhaps stored: the caller's list is read again.
      break;
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CRepairStockoutOpWindow);
