// The arrival review desk: the list family over orders awaiting review, the review
// into a stock-in and the editor opened on the first checked order.
#include "purchase/purchase_areview/purchase_areview_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/purchase_utils/arrival_orders.h"

using htmlayout::dom::element;
using purchase_text::Ask;
using purchase_text::Tell;

namespace arrival_review {

arrival_list::ArrivalListSetup ReviewSetup() {
  using arrival_list::CauseKind;
  arrival_list::ArrivalListSetup s;
  s.fixed.AddEquals("pa.CurStatus", "fixed_status", 0);
  s.causes = {
      {1, CauseKind::kIdsLike, "purchase_mgr__get_arrivalorderid_bygoodsname"},
      {2, CauseKind::kIdsExact, "purchase_mgr__get_arrivalorderid_bybarcode"},
      {3, CauseKind::kIdsLike, "purchase_mgr__get_arrivalorderid_bygoodsno"},
      {4, CauseKind::kLike, "pa.Remark"},
      {5, CauseKind::kProvider, nullptr},
      {6, CauseKind::kLike, "pa.AOrderNO"},
  };
  return s;
}

bool OverArrived(int aorderId) {
  soci::session& s = *CreateDbConnection();
  double num = 0;
  soci::indicator ind = soci::i_null;
  int id = aorderId;
  RunSql(s,
         " SELECT SUM(IF((pad.GoodsCount + pod.OnwayCount + pod.StockinCount - pod.PurchaseCount)>0,1,0)) AS Num "
         " FROM g_purchase_arrivalorder pa  LEFT JOIN g_purchase_arrivalorderdetail pad ON pa.AOrderID = pad.AOrderID "
         " LEFT JOIN g_purchase_orderdetail pod ON pa.OrderID = pod.OrderID  WHERE pad.SpecID = pod.SpecID  AND "
         "pa.AOrderID = :AOrderID"),
      soci::into(num, ind), soci::use(id, "AOrderID");
  return s.got_data() && ind == soci::i_ok && num > 0;
}

}  // namespace arrival_review

const WindowClassRegistration& CPurchaseAReviewWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAReviewWindow", "CPurchaseAReviewWindow",
                                         L"purchase/purchase_arrival/purchase_areview.html", L"采购到货单审核", 1000, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CPurchaseAReviewWindow::~CPurchaseAReviewWindow() { desk_.Release(); }

void CPurchaseAReviewWindow::OnCreate(void*) {
  try {
    desk_.Attach(element(root()), hwnd(), arrival_review::ReviewSetup());
    desk_.BindFixed();
    if (BasicTools::GetSysConfigInt("stock_bStockinShowBarcodeInfo") != 0) {
      SetCtrlCaption(this, "#btn_chg_purchase", L"查看");
      SetCtrlText(this, "#mnu_chg_purchase", L"查看");
    }
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), nullptr);
  }
}

bool CPurchaseAReviewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseAReviewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_DBL_CLICK, &W::OnOpenArrival),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_chg_purchase", MENU_ITEM_CLICK, &W::OnOpenArrival),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_purchase", BUTTON_CLICK, &W::OnOpenArrival),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", SELECT_SELECTION_CHANGED, &W::OnCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_check_purchase", MENU_ITEM_CLICK, &W::OnReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_purchase_check", BUTTON_CLICK, &W::OnReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_tab", ELEMENT_EXPANDED, &W::OnTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#set_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnFlagManager),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#open_alldetail", BUTTON_CLICK, &W::OnSummary),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_alldetail", BUTTON_CLICK, &W::OnExportSummary),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CPurchaseAReviewWindow::OnReview() {
  const std::vector<element> rows = arrival_list::CheckedRows(desk_.list());
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要审核的采购到货单");
    return;
  }
  const element& row = rows.front();
  const int aorderId = row.get_attribute_int(L"rec_id", 0);
  const int warehouseId = row.get_attribute_int(L"data-WarehouseID", 0);
  const int orderId = row.get_attribute_int(L"data-OrderID", 0);
  const decimal otherFee(std::wstring(row.get_attribute(L"data-OtherFee", L"0")));
  const decimal totalFee(std::wstring(row.get_attribute(L"data-TotalFee", L"0")));
  try {
    if (arrival_review::OverArrived(aorderId) && !Ask(hwnd(), L"存在到货量大于采购量的商品，是否让通过审核？")) return;
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  std::wstring refused;
  if (arrival_list::ReviewArrival(hwnd(), orderId, aorderId, warehouseId, otherFee, totalFee, refused) ==
      change_outcome::Told::kNotDone)
    return;
  if (!refused.empty()) {
    Tell(hwnd(), refused);
    return;
  }
  if (desk_.list()) desk_.list().xcall("refresh", {});
}

bool CPurchaseAReviewWindow::OnOpenArrival(const element&, void*) {
  const std::vector<element> rows = arrival_list::CheckedRows(desk_.list());
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要修改的到货单");
    return false;
  }
  const int aorderId = rows.front().get_attribute_int(L"rec_id", 0);
  try {
    int status = 0, useSn = 0;
    PurchaseUtils::ReadArrivalStatus(*CreateDbConnection(), aorderId, status, useSn);
    const bool view = status == 2 || BasicTools::GetSysConfigInt("stock_bStockinShowBarcodeInfo") != 0;
    json::value map = json::value::make_map();
    map.set_item("type", json::value(view ? L"view" : L"mod"));
    map.set_item("order_id", json::value(aorderId));
    map.set_item("use_sn", json::value(useSn));
    if (RunWindowModalByName("PurchaseAOrderWindow", hwnd(), &map, nullptr) == 1 && desk_.list())
      desk_.list().xcall("refresh", {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  return true;
}

QV_REGISTER_WINDOW(CPurchaseAReviewWindow);
