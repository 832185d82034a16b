// Counting sheet editor: scanning barcodes and position names, the position state
// (current position, temporary position, the positions switch, the warehouse) and
// the import of lines from a sheet.
#include <cwchar>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/goods_queries.h"
#include "services/list_import/import_run.h"
#include "stock/checkspec_new/checkspec_new_window.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// Turns scanned codes and imported sheet rows into lines of the counting sheet. A line stands for
// one SKU at one position, so scans and position imports look it up by that pair. The current
// position is shared state: a scanned position name, the temporary position box, a warehouse
// change or the positions switch sets it, and the next scanned SKU lands there. A positive value
// is a stored position, the negated warehouse id is the temporary position, and 0 means none
// chosen. While positions are recorded a warehouse has to be chosen first, because position names
// are looked up within one warehouse.
constexpr wchar_t kCountClearQuestion[] = L"该操作将会清除列表中已有的数据,是否继续?";


// Returns the id of the named position in that warehouse, or 0 when there is no such row. A
// database failure leaves as an exception, so callers can tell "no such position" from "could not
// ask".
int CountPositionByName(int warehouseId, const std::wstring& name) {
  soci::session& s = *CreateDbConnection();
  int found = 0, warehouse = warehouseId;
  soci::indicator ind = soci::i_null;
  std::wstring value = name;
  RunSql(s,
         "SELECT pl.PositionsID FROM g_cfg_positionslist pl LEFT JOIN g_cfg_shelflist sl ON sl.ShelfID = "
         "pl.ShelfID WHERE sl.WarehouseID=:WarehouseID AND pl.PositionsName=:PositionsName LIMIT 1"),
      soci::into(found, ind), soci::use(warehouse), soci::use(value);
  return s.got_data() && ind == soci::i_ok ? found : 0;
}

// A column absent from the sheet row reads as empty text, so the row functions need no separate
// test for it.
std::wstring CountImportCell(const std::map<std::wstring, std::wstring>& row, const wchar_t* key) {
  const auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

}  // namespace

// The variant that does not throw: a failed query gives 0 just like an unknown name. OnScan and
// the import use CountPositionByName directly, because they must not take a failure for an unknown
// name.
int CStockCheckSpecNewWindow::FindPositionByName(int warehouseId, const std::wstring& name) {
  try {
    return CountPositionByName(warehouseId, name);
  } catch (const std::exception&) {
    return 0;
  }
}

// With positions on, the code is tried as a position name first and as a goods barcode second, so
// a position name wins over an equal barcode. A refused code stays in the box; it is cleared and
// refocused once the code was taken as a position or handed to AddScannedSpec.
void CStockCheckSpecNewWindow::OnScan() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) return;
  const auto ready = [this] {
    SetCtrlText(this, "#edit_barcode", L"");
    SetCtrlState(this, "#edit_barcode", htmlayout::STATE_FOCUS, 0);
  };
  if (havePositions_) {
    const int warehouse = Warehouse();
    if (warehouse == 0) {
      Tell(hwnd(), L"记录货位时必须选择仓库");
      return;
    }
    int position = 0;
    try {
      position = CountPositionByName(warehouse, code);
    } catch (const std::exception&) {
      // Not knowing whether the code names a position, nothing is added.
      Tell(hwnd(), L"网络错误，请重试");
      return;
    }
    if (position != 0) {
      // A scanned position replaces the temporary one, so the box is unticked and the shown name
      // is set along with the id. AddScannedSpec later copies that shown name into new lines, so
      // the two must change together.
      currentPosition_ = position;
      SetCtrlBool(this, "#chk_positions", false);
      SetCtrlText(this, "#edit_positions", code);
      ready();
      return;
    }
    // The temporary position passes this test because its id is negative, not 0: warehouse 3 gives
    // -3.
    if (currentPosition_ == 0) {
      Tell(hwnd(), L"请先扫描货位或勾选暂存选项");
      return;
    }
  }
  json::value hit;
  try {
    hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (!hit.is_map()) {
    Tell(hwnd(), havePositions_ ? L"没有找到该条码对应的货品或货位!" : L"没有找到该条码对应的货品!");
    return;
  }
  // The flag may arrive as a number or as text, so both forms are tested; the SpecID below is read
  // in the same two ways.
  const json::value fit = hit.get_item("bFit");
  if ((fit.is_int() && fit.get(0) == 1) || (fit.is_string() && fit.to_string() == L"1")) {
    Tell(hwnd(), L"货品计数暂不支持组合装");
    return;
  }
  const json::value spec = hit.get_item("SpecID");
  AddScannedSpec(false, spec.is_int() ? spec.get(0) : static_cast<int>(std::wcstol(spec.to_string().c_str(), nullptr, 10)));
  ready();
}

// Raises the count of the line that already holds this SKU at the current position, or builds a
// new line from the database. Database errors are told here and do not reach OnScan.
void CStockCheckSpecNewWindow::AddScannedSpec(bool fit, int specId) {
  // The position is part of the match: the same SKU scanned at another position gets a line of its
  // own.
  if (const element line = LineAt(specId, currentPosition_)) {
    // The whole pieces counted so far, then one more.
    const long whole = std::wcstol(CellText(line, L"GoodsCount", L"0").c_str(), nullptr, 10);
    // Example: a cell holding 12 becomes 13.
    SetCell(line, L"GoodsCount", std::to_wstring(whole + 1));
    line.scroll_to_view();
    BasicTools::UnselectAllRows(line);
    return;
  }
  try {
    soci::session& s = *CreateDbConnection();
    soci::row r;
    int id = specId;
    RunSql(s,
           "select gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, '1' AS GoodsCount,'' "
           "As Remark,'' AS PositionsName  from g_goods_goodsspec gs  left join g_goods_goodslist g on "
           "gs.GoodsID=g.GoodsID  where gs.SpecID=:SpecID "),
        soci::into(r), soci::use(id);
    if (!s.got_data()) return;
    const element line = NewLineFromTemplate();
    if (!line) return;
    std::vector<std::string> fields;
    std::set<std::string> dataColumns;
    try {
      BindRowFields(fields, "stock_checkspec_detail_havePositions_byid", r, line, dataColumns);
    } catch (...) {
      // The line is already in the list when binding starts, so a failed bind has to remove it;
      // otherwise a half-filled line would remain and could be counted on. The outer handler then
      // tells the error.
      line.destroy();
      throw;
    }
    // These attributes are the line's identity beside its visible cells. The query returns an
    // empty position name, so the name is filled in below from the position box.
    line.set_attribute(L"rec_id", std::to_wstring(specId));
    line.set_attribute(L"data-bFit", fit ? L"1" : L"0");
    line.set_attribute(L"data-GoodsID", L"0");
    line.set_attribute(L"data-PositionsID", std::to_wstring(currentPosition_));
    SetCell(line, L"GoodsCount", L"1");
    SetCell(line, L"PositionsName", GetCtrlText(this, "#edit_positions", L""));
    line.scroll_to_view();
    BasicTools::UnselectAllRows(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// Compares with the remembered warehouse, so choosing the same one again leaves the lines alone.
void CStockCheckSpecNewWindow::OnWarehouseChanged() {
  const int chosen = Warehouse();
  if (chosen == warehouse_) return;
  const bool keep = HasLines() && havePositions_ && !Ask(hwnd(), kCountClearQuestion);
  warehouse_ = chosen;
  // On No the new warehouse stays chosen and the lines keep their positions.
  if (keep) return;
  ClearLines();
  // Back to the temporary position of the new warehouse, since a stored position id belongs to the
  // old one. Choosing warehouse 5 gives -5.
  currentPosition_ = -chosen;
  SetCtrlText(this, "#edit_positions", L"暂存");
}

// Ticking moves to the temporary position; unticking leaves no position, so with positions on the
// next scan has to name one before goods are accepted.
void CStockCheckSpecNewWindow::OnTempPositionToggled() {
  const int warehouse = Warehouse();
  if (warehouse == 0) {
    Tell(hwnd(), L"请先选择仓库!");
    SetCtrlBool(this, "#chk_positions", false);
    return;
  }
  if (GetCtrlBool(this, "#chk_positions", false)) {
    currentPosition_ = -warehouse;
    SetCtrlText(this, "#edit_positions", L"暂存");
  } else {
    currentPosition_ = 0;
    SetCtrlText(this, "#edit_positions", L"");
  }
}

// The lines of one mode do not fit the other, so switching empties the sheet after a question. On
// No the box is set back to the mode still in force.
void CStockCheckSpecNewWindow::OnHavePositionsToggled() {
  const bool on = GetCtrlBool(this, "#chk_havepositions", false);
  if (on == havePositions_) return;
  if (HasLines() && !Ask(hwnd(), kCountClearQuestion)) {
    SetCtrlBool(this, "#chk_havepositions", havePositions_);
    return;
  }
  ClearLines();
  havePositions_ = on;
  ShowPositionsArea(on);
  currentPosition_ = -Warehouse();
  SetCtrlText(this, "#edit_positions", L"暂存");
}

// Prepares the import for the current mode: recognised headings, required columns, the heading of
// the error list and the function that adds one row. The cells each row function passes to
// ImportRefusal follow the order of that heading: five with positions, four without.
void CStockCheckSpecNewWindow::OnImport() {
  if (HasLines() && !Ask(hwnd(), kCountClearQuestion)) return;
  ListImport::LineImportMember member;
  // One set of the merchant codes met, for this run only.
  std::set<std::wstring> seen;
  if (havePositions_) {
    const int warehouse = Warehouse();
    if (warehouse == 0) {
      Tell(hwnd(), L"记录货位时必须选择仓库!");
      return;
    }
    member.headings =
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
        L"(PositionsName,货位)(GoodsCount,数量)";
    member.required = L"SpecBarcode,PositionsName,GoodsCount";
    member.header = L"商家编码***货品名称***规格***货位***错误原因";
    // The set is captured by reference, which holds because the import runs inside this method
    // while the set still exists.
    member.appendRow = [this, warehouse, &seen](const ListImport::ImportRow& row) {
      return ImportPositionsRow(row, warehouse, seen);
    };
  } else {
    member.headings =
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
        L"(GoodsCount,数量)";
    member.required = L"SpecBarcode,GoodsCount";
    member.header = L"商家编码***货品名称***规格***错误原因";
    member.appendRow = [this, &seen](const ListImport::ImportRow& row) { return ImportPlainRow(row, seen); };
  }
  // Emptied only after the warehouse check, so a refused start leaves the old lines in place.
  ClearLines();
  if (ListImport::RunLineImport(hwnd(), member)) Tell(hwnd(), L"导入成功");
}

// Adds one line, or returns the refusal text; an empty result means the row was taken. The checks
// run from code to count to position, so a row with several errors reports the first.
std::wstring CStockCheckSpecNewWindow::ImportPositionsRow(const std::map<std::wstring, std::wstring>& row,
                                                          int warehouseId, std::set<std::wstring>& seen) {
  const std::wstring code = CountImportCell(row, L"SpecBarcode"), count = CountImportCell(row, L"GoodsCount"),
                     position = CountImportCell(row, L"PositionsName");
  const stock_lines::SpecByCode f = stock_lines::FindSpecByCode(code);
  if (!f.found) return stock_lines::ImportRefusal({code, L"", L"", position, L"未找到该商家编码对应的单品"});
  if (!IsDecimalText(::Trim(count))) return stock_lines::ImportRefusal({code, f.GoodsName, f.SpecName, position, count + L"--数量不合法"});
  const int positionsId = CountPositionByName(warehouseId, position);
  if (positionsId == 0) return stock_lines::ImportRefusal({code, f.GoodsName, f.SpecName, position, L"系统内仓库不存在对应货位"});
  // A repeated code is refused only if its line at this position exists. Example: code A at P1 and
  // then at P2 gives two lines; a second A at P1 is refused.
  if (!seen.insert(code).second && LineAt(f.SpecID, positionsId))
    return stock_lines::ImportRefusal({code, f.GoodsName, f.SpecName, position, L"导入重复"});
  const element line = NewLineFromTemplate();
  if (!line) return stock_lines::ImportRefusal({code, f.GoodsName, f.SpecName, position, L"网络错误，请重试"});
  line.set_attribute(L"rec_id", std::to_wstring(f.SpecID));
  line.set_attribute(L"data-PositionsID", std::to_wstring(positionsId));
  SetCell(line, L"SpecBarcode", code);
  SetCell(line, L"GoodsNO", f.GoodsNO);
  SetCell(line, L"GoodsName", f.GoodsName);
  SetCell(line, L"SpecCode", f.SpecCode);
  SetCell(line, L"SpecName", f.SpecName);
  SetCell(line, L"GoodsCount", count);
  SetCell(line, L"PositionsName", position);
  return {};
}

// Without positions a code may appear once per import. It is noted before the other checks, so a
// second row with the same code is refused even when the first was refused for its count.
std::wstring CStockCheckSpecNewWindow::ImportPlainRow(const std::map<std::wstring, std::wstring>& row,
                                                      std::set<std::wstring>& seen) {
  const std::wstring code = CountImportCell(row, L"SpecBarcode"), count = CountImportCell(row, L"GoodsCount");
  if (!seen.insert(code).second) return stock_lines::ImportRefusal({code, L"", L"", L"商家编码导入重复"});
  const stock_lines::SpecByCode f = stock_lines::FindSpecByCode(code);
  if (!f.found) return stock_lines::ImportRefusal({code, L"", L"", L"未找到该商家编码对应的单品"});
  if (!IsDecimalText(::Trim(count))) return stock_lines::ImportRefusal({code, f.GoodsName, f.SpecName, count + L"--数量不合法"});
  const element line = NewLineFromTemplate();
  if (!line) return stock_lines::ImportRefusal({code, f.GoodsName, f.SpecName, L"网络错误，请重试"});
  line.set_attribute(L"rec_id", std::to_wstring(f.SpecID));
  // Plain lines carry position 0, which no stored position found by name has.
  line.set_attribute(L"data-PositionsID", L"0");
  SetCell(line, L"SpecBarcode", code);
  SetCell(line, L"GoodsNO", f.GoodsNO);
  SetCell(line, L"GoodsName", f.GoodsName);
  SetCell(line, L"SpecCode", f.SpecCode);
  SetCell(line, L"SpecName", f.SpecName);
  SetCell(line, L"GoodsCount", count);
  return {};
}
