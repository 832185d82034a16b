// Lines of the purchase-return editor in bulk: a sheet, the stocked-in lines of an
// arrival order, or the counts of stock checks.
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/common/list_io.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_return_new/purchase_return_window.h"
#include "services/basic_tools/text_tools.h"

using htmlayout::dom::element;

namespace purchase_return {

// A column missing from the sheet and a blank cell both give empty text, so ImportRow need not
// tell them apart.
std::wstring ImportCell(const std::map<std::wstring, std::wstring>& row, const wchar_t* field) {
  const auto it = row.find(field);
  return it == row.end() ? std::wstring() : ::Trim(it->second);
}

// The refused row as the error list shows it: code, name, spec, reason.
std::wstring RefusedImportRow(const std::wstring& code, const wchar_t* reason) {
  // Name and spec are left blank but keep their places between the "***" separators, so the reason
  // falls under the fourth heading that OnImport passes.
  return code + L"*** *** ***" + reason;
}

}  // namespace purchase_return

// The barcode rows go together with the lines, as counts of removed lines would otherwise stay in
// the panel and be saved.
void CPurchaseReturnWindow::ClearLines() {
  for (const element& line : Lines()) line.destroy();
  if (barcodes_)
    for (element& row : purchase_return::BarcodeRowsOf(barcodes_, 0)) row.destroy();
}

void CPurchaseReturnWindow::OnImport() {
  if (!Lines().empty() && !purchase_text::Ask(hwnd(), L"导入货品将清空当前已录入内容，是否继续？")) return;
  ClearLines();
  // The list carries this attribute only while rows are being imported; it names the same template
  // that ImportRow clones.
  if (list_) list_.set_attribute(L"row_template", L".import > tr");
  const bool ok = ImportExcelFile(
      hwnd(),
      L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecName,规格名称)(SpecCode,规格码)(num,数量)"
      L"(Price,单价)(PriceDis,折扣)(Remark,备注)",
      L"SpecBarcode", L"商家编码***货品名称***规格***错误原因", L"",
      [this](const std::map<std::wstring, std::wstring>& row) { return ImportRow(row); });
  if (ok) purchase_text::Tell(hwnd(), L"导入成功");
  if (list_) list_.remove_attribute(L"row_template");
  // These steps run whatever ok says, since rows accepted before a failure are already in the
  // list. ImportRow only fills cells; amounts, barcode counts and the total are worked out here
  // once for all lines.
  for (const element& line : Lines()) RecomputeAmount(line);
  ReconcileAllLines();
  UpdateTotal();
  MarkChanged(false, true);
}

// Turns one sheet row into a line: checks the figures, looks up the SKU by its code, then adds to
// that SKU's line or appends a new one. Only the code, quantity, price, discount and remark come
// from the sheet; goods number, names and spec code are taken from the database even where the
// sheet has them.
std::wstring CPurchaseReturnWindow::ImportRow(const std::map<std::wstring, std::wstring>& row) {
  using purchase_return::ImportCell;
  const std::wstring code = ImportCell(row, L"SpecBarcode");
  const std::wstring num = ImportCell(row, L"num");
  std::wstring price = ImportCell(row, L"Price");
  std::wstring dis = ImportCell(row, L"PriceDis");
  // An empty price or discount is 0 and 1; one that is no number refuses the row
  // rather than importing a wrong figure.
  if (price.empty()) price = L"0";
  if (dis.empty()) dis = L"1";
  if (!BasicTools::IsDecimalText(num) || !BasicTools::IsDecimalText(price) || !BasicTools::IsDecimalText(dis))
    return purchase_return::RefusedImportRow(code, L"数量、单价或折扣不是数字");
  int specId = 0;
  std::wstring goodsNo, goodsName, specCode, specName;
  ForEachServerRow(
      "select gs.SpecID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName  from g_goods_goodsspec gs  left join "
      "g_goods_goodslist g on gs.GoodsID=g.GoodsID  where gs.SpecBarcode=:SpecBarcode ",
      [&](const soci::row& r) {
        specId = static_cast<int>(db::CellInt(r, 0));
        goodsNo = qv::Utf8ToWide(db::CellText(r, 1));
        goodsName = qv::Utf8ToWide(db::CellText(r, 2));
        specCode = qv::Utf8ToWide(db::CellText(r, 3));
        specName = qv::Utf8ToWide(db::CellText(r, 4));
        // The first match is enough; without a match specId stays 0 and the row is refused below.
        return false;
      },
      {qv::WideToUtf8(code)});
  if (specId < 1) return purchase_return::RefusedImportRow(code, L"未找到该商家编码对应的单品");
  if (const element line = LineOf(specId)) {
    // A repeated code adds its whole pieces to the line of the first.
    const int sum = purchase_text::LeadingInt(purchase_text::LineText(line, L"num", L"0")) + purchase_text::LeadingInt(num);
    // Quantities "3" and "2" of the same code end as one line of 5; the price, discount and remark
    // of the first row stand.
    purchase_text::SetLineText(line, L"num", std::to_wstring(sum));
    return L"";
  }
  const element templ = Template(".import > tr");
  if (!templ || !list_) return L"";
  const element line = templ.clone();
  list_.append(line);
  line.set_attribute(L"rec_id", std::to_wstring(specId));
  purchase_text::SetLineText(line, L"SpecBarCode", code);
  purchase_text::SetLineText(line, L"GoodsNO", goodsNo);
  purchase_text::SetLineText(line, L"GoodsName", goodsName);
  purchase_text::SetLineText(line, L"SpecCode", specCode);
  purchase_text::SetLineText(line, L"SpecName", specName);
  purchase_text::SetLineText(line, L"num", num);
  purchase_text::SetLineText(line, L"Price", decimal(price).ToWString(2));
  purchase_text::SetLineText(line, L"PriceDis", decimal(dis).ToWString(2));
  purchase_text::SetLineText(line, L"Remark", ImportCell(row, L"Remark"));
  return L"";
}

// Replaces the editor's lines with those of an arrival order picked in a modal window. The map
// serves both ways: it carries "Type" in and brings "AOrderID" and "AOrderNO" back.
void CPurchaseReturnWindow::OnTakeArrivalOrder() {
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(1));
  if (RunWindowModalByName("PurchaseAOrderSelectWindow", hwnd(), &m, nullptr) != 1) return;
  const json::value id = m.get_item("AOrderID");
  const int aorder = id.is_int() ? id.get(0) : 0;
  SetCtrlText(this, "#edt_orderno", m.get_item("AOrderNO").to_string());
  SetCtrlText(this, "#edt_orderid", std::to_wstring(aorder));
  // The old lines go only after an order was chosen, so cancelling the picker keeps them.
  ClearLines();
  try {
    if (list_) list_.set_attribute(L"row_template", L".import > tr");
    ForEachServerRow(
        "purchase_return__get_detail_byarrivalorderid",
        [&](const soci::row& r) {
          // A row that could not be appended turns to false and ends the reading.
          return static_cast<bool>(AppendBound(".import > tr", "purchase_return__get_detail_byarrivalorderid", r));
        },
        {aorder});
  } catch (const std::exception& e) {
    purchase_text::Tell(hwnd(), db::ErrorMessageW(e));
  }
  // This stands after the try block so that the attribute is also removed when the statement
  // failed; lines read up to then stay and are reconciled below.
  if (list_) list_.remove_attribute(L"row_template");
  for (const element& line : Lines()) line.set_attribute(L"data-bFit", L"0");
  ReconcileAllLines();
  UpdateTotal();
  MarkChanged(true, true);
}

// Adds the counted pieces of chosen stock checks to the return. SKUs that already have a line get
// the count added; the others are collected and fetched by a second statement that supplies their
// goods data and the provider's price. Existing lines are kept, unlike in the import and the
// arrival order.
void CPurchaseReturnWindow::OnTakeStockChecks() {
  if (!ProviderAndWarehouseFirst()) return;
  std::vector<int> checks;
  if (RunWindowModalByName("StockCheckSpecSelcetWindow", hwnd(), &checks, nullptr) != 1 || checks.empty()) return;
  try {
    std::map<int, decimal> counts;
    std::vector<int> fresh;
    // The chosen checks reach the statement as integers only.
    ForEachServerRow(
        "SELECT SpecID, SUM(GoodsCount) AS GoodsCount FROM g_stock_checkspec_detail cd WHERE cd.StockCheckID IN ( " +
            JoinIntsA(",", checks) + ") GROUP BY SpecID",
        [&](const soci::row& r) {
          const int spec = static_cast<int>(db::CellInt(r, 0));
          const decimal count(db::CellText(r, 1));
          if (const element line = LineOf(spec)) {
            const std::wstring text = purchase_text::LineText(line, L"num", L"0");
            // A quantity that is no number is taken as 0, so the line then shows the counted
            // pieces alone.
            const decimal now = BasicTools::IsDecimalText(text) ? decimal(text) : decimal();
            purchase_text::SetLineText(line, L"num", (now + count).ToWString(4));
            RecomputeAmount(line);
            ReconcileLine(line);
          } else if (spec > 0) {
            counts[spec] = count;
            fresh.push_back(spec);
          }
          return true;
        });
    // An empty list would give "IN ()", which the server rejects, so the second statement runs
    // only when there are new SKUs.
    if (!fresh.empty()) {
      const std::string ids = JoinIntsA(",", fresh);
      ForEachServerRow(
          "SELECT gs.SpecID, gs.SpecBarCode, g.GoodsNO, g.GoodsName, gb.Brand, gs.SpecCode, gs.SpecName, "
          "g.GaugeCase, IFNULL(gp.Price,0.0000) AS Price FROM g_goods_goodsspec gs LEFT JOIN g_goods_provider gp ON "
          "gp.SpecID=gs.SpecID AND gp.ProviderID=:ProviderID LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID "
          "LEFT JOIN g_goods_goodsbrand gb ON gb.BrandID=g.BrandID WHERE gs.SpecID IN (" + ids +
              ") ORDER BY FIELD(gs.SpecID, " + ids + ")",
          [&](const soci::row& r) {
            const element line = AppendBound("table.detail > tr", "", r);
            if (!line) return false;
            // The quantity is set before the amount and the barcode counts are worked out, as both
            // follow from it.
            purchase_text::SetLineText(line, L"num", counts[static_cast<int>(db::CellInt(r, 0))].ToWString(4));
            RecomputeAmount(line);
            ReconcileLine(line);
            return true;
          },
          {provider_});
    }
  } catch (const std::exception& e) {
    purchase_text::Tell(hwnd(), db::ErrorMessageW(e));
  } catch (...) {
    purchase_text::Tell(hwnd(), L"引用计数单失败");
    UpdateTotal();
    MarkChanged(false, true);
    return;
  }
  UpdateTotal();
  MarkChanged(false, true);
  purchase_text::Tell(hwnd(), L"引用计数单完成");
}
