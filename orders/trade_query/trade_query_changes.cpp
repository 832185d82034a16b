// Freezing and unfreezing found orders one by one under a progress window; the rows
// are marked in place and the list is not read again.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_freeze_batch.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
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
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_archive", BUTTON_CLICK, &W::OnQueryArchive),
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

void CTradeQueryWindow::OnQueryArchive() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  if (rows.size() > 100) {
    ShowMessage(false, L"一次归档数量不可超过100条！！", hwnd());
    return;
  }
  if (!AskYesNo(L"", hwnd(), L"要归档的订单数为:" + std::to_wstring(rows.size()) + L"个订单,确认继续?")) return;
  try {
    ExecuteSql("CALL SP_SPECIAL_HISTORY_DATA(@his_trade_P_Summary, :TradeID);",
               {qv::WideToUtf8(TradeBatch::IdText(TradeBatch::RowIds(rows)))});
    std::wstring summary;
    ForEachServerRow("SELECT @his_trade_P_Summary", [&](const soci::row& r) {
      summary = qv::Utf8ToWide(db::CellText(r, 0));
      return false;
    });
    ShowMessage(false, summary, hwnd());
    RefreshTrades();
  } catch (const std::exception&) {
    ShowMessage(false, L"归档发生异常", hwnd());
  }
}
