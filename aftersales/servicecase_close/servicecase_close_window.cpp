/*
 * Turns the marked rows of a case list into status changes. Both handlers collect the marked ids,
 * describe the move in a CaseStatusChange and leave the work to ChangeCaseStatus, going on only if
 * Settled accepts the outcome. The list itself and its rows come from the base window, which also
 * receives the events that the two buttons here do not take. Closing moves cases from 1 to 2,
 * rejecting from 1 back to 0.
 */
#include "aftersales/servicecase_close/servicecase_close_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;


CServiceCaseCloseWindow::CServiceCaseCloseWindow() : CServiceCaseListWindow(case_list::ClosingKind()) {}

const WindowClassRegistration& CServiceCaseCloseWindow::Registration() {
  static const WindowClassRegistration r{"ServiceCaseCloseWindow", "CServiceCaseCloseWindow",
                                         L"sales_service/servicescase/servicecase_close.html", L"事务关闭", 800, 600,
                                         0x12CC0000, 0x52CC0000, 0};
  return r;
}

bool CServiceCaseCloseWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CServiceCaseCloseWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rebut", BUTTON_CLICK, &W::OnRejectToHandling),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnCloseCases),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CServiceCaseListWindow::HandleEvent(he, group, prm);
}

void CServiceCaseCloseWindow::OnCloseCases() {
  const auto rows = MarkedRows();
  if (rows.empty()) return;
  case_list::CaseStatusChange c;
  for (const element& r : rows) c.ids.push_back(RowId(r));
  c.from = 1;
  c.to = 2;
  c.extraSet = ", ConfirmTime=NOW()";
  c.entryText = L"事务关闭";
  c.entryPerCase = true;
  c.logText = L"事务关闭";
  const case_list::CaseStatusOutcome r = case_list::ChangeCaseStatus(c);
  if (!Settled(r)) return;
  ClearDetailTexts();
  // Only the ids reported as changed leave the list; the stale ones are reported to the user
  // separately.
  RemoveRows(r.changed);
  TellStale(r.stale);
}

void CServiceCaseCloseWindow::OnRejectToHandling() {
  const auto rows = MarkedRows();
  if (rows.empty()) return;
  // One reason is stored for all marked cases, so with two or more the user must agree first.
  // Answering no, or cancelling the prompt below, changes nothing.
  if (rows.size() > 1 && !AskYesNo(L"雀洛管理系统", hwnd(), L"是否为所有被选事务填写同一驳回理由")) return;
  std::wstring reason;
  if (!PromptText(reason, L"添加驳回理由", hwnd(), L"驳回理由", L"", kPromptArea, nullptr)) return;
  case_list::CaseStatusChange c;
  for (const element& r : rows) c.ids.push_back(RowId(r));
  c.from = 1;
  c.to = 0;
  c.extraSet = ", ToConfirmTime='0000-00-00 00:00:00'";
  c.entryText = L"事务驳回，驳回原因：" + reason;
  const case_list::CaseStatusOutcome r = case_list::ChangeCaseStatus(c);
  if (!Settled(r)) return;
  TellStale(r.stale);
  ClearDetailTexts();
  RefreshList();
}

QV_REGISTER_WINDOW(CServiceCaseCloseWindow);
