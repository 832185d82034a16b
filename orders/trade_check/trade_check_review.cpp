// Review and forced review: the server decides every order; the client passes the
// selected ids, lists the refused ones and takes the reviewed rows out of the list.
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
#include "orders/common/trade_state_calls.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/ewaybill_handover.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_state.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;
using namespace trade_check;

void CTradeCheckWindow::AddReviewEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_check", BUTTON_CLICK, &W::OnTradeCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_check", MENU_ITEM_CLICK, &W::OnTradeCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_force_check", MENU_ITEM_CLICK, &W::OnForceCheck),
  });
}

void CTradeCheckWindow::OnTradeCheck() {
  // Only an empty selection is caught here; ReviewSelected reads the selection again itself.
  if (SelectedRows(tradeList_).empty()) {
    ShowMessage(false, L"请选择要审核的订单！", hwnd());
    return;
  }
  ReviewSelected(false);
}

// Forced review passes four gates in order: a selected row, a dialog result of 1, a non-empty
// password and a match from CheckForcePassword. Every exit returns true, and only the last one
// starts the review.
bool CTradeCheckWindow::OnForceCheck(const element&, void*) {
  const std::vector<element> rows = SelectedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return true;
  }
  json::value input = json::value::make_map();
  // The dialog gets the id of the first selected order only, although the review that follows
  // covers the whole selection.
  input.set_item("rec_id", json::value(RowTradeId(rows.front())));
  input.set_item("type", json::value(6));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return true;
  // The map given to the dialog is also its way back: the password is read from it after the modal
  // call has returned.
  const std::wstring password = input.get_item("password").get(L"");
  if (password.empty()) {
    ShowMessage(false, L"密码不能为空！", hwnd());
    return true;
  }
  // Stays false unless the check answers yes. A check that throws shows its own error instead of
  // being reported as a wrong password.
  bool matches = false;
  try {
    matches = TradeUtils::CheckForcePassword(password, TradeUtils::kForceCheckPassword);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return true;
  }
  if (!matches) {
    ShowMessage(false, L"密码错误！", hwnd());
    return true;
  }
  ReviewSelected(true);
  return true;
}

// Common path of normal and forced review. It collects the ids, lets RunReview ask the server,
// reports the outcome and only then removes rows.
void CTradeCheckWindow::ReviewSelected(bool force) {
  std::vector<int> all, waybillIds;
  for (const element& row : SelectedRows(tradeList_)) {
    const int id = RowTradeId(row);
    all.push_back(id);
    // waybillIds is a subset of all, picked by the logistics id on the row. A missing or malformed
    // attribute reads as 0.
    if (TradeUtils::IsPlatformEWaybillCompany(IntAttr(row, L"data-LogisticID"))) waybillIds.push_back(id);
  }
  std::set<int> refused;
  TradeErrorRows refusedRows;
  // On false the error has been shown and the list refreshed, so no row may be dropped here.
  if (!RunReview(all, waybillIds, force, false, refused, refusedRows)) return;
  if (!refusedRows.empty()) {
    if (force)
      ShowInvalidList(L"强制审核未成功订单", {L"订单编号", L"强制审核失败原因"}, refusedRows);
    else
      ShowInvalidList(L"审核未成功订单", {L"订单编号", L"操作失败原因"}, refusedRows);
  } else {
    // Without a word the reviewed rows would only vanish, which reads like a failure.
    ShowMessage(false, L"审核完成, 共" + std::to_wstring(all.size()) + L"条", hwnd());
  }
  // Runs after both messages, because a partly refused batch still has reviewed rows to remove.
  DropReviewedRows(all, refused);
}

// Fills refused and refusedRows only when the server call succeeds. A false result means the user
// has already been told, so callers should stop quietly.
bool CTradeCheckWindow::RunReview(const std::vector<int>& ids, const std::vector<int>& waybillIds, bool force,
                                  bool automatic, std::set<int>& refused, TradeErrorRows& refusedRows) {
  try {
    TradeStates::Refused r = TradeStates::CheckTrades(ids, force, automatic);
    // The refused ids must be in place before the waybill step below, which uses them to leave
    // those orders out.
    refused = std::move(r.ids);
    refusedRows = std::move(r.rows);
  } catch (const std::exception& e) {
    // The server may have reviewed some orders before it failed: show what it said
    // and read the list again instead of guessing which rows to drop.
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    if (tradeList_) tradeList_.xcall("refresh", {});
    ResetDetailViews();
    ClearDetailsOfGoneOrder();
    return false;
  }
  // Only orders that passed are handed over. With waybill ids 11, 12 and 13 and 12 refused, the
  // text built is 11,13.
  const std::vector<int> handOver = TradeStates::Passed(waybillIds, refused);
  // Nothing is sent for an empty list, nor when manualWaybillNumbers_ is set.
  if (!handOver.empty() && manualWaybillNumbers_ == 0)
    TradeUtils::DealLogisticPrintTrades(qv::Utf8ToWide(JoinIntsA(",", handOver)));
  return true;
}

// Takes out the row of each id that was not refused. The refused set may be empty, in which case
// all the given orders go.
void CTradeCheckWindow::DropReviewedRows(const std::vector<int>& ids, const std::set<int>& refused) {
  if (!tradeList_) return;
  for (int id : ids) {
    if (refused.count(id)) continue;
    // The row is looked up by rec_id, and an id without a row in the list is passed over.
    if (element row = tradeList_.find_first(L"tr[rec_id=\"" + std::to_wstring(id) + L"\"]")) row.destroy();
  }
  tradeList_.update();
  // Comes last, when the list no longer holds the reviewed rows.
  ClearDetailsOfGoneOrder();
}
