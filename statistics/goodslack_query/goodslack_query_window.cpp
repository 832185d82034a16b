/*
 * Lists goods-lack records, loaded whole, by keyword, or by the shops, warehouses and days ticked
 * in the left panel. The three loads use separate statement keys but bind into the same list
 * element. The panel filter depends on a mark: OnPanelChanged sets an attribute on the panel when
 * one of its widgets changes, and OnSort does nothing while that attribute is absent. BuildFilter
 * is static and works from the collected input alone.
 */
#include "statistics/goodslack_query/goodslack_query_window.h"

#include <cwctype>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

const WindowClassRegistration& CGoodsLackQueryWindow::Registration() {
  static const WindowClassRegistration r{"GoodsLackQueryWindow",
                                         "CGoodsLackQueryWindow",
                                         L"statistic/sta_log_mgr/goodslack_query.html",
                                         L"货品转仓查询",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

// Releases the list element in the body, which runs before the base class is torn down.
CGoodsLackQueryWindow::~CGoodsLackQueryWindow() {
  list_ = element();
}

// OnShowAll binds into list_, so the lookup has to come first.
void CGoodsLackQueryWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#info_list");
  OnShowAll();
}

bool CGoodsLackQueryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsLackQueryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnSort),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      {},
  };
  // The parameter pointer is cast to the behavior event structure, which holds only for this event
  // group, hence the test. The return value is ignored on purpose: marking the panel does not use
  // up the event, and the map below still gets it.
  if (group == HANDLE_BEHAVIOR_EVENT) OnPanelChanged(he, prm);
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Returns false on every path, so that a change inside the panel goes on to its other handlers.
bool CGoodsLackQueryWindow::OnPanelChanged(const element& he, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  if (!p || (p->cmd != htmlayout::SELECT_SELECTION_CHANGED && p->cmd != htmlayout::EDIT_VALUE_CHANGED &&
             p->cmd != htmlayout::BUTTON_STATE_CHANGED))
    return false;
  // The event may name its own target; the element that was passed in is the fallback when it does
  // not.
  const element target = p->heTarget ? p->heTarget : he;
  const element panel = FindCtrl(this, "#div_left");
  if (!panel || !target) return false;
  // Climbs from the changed widget through its parents. Meeting the panel proves the widget lies
  // inside it; running out of parents means the change happened elsewhere, for example in the
  // search box, and leaves no mark.
  for (element e = target; e; e = e.parent())
    if (e == panel) {
      panel.set_attribute(L"changed", L"");
      return false;
    }
  return false;
}

void CGoodsLackQueryWindow::OnSearch() {
  // Trimming comes before the empty test, so blanks alone count as no keyword, and " A12 "
  // searches for "A12".
  const std::wstring text = Trim(GetCtrlText(this, "#search_text", L""));
  if (text.empty()) {
    ShowMessage(false, L"请输入查询关键字!", hwnd());
    win::SetFocus(hwnd());
    return;
  }
  // The trimmed text is bound as it is: escaping it first would make a quote or a
  // backslash never match.
  const int kind = GetCtrlInt(this, "#search_style", 0);
  const char* key = kind == 1   ? "goodslack_list__by_goodsno"
                    : kind == 2 ? "goodslack_list__by_originalno"
                                : nullptr;
  // A kind other than 1 or 2 has no statement; the list keeps its rows and no message appears.
  if (!key) return;
  if (sta_log::PageBind(list_, key, {json::value(text)})) ShowMessage(false, L"搜索失败！", hwnd());
}

void CGoodsLackQueryWindow::OnShowAll() {
  // PageBind gives a value only when it fails, so a true condition here means an error. OnSearch
  // and OnSort read it the same way.
  if (sta_log::PageBind(list_, "goodslack_list_all")) ShowMessage(false, L"搜索失败！", hwnd());
}

void CGoodsLackQueryWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

// Each part is optional and adds its own AND condition; the ids within one list are alternatives.
// Shops 3 and 5 with no warehouse and no days give a filter on tgl.ShopID alone.
db::SqlFilter CGoodsLackQueryWindow::BuildFilter(const FilterInput& in) {
  db::SqlFilter f;
  if (!in.shops.empty()) f.AddIdList("tgl.ShopID", in.shops);
  if (!in.warehouses.empty()) f.AddIdList("tgl.WarehouseID", in.warehouses);
  const std::string begin = sta_log::Day(in.begin), end = sta_log::Day(in.end);
  if (!begin.empty()) f.Add(" AND tgl.CreateTime>=:lack_begin", {{"lack_begin", db::SqlValue(begin)}});
  // The last second is appended so that records created during the end day are still inside the
  // range.
  if (!end.empty()) f.Add(" AND tgl.CreateTime<=:lack_end", {{"lack_end", db::SqlValue(end + " 23:59:59")}});
  return f;
}

void CGoodsLackQueryWindow::OnSort() {
  const element panel = FindCtrl(this, "#div_left");
  // Without the mark no widget has been touched, and the click ends before any field is read or
  // query sent.
  if (!panel || !panel.get_attribute(L"changed")) return;
  FilterInput in;
  if (const element shops = FindCtrl(this, "#shop")) in.shops = OrderFilterIds(shops.get_value());
  if (const element wares = FindCtrl(this, "#warehouse")) in.warehouses = OrderFilterIds(wares.get_value());
  in.begin = OrderFilterControlText(FindCtrl(this, "#date_begin"));
  in.end = OrderFilterControlText(FindCtrl(this, "#date_end"));
  if (sta_log::PageBind(list_, "goodslack_list__sort", {BuildFilter(in).ToValue()}))
    ShowMessage(false, L"筛选失败！", hwnd());
}

void CGoodsLackQueryWindow::OnReset() {
  const element panel = FindCtrl(this, "#div_left");
  if (!panel) return;
  // Goes through every widget in the panel instead of naming them, so one added to the page later
  // is reset as well. The list is not reloaded.
  for (element w : panel.select_all(L"widget")) {
    std::wstring type = w.get_attribute(L"type", L"");
    // Lower-casing makes the comparison ignore how the page spells the type: "Time" and "time" are
    // treated alike. Time widgets are cleared, the others are set to -1.
    for (wchar_t& c : type) c = static_cast<wchar_t>(std::towlower(c));
    if (type == L"time")
      w.set_value(json::value(L""));
    else
      w.set_value(json::value(-1));
  }
}

QV_REGISTER_WINDOW(CGoodsLackQueryWindow);
