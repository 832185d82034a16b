// The SN arrival check's save: the page's checks, then one arrival order registered by
// the scanned SN codes, in the shared guarded transaction, and the checked view.
#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "purchase/purchase_check/arrival_save.h"
#include "purchase/purchase_check/purchase_check_rows.h"
#include "purchase/purchase_check_sn/purchase_check_sn_window.h"
#include "purchase/purchase_order/purchase_order_text.h"

using htmlayout::dom::element;
using purchase_check::CellDecimal;
using purchase_text::Tell;

namespace {
constexpr unsigned kSnSaveDisabled = htmlayout::STATE_DISABLED;
}  // namespace

void CPurchaseCheckSNWindow::SaveSnCheck() {
  // The save button serves both modes. After a save it reads 继续验货, and a press only drops
  // savedMode_ and lets ToggleSaveMode empty the page for the next order.
  if (savedMode_) {
    savedMode_ = false;
    ToggleSaveMode();
    return;
  }
  if (purchaseOrderId_ == 0) {
    Tell(hwnd(), L"请选择采购单");
    return;
  }
  // Runs before the rows are read, because the checks below compare against the PurchaseCount
  // cells; true means a message was shown and the save stops.
  if (RefreshOnwayCounts()) return;
  if (goods_) goods_.xcall("unselect_all", {});

  PurchaseUtils::ArrivalFromCounts in;
  in.orderId = purchaseOrderId_;
  in.useSn = true;
  in.pricesFromOrder = NoPrices();
  decimal total;
  for (const element& row : GoodsRows()) {
    PurchaseUtils::CheckedCountRow r;
    r.SpecID = row.get_attribute_int(L"data-SpecID", 0);
    r.count = CellDecimal(purchase_text::LineText(row, L"GoodsCount", L"0.0"));
    r.expected = CellDecimal(purchase_text::LineText(row, L"PurchaseCount", L"0.0"));
    // The negative test comes first, and the excess test applies only with noExcessAllowed_. With
    // 5 expected, a count of 6 is refused under that setting and passes without it. The first
    // refused row ends the save, checked and with its count focused.
    const wchar_t* refusal = r.count < decimal(0) ? L"请正确输入货品数量"
                             : noExcessAllowed_ && r.count > r.expected
                                 ? L"由于开启到库验货不允许添加新货品以及超量验货选项，无法保存！"
                                 : nullptr;
    if (refusal) {
      Tell(hwnd(), refusal);
      row.set_state(htmlayout::STATE_CHECKED, 0);
      if (const element e = purchase_text::LineCell(row, L"GoodsCount")) e.set_focus();
      return;
    }
    total += r.count;
    r.price = CellDecimal(purchase_text::LineText(row, L"Price", L"0.0"));
    r.priceDis = CellDecimal(purchase_text::LineText(row, L"PriceDis", L"0.0"));
    r.remark = purchase_check::RemarkOf(row);
    in.rows.push_back(r);
  }
  // Rows counted 0 were added to in.rows too, so this sum is what stops a save in which nothing
  // arrived.
  if (!(total > decimal(0))) {
    Tell(hwnd(), L"请输入正确的产品数量，产品数量总数要大于0！");
    return;
  }
  for (const element& sn : snList_ ? snList_.select_all(L":root > tr") : std::vector<element>())
    if (sn.has_attribute(L"data-SNcode"))
      in.snCodes.push_back({sn.get_attribute_int(L"data-SpecID", 0), sn.get_attribute(L"data-SNcode", L"")});

  // The button stays disabled while the save runs, so a return added below has to call enable()
  // first, as the three paths here do.
  SetCtrlState(this, "#btn_save", kSnSaveDisabled, 0);
  const auto enable = [this] { SetCtrlState(this, "#btn_save", 0, kSnSaveDisabled); };
  in.warehouseId = GetCtrlInt(this, "#sel_warehouselist", 0);
  if (in.warehouseId < 1) {
    Tell(hwnd(), L"请选择入库仓库!");
    enable();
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
  if (r.end == purchase_check::ArrivalSaveEnd::kCountsChanged) {
    // The page gets the server's counts; the user looks at them and saves again.
    if (!RefreshOnwayCounts()) Tell(hwnd(), r.message);
    return;
  }
  if (!r.message.empty()) Tell(hwnd(), r.message);
  if (r.end == purchase_check::ArrivalSaveEnd::kNotStored) return;
  // savedMode_ must be set first, since ToggleSaveMode reads it to pick the mode. That call also
  // empties checked_, so the bind comes after it; purchaseOrderId_ survives the switch to the
  // saved mode and still names the order for the bind.
  savedMode_ = true;
  ToggleSaveMode();
  if (checked_) checked_.xcall("bind", {json::value("purchase_mgr__getchecked_detail"), json::value(purchaseOrderId_)});
  if (r.end == purchase_check::ArrivalSaveEnd::kStored) Tell(hwnd(), L"操作成功");
}
