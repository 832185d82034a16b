/*
 * Lists returned goods with totals under one filter and exports them with ids replaced by names.
 * Searching gathers the panel into a ReturnsBar, has DetailFilter turn it into a condition and
 * passes that to Bind, which uses the same filter for the list and the totals. The brand and class
 * choices take another path: their change events store ids in members, and the search reads those
 * members. Whatever resets the panel therefore has to clear them too.
 */
#include "statistics/sellback_detail/sellback_detail_window.h"

#include <exception>
#include <memory>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/field_transform/map_value.h"
#include "services/list_export/list_export.h"
#include "statistics/common/report_totals.h"
#include "statistics/common/returns.h"
#include "statistics/common/sales_scope.h"

using htmlayout::dom::element;

namespace sellback_detail {

namespace {

// Chooses the id-to-name table for a column, and null for a column whose value is exported as it
// stands.
std::shared_ptr<const FieldTransform::CMapValue> MapOf(const std::wstring& field) {
  if (field == L"ShopName") return FieldTransform::GetMapValue("transform_common__get_shopname", "common__get_shopname");
  if (field == L"StockinWarehouseID")
    return FieldTransform::GetMapValue("transform_common__get_warehousename", "common__get_warehousename_normal_all");
  if (field == L"LogisticName")
    return FieldTransform::GetMapValue("transform_common__get_logisticname", "common__get_logisticname");
  if (field == L"UserName" || field == L"SalesMan")
    return FieldTransform::GetMapValue("transform_common__get_username", "common__get_userlist_all");
  return nullptr;
}

}  // namespace

// The columns known to MapOf hold ids, whatever their names suggest, and are looked up here.
// Status is translated first by its own function, and other fields pass through unchanged.
std::wstring ExportCell(const std::wstring& field, const std::wstring& value) {
  if (field == L"TradeStatus") return sta_returns::SellbackStatusText(value);
  if (const auto map = MapOf(field)) {
    const std::wstring v = Trim(value);
    // Lets nothing but one to nine digits reach stoi, which would throw on other text or on
    // overflow; the largest, 999999999, fits an int. So " 12 " looks up 12, while "-1", "12a" and
    // a ten-digit number give an empty cell.
    if (v.empty() || v.size() > 9 || v.find_first_not_of(L"0123456789") != std::wstring::npos) return L"";
    return map->GetValue(std::stoi(v));
  }
  return value;
}

}  // namespace sellback_detail

const WindowClassRegistration& CSellBackDetailWindow::Registration() {
  static const WindowClassRegistration r{"SellBackDetailWindow",
                                         "CSellBackDetailWindow",
                                         L"statistic/sta_trade/sellback_detail.html",
                                         L"售后退货明细账",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CSellBackDetailWindow::~CSellBackDetailWindow() = default;

// Runs the first search itself, after the dates are set, since OnSearch reads them back from the
// controls. brands_ and classes_ are still empty then.
void CSellBackDetailWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#sellback_list");
  SetCtrlText(this, "#bussiness_date_begin", GetDateText(0));
  SetCtrlText(this, "#bussiness_date_end", GetDateText(0));
  OnSearch();
}

bool CSellBackDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellBackDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_selectall", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#select_brand", SELECT_SELECTION_CHANGED, &W::OnBrand),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Keeps the selected node's ids at the moment of the change, as OnSearch does not look at the tree
// again.
void CSellBackDetailWindow::OnBrand() {
  brands_ = sta_returns::TreeNodeIds(FindCtrl(this, "#select_brand"));
}

void CSellBackDetailWindow::OnClass() {
  classes_ = sta_returns::TreeNodeIds(FindCtrl(this, "#select_class"));
}

// Shows no message for a bad date: ValidDate's result goes into the bar as it is, and DetailFilter
// decides what to do with it.
void CSellBackDetailWindow::OnSearch() {
  sta_returns::ReturnsBar bar;
  bar.timeType = GetCtrlInt(this, "#time_type", 0);
  bar.beginDate = sta_sales::ValidDate(OrderFilterControlText(FindCtrl(this, "#bussiness_date_begin")));
  bar.endDate = sta_sales::ValidDate(OrderFilterControlText(FindCtrl(this, "#bussiness_date_end")));
  bar.statuses = OrderFilterIds(GetCtrlValue(this, "#sellback_status"));
  bar.warehouses = OrderFilterIds(GetCtrlValue(this, "#warehousename"));
  bar.shops = OrderFilterIds(GetCtrlValue(this, "#shopname"));
  bar.flags = OrderFilterIds(GetCtrlValue(this, "#select_flag"));
  bar.goodsName = GetCtrlText(this, "#edt_goodsname");
  // Taken from the members that OnBrand and OnClass maintain, unlike the other fields, which are
  // read from their controls now.
  bar.brands = brands_;
  bar.classes = classes_;
  Bind(sta_returns::DetailFilter(bar));
}

// An empty filter adds no condition, and the panel and the stored brand and class ids stay as they
// are for the next search.
void CSellBackDetailWindow::OnShowAll() {
  Bind(db::SqlFilter());
}

void CSellBackDetailWindow::Bind(const db::SqlFilter& filter) {
  try {
    if (list_) list_.xcall("page_bind", {json::value("sellback_detail_by_filter"), filter.ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    // Skips the totals after a failed bind, so no new sums appear beside a list that did not load.
    return;
  }
  // Gets the very filter the list was bound with, so that the sums cover the same returns across
  // all pages. The flag beside each span follows the kind of value: true for the counts, false for
  // the amounts.
  sta_totals::RefreshTotals(this, "sellback__detail_update", filter,
                            {{"#all_real_count", true},
                             {"#all_real_stockincount", true},
                             {"#all_real_needpay", false},
                             {"#all_real_pay", false},
                             {"#all_real_profit", false},
                             {"#all_real_cost", false}});
}

// Clears the two members along with the panel; otherwise the next search would still filter by a
// brand or class that is no longer shown as chosen. The list itself is not reloaded.
void CSellBackDetailWindow::OnReset() {
  sta_returns::ResetReturnsPanel(this);
  brands_.clear();
  classes_.clear();
}

void CSellBackDetailWindow::OnExport() {
  try {
    // ExportCell is passed as the converter, so names and status words are produced for the export
    // and the list's own cells are not changed.
    ListExport::ExportListData(list_, hwnd(), {}, &sellback_detail::ExportCell);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CSellBackDetailWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  // A click outside a row and a row without a usable id both end as 0 and get the message.
  int id = row ? WholeIntAttr(row, L"data-SellBackID", 0) : 0;
  if (id == 0) {
    ShowMessage(false, L"请选择要查看的退换单!", hwnd());
    return false;
  }
  // Passes the address of the local id, which stays alive for the length of the modal call.
  RunWindowModalByName("SellbackStockInDetailWindow", hwnd(), &id, nullptr);
  return true;
}

QV_REGISTER_WINDOW(CSellBackDetailWindow);
