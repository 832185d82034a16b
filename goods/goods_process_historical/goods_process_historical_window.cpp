/*
 * Lists past processing runs, shows the products and materials of the clicked one, and can take a
 * run back or open its stock documents. Cancelling starts when the context menu opens:
 * OnMenuOpening notes the checked run and its status in taken_, and OnCancelRun works from that
 * note. CancelRun then undoes the run's stock-in and stock-out documents and marks the log entry,
 * all under one transaction guard. The two document commands instead look up the checked row at
 * the moment they are clicked.
 */
#include "goods/goods_process_historical/goods_process_historical_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/list_export/list_export.h"
#include "services/stock_utils/stock_documents.h"

using htmlayout::dom::element;

namespace goods_process {

namespace {

// Status and id of the run's document; nullopt when the run has none.
struct Document {
  int id = 0;
  // CancelRun acts on 0 and 1 only: 0 is cancelled, 1 is written off.
  int status = 0;
};

// The statement must select the status first and the id second, with one placeholder for the key.
// Returning false stops after the first row, so only one document per run is looked at.
std::optional<Document> FindDocument(soci::session& s, const char* sql, const db::SqlValue& key) {
  std::optional<Document> doc;
  ForEachRow(sql, s,
             [&](const soci::row& r) {
               // The fallback -99 matches neither status that CancelRun handles, so a document
               // without a readable status is not touched.
               doc = Document{static_cast<int>(db::CellInt(r, 1)), static_cast<int>(db::CellInt(r, 0, -99))};
               return false;
             },
             {key});
  return doc;
}

// The server's refusal text of the last write-off call, or nullopt when it went through.
std::optional<std::wstring> WriteOff(soci::session& s, const char* call, int operatorId, int docId) {
  // The procedure leaves its outcome in the session variables @Code and @ErrorMsg. They belong to
  // the connection, so the select below must run on the same session, before another call
  // overwrites them. The empty string is the remark.
  ExecuteWithValues(s, call, {operatorId, docId, std::wstring()});
  int code = 0;
  std::wstring message;
  ForEachRow(" select @Code, @ErrorMsg", s, [&](const soci::row& r) {
    code = db::CellInt(r, 0);
    message = qv::Utf8ToWide(db::CellText(r, 1));
    return false;
  });
  // Any code but 0 is a refusal. Its message may be empty, so callers must test the optional and
  // not the text.
  if (code == 0) return std::nullopt;
  return message;
}

// Puts a StockUtils result into the same form as WriteOff. Here only negative codes refuse, and a
// result without a code counts as 0, that is, as gone through.
std::optional<std::wstring> Refused(const StockOpResult& r) {
  if (r.get_item("code").get(0) >= 0) return std::nullopt;
  return r.get_item("msg").to_string();
}

}  // namespace

// Returns the refusal text, or nullopt once the run is taken back. The stock-in document comes
// first, then the stock-out, then the log entry. Commit is reached only if no step refused or
// threw, so every early return leaves the guard uncommitted.
std::optional<std::wstring> CancelRun(soci::session& s, int runId, int operatorId) {
  CTransactionGuard guard(&s);
  const auto stockin = FindDocument(
      s, "SELECT Status, StockinID FROM g_stock_stockin WHERE OperationType=4 AND TargetID=:TargetID", runId);
  // A stock-out refers to the run through BillID, which is bound as text, while the stock-in above
  // uses the integer TargetID.
  const auto stockout = FindDocument(
      s, "SELECT Status, StockoutID FROM g_stock_stockout WHERE OperationType=5 AND BillID=:BillID",
      std::to_wstring(runId));
  // The status decides the way: 0 cancels the document, 1 calls the write-off procedure. With no
  // document, or with another status, this step is passed over.
  if (stockin && stockin->status == 0) {
    if (auto refusal = Refused(StockUtils::CancelStockin(stockin->id, L""))) return refusal;
  } else if (stockin && stockin->status == 1) {
    if (auto refusal =
            WriteOff(s, "call SP_STOCKIN_WRITEOFF(@Code,@ErrorMsg,:OperatorID,:StockinID,:Remark);",
                     operatorId, stockin->id))
      return refusal;
  }
  if (stockout && stockout->status == 0) {
    if (auto refusal = Refused(StockUtils::CancelStockout(stockout->id, L""))) return refusal;
  } else if (stockout && stockout->status == 1) {
    if (auto refusal =
            WriteOff(s, "call SP_STOCKOUT_WRITEOFF(@Code,@ErrorMsg,:OperatorID,:StockoutID,:Remark);",
                     operatorId, stockout->id))
      return refusal;
  }
  // Status 0 marks the run as cancelled; the window offers cancelling only for status 1. Written
  // under the same guard as the document changes, so the log does not show a cancelled run whose
  // documents were refused.
  ExecuteWithValues(s,
                    "UPDATE g_goods_processlog SET Status=0, CancelOperatorID=:CancelOperatorID, "
                    "CancelTime=CURRENT_TIMESTAMP() WHERE ProcessLogID=:ProcessLogID",
                    {operatorId, runId});
  guard.Commit();
  return std::nullopt;
}

}  // namespace goods_process

namespace {

// Shared by OnCreate and OnSearchCancel, so leaving a search brings back the list the window
// opened with.
constexpr const char* kHistoricalListKey = "goods_mgr__goodsprocess_historical";

}  // namespace

const WindowClassRegistration& CGoodsProcessHistoricalWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProcessHistoricalWindow",
                                         "CGoodsProcessHistoricalWindow",
                                         L"goods_mgr/goods_process/goods_process_historical.html",
                                         L"加工历史",
                                         800,
                                         600,
                                         0x12040000,
                                         0x52040000,
                                         0};
  return r;
}

CGoodsProcessHistoricalWindow::~CGoodsProcessHistoricalWindow() = default;

void CGoodsProcessHistoricalWindow::OnCreate(void*) {
  runs_ = FindCtrl(this, "#tab_processhistorical_list");
  products_ = FindCtrl(this, "#tab_products_list");
  materials_ = FindCtrl(this, "#tab_material_list");
  if (runs_) runs_.xcall("page_bind", {json::value(kHistoricalListKey)});
}

bool CGoodsProcessHistoricalWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsProcessHistoricalWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_processhistorical_list", TABLE_ROW_CLICK, &W::OnRunClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      // The request comes from the cell the menu opens on; the menu is its source.
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_processhistorical_list", POPUP_REQUEST, &W::OnMenuOpening),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cancel_process", MENU_ITEM_CLICK, &W::OnCancelRun),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#show_stockout", MENU_ITEM_CLICK, &W::OnShowStockout),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#show_stockin", MENU_ITEM_CLICK, &W::OnShowStockin),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Fills both detail lists for the clicked run. Without a row the id is 0, and the lists are bound
// to that.
bool CGoodsProcessHistoricalWindow::OnRunClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const int id = row ? goods_pick::RowId(row) : 0;
  if (products_)
    products_.xcall("bind", {json::value("goods_mgr__goodsproducts_historical"), json::value(id)});
  if (materials_)
    materials_.xcall("bind", {json::value("goods_mgr__goodsmaterial_historical"), json::value(id)});
  return true;
}

void CGoodsProcessHistoricalWindow::OnExport() {
  try {
    ListExport::ExportListData(runs_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CGoodsProcessHistoricalWindow::OnSearch() {
  // Trimmed first, so input of blanks alone is refused as empty.
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return ShowMessage(false, L"请输入搜索内容!", hwnd());
  // Blanks stay literal here: the name must hold the text as typed.
  if (runs_)
    runs_.xcall("page_bind", {json::value("goods_mgr__goodsprocess_historical_byprocessname"),
                              json::value(qv::WideToUtf8(L"%" + text + L"%"))});
}

void CGoodsProcessHistoricalWindow::OnSearchCancel() {
  if (runs_) runs_.xcall("page_bind", {json::value(kHistoricalListKey)});
}

// Prepares the menu and returns false on every path, so the request is never reported as handled
// here.
bool CGoodsProcessHistoricalWindow::OnMenuOpening(const element&, void* prm) {
  const element menu = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // Other popups of the list send the same request and must leave taken_ alone.
  if (!menu || !menu.test(L"#stock_process_history")) return false;
  const element cancel = FindCtrl(this, "#cancel_process");
  // Disabled first and enabled again only for a run of status 1, so no early return can leave the
  // item usable from the last time.
  if (cancel) cancel.set_state(htmlayout::STATE_DISABLED);
  const std::vector<element> rows = goods_pick::CheckedRows(runs_);
  if (rows.empty()) {
    // Forgets the earlier run; otherwise OnCancelRun could still act on it.
    taken_.reset();
    ShowMessage(false, L"请选择加工历史！", hwnd());
    return false;
  }
  // The first checked row counts. A missing status becomes -1, which keeps cancelling disabled.
  taken_ = TakenRun{rows.front().get_attribute_int(L"data-ProcessLogID", 0),
                    rows.front().get_attribute_int(L"data-Status", -1)};
  // The second argument names the state to clear, so this enables the item.
  if (cancel && taken_->status == 1) cancel.set_state(0, htmlayout::STATE_DISABLED);
  return false;
}

void CGoodsProcessHistoricalWindow::OnCancelRun() {
  // Tested again here because the command acts on the noted run, not on the state of the menu
  // item.
  if (!taken_ || taken_->status != 1) return;
  if (!goods_pick::Ask(hwnd(), L"确定撤销加工？撤销加工以后将不可还原，请谨慎操作。")) return;
  try {
    const auto refusal =
        goods_process::CancelRun(*CreateDbConnection(), taken_->id, BasicTools::GetCurrentUserId());
    if (refusal) return ShowMessage(false, *refusal, hwnd());
  } catch (const std::exception& e) {
    return ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // Taken back once: the kept copy must not offer it again.
  taken_->status = 0;
  ShowMessage(false, L"操作成功", hwnd());
  if (runs_) runs_.xcall("refresh", {});
}

// The id of the first checked run, or 0 if none is checked; the lookups below then normally find
// no document and say so.
int CGoodsProcessHistoricalWindow::CheckedRunId() const {
  const std::vector<element> rows = goods_pick::CheckedRows(runs_);
  return rows.empty() ? 0 : goods_pick::RowId(rows.front());
}

void CGoodsProcessHistoricalWindow::OnShowStockout() {
  int id = 0;
  try {
    // The callback stores the id and returns false through the comma operator, which ends the
    // reading after one row.
    ForEachServerRow(
        "SELECT StockoutID FROM g_stock_stockout WHERE OperationType=5 AND BillID=:BillID LIMIT 1",
        [&](const soci::row& r) { return id = db::CellInt(r, 0), false; }, {std::to_wstring(CheckedRunId())});
  } catch (const std::exception&) {
    return ShowMessage(false, L"查询对应出库单失败!", hwnd());
  }
  if (id == 0) return ShowMessage(false, L"未找到对应出库单!", hwnd());
  // The detail window gets the address of the local id, which stays valid because the modal run
  // returns only after that window closes.
  RunWindowModalByName("StockoutDetailWindow", hwnd(), &id, nullptr);
}

// The counterpart for the stock-in document, found through TargetID with the run id bound as an
// integer.
void CGoodsProcessHistoricalWindow::OnShowStockin() {
  int id = 0;
  try {
    ForEachServerRow(
        "SELECT StockinID FROM g_stock_stockin WHERE OperationType=4 AND TargetID=:TargetID LIMIT 1",
        [&](const soci::row& r) { return id = db::CellInt(r, 0), false; }, {CheckedRunId()});
  } catch (const std::exception&) {
    return ShowMessage(false, L"查询对应入库单失败!", hwnd());
  }
  if (id == 0) return ShowMessage(false, L"未找到对应入库单!", hwnd());
  RunWindowModalByName("StockinDetailWindow", hwnd(), &id, nullptr);
}

QV_REGISTER_WINDOW(CGoodsProcessHistoricalWindow);
