// The ways a count gets into the arrival check's goods table: scans with their sounds
// and barcode tallies, the SKU picker and counting sheets, all through AddGoodsLine
// or the order's own rows.
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "purchase/purchase_check/purchase_check_rows.h"
#include "purchase/purchase_check/purchase_check_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;
using purchase_check::CellDecimal;
using purchase_check::CellInt;
using purchase_text::Ask;
using purchase_text::Tell;

namespace {

constexpr wchar_t kLimitText[] = L"由于开启到库验货不允许添加新货品以及超量验货选项，无法继续添加货品！";
constexpr wchar_t kNotFoundText[] = L"没有找到该条码对应的货品!";

// The order's line of the SKU (also one fully arrived and so not listed).
constexpr char kOrderLineSql[] =
    "SELECT s.SpecID, g.GoodsNO, g.GoodsName, s.SpecCode, s.SpecName, pod.Price, pod.PriceDis, g.GaugeCase, "
    "s.SpecBarCode, pod.OnwayCount AS PurchaseCount FROM g_goods_goodslist g LEFT JOIN g_goods_goodsspec s ON "
    "s.GoodsID = g.GoodsID LEFT JOIN g_purchase_orderdetail pod ON pod.SpecID = s.SpecID WHERE pod.SpecID = :SpecID "
    "AND pod.OrderID = :OrderID";
// The SKU priced by the chosen price source.
constexpr char kPricedSkuSql[] =
    "SELECT s.SpecID, g.GoodsNO, g.GoodsName, s.SpecCode, s.SpecName, 1.0000 AS PriceDis, s.SpecBarCode, "
    "g.GaugeCase, 0 AS PurchaseCount, CASE :PriceID WHEN 1 THEN IFNULL(gp.Price, 0.0000) WHEN 2 THEN "
    "IFNULL(s.SpecPriceDetail, 0.0000) WHEN 3 THEN IFNULL(s.SpecPriceWholesale, 0.0000) WHEN 4 THEN "
    "IFNULL(s.SpecPriceMember, 0.0000) WHEN 5 THEN IFNULL(s.SpecPricePurchase, 0.0000) ELSE 0.0000 END AS Price "
    "FROM g_goods_goodslist g, g_goods_goodsspec s LEFT JOIN g_goods_provider gp ON gp.SpecID = s.SpecID AND "
    "gp.ProviderID = :ProviderID WHERE g.GoodsID = s.GoodsID AND s.SpecID = :SpecID";
// The SKU without a price.
constexpr char kPlainSkuSql[] =
    "SELECT s.SpecID, g.GoodsNO, g.GoodsName, s.SpecCode, s.SpecName, 1.0000 AS PriceDis, s.SpecBarCode, "
    "g.GaugeCase, 0 AS PurchaseCount, 0.0000 AS Price FROM g_goods_goodslist g, g_goods_goodsspec s WHERE "
    "g.GoodsID = s.GoodsID AND s.SpecID = :SpecID";

}  // namespace

// Looks for the SKU on the current order first, then among all goods. `priced` matters only for
// the second search: false gives price 0. Returns an empty element if the template, the table or
// the SKU is missing; database errors pass to the caller.
element CPurchaseCheckWindow::AppendNewRow(int specId, bool priced) {
  const element templ = FindCtrl(this, "table.newgoods > tr");
  if (!templ || !goods_) return element();
  element line;
  // Shared by the three statements. The row is put into the table before its cells are filled, so
  // a failure in between has to take it out again.
  const auto bind = [&](const soci::row& r) {
    line = templ.clone();
    goods_.append(line);
    std::vector<std::string> fields;
    std::set<std::string> data;
    try {
      BindRowFields(fields, "purchase_count_whole", r, line, data);
    } catch (...) {
      line.destroy();
      // Emptied as well as destroyed, so `line` no longer refers to the removed row when the
      // exception leaves.
      line = element();
      throw;
    }
    return false;
  };
  // A SKU found here brings the order's OnwayCount as its PurchaseCount. One found only by the
  // statements below gets 0, so any count above 0 exceeds it: after a first scan adds such a SKU
  // with 1, the second compares 2 with 0 and asks the user.
  ForEachServerRow(kOrderLineSql, bind, {specId, orderId_});
  if (!line) {
    // The chosen price source selects the price inside the statement: 1 is the price of this
    // provider, 2 to 5 are the SKU's own prices, and any other value, like a missing price, gives
    // 0.
    if (priced)
      ForEachServerRow(kPricedSkuSql, bind, {GetCtrlInt(this, "#sel_price", 0), providerId_, specId});
    else
      ForEachServerRow(kPlainSkuSql, bind, {specId});
  }
  if (!line) return element();
  line.set_attribute(L"rec_id", std::to_wstring(specId));
  line.set_attribute(L"data-SpecID", std::to_wstring(specId));
  return line;
}

// The count replaces what the line shows: a line at 5 given 3 ends at 3. Scans of a listed SKU and
// counting sheets add instead, and so write the cell themselves. Failures are already shown to the
// user when this returns false.
bool CPurchaseCheckWindow::AddGoodsLine(int specId, const decimal& count, const std::wstring& remark) {
  element row = RowOf(specId);
  if (!row) {
    try {
      row = AppendNewRow(specId, true);
    } catch (const std::exception& e) {
      Tell(hwnd(), db::ErrorMessageW(e));
      return false;
    }
    if (!row) {
      Tell(hwnd(), kNotFoundText);
      return false;
    }
  }
  purchase_text::SetLineText(row, L"GoodsCount", BasicTools::GoodsCountText(count));
  purchase_check::SetRemark(row, remark);
  row.scroll_to_view();
  ChooseOnly(row);
  return true;
}

// Keeps one row per pair of SKU and scanned barcode, so a SKU scanned under two codes gets two
// rows, each with its own count.
void CPurchaseCheckWindow::Tally(int specId, const std::wstring& barcode) {
  if (!barcodes_) return;
  // The hash consists of hex digits only, so a barcode with quotes or brackets can't break the
  // selector it is put into. The readable code goes into the BarCode cell.
  const std::wstring key = BasicTools::Md5Hex(barcode);
  element row = barcodes_.find_first(L":root > tr[data-SpecID='" + std::to_wstring(specId) + L"'][data-BarCode='" +
                                     key + L"']");
  if (row) {
    purchase_text::SetLineText(row, L"CheckCount",
                               std::to_wstring(CellInt(purchase_text::LineText(row, L"CheckCount", L"0")) + 1));
  } else {
    const wchar_t* sel = barcodes_.get_attribute(L"row_template");
    const element templ = sel ? barcodes_.root().find_first(sel) : element();
    if (!templ) return;
    // The SKU's registered barcode is copied beside the scanned one from the goods line, or left
    // empty if there is no such line.
    const element line = RowOf(specId);
    const std::wstring specBarCode = line ? purchase_text::LineText(line, L"SpecBarCode", L"") : std::wstring();
    row = templ.clone();
    barcodes_.append(row);
    row.set_attribute(L"rec_id", std::to_wstring(specId));
    row.set_attribute(L"data-SpecID", std::to_wstring(specId));
    row.set_attribute(L"data-BarCode", key);
    purchase_text::SetLineText(row, L"BarCode", barcode);
    purchase_text::SetLineText(row, L"SpecBarCode", specBarCode);
    purchase_text::SetLineText(row, L"CheckCount", L"1");
  }
  row.scroll_to_view();
  ChooseOnly(row);
}

// Adds one piece per scan. Checks come before changes: a refused or declined scan leaves the
// count, the tally and the total as they were, and this method does not clear the code from the
// box.
void CPurchaseCheckWindow::OnScan() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) {
    // A scanner that sent nothing is heard whether or not prompts are on.
    PlayFail(true);
    FocusScan();
    return;
  }
  const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  if (!hit.is_map()) {
    PlayFail();
    Tell(hwnd(), kNotFoundText);
    FocusScan();
    return;
  }
  const json::value fit = hit.get_item("bFit");
  // A missing value becomes -1, so it is not mistaken for 0, the only value that goes on as a
  // single SKU.
  const int bFit = fit.is_int() ? fit.get(0) : -1;
  if (bFit == 1) {
    PlayFail();
    Tell(hwnd(), L"扫描到的是组合装，验货入库不支持组合装");
    FocusScan();
    return;
  }
  if (bFit != 0) return;
  const json::value spec = hit.get_item("SpecID");
  const int specId = spec.is_int() ? spec.get(0) : 0;
  if (const element row = RowOf(specId)) {
    if (goods_) goods_.xcall("unselect_all", {});
    row.set_state(htmlayout::STATE_CHECKED, 0);
    const decimal count = CellDecimal(purchase_text::LineText(row, L"GoodsCount", L"0.0")) + decimal(1);
    const decimal expected = CellDecimal(purchase_text::LineText(row, L"PurchaseCount", L"0.0"));
    // The comparison uses the count after this scan: with 5 purchased and 5 counted, 6 > 5
    // triggers it. Under the arrival limit the scan is refused, otherwise the user decides. The
    // failure sound plays in both cases, before the dialog.
    if (count > expected) {
      PlayFail();
      if (arrivalLimit_) {
        Tell(hwnd(), kLimitText);
        FocusScan();
        return;
      }
      if (!Ask(hwnd(), L"到货数量已大于采购数量，是否添加?")) {
        FocusScan();
        return;
      }
    }
    purchase_text::SetLineText(row, L"GoodsCount", count.ToWString(4));
    row.scroll_to_view();
    ChooseOnly(row);
    if (barcodeStats_) Tally(specId, code);
  } else {
    // While barcodes are tallied, only goods already listed can be scanned. The SKU picker refuses
    // for the same reason.
    if (barcodeStats_) {
      ShowMessage(false, L"当前开启统计条码信息功能，无法扫描条码添加货品。请重试！", nullptr);
      return;
    }
    if (arrivalLimit_) {
      Tell(hwnd(), kLimitText);
      FocusScan();
      return;
    }
    if (!AddGoodsLine(specId, decimal(1), L"")) {
      PlayFail();
      FocusScan();
      return;
    }
  }
  // The total goes up by the one piece just scanned, without summing the table again.
  SetCtrlText(this, "#goodstotalcount", std::to_wstring(GetCtrlInt(this, "#goodstotalcount", 0) + 1));
  SetCtrlText(this, "#edit_barcode", L"");
  FocusScan();
  PlaySuccess();
}

void CPurchaseCheckWindow::OnAddBySkuPicker() {
  if (barcodeStats_) {
    ShowMessage(false, L"当前开启统计条码信息功能，无法添加货品。请重试！", nullptr);
    return;
  }
  if (arrivalLimit_) {
    Tell(hwnd(), L"由于开启到库验货不允许添加新货品以及超量验货选项，无法添加货品！");
    return;
  }
  std::vector<json::value> picked;
  if (!GoodsUtils::SelectSpecsWithPrice(&picked, 0, true, hwnd(), providerId_)) return;
  // The rows are independent: one that can't be added shows its message and the next is still
  // tried. A picked SKU already listed gets the picked count in place of its old one.
  for (const json::value& row : picked) {
    const json::value id = row.get_item("SpecID");
    AddGoodsLine(id.is_int() ? id.get(0) : 0, CellDecimal(row.get_item("Number").to_string()),
                 row.get_item("Remark").to_string());
  }
  // Summed anew, because replaced counts can also lower the total.
  if (!picked.empty()) UpdateTotalCount();
}

// Adds the chosen sheets' counts to those in the table, summed per SKU over all sheets. A sheet
// chosen again in a later load is therefore added again.
void CPurchaseCheckWindow::OnLoadCountingSheets() {
  if (orderId_ == 0) {
    Tell(hwnd(), L"请选择采购单");
    return;
  }
  std::vector<int> sheets;
  if (RunWindowModalByName("StockCheckSpecSelcetWindow", hwnd(), &sheets, nullptr) != 1 || sheets.empty()) return;
  try {
    std::map<int, decimal> totals;
    // The sheet ids come from the picker as integers; only they reach the statement text.
    ForEachServerRow("SELECT SpecID, GoodsID, bFit, SUM(GoodsCount) AS GoodsCount FROM g_stock_checkspec_detail WHERE "
                     "StockCheckID IN ( " +
                         JoinIntsA(",", sheets) + ") GROUP BY SpecID",
                     [&](const soci::row& r) {
                       // The sum is read as text and turned into a decimal, so it does not pass
                       // through floating point.
                       totals[static_cast<int>(db::CellInt(r, 0))] += CellDecimal(qv::Utf8ToWide(db::CellText(r, 3)));
                       return true;
                     });
    if (arrivalLimit_) {
      // Checked whole before anything changes: a refused load leaves the table as it was.
      for (const auto& [specId, total] : totals) {
        const element row = RowOf(specId);
        if (!row) {
          Tell(hwnd(), L"检测到新货品，由于开启到库验货不允许添加新货品以及超量验货选项，本次加载计数单失败！");
          return;
        }
        // What is already counted is included: 3 in the table plus 4 from the sheets against 6
        // purchased gives 7 > 6, and the whole load is refused.
        if (CellDecimal(purchase_text::LineText(row, L"GoodsCount", L"0.0")) + total >
            CellDecimal(purchase_text::LineText(row, L"PurchaseCount", L"0.0"))) {
          Tell(hwnd(), L"检测到超量货品，由于开启到库验货不允许添加新货品以及超量验货选项，本次加载计数单失败！");
          return;
        }
      }
    }
    for (const auto& [specId, total] : totals) {
      // From here on rows change one after another, and nothing is taken back if a later SKU
      // fails.
      if (const element row = RowOf(specId)) {
        purchase_text::SetLineText(
            row, L"GoodsCount",
            BasicTools::GoodsCountText(CellDecimal(purchase_text::LineText(row, L"GoodsCount", L"0.0")) + total));
        continue;
      }
      // Caught per SKU, so one failing lookup does not keep the remaining sheet counts out. An
      // error while reading the sheets goes to the outer handler before any row has changed.
      try {
        // Reached only without the arrival limit, since the check above already returned for
        // unlisted SKUs. A SKU outside the order is added with price 0.
        const element row = AppendNewRow(specId, false);
        if (!row) {
          Tell(hwnd(), kNotFoundText);
          continue;
        }
        purchase_text::SetLineText(row, L"GoodsCount", BasicTools::GoodsCountText(total));
      } catch (const std::exception& e) {
        Tell(hwnd(), db::ErrorMessageW(e));
      }
    }
    UpdateTotalCount();
  } catch (const std::exception&) {
    Tell(hwnd(), L"引用计数单失败");
  }
}
