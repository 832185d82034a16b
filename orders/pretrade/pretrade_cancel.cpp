// Cancel, refund clearing, activation time and goods gather of the checked
// pre-orders.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_undo_actions.h"
#include "orders/pretrade/pretrade_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_dialogs.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace {

// Returns one row for each order it could not cancel. The placeholders follow the order of the
// value list in OnCancel: user, lock check flag, reason, ids.
constexpr const char* kPreCancelSql = "call SP_CANCEL_TRADES(:CurrentUserID,:NeedCheckLock,:Reason,:TradeIDs)";
// Counts characters of the joined id text and not orders, so longer ids reach the limit with fewer
// orders. OnCancel and OnActivationTime both test against it.
constexpr std::size_t kPreIdTextLimit = 4000;
// The untouched default of the activation-time prompt: "no time".
constexpr const wchar_t* kPreNoActivateTime = L"0000-00-00";

// Takes the processed orders out of the list without querying again. Ids in the keep set stay
// visible; for the ids 5, 8 and 9 with 8 kept, the rows 5 and 9 go.
void PreRemoveRows(const element& list, const std::vector<int>& ids, const std::set<int>& keep) {
  if (!list) return;
  for (int id : ids) {
    if (keep.count(id)) continue;
    if (element row = list.find_first((L"tr[rec_id=" + std::to_wstring(id) + L"]").c_str())) row.destroy();
  }
  // The rows were destroyed directly in the page, so the list has to be told to count again, once
  // after the loop.
  htmlayout::db_list_behavior::RecountRows(list);
}

// The typed activation time as it is stored: a date, a date and time, or the
// default; nothing for any other text.
std::optional<std::string> PreActivateTime(const std::wstring& typed) {
  std::wstring t = typed;
  while (!t.empty() && iswspace(t.back())) t.pop_back();
  while (!t.empty() && iswspace(t.front())) t.erase(t.begin());
  // The default is compared before parsing, so it is accepted whatever the parser makes of month
  // 00 and day 00. It is also the value that removes an activation time.
  if (t == kPreNoActivateTime) return qv::WideToUtf8(t);
  // The parsed form is stored rather than the typed one. "2016-11-11" has no colon and is cut back
  // to ten characters, while "2016-11-11 08:30" keeps its time.
  std::optional<std::string> parsed = ParseFilterDateTime(t);
  if (!parsed) return std::nullopt;
  // A bare date stays a bare date.
  if (t.find(L':') == std::wstring::npos) parsed->resize(10);
  return parsed;
}

}  // namespace

// Appends this group's entries to the event list that AddFilterEvents also extends, so neither may
// replace what is already there.
void CPreTradeWindow::AddCancelEvents(EventList& m) {
  using namespace htmlayout;
  using W = CPreTradeWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_gather", BUTTON_CLICK, &W::OnGoodsGather),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_trade_cancel", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_clear_refund", MENU_ITEM_CLICK, &W::OnClearRefund),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_activatetime", BUTTON_CLICK, &W::OnActivationTime),
  });
}

// Nothing reaches the server until the question, the length check and the choice of a reason have
// all been passed; leaving at any of these changes nothing. Orders the server refuses are listed
// with their reasons and stay in the list.
void CPreTradeWindow::OnCancel() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要取消的订单！", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确认取消选中的" + std::to_wstring(rows.size()) + L"个订单吗？")) return;
  const std::wstring idText = TradeBatch::IdText(ids);
  if (idText.size() > kPreIdTextLimit) {
    ShowMessage(false, L"一次所选订单过多，请重新选择", hwnd());
    return;
  }
  std::wstring reason;
  if (!TradeUtils::ChooseCancelReason(hwnd(), reason)) return;
  std::set<int> refusedIds;
  TradeErrorRows refused;
  try {
    // The call is run like a query because its rows name the refusals. No rows at all means that
    // every order was cancelled.
    ForEachServerRow(
        kPreCancelSql,
        [&](const soci::row& r) {
          // Columns are found by name, so their order in the result does not matter. An index not
          // below the row size means the column is absent, and id 0 or an empty text takes its
          // place.
          const std::size_t bill = db::ColumnIndex(r, "BillID"), no = db::ColumnIndex(r, "TradeNO"),
                            msg = db::ColumnIndex(r, "ErrorMsg");
          const int id = bill < r.size() ? static_cast<int>(db::CellInt(r, bill)) : 0;
          refusedIds.insert(id);
          refused.push_back({no < r.size() ? qv::Utf8ToWide(db::CellText(r, no)) : L"",
                             msg < r.size() ? qv::Utf8ToWide(db::CellText(r, msg)) : L"", std::to_wstring(id)});
          return true;
        },
        {BasicTools::GetCurrentUserId(), 0, qv::WideToUtf8(reason), qv::WideToUtf8(idText)});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  if (!refused.empty()) {
    ShowInvalidList(L"取消未成功订单", {L"订单编号", L"操作失败原因"}, refused);
    // The one selected order was refused, so there is no row to remove.
    if (rows.size() == 1) return;
  }
  PreRemoveRows(tradeList_, ids, refusedIds);
}

void CPreTradeWindow::OnClearRefund() { TradeUndo::ClearRefundMarks(hwnd(), tradeList_); }

// Sets one activation time for the checked orders and logs it for each of them. The length check
// comes before the prompt, so nobody types a time for a selection that is refused anyway.
void CPreTradeWindow::OnActivationTime() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要修改的订单！", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  if (TradeBatch::IdText(ids).size() > kPreIdTextLimit) {
    ShowMessage(false, L"选择修改订单数量过多，请重新选择！", hwnd());
    return;
  }
  std::wstring typed;
  if (!PromptText(typed, L"请填写新的激活时间(格式：2016-11-11)", hwnd(), L"修改激活时间", kPreNoActivateTime, kPromptLine, L""))
    return;
  const std::optional<std::string> time = PreActivateTime(typed);
  if (!time) {
    ShowMessage(false, L"时间格式不正确!", hwnd());
    return;
  }
  // The ids are integers, so the joined text holds nothing but numbers and commas and can be part
  // of the statement. The typed time travels as a bound value.
  const std::string idList = JoinIntsA(",", ids);
  try {
    // The guard has to exist before the first statement so that the new time and its log entry
    // belong to one transaction. An exception in either statement skips the commit.
    CTransactionGuard guard(CreateDbConnection());
    ExecuteSql("UPDATE g_trade_extend SET activatetime=:ActivateTime WHERE tradeid IN (" + idList + ")", {*time});
    // Selecting from the order table writes one log row per order found there with a single
    // statement, instead of one insert per id.
    ExecuteSql("INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) SELECT TradeID, FN_CUR_USER_ID(), "
               "CONCAT('修改订单激活时间为: ', :ActivateTime) FROM g_trade_tradelist WHERE TradeID IN (" +
                   idList + ")",
               {*time});
    guard.Commit();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  ShowMessage(false, L"操作成功", hwnd());
  // The list is read again because the orders stay in it, unlike after a cancel.
  if (tradeList_) tradeList_.xcall("refresh", {});
}

// The window gets the address of a local variable, which stays valid because the call is modal.
void CPreTradeWindow::OnGoodsGather() {
  int status = 1;
  RunWindowModalByName("TradeGatherWindow", hwnd(), &status, nullptr);
}
