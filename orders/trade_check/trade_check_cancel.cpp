// Taking orders out of review: cancel with a reason (rows of cancelled orders are
// deleted) and move back to the pre-orders (the list is read again).
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_state_calls.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_dialogs.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;

namespace {

const wchar_t kCancelCaption[] = L"雀洛管理系统";

// Finds the column by its name, so the order of the procedure's result columns does not matter.
std::wstring CancelCellText(const soci::row& r, const char* column) {
  return qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, column)));
}

}  // namespace

void CTradeCheckWindow::AddCancelEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_cancel", MENU_ITEM_CLICK, &W::OnTradeCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_to_pretrade", MENU_ITEM_CLICK, &W::OnToPreTrade),
  });
}

// Returns true once the list has been brought up to date, and false when the user backs out, a
// check or call fails, or the only chosen order is refused. With several orders, refusals alone do
// not make it false.
bool CTradeCheckWindow::OnTradeCancel() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要取消的订单！", hwnd());
    return false;
  }
  std::vector<int> ids, platformWaybills;
  for (const element& row : rows) {
    const int id = trade_check::RowTradeId(row);
    ids.push_back(id);
    // Orders of this logistics code go into a second list as well, which CancelTrades receives
    // beside the full one.
    if (BasicTools::GetErpLogisticCode(TradeBatch::LeadingIntAttr(row, L"data-LogisticID")) == L"YUNDA-RM")
      platformWaybills.push_back(id);
  }
  if (!AskYesNo(kCancelCaption, hwnd(), L"确认取消选中的" + std::to_wstring(rows.size()) + L"个订单吗？")) return false;
  // The joined text is built only to measure its length; CancelTrades gets the ids themselves.
  // Checking here spares the user from choosing a reason for a selection that is too large.
  const std::wstring idText = TradeBatch::IdText(ids);
  if (idText.size() > TradeBatch::kDeskIdTextLimit) {
    ShowMessage(false, L"一次所选订单过多，请重新选择", hwnd());
    return false;
  }
  std::wstring reason;
  if (!TradeUtils::ChooseCancelReason(hwnd(), reason)) return false;
  std::set<int> refused;
  TradeErrorRows refusedRows;
  try {
    TradeStates::Refused r = TradeStates::CancelTrades(ids, reason, platformWaybills);
    refused = std::move(r.ids);
    refusedRows = std::move(r.rows);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return false;
  }
  // CancelTrades has already returned here, so this block only reports refusals and adjusts the
  // list.
  try {
    if (!refusedRows.empty()) {
      ShowInvalidList(L"取消未成功订单", {L"订单编号", L"操作失败原因"}, refusedRows);
      // With a single order that was refused there is no row to remove, so the list and details
      // stay as they are.
      if (rows.size() == 1) return false;
    }
    for (int id : ids) {
      if (refused.count(id) || !tradeList_) continue;
      // Each row is looked up again by its id, and one that is no longer in the list is passed
      // over.
      if (element row = tradeList_.find_first(L"tr[rec_id=\"" + std::to_wstring(id) + L"\"]")) row.destroy();
    }
    if (tradeList_) tradeList_.update();
    ClearDetailsOfGoneOrder();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return false;
  }
  return true;
}

void CTradeCheckWindow::OnToPreTrade() {
  if (!AskYesNo(kCancelCaption, hwnd(), L"确认将选中的订单转到预订单!")) return;
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  const std::wstring idText = TradeBatch::IdText(TradeBatch::RowIds(rows));
  try {
    TradeErrorRows refusedRows;
    // The call returns the refused orders as rows and leaves the number moved in a session
    // variable. Such a variable belongs to its connection, so the select below must follow on the
    // same one.
    ForEachServerRow(
        "call SP_CHK_TO_PRETRADES(@S_CHK_PRE_TradeCount,:nUserID,:TradeIDs)",
        [&](const soci::row& r) {
          refusedRows.push_back({CancelCellText(r, "TradeNO"), CancelCellText(r, "ErrorMsg")});
          return true;
        },
        {BasicTools::GetCurrentUserId(), qv::WideToUtf8(idText)});
    int moved = 0;
    ForEachServerRow("SELECT @S_CHK_PRE_TradeCount;", [&](const soci::row& r) {
      moved = static_cast<int>(db::CellInt(r, 0));
      return false;
    });
    // Both reports can appear: with 5 orders chosen and 2 refused, the message gives 3 and the
    // list then shows the 2.
    if (moved >= 1)
      ShowMessage(false, L"转预订单完成, 符合条件的订单共" + std::to_wstring(moved) + L"条", hwnd());
    if (!refusedRows.empty()) ShowInvalidList(L"转预订单未成功订单", {L"订单编号", L"操作失败原因"}, refusedRows);
    // If nothing was moved, the list and the details are left alone, which saves a reload and
    // keeps the user's place.
    if (moved >= 1) {
      if (tradeList_) tradeList_.xcall("refresh", {});
      ResetDetailViews();
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"转预订单过程发生异常!", hwnd());
  }
}
