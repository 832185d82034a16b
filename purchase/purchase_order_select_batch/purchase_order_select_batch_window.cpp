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
#include "stock/common/stock_documents_list.h"

using htmlayout::dom::element;
using purchase_text::Tell;

namespace purchase_order_select_batch {

db::SqlFilter BaseCondition(int providerId) {
  db::SqlFilter f;
  f.Add(" AND po.ProviderID=" + std::to_string(providerId) + " ");
  f.Add(purchase_order_select::BaseCondition(0).text());
  return f;
}

std::vector<int> ParseOrderIds(const std::wstring& text) {
  std::vector<int> ids;
  for (const std::wstring& part : purchase_text::SplitCommaList(text)) {
    const std::wstring t = ::Trim(part);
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
  if (provider == 0 || provider == -1) {
    CloseWithResult(this, 2);
    return;
  }
  base_ = purchase_order_select_batch::BaseCondition(provider);
  BindOrderList();
}

bool CPurchaseOrderSelectBatchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseOrderSelectBatchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_CLICK, &W::OnOrderRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_DBL_CLICK, &W::Confirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::Confirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::Search),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::CancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", SELECT_SELECTION_CHANGED, &W::OnSearchCauseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouseChosen),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPurchaseOrderSelectBatchWindow::OnSearchCauseChanged() {
  SetCtrlText(this, "#search_item", L"");
  if (GetCtrlInt(this, "#search_cause", 0) == 7) {
    if (body_) body_.set_attribute(L"show_mode", L"sel_warehouse");
    OnWarehouseChosen();
  } else {
    if (body_) body_.set_attribute(L"show_mode", L"search");
    if (const element e = FindCtrl(this, "#search_item")) e.set_focus();
  }
}

void CPurchaseOrderSelectBatchWindow::OnWarehouseChosen() {
  if (GetCtrlInt(this, "#search_cause", 0) != 7) return;
  db::SqlFilter f;
  f.Add(" AND FIND_IN_SET(:warehouse_id,po.WarehouseIDList) ", {{"warehouse_id", GetCtrlInt(this, "#sel_warehouse", 0)}});
  BindOrderList(f);
}

void CPurchaseOrderSelectBatchWindow::CancelSearch() {
  try {
    SetCtrlText(this, "#search_item", L"");
    BindOrderList();
  } catch (const std::exception& e) {
    ShowMessage(true, qv::Utf8ToWide(e.what()), nullptr);
  }
}

void CPurchaseOrderSelectBatchWindow::Search() {
  if (detail_) ClearListElement(detail_, true);
  const std::wstring text = ::Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) {
    Tell(hwnd(), L"请输入要搜索的内容");
    if (const element e = FindCtrl(this, "#search_item")) e.set_focus();
    return;
  }
  // Typed text only ever travels as a bound value (a backslash doubled for LIKE).
  const std::wstring pattern = L"%" + stock_documents_list::DoubledBackslashes(text) + L"%";
  const int kind = GetCtrlInt(this, "#search_cause", 0);
  const char* lookup = nullptr;
  json::value arg;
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
    ids.clear();
  }
  if (ids.empty()) {
    if (list_) ClearListElement(list_, true);
    return;
  }
  db::SqlFilter f;
  f.AddIdList("po.OrderID", ids);
  BindOrderList(f);
}

bool CPurchaseOrderSelectBatchWindow::CheckTicked(int orderId, const std::wstring& orderNo) {
  long long lines = 0;
  std::wstring blocked;
  try {
    soci::session& s = *CreateDbConnection();
    RunSql(s, "SELECT COUNT(RecID) FROM g_purchase_orderdetail WHERE OrderID=:OrderID"), soci::into(lines),
        soci::use(orderId, "OrderID");
    if (lines == 0) {
      Tell(hwnd(), L"采购单" + orderNo + L"没有货品，请重新选择，批量验货不支持使用空采购单");
      return false;
    }
    soci::indicator ind = soci::i_null;
    RunSql(s,
           "SELECT  group_concat(gs.SpecBarcode) FROM `g_purchase_orderdetail` po LEFT JOIN g_goods_goodsspec gs ON "
           "po.SPecID=gs.SpecID LEFT JOIN g_goods_goodslist gg ON gs.GoodsID=gg.GoodsID WHERE po.OrderID=:OrderID AND "
           "(gs.bBlockUp=1  OR gg.bBlockUp=1)"),
        soci::into(blocked, ind), soci::use(orderId, "OrderID");
    if (ind != soci::i_ok) blocked.clear();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return false;
  }
  if (!blocked.empty()) {
    Tell(hwnd(), L"采购单" + orderNo + L"中存在已停用的货品：" + blocked + L" 请对该货品取消停用或取消该采购单重新创建!");
    return false;
  }
  return true;
}

bool CPurchaseOrderSelectBatchWindow::Confirm() {
  const std::vector<element> ticked = list_ ? list_.select_all(L":root > tr:checked, :root > tr[check=1]")
                                            : std::vector<element>{};
  if (ticked.empty()) {
    Tell(hwnd(), L"请选择采购单");
    return true;
  }
  std::wstring result;
  for (const element& row : ticked) {
    const int orderId = stock_documents_list::RowId(row);
    if (!CheckTicked(orderId, GetElemText(row, "td[field=OrderNO]", L""))) return true;
    if (!result.empty()) result += L",";
    result += std::to_wstring(orderId);
  }
  if (param_ && param_->is_map()) param_->set_item("OrderID", json::value(result));
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CPurchaseOrderSelectBatchWindow);
