// Freezing and unfreezing the selected orders one by one, each in its own
// transaction (the services'), with a progress window; rows are marked in place.
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_freeze_batch.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

// Lines without valid goods (-4) or with a missing SKU (-5) do not stop a freeze.
bool FreezePreCheckPasses(int code) { return code >= 0 || code == -4 || code == -5; }

}  // namespace

void CTradeCheckWindow::AddFreezeEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnFreeze),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnUnfreeze),
  });
}

void CTradeCheckWindow::OnFreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  std::wstring reason;
  if (!TradeBatch::AskFreezeReason(rows.front(), hwnd(), reason)) return;
  TradeBatch::FreezeRows(rows, reason, &FreezePreCheckPasses, hwnd());
}

void CTradeCheckWindow::OnUnfreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  TradeBatch::UnfreezeRows(rows, hwnd());
}
