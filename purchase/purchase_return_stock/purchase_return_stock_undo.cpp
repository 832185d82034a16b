// Taking a purchase return back one step from the query window: its sending (the
// stock-out written off, the freight bill cancelled) or its settlement (the due
// written off). Each runs in one transaction (purchase_return_actions), and any
// failure leaves all as it was.
#include <string>

#include "purchase/common/purchase_return_actions.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_return_stock/purchase_return_stock_window.h"

using htmlayout::dom::element;
using purchase_text::Tell;

void CPurchaseReturnStockWindow::OnUndoSend() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) return;
  const element row = rows.front();
  if (row.get_attribute_int(L"data-bSnd", 0) == 0) {
    Tell(hwnd(), L"退货单已经是未发货状态!");
    return;
  }
  if (purchase_return_actions::TellResult(
          hwnd(), purchase_return_actions::UndoSend(row.get_attribute_int(L"rec_id", 0), undoResetsStatus_),
          {L"已撤销发货", L"网络中断，发货未撤销，已重新连接，请重试", L""}))
    RefreshReturns();
}

void CPurchaseReturnStockWindow::OnUndoSettle() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) return;
  const element row = rows.front();
  const int id = row.get_attribute_int(L"rec_id", 0);
  if (row.get_attribute_int(L"data-bCharge", 0) == 0) {
    Tell(hwnd(), L"退货单已经是未结算状态!");
    return;
  }
  if (purchase_return_actions::TellResult(hwnd(), purchase_return_actions::UndoSettle(id),
                                         {L"已撤销结算", L"网络中断，结算未撤销，已重新连接，请重试", L""}))
    RefreshReturns();
}
