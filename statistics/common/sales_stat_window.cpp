/*
 * Runs a search page: the shop drop-down and a range become one scope, which first binds the list
 * and then feeds the totals line. Subclasses supply the list key, the grouping, the range and its
 * defaults through virtual methods. Opening the page, searching and showing all differ in which
 * shops and range they take, and all end in ShowScope.
 */
#include "statistics/common/sales_stat_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

CSalesStatWindow::~CSalesStatWindow() = default;

void CSalesStatWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#goods_sell_list");
  shops_ = FindCtrl(this, "#sel_shop_list");
  try {
    // The granted shops only; "all shops" then means all granted ones.
    if (shops_ && BasicTools::GetSysConfigInt("statistic_bWarehouseShopRight") != 0)
      shops_.xcall("bind_select", {json::value("common__get_shopname_right")});
  } catch (const std::exception&) {
    ShowMessage(false, L"查询失败!", hwnd());
    // An unlimited list must not stand in for the granted one.
    for (const element& o : shops_.select_all(L"option")) o.destroy();
    return;
  }
  // The fields are filled first because ReadRange below reads them back.
  WriteDefaultRange();
  std::wstring refusal;
  const auto range = ReadRange(refusal);
  // On opening, the refusal text is not shown; the list is just not bound.
  if (!range) return;
  const std::vector<int> ids = sta_sales::ShopIds(shops_, false);
  // Without a shop there is nothing to list; an empty list says so.
  if (ids.empty()) return;
  ShowScope(sta_sales::SalesScope(ids, range->first, range->second));
}

bool CSalesStatWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSalesStatWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_selectall", BUTTON_CLICK, &W::OnShowAll),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSalesStatWindow::ShowScope(const db::SqlFilter& scope) {
  // The copy takes the grouping, since the totals need the bare scope: with GROUP BY their query
  // would return a row per group, and only the first is read.
  db::SqlFilter listFilter = scope;
  listFilter.Add(Grouping());
  try {
    if (list_) list_.xcall("page_bind", {json::value(ListKey()), listFilter.ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    // A failed bind ends here, before the totals query runs.
    return;
  }
  sta_sales::RefreshSalesTotals(this, WindowName(), scope);
}

void CSalesStatWindow::OnSearch() {
  const std::vector<int> ids = sta_sales::ShopIds(shops_, true);
  if (ids.empty()) {
    ShowMessage(false, L"请选择店铺", hwnd());
    return;
  }
  std::wstring refusal;
  const auto range = ReadRange(refusal);
  if (!range) {
    ShowMessage(false, refusal, hwnd());
    return;
  }
  ShowScope(sta_sales::SalesScope(ids, range->first, range->second));
}

void CSalesStatWindow::OnReset() {
  // ShowScope is not called, so list and totals wait for the next search.
  if (shops_) shops_.xcall("unselectall", {});
  WriteDefaultRange();
}

void CSalesStatWindow::OnShowAll() {
  const std::vector<int> ids = sta_sales::ShopIds(shops_, false);
  if (ids.empty()) return;
  const auto whole = WholeRange();
  // Checked or not, every shop option counts here, and an empty side adds no date condition.
  ShowScope(sta_sales::SalesScope(ids, whole.first, whole.second));
}

void CSalesStatWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception&) {
    ShowMessage(false, L"导出失败！", hwnd());
  }
}
