/*
 * Shows a log list that is always filled through Bind, by one of three routes: a keyword search, a
 * filter built from the side fields, or everything. Each route picks a statement key and hands
 * over a db::SqlFilter whose text values travel as named parameters. BuildSearch and BuildFilter
 * are static and work from their arguments alone, so the event handlers read the controls first
 * and pass plain values in. A double click opens the goods behind a log row and may refresh the
 * list afterwards.
 */
#include "statistics/goods_log_detail/goods_log_detail_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/goods_editor_params.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

// The registration is built on the first call and shared by later ones, so the returned reference
// stays valid after the call.
const WindowClassRegistration& CGoodsLogMgrWindow::Registration() {
  static const WindowClassRegistration r{"GoodsLogMgrWindow",
                                         "CGoodsLogMgrWindow",
                                         L"statistic/sta_log_mgr/goods_log_detail.html",
                                         L"货品日志管理界面",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

// Lets go of the list element while this object is still whole, before the base class destructor
// runs.
CGoodsLogMgrWindow::~CGoodsLogMgrWindow() {
  list_ = element();
}

// The list must be looked up before OnShowAll, which binds into it. The end date is filled in for
// a later filter; this first load ignores it and carries no condition.
void CGoodsLogMgrWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#log_list");
  SetCtrlText(this, "#reg_date_end", GetDateText(0));
  OnShowAll();
}

bool CGoodsLogMgrWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsLogMgrWindow;
  // The empty entry closes the table. Both the cancel button and the show-all button lead to
  // OnShowAll.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#log_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// PageBind hands back an error text only on failure, and that text is added to the message. On
// success nothing is shown.
void CGoodsLogMgrWindow::Bind(const char* key, const db::SqlFilter& f) {
  if (const auto failed = sta_log::PageBind(list_, key, {f.ToValue()}))
    ShowMessage(false, L"获取数据失败：" + *failed, hwnd());
}

// Kind 1 matches the goods number exactly, while 2 and 3 look for the text anywhere in the
// operator name or the log summary. Another kind, say 0, leaves the key null and the filter empty,
// and the caller has to test for that.
CGoodsLogMgrWindow::Search CGoodsLogMgrWindow::BuildSearch(int kind, const std::wstring& text) {
  Search s;
  if (kind == 1) {
    s.key = "goods_log_searchno";
    s.filter.AddEquals("gl.GoodsNO", "goods_no", db::SqlValue(qv::WideToUtf8(text)));
  } else if (kind == 2) {
    s.key = "goods_log_searchname";
    s.filter.Add(" AND gu.Username LIKE :log_user",
                 {{"log_user", db::SqlValue(sta_log::ContainsPattern(text))}});
  } else if (kind == 3) {
    s.key = "goods_log_searchlog";
    s.filter.Add(" AND ge.Summary LIKE :log_text",
                 {{"log_text", db::SqlValue(sta_log::ContainsPattern(text))}});
  }
  return s;
}

void CGoodsLogMgrWindow::OnSearch() {
  searchStyle_ = GetCtrlInt(this, "#search_style", 0);
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  if (Trim(text).empty()) return ShowMessage(false, L"请输入搜索内容！", hwnd());
  const Search s = BuildSearch(searchStyle_, text);
  // With no key there is nothing to query, so the list is emptied rather than left showing the
  // rows of an earlier search.
  if (s.key)
    Bind(s.key, s.filter);
  else if (list_)
    list_.xcall("clear_all", {});
  SetCtrlText(this, "#search_text", L"");
}

// Conditions add up with AND, and a field left at its default adds none, so a default FilterInput
// gives an empty filter.
db::SqlFilter CGoodsLogMgrWindow::BuildFilter(const FilterInput& in) {
  db::SqlFilter f;
  // A text that is no calendar day is no bound: it is left out as an empty field is.
  const std::string begin = sta_log::Day(in.begin), end = sta_log::Day(in.end);
  if (!begin.empty()) f.Add(" AND ge.OperatorTime>=:log_begin", {{"log_begin", db::SqlValue(begin)}});
  // The end day counts in full: a bare day would compare as its midnight and drop the entries made
  // later that day.
  if (!end.empty()) f.Add(" AND ge.OperatorTime<=:log_end", {{"log_end", db::SqlValue(end + " 23:59:59")}});
  // The id is an int, so it can be written straight into the text: user 12 gives
  // "ge.OperatorID=12". -1 is the one value that means no condition; 0 is filtered for like any
  // other id.
  if (in.user != -1) f.Add(" AND ge.OperatorID=" + std::to_string(in.user) + " ");
  const std::wstring text = Trim(in.text);
  if (!text.empty())
    f.Add(" AND ge.Summary LIKE :log_text", {{"log_text", db::SqlValue(sta_log::ContainsPattern(text))}});
  return f;
}

void CGoodsLogMgrWindow::OnFilter() {
  FilterInput in;
  in.begin = OrderFilterControlText(FindCtrl(this, "#reg_date_begin"));
  in.end = OrderFilterControlText(FindCtrl(this, "#reg_date_end"));
  in.user = GetCtrlInt(this, "#user_list", -1);
  in.text = GetCtrlText(this, "#edt_log", L"");
  Bind("goods_log_list_search", BuildFilter(in));
}

void CGoodsLogMgrWindow::OnShowAll() {
  Bind("goods_log_list", db::SqlFilter());
}

// Puts the fields back without querying; the list keeps its rows until the next filter or
// show-all.
void CGoodsLogMgrWindow::OnReset() {
  SetCtrlText(this, "#reg_date_begin", L"");
  SetCtrlText(this, "#reg_date_end", GetNowText());
  SetCtrlInt(this, "#user_list", -1);
  SetCtrlText(this, "#edt_log", L"");
}

void CGoodsLogMgrWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

bool CGoodsLogMgrWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row) return true;
  int goodsId = row.get_attribute_int(L"rec_id", 0);
  int result = 0;
  // Rows with data-bFit 0 or without the attribute open the plain goods window; another value
  // opens the pack editor. Both get the address of a local variable, which works because the modal
  // call returns only after the window is closed.
  if (row.get_attribute_int(L"data-bFit", 0) == 0) {
    result = RunWindowModalByName("GoodsDetailWindow", hwnd(), &goodsId, nullptr);
  } else {
    // The log knows no warehouse: the pack is opened as itself, not as a copy.
    GoodsFitEditParams p;
    p.goodsId = goodsId;
    result = RunWindowModalByName("GoodsFitEditWindow", hwnd(), &p, nullptr);
  }
  // Only a result of 1 reloads the list, so closing the window with another result leaves it as it
  // was.
  if (result == 1 && list_) list_.xcall("refresh", {});
  return true;
}

QV_REGISTER_WINDOW(CGoodsLogMgrWindow);
