// Freezing and unfreezing found orders one by one under a progress window; the rows
// are marked in place and the list is not read again.
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_freeze_batch.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

// Goods lines without valid goods (-4) or SKU (-5) do not keep an order from freezing.
bool QueryFreezeCheckPasses(int code) { return code >= 0 || code == -4 || code == -5; }

}  // namespace

void CTradeQueryWindow::AddChangeEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnQueryFreeze),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnQueryUnfreeze),
  });
}

void CTradeQueryWindow::OnQueryFreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  std::wstring reason;
  if (!TradeBatch::AskFreezeReason(rows.front(), hwnd(), reason)) return;
  // Any state can be found here, so an order already with an outsourced warehouse is refused.
  TradeBatch::FreezeRows(rows, reason, &QueryFreezeCheckPasses, hwnd(), true);
}

void CTradeQueryWindow::OnQueryUnfreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  TradeBatch::UnfreezeRows(rows, hwnd());
}
