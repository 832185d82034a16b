/*
 * Moves service cases on from status 0, to 1 for closing or to 3 when cancelled, and adds handling
 * notes, which leave the status alone. The status handlers fill a CaseStatusChange with the ids,
 * the expected old status and the new one, then check Settled before they use the changed and
 * stale ids of the outcome. The note takes its own path through change_outcome::RunLoggedChange.
 */
#include "aftersales/servicecase_handle/servicecase_handle_window.h"

#include <soci/soci.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "app/common/change_outcome.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/events.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;


CServiceCaseHandleWindow::CServiceCaseHandleWindow() : CServiceCaseListWindow(case_list::HandlingKind()) {}

const WindowClassRegistration& CServiceCaseHandleWindow::Registration() {
  static const WindowClassRegistration r{"ServiceCaseHandleWindow", "CServiceCaseHandleWindow",
                                         L"sales_service/servicescase/servicecase_handle.html", L"事务处理", 800, 600,
                                         0x12CC0000, 0x52CC0000, 0};
  return r;
}

bool CServiceCaseHandleWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CServiceCaseHandleWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append", BUTTON_CLICK, &W::OnAppendHandling),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancelCase),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSubmitForClosing),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CServiceCaseListWindow::HandleEvent(he, group, prm);
}

// Takes all marked rows in one change. If the outcome holds 5 and 9 as changed and 8 as stale,
// rows 5 and 9 leave the list and 8 is reported.
void CServiceCaseHandleWindow::OnSubmitForClosing() {
  const auto rows = MarkedRows();
  if (rows.empty()) return Tell(L"请选择要审核的事务！");
  case_list::CaseStatusChange c;
  for (const element& r : rows) c.ids.push_back(RowId(r));
  c.from = 0;
  c.to = 1;
  // Starts with a comma because it extends a SET list; the time is the server's clock, not the
  // client's.
  c.extraSet = ", ToConfirmTime=NOW()";
  c.entryText = L"事务转入审核";
  c.logText = L"事务转入审核";
  const case_list::CaseStatusOutcome r = case_list::ChangeCaseStatus(c);
  if (!Settled(r)) return;
  ClearDetailTexts();
  RemoveRows(r.changed);
  TellStale(r.stale);
}

void CServiceCaseHandleWindow::OnCancelCase() {
  const element row = FirstMarkedRow();
  if (!row) return;
  case_list::CaseStatusChange c;
  c.ids = {RowId(row)};
  c.from = 0;
  c.to = 3;
  c.logText = L"取消事务";
  const case_list::CaseStatusOutcome r = case_list::ChangeCaseStatus(c);
  if (!Settled(r)) return;
  // For a stale case the user gets the message and the list is not reloaded.
  if (TellStale(r.stale)) return;
  RefreshList();
}

void CServiceCaseHandleWindow::OnAppendHandling() {
  const element row = FirstMarkedRow();
  if (!row) return;
  const int id = RowId(row);
  std::wstring note;
  if (RunWindowModalByName("AppendHandleWindow", hwnd(), &note, nullptr) != 1) return;
  const std::wstring entry = case_list::HandlingEntryNow(note);
  std::wstring refused;
  // The entry and its log line go together or not at all; a lost reply is read back
  // from that log line.
  const change_outcome::Told told = change_outcome::RunLoggedChange(
      hwnd(), "case handling note", "g_services_caselog",
      [&] {
        ExecuteSql("servicescase_append_handleinfo", {entry, id});
        // A failed log insert is reported only by the return value; the throw makes it fail the
        // whole change.
        if (!SalesServiceUtils::InsertServiceCaseLog(id, L"追加处理:" + note)) throw std::runtime_error("case log");
        // Has to come after the insert, as the log row it notes must exist by then.
        change_outcome::NoteLogRow();
        return std::wstring();
      },
      {L"处理信息已追加", L"网络中断，处理信息未追加，已重新连接，请重试", case_list::kNetworkErrorText}, refused);
  // Any other outcome reloads the detail.
  if (told == change_outcome::Told::kNotDone) return;
  // The detail shows what the server holds.
  ShowCaseDetail();
}

QV_REGISTER_WINDOW(CServiceCaseHandleWindow);
