// The collect and sorting bills of the checked orders, hidden checked rows included.
#include <vector>

#include "app/common/dialogs.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_print/trade_print_window.h"
#include "services/collect_bill/collect_bill.h"

using htmlayout::dom::element;

void CTradePrintWindow::OnCollectBill() {
  std::vector<int> ids = TradeBatch::RowIds(TradeBatch::CheckedRows(tradeList_));
  if (ids.empty()) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  PrintCollectBill(ids, tradeList_, hwnd());
}

void CTradePrintWindow::OnSortingBill() {
  TradeBatch::RowChecks checks;
  checks.sameWarehouse = true;
  std::vector<element> taken;
  if (!TradeBatch::CheckRows(hwnd(), TradeBatch::CheckedRows(tradeList_), checks, taken)) return;
  std::vector<int> ids = TradeBatch::RowIds(taken);
  if (ids.empty()) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  PrintSortingBills(ids, tradeList_, hwnd());
}
