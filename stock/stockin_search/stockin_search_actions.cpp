// The context menu of the stock-in search window: which actions a document offers,
// and its cancel, write-off and re-check.
#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/stockin_search/stockin_search_window.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {

constexpr char kWriteOffSql[] = "call SP_STOCKIN_WRITEOFF(@Code,@ErrorMsg,:OperatorID,:StockinID,:Remark);";

// Runs the write-off on the session; the server's refusal text, empty when it wrote off.
std::wstring WriteOff(soci::session& s, int stockinId) {
  int op = BasicTools::GetCurrentUserId();
  int id = stockinId;
  std::wstring remark;
  RunSql(s, kWriteOffSql), soci::use(op), soci::use(id), soci::use(remark);
  int code = 0;
  RunSql(s, " select @Code"), soci::into(code);
  if (code == 0) return {};
  std::wstring msg;
  soci::indicator ind = soci::i_null;
  RunSql(s, " select @ErrorMsg"), soci::into(msg, ind);
  return ind == soci::i_ok && !msg.empty() ? msg : std::wstring(L"操作失败");
}

// "Status|bWriteOff" of the document as stored.
std::string StatusOf(int stockinId) {
  std::string out;
  soci::indicator ind = soci::i_null;
  int id = stockinId;
  RunSql(*CreateDbConnection(),
         "SELECT CONCAT(Status, '|', IFNULL(bWriteOff, 0)) FROM g_stock_stockin WHERE StockinID=:StockinID"),
      soci::into(out, ind), soci::use(id);
  return ind == soci::i_ok ? out : std::string();
}

}  // namespace

bool CStockInSearchWindow::TellOutcome(const db::GuardedResult& r, const std::wstring& refused,
                                       const wchar_t* failed) {
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (r.readBack) {
        Tell(hwnd(), L"网络中断，已重新连接并核对：操作成功");
        return true;
      }
      Tell(hwnd(), refused.empty() ? std::wstring(L"操作成功") : refused);
      return refused.empty();
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) Tell(hwnd(), r.readBack ? L"网络中断，操作未完成，已重新连接，请重试" : failed);
      return false;
    default:
      if (!r.reconnectFailed) Tell(hwnd(), L"操作结果未知，已重新读取，请核对");
      return true;
  }
}

bool CStockInSearchWindow::OnMenuRequest(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  if (!p || !p->he || p->he.get_attribute(L"id", L"") != L"stockin_ctx_menu") return false;
  const element menu = p->he;
  bool cancel = false, writeOff = false;
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  const element row = rows.empty() ? element() : rows.front();
  const int type = row && row.has_attribute(L"data-OperationType") ? row.get_attribute_int(L"data-OperationType", 0) : 0;
  // Purchase, transfer, return, processing and warranty documents are changed only
  // through their own business documents.
  const bool ownDocument = type == 1 || type == 2 || type == 3 || type == 4 || type == 7;
  if (!ownDocument) {
    const element status = row ? row.find_first(L"td[field='Status']") : element();
    const std::wstring text = status ? status.text() : std::wstring();
    cancel = text == L"未审核";
    writeOff = text == L"已审核";
  }
  stock_lines::EnableMenuItem(menu, L"#mnu_stockin_cancel", cancel);
  stock_lines::EnableMenuItem(menu, L"#mnu_stockin_writeoff", writeOff);
  stock_lines::EnableMenuItem(menu, L"#mnu_stockin_recheck", writeOff);
  return true;
}

void CStockInSearchWindow::OnCancel() { stock_documents_list::CancelFirstSelected(hwnd(), list_); }

void CStockInSearchWindow::OnWriteOff() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择入库单");
    return;
  }
  const int id = stock_documents_list::RowId(rows.front());
  std::wstring refused;
  // One transaction: a procedure that fails half-way must not leave the stock taken
  // out of a document that stays checked.
  const db::GuardedResult r = db::GuardedChange(
      "stockin write-off",
      [&] {
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        refused = WriteOff(s, id);
        if (!refused.empty()) return;
        guard.Commit();
      },
      [&] { return StatusOf(id) == "-1|1"; });
  if (!TellOutcome(r, refused, L"网络错误，请重试")) return;
  list_.xcall("refresh", {});
}

void CStockInSearchWindow::OnRecheck() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择入库单");
    return;
  }
  if (!stock_lines::Ask(hwnd(), L"入库单将驳回审核，到审核界面重新审核此入库单！")) return;
  const int id = stock_documents_list::RowId(rows.front());
  std::wstring refused;
  const db::GuardedResult r = db::GuardedChange(
      "stockin re-check",
      [&] {
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        refused = WriteOff(s, id);
        if (!refused.empty()) return;
        int stockinId = id;
        RunSql(s, "UPDATE g_stock_stockin SET STATUS=0,bWriteOff=0 WHERE StockinID=:StockinID"), soci::use(stockinId);
        guard.Commit();
      },
      // Only a checked document is written off: back at 0, the change is stored.
      [&] { return StatusOf(id) == "0|0"; });
  TellOutcome(r, refused, L"操作失败");
  if (list_) list_.xcall("refresh", {});
}
