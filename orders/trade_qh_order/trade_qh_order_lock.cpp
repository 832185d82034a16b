// The futures order desk's state changes: the edit lock (normal and forced), freeze
// and unfreeze, cancelling the verification and shipping, one order or a batch.
// Lock and freeze marks are written into the rows at once; verification and
// shipping refresh the list instead.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_freeze_batch.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/futures_orders.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

// Rows in the checked state only, in list order; marked rows (check=1) stay out.
std::vector<element> QhoCheckedOnly(const element& list) {
  std::vector<element> out;
  if (!list) return out;
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (row.tag() == L"tr" && !row.test(L".header") && row.get_state(htmlayout::STATE_CHECKED)) out.push_back(row);
  }
  return out;
}

// Futures orders keep their freeze even with a goods line without goods (-4) or
// with another goods' SKU (-5): their goods are settled when they arrive.
bool QhoFreezePasses(int code) { return code >= 0 || code == -4 || code == -5; }

// The batch procedures take at most kQhBatchLimit orders: a longer selection is
// refused before anything is sent.
bool QhoBatchSelectionOk(std::size_t count, win::HWND owner) {
  if (count == 0) {
    ShowMessage(false, L"请选择订单！", owner);
    return false;
  }
  if (count > TradeUtils::kQhBatchLimit) {
    ShowMessage(false, L"一次操作的订单数量过多，请重试", owner);
    return false;
  }
  return true;
}

}  // namespace

void CTradeQhOrderWindow::AddLockEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQhOrderWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_checkout_trade", BUTTON_CLICK, &W::OnCheckoutTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_checkin_trade", BUTTON_CLICK, &W::OnCheckinTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_force_checkout", MENU_ITEM_CLICK, &W::OnForceCheckout),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnFreezeTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnUnfreezeTrades),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_checkout_cancel", MENU_ITEM_CLICK, &W::OnCancelCheckout),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_checkout_cancel_batch", MENU_ITEM_CLICK, &W::OnCancelCheckoutBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_qh_send", MENU_ITEM_CLICK, &W::OnQhSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_qh_send_batch", MENU_ITEM_CLICK, &W::OnQhSendBatch),
  });
}

void CTradeQhOrderWindow::OnCheckoutTrades() {
  const std::vector<element> rows = QhoCheckedOnly(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  std::set<int> refusedIds;
  const bool ok = CheckoutTrades(ids, false, kCheckoutFutures, refused);
  if (!TradeBatch::LockOutcome(hwnd(), ok, refused, ids.size(), L"期货订单签出失败", L"签出失败订单", refusedIds)) return;
  for (const element& row : rows)
    if (!refusedIds.count(TradeBatch::LeadingIntAttr(row, L"rec_id"))) row.set_attribute(L"checkio", L"1");
}

void CTradeQhOrderWindow::OnCheckinTrades() {
  const std::vector<element> rows = QhoCheckedOnly(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  std::set<int> refusedIds;
  const bool ok = CheckinTrades(ids, refused);
  if (!TradeBatch::LockOutcome(hwnd(), ok, refused, ids.size(), L"期货订单签入失败", L"签入失败订单", refusedIds)) return;
  std::vector<int> released;
  for (const element& row : rows) {
    const int id = TradeBatch::LeadingIntAttr(row, L"rec_id");
    if (refusedIds.count(id)) continue;
    row.remove_attribute(L"checkio");
    released.push_back(id);
  }
  TradeUtils::WriteTradeLogBatch(released, L"期货签入订单", hwnd());
}

void CTradeQhOrderWindow::OnForceCheckout() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  // Hashed or clear setting, an unset one matches nothing; the typed text is not kept.
  if (!TradeBatch::AskForceCheckoutPassword(hwnd())) return;
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  std::set<int> refusedIds;
  const bool ok = CheckoutTrades(ids, true, kCheckoutFutures, refused);
  if (!TradeBatch::LockOutcome(hwnd(), ok, refused, ids.size(), L"期货订单强制签出失败", L"签出失败订单", refusedIds)) return;
  TradeBatch::MarkLockHolder(rows, refusedIds);
}

void CTradeQhOrderWindow::OnFreezeTrades() {
  const std::vector<element> rows = QhoCheckedOnly(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  std::wstring reason;
  if (!TradeBatch::AskFreezeReason(rows.front(), hwnd(), reason)) return;
  try {
    TradeBatch::FreezeRows(rows, reason, &QhoFreezePasses, hwnd());
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void CTradeQhOrderWindow::OnUnfreezeTrades() {
  const std::vector<element> rows = QhoCheckedOnly(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  try {
    TradeBatch::UnfreezeRows(rows, hwnd());
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void CTradeQhOrderWindow::OnCancelCheckout() {
  const element row = SelectedRow();
  if (!row) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  try {
    const TradeUtils::QhCodeResult r =
        TradeUtils::CancelCheckoutTradeQh(BasicTools::GetCurrentUserId(), TradeBatch::LeadingIntAttr(row, L"rec_id"));
    if (r.code != 0) {
      ShowMessage(false, r.message, hwnd());
      return;
    }
    ShowMessage(false, L"撤销验货成功！", nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, L"撤销验货发生错误:" + db::ErrorMessageW(e), hwnd());
    return;
  }
  tradeList_.xcall("refresh", {});
}

void CTradeQhOrderWindow::OnQhSend() {
  const element row = SelectedRow();
  if (!row) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  try {
    const TradeUtils::QhCodeResult r =
        TradeUtils::CheckoutTradeQh(TradeBatch::LeadingIntAttr(row, L"rec_id"), BasicTools::GetCurrentUserId());
    if (r.code != 0) {
      ShowMessage(false, r.message, hwnd());
      return;
    }
  } catch (const std::exception& e) {
    ShowMessage(false, L"期货订单发货发生错误:" + db::ErrorMessageW(e), hwnd());
    return;
  }
  tradeList_.xcall("refresh", {});
}

void CTradeQhOrderWindow::OnCancelCheckoutBatch() {
  RunQhBatch(&TradeUtils::CancelCheckoutTradeBatchQh, L"批量撤销验货成功！", L"批量撤销验货未成功订单",
             L"批量撤销验货失败原因", L"批量撤销验货发生错误:");
}

void CTradeQhOrderWindow::OnQhSendBatch() {
  RunQhBatch(&TradeUtils::SendTradeBatchQh, L"批量期货订单发货成功！", L"批量期货订单发货未成功订单",
             L"批量期货订单发货失败原因", L"批量期货订单发货发生错误:");
}

void CTradeQhOrderWindow::RunQhBatch(QhBatchCall call, const wchar_t* done, const wchar_t* title,
                                     const wchar_t* reasonCaption, const wchar_t* errorPrefix) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (!QhoBatchSelectionOk(rows.size(), hwnd())) return;
  try {
    const TradeUtils::QhRefusals r = call(TradeBatch::RowIds(rows), BasicTools::GetCurrentUserId());
    if (r.rows.empty())
      ShowMessage(false, done, nullptr);
    else
      ShowInvalidList(title, {L"订单编号", reasonCaption}, r.rows);
  } catch (const std::exception& e) {
    ShowMessage(false, errorPrefix + db::ErrorMessageW(e), hwnd());
    return;
  }
  tradeList_.xcall("refresh", {});
}
