// The save of the settlement window: inputs checked and read, the arrival or the free
// lines booked in one transaction (purchase_balance_save.h), the outcome shown, the
// saved state entered.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "purchase/purchase_balance/purchase_balance_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/current_user.h"
#include "services/money_utils/counterparts.h"

using htmlayout::dom::element;
using purchase_balance::DecimalOf;
using purchase_text::LineText;
using purchase_text::Tell;

namespace {
constexpr wchar_t kUnknownOutcome[] = L"操作结果未知，已重新读取，请核对";
// SavedWith puts this directly in front of the success text, so it ends in a colon and is not a
// message of its own.
constexpr wchar_t kLostStored[] = L"网络中断，已重新连接并核对：";
}

// Amounts are taken as the form shows them and are not recomputed here, so the totals must be up
// to date before a save starts. A selector without a value gives id 0.
purchase_balance::BalanceHeader CPurchaseBalanceWindow::ReadHeader() const {
  purchase_balance::BalanceHeader h;
  h.operatorId = BasicTools::GetCurrentUserId();
  h.otherFee = FieldValue("[field=OtherFee]");
  h.favourableTotal = FieldValue("[field=FavourableTotal]");
  h.goodsTotal = FieldValue("[field=GoodsTotal]");
  h.cashTotal = FieldValue("[field=CashTotal]");
  h.logisticFee = FieldValue("[field=LogisticFee]");
  h.allTotal = FieldValue("[field=AllTotal]");
  h.remark = GetCtrlText(this, "#checkremark", L"");
  h.providerId = GetCtrlInt(this, "#sel_provider", 0);
  h.warehouseId = GetCtrlInt(this, "#sel_ware", 0);
  h.logisticId = GetCtrlInt(this, "#sel_logistic", 0);
  h.accountId = GetCtrlInt(this, "#sel_account", 0);
  h.flagId = GetCtrlInt(this, "#sel_flag", 0);
  h.postId = GetCtrlText(this, "[field=LogisticNO]", L"");
  h.usePrepay = GetCtrlInt(this, "#chk_busepre", 0) != 0;
  return h;
}

// Gives one entry per row, in the order of `rows`. Price and discount become decimals, while the
// count is handed on as the cell's text.
std::vector<purchase_balance::BalanceLine> CPurchaseBalanceWindow::ReadLines(const std::vector<element>& rows) const {
  std::vector<purchase_balance::BalanceLine> out;
  for (const element& row : rows) {
    purchase_balance::BalanceLine l;
    l.specId = row.get_attribute_int(L"data-SpecID", 0);
    l.countText = LineText(row, L"num", L"0.0");
    l.price = DecimalOf(LineText(row, L"Price", L"0.0"));
    l.priceDis = DecimalOf(LineText(row, L"PriceDis", L"0.0"));
    l.remark = LineText(row, L"Remark", L"");
    out.push_back(std::move(l));
  }
  return out;
}

void CPurchaseBalanceWindow::OnSave() {
  // After a save the same button only reopens the form: this press drops the saved state and
  // stores nothing, and the next one saves.
  if (saved_) {
    saved_ = false;
    SetSavedState(false);
    return;
  }
  if (!ValidateInputs()) return;
  const purchase_balance::BalanceHeader h = ReadHeader();
  // An arrival id above 0 means the window holds an arrival taken over for settlement. Both
  // success paths of SaveArrival set it back to 0, so a later save books free lines.
  if (arrivalOrderId_ > 0)
    SaveArrival(h);
  else
    SaveFree(h);
}

void CPurchaseBalanceWindow::SaveArrival(const purchase_balance::BalanceHeader& h) {
  // The arrival is settled only with its own provider. The selector can show another one when the
  // provider list no longer matches, which the message explains.
  if (h.providerId != arrivalProviderId_) {
    Tell(hwnd(), L"注意：当前所选供货商与到货单中供货商不同，请检查供货商是否新增或停用并重新登录！");
    return;
  }
  const element pre = FindCtrl(this, "#td_pre_special");
  const bool preShown = pre && pre.is_visible();
  try {
    // The order of the conditions matters: the database is asked only when prepayment is off and
    // its cell is visible, and the user only when at least one prepayment exists. Answering no
    // leaves before anything is booked.
    if (!h.usePrepay && preShown &&
        purchase_balance::CountOrderPrepayments(*CreateDbConnection(), purchaseOrderId_) >= 1 &&
        !purchase_text::Ask(hwnd(), L"该到货单对应的采购单有预付款记录,确认本次不使用预付款进行结算?"))
      return;
  } catch (const std::exception&) {
    Tell(hwnd(), L"未知错误");
    return;
  }
  const std::vector<purchase_balance::BalanceLine> lines = ReadLines(Lines());
  purchase_balance::BalanceOutcome out;
  const int aorderId = arrivalOrderId_;
  // The arrival's own state tells whether the settlement arrived.
  int status = -1, stockin = 0;
  // Both values are reset first, so a read that finds no row answers "not settled" and not with an
  // older result. Status 2 counts as settled, and the subquery fetches the stock-in id that the
  // lost reply would have carried, or 0 if there is none.
  const auto readArrival = [&] {
    status = -1;
    stockin = 0;
    ForEachServerRow(
        "SELECT a.CurStatus, IFNULL((SELECT StockinID FROM g_stock_stockin WHERE OperationType = 1 AND STATUS >= 0 "
        "AND TargetID = a.AOrderID LIMIT 1), 0) FROM g_purchase_arrivalorder a WHERE a.AOrderID=:AOrderID",
        [&](const soci::row& row) {
          status = static_cast<int>(db::CellInt(row, 0));
          stockin = static_cast<int>(db::CellInt(row, 1));
          return false;
        },
        {aorderId});
    return status == 2;
  };
  const db::GuardedResult r = db::GuardedChange(
      "purchase_balance_arrival",
      [&] { out = purchase_balance::SettleArrival(*CreateDbConnection(), h, aorderId, lines); }, readArrival);
  // With readBack set, the arrival was looked up again and found unsettled, so the user may press
  // save again. The arrival id is kept for that.
  if (r.outcome == db::GuardedOutcome::kFailed) {
    Tell(hwnd(), r.readBack ? L"网络中断，到货单未结算，已重新连接，请重新结算" : L"未知错误");
    return;
  }
  if (r.outcome != db::GuardedOutcome::kDone) {
    Tell(hwnd(), kUnknownOutcome);
    return;
  }
  // The change is known only from the read-back here, so `out` can't be relied on and the stock-in
  // id comes from readArrival.
  if (r.readBack) {
    arrivalOrderId_ = 0;
    SavedWith(stockin, kLostStored);
    return;
  }
  // A refusal comes back as a non-zero code and not as an exception, so kDone alone does not mean
  // settled. The arrival stays in the window for another try.
  if (out.code != 0) {
    Tell(hwnd(), out.message);
    return;
  }
  arrivalOrderId_ = 0;
  SavedWith(out.stockinId);
}

void CPurchaseBalanceWindow::SaveFree(const purchase_balance::BalanceHeader& h) {
  if (lines_) lines_.xcall("unselect_all", {});
  std::vector<element> rows;
  // Only rows carrying the `new` attribute are booked. Its presence decides, not its value.
  for (const element& line : Lines())
    if (line.get_attribute(L"new") != nullptr) rows.push_back(line);
  if (rows.empty()) {
    Tell(hwnd(), L"请添加货品");
    return;
  }
  // A short prepayment balance does not forbid the save: after a yes the prepayment covers part of
  // the amount due. If the balance can't be read, the save stops, since the question could not
  // show a figure. Abs drops the sign, so -120 is shown as 120.
  if (h.usePrepay && !MoneyUtils::IsProviderBalanceEnough(h.allTotal, h.providerId)) {
    decimal balance;
    if (!MoneyUtils::GetCounterpartBalance(1, h.providerId, balance)) {
      Tell(hwnd(), std::wstring(L"客户预付款余额不足,当前:") + L"获取余额失败!");
      return;
    }
    if (!purchase_text::Ask(hwnd(), L"客户预付款余额不足,当前:" + balance.Abs().ToWString(4) +
                                        L" 是否继续进行操作(预付核销部分应付)!"))
      return;
  }
  const std::vector<purchase_balance::BalanceLine> lines = ReadLines(rows);
  purchase_balance::BalanceOutcome out;
  ShowProgress(L"正在入库...", hwnd());
  // The stock-in the procedure made, known before the commit: there, all of it is.
  int seen = 0;
  const db::GuardedResult r = db::GuardedChange(
      "purchase_balance_free",
      [&] {
        // Cleared at the start of the run, so a failure before the procedure reports its stock-in
        // leaves 0, which the read-back below treats as not stored.
        seen = 0;
        out = purchase_balance::SettleFreeLines(*CreateDbConnection(), h, lines, [](int p) { UpdateProgress(p); },
                                                &seen);
      },
      [&] {
        // An id seen before the commit proves nothing by itself. Its row is visible to this query
        // only if the transaction was committed, so a rolled back settlement counts 0.
        long long n = 0;
        RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_stock_stockin WHERE StockinID=:StockinID"),
            soci::into(n), soci::use(seen);
        return seen > 0 && n > 0;
      });
  // Closed before the outcome is looked at, so no message box opens while the progress window is
  // still up.
  CloseProgress();
  if (r.outcome == db::GuardedOutcome::kFailed) {
    Tell(hwnd(), r.readBack ? L"网络中断，本次结算未保存，已重新连接，请重新结算" : L"未知错误");
    return;
  }
  if (r.outcome != db::GuardedOutcome::kDone) {
    // A settlement that may be stored is not offered for a second press: the lines go,
    // the stock-in list tells what arrived.
    Tell(hwnd(), kUnknownOutcome);
    if (lines_) ClearListElement(lines_, true);
    return;
  }
  if (r.readBack) {
    SavedWith(seen, kLostStored);
    return;
  }
  // The lines stay in the table after a refusal, so the user can correct them and save again.
  if (out.code != 0) {
    Tell(hwnd(), out.message);
    return;
  }
  SavedWith(out.stockinId);
}

// Runs only once the settlement is known to be stored. The lines are cleared and the saved state
// is set before the stock-in is loaded, so a failing load can't leave booked lines ready for a
// second save.
void CPurchaseBalanceWindow::SavedWith(int stockinId, const wchar_t* told) {
  if (lines_) ClearListElement(lines_, true);
  saved_ = true;
  SetSavedState(true);
  // Showing the stock-in is a separate read. If it fails, that is reported, and the success
  // message still follows because the booking stands.
  try {
    if (stockins_) stockins_.xcall("bind", {json::value("stock_io__get_stockin_detail"), json::value(stockinId)});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  Tell(hwnd(), std::wstring(told) + L"操作成功");
  // With automatic emptying on, the saved state is left at once, so the next press of the button
  // saves and is not spent on reopening the form.
  if (autoEmpty_ != 0) {
    saved_ = false;
    SetSavedState(false);
  }
}
