/*
 * Runs a bill query page whose statements, columns and texts all come from a QueryConfig. The full
 * list, the search and the filter each fill the same list through "page_bind", so the latest one
 * replaces the others and they do not combine. OnCreate must find list_ first, since the handlers
 * do nothing with the list without it. Rows carry their bill number in rec_id, which the detail
 * window and RunBatch work from; RunBatch gets the service call from its caller.
 */
#include "money/common/settle_query_window.h"

#include <cwchar>
#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace settle_query {

bool BuildFilter(const QueryConfig& c, int company, int status, int source, const std::wstring& begin,
                 const std::wstring& end, db::SqlFilter& f, std::wstring& refusal) {
  // Starts from an empty filter, so a reused object carries nothing over. After a refusal it may
  // already hold the company and status conditions: use it on true alone.
  f = db::SqlFilter();
  if (company != -1) f.AddEquals(c.logisticColumn, "LogisticID", company);
  if (status != -1) f.AddEquals(c.statusColumn, "CurStatus", status);
  if (c.operationTypeColumn) {
    const std::string column = c.operationTypeColumn;
    // Source 2 stands for three operation types, written as constants; a source outside 1..3 adds
    // no condition.
    if (source == 1 || source == 3)
      f.AddEquals(column, "OperationType", source);
    else if (source == 2)
      f.Add(" AND " + column + " IN (2, 16, 4)");
  }
  const std::wstring b = Trim(begin), e = Trim(end);
  // The comma expression stores the message and then returns false.
  if (!b.empty() && e.empty()) return refusal = std::wstring(c.dateLabel) + L"输入不完整:结束时间为空!", false;
  if (b.empty() && !e.empty()) return refusal = std::wstring(c.dateLabel) + L"输入不完整:开始时间为空!", false;
  // Both texts are cut to their date, because OnReset puts the current time into the end field as
  // well: "2024-03-31 14:20:00" becomes "2024-03-31 23:59:59", and the last day counts in full.
  if (!b.empty())
    f.Add(" AND " + std::string(c.dateColumn) + ">=:BeginTime AND " + c.dateColumn + "<=:EndTime",
          {{"BeginTime", db::SqlValue(qv::WideToUtf8(b.substr(0, 10)))},
           {"EndTime", db::SqlValue(qv::WideToUtf8(e.substr(0, 10)) + " 23:59:59")}});
  return true;
}

}  // namespace settle_query

namespace {

std::wstring RecId(const element& row) {
  const wchar_t* id = row ? row.get_attribute(L"rec_id") : nullptr;
  // A row without the attribute gives an empty text, as a wstring must not be built from a null
  // pointer.
  return id ? id : L"";
}

}  // namespace

CSettleQueryWindow::~CSettleQueryWindow() = default;

void CSettleQueryWindow::OnCreate(void*) {
  list_ = FindCtrl(this, config_.listSelector);
  // Lists every bill before the dates are filled in: they limit nothing until the filter button is
  // clicked.
  OnShowAll();
  SetCtrlText(this, "#date_reg_begin", GetMonthStartText());
  // An end date already in the field is kept.
  if (GetCtrlText(this, "#date_reg_end", L"").empty()) SetCtrlText(this, "#date_reg_end", GetNowText().substr(0, 10));
}

bool CSettleQueryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSettleQueryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  // What the table does not handle goes on to the base class.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CSettleQueryWindow::OnShowAll() {
  if (list_) list_.xcall("page_bind", {json::value(config_.all)});
}

void CSettleQueryWindow::OnSearch() {
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  // Trim serves the emptiness test alone; spaces typed around the text stay part of the search.
  if (Trim(text).empty()) return ShowMessage(false, L"请输入搜索内容!", hwnd());
  if (!list_) return;
  // The text is bound as typed: it never becomes part of the statement.
  const json::value pattern(L"%" + text + L"%");
  switch (GetCtrlInt(this, "#search_style", 0)) {
    case 1: list_.xcall("page_bind", {json::value(config_.byPostId), pattern}); break;
    case 2: list_.xcall("page_bind", {json::value(config_.bySummary), pattern}); break;
    case 3: list_.xcall("page_bind", {json::value(config_.byArea), pattern}); break;
    case 4:
      // A bill number is passed whole, without the % signs of the other searches. A query with no
      // such statement falls through and empties the list.
      if (config_.byChargeId) {
        list_.xcall("page_bind", {json::value(config_.byChargeId), json::value(text)});
        break;
      }
      [[fallthrough]];
    // An unknown style clears the list, so the rows of an earlier search do not stand under the
    // new text.
    default: list_.xcall("clear_all", {});
  }
}

void CSettleQueryWindow::OnFilter() {
  db::SqlFilter filter;
  std::wstring refusal;
  // The company and status fallbacks are not -1, so a value that cannot be read does not turn into
  // "all".
  if (!settle_query::BuildFilter(config_, GetCtrlInt(this, "#sel_logistic", 0), GetCtrlInt(this, "#sel_status", -2),
                                 GetCtrlInt(this, "#sel_operationtype", 0), GetCtrlText(this, "#date_reg_begin", L""),
                                 GetCtrlText(this, "#date_reg_end", L""), filter, refusal))
    return ShowMessage(false, refusal, hwnd());
  if (list_) list_.xcall("page_bind", {json::value(config_.filter), filter.ToValue()});
}

void CSettleQueryWindow::OnReset() {
  // Resets the fields without a new query; the list keeps its rows until the next filter or
  // search.
  SetCtrlInt(this, "#sel_status", -1);
  if (config_.operationTypeColumn) SetCtrlInt(this, "#sel_operationtype", -1);
  SetCtrlInt(this, "#sel_logistic", -1);
  SetCtrlText(this, "#sel_logistic>caption", L"全部");
  SetCtrlText(this, "#date_reg_begin", GetMonthStartText());
  SetCtrlText(this, "#date_reg_end", GetNowText());
}

void CSettleQueryWindow::OnShowDetail() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (row) MoneyUtils::OpenPostageDetailWindow(config_.detailTitle, config_.detailKey, hwnd(), json::value(RecId(row)));
}

bool CSettleQueryWindow::OnRowDoubleClick(const element&, void* prm) {
  // The double click may land on a cell, so the search climbs to its row. A row without rec_id,
  // such as a heading, is left unhandled.
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row || !row.get_attribute(L"rec_id")) return false;
  MoneyUtils::OpenPostageDetailWindow(config_.detailTitle, config_.detailKey, hwnd(), json::value(RecId(row)));
  return true;
}

void CSettleQueryWindow::OnLinkedOperation() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) return;
  const MoneyUtils::MoneyResult r = MoneyUtils::OpenSourceBill(hwnd(), WholeIntAttr(row, L"data-OperationType"),
                                                               WholeIntAttr(row, L"data-OperationID"));
  // Silent on code 0; any other code shows the service's message.
  if (MoneyUtils::ResultCode(r) != 0) ShowMessage(false, MoneyUtils::ResultMsg(r), hwnd());
}

void CSettleQueryWindow::OnExport() {
  if (list_) ListExport::ExportListData(list_, hwnd(), {}, {});
}

void CSettleQueryWindow::RunBatch(const settle_query::BatchTexts& t, const settle_query::BillCall& call) {
  // Takes the ticked rows and the selected one together; a row that is both comes once. With no
  // ticks the selected row alone is handled.
  const std::vector<element> rows =
      list_ ? list_.select_all(L"tr[check='1'], tr:checked") : std::vector<element>{};
  if (rows.empty()) return ShowMessage(false, t.none, hwnd());
  // A single bill is named by its number, several by their count.
  const std::wstring question = rows.size() == 1
                                    ? t.one + RecId(rows.front()) + L"]"
                                    : t.manyHead + std::to_wstring(rows.size()) + t.manyTail;
  if (!AskYesNo(nullptr, hwnd(), question)) return;
  const int operatorId = BasicTools::GetCurrentUserId();
  std::vector<int> failed;
  ShowProgress(t.progress, hwnd());
  const std::size_t n = rows.size();
  try {
    for (std::size_t i = 0; i < n; ++i) {
      const int id = WholeIntAttr(rows[i], L"rec_id");
      const MoneyUtils::MoneyResult r = call(id, L"");
      // An answer whose "code" is missing or not an integer counts as failed, so it is not logged
      // as done.
      const int code = r.get_item("code").is_int() ? MoneyUtils::ResultCode(r) : -1;
      std::wstring log = t.log + std::to_wstring(id);
      if (code != 0) {
        // A refused bill does not stop the batch; its number is kept for the closing message.
        failed.push_back(id);
        log += t.failedSuffix;
      }
      // Written for refused bills as well, with 1 as the last argument instead of 0.
      MoneyUtils::WriteMoneyLog(operatorId, t.billType, id, 2, log, code != 0 ? 1 : 0);
      // Counts bills finished, refused ones included: three bills give 33, 66 and 100.
      UpdateProgress(static_cast<int>(100 * (i + 1) / n));
    }
  } catch (const std::exception&) {
    // Bills done before the error stay done: the list shows them as they are now.
    CloseProgress();
    ShowMessage(true, L"网络错误，请重试", hwnd());
    if (list_) list_.xcall("refresh", {});
    return;
  }
  CloseProgress();
  if (failed.empty()) {
    ShowMessage(false, t.done, hwnd());
  } else if (failed.size() == n) {
    // Leaves before the refresh, as no bill was accepted and the list has nothing new to show.
    return ShowMessage(true, t.allFailed, hwnd());
  } else {
    ShowMessage(true, std::wstring(t.partly) + L"\n" + MoneyUtils::JoinIdsForMessage(failed, L"[", 5, L"]"), hwnd());
  }
  if (list_) list_.xcall("refresh", {});
}
