/*
 * Shows a task's repeat purchases by day and opens the details behind them. OnAnalyse lets Analyse
 * store the finished days, binds the list to the stored rows and then appends today's row, which
 * AddLiveRow computes without storing. analysedTask_ ties the parts together: it names the task
 * the drill-downs work on, whatever the selection box shows at that moment. Database failures are
 * caught in the handlers and end in a message.
 */
#include "crm/marketing_analysis/marketing_analysis_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "crm/common/sms_text.h"
#include "crm/marketing_analysis/analysis_days.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

const WindowClassRegistration& CMarketingAnalysisWindow::Registration() {
  static const WindowClassRegistration r{"MarketingAnalysisWindow",
                                         "CMarketingAnalysisWindow",
                                         L"crm/database_marketing/marketing_analysis.html",
                                         L"营销任务分析",
                                         800,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CMarketingAnalysisWindow::OnCreate(void* param) {
  // The id is copied, so the caller's variable is not needed later. A task passed in counts as
  // analysed at once, and the drill-downs work before the first analysis.
  analysedTask_ = param ? *static_cast<const int*>(param) : 0;
  if (analysedTask_ > 0)
    if (const element sel = FindCtrl(this, "#sel_marketing")) sel.set_value(json::value(analysedTask_));
}

bool CMarketingAnalysisWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CMarketingAnalysisWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnAnalyse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_marketing_detail", BUTTON_CLICK, &W::OnActions),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      {},
  };
  // An event the map does not handle goes on to the base window.
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

void CMarketingAnalysisWindow::OnAnalyse() {
  // A missing selection reads as 0, which Analyse refuses.
  const int task = GetCtrlInt(this, "#sel_marketing", 0);
  marketing_analysis::Analysis a;
  try {
    // The callback runs in the middle of Analyse, so the user sees the notice before the default
    // deadline is written.
    a = marketing_analysis::Analyse(task, GetTodayText(), GetDateText(-1), [this] {
      ShowMessage(false, L"该营销任务未设置失效日期,默认设为30天后!", hwnd());
    });
  } catch (const std::exception&) {
    // Days committed before the failure stay stored and the next run goes on after them. The
    // fields and analysedTask_ keep the values of the previous analysis.
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  if (!a.refusal.empty()) return ShowMessage(true, a.refusal, hwnd());
  SetCtrlText(this, "#td_marketing_times", std::to_wstring(a.actions));
  SetCtrlText(this, "#sp_first_marketingtime", a.firstAction);
  SetCtrlText(this, "#sp_endtime", a.deadline);
  SetCtrlText(this, "#sp_totalcount", std::to_wstring(a.total));
  // Bound after Analyse has returned, so the list includes the days it has just stored.
  if (const element list = FindCtrl(this, "#tb_list"))
    list.xcall("bind", {json::value("marketing_analysis_get_history_marketingid"), json::value(task)});
  // Has to follow the bind, since the row is appended below what the list then holds.
  if (a.liveRow) AddLiveRow(task, a.liveStart, a.total);
  // Set only after a successful analysis; a refused or failed one leaves the drill-downs on the
  // former task.
  analysedTask_ = task;
  if (a.announce) ShowMessage(false, L"分析完成!", hwnd());
}

void CMarketingAnalysisWindow::AddLiveRow(int task, const std::wstring& startTime, long long total) {
  const element list = FindCtrl(this, "#tb_list");
  const element tmpl = FindCtrl(this, ".temp>tr");
  if (!list || !tmpl) return;
  marketing_analysis::DayFigures f;
  try {
    // Computed before the template is cloned, so a failed query leaves no blank row in the list.
    f = marketing_analysis::DayOf(task, startTime, total, false, nullptr);
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd());
  }
  element row = tmpl.clone();
  list.append(row);
  // On the day of the first action startTime carries a time, and the list shows only the date.
  SetElemText(row, "[field='Date']", startTime.substr(0, 10));
  SetElemText(row, "[field='RepeatCount']", std::to_wstring(f.repeatCount));
  SetElemText(row, "[field='RepeatPercent']", f.percent);
  SetElemText(row, "[field='AvgTradeMoney']", f.average);
}

void CMarketingAnalysisWindow::OnActions() {
  if (analysedTask_ <= 0) return ShowMessage(true, L"无已分析营销任务!", hwnd());
  MoneyUtils::OpenCommonDetailWindow(L"营销详细", {}, hwnd(), "data_mining__task_action_list",
                                     json::value(analysedTask_));
}

bool CMarketingAnalysisWindow::OnRowDblClick(const element&) {
  if (analysedTask_ < 1) return ShowMessage(true, L"无已分析营销任务!", hwnd()), true;
  const element list = FindCtrl(this, "#tb_list");
  // A row counts as chosen by its check attribute or by its checked state.
  const element row = list ? list.find_first(L"tr[check='1'], tr:checked") : element();
  if (!row) return true;
  const std::wstring date = Trim(GetElemText(row, "[field='Date']"));
  // A day without repeat customers has no details to open.
  if (GetElemInt(row, "[field='RepeatCount']", 0) <= 0 || date.empty()) return true;
  std::wstring first;
  try {
    // The list shows dates without a time, so the moment of the first action has to be read again
    // to narrow the first day.
    ForEachServerRow(
        "SELECT MIN(ActionTime) FROM g_customer_marketingaction WHERE MarketingID=:MarketingID ",
        [&](const soci::row& r) { return first = marketing_analysis::CellTimeText(r, 0), false; },
        {analysedTask_});
  } catch (const std::exception&) {
    return ShowMessage(true, crm_sms::kNetworkError, hwnd()), true;
  }
  const std::wstring day = date.substr(0, 10);
  // Matches the span the day was counted over. With a first action at 2024-03-01 14:30:00, the row
  // of the 1st opens from 14:30:00 and the row of the 2nd from midnight, so the customers listed
  // are those counted.
  const std::wstring from = first.substr(0, 10) == day ? first : day;
  db::SqlFilter f;
  f.Add(" AND tt.CustomerID IN (SELECT CustomerID FROM g_customer_marketingdetail WHERE MarketingID=:repeat_task) AND "
        "TradeTime BETWEEN :repeat_from AND :repeat_to",
        {{"repeat_task", analysedTask_}, {"repeat_from", from}, {"repeat_to", day + L" 23:59:59"}});
  MoneyUtils::OpenCommonDetailWindow(L"回头客明细", {}, hwnd(), "marketing_analysis_repeat_customers", f.ToValue());
  return true;
}

QV_REGISTER_WINDOW(CMarketingAnalysisWindow);
