// Outsourced stock order editor: the goods lines. Picked SKUs, scans and sheet imports
// each give one line per SKU carrying the operating warehouse's cost price; delete,
// clear and the running total.
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/pickers.h"
#include "services/list_import/import_run.h"
#include "services/stock_utils/stock_queries.h"
#include "stock/common/stock_lines.h"
#include "stock/outerstock_order_new/outerstock_order_new_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {



// Returns the new cell text and leaves the cell itself to the caller. A cell that holds no number
// counts as zero, so a bad entry does not stop the addition: "1.5" plus 1 gives "2.50", and "abc"
// plus 1 gives "1.00".
std::wstring OuterCountPlus(const element& line, const decimal& more) {
  const std::wstring was = CellText(line, L"GoodsCount", L"0");
  const decimal base = IsDecimalText(was) ? decimal(was) : decimal();
  return (base + more).ToWString(2);
}

// Takes an integer member as it is and parses any other kind from its text. Parsing stops at the
// first character that is no digit, so "42" gives 42 and text without a leading number gives 0.
int OuterMapInt(const json::value& m, const char* name) {
  const json::value v = m.get_item(name);
  if (v.is_int()) return v.get(0);
  return static_cast<int>(std::wcstol(v.to_string().c_str(), nullptr, 10));
}

// A heading the row lacks reads as an empty cell, so ImportRow can treat an absent column and a
// blank one alike.
std::wstring OuterImportCell(const std::map<std::wstring, std::wstring>& row, const wchar_t* key) {
  const auto it = row.find(key);
  return it == row.end() ? std::wstring() : it->second;
}

}  // namespace

// Splits the picked SKUs in two: those already listed are changed in place, the others are
// collected and read with one query. The price comes from the operating warehouse, so that
// warehouse has to be chosen before goods are added.
void COuterStockOrderNewWindow::OnAddGoods() {
  const int warehouse = Warehouse();
  try {
    std::vector<json::value> chosen;
    if (!GoodsUtils::SelectSpecsWithPrice(&chosen, 2, true, hwnd(), 0) || chosen.empty()) return;
    struct Picked {
      decimal number;
      std::wstring remark;
    };
    // Keyed by SKU because the query below may return its rows in another order than they were
    // picked; each row finds its number and remark here again.
    std::map<int, Picked> picked;
    std::vector<int> fresh;
    for (const json::value& row : chosen) {
      const int specId = OuterMapInt(row, "SpecID");
      const json::value n = row.get_item("Number");
      std::wstring text = ::Trim(n.is_int() ? std::to_wstring(n.get(0)) : n.to_string());
      // An empty or unreadable number becomes zero, so the decimal built from this text gets valid
      // input.
      if (text.empty() || !IsDecimalText(text)) text = L"0";
      const json::value rm = row.get_item("Remark");
      const Picked p{decimal(qv::WideToUtf8(text)), rm.is_string() ? rm.to_string() : std::wstring()};
      picked[specId] = p;
      // A listed SKU adds the picked number; its remark is the picked one.
      if (const element line = LineOf(specId)) {
        SetCell(line, L"GoodsCount", OuterCountPlus(line, p.number));
        SetCell(line, L"Remark", p.remark);
      } else {
        fresh.push_back(specId);
      }
    }
    if (!fresh.empty()) {
      std::set<std::string> dataColumns;
      int added = 0;
      element last;
      // Brings the newest line into view and takes the selection off the rows. With nothing new
      // since the last call it does nothing, which also covers a query that gave no rows.
      const auto scroll = [&] {
        if (!last) return;
        last.scroll_to_view();
        BasicTools::UnselectAllRows(last);
      };
      // The ids are the picker's integers; only they reach the statement text.
      ForEachServerRow(
          "select gs.SpecID, gs.SpecBarcode, g.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, '1' AS "
          "GoodsCount,IFNULL(ss.PriceCost,0) AS GoodsPrice,'' AS Remark  FROM g_goods_goodsspec gs  LEFT JOIN "
          "g_goods_goodslist g on gs.GoodsID=g.GoodsID  LEFT JOIN g_stock_spec ss ON ss.WarehouseID=" +
              std::to_string(warehouse) + " AND ss.SpecID=gs.SpecID  where gs.SpecID IN ( " + JoinIntsA(",", fresh) +
              ")",
          [&](const soci::row& r) {
            // The new line is already part of the list when it comes back, before it has any
            // content.
            const element line = NewLineFromTemplate();
            if (!line) return false;
            std::vector<std::string> fields;
            // Each row binds with its own copy of the set, so what the binding does to it is not
            // carried into the next row.
            std::set<std::string> data = dataColumns;
            try {
              BindRowFields(fields, kOuterLineKey, r, line, data);
            } catch (...) {
              // The line already hangs in the list. Left there half filled, it would be counted
              // and saved like a real one, so it goes before the error travels on to the message
              // below.
              line.destroy();
              throw;
            }
            const int specId = static_cast<int>(db::CellInt(r, 0));
            // The save reads this attribute as the line's SpecID, so every way of adding a line
            // has to set it.
            line.set_attribute(L"rec_id", std::to_wstring(specId));
            line.set_attribute(L"data-bFit", L"0");
            line.set_attribute(L"data-GoodsID", qv::Utf8ToWide(db::CellText(r, 2)));
            // Replaces the '1' that the query supplies as a count with the number picked for this
            // SKU.
            SetCell(line, L"GoodsCount", picked[specId].number.ToWString(2));
            // Column 8 is GoodsPrice. The outer join and IFNULL make it 0 for a SKU that has no
            // stock row in this warehouse.
            SetCell(line, L"GoodsPrice", decimal(db::CellText(r, 8)).ToWString(4));
            SetCell(line, L"Remark", picked[specId].remark);
            last = line;
            // Scrolls at every 50th line instead of at each one. Clearing the last line keeps the
            // closing call from repeating the work: 120 lines scroll at 50, 100 and 120, while 100
            // lines scroll at 50 and 100 only.
            if (++added % 50 == 0) {
              scroll();
              last = element();
            }
            return true;
          });
      scroll();
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"货品添加失败");
  }
  // Runs after a failure too, since listed counts may have been raised and lines appended before
  // the error came.
  RecountTotal();
}

// Resolves the code in the barcode box to a SKU and adds one piece of it. The early exits after a
// lookup leave the box as it is, so the user can see and correct the code that was refused.
void COuterStockOrderNewWindow::OnScan() {
  const std::wstring code = ::Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) return;
  json::value hit;
  try {
    hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (!hit.is_map()) {
    Tell(hwnd(), L"没有找到该条码对应的货品!");
    return;
  }
  const json::value fit = hit.get_item("bFit");
  // The flag may arrive as a number or as text, so both forms of 1 are tested.
  if ((fit.is_int() && fit.get(0) == 1) || (fit.is_string() && fit.to_string() == L"1")) {
    Tell(hwnd(), L"委外出入库不支持组合装");
    return;
  }
  // Every scan is one piece, whatever count the barcode stands for.
  AddOnePiece(OuterMapInt(hit, "SpecID"));
  // AddOnePiece reports its own errors and throws none of its database errors on, so the total,
  // the emptied box and the focus for the next scan follow in that case as well.
  RecountTotal();
  SetCtrlText(this, "#edit_barcode", L"");
  SetCtrlState(this, "#edit_barcode", htmlayout::STATE_FOCUS, 0);
}

// Raises the count of a listed SKU, keeping its price and remark, or reads the SKU and appends a
// line with count 1. Unlike OnAddGoods it leaves the total to its caller.
void COuterStockOrderNewWindow::AddOnePiece(int specId) {
  if (const element line = LineOf(specId)) {
    SetCell(line, L"GoodsCount", OuterCountPlus(line, decimal(1)));
    line.scroll_to_view();
    BasicTools::UnselectAllRows(line);
    return;
  }
  try {
    soci::session& s = *CreateDbConnection();
    soci::row r;
    // The statement binds to variables, so the warehouse is read into a local that outlives it.
    int id = specId, warehouse = Warehouse();
    RunSql(s,
           "SELECT gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, '1' AS "
           "GoodsCount,IFNULL(ss.PriceCost,0) AS GoodsPrice,'' As Remark  from g_goods_goodsspec gs  left join "
           "g_goods_goodslist g on gs.GoodsID=g.GoodsID  LEFT JOIN g_stock_spec ss ON ss.WarehouseID=:WarehouseID AND "
           "ss.SpecID=gs.SpecID  where gs.SpecID=:SpecID "),
        soci::into(r), soci::use(warehouse), soci::use(id);
    // An id without a goods row ends here, before any line has been put in the list.
    if (!s.got_data()) return;
    const element line = NewLineFromTemplate();
    if (!line) return;
    std::vector<std::string> fields;
    std::set<std::string> dataColumns;
    try {
      BindRowFields(fields, kOuterLineKey, r, line, dataColumns);
    } catch (...) {
      line.destroy();
      throw;
    }
    line.set_attribute(L"rec_id", std::to_wstring(specId));
    SetCell(line, L"GoodsCount", L"1");
    // GoodsPrice is column 7 here, one less than in OnAddGoods, because this query does not select
    // GoodsID. A change to the column list has to move this index along.
    SetCell(line, L"GoodsPrice", decimal(db::CellText(r, 7)).ToWString(4));
    line.scroll_to_view();
    BasicTools::UnselectAllRows(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// Replaces the whole list by the rows of a sheet. ImportRow does the work for each row and answers
// with an error text or an empty one.
void COuterStockOrderNewWindow::OnImport() {
  if (!Lines().empty() && !Ask(hwnd(), L"该操作将会清除列表中已有的数据,是否继续?")) return;
  // Read once, so that all rows of the run are judged by the same order type.
  const int kind = GetCtrlInt(this, "#sel_order_type", 0);
  // The list has to be empty before the first row arrives: ImportRow looks for duplicates in the
  // set of codes below and not among the lines.
  ClearLines();
  // One set of the merchant codes met, for this run only.
  std::set<std::wstring> seen;
  ListImport::LineImportMember member;
  // The first name in each pair is the key under which ImportRow looks up the cell.
  member.headings = L"(SpecBarcode,商家编码)(GoodsCount,数量)";
  member.required = L"SpecBarcode,GoodsCount";
  member.header = L"商家编码***货品名称***规格***错误原因";
  // The set is captured by reference, so this callback may only be called while OnImport is still
  // running.
  member.appendRow = [this, kind, &seen](const ListImport::ImportRow& row) { return ImportRow(row, kind, seen); };
  if (ListImport::RunLineImport(hwnd(), member)) Tell(hwnd(), L"导入成功");
  RecountTotal();
}

// Checks one sheet row and appends its line. An empty result means the row was taken; a refusal
// carries four values in the order of the header set in OnImport.
std::wstring COuterStockOrderNewWindow::ImportRow(const std::map<std::wstring, std::wstring>& row, int kind,
                                                  std::set<std::wstring>& seen) {
  const std::wstring code = OuterImportCell(row, L"SpecBarcode");
  std::wstring count = ::Trim(OuterImportCell(row, L"GoodsCount"));
  // An outbound order may leave a count open; an inbound one must say how many come.
  if (kind == 0 && count.empty()) count = L"0";
  const SpecByCode f = FindSpecByCode(code);
  if (!f.found) return ImportRefusal({code, L"", L"", L"未找到该商家编码对应的单品"});
  if (!IsDecimalText(count) || ListImport::IsNoNumber(count))
    return ImportRefusal({code, f.GoodsName, f.SpecName, count + L"--数量不合法"});
  // The code is noted only after the SKU and the count have passed. A code first refused for a bad
  // count may therefore come again: A with "x" is refused, A with 5 is taken, and a further A with
  // 7 is a duplicate.
  if (!seen.insert(code).second) return ImportRefusal({code, f.GoodsName, f.SpecName, L"导入重复"});
  const element line = NewLineFromTemplate();
  if (!line) return ImportRefusal({code, f.GoodsName, f.SpecName, L"网络错误，请重试"});
  line.set_attribute(L"rec_id", std::to_wstring(f.SpecID));
  SetCell(line, L"SpecBarcode", code);
  SetCell(line, L"GoodsNO", f.GoodsNO);
  SetCell(line, L"GoodsName", f.GoodsName);
  SetCell(line, L"SpecCode", f.SpecCode);
  SetCell(line, L"SpecName", f.SpecName);
  // The count stays as the sheet had it, apart from outer blanks: "5" is shown as "5", where a
  // picked line would show "5.00".
  SetCell(line, L"GoodsCount", count);
  // Like picked and scanned lines, the warehouse's cost price.
  SetCell(line, L"GoodsPrice", StockUtils::GetSpecCostPrice(f.SpecID, Warehouse()).ToWString(4));
  return {};
}

void COuterStockOrderNewWindow::OnDelete() {
  // The marked rows are gathered first and destroyed after the question, so the list does not
  // change while it is being walked, and a declined question leaves it untouched.
  std::vector<element> checked;
  for (const element& row : Lines())
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute_int(L"check", 0) == 1) checked.push_back(row);
  if (checked.empty()) {
    Tell(hwnd(), L"请选择要删除的货品");
    return;
  }
  if (!Ask(hwnd(), L"确定从列表中删除?")) return;
  for (const element& row : checked) row.destroy();
  RecountTotal();
}

void COuterStockOrderNewWindow::OnClear() {
  if (Lines().empty()) return;
  if (!Ask(hwnd(), L"是否要清空列表?")) return;
  ClearLines();
  RecountTotal();
}

// Adds up all lines afresh instead of adjusting the old total, so it is right after any kind of
// change as long as the caller runs it last. A count that is no number is left out: 2, "abc" and
// 3.5 give "5.50".
void COuterStockOrderNewWindow::RecountTotal() {
  decimal total;
  for (const element& row : Lines()) {
    const std::wstring count = CellText(row, L"GoodsCount", L"0");
    if (IsDecimalText(count)) total = total + decimal(count);
  }
  SetCtrlText(this, "#goodscount", total.ToWString(2));
}
