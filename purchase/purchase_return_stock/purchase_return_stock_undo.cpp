// Taking a purchase return back one step from the query window: its sending (the
// stock-out written off, the freight bill cancelled) or its settlement (the due
// written off). Each runs in one transaction, and any failure leaves all as it was.
#include <exception>
#include <string>

#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "purchase/common/purchase_return_actions.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_return_stock/purchase_return_stock_window.h"
#include "services/basic_tools/current_user.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/settlement_bills.h"
#include "services/purchase_utils/purchase_logs.h"

using htmlayout::dom::element;
using purchase_text::Tell;

namespace {

constexpr int kPurchaseReturnOperation = 4;

int MoneyCode(const json::value& r) {
  const json::value code = r.get_item("code");
  return code.is_int() ? code.get(0) : -1;
}

std::wstring MoneyMessage(const json::value& r) { return r.get_item("msg").to_string(); }

}  // namespace

void CPurchaseReturnStockWindow::OnUndoSend() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) return;
  const element row = rows.front();
  if (row.get_attribute_int(L"data-bSnd", 0) == 0) {
    Tell(hwnd(), L"退货单已经是未发货状态!");
    return;
  }
  if (const std::wstring refused = purchase_return_actions::UndoSend(row.get_attribute_int(L"rec_id", 0), undoResetsStatus_);
      !refused.empty()) {
    Tell(hwnd(), refused);
    return;
  }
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
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    const json::value due = MoneyUtils::WriteOffDueOfOperation(id, BasicTools::GetCurrentUserId(), L"采购退货撤销结算");
    if (MoneyCode(due) != 0) {
      guard.Rollback();
      Tell(hwnd(), MoneyMessage(due));
      return;
    }
    const std::wstring now = purchase_text::NowText();
    ExecuteWithValues(s, GetCatalogSql("purchase_return__update_balance"), {0, now, id});
    ExecuteWithValues(s, GetCatalogSql("purchase_return__update_state"), {0, id});
    PurchaseUtils::InsertReturnLog(id, L"撤销结算");
    guard.Commit();
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
    return;
  }
  RefreshReturns();
}
