// Taking found orders back a warehouse step: the shipment or the stock-out of one
// order, many orders back to printing, and clearing refund marks.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_undo_actions.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/invalid_list.h"

using htmlayout::dom::element;

void CTradeQueryWindow::AddUndoEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  // The two batch items share one handler. They differ in the fromorder attribute of the clicked
  // item, which OnQuerySendToPrint reads and passes on to the procedure.
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_reject", MENU_ITEM_CLICK, &W::OnQueryCancelSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stockout_cancel", MENU_ITEM_CLICK, &W::OnQueryStockoutCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_more_reject, #mnu_stockout_more_cancel", MENU_ITEM_CLICK,
               &W::OnQuerySendToPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_clear_refund", MENU_ITEM_CLICK, &W::OnQueryClearRefund),
  });
}

// Only a row in the checked state counts: a row merely marked check="1" is not the
// one the user right-clicked.
void CTradeQueryWindow::OnQueryCancelSend() {
  const element row = TradeBatch::FirstCheckedRow(tradeList_);
  if (!row) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  try {
    // The procedure answers through @ResultCode and @ErrorMsg, which the two selects below read
    // back. Such variables belong to one database connection, so all three statements have to run
    // on the same one.
    ExecuteSql("call SP_CANCEL_SEND_TRADE(@ResultCode, @ErrorMsg,:OperatorID, :TradeID)",
               {BasicTools::GetCurrentUserId(), TradeBatch::LeadingIntAttr(row, L"rec_id")});
    int code = 0;
    ForEachServerRow(" select @ResultCode", [&](const soci::row& r) {
      code = static_cast<int>(db::CellInt(r, 0));
      return false;
    });
    // Zero is success: the list is read again and no message appears. With another code the
    // procedure's own text is shown and the list stays as it is.
    if (code == 0) {
      RefreshTrades();
      return;
    }
    std::wstring message;
    ForEachServerRow(" select @ErrorMsg", [&](const soci::row& r) {
      message = qv::Utf8ToWide(db::CellText(r, 0));
      return false;
    });
    ShowMessage(false, message, hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"取消发货发生未知错误！", hwnd());
  }
}

void CTradeQueryWindow::OnQueryStockoutCancel() {
  if (TradeUndo::CancelStockout(hwnd(), tradeList_)) RefreshTrades();
}

// Sends all checked orders in a single call. Each row the procedure returns is taken as an order
// it refused, with the reason; no rows at all means the whole batch went back. With five orders
// checked and two rows returned, the dialog lists those two and no success message follows.
bool CTradeQueryWindow::OnQuerySendToPrint(const element&, void* prm) {
  const element item = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!item) return false;
  const int fromOrder = TradeBatch::LeadingIntAttr(item, L"fromorder");
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return true;
  }
  try {
    TradeErrorRows refused;
    ForEachServerRow(
        "call SP_TRADE_SEND_TO_PRINT(:TradeID,:OperatorID,:FromOrder)",
        [&](const soci::row& r) {
          refused.push_back({qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "TradeNO"))),
                             qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "Error")))});
          return true;
        },
        {qv::WideToUtf8(TradeBatch::IdText(TradeBatch::RowIds(rows))), BasicTools::GetCurrentUserId(), fromOrder});
    if (!refused.empty())
      ShowInvalidList(L"批量取消未成功订单", {L"订单编号", L"批量取消失败原因"}, refused);
    else
      ShowMessage(false, L"批量取消成功！", hwnd());
    // The refresh follows a partly refused batch too, because the orders that were not refused
    // have changed their state.
    RefreshTrades();
  } catch (const std::exception&) {
    ShowMessage(false, L"批量取消发生未知错误！", hwnd());
  }
  // The click counts as handled even after a failure, since the user has already been told.
  return true;
}

// The shared body refreshes the list itself; the detail tabs keep their marks.
void CTradeQueryWindow::OnQueryClearRefund() { TradeUndo::ClearRefundMarks(hwnd(), tradeList_); }
