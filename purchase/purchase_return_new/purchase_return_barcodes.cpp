// The barcode panel of the purchase-return editor: pieces per SKU and barcode, the
// scanned code counted as scanned, every other change booked on the SKU's default
// barcode, so an SKU's counts add up to its line. Off while the account's setting
// trade_bPurchaseOrder_ShowBarcodeInfo is 0.
#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_return_new/purchase_return_window.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/text_tools.h"

using htmlayout::dom::element;

namespace purchase_return {

// Collects the panel's data rows of one SKU, or of all SKUs when specId is 0. The rows are
// returned in a list of their own, so a caller may destroy them while looping without upsetting
// the walk over the panel.
std::vector<element> BarcodeRowsOf(const element& panel, int specId) {
  std::vector<element> out;
  for (unsigned i = 0; panel && i < panel.children_count(); ++i) {
    const element row = panel.child(i);
    if (row.tag() != L"tr" || row.get_attribute(L"class", L"").starts_with(L"header")) continue;
    if (specId == 0 || row.get_attribute_int(L"data-SpecID", 0) == specId) out.push_back(row);
  }
  return out;
}

decimal BarcodeRowCount(const element& row) {
  const std::wstring text = purchase_text::LineText(row, L"CheckCount", L"0.0");
  // A count that cannot be read is 0, so such a row adds nothing to a sum.
  return BasicTools::IsDecimalText(text) ? decimal(text) : decimal();
}

}  // namespace purchase_return

// Adds count to the row of this SKU and barcode, or appends a new row when there is none: a row at
// 3 given 1 becomes 4. Nothing happens while the panel is off or when an id or code is missing.
// The optional index holds the panel's rows by SKU, which spares a bulk change a walk over the
// whole panel for each line.
void CPurchaseReturnWindow::AddBarcodeCount(int specId, const std::wstring& barcode, const std::wstring& specBarCode,
                                            const decimal& count, int bFit, BarcodeIndex* index) {
  if (showBarcodeInfo_ == 0 || !barcodes_ || specId < 1 || barcode.empty() || specBarCode.empty()) return;
  for (const element& row : index ? (*index)[specId] : purchase_return::BarcodeRowsOf(barcodes_, specId)) {
    if (purchase_text::LineText(row, L"BarCode", L"") != barcode) continue;
    purchase_text::SetLineText(row, L"CheckCount",
                               BasicTools::GoodsCountText(purchase_return::BarcodeRowCount(row) + count));
    return;
  }
  const element templ = Template(".barcodetmp > tr");
  if (!templ) return;
  const element row = templ.clone();
  barcodes_.append(row);
  // The index has to learn of the new row, or a later call for the same barcode would miss it and
  // append a second one.
  if (index) (*index)[specId].push_back(row);
  purchase_text::SetLineText(row, L"BarCode", barcode);
  purchase_text::SetLineText(row, L"SpecBarCode", specBarCode);
  purchase_text::SetLineText(row, L"CheckCount", BasicTools::GoodsCountText(count));
  row.set_attribute(L"data-SpecID", std::to_wstring(specId));
  row.set_attribute(L"data-bFit", std::to_wstring(bFit));
}

// Brings the barcode counts of one SKU to the line's quantity. With 2 pieces on a scanned barcode
// and 1 on the default (sum 3), a quantity of 5 adds 2 to the default barcode, 3 changes nothing,
// and 2 replaces both rows by a single default row of 2.
void CPurchaseReturnWindow::ReconcileBarcodes(int specId, const std::wstring& specBarCode, const decimal& quantity,
                                              int bFit, BarcodeIndex* index) {
  if (showBarcodeInfo_ == 0 || !barcodes_ || specId < 1 || specBarCode.empty() || quantity < decimal(0)) return;
  // This is a copy, so clearing the index group in destroyRows does not touch the list being
  // walked.
  std::vector<element> rows = index ? (*index)[specId] : purchase_return::BarcodeRowsOf(barcodes_, specId);
  const auto destroyRows = [&] {
    for (element& row : rows) row.destroy();
    if (index) (*index)[specId].clear();
  };
  // No pieces means no rows, and this needs no default barcode, so it is settled before any
  // statement is run.
  if (quantity == decimal(0)) {
    destroyRows();
    return;
  }
  decimal sum;
  for (const element& row : rows) sum += purchase_return::BarcodeRowCount(row);
  // Matching counts are left alone, which keeps the split among scanned barcodes.
  if (sum == quantity) return;
  auto cached = defaultBarcodes_.find(specId);
  if (cached == defaultBarcodes_.end()) {
    try {
      std::wstring code;
      ForEachServerRow(
          "SELECT BarCode FROM g_goods_goodsspec WHERE SpecID=:SpecID",
          [&](const soci::row& r) {
            code = qv::Utf8ToWide(db::CellText(r, 0));
            return false;
          },
          {specId});
      // The code is cached only after the statement succeeded, so a failure is tried again at the
      // next change. An empty code is cached too; AddBarcodeCount books nothing under it.
      cached = defaultBarcodes_.emplace(specId, code).first;
    } catch (const std::exception&) {
      purchase_text::Tell(hwnd(), L"默认条码获取失败");
      return;
    }
  }
  if (sum < quantity) {
    AddBarcodeCount(specId, cached->second, specBarCode, quantity - sum, bFit, index);
    return;
  }
  // A smaller quantity does not tell which barcode lost pieces, so the split is given up and the
  // whole quantity goes to the default barcode.
  destroyRows();
  AddBarcodeCount(specId, cached->second, specBarCode, quantity, bFit, index);
}

// Does for all lines what a single change does for one, but walks the panel once to build the
// index and fetches the uncached default barcodes in one statement.
void CPurchaseReturnWindow::ReconcileAllLines() {
  const std::vector<element> lines = Lines();
  if (showBarcodeInfo_ == 0 || !barcodes_ || lines.empty()) return;
  BarcodeIndex index;
  for (const element& row : purchase_return::BarcodeRowsOf(barcodes_, 0))
    index[row.get_attribute_int(L"data-SpecID", 0)].push_back(row);
  std::vector<int> unknown;
  for (const element& line : lines) {
    // In this editor a line's rec_id is its SKU id.
    const int specId = line.get_attribute_int(L"rec_id", 0);
    if (specId > 0 && !defaultBarcodes_.count(specId)) unknown.push_back(specId);
  }
  if (!unknown.empty()) {
    // unique removes only neighbouring duplicates, so the ids are sorted first.
    std::sort(unknown.begin(), unknown.end());
    unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
    // The ids are the lines' integers; a SKU the statement misses has no default barcode.
    // Should it fail, each line asks for its own as a single change does.
    try {
      std::map<int, std::wstring> found;
      ForEachServerRow("SELECT SpecID, BarCode FROM g_goods_goodsspec WHERE SpecID IN (" + JoinIntsA(",", unknown) + ")",
                       [&](const soci::row& r) {
                         found.emplace(static_cast<int>(db::CellInt(r, 0)), qv::Utf8ToWide(db::CellText(r, 1)));
                         return true;
                       });
      // A SKU that was not found is cached with an empty code, so it is not asked for again line
      // by line.
      for (int id : unknown) defaultBarcodes_.emplace(id, found.count(id) ? found[id] : std::wstring());
    } catch (const std::exception&) {
    }
  }
  for (const element& line : lines) ReconcileLine(line, &index);
}

// Replaces the stored barcode counts of the return with the panel's rows, on the session the
// caller passes in.
void CPurchaseReturnWindow::SaveBarcodes(soci::session& s, int orderId) {
  if (showBarcodeInfo_ == 0 || !barcodes_) return;
  const std::vector<element> rows = purchase_return::BarcodeRowsOf(barcodes_, 0);
  if (rows.empty()) return;
  try {
    // The values are read from the panel before the old rows are deleted, and their order has to
    // match the column list of the insert below.
    std::vector<db::SqlValues> values;
    for (const element& row : rows)
      values.push_back({orderId, row.get_attribute_int(L"data-SpecID", 0),
                        purchase_text::LineText(row, L"BarCode", L""),
                        purchase_return::BarcodeRowCount(row).ToString(4), row.get_attribute_int(L"data-bFit", 0)});
    ExecuteWithValues(s, "DELETE FROM g_purchase_returnbarcode WHERE OrderID=:OrderID", {orderId});
    BasicTools::InsertRowsBound(s, "g_purchase_returnbarcode", {"OrderID", "SpecID", "Barcode", "BarcodeCount", "bFit"},
                                values, values.size());
  } catch (const std::exception& e) {
    // A lost connection ends the whole save; anything else leaves the counts behind.
    if (db::IsConnectionLost(db::ErrorCode(e))) throw;
    purchase_text::Tell(hwnd(), L"条码统计信息保存失败");
  }
}
