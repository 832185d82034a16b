// The arrival-order picker: the list family over every arrival or those awaiting
// settlement, the clicked order's lines below, a double click hands the order back.
#include "purchase/purchase_aorder_select/purchase_aorder_select_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"

using htmlayout::dom::element;
using purchase_text::Tell;

namespace arrival_select {

arrival_list::ArrivalListSetup SelectSetup(int type) {
  using arrival_list::CauseKind;
  arrival_list::ArrivalListSetup s;
  if (type != 1) s.fixed.AddEquals("pa.CurStatus", "fixed_status", 1);
  s.causes = {
      {1, CauseKind::kIdsLike, "purchase_mgr__get_arrivalorderid_bygoodsname"},
      {2, CauseKind::kIdsExact, "purchase_mgr__get_arrivalorderid_bybarcode"},
      {3, CauseKind::kIdsLike, "purchase_mgr__get_arrivalorderid_bygoodsno"},
      {4, CauseKind::kLike, "pa.Remark"},
      {5, CauseKind::kProvider, nullptr},
      {6, CauseKind::kLike, "pa.AOrderNO"},
      {7, CauseKind::kLike, "po.OrderNO"},
  };
  return s;
}

void WriteChosenRow(const element& row, json::value& params) {
  const auto text = [&row](const wchar_t* attr) { return std::wstring(row.get_attribute(attr, L"")); };
  const auto number = [&row](const wchar_t* attr) { return json::value(row.get_attribute_int(attr, 0)); };
  const element no = row.find_first(L"td[field=AOrderNO]");
  params.set_item("AOrderID", number(L"rec_id"));
  params.set_item("AOrderNO", json::value(no ? std::wstring(no.text()) : std::wstring()));
  params.set_item("WarehouseID", number(L"data-WarehouseID"));
  params.set_item("ProviderID", number(L"data-ProviderID"));
  params.set_item("PriceID", number(L"data-PriceID"));
  params.set_item("OrderNO", json::value(text(L"data-OrderNO")));
  params.set_item("FlagID", number(L"data-FlagID"));
  params.set_item("StockInStatus", number(L"data-StockinStatus"));
  params.set_item("AOrderState", number(L"data-CurStatus"));
  params.set_item("Remark", json::value(text(L"data-Remark")));
  params.set_item("OrderID", number(L"data-OrderID"));
  // The fees go back as the list shows them: the opener writes them into its fields.
  params.set_item("OtherFee", json::value(text(L"data-OtherFee")));
  params.set_item("FavourableTotal", json::value(text(L"data-FavourableTotal")));
}

}  // namespace arrival_select

namespace {
element RowOf(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  const element row = p ? p->he : element();
  return row && row.tag() == L"tr" ? row : element();
}
}  // namespace

const WindowClassRegistration& CPurchaseAOrderSelectWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAOrderSelectWindow", "CPurchaseAOrderSelectWindow",
                                         L"purchase/purchase_arrival/purchase_aorder_select.html", L"选择到货单", 1000, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CPurchaseAOrderSelectWindow::~CPurchaseAOrderSelectWindow() { desk_.Release(); }

void CPurchaseAOrderSelectWindow::OnCreate(void* param) {
  params_ = static_cast<json::value*>(param);
  int type = 0;
  if (params_ && params_->is_map()) {
    const json::value t = params_->get_item("Type");
    if (t.is_int()) type = t.get(0);
  }
  try {
    desk_.Attach(element(root()), hwnd(), arrival_select::SelectSetup(type));
    desk_.BindFixed();
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), nullptr);
  }
}

bool CPurchaseAOrderSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseAOrderSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_CLICK, &W::OnOrderRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_DBL_CLICK, &W::Confirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", SELECT_SELECTION_CHANGED, &W::OnCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProvider),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPurchaseAOrderSelectWindow::OnSearchCancel() {
  try {
    desk_.OnSearchCancel();
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), nullptr);
  }
}

bool CPurchaseAOrderSelectWindow::OnOrderRowClick(const element&, void* params) {
  const element row = RowOf(params);
  if (!row) {
    Tell(hwnd(), L"请选择到货单");
    return false;
  }
  currentArrivalOrderId_ = row.get_attribute_int(L"rec_id", 0);
  try {
    if (desk_.detail_)
      desk_.detail_.xcall("bind", {json::value("purchase_mgr__get_select_byarrivalorderid"),
                                   json::value(currentArrivalOrderId_)});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  return true;
}

bool CPurchaseAOrderSelectWindow::Confirm(const element&, void* params) {
  const element row = RowOf(params);
  if (!row) {
    Tell(hwnd(), L"请选择到货单");
    return false;
  }
  int id = row.get_attribute_int(L"rec_id", 0);
  long long lines = 0;
  try {
    soci::session& s = *CreateDbConnection();
    RunSql(s, "SELECT COUNT(RecID) FROM g_purchase_arrivalorderdetail WHERE AOrderID=:OrderID"), soci::into(lines),
        soci::use(id, "OrderID");
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return true;
  }
  if (lines == 0) {
    Tell(hwnd(), L"该到货单没有货品，请重新选择");
    return true;
  }
  if (params_ && params_->is_map()) arrival_select::WriteChosenRow(row, *params_);
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CPurchaseAOrderSelectWindow);
