// The counting sheet search window: lists, filters, searches, the two panels, the
// editor run, delete and restore, and the exports.
#include "stock/checkspec_search/checkspec_search_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/list_export/list_export.h"
#include "services/stock_utils/counting_sheets.h"
#include "stock/common/counting_sheet_lists.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

// Shows the counting sheets in a list, with the lines and log of the clicked sheet in two panels.
// The filter text and the deleted-view flag are the shared state: the filter choices set both,
// keyword searches narrow the current filter, and the flag decides between delete and restore and
// whether the editor opens read-only. Loading or refreshing the list also attaches the panels
// again, and a row click then binds them to one sheet. Delete and restore run as a guarded change
// that can be checked by reading the stored flag back.
const WindowClassRegistration& CStockCheckSpecSearchWindow::Registration() {
  static const WindowClassRegistration r{"StockCheckSpecSearchWindow", "CStockCheckSpecSearchWindow",
                                         L"Stock/stock_checkspec/stock_checkspec_search.html", L"计数单查询", 800,
                                         600, 0x12000000, 0x52000000, 0};
  return r;
}

CStockCheckSpecSearchWindow::~CStockCheckSpecSearchWindow() {
  list_ = element();
  detail_ = element();
  log_ = element();
}

// The elements have to be found before Bind, which skips the list and panels it has no element
// for. The filter, the flag and the disabled restore entry together describe the same starting
// view of sheets that are not deleted.
void CStockCheckSpecSearchWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#order_list");
  detail_ = FindCtrl(this, "#order_detail");
  log_ = FindCtrl(this, "#order_log");
  sheetFilter_ = counting_sheet_lists::kUnmergedUndeleted;
  deletedView_ = false;
  Bind("stock_checkspec_all", json::value(qv::Utf8ToWide(sheetFilter_)));
  stock_lines::Enable(FindCtrl(this, "#mnu_re"), false);
}

// Names the record sets of the panels without a sheet id; OnRowClick supplies the id and, for
// sheets with positions, another key for the lines.
void CStockCheckSpecSearchWindow::AttachPanels() {
  if (detail_) detail_.xcall("attach", {json::value("stock_checkspec_detail_byid")});
  if (log_) log_.xcall("attach", {json::value("stock_checkspec_log_byid")});
}

// Loads the list under a query key with its filter value, then attaches the panels again because
// the rows they belonged to may be gone.
void CStockCheckSpecSearchWindow::Bind(const char* key, const json::value& filter) {
  if (list_) list_.xcall("page_bind", {json::value(key), filter});
  AttachPanels();
}

void CStockCheckSpecSearchWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
  AttachPanels();
}

// The table is static, so it is built once and holds member pointers rather than anything of one
// window. The empty entry closes it. Events it does not handle go on to the base class.
bool CStockCheckSpecSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockCheckSpecSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_type", SELECT_SELECTION_CHANGED, &W::OnFiltersChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_merge", SELECT_SELECTION_CHANGED, &W::OnFiltersChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_del", SELECT_SELECTION_CHANGED, &W::OnFiltersChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED, &W::OnFiltersChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del", MENU_ITEM_CLICK, &W::OnDeleteOrRestore),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_re", MENU_ITEM_CLICK, &W::OnDeleteOrRestore),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_merge", MENU_ITEM_CLICK, &W::OnMerge),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_order", BUTTON_CLICK, &W::OnExportLines),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Sheets with positions need a different lines query, so the key follows the row's own flag and
// not a setting of the window. The log query is the same for both kinds.
bool CStockCheckSpecSearchWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) {
    Tell(hwnd(), L"请选择计数单");
    return true;
  }
  const int id = stock_documents_list::RowId(row);
  const char* key = row.get_attribute_int(L"data-bHavePositions", 0) != 0 ? "stock_checkspec_detail_havePositions_byid"
                                                                           : "stock_checkspec_detail_byid";
  if (detail_) detail_.xcall("bind", {json::value(key), json::value(id)});
  if (log_) log_.xcall("bind", {json::value("stock_checkspec_log_byid"), json::value(id)});
  return true;
}

// A double click that hits no row opens the editor with OrderID 0. The parameter is a local passed
// by address, which works because the modal run returns before it goes out of scope.
bool CStockCheckSpecSearchWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  json::value param = json::value::make_map();
  SetJsonRowField("OrderID", param, json::value(row ? stock_documents_list::RowId(row) : 0));
  SetJsonRowField("ReadOnly", param, json::value(deletedView_));
  RunWindowModalByName("StockCheckSpecNewWindow", hwnd(), &param, nullptr);
  // The editor may have changed the sheet, so the list is read again whatever way it was closed.
  Refresh();
  return true;
}

// The search kind and keyword select the query key and filter. The current sheet filter goes in as
// well and is itself left unchanged, which lets OnSearchCancel return to the same list.
void CStockCheckSpecSearchWindow::OnSearch() {
  const std::wstring keyword = GetCtrlText(this, "#edit_keyword", L"");
  if (keyword.empty()) {
    Tell(hwnd(), L"请输入查询关键字");
    return;
  }
  const counting_sheet_lists::Search search = counting_sheet_lists::SearchFor(
      GetCtrlInt(this, "#sel_search_cause", 0), keyword, sheetFilter_, sheetFilter_);
  Bind(search.key, search.filter.ToValue());
}

void CStockCheckSpecSearchWindow::OnSearchCancel() {
  Bind("stock_checkspec_all", json::value(qv::Utf8ToWide(sheetFilter_)));
}

// Reads the four choices afresh at each change, so the filter text does not depend on which of
// them changed. The list is bound without the keyword, so a search in force ends here.
void CStockCheckSpecSearchWindow::OnFiltersChanged() {
  counting_sheet_lists::FilterChoice c;
  c.type = GetCtrlInt(this, "#sel_type", -1);
  c.merge = GetCtrlInt(this, "#sel_merge", 0);
  c.deleted = GetCtrlInt(this, "#sel_del", 0) == 1;
  c.warehouse = GetCtrlInt(this, "#sel_warehouse", -1);
  // The flag, the two menu entries and the filter have to change together: OnDeleteOrRestore takes
  // its direction from the flag, so a flag out of step with the list would apply the wrong one.
  deletedView_ = c.deleted;
  stock_lines::Enable(FindCtrl(this, "#mnu_del"), !deletedView_);
  stock_lines::Enable(FindCtrl(this, "#mnu_re"), deletedView_);
  sheetFilter_ = counting_sheet_lists::FilterText(c);
  Bind("stock_checkspec_all", json::value(qv::Utf8ToWide(sheetFilter_)));
}

// Serves both menu entries and handles the first selected row only. In the normal view it stores 1
// in bDel, in the deleted view 0.
void CStockCheckSpecSearchWindow::OnDeleteOrRestore() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择计数单");
    return;
  }
  const int id = stock_documents_list::RowId(rows.front());
  if (id < 1) {
    Tell(hwnd(), L"计数单不存在");
    return;
  }
  const int del = deletedView_ ? 0 : 1;
  const db::GuardedResult r = db::GuardedChange(
      "counting sheet delete or restore",
      [&] {
        soci::session& s = *CreateDbConnection();
        // The flag and its log line are committed together, so a failure between them leaves
        // neither.
        CTransactionGuard guard(&s);
        int flag = del, op = BasicTools::GetCurrentUserId(), sheet = id;
        RunSql(s, "UPDATE g_stock_checkspec SET bDel=:bDel,OperatorID=:OperatorID WHERE StockCheckID=:StockCheckID"),
            soci::use(flag), soci::use(op), soci::use(sheet);
        StockUtils::WriteCheckSpecLog(s, id, deletedView_ ? L"恢复计数单" : L"删除计数单");
        guard.Commit();
      },
      // The flag as stored tells whether the change arrived.
      [&] {
        // Starts at -1, which equals neither flag value, so a sheet that is not found does not
        // pass for a finished change.
        int stored = -1;
        soci::indicator ind = soci::i_null;
        int sheet = id;
        RunSql(*CreateDbConnection(), "SELECT bDel FROM g_stock_checkspec WHERE StockCheckID=:StockCheckID"),
            soci::into(stored, ind), soci::use(sheet);
        return ind == soci::i_ok && stored == del;
      });
  // A failure returns without reading the list again, while an unknown result falls through to the
  // refresh so the user can see what was stored. When reconnecting failed, no message is added
  // here.
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      Tell(hwnd(), r.readBack ? L"网络中断，已重新连接并核对：操作成功" : L"操作成功");
      break;
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) Tell(hwnd(), r.readBack ? L"网络中断，操作未完成，已重新连接，请重试" : L"网络错误，请重试");
      return;
    default:
      if (!r.reconnectFailed) Tell(hwnd(), L"操作结果未知，已重新读取，请核对");
      break;
  }
  Refresh();
}

void CStockCheckSpecSearchWindow::OnExport() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Exports what the lines panel holds, which is the sheet bound by the last row click. The
// selection is tested only for being empty; its rows are not passed to the export.
void CStockCheckSpecSearchWindow::OnExportLines() {
  if (stock_documents_list::SelectedRows(list_).empty()) {
    Tell(hwnd(), L"请选择要导出的计数单!");
    return;
  }
  if (!detail_) return;
  try {
    ListExport::ExportListData(detail_, hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

QV_REGISTER_WINDOW(CStockCheckSpecSearchWindow);
