/*
 * Describes two sheet imports, purchase arrivals and purchase returns, to the common import run.
 * Each ImportMember gives the heading maps, the temporary table with its columns, the row check
 * and the stored procedure that takes over the rows. Both row checks go through AppendPurchaseRow,
 * which refuses a row with a message or accepts its values in the order of the column list. The
 * registrations at the end tie each import to its entry in the chooser.
 */
#include "services/purchase_utils/purchase_imports.h"

#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "services/list_import/import_entries.h"

namespace PurchaseUtils {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

// Field names as the heading maps spell them, not sheet captions. GoodsCount is required here, but
// AppendPurchaseRow does not test its cell, so an empty count is passed on.
constexpr const wchar_t* kPurchaseImportRequired = L"OrderNO,WarehouseName,ProviderName,SpecBarcode,GoodsCount";

// The same list serves as the table's columns and as the order of a row's values, so a column
// added here reaches both. Being a function-local static, it is built on first use and its
// reference stays valid afterwards.
const std::vector<std::string>& ArrivalColumns() {
  static const std::vector<std::string> columns = {
      "CreateDate",   "OrderNO", "WarehouseName",   "ProviderName", "RcvDate",         "SpecBarcode", "GoodsCount",
      "Price",        "Amount",  "PurchaseCost",    "RegDate",      "RegOperatorName", "CHKDate",     "CHKOperatorName",
      "ChargeDate"};
  return columns;
}

const std::vector<std::string>& ReturnColumns() {
  static const std::vector<std::string> columns = {
      "CreateDate", "OrderNO", "WarehouseName", "ProviderName",    "SpecBarcode", "GoodsCount",      "Price",
      "Amount",     "ChargeDate", "Remark",     "RegOperatorName", "SndDate",     "SndOperatorName", "ChargeOperatorName"};
  return columns;
}

// The checks both purchase imports make, in their order; the procedure judges the rest.
void AppendPurchaseRow(ImportRunContext& c, const ImportRow& row, const std::vector<std::string>& columns,
                       const wchar_t* noNumber) {
  // Order number and barcode, each followed by ***, go along with refused and accepted rows alike:
  // order A1 with barcode S1 gives "A1***S1***".
  const std::wstring orderNo = Cell(row, L"OrderNO"), specBarcode = Cell(row, L"SpecBarcode");
  const std::wstring prefix = orderNo + L"***" + specBarcode + L"***";
  // The first failing check ends the row, so one lacking both barcode and number is reported for
  // the barcode alone.
  if (specBarcode.empty()) return c.Refuse(prefix, L"商家编码为空");
  if (orderNo.empty()) return c.Refuse(prefix, noNumber);
  if (Cell(row, L"WarehouseName").empty()) return c.Refuse(prefix, L"仓库名称为空");
  if (Cell(row, L"ProviderName").empty()) return c.Refuse(prefix, L"供应商为空");
  db::SqlValues values;
  values.reserve(columns.size());
  // Values are placed by position and must match m.columns one for one. Cells go in as text;
  // nothing is converted to a number or date here.
  for (const std::string& column : columns) values.emplace_back(Cell(row, qv::Utf8ToWide(column).c_str()));
  c.Accept(prefix, std::move(values));
}

}  // namespace

void AppendArrivalImportRow(ImportRunContext& c, const ImportRow& row) {
  AppendPurchaseRow(c, row, ArrivalColumns(), L"到货单号为空");
}

ImportMember ArrivalOrderImport() {
  ImportMember m;
  // Both maps name the same fields under different sheet headings, as (field,heading) pairs.
  // GoodsNO and SpecNO are recognised but are not in ArrivalColumns, so they do not reach the
  // table.
  m.headings = ListImport::ChooseHeadings(
      L"(CreateDate,登记日期)(OrderNO,到货单号)(WarehouseName,仓库列表)(ProviderName,供应商)(RcvDate,预计到货日期)"
      L"(GoodsNO,货品编号)(SpecNO,规格码)(SpecBarcode,商家编码)(GoodsCount,数量)(Price,单价)(Amount,金额)"
      L"(PurchaseCost,标准采购价)(RegDate,制单日期)(RegOperatorName,制单人)(CHKDate,审核日期)"
      L"(CHKOperatorName,审核人)(ChargeDate,记账日期)",
      L"(CreateDate,业务日期)(OrderNO,单据编号)(WarehouseName,仓库)(ProviderName,供应商)(RcvDate,预计到货日期)"
      L"(GoodsNO,商品代码)(SpecNO,规格代码)(SpecBarcode,商家编码)(GoodsCount,数量)(Price,实际进价)(Amount,实际金额)"
      L"(PurchaseCost,标准进价)(RegDate,制单日期)(RegOperatorName,制单人)(CHKDate,审核日期)"
      L"(CHKOperatorName,审核人)(ChargeDate,记账日期)");
  m.required = kPurchaseImportRequired;
  m.captions = {L"采购到货单编号", L"商家编码", L"错误信息"};
  m.table = "g_temp_import_arrivalorder";
  m.columns = ArrivalColumns();
  m.batchRows = 500;
  m.appendRow = AppendArrivalImportRow;
  m.procedure = "call SP_IMPORT_ARRIVALORDER()";
  // Three result columns for the three captions above, in the same order; change them together.
  m.resultColumns = {"OrderNO", "SpecBarcode", "ErrorMsg"};
  return m;
}

void ImportArrivalOrders(win::HWND owner) {
  ListImport::RunImport(owner, ArrivalOrderImport());
}

void AppendReturnImportRow(ImportRunContext& c, const ImportRow& row) {
  AppendPurchaseRow(c, row, ReturnColumns(), L"退货单号为空");
}

ImportMember ReturnOrderImport() {
  ImportMember m;
  // In the second map Remark is filled from the 退货类型 column instead of 备注. GoodsNO and SpecNO are
  // again mapped without being stored.
  m.headings = ListImport::ChooseHeadings(
      L"(CreateDate,登记日期)(RegOperatorName,登记人)(OrderNO,退货单号)(WarehouseName,仓库名称)(ProviderName,供应商)"
      L"(GoodsNO,货品编号)(SpecNO,规格码)(SpecBarcode,商家编码)(GoodsCount,数量)(Price,单价)(Amount,金额)"
      L"(SndDate,发货日期)(SndOperatorName,发货人)(ChargeDate,记账日期)(ChargeOperatorName,记账人)(Remark,备注)",
      L"(CreateDate,业务日期)(RegOperatorName,登记人)(OrderNO,单据编号)(WarehouseName,仓库)(ProviderName,供应商)"
      L"(GoodsNO,商品代码)(SpecNO,规格代码)(SpecBarcode,商家编码)(GoodsCount,数量)(Price,实际进价)(Amount,实际金额)"
      L"(SndDate,发货日期)(SndOperatorName,发货人)(ChargeDate,记账日期)(ChargeOperatorName,记账人)(Remark,退货类型)");
  m.required = kPurchaseImportRequired;
  m.captions = {L"采购退货单编号", L"商家编码", L"错误信息"};
  m.table = "g_temp_import_returnorder";
  m.columns = ReturnColumns();
  m.appendRow = AppendReturnImportRow;
  m.procedure = "call SP_IMPORT_RETURNORDER()";
  m.resultColumns = {"OrderNO", "SpecBarcode", "ErrorMsg"};
  return m;
}

void ImportReturnOrders(win::HWND owner) {
  ListImport::RunImport(owner, ReturnOrderImport());
}

namespace {
// These objects register the imports while the program's statics are initialised, so nothing has
// to call them, but this file must be linked in for the entries to exist.
const ListImport::ImportEntryRegistration kArrivals(ListImport::kImportArrivalOrders, &ImportArrivalOrders);
const ListImport::ImportEntryRegistration kReturns(ListImport::kImportReturnOrders, &ImportReturnOrders);
}  // namespace

}  // namespace PurchaseUtils
