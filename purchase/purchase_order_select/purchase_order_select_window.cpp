// The purchase order picker: the open orders of the client's own warehouses, the
// searches and filters over them, the clicked order's lines, and the checks of a
// double click before the order goes back to the caller.
#include "purchase/purchase_order_select/purchase_order_select_window.h"

#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/purchase_utils/purchase_records.h"
#include "widgets/list_rows/row_reading.h"

using htmlayout::dom::element;
using purchase_text::Tell;

namespace purchase_order_select {

namespace {
// Only the presence of the attribute counts, so one with an empty value still answers true. A null
// body answers false.
bool HasBodyAttr(const element& body, const wchar_t* name) { return body && body.get_attribute(name) != nullptr; }
// The number at the start of the attribute, read in base 10; a missing attribute or one without
// leading digits gives 0, so a caller can't tell these from a stored 0.
int AttrInt(const element& row, const wchar_t* name) {
  const wchar_t* v = row.get_attribute(name);
  return v ? static_cast<int>(std::wcstol(v, nullptr, 10)) : 0;
}
std::wstring AttrText(const element& row, const wchar_t* name) {
  const wchar_t* v = row.get_attribute(name);
  return v ? std::wstring(v) : std::wstring();
}
}  // namespace

// Every piece starts with AND, so the result can be appended to a statement that already has a
// WHERE clause. The text is built from integer constants and binds no values; the batch picker
// relies on this when it takes over text() alone.
db::SqlFilter BaseCondition(int orderState) {
  db::SqlFilter f;
  // Any state other than 0 leaves the status condition out. The parentheses keep the OR together:
  // without them the conditions joined by AND would apply to one of the two statuses only.
  if (orderState == 0)
    f.Add(" AND (po.CurStatus=" + std::to_string(PurchaseUtils::kPurchaseExecuting) +
          " OR po.CurStatus=" + std::to_string(PurchaseUtils::kPurchasePartlyArrived) + ") ");
  // 普通仓库, 物流宝, FBP and 跨境购仓库(宁波): the outsourced systems take their goods in themselves.
  f.Add(" AND cw.WarehouseType IN (0,2,4,8) ");
  return f;
}

// One of the two money fields marked on the body is enough to choose the statement without money
// for the whole list.
const char* OrderListKey(const element& body) {
  return HasBodyAttr(body, L"field_right_purchase_select_detail_goodstotal") ||
                 HasBodyAttr(body, L"field_right_purchase_select_detail_totalfee")
             ? "purchase_mgr__select_order_onstock_nomoney"
             : "purchase_mgr__select_order_onstock";
}

const char* OrderLinesKey(const element& body) {
  return HasBodyAttr(body, L"field_right_purchase_select_detail_sellprice") ? "purchase_mgr__get_orderdetail_nomoney"
                                                                             : "purchase_mgr__get_orderdetail";
}

// `extra` is copied and the base condition is added behind it with its values, so a search narrows
// the base condition and never replaces it. A page without the list element is left alone.
void BindOrderList(const element& list, const element& body, const db::SqlFilter& base, const db::SqlFilter& extra) {
  if (!list) return;
  db::SqlFilter f = extra;
  f.Add(base.text(), base.values());
  list.xcall("page_bind", {json::value(OrderListKey(body)), f.ToValue()});
}

// Tells whether the click hit an order row, not whether lines were shown: with a valid row and no
// `lines` element it binds nothing and still returns true.
bool ShowOrderLines(const element& lines, const element& body, const element& row) {
  if (!row || row.tag() != L"tr") return false;
  if (lines) lines.xcall("bind", {json::value(OrderLinesKey(body)), json::value(list_rows::RowId(row))});
  return true;
}

}  // namespace purchase_order_select

const WindowClassRegistration& CPurchaseOrderSelectWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseOrderSelectWindow", "CPurchaseOrderSelectWindow",
                                         L"purchase/purchase_check/purchase_order_select.html", L"选择采购单", 1000,
                                         600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CPurchaseOrderSelectWindow::~CPurchaseOrderSelectWindow() {
  list_ = element();
  detail_ = element();
  body_ = element();
}

// Runs before any binding, since BindOrderList reads list_, body_ and base_. The map's address is
// kept because the double click writes its answer there, so the map must outlive the window.
void CPurchaseOrderSelectWindow::AttachLists(json::value* param) {
  param_ = param;
  list_ = FindCtrl(this, "#purchase_order_list");
  detail_ = FindCtrl(this, "#purchase_detail");
  body_ = FindCtrl(this, "body");
  // Without a map, or with an OrderState that is no integer, the filter stays at 0 and only
  // executing or partly arrived orders are listed.
  int state = 0;
  if (param_ && param_->is_map()) {
    const json::value v = param_->get_item("OrderState");
    if (v.is_int()) state = v.get(0);
  }
  base_ = purchase_order_select::BaseCondition(state);
}

void CPurchaseOrderSelectWindow::OnCreate(void* param) {
  AttachLists(static_cast<json::value*>(param));
  BindOrderList();
}

// Each call starts again from base_, so filters don't pile up: a new search replaces the previous
// one, and the default empty `extra` shows the whole base list.
void CPurchaseOrderSelectWindow::BindOrderList(const db::SqlFilter& extra) {
  purchase_order_select::BindOrderList(list_, body_, base_, extra);
}

bool CPurchaseOrderSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseOrderSelectWindow;
  // The table is built on the first event and shared by all windows of this class, which works
  // because it holds member pointers and no object. The empty entry ends it.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_CLICK, &W::OnOrderRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_DBL_CLICK, &W::OnOrderRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", SELECT_SELECTION_CHANGED, &W::OnSearchCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouse),
      {},
  };
  // The base window gets the event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CPurchaseOrderSelectWindow::OnOrderRowClick(const element&, void* prm) {
  if (!purchase_order_select::ShowOrderLines(detail_, body_, list_rows::EventRow(prm)))
    Tell(hwnd(), L"请选择采购单");
  return true;
}

void CPurchaseOrderSelectWindow::OnSearchCancel() {
  SetCtrlText(this, "#search_item", L"");
  BindOrderList();
}

// Switches the page between its input modes through show_mode. Causes 5 and 7 filter at once by
// what their drop-down already shows; the others wait for typed text and the search button, and
// the list keeps its rows until then.
void CPurchaseOrderSelectWindow::OnSearchCause() {
  SetCtrlText(this, "#search_item", L"");
  const int kind = GetCtrlInt(this, "#search_cause", 0);
  if (kind == 5) {
    if (body_) body_.set_attribute(L"show_mode", L"sel");
    OnProvider();
  } else if (kind == 7) {
    if (body_) body_.set_attribute(L"show_mode", L"sel_warehouse");
    OnWarehouse();
  } else {
    if (body_) body_.set_attribute(L"show_mode", L"search");
    if (const element e = FindCtrl(this, "#search_item")) e.set_focus();
  }
}

void CPurchaseOrderSelectWindow::OnProvider() {
  // A selection change in the provider list has no effect while another cause is chosen, so it
  // can't overwrite the result of a text search.
  if (GetCtrlInt(this, "#search_cause", 0) != 5) return;
  db::SqlFilter f;
  f.AddEquals("po.ProviderID", "provider_id", GetCtrlInt(this, "#sel_provider", 0));
  BindOrderList(f);
}

void CPurchaseOrderSelectWindow::OnWarehouse() {
  if (GetCtrlInt(this, "#search_cause", 0) != 7) return;
  db::SqlFilter f;
  // FIND_IN_SET compares whole entries of the comma list: warehouse 3 matches "1,3" but not
  // "13,30", which a LIKE would also find.
  f.Add(" AND FIND_IN_SET(:warehouse_id,po.WarehouseIDList) ", {{"warehouse_id", GetCtrlInt(this, "#sel_warehouse", 0)}});
  BindOrderList(f);
}

void CPurchaseOrderSelectWindow::OnSearch() {
  // The lines shown belong to an order of the earlier list, so they go first, even when the search
  // then stops for lack of text.
  if (detail_) ClearListElement(detail_, true);
  const std::wstring text = ::Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) {
    Tell(hwnd(), L"请输入要搜索的内容");
    if (const element e = FindCtrl(this, "#search_item")) e.set_focus();
    return;
  }
  // Typed text travels as a bound value only. The server's LIKE takes a backslash as
  // its escape, so a typed one is doubled to match itself; % and _ keep their meaning.
  const std::wstring pattern = L"%" + list_rows::DoubledBackslashes(text) + L"%";
  const int kind = GetCtrlInt(this, "#search_cause", 0);
  const char* lookup = nullptr;
  json::value arg;
  // Causes 1 to 3 first look up order ids with a stored statement and then filter by these ids; 4
  // and 6 are columns of the order itself and filter the list directly. The barcode goes in
  // without the % signs that the name and number searches get. Any other cause leaves the list as
  // it is.
  switch (kind) {
    case 1: lookup = "purchase_mgr__get_orderid_bygoodsname"; arg = json::value(pattern); break;
    case 2: lookup = "purchase_mgr__get_orderid_bybarcode"; arg = json::value(text); break;
    case 3: lookup = "purchase_mgr__get_orderid_bygoodsno"; arg = json::value(pattern); break;
    case 4: case 6: {
      db::SqlFilter f;
      f.Add(kind == 4 ? " AND po.Remark LIKE :search_text " : " AND po.OrderNO LIKE :search_text ",
            {{"search_text", qv::WideToUtf8(pattern)}});
      BindOrderList(f);
      return;
    }
    default: return;
  }
  std::vector<int> ids;
  try {
    ForEachServerRow(
        lookup,
        [&](const soci::row& r) {
          ids.push_back(static_cast<int>(db::CellInt(r, 0)));
          return true;
        },
        {arg});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    // Ids read before the failure are dropped, so a broken lookup ends in an empty list instead of
    // a partial result that looks complete.
    ids.clear();
  }
  // No hit lists nothing, never every order.
  if (ids.empty()) {
    if (list_) ClearListElement(list_, true);
    return;
  }
  db::SqlFilter f;
  // The ids are still combined with base_, so a found order outside the window's state or
  // warehouse types doesn't appear.
  f.AddIdList("po.OrderID", ids);
  BindOrderList(f);
}

// Two queries in turn: the number of lines, then the barcodes of blocked goods. A database error
// counts as a failed check, so an order is never accepted unchecked.
bool CPurchaseOrderSelectWindow::CheckOrder(int orderId, const std::wstring& which, const wchar_t* emptyTail) {
  long long lines = 0;
  std::wstring blocked;
  try {
    soci::session& s = *CreateDbConnection();
    RunSql(s, "SELECT COUNT(RecID) FROM g_purchase_orderdetail WHERE OrderID=:OrderID"), soci::into(lines),
        soci::use(orderId, "OrderID");
    if (lines == 0) {
      Tell(hwnd(), which + emptyTail);
      return false;
    }
    // GROUP_CONCAT over no rows gives NULL, the normal case of an order without blocked goods. The
    // indicator takes up that NULL, which SOCI would otherwise report as an exception.
    soci::indicator ind = soci::i_null;
    RunSql(s,
           "SELECT  group_concat(gs.SpecBarcode) FROM `g_purchase_orderdetail` po LEFT JOIN g_goods_goodsspec gs ON "
           "po.SPecID=gs.SpecID LEFT JOIN g_goods_goodslist gg ON gs.GoodsID=gg.GoodsID WHERE po.OrderID=:OrderID AND "
           "(gs.bBlockUp=1  OR gg.bBlockUp=1)"),
        soci::into(blocked, ind), soci::use(orderId, "OrderID");
    // A NULL result leaves no usable text, so it is made empty, which the test below reads as
    // nothing blocked.
    if (ind != soci::i_ok) blocked.clear();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return false;
  }
  if (!blocked.empty()) {
    Tell(hwnd(), which + L"中存在已停用的货品：" + blocked + L" 请对该货品取消停用或取消该采购单重新创建!");
    return false;
  }
  return true;
}

// The row is checked against the database before anything is written, so a refused order leaves
// the caller's map untouched and the window open for another choice.
bool CPurchaseOrderSelectWindow::OnOrderRowDoubleClick(const element&, void* prm) {
  using purchase_order_select::AttrInt;
  using purchase_order_select::AttrText;
  const element row = list_rows::EventRow(prm);
  if (!row || row.tag() != L"tr") {
    Tell(hwnd(), L"请选择采购单");
    return true;
  }
  const int orderId = list_rows::RowId(row);
  if (!CheckOrder(orderId, L"该采购单", L"没有货品，请重新选择")) return true;
  if (param_ && param_->is_map()) {
    param_->set_item("OrderID", json::value(orderId));
    // The order number is read from the visible cell, while the fields below come from the row's
    // data- attributes.
    param_->set_item("OrderNO", json::value(GetElemText(row, "td[field=OrderNO]", L"")));
    param_->set_item("Remark", json::value(AttrText(row, L"data-Remark")));
    param_->set_item("WarehouseIDList", json::value(AttrText(row, L"data-WarehouseIDList")));
    param_->set_item("ProviderID", json::value(AttrInt(row, L"data-ProviderID")));
    param_->set_item("PriceID", json::value(AttrInt(row, L"data-PriceID")));
    param_->set_item("FlagID", json::value(AttrInt(row, L"data-FlagID")));
    param_->set_item("StockInStatus", json::value(AttrInt(row, L"data-StockinStatus")));
    // This key carried the state filter in and now carries the chosen order's own status out.
    // Opening the picker again with the same map would take that status as the filter.
    param_->set_item("OrderState", json::value(AttrInt(row, L"data-CurStatus")));
  }
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CPurchaseOrderSelectWindow);
