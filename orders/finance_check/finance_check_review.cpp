// Finance check (plain or forced), return to review and the finance-check reasons of
// one order: the server decides every order; the client sends the selected ids,
// lists what it refused and reads the list again.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/finance_check/finance_check_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_dialogs.h"

using htmlayout::dom::element;

namespace {

// Values are listed at the calls in the order of the placeholders, so a change to one of these
// texts needs the same change at its call. The two procedures differ here: the lock argument comes
// before the ids in the check and after them in the return.
constexpr const char* kFinanceForceSql = "SET @trade_finchk_bforce=:bForceCheck";
constexpr const char* kFinanceCheckSql =
    "call SP_CHECK_TRADES(:CurrentUserID,:bForceCheck,:bFinanceCheck,:bAutoCheck,:NeedCheckLock,:TradeIDs)";
constexpr const char* kFinanceRevertSql =
    "call SP_REVERT_CHECK_TRADES(:CurrentUserID,:Reason,:TradeIDs,:NeedCheckLock)";
constexpr const char* kFinanceReasonSql = "CALL SP_FINANCECHECK_REASON( :TradeID)";

// The refused orders of a batch procedure, in its order.
TradeErrorRows FinanceRefusedRows(const char* sql, const db::SqlValues& values) {
  // Each row the procedure returns is one refused order, so an empty result means that nothing was
  // refused. A failed statement throws through to the caller, which reports it in its own words.
  TradeErrorRows rows;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        const TradeErrorRow row = TradeBatch::ReadRefusedRow(r);
        rows.push_back(row);
        return true;
      },
      values);
  return rows;
}

}  // namespace

void CTradeFinanceCheckWindow::AddReviewEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeFinanceCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[bforcecheck]", MENU_ITEM_CLICK, &W::OnFinanceCheckMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_return_check", MENU_ITEM_CLICK, &W::OnReturnToReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_fincheck", BUTTON_CLICK, &W::OnFinanceCheckButton),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_fincheck_reason", MENU_ITEM_CLICK, &W::OnFinanceCheckReasons),
  });
}

bool CTradeFinanceCheckWindow::OnFinanceCheckButton(const element&, void*) { return FinanceCheck(false); }

// Only the clicked item itself says whether the check is forced.
bool CTradeFinanceCheckWindow::OnFinanceCheckMenu(const element&, void* prm) {
  const element item = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // A missing item counts as a plain check, so force is never applied by default.
  return FinanceCheck(item && item.test(L"[bforcecheck=1]"));
}

// Returns false when nothing is checked or the call fails, and true once the server has answered,
// even if it refused some or all of the orders. The whole selection goes out as one text of ids in
// a single call.
bool CTradeFinanceCheckWindow::FinanceCheck(bool forced) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要进行财务审核的订单！", hwnd());
    return false;
  }
  const std::wstring ids = TradeBatch::IdText(TradeBatch::RowIds(rows));
  TradeErrorRows refused;
  try {
    // Force reaches the procedure only through the session variable, which must be
    // set on the session that then calls it: both run on this thread's session.
    ExecuteSql(kFinanceForceSql, {forced ? 1 : 0});
    // The value after the user id is bForceCheck and stays 0 even for a forced check. The 1 that
    // follows it is bFinanceCheck.
    refused = FinanceRefusedRows(kFinanceCheckSql,
                                 {BasicTools::GetCurrentUserId(), 0, 1, 0, 0, qv::WideToUtf8(ids)});
    if (!refused.empty()) ShowInvalidList(L"财务审核未通过订单", {L"订单编号", L"操作失败原因"}, refused);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return false;
  }
  RefreshAfterBatch(rows.size(), refused.size());
  return true;
}

// When the only selected order was refused, the list and the details stay as they are, so the user
// keeps that order in view. With 3 selected and 3 refused the list is still read again, because
// the shortcut looks for a selection of exactly one.
void CTradeFinanceCheckWindow::RefreshAfterBatch(std::size_t selected, std::size_t refused) {
  if (selected == 1 && refused > 0) return;
  if (tradeList_) tradeList_.xcall("refresh", {});
  ResetDetails();
}

void CTradeFinanceCheckWindow::OnReturnToReview() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"订单将驳回审核，到审核界面重新审核此订单！")) return;
  const std::wstring ids = TradeBatch::IdText(TradeBatch::RowIds(rows));
  // The reason window also keeps its two options in this session's variables, which
  // the procedure reads.
  std::wstring reason;
  // Has to come before the procedure call. Without a chosen reason nothing is sent, and the orders
  // stay as they were.
  if (!TradeUtils::ChooseRevertCheckReason(hwnd(), reason)) return;
  TradeErrorRows refused;
  try {
    // The reason is stored behind a fixed prefix, and the ids follow it as the third value; the
    // closing 0 is NeedCheckLock.
    refused = FinanceRefusedRows(kFinanceRevertSql, {BasicTools::GetCurrentUserId(),
                                                     qv::WideToUtf8(L"驳回审核:" + reason), qv::WideToUtf8(ids), 0});
    if (!refused.empty()) ShowInvalidList(L"驳回审核未通过订单", {L"订单编号", L"操作失败原因"}, refused);
  } catch (const std::exception&) {
    ShowMessage(false, L"驳回审核发生未知错误", hwnd());
    return;
  }
  RefreshAfterBatch(rows.size(), refused.size());
}

// Works on the first checked row only, even when several are checked. With no row checked it
// returns false without a message; a row without a positive rec_id is reported.
bool CTradeFinanceCheckWindow::OnFinanceCheckReasons(const element&, void*) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) return false;
  const int tradeId = rows.front().get_attribute_int(L"rec_id", 0);
  if (tradeId <= 0) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return true;
  }
  try {
    CErrorList report(L"订单进财审原因列表");
    report.SetHeaderText(L"订单进财审原因");
    std::size_t lines = 0;
    ForEachServerRow(
        kFinanceReasonSql,
        [&](const soci::row& r) {
          // Prefers the column named Reason. An index outside the row means that the name was not
          // found, and the first column is read instead.
          const std::size_t at = db::ColumnIndex(r, "Reason");
          report.AddLine(qv::Utf8ToWide(db::CellText(r, at < r.size() ? at : 0)));
          ++lines;
          return true;
        },
        {tradeId});
    // An order without reasons opens no window.
    if (lines > 0) ShowErrorList(report, hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"查询异常!", hwnd());
  }
  return true;
}
