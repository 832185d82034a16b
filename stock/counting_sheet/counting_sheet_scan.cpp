// Counting sheet editor: scanning barcodes and position names, the position state
// (current position, temporary position, the positions switch, the warehouse) and
// the import of lines from a sheet.
#include <cwchar>
#include <cwctype>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/sku_codes.h"
#include "services/list_import/import_run.h"
#include "stock/counting_sheet/counting_sheet_window.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// Shared by the three handlers that may empty the list: a change of warehouse, a flip of the
// positions switch and an import.
constexpr wchar_t kCountClearQuestion[] = L"该操作将会清除列表中已有的数据,是否继续?";


// Finds a position's id by name within one warehouse, which is reached through the shelf table.
// Database errors are let through: OnScan has to tell a failed lookup from a name that is no
// position, while FindPositionByName turns both into 0.
int CountPositionByName(int warehouseId, const std::wstring& name) {
  soci::session& s = *CreateDbConnection();
  int found = 0, warehouse = warehouseId;
  soci::indicator ind = soci::i_null;
  std::wstring value = name;
  RunSql(s,
         "SELECT pl.PositionsID FROM g_cfg_positionslist pl LEFT JOIN g_cfg_shelflist sl ON sl.ShelfID = "
         "pl.ShelfID WHERE sl.WarehouseID=:WarehouseID AND pl.PositionsName=:PositionsName LIMIT 1"),
      soci::into(found, ind), soci::use(warehouse), soci::use(value);
  // No row and a null id both come out as 0, which the callers read as no such position.
  return s.got_data() && ind == soci::i_ok ? found : 0;
}

std::wstring CountImportCell(const std::map<std::wstring, std::wstring>& row, const wchar_t* key) {
  const auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

}  // namespace

int CStockCheckSpecNewWindow::FindPositionByName(int warehouseId, const std::wstring& name) {
  try {
    return CountPositionByName(warehouseId, name);
  } catch (const std::exception&) {
    return 0;
  }
}

// With positions on, the code is first tried as a position name and after that as a goods barcode.
// A code that is both therefore switches the position and counts nothing.
void CStockCheckSpecNewWindow::OnScan() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) return;
  // Runs once a position was taken or AddScannedSpec was called. The refusals return before it, so
  // a refused code stays in the box.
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
    // The scanned position takes the place of the temporary one, hence the box is unticked. Scans
    // that follow are counted at this position.
    if (position != 0) {
      currentPosition_ = position;
      SetCtrlBool(this, "#chk_positions", false);
      SetCtrlText(this, "#edit_positions", code);
      ready();
      return;
    }
    // 0 means that no position has been chosen. The temporary position is the negated warehouse
    // id, for example -3 in warehouse 3, and so passes this test.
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
  const json::value fit = hit.get_item("bFit");
  // The flag may arrive as a number or as text, so both forms of 1 are tested.
  if ((fit.is_int() && fit.get(0) == 1) || (fit.is_string() && fit.to_string() == L"1")) {
    Tell(hwnd(), L"货品计数暂不支持组合装");
    return;
  }
  const json::value spec = hit.get_item("SpecID");
  AddScannedSpec(false, spec.is_int() ? spec.get(0) : static_cast<int>(std::wcstol(spec.to_string().c_str(), nullptr, 10)));
  ready();
}

// Counts up the line that LineAt finds for this SKU and position, or else reads the SKU and makes
// a new line with a count of 1. With positions on, the same SKU at two positions is kept as two
// lines.
void CStockCheckSpecNewWindow::AddScannedSpec(bool fit, int specId) {
  if (const element line = LineAt(specId, currentPosition_)) {
    // The whole pieces counted so far, then one more.
    const long whole = std::wcstol(CellText(line, L"GoodsCount", L"0").c_str(), nullptr, 10);
    // A shown count of 3.0000 is read as 3 and becomes 4.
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
    // The line joins the list before it is filled, which is why a failed bind has to destroy it:
    // otherwise a half-filled row would stay. The rethrown error reaches the outer catch and is
    // shown there.
    const element line = NewLineFromTemplate();
    if (!line) return;
    std::vector<std::string> fields;
    std::set<std::string> dataColumns;
    try {
      BindRowFields(fields, "stock_checkspec_detail_havePositions_byid", r, line, dataColumns);
    } catch (...) {
      line.destroy();
      throw;
    }
    // LineAt reads rec_id and, with positions on, data-PositionsID. If they were not set, the next
    // scan of the SKU would add a second line.
    line.set_attribute(L"rec_id", std::to_wstring(specId));
    line.set_attribute(L"data-bFit", fit ? L"1" : L"0");
    line.set_attribute(L"data-GoodsID", L"0");
    line.set_attribute(L"data-PositionsID", std::to_wstring(currentPosition_));
    SetCell(line, L"GoodsCount", L"1");
    // The statement selects an empty PositionsName, so the name is put in after the bind, from the
    // box that shows the current position.
    SetCell(line, L"PositionsName", GetCtrlText(this, "#edit_positions", L""));
    line.scroll_to_view();
    BasicTools::UnselectAllRows(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

void CStockCheckSpecNewWindow::OnWarehouseChanged() {
  const int chosen = Warehouse();
  if (chosen == warehouse_) return;
  const bool keep = HasLines() && havePositions_ && !Ask(hwnd(), kCountClearQuestion);
  warehouse_ = chosen;
  // On No the new warehouse stays chosen and the lines keep their positions.
  if (keep) return;
  ClearLines();
  // Back to the temporary position, now of the new warehouse: choosing warehouse 5 gives -5.
  currentPosition_ = -chosen;
  SetCtrlText(this, "#edit_positions", L"暂存");
}

// Ticked means the temporary position, stored as the negated warehouse id. Unticked means none,
// stored as 0, and OnScan then asks for a position before it counts goods.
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

void CStockCheckSpecNewWindow::OnHavePositionsToggled() {
  const bool on = GetCtrlBool(this, "#chk_havepositions", false);
  // Setting the box back after a No may raise another change event; it meets the kept value here
  // and ends.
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

namespace {

// A sheet row as read; judged once the lookups are back.
struct CountSheetRow {
  std::wstring code, count, position;
};

// Both the keys stored in CountSheetLookups and the texts searched for must pass through this, or
// they would not meet: AB-1 and ab-1 both become ab-1.
std::wstring FoldedText(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// What the server holds for the codes and position names of a sheet, keyed as the
// server compares them (letter case folded); the first match of a key counts.
struct CountSheetLookups {
  std::map<std::wstring, GoodsUtils::SpecCodeRow> specs;
  std::map<std::wstring, int> positions;
};

// Bounds the length of the IN list: 250 different names take three statements, of 100, 100 and 50.
constexpr std::size_t kPositionNamesPerLookup = 100;

// Runs on the worker thread, so it works with the session and rows it is given and touches no
// window element.
CountSheetLookups LookUpCountSheet(soci::session& s, const std::vector<CountSheetRow>& rows, int warehouseId) {
  CountSheetLookups out;
  std::vector<std::wstring> codes;
  codes.reserve(rows.size());
  for (const CountSheetRow& r : rows) codes.push_back(r.code);
  GoodsUtils::ForEachSpecByCodes(s, codes, [&](const GoodsUtils::SpecCodeRow& r) {
    out.specs.emplace(FoldedText(r.code), r);
  });
  // OnImport passes 0 when positions are off, and the names are then not looked up.
  if (warehouseId == 0) return out;
  std::vector<std::string> names;
  std::set<std::wstring> seen;
  for (const CountSheetRow& r : rows)
    if (!r.position.empty() && seen.insert(r.position).second) names.push_back(qv::WideToUtf8(r.position));
  for (std::size_t at = 0; at < names.size(); at += kPositionNamesPerLookup) {
    std::string sql =
        "SELECT pl.PositionsName, pl.PositionsID FROM g_cfg_positionslist pl LEFT JOIN g_cfg_shelflist sl ON "
        "sl.ShelfID = pl.ShelfID WHERE sl.WarehouseID=:WarehouseID AND pl.PositionsName IN (";
    db::SqlValues values{warehouseId};
    for (std::size_t i = at; i < names.size() && i < at + kPositionNamesPerLookup; ++i) {
      // Placeholder numbers restart with each batch, so the name at index 100 is :p0 of the second
      // statement. The names themselves travel as bound values and never enter the SQL text.
      sql += (i == at ? ":p" : ",:p") + std::to_string(i - at);
      values.push_back(names[i]);
    }
    ForEachRow(
        sql + ")", s,
        [&](const soci::row& r) {
          out.positions.emplace(FoldedText(qv::Utf8ToWide(db::CellText(r, 0))), static_cast<int>(db::CellInt(r, 1)));
          return true;
        },
        values);
  }
  return out;
}

}  // namespace

// A refused row goes to an error list and the rows after it are still handled, so one import can
// both add lines and report errors.
void CStockCheckSpecNewWindow::OnImport() {
  if (HasLines() && !Ask(hwnd(), kCountClearQuestion)) return;
  const bool positions = havePositions_;
  const int warehouse = positions ? Warehouse() : 0;
  if (positions && warehouse == 0) {
    Tell(hwnd(), L"记录货位时必须选择仓库!");
    return;
  }
  ListImport::LineImportMember member;
  if (positions) {
    member.headings =
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
        L"(PositionsName,货位)(GoodsCount,数量)";
    member.required = L"SpecBarcode,PositionsName,GoodsCount";
    // The columns must match the parts that refuse passes on below: five with positions, four
    // without.
    member.header = L"商家编码***货品名称***规格***货位***错误原因";
  } else {
    member.headings =
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
        L"(GoodsCount,数量)";
    member.required = L"SpecBarcode,GoodsCount";
    member.header = L"商家编码***货品名称***规格***错误原因";
  }
  // The sheet is read first and its codes and positions looked up in batches on a
  // worker: a statement per row kept the window waiting for minutes on a large sheet.
  std::vector<CountSheetRow> rows;
  member.appendRow = [&rows](const ListImport::ImportRow& row) {
    rows.push_back({CountImportCell(row, L"SpecBarcode"), CountImportCell(row, L"GoodsCount"),
                    CountImportCell(row, L"PositionsName")});
    return std::wstring();
  };
  // The old lines go before the sheet is read, so the list stays empty if the run returns false.
  ClearLines();
  if (!ListImport::RunLineImport(hwnd(), member)) return;
  CountSheetLookups found;
  const bool looked = RunWithProgress(
      [&](win::HWND) {
        try {
          found = LookUpCountSheet(*CreateDbConnection(), rows, warehouse);
          return true;
        } catch (const std::exception& e) {
          AppendLogLine(std::string("counting sheet import\t") + db::ErrorMessage(e), "db_error.log");
          return false;
        }
      },
      L"正在处理...", hwnd());
  if (!looked) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }

  CErrorList errors(L"导入错误列表");
  errors.SetHeaderText(member.header);
  const element templ = lineTemplate_;
  std::set<std::wstring> seen;  // the codes met, for this run only
  std::set<std::pair<int, int>> lined;  // (SKU, position) of the lines made
  for (const CountSheetRow& row : rows) {
    const std::wstring& code = row.code;
    const auto refuse = [&](const GoodsUtils::SpecCodeRow* f, const std::wstring& reason) {
      const std::wstring name = f ? f->goodsName : L"", spec = f ? f->specName : L"";
      errors.AddLine(positions ? stock_lines::ImportRefusal({code, name, spec, row.position, reason})
                               : stock_lines::ImportRefusal({code, name, spec, reason}));
    };
    // Without positions a code may occur once. It is noted before it is looked up, so a second
    // copy of an unknown code is reported as a repeat.
    if (!positions && !seen.insert(code).second) {
      refuse(nullptr, L"商家编码导入重复");
      continue;
    }
    const auto hit = found.specs.find(FoldedText(code));
    if (hit == found.specs.end()) {
      refuse(nullptr, L"未找到该商家编码对应的单品");
      continue;
    }
    const GoodsUtils::SpecCodeRow& f = hit->second;
    if (!IsDecimalText(::Trim(row.count)) || ListImport::IsNoNumber(row.count)) {
      refuse(&f, row.count + L"--数量不合法");
      continue;
    }
    int positionsId = 0;
    if (positions) {
      const auto at = found.positions.find(FoldedText(row.position));
      positionsId = at == found.positions.end() ? 0 : at->second;
      if (positionsId == 0) {
        refuse(&f, L"系统内仓库不存在对应货位");
        continue;
      }
      // With positions a code may come back at another position. SKU 7 at position 11 and then at
      // 12 makes two lines; a further row with the same code at 11 is refused.
      if (!seen.insert(code).second && lined.count({f.specId, positionsId})) {
        refuse(&f, L"导入重复");
        continue;
      }
    }
    if (!templ || !specList_) {
      refuse(&f, L"网络错误，请重试");
      continue;
    }
    const element line = templ.clone();
    specList_.append(line);
    // Noted once the line exists, so a row refused earlier does not make a later one a repeat of
    // that SKU and position.
    lined.insert({f.specId, positionsId});
    line.set_attribute(L"rec_id", std::to_wstring(f.specId));
    line.set_attribute(L"data-PositionsID", std::to_wstring(positionsId));
    SetCell(line, L"SpecBarcode", code);
    SetCell(line, L"GoodsNO", f.goodsNo);
    SetCell(line, L"GoodsName", f.goodsName);
    SetCell(line, L"SpecCode", f.specCode);
    SetCell(line, L"SpecName", f.specName);
    SetCell(line, L"GoodsCount", row.count);
    if (positions) SetCell(line, L"PositionsName", row.position);
  }
  if (!errors.Rows.empty())
    ShowErrorList(errors, hwnd());
  else
    Tell(hwnd(), L"导入成功");
}
