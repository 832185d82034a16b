// Order edits of the print centre's context menu: the order detail, the way back to
// review, the waybill number, the invoice title and the forced checkout.
#include <soci/soci.h>

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_print/trade_print_window.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_dialogs.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_state.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;

namespace {
// OnTradeDetail and OnModifyPostId treat a result below 1 as an invalid order.
int RowTradeId(const element& row) { return TradeBatch::LeadingIntAttr(row, L"rec_id"); }
}  // namespace

void CTradePrintWindow::OnTradeDetail() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) return;
  int tradeId = RowTradeId(rows.front());
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return;
  }
  // The window gets the address of a local variable. That holds because the call is modal: the
  // function does not return, and the variable does not end, before the window closes.
  RunWindowModalByName("TradeDetailWindow", hwnd(), &tradeId, nullptr);
}

void CTradePrintWindow::OnRevertCheck() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"订单将驳回审核，到审核界面重新审核此订单！")) return;
  // The ids come from the same rows that are removed at the end, so a tick changed in the meantime
  // cannot make the two differ. Giving up at the question or at the reason leaves the orders
  // untouched.
  const std::wstring ids = TradeBatch::IdText(TradeBatch::RowIds(rows));
  std::wstring reason;
  if (!TradeUtils::ChooseRevertCheckReason(hwnd(), reason)) return;
  TradeErrorRows refused;
  try {
    ForEachServerRow(
        "call SP_REVERT_CHECK_TRADES(:CurrentUserID,:Reason,:TradeIDs,:NeedCheckLock)",
        [&](const soci::row& r) {
          // The procedure answers with one row for each order it refused. Returning true keeps the
          // reading going to the last of them, unlike the single-row lookups here, which return
          // false.
          refused.push_back(TradeBatch::ReadRefusedRow(r, "BillID"));
          return true;
        },
        {BasicTools::GetCurrentUserId(), L"驳回审核:" + reason, ids, 1});
  } catch (const std::exception&) {
    ShowMessage(false, L"驳回审核发生未知错误", hwnd());
    return;
  }
  if (!refused.empty()) ShowInvalidList(L"驳回未成功订单", {L"订单编号", L"驳回失败原因"}, refused);
  // Reached only when the call went through. With five rows checked and two refused, three leave
  // the list; with no refusals all five do.
  TradeBatch::RemoveRowsNotRefused(rows, TradeBatch::RefusedIds(refused, 2));
}

// The new number and its log line go together: a failing log leaves the old number.
void CTradePrintWindow::OnModifyPostId() {
  const element row = TradeBatch::FirstCheckedRow(tradeList_);
  if (!row) return;
  const int tradeId = RowTradeId(row);
  const int logisticId = TradeBatch::LeadingIntAttr(row, L"data-LogisticID");
  // Declared outside the try block because the catch block needs it. While it is empty no change
  // was attempted, and a failure is then reported with the plain message.
  std::wstring sent;  // the number whose change went out
  try {
    if (tradeId < 1) {
      ShowMessage(false, L"无效的订单!", hwnd());
      return;
    }
    if (logisticId < 1) {
      ShowMessage(false, L"未指定物流方式!", hwnd());
      return;
    }
    // A waybill kind of 1 or more means that the number of this logistics company cannot be
    // edited, so the action ends before the user is asked for one.
    if (TradeUtils::GetWaybillKind(logisticId) >= 1) {
      ShowMessage(false, L"该物流不支持修改物流单号", hwnd());
      return;
    }
    json::value input = json::value::make_map();
    input.set_item("rec_id", json::value(tradeId));
    input.set_item("type", json::value(5));
    if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
    const std::wstring postId = input.get_item("PostID").get(L"");
    // Force skips the format check as well as the search for duplicates, including its query.
    const bool force = ValueToInt(input.get_item("bForce"), 0) == 1;
    if (!force) {
      if (!BasicTools::IsValidLogisticNo(postId, logisticId)) {
        ShowMessage(false, L"物流单号格式不正确！", hwnd());
        return;
      }
      const bool duplicatable = BasicTools::GetSysConfigInt("trade_bPostIDDuplicatable") != 0;
      bool used = false;
      // The order itself is left out of the search, so keeping its own number is no duplicate. The
      // comma expression sets the variable and then returns false, which ends the reading after
      // one row.
      ForEachServerRow("SELECT TradeID FROM g_trade_tradelist WHERE PostID=:PostID AND TradeID<>:TradeID LIMIT 1",
                       [&](const soci::row&) { return used = true, false; }, {postId, tradeId});
      if (used && !duplicatable) {
        ShowMessage(false, L"物流单号" + postId + L"重复！", hwnd());
        row.set_state(htmlayout::STATE_CHECKED);
        return;
      }
    }
    const std::wstring old = GetElemText(row, "[field='PostID']");
    // The old number comes from the list cell, not from the server. An unchanged number causes
    // neither an update nor a log line; only the two displays are set again.
    if (postId != old) {
      // Has to be set before the first statement, because the connection can break at the update,
      // the log line or the commit, and the catch block must know which number to look for.
      sent = postId;
      soci::session& s = *CreateDbConnection();
      CTransactionGuard guard(&s);
      ExecuteSql("trade_onway__modify_postid", {postId, tradeId});
      TradeUtils::WriteTradeLog(tradeId, L"物流单号从：" + old + L"改为：" + postId);
      guard.Commit();
    }
    // Runs after the commit, so the cell and the edit field do not show a number that was undone.
    SetElemText(row, "td[field=PostID]", postId);
    SetCtrlText(this, "#edt_postid", postId);
  } catch (const std::exception& e) {
    // Only a lost reply leaves the outcome open. Other errors, and those raised before a change
    // was attempted, go straight to the message at the end.
    if (!sent.empty() && db::IsLostReply(e)) {
      // The commit may have arrived: the stored number tells.
      const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
        std::string now;
        ForEachServerRow("SELECT PostID FROM g_trade_tradelist WHERE TradeID=:TradeID",
                         [&](const soci::row& r) { return now = db::CellText(r, 0), false; }, {tradeId});
        // The number in sent is not empty at this point, so an order that is not found leaves an
        // empty text and counts as not stored.
        return qv::Utf8ToWide(now) == sent;
      });
      if (stored == db::StoredCheck::kStored) {
        SetElemText(row, "td[field=PostID]", sent);
        SetCtrlText(this, "#edt_postid", sent);
        ShowMessage(false, L"网络中断，已重新连接并核对：物流单号已修改", hwnd());
      } else {
        // Three outcomes are kept apart: stored, not stored, where a retry is suggested, and
        // undecided, where the user is told to refresh and compare. Only the first one changes the
        // row.
        ShowMessage(false,
                    stored == db::StoredCheck::kNotStored ? L"网络中断，物流单号未修改，已重新连接，请重试"
                                                          : L"网络中断，无法确认物流单号是否已修改，请在连接恢复后刷新核对",
                    hwnd());
      }
      return;
    }
    ShowMessage(false, L"修改失败！", hwnd());
  }
}

void CTradePrintWindow::OnModifyInvoiceTitle() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  json::value input = json::value::make_map();
  // The window is opened for the first checked order, but the title entered there is written to
  // all checked orders.
  input.set_item("rec_id", json::value(RowTradeId(rows.front())));
  input.set_item("type", json::value(3));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
  const std::wstring title = input.get_item("InvoiceTitle").get(L"");
  try {
    // Each order is its own statement, and its cell changes only once that statement has
    // succeeded. If the third of five fails, the first two have the new title on the server and in
    // the list, and the last two are not tried.
    for (const element& row : rows) {
      ExecuteSql("trade_print__modify_invoicetitle", {title, RowTradeId(row)});
      SetElemText(row, "td[field=InvoiceTitle]", title);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"修改发票抬头失败！", hwnd());
  }
}

// The typed password is checked against the setting's hash; it is never kept,
// logged or compared as clear text with a hashed setting.
void CTradePrintWindow::OnForceCheckout() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  if (!TradeBatch::AskForceCheckoutPassword(hwnd())) return;
  // Narrowed to the visible rows after the password was accepted. The ids sent and the rows marked
  // both come from this one list, so they have to stay together.
  const std::vector<element> taken = TradeBatch::VisibleRows(rows);
  const std::vector<int> ids = TradeBatch::RowIds(taken);
  TradeErrorRows refused;
  // The second argument is what sets this apart from OnCheckout, which passes false; the handling
  // of the result is the same.
  if (!CheckoutTrades(ids, true, kCheckoutPrint, refused)) {
    ShowMessage(false, L"解锁失败", hwnd());
    return;
  }
  if (!refused.empty()) ShowInvalidList(L"解锁失败订单", {L"订单编号", L"操作失败原因"}, refused);
  TradeBatch::MarkLockHolder(taken, TradeBatch::RefusedIds(refused, 2));
}
