#include "statistics/comment_analysis/comment_analysis_window.h"

#include <cwchar>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/money_utils/money_lists.h"
#include "statistics/comment_list/comment_list_window.h"
#include "statistics/common/log_browser.h"
#include "widgets/db_list/list_events.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kFrequencyField = L"Frequency";

}  // namespace

const WindowClassRegistration& CCommentAnalysisWindow::Registration() {
  static const WindowClassRegistration r{"CommentAnalysisWindow",
                                         "CCommentAnalysisWindow",
                                         L"statistic/sta_comment/comment_analysis.html",
                                         L"评价分析",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CCommentAnalysisWindow::~CCommentAnalysisWindow() {
  list_ = element();
}

const char* CCommentAnalysisWindow::GroupKey(int grouping) {
  switch (grouping) {
    case 1:
      return "sta_comment_analysis_bySpec";
    case 2:
      return "sta_comment_analysis_byShop";
    case 3:
      return "sta_comment_analysis_bySalesMan";
    default:
      return "sta_comment_analysis_byCustomer";
  }
}

std::wstring CCommentAnalysisWindow::Frequency(long long num, int days) {
  return (decimal(num) / decimal(days < 1 ? 1 : days)).ToWString(3);
}

db::SqlFilter CCommentAnalysisWindow::DrillFilter(int grouping, const std::string& begin,
                                                  const std::string& end, const element& row) {
  db::SqlFilter f = CCommentListWindow::PeriodFilter(begin, end);
  const auto text = [&](const wchar_t* name) { return qv::WideToUtf8(row.get_attribute(name, L"")); };
  switch (grouping) {
    case 1:
      f.AddEquals("sc.SpecCode", "comment_group", db::SqlValue(text(L"data-SpecCode")));
      break;
    case 2:
      f.AddEquals("sc.ShopID", "comment_group", db::SqlValue(WholeIntAttr(row, L"data-ShopID", 0)));
      break;
    case 3:
      f.AddEquals("sc.SalesManID", "comment_group", db::SqlValue(WholeIntAttr(row, L"data-SalesManID", 0)));
      break;
    default:
      f.AddEquals("sc.CustomerName", "comment_group", db::SqlValue(text(L"data-CustomerName")));
      break;
  }
  return f;
}

void CCommentAnalysisWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#comment_analysis_list");
  // The page's date fields start empty: today is written here.
  SetCtrlText(this, "#comment_date_begin", GetDateText(0));
  SetCtrlText(this, "#comment_date_end", GetDateText(0));
  const std::string b = sta_log::Day(OrderFilterControlText(FindCtrl(this, "#comment_date_begin")));
  const std::string e = sta_log::Day(OrderFilterControlText(FindCtrl(this, "#comment_date_end")));
  if (b.empty() || e.empty()) return;
  Bind(0, b + " 00:00:00", e + " 23:59:59", 0);
}

bool CCommentAnalysisWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCommentAnalysisWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_showall", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#comment_analysis_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#comment_analysis_list", int(kListReloadedEvent), &W::OnListReloaded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CCommentAnalysisWindow::OnSearch() {
  const int grouping = GetCtrlInt(this, "#sel_cat", 0);
  const std::wstring bd = OrderFilterControlText(FindCtrl(this, "#comment_date_begin"));
  const std::wstring bt = OrderFilterControlText(FindCtrl(this, "#comment_time_begin"));
  const std::wstring ed = OrderFilterControlText(FindCtrl(this, "#comment_date_end"));
  const std::wstring et = OrderFilterControlText(FindCtrl(this, "#comment_time_end"));
  const bool anyEmpty = Trim(bd).empty() || Trim(bt).empty() || Trim(ed).empty() || Trim(et).empty();
  const bool allEmpty = Trim(bd).empty() && Trim(bt).empty() && Trim(ed).empty() && Trim(et).empty();
  if (anyEmpty) {
    ShowMessage(false, allEmpty ? L"请选择要筛选的时间段!" : L"时间段不完全!", hwnd());
    return;
  }
  const CCommentListWindow::Period p = CCommentListWindow::ParsePeriod(bd, bt, ed, et);
  if (p.refusal) {
    ShowMessage(false, p.refusal, hwnd());
    return;
  }
  // The end moment is not before the begin: at least one calendar day.
  const int days =
      DaysBetween(qv::Utf8ToWide(p.begin.substr(0, 10)), qv::Utf8ToWide(p.end.substr(0, 10))) + 1;
  Bind(grouping < 0 || grouping > 3 ? 0 : grouping, p.begin, p.end, days);
}

void CCommentAnalysisWindow::Bind(int grouping, const std::string& begin, const std::string& end, int days) {
  if (!list_) return;
  list_.set_attribute(L"RateLevel", std::to_wstring(grouping));
  list_.set_attribute(L"BeginDate", qv::Utf8ToWide(begin.substr(0, 10)));
  list_.set_attribute(L"EndDate", qv::Utf8ToWide(end.substr(0, 10)));
  list_.set_attribute(L"BeginTime", qv::Utf8ToWide(begin.substr(11)));
  list_.set_attribute(L"EndTime", qv::Utf8ToWide(end.substr(11)));
  // The per-day column follows every fill of the grouped lists, page turns included.
  frequencyDays_ = grouping == 0 ? 0 : days;
  try {
    if (sta_log::PageBind(list_, GroupKey(grouping),
                          {CCommentListWindow::PeriodFilter(begin, end).ToValue()}))
      ShowMessage(false, L"数据库错误", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
  }
}

bool CCommentAnalysisWindow::OnListReloaded(const element&) {
  if (frequencyDays_ > 0) AddFrequency();
  return false;
}

void CCommentAnalysisWindow::AddFrequency() {
  const element header = list_.find_first(L"tr.header");
  if (!header) return;
  if (!header.find_first(L"td[hf='Frequency']")) {
    element cell = element::create(*list_.document(), L"td", L"频率（次/天）");
    cell.set_attribute(L"hf", kFrequencyField);
    header.append(cell);
  }
  for (const element& row : list_.select_all(L"tr:not(.header)")) {
    if (row.find_first(L"td[field='Frequency']")) continue;
    const element num = row.find_first(L"td[field='Num']");
    const long long n = num ? std::wcstoll(Trim(num.text()).c_str(), nullptr, 10) : 0;
    element cell = element::create(*list_.document(), L"td", Frequency(n, frequencyDays_));
    cell.set_attribute(L"field", kFrequencyField);
    row.append(cell);
  }
  list_.update();
}

void CCommentAnalysisWindow::OnShowAll() {
  frequencyDays_ = 0;
  try {
    if (sta_log::PageBind(list_, GroupKey(0), {db::SqlFilter().ToValue()}))
      ShowMessage(false, L"数据库错误", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
  }
}

void CCommentAnalysisWindow::OnReset() {
  if (const element e = FindCtrl(this, "#sel_cat")) e.set_value(json::value(0));
  sta_log::ResetToToday(this, "#comment_date_begin", "#comment_time_begin", "#comment_date_end",
                        "#comment_time_end");
}

bool CCommentAnalysisWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row || !list_) return true;
  const auto attr = [&](const wchar_t* name) { return Trim(std::wstring(list_.get_attribute(name, L""))); };
  const auto begin = ParseFilterDateTime(attr(L"BeginDate") + L" " + attr(L"BeginTime"));
  const auto end = ParseFilterDateTime(attr(L"EndDate") + L" " + attr(L"EndTime"));
  if (!begin || !end) return true;
  try {
    MoneyUtils::OpenCommonDetailWindow(
        L"评价统计分析-详细", {}, hwnd(), "sta_comment_list_bylevel",
        DrillFilter(WholeIntAttr(list_, L"RateLevel", 0), *begin, *end, row).ToValue());
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
  }
  return true;
}

void CCommentAnalysisWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

QV_REGISTER_WINDOW(CCommentAnalysisWindow);
