// The batch check's save: the page's checks, then one arrival order per purchase
// order that received goods, all in one transaction.
#include <exception>
#include <string>
#include <vector>

#include "app/common/change_outcome.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "purchase/purchase_check/purchase_check_rows.h"
#include "purchase/purchase_check_batch/purchase_check_batch_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/purchase_utils/arrival_create.h"

using htmlayout::dom::element;
using purchase_check::CellDecimal;
using purchase_text::Tell;

// Brings the page in step with the server after a save that was refused over changed counts or
// whose outcome is unknown. The reloaded lines start with a zero Num, so the typed counts have to
// be allocated again. An error is shown here and does not reach the caller.
void CPurchaseCheckBatchWindow::ReloadAfterChange() {
  try {
    LoadOrderLines();
    // The goods rows expect what the orders now expect; the typed counts stay.
    std::map<int, decimal> expected;
    // A goods row stands for its SKU across the orders, so two orders now expecting 5 and 3 give
    // 8. A SKU that no order lists any more shows 0.
    for (const auto& [order, lines] : orderLines_)
      for (const auto& [spec, l] : lines) expected[spec] += l.PurchaseCount;
    for (const element& row : GoodsRows()) {
      const auto it = expected.find(row.get_attribute_int(L"data-SpecID", 0));
      purchase_text::SetLineText(row, L"PurchaseCount",
                                 it == expected.end() ? std::wstring(L"0") : it->second.ToWString(0, true));
    }
    // Recolouring compares with PurchaseCount, so those cells must be rewritten first. The total
    // follows because recolouring can reset a typed count to 0 when excess is not allowed.
    RecolourLists(true);
    RecalcTotals();
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// Runs checks that each tell the user and stop, then turns the allocated lines into arrivals. What
// gets stored is Num from orderLines_, not the text of the goods cells.
void CPurchaseCheckBatchWindow::SaveBatchCheck() {
  // After a finished save the first press clears the page for the next batch. ToggleSaveMode
  // leaves the flag false on that path, so it is set here.
  if (!readyToSave_) {
    ToggleSaveMode();
    readyToSave_ = true;
    return;
  }
  if (orderIds_.empty()) {
    Tell(hwnd(), L"请选择采购单");
    return;
  }
  if (goods_) goods_.xcall("unselect_all", {});
  if (orders_) orders_.xcall("unselect_all", {});
  const std::vector<element> rows = GoodsRows();
  const std::vector<element> orderRows = OrderRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要验货的货品");
    return;
  }
  if (orderRows.empty()) {
    Tell(hwnd(), L"采购单列表异常");
    return;
  }
  // specTotals_ holds the count last allocated for a SKU. If a cell says 7 while 5 was allocated,
  // 5 would be stored, so the split is redone and shown, and the user has to press save again.
  for (const element& row : rows) {
    const decimal count = CellDecimal(purchase_text::LineText(row, L"GoodsCount", L"0.0"));
    if (count != specTotals_[row.get_attribute_int(L"data-SpecID", 0)]) {
      RecalcTotals();
      RecolourLists(true);
      ShowOrderDetail();
      Tell(hwnd(), L"检测到初期匹配数量与录入不符，已经重新进行单据数量匹配！\n请重新点击保存！");
      return;
    }
  }
  decimal total;
  for (const element& row : rows) {
    const decimal count = CellDecimal(purchase_text::LineText(row, L"GoodsCount", L"0.0"));
    if (count < decimal(0)) {
      Tell(hwnd(), L"请正确输入货品数量,不支持负数验货");
      return;
    }
    if (noExcessAllowed_ && count > CellDecimal(purchase_text::LineText(row, L"PurchaseCount", L"0.0"))) {
      Tell(hwnd(), L"由于开启到库验货不允许添加新货品以及超量验货选项，无法保存！");
      return;
    }
    total += count;
  }
  if (total <= decimal(0)) {
    Tell(hwnd(), L"请输入正确的产品数量，产品数量总数要大于0！");
    return;
  }
  const int warehouseId = GetCtrlInt(this, "#sel_warehouselist", 0);
  if (warehouseId < 1) {
    Tell(hwnd(), L"请选择入库仓库!");
    return;
  }
  // Must come before the arrivals are built, since they copy Remark from the order lines.
  ApplyRowRemarks();

  // One arrival per order that got goods, in list order (oldest review first).
  std::vector<PurchaseUtils::ArrivalFromCounts> arrivals;
  // Read once, so all arrivals of the batch carry the same setting; a failure here stops the save
  // before anything is written.
  bool whole = true;
  try {
    whole = purchase_check::WholeCountsNow();
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
    return;
  }
  for (const element& row : orderRows) {
    const int orderId = row.get_attribute_int(L"data-OrderID", 0);
    const auto it = orderLines_.find(orderId);
    if (it == orderLines_.end()) continue;
    PurchaseUtils::ArrivalFromCounts in;
    in.orderId = orderId;
    in.warehouseId = warehouseId;
    in.remark = ::Trim(purchase_check::RemarkOf(row));
    in.wholeCounts = whole;
    decimal orderTotal;
    // Lines with a zero count go along too. An order is left out only when its counts do not add
    // up to more than zero.
    for (const auto& [spec, l] : it->second) {
      PurchaseUtils::CheckedCountRow r;
      r.SpecID = spec;
      r.count = l.Num;
      r.expected = l.PurchaseCount;
      r.price = l.Price;
      r.priceDis = l.PriceDis;
      r.remark = l.Remark;
      in.rows.push_back(r);
      orderTotal += l.Num;
    }
    if (orderTotal > decimal(0)) arrivals.push_back(std::move(in));
  }

  // All arrivals go in one transaction: the last one stored means every one is.
  int lastArrival = 0;
  bool refused = false;
  PurchaseUtils::ArrivalRefused::Reason reason{};
  std::wstring refusal;
  const db::GuardedResult r = db::GuardedChange(
      "purchase batch check",
      [&] {
        // Cleared when the change starts, so that values left by an earlier attempt could not be
        // taken for the result of this one.
        refused = false;
        lastArrival = 0;
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        try {
          for (const PurchaseUtils::ArrivalFromCounts& in : arrivals)
            lastArrival = PurchaseUtils::CreateArrivalFromCounts(s, in).aorderId;
        } catch (const PurchaseUtils::ArrivalRefused& e) {
          // Undoes the arrivals already created for earlier orders of the batch. The lambda then
          // returns normally, and the captured flag, reason and message carry the refusal out. Any
          // other exception leaves before the commit.
          guard.Rollback();
          refused = true;
          reason = e.reason();
          refusal = e.message();
          return;
        }
        guard.Commit();
      },
      [&] {
        // Without an id no arrival was created, so the answer is no and the query is skipped.
        return lastArrival > 0 &&
               change_outcome::HasRow("SELECT 1 FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID", {lastArrival});
      });
  if (refused && !r.readBack) {
    // Changed counts make the split on the page stale, so it is rebuilt before the message
    // appears. Other refusals leave the page as it is.
    if (reason == PurchaseUtils::ArrivalRefused::Reason::kCountsChanged) {
      ReloadAfterChange();
      Tell(hwnd(), refusal);
    } else if (!refusal.empty()) {
      Tell(hwnd(), refusal);
    }
    return;
  }
  switch (change_outcome::Tell(hwnd(), r,
                               {L"操作成功", L"网络中断，到货单未保存，已重新连接，请重新保存", L"", true})) {
    case change_outcome::Told::kDone:
      // readyToSave_ is true here, so this disables the .print controls and leaves the saved lists
      // in view until the button is pressed again.
      ToggleSaveMode();
      return;
    case change_outcome::Told::kNotDone:
      return;
    case change_outcome::Told::kUnknown:
      // What the orders now expect decides the next save; the typed counts stay.
      ReloadAfterChange();
      return;
  }
}
