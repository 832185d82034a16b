// The counting sheet picker: the sheet list with its filters and searches, the lines
// of the clicked sheet, and the confirmation with its blocked-goods question.
#include "stock/checkspec_select/checkspec_select_window.h"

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
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "stock/common/counting_sheet_lists.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Ask;
using stock_lines::Tell;

const WindowClassRegistration& CStockCheckSpecSelcetWindow::Registration() {
  static const WindowClassRegistration r{"StockCheckSpecSelcetWindow", "CStockCheckSpecSelcetWindow",
                                         L"Stock/stock_checkspec/stock_checkspec_select.html", L"选择计数单", 1000,
                                         600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CStockCheckSpecSelcetWindow::~CStockCheckSpecSelcetWindow() {
  list_ = element();
  detail_ = element();
}

void CStockCheckSpecSelcetWindow::OnCreate(void* param) {
  picked_ = static_cast<std::vector<int>*>(param);
  list_ = FindCtrl(this, "#order_list");
  detail_ = FindCtrl(this, "#order_detail");
  sheetFilter_ = counting_sheet_lists::kUnmergedUndeleted;
  ListSheets("stock_checkspec_all", json::value(qv::Utf8ToWide(sheetFilter_)));
}

void CStockCheckSpecSelcetWindow::ListSheets(const char* key, const json::value& filter) {
  if (list_) list_.xcall("page_bind", {json::value(key), filter});
  if (detail_) detail_.xcall("attach", {json::value("stock_checkspec_detail_byid")});
}

bool CStockCheckSpecSelcetWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockCheckSpecSelcetWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnConfirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_type", SELECT_SELECTION_CHANGED, &W::OnFiltersChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_merge", SELECT_SELECTION_CHANGED, &W::OnFiltersChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED, &W::OnFiltersChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CStockCheckSpecSelcetWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row || !detail_) return true;
  const int id = stock_documents_list::RowId(row);
  const char* key = row.get_attribute_int(L"data-bHavePositions", 0) != 0 ? "stock_checkspec_detail_havePositions_byid"
                                                                           : "stock_checkspec_detail_byid";
  detail_.xcall("bind", {json::value(key), json::value(id)});
  return true;
}

bool CStockCheckSpecSelcetWindow::OnRowDoubleClick(const element&, void*) {
  OnConfirm();
  return true;
}

void CStockCheckSpecSelcetWindow::OnConfirm() {
  std::vector<int> ids;
  for (const element& row : stock_documents_list::SelectedRows(list_)) {
    const int id = row.get_attribute_int(L"data-StockCheckID", 0);
    if (id > 0) ids.push_back(id);
  }
  if (ids.empty()) {
    CloseWithResult(this, 2);
    return;
  }
  try {
    std::wstring barcode;
    soci::indicator ind = soci::i_null;
    soci::session& s = *CreateDbConnection();
    // Every chosen sheet is looked at: the ids are integers joined into the list.
    RunSql(s, "SELECT gs.SpecBarcode FROM `g_stock_checkspec_detail` cd LEFT JOIN g_goods_goodsspec gs ON "
              "cd.SPecID=gs.SpecID LEFT JOIN g_goods_goodslist gg ON gs.GoodsID=gg.GoodsID WHERE cd.StockCheckID in (" +
                  JoinIntsA(",", ids) + ") AND (gs.bBlockUp=1  OR gg.bBlockUp=1) limit 1"),
        soci::into(barcode, ind);
    if (s.got_data() && ind == soci::i_ok && !barcode.empty() &&
        !Ask(hwnd(), L"所选计数单中存在已停用的货品, 是否继续?"))
      return;
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (picked_) picked_->insert(picked_->end(), ids.begin(), ids.end());
  CloseWithResult(this, 1);
}

void CStockCheckSpecSelcetWindow::OnSearch() {
  const std::wstring keyword = GetCtrlText(this, "#edit_keyword", L"");
  if (keyword.empty()) {
    Tell(hwnd(), L"请输入查询关键字");
    return;
  }
  const counting_sheet_lists::Search search = counting_sheet_lists::SearchFor(
      GetCtrlInt(this, "#sel_search_cause", 0), keyword, sheetFilter_, counting_sheet_lists::kUnmergedUndeleted);
  ListSheets(search.key, search.filter.ToValue());
}

void CStockCheckSpecSelcetWindow::OnSearchCancel() {
  ListSheets("stock_checkspec_all", json::value(qv::Utf8ToWide(sheetFilter_)));
}

void CStockCheckSpecSelcetWindow::OnFiltersChanged() {
  counting_sheet_lists::FilterChoice c;
  c.type = GetCtrlInt(this, "#sel_type", -1);
  c.merge = GetCtrlInt(this, "#sel_merge", 0);
  c.warehouse = GetCtrlInt(this, "#sel_warehouse", -1);
  sheetFilter_ = counting_sheet_lists::FilterText(c);
  ListSheets("stock_checkspec_all", json::value(qv::Utf8ToWide(sheetFilter_)));
}

QV_REGISTER_WINDOW(CStockCheckSpecSelcetWindow);
