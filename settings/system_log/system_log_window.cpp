/*
 * Shows the operation log in a page list that is told what to load: a handler passes a query name,
 * and usually a value, to the list's "page_bind" script function. Searches send one pattern or
 * module name, while the filter sends the SQL conditions made by BuildFilter. The two do not
 * combine, since each call carries only its own condition. OnCreate must find the list first, as
 * the handlers reach the log through list_.
 */
#include "settings/system_log/system_log_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kLogCaption[] = L"雀洛管理系统";

// The filter's refusals have no owner window.
void SayUnowned(const wchar_t* text) {
  win::MessageBoxW(nullptr, text, kLogCaption, win::MB_OK | win::MB_ICONINFORMATION);
}

// Returns the day part alone, so "2024-03-05 10:20:30" gives "2024-03-05", or an empty string when
// the text is no date.
std::string LogDay(const std::wstring& text) {
  const std::optional<std::string> t = ParseFilterDateTime(Trim(text));
  return t ? t->substr(0, 10) : std::string();
}

}  // namespace

const WindowClassRegistration& CSystemLogMgrWindow::Registration() {
  static const WindowClassRegistration r{"SystemLogMgrWindow",
                                         "CSystemLogMgrWindow",
                                         L"statistic/sta_log_mgr/system_log_detail.html",
                                         L"系统日志管理界面",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

// Lets go of the list element before the base window is torn down.
CSystemLogMgrWindow::~CSystemLogMgrWindow() { list_ = element(); }

void CSystemLogMgrWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#log_list");
  // Only the end date is preset; the begin date stays as the page has it, and the first list is
  // loaded without a range.
  SetCtrlText(this, "#reg_date_end", GetDateText(0));
  Bind("system_log__list", json::value());
}

bool CSystemLogMgrWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSystemLogMgrWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_style", SELECT_SELECTION_CHANGED, &W::OnStyleChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_modual", SELECT_SELECTION_CHANGED, &W::OnModuleSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Runs a named query in the list. False means there is no list or the script answered with a code
// other than 0; an answer that is no map, or has no code, counts as success.
bool CSystemLogMgrWindow::Bind(const char* key, const json::value& value) {
  if (!list_) return false;
  json::value result;
  // An undefined value, as json::value() gives, is left out of the call, so the script gets the
  // key alone.
  if (value.is_undefined())
    list_.xcall("page_bind", {json::value(key)}, &result);
  else
    list_.xcall("page_bind", {json::value(key), value}, &result);
  return !(result.is_map() && !result.get_item("code").is_undefined() && result.get_item("code").get(0) != 0);
}

void CSystemLogMgrWindow::OnSearch() {
  searchStyle_ = GetCtrlInt(this, "#search_style", 0);
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  if (Trim(text).empty()) return ShowMessage(false, L"请输入搜索内容！", hwnd());
  const json::value pattern(MakeLikePattern(text));
  bool bound = true;
  // Style 1 searches operator names and 2 the event text. Another style has no text query, so the
  // list is emptied, and bound stays true to keep the failure message away.
  if (searchStyle_ == 1)
    bound = Bind("system_log_searchname", pattern);
  else if (searchStyle_ == 2)
    bound = Bind("system_log_searchlog", pattern);
  else if (list_)
    list_.xcall("clear_all", {});
  SetCtrlText(this, "#search_text", L"");
  if (!bound) ShowMessage(false, L"加载失败", hwnd());
}

void CSystemLogMgrWindow::OnCancelSearch() {
  if (!Bind("system_log__list", json::value())) ShowMessage(false, L"加载失败", hwnd());
}

void CSystemLogMgrWindow::OnStyleChanged() {
  // Style 3 searches by module. The body attribute tells the page which input to show, and the
  // search runs at once with the module already selected.
  const bool byModule = GetCtrlInt(this, "#search_style", 0) == 3;
  root().find_first(L"body").set_attribute(L"show_mode", byModule ? L"sel_modual" : L"search");
  if (byModule) OnModuleSearch();
}

void CSystemLogMgrWindow::OnModuleSearch() {
  // The query takes the module's name, so the caption's text is read and not the selected value.
  const element caption = root().find_first(L"#sel_modual > caption");
  const std::wstring module = caption ? caption.text() : std::wstring();
  if (!Bind("system_log_searchmodual", json::value(module))) ShowMessage(false, L"加载失败", hwnd());
}

void CSystemLogMgrWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

// Works on its input alone, without the page. The result holds either a filter or a refusal text,
// never both, and OnFilter relies on that.
CSystemLogMgrWindow::Filter CSystemLogMgrWindow::BuildFilter(const FilterInput& in) {
  Filter out;
  if (Trim(in.begin).empty() || Trim(in.end).empty()) {
    out.refusal = L"请选择开始时间，截止时间！";
    return out;
  }
  // Only real dates reach the statement, and only as bound values.
  const std::string begin = LogDay(in.begin), end = LogDay(in.end);
  if (begin.empty() || end.empty()) {
    out.refusal = L"请选择开始时间，截止时间！";
    return out;
  }
  // A difference of 31 days passes and 32 is refused. A reversed range gives a negative number,
  // which gets past this test and is caught by the next one.
  const int days = DaysBetween(qv::Utf8ToWide(begin), qv::Utf8ToWide(end));
  if (days > 31) {
    out.refusal = L"筛选时间不得超过一个月！";
    return out;
  }
  if (days < 0) {
    out.refusal = L"开始时间不能晚于截止时间！";
    return out;
  }
  db::SqlFilter f;
  // The conditions start with AND and use the alias gsl, so the query they are added to must have
  // a WHERE clause and that alias. The times take in both days whole: 2024-03-05 to 2024-03-05
  // runs from 00:00:00 to 23:59:59.
  f.Add(" AND gsl.CreateTime BETWEEN :log_begin AND :log_end",
        {{"log_begin", db::SqlValue(begin + " 00:00:00")}, {"log_end", db::SqlValue(end + " 23:59:59")}});
  // The number can be joined into the text because an int yields only digits and a sign; the
  // module name below is text and is bound.
  if (in.user != -1) f.Add(" AND gsl.Uid=" + std::to_string(in.user));
  const std::wstring module = Trim(in.modual);
  if (!module.empty() && module != L"全部") f.AddEquals("gsl.modual", "log_modual", db::SqlValue(qv::WideToUtf8(module)));
  out.filter = std::move(f);
  return out;
}

void CSystemLogMgrWindow::OnFilter() {
  FilterInput in;
  in.begin = GetCtrlText(this, "#reg_date_begin", L"");
  in.end = GetCtrlText(this, "#reg_date_end", L"");
  in.user = GetCtrlInt(this, "#user_list", -1);
  const element caption = root().find_first(L"#sel_sort_modual > caption");
  in.modual = caption ? caption.text() : std::wstring();
  const Filter f = BuildFilter(in);
  if (!f.filter) return SayUnowned(f.refusal);
  if (!list_) return;
  json::value result;
  // Calls the script directly and not through Bind, which returns only success or failure, because
  // the message below needs the error text of the answer.
  list_.xcall("page_bind", {json::value("system_log_sort"), f.filter->ToValue()}, &result);
  if (result.is_map() && !result.get_item("code").is_undefined() && result.get_item("code").get(0) != 0)
    ShowMessage(false, L"获取数据失败：" + result.get_item("error").to_string(), hwnd());
}

void CSystemLogMgrWindow::OnReset() {
  // Only the fields are reset; the list keeps its rows until the next filter or search. A time of
  // day in the end field does no harm, as LogDay cuts it off.
  SetCtrlText(this, "#reg_date_begin", GetDateText(-1));
  SetCtrlText(this, "#reg_date_end", GetNowText());
  SetCtrlInt(this, "#user_list", -1);
  SetCtrlText(this, "#sel_sort_modual", L"全部");
}

QV_REGISTER_WINDOW(CSystemLogMgrWindow);
