/*
 * Shows returned goods per SKU with a totals row, and remembers the last search so that a SKU can
 * list the returns behind it. OnSearch combines the controls with the brand and class ids kept by
 * their handlers, stores the resulting filter in last_ and binds it. OnShowAll binds an empty
 * filter and leaves last_ alone. The showAll_ flag decides which of the two filters a double click
 * starts from.
 */
#include "statistics/sellback_summary/sellback_summary_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "statistics/common/returns.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

const WindowClassRegistration& CSellBackSummaryWindow::Registration() {
  static const WindowClassRegistration r{"SellBackSummaryWindow",
                                         "CSellBackSummaryWindow",
                                         L"statistic/sta_trade/sellback_summary.html",
                                         L"售后退货汇总账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSellBackSummaryWindow::~CSellBackSummaryWindow() = default;

void CSellBackSummaryWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#sellback_list");
  SetCtrlText(this, "#bussiness_date_begin", GetDateText(0));
  SetCtrlText(this, "#bussiness_date_end", GetDateText(0));
  // The window opens with today's returns already loaded, so the dates must be set before this
  // call.
  OnSearch();
}

bool CSellBackSummaryWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellBackSummaryWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_brand", SELECT_SELECTION_CHANGED, &W::OnBrand),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_selectall", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSellBackSummaryWindow::OnBrand() {
  // The ids are taken when the selection changes, because OnSearch reads the member and not the
  // tree. Each change replaces the whole list.
  brands_ = sta_returns::TreeNodeIds(FindCtrl(this, "#select_brand"));
}

void CSellBackSummaryWindow::OnClass() {
  classes_ = sta_returns::TreeNodeIds(FindCtrl(this, "#select_class"));
}

void CSellBackSummaryWindow::OnSearch() {
  sta_returns::ReturnsBar bar;
  bar.timeType = GetCtrlInt(this, "#time_type", 0);
  // A text that is no valid date shows no message here; the empty result is handed on to
  // SummaryFilter.
  bar.beginDate = sta_sales::ValidDate(OrderFilterControlText(FindCtrl(this, "#bussiness_date_begin")));
  bar.endDate = sta_sales::ValidDate(OrderFilterControlText(FindCtrl(this, "#bussiness_date_end")));
  bar.warehouses = OrderFilterIds(GetCtrlValue(this, "#sel_ware"));
  bar.shops = OrderFilterIds(GetCtrlValue(this, "#shopname"));
  bar.goodsName = GetCtrlText(this, "#edit_goodsname");
  bar.nickname = GetCtrlText(this, "#edit_nickname");
  bar.brands = brands_;
  bar.classes = classes_;
  // Kept for OnRowDblClick, so that a row is opened under the conditions of the search and not
  // under later edits of the controls.
  last_ = sta_returns::SummaryFilter(bar);
  showAll_ = false;
  Bind(last_);
}

void CSellBackSummaryWindow::OnShowAll() {
  showAll_ = true;
  Bind(db::SqlFilter());
}

void CSellBackSummaryWindow::Bind(const db::SqlFilter& filter) {
  try {
    // List and totals row use separate statements with the same filter, so the totals come from
    // the database and not from the page on screen. If the list's bind throws, the totals row is
    // not bound either.
    if (list_) list_.xcall("page_bind", {json::value("sellback__summaryback"), filter.ToValue()});
    if (const element total = FindCtrl(this, "#tr_total"))
      total.xcall("bind", {json::value("sellback__summaryback_collect_info"), filter.ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CSellBackSummaryWindow::OnReset() {
  sta_returns::ResetReturnsPanel(this);
  showAll_ = false;
  // The id lists have to be emptied together with the panel: OnSearch takes them from these
  // members, and ids left behind would still narrow the next search. The list itself is not bound
  // again here.
  brands_.clear();
  classes_.clear();
}

void CSellBackSummaryWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CSellBackSummaryWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  // In this list rec_id holds a SpecID. A missing row or attribute gives 0, which the next check
  // ignores.
  const int specId = row ? WholeIntAttr(row, L"rec_id", 0) : 0;
  if (specId <= 0) return true;
  // Works on a copy because the SKU condition is added next. Added to last_ itself, opening SKU 7
  // and then SKU 9 would ask for rows that are both.
  db::SqlFilter f = showAll_ ? db::SqlFilter() : last_;
  f.AddEquals("sg.SpecID", "sum_spec", specId);
  const MoneyUtils::DrillDownCallback openReturn = [](int sellbackId, win::HWND window) {
    // The window receives a pointer to this local, which stays valid because the modal call
    // returns only after the window has closed.
    int id = sellbackId;
    RunWindowModalByName("SellbackStockInDetailWindow", window, &id, nullptr);
    return 1;
  };
  try {
    MoneyUtils::OpenCommonDetailWindow(L"退货单", openReturn, hwnd(), "sellback__summary_sellbackno", f.ToValue());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CSellBackSummaryWindow);
