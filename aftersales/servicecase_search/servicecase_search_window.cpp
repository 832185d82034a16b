/*
 * Finds service cases and moves them back: 3 to 0, 2 to 1 and 1 to 0. It also opens fault windows
 * from a case and exports the logs of marked rows. A status handler first compares the row's
 * data-CurStatus, which is only as fresh as the list, and then hands the expected status to
 * ChangeCaseStatus, whose stale ids show that the case has moved on since. Restoring and the
 * detail use the first marked row, while send-backs, faults and the phone use CurrentRow.
 */
#include "aftersales/servicecase_search/servicecase_search_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/query_export.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/sales_service_utils/sellback_types.h"
#include "services/trade_utils/trade_pages.h"

using htmlayout::dom::element;

namespace {
constexpr wchar_t kNoCaseForFault[] = L"请选择要新建追责的事务单！";
constexpr wchar_t kStaleCase[] = L"该事务状态已改变，请刷新后重试";
// Pairs of result column and caption. The names have to match the columns of the log export
// statement.
constexpr wchar_t kLogCaptions[] =
    L"(CaseNO, 事务号)(Summary,事务主题)(CaseInfo,事务处理内容)(HandleInfo, 事务处理过程)(CaseType, 事务类型)"
    L"(CaseMoney,事务金额)(CurStatus, 当前状态)(TradeNO,关联订单)(RegOperator, 登记人)(NickName, 客户网名)"
    L"(CustomerName, 姓名)(Tel, 电话)(Adr, 地址)(LogisticID,物流公司)(PostID,物流单号)(AssignedStaff,责任人)"
    L"(RegTime, 登记时间)(DeadLine, 时限)(HandleDays,处理天)(ShopName, 店铺)(LogTime, 日志时间)(Operator, 经办人)"
    L"(LogDetail, 内容)";
}  // namespace

namespace case_search {

// Puts the id condition at the where marker of the named statement, so that statement must know
// the alias scl. OnExportLogs calls this only with at least one id.
std::string CaseLogExportSql(const std::vector<int>& caseIds) {
  db::SqlFilter f;
  f.AddIdList("scl.CaseID", caseIds);
  return ReplaceWhereMarker(ResolveSql("servicescase_search_export_log"), f.text());
}

}  // namespace case_search

CServiceCaseSearchWindow::CServiceCaseSearchWindow() : CServiceCaseListWindow(case_list::SearchKind()) {}

const WindowClassRegistration& CServiceCaseSearchWindow::Registration() {
  static const WindowClassRegistration r{"ServiceCaseSearchWindow", "CServiceCaseSearchWindow",
                                         L"sales_service/servicescase/servicecase_search.html", L"事务查询", 800, 600,
                                         0x12CC0000, 0x52CC0000, 0};
  return r;
}

bool CServiceCaseSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CServiceCaseSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_resume", BUTTON_CLICK, &W::OnResume),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportLogs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rule", BUTTON_CLICK, &W::OnCaseTemplates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault", MENU_ITEM_CLICK, &W::OnNewFault),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault_rule li", MENU_ITEM_CLICK, &W::OnNewFaultFromTemplate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_see_tel", MENU_ITEM_CLICK, &W::OnShowTel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_reject_to_close", MENU_ITEM_CLICK, &W::OnRejectToClosing),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_rebut_handle", MENU_ITEM_CLICK, &W::OnRejectToHandling),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CServiceCaseListWindow::HandleEvent(he, group, prm);
}

// Adds the restore button to the base detail: it shows only for a cancelled case (3). A missing
// status reads as 0 and hides it.
void CServiceCaseSearchWindow::ShowCaseDetail() {
  const element row = FirstMarkedRow();
  if (!row) return;
  CServiceCaseListWindow::ShowCaseDetail();
  const bool cancelled = row.get_attribute_int(L"data-CurStatus", 0) == 3;
  SetCtrlAttr(this, "#btn_resume", L"style", cancelled ? L"display:block" : L"display:none");
}

void CServiceCaseSearchWindow::OnResume() {
  const element row = FirstMarkedRow();
  if (!row) return;
  // The default -1 is no status, so a row without the attribute is refused; 0 would pass for a
  // case being handled.
  if (row.get_attribute_int(L"data-CurStatus", -1) != 3) return Tell(L"只能恢复已取消事务!");
  case_list::CaseStatusChange c;
  c.ids = {RowId(row)};
  c.from = 3;
  c.to = 0;
  c.logText = L"恢复事务";
  const case_list::CaseStatusOutcome r = case_list::ChangeCaseStatus(c);
  if (!Settled(r)) return;
  // Only one id was sent, so a stale entry means that this case was not restored.
  if (!r.stale.empty()) return Tell(kStaleCase);
  RefreshList();
}

// Shared by both send-backs. With 2, 1 and "ConfirmTime" it accepts only a row in status 2, asks
// for the reason, sets status 1 and resets ConfirmTime through extraSet. resetTime becomes part of
// the SQL text, so it must be a fixed column name, as both callers pass.
void CServiceCaseSearchWindow::RejectCurrent(int from, int to, const wchar_t* refusal, const wchar_t* text,
                                             const char* resetTime) {
  const element row = CurrentRow();
  if (!row) return;
  if (row.get_attribute_int(L"data-CurStatus", -1) != from) return Tell(refusal);
  std::wstring reason;
  // Leaving the prompt without confirming ends here, before anything is changed.
  if (!PromptText(reason, L"添加驳回理由", hwnd(), L"驳回理由", L"", kPromptArea, nullptr)) return;
  case_list::CaseStatusChange c;
  c.ids = {RowId(row)};
  c.from = from;
  c.to = to;
  c.extraSet = std::string(", ") + resetTime + "='0000-00-00 00:00:00'";
  c.entryText = text + reason;
  const case_list::CaseStatusOutcome r = case_list::ChangeCaseStatus(c);
  if (!Settled(r)) return;
  if (!r.stale.empty()) return Tell(kStaleCase);
  ClearDetailTexts();
  RefreshList();
}

void CServiceCaseSearchWindow::OnRejectToClosing() {
  RejectCurrent(2, 1, L"该事务不是已完成状态不能回退到待关闭状态", L"事务驳回到待关闭，原因：", "ConfirmTime");
}

// Resets the ToConfirmTime that CServiceCaseHandleWindow::OnSubmitForClosing set on the way from 0
// to 1. A completed case gets back to handling in two steps, 2 to 1 and 1 to 0, each with its own
// reason.
void CServiceCaseSearchWindow::OnRejectToHandling() {
  RejectCurrent(1, 0, L"该事务不是待关闭状态不能回退到处理中状态", L"事务驳回到处理中，原因：", "ToConfirmTime");
}

void CServiceCaseSearchWindow::OnNewFault() {
  const element row = CurrentRow();
  if (!row) return Tell(kNoCaseForFault);
  SalesServiceUtils::OpenNewFault(kFaultFromServiceCase, RowId(row), hwnd());
}

// The clicked item's value is the template id. The server function fills in the text for this
// case, which then goes with the case id to the fault window. Each path returns true, so the click
// counts as handled even when it was refused or the read failed.
bool CServiceCaseSearchWindow::OnNewFaultFromTemplate(const element& item) {
  int ruleId = item.get_attribute_int(L"value", 0);
  const element row = CurrentRow();
  if (!row) {
    Tell(kNoCaseForFault);
    return true;
  }
  int caseId = RowId(row);
  std::wstring text;
  if (!Read("FN_RULE_READ", [&] {
        // The function may return NULL, on which soci throws if no indicator is given. With it, a
        // NULL becomes an empty text and the window still opens.
        soci::indicator ind = soci::i_null;
        // The values are bound by position: the case id goes to :TradeID and the template id to
        // :RuleID.
        RunSql(*CreateDbConnection(), "SELECT FN_RULE_READ(:TradeID,:RuleID)"), soci::into(text, ind),
            soci::use(caseId), soci::use(ruleId);
        if (ind != soci::i_ok) text.clear();
      }))
    return true;
  json::value source = json::value::make_map();
  source.set_item("SourceType", json::value(static_cast<int>(kFaultFromServiceCase)));
  source.set_item("SourceID", json::value(caseId));
  source.set_item("SourceInfo", json::value(text));
  RunWindowModalByName("FaultNewWindow", hwnd(), &source, nullptr);
  return true;
}

void CServiceCaseSearchWindow::OnCaseTemplates() {
  int ruleType = 0;  // the service-case templates
  // CServicesRuleWindow::OnCreate reads the int through this pointer; the local is still alive
  // then because the call is modal.
  RunWindowModalByName("ServicesRuleWindow", hwnd(), &ruleType, nullptr);
}

void CServiceCaseSearchWindow::OnShowTel() {
  const element row = CurrentRow();
  if (!row) return;
  // Without a value from ReadCaseTel no phone window opens.
  if (const auto tel = ReadCaseTel(RowId(row))) TradeUtils::ShowCustomerPhone(hwnd(), *tel);
}

void CServiceCaseSearchWindow::OnExportLogs() {
  std::vector<int> ids;
  // A row counts when it is selected or carries check=1. Without a list the ids stay empty and the
  // user is asked to choose rows.
  for (const element& row : list_ ? list_.select_all(L"tr:checked,tr[check=1]") : std::vector<element>())
    ids.push_back(RowId(row));
  if (ids.empty()) return Tell(L"请选择要导出的行!");
  // Building the statement is inside the try as well, so a failure there gives the same message as
  // one in the export.
  try {
    ListExport::ExportQueryToExcel(hwnd(), case_search::CaseLogExportSql(ids), kLogCaptions, &case_list::ExportCaseCell);
  } catch (const std::exception&) {
    Tell(case_list::kNetworkErrorText);
  }
}

QV_REGISTER_WINDOW(CServiceCaseSearchWindow);
