/*
 * Lists the customs filings and starts the work on them. Search, panel filter and cancel each
 * build a complete filter and rebind the list, so the newest one replaces the one before.
 * Creating, editing and binding run in modal windows, and just a result of 1 makes the list or the
 * row read again. Unbinding and deleting act on the checked rows by SQL after a question, then
 * refresh the list.
 */
#include "orders/trade_hg_filings/trade_hg_filings_window.h"

#include <soci/soci.h>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/pickers/picker_common.h"
#include "orders/common/hg_filters.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"
#include "services/trade_hg_utils/hg_imports.h"

using htmlayout::dom::element;

namespace trade_hg {

// Ids come from row attributes read as integers, so the list is plain code.
void UnbindFilings(soci::session& session, const std::vector<int>& recIds) {
  // An empty list would produce "IN()", which MySQL rejects as a syntax error. With 3 and 7 the
  // clause reads "IN(3,7)".
  if (recIds.empty()) return;
  ExecuteWithValues(session, "UPDATE g_hg_specmatch SET SpecID=0, BindTime='0000-00-00' WHERE RecID IN(" +
                                 JoinIntsA(",", recIds) + ")");
}

void DeleteFilings(soci::session& session, const std::vector<int>& recIds) {
  // Returns early for the same reason as UnbindFilings; without ids there is nothing to delete.
  if (recIds.empty()) return;
  ExecuteWithValues(session, "DELETE FROM g_hg_specmatch WHERE RecID IN(" + JoinIntsA(",", recIds) + ")");
}

}  // namespace trade_hg

namespace {

constexpr const char* kFilingListKey = "trade_hg_specmatch";
constexpr const char* kFilingRowKey = "trade_hg_specmatch_recid";

// Takes the first checked row in document order, even when several are checked. No list, no
// checked row or no data-RecID gives 0.
int FirstCheckedId(const element& list) {
  const element row = list ? list.find_first(L":root > tr:checked") : element();
  return row ? row.get_attribute_int(L"data-RecID", 0) : 0;
}

}  // namespace

const WindowClassRegistration& CTradeHgSpecMatchWindow::Registration() {
  static const WindowClassRegistration r{"TradeHgSpecMatchWindow",
                                         "CTradeHgSpecMatchWindow",
                                         L"trade/trade_hg/trade_hg_filings.html",
                                         L"货品映射管理",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0x80000};
  return r;
}

CTradeHgSpecMatchWindow::~CTradeHgSpecMatchWindow() {
  list_ = element();
}

void CTradeHgSpecMatchWindow::OnCreate(void*) {
  trade_hg::KeepKnownOption(FindCtrl(this, "#search_style"));
  list_ = FindCtrl(this, "#tb_list");
  // The empty filter sets no condition, so the window opens on the unfiltered list.
  Bind(db::SqlFilter().ToValue());
}

bool CTradeHgSpecMatchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeHgSpecMatchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_hg", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_cancel_del", MENU_ITEM_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_bind_spec", MENU_ITEM_CLICK, &W::OnBind),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_DBL_CLICK, &W::OnBind),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_cancel_bind", MENU_ITEM_CLICK, &W::OnUnbind),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_hg", BUTTON_CLICK, &W::OnEdit),
      {},
  };
  // The bind menu item and a double click on a row share OnBind. Events left over by the table go
  // to the base class.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeHgSpecMatchWindow::Bind(const json::value& filter) {
  if (list_) list_.xcall("page_bind", {json::value(kFilingListKey), filter});
}

void CTradeHgSpecMatchWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

// Covers the whole selection, unlike FirstCheckedId, so unbinding and deleting work on several
// filings at once.
std::vector<int> CTradeHgSpecMatchWindow::ChosenIds() {
  std::vector<int> ids;
  for (const element& row : goods_pick::CheckedRows(list_))
    ids.push_back(row.get_attribute_int(L"data-RecID", 0));
  return ids;
}

// A failed re-read leaves the row as it was; the list's refresh shows the stored values.
void CTradeHgSpecMatchWindow::RefreshRow(int recId) {
  // The row is looked up again by its checked state, not by recId. The caller must therefore pass
  // the id of the first checked row, or another filing's values would be written into it.
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) return;
  try {
    soci::session& s = *CreateDbConnection();
    soci::row r;
    // SOCI runs the statement at the end of this full expression, so r is filled and got_data() is
    // valid from the next line on.
    RunSql(s, kFilingRowKey), soci::into(r), soci::use(recId, "RecID");
    // The filing may have been deleted since the list was loaded; the row then keeps its old
    // texts.
    if (!s.got_data()) return;
    // Both containers serve this one call and are dropped afterwards.
    std::vector<std::string> fields;
    std::set<std::string> dataColumns;
    BindRowFields(fields, kFilingRowKey, r, row, dataColumns);
  } catch (const std::exception&) {
  }
}

void CTradeHgSpecMatchWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_text", L""));
  if (text.empty()) return Say(L"请输入要搜索的关键字!");
  // The search stands alone: settings in the filter panel are not combined with it.
  Bind(trade_hg::SpecMatchSearch(GetCtrlInt(this, "#search_style", 0), text).ToValue());
}

void CTradeHgSpecMatchWindow::OnSearchCancel() {
  Bind(db::SqlFilter().ToValue());
}

void CTradeHgSpecMatchWindow::OnFilter() {
  // A control that gives no number counts as -1. No filter comes back when the period is
  // incomplete, and the list then keeps what it shows.
  const auto f = trade_hg::SpecMatchPanelFilter(
      Trim(OrderFilterControlText(FindCtrl(this, "#date_reg_begin"))),
      Trim(OrderFilterControlText(FindCtrl(this, "#date_reg_end"))), GetCtrlInt(this, "#sel_hgstatus", -1),
      GetCtrlInt(this, "#sel_gjlock_flag", -1), GetCtrlInt(this, "#sel_bind_status", -1));
  if (!f) return Say(L"选择的时间段不完整");
  Bind(f->ToValue());
}

void CTradeHgSpecMatchWindow::OnReset() {
  // Resets the panel without rebinding, so the list keeps its current filter until the next filter
  // or search.
  ResetOrderFilterPanel(FindCtrl(this, "#tb_filter_list"));
}

void CTradeHgSpecMatchWindow::OnNew() {
  // A new filing has no row to update yet, so the whole list is refreshed, whereas an edit reads
  // just its own row again.
  if (RunWindowModalByName("TradeHgSpecNewWindow", hwnd(), nullptr, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
}

void CTradeHgSpecMatchWindow::OnEdit() {
  if (!list_ || !list_.find_first(L":root > tr:checked")) return Say(L"请先选择要修改的货品映射!");
  int recId = FirstCheckedId(list_);
  // The pointer to the local recId stays valid because the modal run ends before this function
  // returns.
  if (RunWindowModalByName("TradeHgSpecNewWindow", hwnd(), &recId, nullptr) == 1) RefreshRow(recId);
}

void CTradeHgSpecMatchWindow::OnBind() {
  int recId = FirstCheckedId(list_);
  if (RunWindowModalByName("TradeHgSpecBindWindow", hwnd(), &recId, nullptr) == 1) RefreshRow(recId);
}

void CTradeHgSpecMatchWindow::OnUnbind() {
  const std::vector<int> ids = ChosenIds();
  if (ids.empty()) return Say(L"请选择要取消绑定的商品!");
  // The ids are collected before the question, so the number shown is the number of rows the
  // statement is given.
  if (!goods_pick::Ask(hwnd(), L"确定对选中的 " + std::to_wstring(ids.size()) + L" 个取消绑定?")) return;
  try {
    trade_hg::UnbindFilings(*CreateDbConnection(), ids);
  } catch (const std::exception&) {
    // Returns before the refresh, leaving the list and its checked rows ready for another try.
    return Say(L"取消绑定发生异常!");
  }
  Say(L"取消绑定成功!");
  if (list_) list_.xcall("refresh", {});
}

void CTradeHgSpecMatchWindow::OnDelete() {
  const std::vector<int> ids = ChosenIds();
  if (ids.empty()) return Say(L"请选择要删除的货品映射!");
  if (!goods_pick::Ask(hwnd(), L"确定对选中的 " + std::to_wstring(ids.size()) + L" 个删除映射?")) return;
  try {
    // The rows are removed from the table itself, not marked, so the question above is the last
    // chance to stop.
    trade_hg::DeleteFilings(*CreateDbConnection(), ids);
  } catch (const std::exception&) {
    return Say(L"删除映射发生异常!");
  }
  Say(L"删除映射成功!");
  if (list_) list_.xcall("refresh", {});
}

void CTradeHgSpecMatchWindow::OnImport() {
  TradeHgUtils::ImportHgSpecMatches(hwnd());
}

void CTradeHgSpecMatchWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, &trade_hg::SpecMatchExportField);
  } catch (const std::exception& e) {
    // Shows the error's own text, while unbinding and deleting show a fixed message. Catching it
    // here keeps the exception out of the event dispatch.
    Say(db::ErrorMessageW(e));
  }
}

QV_REGISTER_WINDOW(CTradeHgSpecMatchWindow);
