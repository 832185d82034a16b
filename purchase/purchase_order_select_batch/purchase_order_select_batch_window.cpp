// The batch purchase order picker: the provider's open orders, the searches over them,
// and the checks of every ticked order before their ids go back to the caller.
#include "purchase/purchase_order_select_batch/purchase_order_select_batch_window.h"

#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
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

namespace purchase_order_select_batch {

// The provider id is an int turned into digits, so it can stand in the text itself, as in " AND
// po.ProviderID=12 ". State 0 limits the list to executing or partly arrived orders, whatever the
// caller's map says.
db::SqlFilter BaseCondition(int providerId) {
  db::SqlFilter f;
  f.Add(" AND po.ProviderID=" + std::to_string(providerId) + " ");
  f.Add(purchase_order_select::BaseCondition(0).text());
  return f;
}

// Keeps the order and any duplicates, and silently skips what is no positive whole number: the
// parts "12", " 7", "abc", "0" and "-3" give 12 and 7.
std::vector<int> ParseOrderIds(const std::wstring& text) {
  std::vector<int> ids;
  for (const std::wstring& part : purchase_text::SplitCommaList(text)) {
    const std::wstring t = ::Trim(part);
    // Nine digits are the limit because 999999999 still fits an int, while a ten-digit number may
    // exceed 2147483647. The digit test also rejects signs and inner spaces.
    if (t.empty() || t.find_first_not_of(L"0123456789") != std::wstring::npos || t.size() > 9) continue;
    const int id = static_cast<int>(std::wcstol(t.c_str(), nullptr, 10));
    if (id > 0) ids.push_back(id);
  }
  return ids;
}

}  // namespace purchase_order_select_batch

const WindowClassRegistration& CPurchaseOrderSelectBatchWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseOrderSelectBatchWindow", "CPurchaseOrderSelectBatchWindow",
                                         L"purchase/purchase_check/purchase_order_select_batch.html", L"选择采购单",
                                         1000, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

// Sets up the inherited members itself instead of calling AttachLists, because its base condition
// needs a provider and not an order state.
void CPurchaseOrderSelectBatchWindow::OnCreate(void* param) {
  param_ = static_cast<json::value*>(param);
  list_ = FindCtrl(this, "#purchase_order_list");
  detail_ = FindCtrl(this, "#purchase_detail");
  body_ = FindCtrl(this, "body");
  int provider = 0;
  if (param_ && param_->is_map()) {
    const json::value v = param_->get_item("Provider");
    if (v.is_int()) provider = v.get(0);
  }
  // Without a provider the window ends with 2 before anything is bound, which the caller can tell
  // from the 1 of a confirmed choice.
  if (provider == 0 || provider == -1) {
    CloseWithResult(this, 2);
    return;
  }
  // Must come before the binding, which adds base_ to the filter. The inherited searches use it
  // too, so they stay within this provider.
  base_ = purchase_order_select_batch::BaseCondition(provider);
  BindOrderList();
}

bool CPurchaseOrderSelectBatchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseOrderSelectBatchWindow;
  // The double click and the save button both lead to Confirm, which works on the ticked rows and
  // doesn't look at the row that was clicked.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_CLICK, &W::OnOrderRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_DBL_CLICK, &W::Confirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::Confirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::CancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", SELECT_SELECTION_CHANGED, &W::OnSearchCauseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouse),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPurchaseOrderSelectBatchWindow::OnSearchCauseChanged() {
  SetCtrlText(this, "#search_item", L"");
  // Only cause 7 has a drop-down here and filters at once; every other cause switches to the text
  // field and waits for the search button.
  if (GetCtrlInt(this, "#search_cause", 0) == 7) {
    if (body_) body_.set_attribute(L"show_mode", L"sel_warehouse");
    OnWarehouse();
  } else {
    if (body_) body_.set_attribute(L"show_mode", L"search");
    if (const element e = FindCtrl(this, "#search_item")) e.set_focus();
  }
}

void CPurchaseOrderSelectBatchWindow::CancelSearch() {
  try {
    SetCtrlText(this, "#search_item", L"");
    BindOrderList();
  } catch (const std::exception& e) {
    ShowMessage(true, qv::Utf8ToWide(e.what()), nullptr);
  }
}

// Accepts all ticked orders or none: the first one that fails its check ends the loop with its
// message, and the window stays open with the map unchanged.
bool CPurchaseOrderSelectBatchWindow::Confirm() {
  // A row counts as ticked by either its checked state or its check=1 attribute. Only direct
  // children of the list are taken.
  const std::vector<element> ticked = list_ ? list_.select_all(L":root > tr:checked, :root > tr[check=1]")
                                            : std::vector<element>{};
  if (ticked.empty()) {
    Tell(hwnd(), L"请选择采购单");
    return true;
  }
  std::wstring result;
  for (const element& row : ticked) {
    const int orderId = list_rows::RowId(row);
    // With several orders ticked, the message has to name the one that failed, so its number
    // starts the text.
    const std::wstring which = L"采购单" + GetElemText(row, "td[field=OrderNO]", L"");
    if (!CheckOrder(orderId, which, L"没有货品，请重新选择，批量验货不支持使用空采购单")) return true;
    if (!result.empty()) result += L",";
    result += std::to_wstring(orderId);
  }
  // The ids go back as one comma-separated text such as "12,15", in the order the rows were
  // selected from the list; a single order is text too, not a number.
  if (param_ && param_->is_map()) param_->set_item("OrderID", json::value(result));
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CPurchaseOrderSelectBatchWindow);
