// The arrival query window: the list family over every arrival order, with the
// creator leading the filters, the stock-in tab, and the row actions.
#include "purchase/purchase_astock/purchase_astock_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "printing/purchase_aorder_print/purchase_aorder_print.h"
#include "services/list_export/query_export.h"
#include "services/money_utils/money_lists.h"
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
using purchase_text::Tell;

namespace {

constexpr const char* kMenuItems[] = {"#mnu_sch_purchase", "#mnu_chg_purchase", "#mnu_check_purchase",
                                      "#mnu_abort_purchase", "#mnu_cancel_purchase"};

// Whether the arrival was made by another stock-in (neither restocked nor cancelled here).
bool MadeByOtherStockin(int aorderId) {
  soci::session& s = *CreateDbConnection();
  int other = 0, id = aorderId;
  soci::indicator ind = soci::i_null;
  RunSql(s, "SELECT bOtherStockIn FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID"), soci::into(other, ind),
      soci::use(id, "AOrderID");
  return s.got_data() && ind == soci::i_ok && other != 0;
}

decimal FeeOf(const element& row, const wchar_t* name) {
  try {
    return decimal(std::wstring(row.get_attribute(name, L"0")));
  } catch (const std::exception&) {
    return decimal(0);
  }
}

}  // namespace

namespace arrival_query {
std::array<bool, 5> MenuStates(int status, bool showBarcodeInfo) {
  std::array<bool, 5> on{};
  switch (status) {
    case 0: on = {false, true, true, false, true}; break;
    case 1: on = {false, false, false, true, true}; break;
    case 3: on = {false, false, false, false, false}; break;
    default: on = {true, false, false, false, false}; break;
  }
  if (showBarcodeInfo && status != 3) on[1] = on[3] = false;
  return on;
}

std::string LinesExportSql(const std::vector<int>& aorderIds) {
  std::string ids;
  for (int id : aorderIds) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  const std::string where = " AND pa.AOrderID IN(" + ids + ") AND (pad.GoodsCount>0 OR pad.StockinCount>0) ";
  const char* sql = GetCatalogSql("purchase_mgr__arrivalorder_details");
  std::string text = sql ? sql : "purchase_mgr__arrivalorder_details";
  ReplaceAllA("$WHERE$", where, text);
  return text;
}

db::SqlFilter GoodsSummaryFilter(int status, int field, const std::wstring& text) {
  db::SqlFilter f;
  if (status != -1) f.AddEquals("pa.CurStatus", "summary_status", status);
  if (text.empty()) return f;
  const std::string t = qv::WideToUtf8(text);
  switch (field) {
    case 1: f.AddContains("g.GoodsName", "summary_text", t); break;
    case 2:
      f.Add(" AND EXISTS (SELECT 1 FROM g_goods_barcode gbar WHERE gbar.SpecID=pad.SpecID AND gbar.Barcode = :summary_text)",
            {{"summary_text", t}});
      break;
    case 3: f.AddContains("g.GoodsNO", "summary_text", t); break;
    case 4: f.AddContains("gs.SpecBarcode", "summary_text", t); break;
    default: break;
  }
  return f;
}

}  // namespace arrival_query

const WindowClassRegistration& CPurchaseAStockWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAStockWindow", "CPurchaseAStockWindow",
                                         L"purchase/purchase_arrival/purchase_astock.html", L"到货单查询", 1000, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CPurchaseAStockWindow::~CPurchaseAStockWindow() { desk_.Release(); }

void CPurchaseAStockWindow::OnCreate(void*) {
  try {
    arrival_list::ArrivalListSetup setup;
    using arrival_list::CauseKind;
    setup.causes = {
        {1, CauseKind::kIdsLike, "purchase_mgr__get_arrivalorderid_bygoodsname"},
        {2, CauseKind::kIdsExact, "purchase_mgr__get_arrivalorderid_bybarcode"},
        {3, CauseKind::kIdsLike, "purchase_mgr__get_arrivalorderid_bygoodsno"},
        {8, CauseKind::kIdsLike, "purchase_mgr__get_arrivalorderid_byGaugeCase"},
        {4, CauseKind::kLike, "pa.Remark"},
        {5, CauseKind::kProvider, nullptr},
        {6, CauseKind::kLike, "po.OrderNO"},
        {7, CauseKind::kLike, "pa.AOrderNO"},
    };
    const element root(this->root());
    setup.lead = [root] {
      db::SqlFilter f;
      const int creator = GetElemInt(root, "#sel_creater", -1);
      if (creator != -1) f.AddEquals("pa.RegOperatorID", "creator_id", creator);
      return f;
    };
    setup.stockinTab = true;
    desk_.Attach(root, hwnd(), std::move(setup));
    if (desk_.detail_) desk_.detail_.xcall("attach", {json::value(arrival_list::DetailKey(FindCtrl(this, "body")))});
    if (const element body = FindCtrl(this, "body")) body.set_attribute(L"stockin_mode", L"default");
    desk_.BindFixed();
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), nullptr);
  }
}

bool CPurchaseAStockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseAStockWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_DBL_CLICK, &W::OnOpenArrival),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sch_purchase", MENU_ITEM_CLICK, &W::OnOpenArrival),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_detail", TABLE_ROW_DBL_CLICK, &W::OnStockinDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_chg_purchase", MENU_ITEM_CLICK, &W::OnOpenArrival),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", SELECT_SELECTION_CHANGED, &W::OnCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_check_purchase", MENU_ITEM_CLICK, &W::OnReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_abort_purchase", MENU_ITEM_CLICK, &W::OnRestock),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel_purchase", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_tab", ELEMENT_EXPANDED, &W::OnTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#set_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnFlagManager),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list > tr", POPUP_REQUEST, &W::OnMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_filter_flag", SELECT_SELECTION_CHANGED, &W::OnFlagFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_order", BUTTON_CLICK, &W::OnExportLines),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_query_order_stock", BUTTON_CLICK, &W::OnGoodsSummary),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

bool CPurchaseAStockWindow::OnMenuRequest(const element&, void*) {
  const std::vector<element> rows = arrival_list::CheckedRows(desk_.list());
  const int status = rows.empty() ? 0 : rows.front().get_attribute_int(L"data-CurStatus", 0);
  bool showInfo = false;
  try {
    showInfo = status != 3 && BasicTools::GetSysConfigInt("stock_bStockinShowBarcodeInfo") != 0;
  } catch (const std::exception&) {
    showInfo = false;
  }
  const std::array<bool, 5> on = arrival_query::MenuStates(status, showInfo);
  for (std::size_t i = 0; i < on.size(); ++i) {
    const element item = FindCtrl(this, kMenuItems[i]);
    if (!item) continue;
    if (on[i])
      item.remove_attribute(L"disabled");
    else
      item.set_attribute(L"disabled", L"1");
    item.set_state(on[i] ? 0 : htmlayout::STATE_DISABLED, on[i] ? htmlayout::STATE_DISABLED : 0);
  }
  return false;
}

bool CPurchaseAStockWindow::OnOpenArrival(const element&, void*) {
  const std::vector<element> rows = arrival_list::CheckedRows(desk_.list());
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要修改的到货单");
    return false;
  }
  const int aorderId = rows.front().get_attribute_int(L"rec_id", 0);
  try {
    int status = 0, useSn = 0;
    PurchaseUtils::ReadArrivalStatus(*CreateDbConnection(), aorderId, status, useSn);
    json::value map = json::value::make_map();
    map.set_item("type", json::value(status == 0 ? L"mod" : L"view"));
    map.set_item("order_id", json::value(aorderId));
    map.set_item("use_sn", json::value(useSn));
    if (RunWindowModalByName("PurchaseAOrderWindow", hwnd(), &map, nullptr) == 1 && desk_.list())
      desk_.list().xcall("refresh", {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return false;
  }
  return true;
}

void CPurchaseAStockWindow::OnReview() {
  const std::vector<element> rows = arrival_list::CheckedRows(desk_.list());
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要审核的到货单");
    return;
  }
  const element& row = rows.front();
  std::wstring refused;
  if (arrival_list::ReviewArrival(hwnd(), row.get_attribute_int(L"data-OrderID", 0), row.get_attribute_int(L"rec_id", 0),
                                  row.get_attribute_int(L"data-WarehouseID", 0), FeeOf(row, L"data-OtherFee"),
                                  FeeOf(row, L"data-TotalFee"), refused) == change_outcome::Told::kNotDone)
    return;
  if (!refused.empty()) {
    Tell(hwnd(), refused);
    return;
  }
  if (desk_.list()) desk_.list().xcall("refresh", {});
}

void CPurchaseAStockWindow::OnRestock() {
  const std::vector<element> rows = arrival_list::CheckedRows(desk_.list());
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要驳回重新入库的到货单");
    return;
  }
  const int aorderId = rows.front().get_attribute_int(L"rec_id", 0);
  try {
    if (MadeByOtherStockin(aorderId)) {
      Tell(hwnd(), L"其他入库生成到货单无法取消！");
      return;
    }
    int status = 0, useSn = 0;
    PurchaseUtils::ReadArrivalStatus(*CreateDbConnection(), aorderId, status, useSn);
    json::value map = json::value::make_map();
    map.set_item("type", json::value(status == 2 ? L"view" : L"mod"));
    map.set_item("order_id", json::value(aorderId));
    map.set_item("use_sn", json::value(useSn));
    if (RunWindowModalByName("PurchaseAOrderWindow", hwnd(), &map, nullptr) == 1 && desk_.list())
      desk_.list().xcall("refresh", {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CPurchaseAStockWindow::OnCancel() {
  const std::vector<element> rows = arrival_list::CheckedRows(desk_.list());
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要取消的到货单");
    return;
  }
  const int aorderId = rows.front().get_attribute_int(L"rec_id", 0);
  try {
    if (MadeByOtherStockin(aorderId)) {
      Tell(hwnd(), L"其他入库生成到货单无法删除！");
      return;
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  std::wstring refused;
  // A plain success says "取消成功" itself.
  if (arrival_list::CancelArrival(hwnd(), aorderId, refused) == change_outcome::Told::kNotDone) return;
  if (!refused.empty()) {
    Tell(hwnd(), refused);
    return;
  }
  if (desk_.list()) desk_.list().xcall("refresh", {});
}

bool CPurchaseAStockWindow::OnStockinDoubleClick(const element&, void* prm) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const element row = p ? p->he : element();
  const int id = row && row.tag() == L"tr" ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id <= 0) {
    Tell(hwnd(), L"请选择入库单");
    return false;
  }
  int stockinId = id;
  RunWindowModalByName("StockinDetailWindow", hwnd(), &stockinId, nullptr);
  return true;
}

void CPurchaseAStockWindow::OnExportLines() {
  const std::vector<element> rows = arrival_list::CheckedRows(desk_.list());
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要导出的行!");
    return;
  }
  std::vector<int> ids;
  for (const element& r : rows) ids.push_back(r.get_attribute_int(L"rec_id", 0));
  std::wstring captions =
      L"(AOrderNO,到货单号)(OrderNO,采购单号)(SpecBarCode,商家编码)(UserName,经办人)(RegDate,到货日期)(ChkDate,审核时间)"
      L"(ProviderName,供货商)(GoodsTotal,货款)(CurStatus,状态)(WarehouseName,仓库)(StockinStatus,入库状态)(Remark,备注)"
      L"(GoodsNO,货品编号)(GoodsName,货品名称)(BarCode,条码)(SpecCode,规格码)(SpecName,规格名称)(Price,单价)"
      L"(PriceDis,折扣)(Amount,金额)(PurchaseCount,采购量)(OnwayCount,采购在途)(GoodsCount,到货未入库)(Stock,已入库)"
      L"(AllGoodsCount,到货未入库总计)(StockinCount,已入库总计)(SpecRemark,货品备注)";
  // Columns the user's rights hide on the page stay out of the file too.
  const element body = FindCtrl(this, "body");
  if (body && body.get_attribute(L"purchase_detail_money"))
    for (const wchar_t* c : {L"(Price,单价)", L"(PriceDis,折扣)", L"(Amount,金额)", L"(GoodsTotal,货款)"})
      ReplaceAll(c, L"", captions);
  try {
    ListExport::ExportQueryToExcel(hwnd(), arrival_query::LinesExportSql(ids), captions, &arrival_list::StatusCellText);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CPurchaseAStockWindow::OnPrint() {
  const std::vector<element> rows = arrival_list::CheckedRows(desk_.list());
  if (rows.empty()) return;
  std::vector<int> ids;
  for (const element& r : rows) ids.push_back(r.get_attribute_int(L"rec_id", 0));
  try {
    soci::session& cfg = LocalConfigSession();
    cfg << "DELETE FROM config WHERE key='pruchase_stock_aorder_bprint_preview'";
    int value = GetCtrlBool(this, "#chk_print_preview", true) ? 1 : 0;
    cfg << "INSERT INTO config(key,value)VALUES('pruchase_stock_aorder_bprint_preview',?)", soci::use(value);
  } catch (const std::exception&) {
    // Only the choice for the next print is lost; this one goes on.
  }
  PrintPurchaseAOrder(hwnd(), ids, desk_.list());
}

void CPurchaseAStockWindow::OnGoodsSummary() {
  try {
    const db::SqlFilter f = arrival_query::GoodsSummaryFilter(
        GetCtrlInt(this, "#query_type", -1), GetCtrlInt(this, "#search_order_stock", -1),
        Trim(ElementValueText(FindCtrl(this, "#search_item_order_stock"), L"")));
    MoneyUtils::OpenCommonDetailWindow(L"到货货品汇总", {}, hwnd(), "purchase_mgr__get_query_order_stock", f.ToValue());
  } catch (const std::exception&) {
    ShowMessage(false, L"查询到货货品汇总失败", nullptr);
  }
}

QV_REGISTER_WINDOW(CPurchaseAStockWindow);
