/*
 * Sums returns of a period by a chosen grouping and opens the returns behind a double-clicked
 * group. Opening the window and searching both end in Bind, which writes grouping, status and
 * period onto the list element before loading it. The drill-down reads its scope from those
 * attributes, not from the filter controls, so it matches the list on screen even after the
 * controls were changed or reset. PeriodScope builds the condition for both queries, which keeps a
 * group and its details on the same terms.
 */
#include "statistics/sellback_analysis/sellback_analysis_window.h"

#include <exception>
#include <optional>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "statistics/common/returns.h"

using htmlayout::dom::element;

namespace sellback_analysis {

// Any other value, such as the -1 OnSearch reads from an empty box, falls to the shop statement;
// OnRowDblClick's switch has the same default, and the two must stay in step.
const char* GroupKey(int grouping) {
  switch (grouping) {
    case 1:
      return "sta_sellback_display_by_salesman_pay";
    case 2:
      return "sta_sellback_display_by_reason_pay";
    case 3:
      return "sta_sellback_display_by_regoperatorid_pay";
    default:
      return "sta_sellback_display_by_shoplist_pay";
  }
}

namespace {

// Only the cancelled status 2 stays out of "全部".
db::SqlFilter PeriodScope(const char* alias, int status, const std::string& begin, const std::string& end) {
  // An alias "sl" gives "sl.RegTime", an empty one plain "RegTime", so one function serves the
  // joined group statements and the detail query.
  const std::string a = alias[0] ? std::string(alias) + "." : std::string();
  db::SqlFilter f;
  // Both ends are inclusive, and the values travel as named parameters, not as SQL text.
  f.Add(" AND " + a + "RegTime>=:ana_begin AND " + a + "RegTime<=:ana_end", {{"ana_begin", begin}, {"ana_end", end}});
  sta_returns::AddStatusChoice(f, (a + "TradeStatus").c_str(), status, {2});
  return f;
}

// Trims both parts and joins them with one space: "2024-05-01" and "08:30:00" become "2024-05-01
// 08:30:00". Text that does not parse gives no value, which callers must test before
// dereferencing.
std::optional<std::string> Moment(const std::wstring& date, const std::wstring& time) {
  return ParseFilterDateTime(Trim(date) + L" " + Trim(time));
}

}  // namespace
}  // namespace sellback_analysis

using namespace sellback_analysis;

const WindowClassRegistration& CSellBackAnalysisWindow::Registration() {
  static const WindowClassRegistration r{"SellBackAnalysisWindow",
                                         "CSellBackAnalysisWindow",
                                         L"statistic/sta_trade/sellback_analysis.html",
                                         L"退换统计分析",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSellBackAnalysisWindow::~CSellBackAnalysisWindow() = default;

// Loads the list at once, with the dates just set and the times the page already holds.
void CSellBackAnalysisWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#statistic_in_control_list");
  SetCtrlText(this, "#business_date_begin", GetDateText(0));
  SetCtrlText(this, "#business_date_end", GetDateText(0));
  const auto begin = Moment(OrderFilterControlText(FindCtrl(this, "#business_date_begin")),
                            OrderFilterControlText(FindCtrl(this, "#business_time_begin")));
  const auto end = Moment(OrderFilterControlText(FindCtrl(this, "#business_date_end")),
                          OrderFilterControlText(FindCtrl(this, "#business_time_end")));
  if (!begin || !end) {
    ShowMessage(false, L"信息获取失败！", hwnd());
    return;
  }
  // Grouping 0 and status 3 are also what OnReset puts into the two boxes.
  Bind(0, 3, *begin, *end);
}

bool CSellBackAnalysisWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellBackAnalysisWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#statistic_in_control_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSellBackAnalysisWindow::OnSearch() {
  const int grouping = GetCtrlInt(this, "#sel_supervise", -1);
  const int status = GetCtrlInt(this, "#sel_status", 3);
  const std::wstring bd = Trim(OrderFilterControlText(FindCtrl(this, "#business_date_begin")));
  const std::wstring ed = Trim(OrderFilterControlText(FindCtrl(this, "#business_date_end")));
  const std::wstring bt = Trim(OrderFilterControlText(FindCtrl(this, "#business_time_begin")));
  const std::wstring et = Trim(OrderFilterControlText(FindCtrl(this, "#business_time_end")));
  // With all three empty the user is asked to choose a period; with some of them empty the period
  // is called incomplete. The end date is covered by the comparison that follows.
  if (bd.empty() && bt.empty() && et.empty()) {
    ShowMessage(false, L"请选择要筛选的时间段!", hwnd());
    return;
  }
  if (bd.empty() || bt.empty() || et.empty()) {
    ShowMessage(false, L"时间段不完全!", hwnd());
    return;
  }
  // Compared as text, which follows the calendar for zero-padded dates: "2024-09-30" sorts before
  // "2024-10-01". An empty end date sorts before any begin date and is refused here too.
  if (ed < bd) {
    ShowMessage(false, L"开始时间不能大于结束时间!", hwnd());
    return;
  }
  const auto begin = Moment(bd, bt), end = Moment(ed, et);
  // A date or time that is no calendar value leaves the period incomplete.
  if (!begin || !end) {
    ShowMessage(false, L"时间段不完全!", hwnd());
    return;
  }
  Bind(grouping, status, *begin, *end);
}

void CSellBackAnalysisWindow::Bind(int grouping, int status, const std::string& begin, const std::string& end) {
  // Records the scope of this bind for OnRowDblClick, which reads these same four attribute names
  // back.
  SetCtrlAttrInt(this, "#statistic_in_control_list", L"SuperviseRole", grouping);
  SetCtrlAttrInt(this, "#statistic_in_control_list", L"TradeStatus", status);
  SetCtrlAttrUtf8(this, "#statistic_in_control_list", L"BeginTime", begin);
  SetCtrlAttrUtf8(this, "#statistic_in_control_list", L"EndTime", end);
  try {
    // The alias has to be the one the group statements give the returns table, since the condition
    // is added to their SQL.
    if (list_) list_.xcall("page_bind", {json::value(GroupKey(grouping)), PeriodScope("sl", status, begin, end).ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Changes the controls alone; the list and its stored scope stay until the next search.
void CSellBackAnalysisWindow::OnReset() {
  SetCtrlInt(this, "#sel_supervise", 0);
  SetCtrlInt(this, "#sel_status", 3);
  // The first ten characters of the current time text are the date, as in "2024-05-01 08:30:00".
  const std::wstring today = GetNowText().substr(0, 10);
  SetCtrlText(this, "#business_date_begin", today);
  SetCtrlText(this, "#business_date_end", today);
  SetCtrlText(this, "#business_time_begin", L"00:00:00");
  SetCtrlText(this, "#business_time_end", L"23:59:59");
}

void CSellBackAnalysisWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CSellBackAnalysisWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row || !list_) return true;
  const auto begin = ParseFilterDateTime(list_.get_attribute(L"BeginTime", L""));
  const auto end = ParseFilterDateTime(list_.get_attribute(L"EndTime", L""));
  // Without a stored period, as before the first bind, a double click does nothing.
  if (!begin || !end) return true;
  const int grouping = WholeIntAttr(list_, L"SuperviseRole", 0);
  // Takes the status from the list as well, so the details leave out the same returns as the sums
  // did.
  db::SqlFilter f = PeriodScope("", WholeIntAttr(list_, L"TradeStatus", 3), *begin, *end);
  // Adds the condition for the clicked group. Each case must name the column its group statement
  // sums by, or the details would not add up to the row.
  switch (grouping) {
    case 1:
      f.AddEquals("SalesManID", "ana_group", WholeIntAttr(row, L"data-SalesManID", 0));
      break;
    case 2: {
      // Reasons are grouped by text, not by an id, so the cell's own text is the key. A missing
      // cell passes an empty reason to AddReason.
      const element cell = row.find_first(L"td[field='TheCause']");
      sta_returns::AddReason(f, "TheCause", cell ? cell.text() : std::wstring());
      break;
    }
    case 3:
      f.AddEquals("RegOperator", "ana_group", WholeIntAttr(row, L"data-RegOperatorID", 0));
      break;
    default:
      f.AddEquals("ShopID", "ana_group", WholeIntAttr(row, L"data-ShopID", 0));
      break;
  }
  // Captures nothing: the detail window hands in the return's id and its own handle, which becomes
  // the parent of the document opened.
  const MoneyUtils::DrillDownCallback openReturn = [](int sellbackId, win::HWND window) {
    BasicTools::OpenDocumentByType(3, window, sellbackId);
    return 1;
  };
  try {
    MoneyUtils::OpenCommonDetailWindow(L"退换统计分析-详细", openReturn, hwnd(), "sellback__all_detail", f.ToValue());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CSellBackAnalysisWindow);
