/*
 * Lists shipping sums for a time range under a chosen grouping and opens the orders behind a group
 * on double click. OnSearch reads the controls and keeps the grouping and both bounds in members;
 * the list, the totals and the drill-down work from these. Changing a field without searching
 * therefore does not alter what a double click opens. GroupKey and GroupColumn turn the same
 * grouping number into a list statement and a filter column, so a new grouping needs a case in
 * both.
 */
#include "statistics/goods_send_collect/send_collect_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "statistics/common/report_totals.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

namespace send_collect {

namespace {

// Names the list statement of a grouping; a number outside 1 to 3 gives nullptr, and OnSearch then
// binds no list.
const char* GroupKey(int grouping) {
  switch (grouping) {
    case 1:
      return "sta_send__collect_byshop";
    case 2:
      return "sta_send__collect_bywarehouse";
    case 3:
      return "sta_send__collect_bylogistic";
    default:
      return nullptr;
  }
}

}  // namespace

// The row's rec_id is compared with this column, so it must be the column that the statement of
// the same number in GroupKey groups by.
const char* GroupColumn(int grouping) {
  switch (grouping) {
    case 1:
      return "t.ShopID";
    case 2:
      return "t.WarehouseID";
    case 3:
      return "t.LogisticID";
    default:
      return nullptr;
  }
}

}  // namespace send_collect

using namespace send_collect;

const WindowClassRegistration& CSendCollectWindow::Registration() {
  static const WindowClassRegistration r{"SendCollectWindow",
                                         "CSendCollectWindow",
                                         L"statistic/sta_send/goods_send_collect.html",
                                         L"发货汇总账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSendCollectWindow::~CSendCollectWindow() = default;

// Both days are set before OnSearch runs, because it reads them back from the controls and refuses
// to query without a full range.
void CSendCollectWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#list");
  SetCtrlText(this, "#snddate_begin", GetDateText(0));
  SetCtrlText(this, "#snddate_end", GetDateText(0));
  OnSearch();
}

bool CSendCollectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSendCollectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSendCollectWindow::OnSearch() {
  const auto begin = sta_sales::WidgetDateTime(FindCtrl(this, "#snddate_begin"), FindCtrl(this, "#sndtime_begin"),
                                               L"00:00:00");
  const auto end =
      sta_sales::WidgetDateTime(FindCtrl(this, "#snddate_end"), FindCtrl(this, "#sndtime_end"), L"23:59:59");
  // Nothing has been stored yet at this point, so a refused range leaves the bounds of the last
  // good search in place for the drill-down.
  if (!begin || !end) {
    ShowMessage(false, L"请输入时间段!", hwnd());
    return;
  }
  begin_ = *begin;
  end_ = *end;
  grouping_ = GetCtrlInt(this, "#sel_collect_type", 1);
  // A failed bind ends the search here, before the totals are asked for, so no totals of the new
  // range appear beside a list that did not load.
  try {
    if (const char* key = GroupKey(grouping_); key && list_)
      list_.xcall("bind", {json::value(key), json::value(begin_), json::value(end_)});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  // Totals depend on the time range alone: the grouping is not passed, as it divides the same
  // orders differently without changing their sum.
  sta_totals::RefreshTotals(this, "sta_send___collect_bottom", {db::SqlValue(begin_), db::SqlValue(end_)}, {{"#all_count", true}, {"#all_postage", false}});
}

void CSendCollectWindow::OnReset() {
  // The first ten characters are the day part of a yyyy-mm-dd time text; the clock part goes into
  // separate fields.
  const std::wstring today = GetNowText().substr(0, 10);
  SetCtrlText(this, "#snddate_begin", today);
  SetCtrlText(this, "#snddate_end", today);
  SetCtrlText(this, "#sndtime_begin", L"00:00:00");
  SetCtrlText(this, "#sndtime_end", L"23:59:59");
  SetCtrlInt(this, "#sel_collect_type", 1);
}

// Errors end as a message here instead of passing up through the event dispatch that called the
// handler. OnRowDblClick does the same.
void CSendCollectWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CSendCollectWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  if (!row) {
    ShowMessage(false, L"请选择需要查看的发货明细", hwnd());
    return true;
  }
  // The sum row stands for no group: id 0 would list the orders without one.
  if (!row.has_attribute(L"rec_id") || row.get_attribute(L"class", L"") == L"fixed") return true;
  // Uses the grouping of the last search, not the one now selected. With grouping 2 and a row
  // whose rec_id is 7, the filter becomes t.WarehouseID equal to 7 within the stored time range.
  const char* column = GroupColumn(grouping_);
  if (!column) return true;
  db::SqlFilter f;
  f.AddEquals(column, "group_id", row.get_attribute_int(L"rec_id", 0));
  // Both bounds are inclusive and are the very texts the list was bound with, so the detail covers
  // the same period as the sum.
  f.Add(" AND t.SndTime>=:collect_begin AND t.SndTime<=:collect_end",
        {{"collect_begin", begin_}, {"collect_end", end_}});
  try {
    MoneyUtils::OpenCommonDetailWindow(L"发货明细", {}, hwnd(), "sta_send__collectdetail_condition", f.ToValue());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CSendCollectWindow);
