// The edit lock of the selected orders: check-out, check-in and forced check-out
// with the password; the invalid-goods summary.
#include <cwchar>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;

namespace {

// The ids of the refused rows (third cell, leading digits; 0 otherwise).
std::set<int> LockRefusedIds(const TradeErrorRows& rows) {
  std::set<int> ids;
  for (const TradeErrorRow& r : rows) ids.insert(r.size() > 2 ? static_cast<int>(std::wcstol(r[2].c_str(), nullptr, 10)) : 0);
  return ids;
}

}  // namespace

void CTradeCheckWindow::AddLockEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_checkout_trade", BUTTON_CLICK, &W::OnCheckoutTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_checkin_trade", BUTTON_CLICK, &W::OnCheckinTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_force_checkout", MENU_ITEM_CLICK, &W::OnForceCheckout),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_refresh_invalid_goods", MENU_ITEM_CLICK, &W::OnRefreshInvalidGoods),
  });
}

void CTradeCheckWindow::OnCheckoutTrade() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  std::set<int> refusedIds;
  const bool ok = CheckoutTrades(ids, false, kCheckoutReview, refused);
  if (!TradeBatch::LockOutcome(hwnd(), ok, refused, ids.size(), L"锁定失败", L"锁定失败订单", refusedIds)) return;
  TradeBatch::MarkLockHolder(rows, refusedIds);
}

void CTradeCheckWindow::OnCheckinTrade() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  std::set<int> refusedIds;
  bool ok = false;
  try {
    // The locks go with their log lines: a check-in whose lines fail is undone.
    CTransactionGuard guard(CreateDbConnection());
    ok = CheckinTrades(ids, refused);
    if (ok) {
      const std::set<int> notIn = LockRefusedIds(refused);
      std::vector<int> changed;
      for (const element& row : rows)
        if (const int id = trade_check::RowTradeId(row); !notIn.count(id)) changed.push_back(id);
      TradeUtils::InsertTradeLogBatch(changed, L"审核签入订单");
    }
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(false, L"解锁失败\n" + db::ErrorMessageW(e), hwnd());
    return;
  }
  if (!TradeBatch::LockOutcome(hwnd(), ok, refused, ids.size(), L"解锁失败", L"解锁失败订单", refusedIds)) return;
  for (const element& row : rows) {
    if (refusedIds.count(trade_check::RowTradeId(row))) continue;
    row.remove_attribute(L"checkio");
    SetElemText(row, "[field=CheckoutOperatorName]", L"");
  }
}

void CTradeCheckWindow::OnForceCheckout() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  if (!TradeBatch::AskForceCheckoutPassword(hwnd())) return;
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  std::set<int> refusedIds;
  const bool ok = CheckoutTrades(ids, true, kCheckoutReview, refused);
  if (!TradeBatch::LockOutcome(hwnd(), ok, refused, ids.size(), L"锁定失败", L"锁定失败订单", refusedIds)) return;
  TradeBatch::MarkLockHolder(rows, refusedIds);
  SetCtrlState(this, "#sel_log", 0, htmlayout::STATE_DISABLED);
  SetCtrlState(this, "#sel_sale", 0, htmlayout::STATE_DISABLED);
}

void CTradeCheckWindow::OnRefreshInvalidGoods() {
  RunWindowModalByName("TradeInvalidGoodsWindow", nullptr, nullptr, nullptr);
}
