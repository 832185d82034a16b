// The context menu of the stock-out search window: which actions a document offers,
// and its cancel, write-off, re-check, push again and stop.
#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"
#include "services/stock_utils/outer_stock_orders.h"
#include "services/stock_utils/stock_documents.h"
#include "services/stock_utils/stock_logs.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/stockout_search/stockout_search_window.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {

constexpr int kGsmWarehouse = 7;  // GSM仓储
constexpr int kManualPushKind = 6;

// The server's refusal text, empty when it wrote the document off.
std::wstring WriteOffStockout(soci::session& s, int stockoutId) {
  int op = BasicTools::GetCurrentUserId();
  int id = stockoutId;
  std::wstring remark;
  // The procedure answers through the session variables @Code and @ErrorMsg. They belong to one
  // database connection, so the two selects below must run on the same session as the call.
  RunSql(s, "call SP_STOCKOUT_WRITEOFF(@Code,@ErrorMsg,:OperatorID,:StockoutID,:Remark);"), soci::use(op),
      soci::use(id), soci::use(remark);
  int code = 0;
  RunSql(s, " select @Code"), soci::into(code);
  if (code == 0) return {};
  std::wstring msg;
  soci::indicator ind = soci::i_null;
  RunSql(s, " select @ErrorMsg"), soci::into(msg, ind);
  // A refusal with a NULL or empty message gets a general text, because callers take an empty
  // string as success and would go on to commit.
  return ind == soci::i_ok && !msg.empty() ? msg : std::wstring(L"操作失败");
}

int WarehouseTypeOf(soci::session& s, int stockoutId) {
  int warehouseId = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, "select WarehouseID from g_stock_stockout where StockoutID=:StockoutID"), soci::use(stockoutId),
      soci::into(warehouseId, ind);
  // A missing document or a NULL warehouse is looked up as warehouse 0.
  if (!s.got_data() || ind != soci::i_ok) warehouseId = 0;
  return BasicTools::GetWarehouseType(warehouseId);
}


// "Status|bWriteOff" of the document as stored.
std::string StockoutStatusOf(int stockoutId) {
  // Serves as the read-back of the two guarded changes below. A NULL bWriteOff counts as 0, so
  // status 1 with NULL reads "1|0". A NULL Status makes the whole CONCAT NULL, and like a missing
  // document it gives an empty string, which matches neither of the expected texts.
  std::string out;
  soci::indicator ind = soci::i_null;
  int id = stockoutId;
  RunSql(*CreateDbConnection(),
         "SELECT CONCAT(Status, '|', IFNULL(bWriteOff, 0)) FROM g_stock_stockout WHERE StockoutID=:StockoutID"),
      soci::into(out, ind), soci::use(id);
  return ind == soci::i_ok ? out : std::string();
}

// Tells the outcome of a write-off or re-check; true when the list is to be read again.
bool TellStockoutOutcome(win::HWND owner, const db::GuardedResult& r, const std::wstring& refused,
                         const wchar_t* failed) {
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      // Here success was established by reading the stored state after the connection was lost, so
      // the refusal text is not consulted.
      if (r.readBack) {
        Tell(owner, L"网络中断，已重新连接并核对：操作成功");
        return true;
      }
      Tell(owner, refused.empty() ? std::wstring(L"操作成功") : refused);
      // A refused procedure also ends up as done, because the change returns normally after it.
      // The refusal text tells the two apart, and a refusal changed nothing that needs reading
      // again.
      return refused.empty();
    case db::GuardedOutcome::kFailed:
      // When reconnecting failed as well, no message is added here.
      if (!r.reconnectFailed) Tell(owner, r.readBack ? L"网络中断，操作未完成，已重新连接，请重试" : failed);
      return false;
    default:
      if (!r.reconnectFailed) Tell(owner, L"操作结果未知，已重新读取，请核对");
      // With the outcome unknown the list on screen may be stale, so it is to be read again.
      return true;
  }
}
}  // namespace

bool CStockOutSearchWindow::OnMenuRequest(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // Popup requests of other menus are left alone; the items below belong to this one.
  if (!p || !p->he || p->he.get_attribute(L"id", L"") != L"stockout_ctx_menu") return false;
  const element menu = p->he;
  bool cancel = false, checked = false, outer = false;
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  // The first selected row alone decides the menu, and it is also the one that cancel, write-off,
  // re-check and stop act on.
  const element row = rows.empty() ? element() : rows.front();
  const bool typed = row && row.has_attribute(L"data-OperationType");
  const int type = typed ? row.get_attribute_int(L"data-OperationType", 0) : 0;
  // Sales, transfer, processing and warranty stock-outs are changed only through
  // their own business documents.
  const bool ownDocument = typed && (type == 1 || type == 2 || type == 5 || type == 7);
  // For the types tested above all three flags stay false, whatever the status says. A row without
  // an operation type is judged by its status alone.
  if (!ownDocument) {
    const element status = row ? row.find_first(L"td[field='Status']") : element();
    const std::wstring text = status ? status.text() : std::wstring();
    // The displayed text is compared, so the wording in the list and the literals here must change
    // together.
    cancel = text == L"未审核";
    checked = text == L"已审核";
    outer = text == L"推送失败" || text == L"待推送";
  }
  // All five items are set at each request, on or off, so nothing is left enabled from the row the
  // menu was opened on before. With no row selected all five are off.
  stock_lines::EnableMenuItem(menu, L"#mnu_stockout_cancel", cancel);
  stock_lines::EnableMenuItem(menu, L"#mnu_stockout_writeoff", checked);
  stock_lines::EnableMenuItem(menu, L"#mnu_stockout_recheck", checked);
  stock_lines::EnableMenuItem(menu, L"#mnu_stockout_push", outer);
  stock_lines::EnableMenuItem(menu, L"#mnu_stockout_stop", outer);
  return true;
}

void CStockOutSearchWindow::RefreshList() {
  if (list_) list_.xcall("refresh", {});
}

void CStockOutSearchWindow::OnCancel() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择出库单");
    return;
  }
  try {
    const StockOpResult r = StockUtils::CancelStockout(stock_documents_list::RowId(rows.front()), L"");
    const json::value code = r.get_item("code");
    // An integer code below 0 is a refusal; it is told with the service's own message and the list
    // is left as it is.
    if (code.is_int() && code.get(0) < 0) {
      Tell(hwnd(), r.get_item("msg").to_string());
      return;
    }
    Tell(hwnd(), L"操作成功");
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  // Also reached after an exception, since the document may have changed before the error came.
  RefreshList();
}

void CStockOutSearchWindow::OnWriteOff() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择出库单");
    return;
  }
  const int id = stock_documents_list::RowId(rows.front());
  try {
    // Checked against the stored warehouse before the transaction is opened, so a refused type
    // does not touch the document.
    if (WarehouseTypeOf(*CreateDbConnection(), id) == kGsmWarehouse) {
      Tell(hwnd(), L"GSM仓储单据不允许冲销出库单");
      return;
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  // Declared outside the change so that the procedure's refusal survives it and reaches the
  // message below.
  std::wstring refused;
  // One transaction: a procedure that fails half-way must not leave the stock put
  // back for a document that stays checked.
  const db::GuardedResult r = db::GuardedChange(
      "stockout write-off",
      [&] {
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        refused = WriteOffStockout(s, id);
        // Leaving before Commit keeps whatever the procedure did from being stored.
        if (!refused.empty()) return;
        guard.Commit();
      },
      [&] { return StockoutStatusOf(id) == "-1|1"; });
  // A written-off document reads back as "-1|1", which is how a change whose reply was lost is
  // recognised as stored.
  if (TellStockoutOutcome(hwnd(), r, refused, L"网络错误，请重试")) RefreshList();
}

// Takes a checked document back to unchecked in two steps inside one transaction: the write-off
// procedure first, then a reset of the status. The user is asked before any query runs.
void CStockOutSearchWindow::OnRecheck() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择出库单");
    return;
  }
  if (!stock_lines::Ask(hwnd(), L"出库单将驳回审核，到审核界面重新审核此出库单！")) return;
  const int id = stock_documents_list::RowId(rows.front());
  try {
    if (WarehouseTypeOf(*CreateDbConnection(), id) == kGsmWarehouse) {
      Tell(hwnd(), L"GSM仓储单据不允许驳回审核");
      return;
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"操作失败");
    return;
  }
  std::wstring refused;
  const db::GuardedResult r = db::GuardedChange(
      "stockout re-check",
      [&] {
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        refused = WriteOffStockout(s, id);
        if (!refused.empty()) return;
        int stockoutId = id;
        // The write-off leaves the document at -1 with bWriteOff 1; this brings both to 0. If the
        // update fails, the write-off must go with it, or the document would remain written off
        // instead of waiting for a new check.
        RunSql(s, "UPDATE g_stock_stockout SET STATUS=0,bWriteOff=0 WHERE StockoutID=:StockoutID"),
            soci::use(stockoutId);
        // Committed before success is told, so that nothing shown as done can still roll back.
        guard.Commit();
      },
      // Only a checked document is written off: back at 0, the change is stored.
      [&] { return StockoutStatusOf(id) == "0|0"; });
  TellStockoutOutcome(hwnd(), r, refused, L"操作失败");
  // The list is read again whatever the outcome was, unlike after a plain write-off.
  RefreshList();
}

void CStockOutSearchWindow::OnPush() {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) {
    Tell(hwnd(), L"请选择出库单");
    return;
  }
  int id = stock_documents_list::RowId(row);
  try {
    soci::session& s = *CreateDbConnection();
    // -2 stands for a status that could not be read. A missing row or a NULL keeps that value,
    // which is neither 4 nor 6, and the push is refused.
    int status = -2;
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT status FROM g_stock_stockout WHERE StockoutID=:StockoutID"), soci::use(id),
        soci::into(status, ind);
    if (!s.got_data() || ind != soci::i_ok) status = -2;
    // The stored status decides, not the one on screen, which may have changed since the list was
    // read.
    if (status != 4 && status != 6) {
      Tell(hwnd(), L"出库单状态不允许推送");
      return;
    }
    int warehouseId = -1, warehouseType = -2;
    soci::indicator wInd = soci::i_null, tInd = soci::i_null;
    RunSql(s, " SELECT so.warehouseid, w.WarehouseType  FROM g_cfg_warehouselist w  LEFT JOIN g_stock_stockout so ON "
              "so.warehouseid = w.warehouseid    WHERE StockoutID= :StockoutID "),
        soci::use(id), soci::into(warehouseId, wInd), soci::into(warehouseType, tInd);
    // The same scheme as for the status: values that could not be read become -1 and -2 and fail
    // the test below.
    if (!s.got_data()) warehouseId = -1, warehouseType = -2;
    if (wInd != soci::i_ok) warehouseId = -1;
    if (tInd != soci::i_ok) warehouseType = -2;
    // Both conditions must hold: a warehouse of type 1 or 7 and an ID of at least 1.
    if ((warehouseType != 1 && warehouseType != 7) || warehouseId < 1) {
      Tell(hwnd(), L"仓库类型不支持！");
      return;
    }
    // Without a new number the outer system would take the push for the old one:
    // nothing is sent, and the number service has said why.
    const std::wstring outerNo = BasicTools::GenerateDocumentNo(L"g_stock_stockout", L"OuterOrderNO");
    if (outerNo.empty()) return;
    // The command below is given the warehouse, the kind and the document's ID but not this
    // number, so the number is written to the document before the command runs.
    ExecuteSql("update g_stock_stockout set OuterOrderNO=:OuterOrderNO WHERE StockoutID=:StockoutID", {outerNo, id});
    // Starts at 0, so an answer that is not filled in counts as a failed push.
    int answerStatus = 0, ok = 0;
    std::wstring msg;
    ExtCommand("outer", "deliver_order")
        .Arg(warehouseId)
        .Arg(kManualPushKind)
        .Arg(id)
        .Answer(answerStatus)
        .Answer(ok)
        .Answer(msg)
        .Run();
    std::wstring logText;
    if (ok == 1) {
      ExecuteSql("update g_stock_stockout set Status=2 where StockoutID=:StockoutID", {id});
      logText = L"手动推送成功";
    } else {
      // Status 4 is one of the two accepted at the top, so a failed push can be tried again from
      // the menu.
      ExecuteSql("update g_stock_stockout set Status=4 where StockoutID=:StockoutID", {id});
      logText = L"推送失败:" + msg;
      Tell(hwnd(), logText);
    }
    // Success and failure are both logged, and the log is written before it is bound again at the
    // end.
    StockUtils::InsertStockLog("out", id, logText);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  RefreshList();
  // Reached after an exception too, but not after the early returns above, which leave list and
  // log as they were.
  if (log_) log_.xcall("bind", {json::value("stock_io__get_stockout_log"), json::value(id)});
}

void CStockOutSearchWindow::OnStop() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择出库单");
    return;
  }
  try {
    const StockCmdResult r = StockUtils::StopStockout(stock_documents_list::RowId(rows.front()));
    const json::value ok = r.get_item("success");
    // The flag may come as a boolean or as an integer; true or a nonzero number is success.
    // Anything else shows the service's message and keeps the list.
    if ((ok.is_bool() && ok.get(false)) || (ok.is_int() && ok.get(0) != 0)) {
      Tell(hwnd(), L"操作成功");
      RefreshList();
      return;
    }
    Tell(hwnd(), r.get_item("msg").to_string());
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    // After an exception it is open whether the stop went through, so the list is read again.
    RefreshList();
  }
}
