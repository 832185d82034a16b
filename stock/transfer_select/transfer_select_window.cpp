// The transfer order picker: the orders of the caller's statuses, the lines of the
// clicked one, the keyword search, and the chosen order handed back.
#include "stock/transfer_select/transfer_select_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

// Lists the orders of one or two fixed statuses and returns the one double-clicked through the
// caller's json value. OnCreate reads the statuses once, and both BindOrders and SearchFilter
// apply them, so a search cannot leave the set the caller asked for. A single click only loads the
// lines of an order; the double click writes the result and closes. SearchFilter takes its column
// from a fixed table and binds the keyword as a value.
db::SqlFilter transfer_select::SearchFilter(int kind, const std::wstring& keyword, int status, int status1) {
  static const char* const kColumns[] = {"st.TransferNO", "st.TheCause", "wout.WarehouseName", "win.WarehouseName",
                                         "u.UserName"};
  db::SqlFilter f;
  // Kind 4 gives " and win.WarehouseName like :Keyword", with the keyword kept out of the text. A
  // kind outside 1 to 5 adds no keyword condition, which leaves the statuses alone to filter and
  // keeps the table index in range.
  if (kind >= 1 && kind <= 5)
    f.Add(std::string(" and ") + kColumns[kind - 1] + " like :Keyword", {{"Keyword", keyword}});
  // Statuses 1 and 6 give " AND st.Status IN (1,6)". Since 0 here means that there is no second
  // status, a pair that includes code 0 has to carry it as `status`.
  if (status1 != 0)
    f.Add(" AND st.Status IN (" + std::to_string(status) + "," + std::to_string(status1) + ")");
  else
    f.Add(" AND st.Status =" + std::to_string(status));
  return f;
}

const WindowClassRegistration& CTransferSelectWindow::Registration() {
  static const WindowClassRegistration r{"TransferSelectWindow", "CTransferSelectWindow",
                                         L"Stock/stock_transfer/transfer_select.html", L"选择调拨单", 1000, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

// Releases the element references ahead of the member and base destructors.
CTransferSelectWindow::~CTransferSelectWindow() {
  list_ = element();
  detail_ = element();
}

void CTransferSelectWindow::OnCreate(void* param) {
  // The pointer is kept for writing the answer on a double click, so the caller's value must
  // outlive the window.
  param_ = static_cast<json::value*>(param);
  list_ = FindCtrl(this, "#transfer_list");
  detail_ = FindCtrl(this, "#transfer_detail");
  // A null parameter, a missing key and a value that is no integer all read as 0.
  const auto status = [&](const char* key) {
    if (!param_) return 0;
    const json::value v = param_->get_item(key);
    return v.is_int() ? v.get(0) : 0;
  };
  status_ = status("Status");
  status1_ = status("Status1");
  // Runs last because it needs the list element and both statuses.
  BindOrders();
}

// Chooses between the one-status and two-status statements by the same test as SearchFilter; a
// change to that rule belongs in both.
void CTransferSelectWindow::BindOrders() {
  if (!list_) return;
  if (status1_ != 0)
    list_.xcall("page_bind", {json::value("stock_transfer__transferlist_bypart_Status"), json::value(status_),
                              json::value(status1_)});
  else
    list_.xcall("page_bind", {json::value("stock_transfer__transferlist_by_Status"), json::value(status_)});
}

bool CTransferSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTransferSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#transfer_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#transfer_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CTransferSelectWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row || row.get_attribute(L"class", L"") == L"header") {
    Tell(hwnd(), L"请选择调拨单");
    return true;
  }
  selected_ = stock_documents_list::RowId(row);
  // Loads the lines only; the caller's value is not touched until a double click.
  if (detail_) detail_.xcall("bind", {json::value("stock_transfer__get_transfer_detail"), json::value(selected_)});
  return true;
}

bool CTransferSelectWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row || row.get_attribute(L"class", L"") == L"header") {
    Tell(hwnd(), L"请选择调拨单");
    return true;
  }
  // Names are taken from the text of the cell whose `field` matches; a missing cell gives an empty
  // string.
  const auto cell = [&](const wchar_t* field) {
    const element e = row.find_first(std::wstring(L"td[field=") + field + L"]");
    return e ? std::wstring(e.text()) : std::wstring();
  };
  // Numeric fields come from the row's data- attributes, with 0 for a missing one.
  const auto attribute = [&](const wchar_t* name) { return row.get_attribute_int(name, 0); };
  selected_ = stock_documents_list::RowId(row);
  if (param_) {
    // A value that is no map is replaced through the pointer, so the caller still sees the result
    // in its own variable.
    if (!param_->is_map()) *param_ = json::value::make_map();
    param_->set_item("OutWarehouseName", json::value(cell(L"OutWarehouseName")));
    param_->set_item("InWarehouseName", json::value(cell(L"InWarehouseName")));
    param_->set_item("TheCause", json::value(cell(L"TheCause")));
    param_->set_item("TransferID", json::value(selected_));
    param_->set_item("TransferNO", json::value(cell(L"TransferNO")));
    // This overwrites the `Status` the caller passed in, while `Status1` stays. A caller that
    // reuses the map for another pick has to set `Status` again.
    param_->set_item("Status", json::value(attribute(L"data-Status")));
    param_->set_item("OutWarehouseID", json::value(attribute(L"data-OutWarehouseID")));
    param_->set_item("InWarehouseID", json::value(attribute(L"data-InWarehouseID")));
  }
  // The result is written before closing, so it is complete when the modal run returns 1.
  CloseWithResult(this, 1);
  return true;
}

void CTransferSelectWindow::OnSearch() {
  const int kind = GetCtrlInt(this, "#sel_search_cause", 0);
  const std::wstring keyword = GetCtrlText(this, "#edit_keyword", L"");
  if (keyword.empty()) {
    Tell(hwnd(), L"请输入查询关键字");
    return;
  }
  // The whole filter, text and bound values together, travels as one parameter of the statement.
  if (list_)
    list_.xcall("page_bind", {json::value("stock_transfer__transferlist_by_condition"),
                              transfer_select::SearchFilter(kind, keyword, status_, status1_).ToValue()});
}

// Returns to the list shown at opening; the typed keyword and the chosen field stay in their
// controls.
void CTransferSelectWindow::OnSearchCancel() { BindOrders(); }

QV_REGISTER_WINDOW(CTransferSelectWindow);
