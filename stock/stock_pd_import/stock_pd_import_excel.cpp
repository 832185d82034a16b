// The stocktaking import's "从excel导入": by merchant code, resolved here 100 rows a
// batch, or by barcode, resolved by the server on the session's copy of its import table.
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/import_run.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_pd_import/stock_pd_import_window.h"

using htmlayout::dom::element;
using stock_lines::ImportRefusal;

namespace {

// Pairs of field name and file heading; the callback in ImportByCode looks cells up by the field
// name, so a renamed field has to be changed there too. Goods number, names and spec code are
// accepted as headings, but their text is taken from the goods tables.
constexpr wchar_t kCodeColumns[] =
    L"(SpecBarcode,商家编码)(Barcode,条码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
    L"(PositionsName,拣货货位)(Stock,系统库存)(StockPd,实际盘点量)(Remark,备注)";
// The barcode variant has no merchant code pair, because the procedure resolves the SKU from the
// barcode.
constexpr wchar_t kBarcodeColumns[] =
    L"(Barcode,条码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
    L"(PositionsName,拣货货位)(Stock,系统库存)(StockPd,实际盘点量)(Remark,备注)";
// Bounds the number of values bound into one "in (...)" list, as well as the rows held back before
// they are resolved.
constexpr std::size_t kBatchRows = 100;

std::wstring ExcelRowText(const soci::row& r, std::size_t i) {
  return qv::Utf8ToWide(db::CellText(r, i));
}

// "(Name,...)" placeholders for `n` bound values.
std::string Placeholders(std::size_t n) {
  // For n = 3 the result is "(:v0,:v1,:v2)". For n = 0 it would be "()", which SQL rejects, so
  // process() returns before each query when it has no rows left.
  std::string out = "(";
  for (std::size_t i = 0; i < n; ++i) out += (i ? ",:v" : ":v") + std::to_string(i);
  return out + ")";
}

// File text as read. Stock ends up as the old stock of the listed row and is not looked up on the
// server in this mode.
struct CodeRow {
  std::wstring SpecBarcode, Barcode, PositionsName, StockPd, Stock, Remark;
};

struct Sku {
  int SpecID = 0;
  std::wstring SpecBarcode, Barcode, GoodsNO, GoodsName, SpecCode, SpecName;
};

// One run by merchant code: the batch, the pairs accepted so far and the report.
struct PdCodeImport {
  int warehouse = 0;
  int total = 0;
  std::vector<CodeRow> batch;
  // Outlives the batches, so row 5 and row 250 of one file are still recognised as the same pair.
  std::set<std::wstring> keys;  // "SpecID-PositionsID" accepted in this run
  CErrorList errors{L"错误列表"};
};

}  // namespace

// Rows gather in a batch that is resolved in three steps: merchant codes to SKUs, position names
// to positions of the warehouse, then count and duplicate checks. What survives goes through
// Merge() into the list; what fails becomes a line of the error list, shown once at the end.
void CStockPdImportWindow::ImportByCode(int warehouse) {
  PdCodeImport im;
  im.warehouse = warehouse;
  im.errors.SetHeader(L"商家编码", L"货品名称", L"规格名称", L"错误信息");
  const auto process = [&] {
    std::vector<CodeRow> rows;
    // The batch is emptied before any statement can throw, so rows of a failed batch do not come
    // back with the next one.
    rows.swap(im.batch);
    if (rows.empty()) return;
    db::SqlValues codes;
    for (const CodeRow& r : rows) codes.push_back(r.SpecBarcode);
    std::map<std::wstring, Sku> skus;
    ForEachServerRow(
        "select gs.SpecBarcode, gs.Barcode, gs.SpecID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName from "
        "g_goods_goodsspec gs left join g_goods_goodslist g on g.GoodsID=gs.GoodsID where gs.SpecBarcode in " +
            Placeholders(codes.size()),
        [&](const soci::row& r) {
          Sku s;
          s.SpecBarcode = ExcelRowText(r, 0);
          s.Barcode = ExcelRowText(r, 1);
          s.SpecID = static_cast<int>(db::CellInt(r, 2));
          s.GoodsNO = ExcelRowText(r, 3);
          s.GoodsName = ExcelRowText(r, 4);
          s.SpecCode = ExcelRowText(r, 5);
          s.SpecName = ExcelRowText(r, 6);
          // emplace keeps the first SKU read for a merchant code; further SKUs with the same code
          // are ignored.
          skus.emplace(s.SpecBarcode, s);
          return true;
        },
        codes);
    std::vector<std::pair<CodeRow, Sku>> found;
    for (const CodeRow& r : rows) {
      const auto it = skus.find(r.SpecBarcode);
      if (it == skus.end())
        im.errors.AddLine(ImportRefusal({r.SpecBarcode, L" ", L" ", L"未找到该商家编码对应的单品"}));
      else
        found.emplace_back(r, it->second);
    }
    // Also keeps the position query from being built with an empty list.
    if (found.empty()) return;
    // The warehouse goes first because :WarehouseID stands before the name list in the statement;
    // the placeholder count below leaves it out again with size() - 1.
    db::SqlValues names{im.warehouse};
    for (const auto& f : found) names.push_back(f.first.PositionsName);
    std::map<std::wstring, int> positions;
    ForEachServerRow(
        "select pl.PositionsID, pl.PositionsName from g_cfg_positionslist pl join g_cfg_shelflist sh on "
        "sh.ShelfID=pl.ShelfID where sh.WarehouseID=:WarehouseID and pl.PositionsName in " +
            Placeholders(names.size() - 1),
        [&](const soci::row& r) {
          const int id = static_cast<int>(db::CellInt(r, 0));
          // The warehouse's temporary position stands for itself by the negated warehouse.
          positions.emplace(ExcelRowText(r, 1), id < 0 ? -im.warehouse : id);
          return true;
        },
        names);
    // Each check runs over the rows the one before left, so the report reads check by check.
    std::vector<std::pair<const CodeRow*, const Sku*>> placed;
    // Runs parallel to placed: placedAt[i] is the position of placed[i]. The pointers in placed
    // lead into found, which must not grow or be reordered from here on.
    std::vector<int> placedAt;
    for (const auto& [row, sku] : found) {
      const auto pos = positions.find(row.PositionsName);
      if (pos == positions.end()) {
        im.errors.AddLine(
            ImportRefusal({row.SpecBarcode, sku.GoodsName, sku.SpecName, L"未找到货位：" + row.PositionsName}));
        continue;
      }
      placed.emplace_back(&row, &sku);
      placedAt.push_back(pos->second);
    }
    std::vector<std::size_t> counted;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const CodeRow& row = *placed[i].first;
      const Sku& sku = *placed[i].second;
      // An empty count passes this check, and the row is listed without a count; OnSave() later
      // stores such a row as -1.
      if (!row.StockPd.empty() && (!IsDecimalText(row.StockPd) || ListImport::IsNoNumber(row.StockPd)))
        im.errors.AddLine(ImportRefusal({row.SpecBarcode, sku.GoodsName, sku.SpecName, row.StockPd + L"--盘点数量不合法"}));
      else
        counted.push_back(i);
    }
    element last;
    for (std::size_t i : counted) {
      const CodeRow& row = *placed[i].first;
      const Sku& sku = *placed[i].second;
      const int position = placedAt[i];
      // The key is recorded after the position and count checks, so a row refused there does not
      // block a later correct row of the same pair. The dash keeps pairs apart: SKU 1 at position
      // 25 is "1-25", SKU 12 at position 5 is "12-5".
      if (!im.keys.insert(std::to_wstring(sku.SpecID) + L"-" + std::to_wstring(position)).second) {
        im.errors.AddLine(ImportRefusal({row.SpecBarcode, sku.GoodsName, sku.SpecName, row.StockPd + L"--有重复单品记录"}));
        continue;
      }
      // Goods number, names and spec code come from the database; barcode, position name, count,
      // remark and old stock stay as the file has them.
      Record rec;
      rec.SpecID = sku.SpecID;
      rec.PositionsID = position;
      rec.SpecBarcode = row.SpecBarcode;
      rec.Barcode = row.Barcode;
      rec.PositionsName = row.PositionsName;
      rec.StockPd = row.StockPd;
      rec.Remark = row.Remark;
      rec.GoodsNO = sku.GoodsNO;
      rec.GoodsName = sku.GoodsName;
      rec.SpecCode = sku.SpecCode;
      rec.SpecName = sku.SpecName;
      rec.StockOld = row.Stock;
      // Merge() returns an empty element when the list or its row template is absent, so last
      // remains the latest row really shown.
      if (const element r = Merge(rec, true)) last = r;
    }
    if (last) last.scroll_to_view();
  };
  // Used while the file is still being read: a failed batch turns into one error line and the
  // reading goes on with the next rows.
  const auto guarded = [&] {
    try {
      process();
    } catch (const std::exception& e) {
      im.errors.AddLine(db::ErrorMessageW(e));
    }
  };
  const bool read = ListImport::ImportExcelFile(
      hwnd(), kCodeColumns, L"SpecBarcode,PositionsName,StockPd", L"商家编码***货品名称***规格***错误原因", L"",
      [&](const std::map<std::wstring, std::wstring>& row) -> std::wstring {
        im.batch.push_back({ListImport::Cell(row, L"SpecBarcode"), ListImport::Cell(row, L"Barcode"),
                            ListImport::Cell(row, L"PositionsName"), ListImport::Cell(row, L"StockPd"),
                            ListImport::Cell(row, L"Stock"), ListImport::Cell(row, L"Remark")});
        // With 250 rows the batch is processed here at 100 and at 200, and the last 50 wait until
        // the file has been read.
        if (++im.total % kBatchRows == 0) guarded();
        return std::wstring();
      });
  if (!read) return;
  ShowProgress(L"正在处理...", hwnd());
  UpdateProgress(100);
  try {
    // Handles the rows after the last full hundred; a total such as 200 leaves none, as the
    // callback has already processed both batches.
    if (im.total % kBatchRows != 0) process();
  } catch (const std::exception& e) {
    CloseProgress();
    stock_lines::Tell(hwnd(), db::ErrorMessageW(e));
    return;
  }
  CloseProgress();
  if (!im.errors.Rows.empty()) ShowErrorList(im.errors, hwnd());
}

// Sets up a run in four stages: appendRow checks a file row, the procedure resolves the accepted
// rows, end reads the result into records, and apply merges them into the list.
void CStockPdImportWindow::ImportByBarcode(int warehouse) {
  // Reset before the run, so a run that never reaches apply does not leave the answer of an
  // earlier file behind.
  fileStock_ = false;
  ListImport::ImportMember m;
  m.headings = kBarcodeColumns;
  m.required = L"Barcode,PositionsName,StockPd";
  m.captions = {L"条码", L"商家编码", L"规格名称", L"错误信息"};
  m.table = "g_temp_import_stockpd_goods_by_barcode";
  // The order must match the values handed to Accept() below, where the prefix fills ErrorMsg.
  m.columns = {"Barcode", "PositionsName", "StockPd", "Stock", "Remark", "ErrorMsg"};
  // The rows are checked and the sheet's lines read on the run's worker; the page is
  // changed only once it is done.
  auto records = std::make_shared<std::vector<Record>>();
  // Shared pointers, because the lambdas are stored in m and have to work on the same objects:
  // appendRow writes the flag, end fills the records, apply reads both.
  auto stockRead = std::make_shared<bool>(false);
  m.appendRow = [stockRead](ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
    const std::wstring barcode = ListImport::Cell(row, L"Barcode");
    const std::wstring position = ListImport::Cell(row, L"PositionsName");
    const std::wstring count = ListImport::Cell(row, L"StockPd");
    const std::wstring stock = ListImport::Cell(row, L"Stock");
    // Prefix and refusal text together form four parts divided by ***, one for each caption:
    // barcode, two blanks and the message.
    const std::wstring prefix = barcode + L"***";
    if (barcode.empty()) return c.Refuse(prefix, L" *** ***条码不能为空");
    if (position.empty()) return c.Refuse(prefix, L" *** ***拣货货位不能为空");
    if (count.empty()) return c.Refuse(prefix, L" *** ***实际盘点量不能为空");
    if (!IsDecimalText(count) || ListImport::IsNoNumber(count)) return c.Refuse(prefix, L" *** ***盘点数量不合法");
    // Reached after all refusals, so a refused row does not count. One accepted row with a stock
    // value is enough to show the stock column for the whole import.
    if (!stock.empty()) *stockRead = true;
    c.Accept(prefix, {barcode, position, count, stock, ListImport::Cell(row, L"Remark"), prefix});
  };
  m.procedure = "call SP_STOCKPD_IMPORT_BY_BARCODE(:OperatorID,:p2)";
  m.procedureValues = {BasicTools::GetCurrentUserId(), warehouse};
  m.resultColumns = {"Barcode", "SpecBarcode", "SpecName", "ErrorMsg"};
  m.end = [records](ListImport::ImportRunContext& c) {
    ForEachRow(
        "SELECT SpecID,PositionsID, SpecBarcode, Barcode, GoodsNO, GoodsName, SpecCode, SpecName, PositionsName, "
        "StockOld,  StockPd, Remark FROM temp_import_stockpd_target",
        c.Session(), [&](const soci::row& r) {
          Record rec;
          rec.SpecID = static_cast<int>(db::CellInt(r, 0));
          rec.PositionsID = static_cast<int>(db::CellInt(r, 1));
          rec.SpecBarcode = ExcelRowText(r, 2);
          rec.Barcode = ExcelRowText(r, 3);
          rec.GoodsNO = ExcelRowText(r, 4);
          rec.GoodsName = ExcelRowText(r, 5);
          rec.SpecCode = ExcelRowText(r, 6);
          rec.SpecName = ExcelRowText(r, 7);
          rec.PositionsName = ExcelRowText(r, 8);
          rec.StockOld = decimal(db::CellText(r, 9)).ToWString(4);
          rec.StockPd = decimal(db::CellText(r, 10)).ToWString(4);
          rec.Remark = ExcelRowText(r, 11);
          records->push_back(std::move(rec));
          return true;
        });
  };
  // Every hundredth merged row is scrolled into view; a row whose count was merely added to counts
  // here as well.
  m.apply = [this, records, stockRead] {
    fileStock_ = *stockRead;
    int appended = 0;
    for (const Record& rec : *records) {
      const element row = Merge(rec, fileStock_);
      if (row && ++appended % 100 == 0) row.scroll_to_view();
    }
  };
  ListImport::RunImport(hwnd(), m);
}
