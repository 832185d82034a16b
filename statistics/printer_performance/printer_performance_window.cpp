/*
 * Shows print counts per user and opens the orders behind a row. A search turns the controls into
 * a sta_perf::Scope, and Bind stores that scope and loads the list from it. Drill later builds its
 * filter from the stored scope and the checked row, so a search has to come before a drill.
 * Database errors from loading, drilling and exporting end in a message box.
 */
#include "statistics/printer_performance/printer_performance_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

const WindowClassRegistration& CPrinterPerformanceWindow::Registration() {
  const sta_perf::Member& m = sta_perf::Printer();
  static const WindowClassRegistration r{m.name, m.className, m.page, m.caption, 800, 600, 0x12000000, 0x52000000, 0};
  return r;
}

CPrinterPerformanceWindow::~CPrinterPerformanceWindow() = default;

// Sets the range to the whole of today but runs no query; the stored scope stays as constructed
// until the first Bind.
void CPrinterPerformanceWindow::OnCreate(void*) {
  list_ = FindCtrl(this, sta_perf::Printer().list);
  SetCtrlText(this, "#date_begin", GetDateText(0));
  SetCtrlText(this, "#date_end", GetDateText(0));
  SetCtrlText(this, "#time_begin", L"00:00:00");
  SetCtrlText(this, "#time_end", L"23:59:59");
}

bool CPrinterPerformanceWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPrinterPerformanceWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_look_ptrade", MENU_ITEM_CLICK, &W::OnWaybills),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_look_strade", MENU_ITEM_CLICK, &W::OnNotes),
      {},
  };
  // Events that the map does not handle go on to the base window.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPrinterPerformanceWindow::Bind(const sta_perf::Scope& scope) {
  // Stored before the list check and before the query runs, so LastScope() and Drill follow the
  // latest request even if loading fails.
  scope_ = scope;
  if (!list_) return;
  list_.set_attribute(L"timebegin", qv::Utf8ToWide(scope.begin).c_str());
  list_.set_attribute(L"timeend", qv::Utf8ToWide(scope.end).c_str());
  const sta_perf::Statement st = sta_perf::PrinterStatement(scope);
  try {
    list_.xcall("bind", {json::value(st.sql), st.values.ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CPrinterPerformanceWindow::OnFilter() {
  sta_perf::FilterInput in;
  in.dateBegin = OrderFilterControlText(FindCtrl(this, "#date_begin"));
  in.dateEnd = OrderFilterControlText(FindCtrl(this, "#date_end"));
  in.timeBegin = OrderFilterControlText(FindCtrl(this, "#time_begin"));
  in.timeEnd = OrderFilterControlText(FindCtrl(this, "#time_end"));
  // The shop and warehouse controls are optional: when one is missing, its part of the input stays
  // empty.
  if (const element shops = FindCtrl(this, "#sel_shop_name")) in.shops = OrderFilterIds(shops.get_value());
  if (const element wares = FindCtrl(this, "#sel_warehouse_name")) in.warehouses = OrderFilterIds(wares.get_value());
  const auto q = sta_perf::FilterQuery(sta_perf::Printer(), in);
  // FilterQuery returns either a refusal text or a Query. A refusal is shown and leaves the list
  // and the stored scope as they were.
  if (const auto* msg = std::get_if<std::wstring>(&q)) {
    ShowMessage(false, *msg, hwnd());
    return;
  }
  Bind(std::get<sta_perf::Query>(q).scope);
}

void CPrinterPerformanceWindow::OnShowAll() {
  sta_perf::Scope all;
  // The scope carries no limits, but it must be marked as queried or Drill would ignore the rows
  // it produces.
  all.queried = true;
  Bind(all);
}

// Resets the controls only. The list and scope_ keep the last search, so a drill still matches the
// rows on screen.
void CPrinterPerformanceWindow::OnReset() {
  SetCtrlText(this, "#date_begin", GetDateText(0));
  SetCtrlText(this, "#date_end", GetDateText(0));
  SetCtrlText(this, "#time_begin", L"00:00:00");
  SetCtrlText(this, "#time_end", L"23:59:59");
  SetCtrlText(this, "#sel_shop_name", L"");
  SetCtrlText(this, "#sel_warehouse_name", L"");
}

void CPrinterPerformanceWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CPrinterPerformanceWindow::Drill(bool waybills) {
  // Without a list, a query or a checked row this is an empty element, and the drill ends
  // silently.
  const element row = list_ && scope_.queried ? list_.find_first(L"tr:checked") : element();
  if (!row) return;
  // Uses the scope of the last Bind, not the current controls, which may have been edited since.
  // The flag selects waybills (true) or delivery notes (false).
  const db::SqlFilter f = sta_perf::PrinterDrillFilter(scope_, row.get_attribute_int(L"rec_id", 0), waybills);
  try {
    MoneyUtils::OpenCommonDetailWindow(
        sta_perf::Printer().detailCaption,
        [](int tradeId, win::HWND window) {
          // Called with an order ID from the detail window; the order opens as document type 1
          // with that window passed along.
          BasicTools::OpenDocumentByType(1, window, tradeId);
          return 1;
        },
        hwnd(), sta_perf::Printer().detailKey, f.ToValue());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CPrinterPerformanceWindow);
