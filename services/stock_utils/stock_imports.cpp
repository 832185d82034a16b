/*
 * Describes the opening-stock import to the common import run and supplies the function that turns
 * a sheet row into a table row. RunImport receives the member built by StockImport; its start step
 * empties g_temp_import_stock, AppendStockImportRow feeds that table, and SP_IMPORT_STOCK is named
 * as the procedure to process it. The registration at the end makes ImportStock reachable by its
 * import id.
 */
#include "services/stock_utils/stock_imports.h"

#include "db/sql/statement_helpers.h"
#include "services/basic_tools/current_user.h"
#include "services/list_import/import_entries.h"

namespace StockUtils {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

// Rows without a position land on the warehouse's temporary one.
constexpr const wchar_t* kStockImportTemporaryPosition = L"暂存";

// Each pair gives a table column and the sheet caption it is read from. Both lists must use the
// same column names, since AppendStockImportRow asks for cells by them.
constexpr const wchar_t* kStockImportOwnHeadings =
    L"(GoodsNO,货品编号)(GoodsName,货品名称)(SpecName, 规格名称)(SpecCode, 规格码)(SpecBarcode, 商家编码)"
    L"(Barcode,货品条码)(WarehouseName,仓库名称)(PriceCost,成本价)(Stock,初始库存)(PositionsName,库位)"
    L"(ShelfName,货架)(bDefPos,是否默认货位)";
constexpr const wchar_t* kStockImportCompetitorHeadings =
    L"(GoodsNO,商品代码)(GoodsName,商品名称)(SpecName, 规格名称)(SpecCode, 规格代码)(SpecBarcode, 商家编码)"
    L"(Barcode,商品条码)(WarehouseName,仓库名称)(PriceCost,成本价)(Stock,库存数)(PositionsName,库位名称)"
    L"(ShelfName,货架名称)(bDefPos,是否默认货位)";

// A repeated key keeps its first row's barcode; the eight columns here come from the
// later row.
constexpr const char* kStockImportUpdateLaterRow =
    " ON DUPLICATE KEY UPDATE GoodsName=VALUES(GoodsName),GoodsNO=VALUES(GoodsNO),SpecName=VALUES(SpecName),"
    "SpecCode=VALUES(SpecCode),PriceCost=VALUES(PriceCost),Stock=VALUES(Stock),bDefPos=VALUES(bDefPos),"
    "ShelfName=VALUES(ShelfName) ";

}  // namespace

// Passes on twelve values in the order of the member's columns list, so the two must be changed
// together.
void AppendStockImportRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring specBarcode = Cell(row, L"SpecBarcode");
  std::wstring position = Cell(row, L"PositionsName"), shelf = Cell(row, L"ShelfName");
  // A row without a position loses its shelf too: an empty position with shelf A1 is stored as 暂存
  // for both.
  if (position.empty() || position == kStockImportTemporaryPosition) position = shelf = kStockImportTemporaryPosition;
  const std::wstring flag = Cell(row, L"bDefPos");
  // Only "是" and "1": this flag does not take the "√" the goods flags take.
  const int defaultPosition = flag == L"是" || flag == L"1" ? 1 : 0;
  // Cells go as written; the procedure reports what it cannot use.
  c.Accept(specBarcode + L"***",
           {Cell(row, L"GoodsNO"), Cell(row, L"GoodsName"), Cell(row, L"SpecName"), Cell(row, L"SpecCode"),
            specBarcode, Cell(row, L"Barcode"), Cell(row, L"WarehouseName"), Cell(row, L"PriceCost"),
            Cell(row, L"Stock"), position, shelf, defaultPosition});
}

// Builds a fresh member for each run, so the heading choice and the operator id are those of the
// moment of the call.
ImportMember StockImport() {
  ImportMember m;
  m.headings = ListImport::ChooseHeadings(kStockImportOwnHeadings, kStockImportCompetitorHeadings);
  m.required = L"SpecBarcode,WarehouseName,Stock";
  m.captions = {L"错误字段", L"错误信息"};
  m.table = "g_temp_import_stock";
  m.closeProgressLast = true;
  m.columns = {"GoodsNO",       "GoodsName", "SpecName", "SpecCode",      "SpecBarcode", "Barcode",
               "WarehouseName", "PriceCost", "Stock",    "PositionsName", "ShelfName",   "bDefPos"};
  m.form.suffix = kStockImportUpdateLaterRow;
  // Clears rows left by an earlier run, which the procedure would otherwise meet again. In MySQL a
  // TRUNCATE commits implicitly and cannot be rolled back.
  m.start = [](ImportRunContext& c) { ExecuteWithValues(c.Session(), "TRUNCATE TABLE g_temp_import_stock;"); };
  m.appendRow = AppendStockImportRow;
  m.procedure = "call SP_IMPORT_STOCK(:OperatorID)";
  m.procedureValues = {BasicTools::GetCurrentUserId()};
  // Two result columns for the two captions above, in the same order.
  m.resultColumns = {"Input", "ErrorMsg"};
  return m;
}

void ImportStock(win::HWND parent) {
  ListImport::RunImport(parent, StockImport());
}

namespace {
// Constructed during static initialisation, so the entry is registered without any call from
// elsewhere.
const ListImport::ImportEntryRegistration kStock(ListImport::kImportStock, &ImportStock);
}  // namespace

}  // namespace StockUtils
