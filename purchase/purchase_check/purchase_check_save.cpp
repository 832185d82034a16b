// The arrival check's save: the page's checks, then the arrival order made from the
// counts in one guarded transaction, and the checked view afterwards.
#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "purchase/purchase_check/arrival_save.h"
#include "purchase/purchase_check/purchase_check_rows.h"
#include "purchase/purchase_check/purchase_check_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/sys_config.h"

using htmlayout::dom::element;
using purchase_check::CellDecimal;
using purchase_check::CellInt;
using purchase_text::Tell;

namespace {
constexpr unsigned kSaveDisabled = htmlayout::STATE_DISABLED;
}  // namespace

// Fills `in` row by row and returns false at the first row refused, after its message. By then
// `in` may already hold earlier rows, so the caller must drop it.
bool CPurchaseCheckWindow::CollectRows(PurchaseUtils::ArrivalFromCounts& in) {
  // The selection is emptied first, so the row a failed check marks below is the only one left
  // checked.
  if (goods_) goods_.xcall("unselect_all", {});
  long long total = 0;
  for (const element& row : Rows()) {
    // The whole part serves the checks and the sum, while r.count keeps the decimals: 2.7 is added
    // to the total as 2 and handed on as 2.7.
    const int count = CellInt(purchase_text::LineText(row, L"GoodsCount", L"0"));
    const decimal discount = CellDecimal(purchase_text::LineText(row, L"PriceDis", L"0.0"));
    const decimal expected = CellDecimal(purchase_text::LineText(row, L"PurchaseCount", L"0.0"));
    const bool added = row.has_attribute(L"new");
    if (count < 0) {
      Tell(hwnd(), L"请正确输入货品数量");
      row.set_state(htmlayout::STATE_CHECKED, 0);
      if (const element e = purchase_text::LineCell(row, L"GoodsCount")) e.set_focus();
      return false;
    }
    // Only added rows have their discount tested: 1 passes, 0 and 1.2 are refused, and so is an
    // empty cell, which reads 0.
    if (added && (discount > decimal(1) || discount <= decimal(0))) {
      Tell(hwnd(), L"请输入正确的折扣");
      row.set_state(htmlayout::STATE_CHECKED, 0);
      if (const element e = purchase_text::LineCell(row, L"PriceDis")) e.set_focus();
      return false;
    }
    // An equal count passes: with 5 expected, 5 is accepted and 6 stops the save.
    if (arrivalLimit_ && expected < decimal(count)) {
      Tell(hwnd(), L"由于开启到库验货不允许添加新货品以及超量验货选项，不允许超量验货！");
      return false;
    }
    total += count;
    PurchaseUtils::CheckedCountRow r;
    r.SpecID = added ? row.get_attribute_int(L"rec_id", 0) : row.get_attribute_int(L"data-SpecID", 0);
    r.added = added;
    r.count = CellDecimal(purchase_text::LineText(row, L"GoodsCount", L"0.0"));
    r.expected = expected;
    r.price = CellDecimal(purchase_text::LineText(row, L"Price", L"0.0"));
    r.priceDis = discount;
    r.remark = purchase_check::RemarkOf(row);
    in.rows.push_back(r);
  }
  // Single rows may stay at 0, since only the sum must be positive: counts of 0, 0 and 4 pass. A
  // table without rows ends here too.
  if (total <= 0) {
    Tell(hwnd(), L"请输入正确的产品数量，产品数量总数要大于0！");
    return false;
  }
  if (barcodeStats_ && barcodes_) {
    const int fixed = barcodes_.get_attribute_int(L"fixedrows", 0);
    for (unsigned i = 0; i < barcodes_.children_count(); ++i) {
      const element row = barcodes_.child(i);
      if (static_cast<int>(i) < fixed || row.tag() != L"tr") continue;
      in.tallies.push_back({row.get_attribute_int(L"data-SpecID", 0), purchase_text::LineText(row, L"BarCode", L""),
                            purchase_text::LineText(row, L"CheckCount", L"0")});
    }
  }
  return true;
}

void CPurchaseCheckWindow::OnSave() {
  if (checkedMode_) {
    checkedMode_ = false;
    SwitchMode();
    return;
  }
  if (orderId_ == 0) {
    Tell(hwnd(), L"请选择采购单");
    return;
  }
  // Must run before CollectRows, which reads the expected counts this call may rewrite. True also
  // stands for a failed read; either way the message has been shown.
  if (ReloadOnwayCounts()) return;
  PurchaseUtils::ArrivalFromCounts in;
  in.orderId = orderId_;
  if (!CollectRows(in)) return;
  SetCtrlState(this, "#btn_save", kSaveDisabled, 0);
  // From here on, each early return has to call this, or the button stays disabled.
  const auto enable = [this] { SetCtrlState(this, "#btn_save", 0, kSaveDisabled); };
  in.warehouseId = GetCtrlInt(this, "#sel_warehouselist", 0);
  if (in.warehouseId <= 0) {
    enable();
    Tell(hwnd(), L"请选择入库仓库!");
    return;
  }
  in.remark = GetCtrlText(this, "#edt_orderremark", L"");
  try {
    in.wholeCounts = purchase_check::WholeCountsNow();
  } catch (const std::exception&) {
    enable();
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }

  const purchase_check::ArrivalSaveResult r = purchase_check::SaveArrival(in);
  enable();
  // The reload shows its own message when it finds a difference, so r.message is needed only when
  // it finds none.
  if (r.end == purchase_check::ArrivalSaveEnd::kCountsChanged) {
    // The page gets the server's counts; the user looks at them and saves again.
    if (!ReloadOnwayCounts()) Tell(hwnd(), r.message);
    return;
  }
  if (!r.message.empty()) Tell(hwnd(), r.message);
  // The page stays in check mode with its counts, so the user can try again.
  if (r.end == purchase_check::ArrivalSaveEnd::kNotStored) return;
  // The flag goes first because SwitchMode reads it. The bind comes last because SwitchMode
  // empties the checked table; orderId_ survives, as only the switch back to checking resets it.
  checkedMode_ = true;
  SwitchMode();
  if (checked_) checked_.xcall("bind", {json::value("purchase_mgr__getchecked_detail"), json::value(orderId_)});
  if (r.end == purchase_check::ArrivalSaveEnd::kStored) Tell(hwnd(), L"操作成功");
}
