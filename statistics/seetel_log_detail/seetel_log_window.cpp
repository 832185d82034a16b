/*
 * Lists the phone-view log and narrows it by a search text or by a filter of days and users. The
 * buttons end in sta_log::PageBind() on list_, each with its own query key, so a search and a
 * filter replace each other and are not combined. PageBind() returns an error text on failure and
 * nothing on success. BuildFilter() holds the date rules apart from the page, so it can be called
 * without a window.
 */
#include "statistics/seetel_log_detail/seetel_log_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

const WindowClassRegistration& CSeeTelWindow::Registration() {
  static const WindowClassRegistration r{"SeeTelWindow",
                                         "CSeeTelWindow",
                                         L"statistic/sta_log_mgr/seetel_log_detail.html",
                                         L"查询电话日志管理",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSeeTelWindow::~CSeeTelWindow() {
  list_ = element();
}

void CSeeTelWindow::OnCreate(void*) {
  // Must come before OnShowAll(), which binds this element.
  list_ = FindCtrl(this, "#log_list");
  SetCtrlText(this, "#reg_date_end", GetDateText(0));
  OnShowAll();
}

bool CSeeTelWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSeeTelWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSeeTelWindow::OnSearch() {
  // Style 1 searches by name and 2 by log; another style clears the list instead of leaving rows
  // that do not answer the search.
  searchStyle_ = GetCtrlInt(this, "#search_style", 0);
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  if (Trim(text).empty()) return ShowMessage(false, L"请输入搜索内容！", hwnd());
  // Blanks become wildcards, the rest is matched as typed; the pattern is a bound value.
  const json::value pattern(MakeLikePattern(text));
  std::optional<std::wstring> failed;
  if (searchStyle_ == 1)
    failed = sta_log::PageBind(list_, "seetel_log_searchname", {pattern});
  else if (searchStyle_ == 2)
    failed = sta_log::PageBind(list_, "seetel_log_searchlog", {pattern});
  else if (list_)
    list_.xcall("clear_all", {});
  // The box is emptied whether or not the query worked; only a blank search leaves it as it was.
  SetCtrlText(this, "#search_text", L"");
  if (failed) ShowMessage(false, L"加载失败", hwnd());
}

void CSeeTelWindow::OnShowAll() {
  if (sta_log::PageBind(list_, "seetel_log__list")) ShowMessage(false, L"加载失败", hwnd());
}

void CSeeTelWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

// Gives either a refusal text or a filter; the caller must look at refusal first, since the filter
// is then still empty.
CSeeTelWindow::Filter CSeeTelWindow::BuildFilter(const FilterInput& in) {
  Filter out;
  const std::string begin = sta_log::Day(in.begin), end = sta_log::Day(in.end);
  if (begin.empty() || end.empty()) {
    out.refusal = L"请选择开始时间，截止时间！";
    return out;
  }
  // The first seven characters are year and month: 2024-03-05 and 2024-03-20 share "2024-03" and
  // pass, 2024-03-31 and 2024-04-01 do not.
  if (begin.substr(0, 7) != end.substr(0, 7)) {
    out.refusal = L"筛选时间必须在同一个月份内！";
    return out;
  }
  // Comparing the texts is comparing the dates, because year, month and day stand in that order
  // with fixed widths.
  if (begin > end) {
    out.refusal = L"开始时间不能晚于截止时间！";
    return out;
  }
  // The end gets the last second of its day, or records made during that day would be left out;
  // the begin has no time and so counts from midnight.
  out.filter.Add(" AND gss.CreateTime BETWEEN :tel_begin AND :tel_end",
                 {{"tel_begin", db::SqlValue(begin)}, {"tel_end", db::SqlValue(end + " 23:59:59")}});
  if (!in.users.empty()) out.filter.AddIdList("gss.Uid", in.users);
  return out;
}

void CSeeTelWindow::OnFilter() {
  FilterInput in;
  in.begin = OrderFilterControlText(FindCtrl(this, "#reg_date_begin"));
  in.end = OrderFilterControlText(FindCtrl(this, "#reg_date_end"));
  if (const element users = FindCtrl(this, "#user_list")) in.users = OrderFilterIds(users.get_value());
  const Filter f = BuildFilter(in);
  if (f.refusal) return sta_log::SayUnowned(f.refusal);
  // Passes the condition text and its bound values as one argument, and shows the reason when the
  // query fails.
  if (const auto failed = sta_log::PageBind(list_, "seetel_log_sort", {f.filter.ToValue()}))
    ShowMessage(false, L"获取数据失败：" + *failed, hwnd());
}

// Sets the fields to a range from the start of this month until now, which meets the one-month
// rule. The list is not reloaded until a button asks for it.
void CSeeTelWindow::OnReset() {
  SetCtrlText(this, "#reg_date_begin", GetMonthStartText());
  SetCtrlText(this, "#reg_date_end", GetNowText());
  SetCtrlInt(this, "#user_list", -1);
}

QV_REGISTER_WINDOW(CSeeTelWindow);
