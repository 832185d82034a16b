/*
 * Describes each goods import as an ImportMember record and hands it to the list import runner. A
 * record names the sheet headings, the temporary table with its columns, a row function and the
 * stored procedure. Row functions read cells by heading key, then refuse the row with a message or
 * accept it with a list of values; that list must follow the member's column order, since only
 * position ties the two together. Several imports share the table g_temp_import_goodsspec, some
 * using its columns for other content, and clear it at the start or the end.
 */
#include "services/goods_utils/goods_imports.h"

#include <soci/soci.h>

#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_import/import_entries.h"

namespace GoodsUtils {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

// Separates the cells of a result line. DropPackRows, for instance, writes "A1***Cup***Red***" and
// then the message: four cells for four captions. A row's prefix therefore needs one separator for
// each caption except the last.
constexpr const wchar_t* kS = L"***";

// Only the line feed goes; a carriage return in the cell stays.
std::wstring WithoutLineFeeds(std::wstring text) {
  std::erase(text, L'\n');
  return text;
}

// A plain decimal text (IsDecimalText) as a number: ".5", "5." and "." read as
// 0.5, 5 and 0.
decimal PlainDecimal(std::wstring text) {
  text = Trim(text);
  if (text.empty() || text == L".") return decimal(0);
  if (text.front() == L'.') text.insert(0, L"0");
  if (text.back() == L'.') text += L"0";
  return decimal(text);
}

// Sets only what every import here needs and leaves hooks, procedure and result columns to the
// caller. `required` lists heading keys, `captions` are the columns of the result list, and
// `columns` are those of the temporary table.
ImportMember OneTableMember(std::wstring headings, std::wstring required, std::vector<std::wstring> captions,
                            std::string table, std::vector<std::string> columns) {
  ImportMember m;
  m.headings = std::move(headings);
  m.required = std::move(required);
  m.captions = std::move(captions);
  m.table = std::move(table);
  m.columns = std::move(columns);
  return m;
}

// The statement is built now and captured by value, so the returned function does not depend on
// the pointer later. SQL cannot bind a table name as a value, so it is joined into the text; pass
// only fixed names.
std::function<void(ImportRunContext&)> Truncate(const char* table) {
  const std::string sql = std::string("TRUNCATE TABLE ") + table + ";";
  return [sql](ImportRunContext& c) { ExecuteWithValues(c.Session(), sql); };
}

// Each pair is (key, caption): the caption is the heading in the sheet, and the key is what the
// row function passes to Cell.
constexpr const wchar_t* kBarcodeHeadings = L"(SpecBarcode,商家编码)(Barcode,条码)";
// Pack fields and those of one contained item share a row: FitSpecBarcode is the pack's code,
// SpecBarcode the item's.
constexpr const wchar_t* kFitHeadings =
    L"(Brand,品牌)(ClassName,分类)(FitName,组合装名称)(FitName2,组合装简称)(FitSpecBarcode,组合装商家编码)"
    L"(FitBarcode,组合装条码)(PriceDetail,零售价)(PriceWholesale,批发价)(PriceMember,会员价)(Remark,备注)"
    L"(SpecBarcode,单品商家编码)(GoodsCount,数量)(Price1,单品单价)(bFixFlag,是否固定价格)";

// One entry feeds the heading pair, the cell key and the insert column. Keeping them together
// keeps values and columns aligned when an entry is added or moved. `own` and `competitor` are the
// captions of the two sheet layouts.
struct SpecColumn {
  const char* column;
  const wchar_t* own;
  const wchar_t* competitor;
};

// In the order of the import table's columns.
constexpr SpecColumn kSpecColumns[] = {
    {"Brand", L"品牌", L"品牌"},
    {"ClassName", L"分类", L"商品类别"},
    {"GoodsNO", L"货品编号", L"商品代码"},
    {"GoodsName", L"货品名称", L"商品名称"},
    {"GoodsName2", L"货品简称", L"商品简称"},
    {"SpecCode", L"规格码", L"规格代码"},
    {"SpecName", L"规格名称", L"规格名称"},
    {"SpecBarcode", L"商家编码", L"商家编码"},
    {"Barcode", L"条码", L"商品条码"},
    {"PriceDetail", L"零售价", L"标准售价"},
    {"PriceWholesale", L"批发价", L"批发价"},
    {"PriceBottom", L"最低售价", L"最低售价"},
    {"PriceMember", L"会员价", L"会员价"},
    {"PricePurchase", L"标准采购价", L"标准进价"},
    {"LastPurchasePrice", L"最后采购价", L"最后采购价"},
    {"Price1", L"价格1", L"价格1"},
    {"Price2", L"价格2", L"价格2"},
    {"Price3", L"价格3", L"价格3"},
    {"Weight", L"重量", L"重量"},
    {"Origin", L"产地", L"产地"},
    {"Remark", L"产品备注", L"备注"},
    {"SpecRemark", L"单品备注", L"单品备注"},
    {"FlagName", L"标记", L"标记"},
    {"PackGrades", L"打包积分", L"打包积分"},
    {"GaugeCase", L"箱规", L"箱规"},
    {"bNegativeStock", L"允许负库存", L"允许负库存"},
    {"bNOCheckStockout", L"不走验货出库", L"不走验货出库"},
    {"bLarge", L"大件", L"大件"},
    {"bPackage", L"单独包裹发货", L"单独包裹发货"},
    {"bNOScan", L"出库不扫描", L"出库不扫描"},
    {"SpecLength", L"长", L"长"},
    {"SpecWidth", L"宽", L"宽"},
    {"SpecHeight", L"高", L"高"},
};

// For the second entry this gives "(ClassName,分类)" in the own layout and "(ClassName,商品类别)" in the
// other. The keys stay the same, so the row function need not know which layout was read.
std::wstring SpecHeadings(bool competitor) {
  std::wstring out;
  for (const SpecColumn& c : kSpecColumns)
    out += L"(" + qv::Utf8ToWide(c.column) + L"," + (competitor ? c.competitor : c.own) + L")";
  return out;
}

// Rows of the copy that belong to combination packs are listed and taken out before
// the procedure sees them.
void DropPackRows(ImportRunContext& c, const std::string& join, const wchar_t* message) {
  // `join` must give the goods table the alias g. Under a left join, rows that match no goods have
  // a null bFit, fail the test and stay in the table.
  ForEachRow("SELECT tmp.SpecBarcode,tmp.GoodsName,tmp.SpecName FROM g_temp_import_goodsspec tmp " + join +
                 " WHERE g.bFit=1",
             c.Session(), [&](const soci::row& r) {
               c.Errors().AddLine(qv::Utf8ToWide(db::CellText(r, 0)) + kS +
                                  qv::Utf8ToWide(db::CellText(r, 1)) + kS +
                                  qv::Utf8ToWide(db::CellText(r, 2)) + kS + message);
               return true;
             });
  // Must follow the query above: it removes the rows that query lists, by the same join and test,
  // and they could not be listed afterwards.
  ExecuteWithValues(c.Session(), "DELETE tmp FROM g_temp_import_goodsspec tmp " + join + " WHERE g.bFit=1");
}

}  // namespace

// --- Barcodes, SN codes, goods ------------------------------------------------------

void AppendBarcodeImportRow(ImportRunContext& c, const ImportRow& row) {
  // Only the merchant code is demanded; an empty barcode is passed on.
  const std::wstring spec = Cell(row, L"SpecBarcode"), barcode = Cell(row, L"Barcode");
  const std::wstring prefix = spec + kS + barcode + kS;
  if (spec.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  c.Accept(prefix, {spec, barcode});
}

// The same headings go in twice, so both layouts ask for the same two columns. The result columns
// stand in the order of the captions.
ImportMember BarcodeImport() {
  ImportMember m = OneTableMember(ListImport::ChooseHeadings(kBarcodeHeadings, kBarcodeHeadings),
                                  L"SpecBarcode", {L"商家编码", L"条码", L"错误信息"},
                                  "g_temp_import_barcode", {"SpecBarCode", "Barcode"});
  m.appendRow = AppendBarcodeImportRow;
  m.procedure = "call SP_IMPORT_BARCODE()";
  m.resultColumns = {"SpecBarcode", "Barcode", "ErrorMsg"};
  return m;
}

// Only the remark is trimmed here; code and SN go on as Cell returned them. An empty SN is not
// refused.
void AppendSnCodeImportRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring spec = Cell(row, L"SpecBarcode"), sn = Cell(row, L"SNcode");
  const std::wstring prefix = spec + kS + sn + kS;
  if (spec.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  c.Accept(prefix, {spec, sn, Trim(Cell(row, L"SNRemark"))});
}

ImportMember SnCodeImport() {
  ImportMember m = OneTableMember(L"(SpecBarcode,商家编码)(SNcode,SN码)(SNRemark,SN备注)", L"SpecBarcode",
                                  {L"商家编码", L"SN码", L"错误信息"}, "g_temp_import_sncode",
                                  {"SpecBarCode", "SNcode", "SNRemark"});
  m.appendRow = AppendSnCodeImportRow;
  m.procedure = "call SP_IMPORT_SNCODE()";
  m.resultColumns = {"SpecBarcode", "SNcode", "ErrorMsg"};
  return m;
}

// Walks kSpecColumns so that the values come out in column order, and picks up on the way the four
// cells needed for the prefix and the checks. The checks wait until after the loop because the
// refusal line also shows the goods and spec names.
void AppendSpecImportRow(ImportRunContext& c, const ImportRow& row) {
  db::SqlValues values;
  values.reserve(std::size(kSpecColumns));
  std::wstring goodsNo, goodsName, specName, specBarcode;
  for (const SpecColumn& col : kSpecColumns) {
    const std::string name = col.column;
    std::wstring v = Cell(row, qv::Utf8ToWide(name).c_str());
    if (name == "GoodsName" || name == "GoodsName2") v = WithoutLineFeeds(std::move(v));
    if (name == "GoodsNO") goodsNo = v;
    if (name == "GoodsName") goodsName = v;
    if (name == "SpecName") specName = v;
    if (name == "SpecBarcode") specBarcode = v;
    // A lower-case b marks a yes/no column: "bLarge" goes through YesFlag, while "Brand" stays
    // text. A new column whose name starts that way will be converted too.
    if (name.front() == 'b')
      values.emplace_back(ListImport::YesFlag(v));
    else
      values.emplace_back(v);
  }
  const std::wstring prefix = specBarcode + kS + goodsName + kS + specName + kS;
  if (goodsNo.empty()) return c.Refuse(prefix, L"货品编码不能为空");
  if (specBarcode.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  c.Accept(prefix, std::move(values));
}

// Built from the same array as the row values, which keeps the two in step.
std::vector<std::string> SpecImportColumns() {
  std::vector<std::string> columns;
  for (const SpecColumn& col : kSpecColumns) columns.push_back(col.column);
  return columns;
}

std::wstring SpecImportOwnHeadings() { return SpecHeadings(false); }

ImportMember SpecImport() {
  ImportMember m = OneTableMember(
      ListImport::ChooseHeadings(SpecHeadings(false), SpecHeadings(true)), L"GoodsNO,SpecBarcode",
      {L"商家编码", L"货品名称", L"规格名称", L"错误信息"}, "g_temp_import_goodsspec", SpecImportColumns());
  m.appendRow = AppendSpecImportRow;
  // The barcode pass runs first and deletes what it finds, so a row that matches a pack by both
  // barcode and goods number gets only the barcode message.
  m.afterSheet = [](ImportRunContext& c) {
    DropPackRows(
        c,
        "LEFT JOIN g_goods_goodsspec gs ON tmp.SpecBarcode=gs.SpecBarcode LEFT JOIN g_goods_goodslist g ON "
        "g.GoodsID=gs.GoodsID",
        L"该商家编码已存在对应组合装信息");
    DropPackRows(c, "LEFT JOIN  g_goods_goodslist g ON g.GoodsNO=tmp.GoodsNO",
                 L"该货品编号已存在对应组合装信息");
  };
  // The first argument is a database variable that takes the message, so this member sets
  // outputVariable and no resultColumns. :OperatorID takes the single entry of procedureValues,
  // the current user when the member is built.
  m.procedure = "call SP_IMPORT_GOODSSPEC (@ErrorMsg,:OperatorID)";
  m.procedureValues = {BasicTools::GetCurrentUserId()};
  m.outputVariable = true;
  // Empties the shared table so that this sheet's rows do not linger for the imports that use it
  // next.
  m.end = Truncate("g_temp_import_goodsspec");
  return m;
}

// --- Combination packs ----------------------------------------------------------------

void AppendFitGoodsImportRow(ImportRunContext& c, const ImportRow& row) {
  // The checks run in order and the first failure decides the message. A missing wholesale or item
  // price becomes "0.0000" before its check, while a missing member price is let through as empty.
  const std::wstring fitSpec = Cell(row, L"FitSpecBarcode"), fitName = Cell(row, L"FitName");
  const std::wstring detail = Cell(row, L"PriceDetail"), member = Cell(row, L"PriceMember");
  std::wstring wholesale = Cell(row, L"PriceWholesale"), price1 = Cell(row, L"Price1");
  const std::wstring prefix = fitSpec + kS + fitName + kS;
  auto plain = [](const std::wstring& t) { return BasicTools::IsDecimalText(t, false); };
  if (fitSpec.empty()) return c.Refuse(prefix, L"组合装商家编码为空!");
  if (fitName.empty()) return c.Refuse(prefix, L"组合装名称为空!");
  if (detail.empty()) return c.Refuse(prefix, L"组合装价格为空!");
  if (!plain(detail)) return c.Refuse(prefix, L"无效的零售价格!");
  if (wholesale.empty()) wholesale = L"0.0000";
  if (!plain(wholesale)) return c.Refuse(prefix, L"无效的批发价格!");
  if (!member.empty() && !plain(member)) return c.Refuse(prefix, L"无效的会员价格!");
  if (price1.empty()) price1 = L"0.0000";
  if (!plain(price1)) return c.Refuse(prefix, L"无效的单品价格!");
  // Only the exact cell 是 means a fixed price; an empty cell or any other text gives 0.
  const int fixed = Cell(row, L"bFixFlag") == L"是" ? 1 : 0;
  // Compares as numbers, since as text "12" would sort below "9.9". A fixed item at 12 in a pack
  // at 9.9 is refused; equal prices pass. The decimal checks must stay ahead of this line, because
  // PlainDecimal converts without checking.
  if (fixed && PlainDecimal(price1) > PlainDecimal(detail))
    return c.Refuse(prefix, L"固定价格的单品的价格不能高于组合装的零售价!");
  // The order is that of the columns in FitGoodsImport. The pack's code is both the third and the
  // eleventh value, for GoodsNO and SpecCode, and the item count is the twelfth, for Stock.
  c.Accept(prefix, {Cell(row, L"Brand"), Cell(row, L"ClassName"), fitSpec, fitName, detail, wholesale, member,
                    Cell(row, L"Remark"), Cell(row, L"SpecBarcode"), Cell(row, L"FitBarcode"), fitSpec,
                    Cell(row, L"GoodsCount"), price1, Cell(row, L"FitName2"), fixed});
}

// Reuses the goods table with another meaning: GoodsNO, GoodsName and Barcode describe the pack,
// SpecBarcode the item in it. A column added here needs a value at the same position in
// AppendFitGoodsImportRow.
ImportMember FitGoodsImport() {
  ImportMember m = OneTableMember(
      ListImport::ChooseHeadings(kFitHeadings, kFitHeadings),
      L"FitName,FitSpecBarcode,FitBarcode,PriceDetail,SpecBarcode,GoodsCount",
      {L"组合装编号", L"组合装名称", L"错误信息"}, "g_temp_import_goodsspec",
      {"Brand", "ClassName", "GoodsNO", "GoodsName", "PriceDetail", "PriceWholesale", "PriceMember", "Remark",
       "SpecBarcode", "Barcode", "SpecCode", "Stock", "Price1", "GoodsName2", "bFixFlag"});
  m.appendRow = AppendFitGoodsImportRow;
  m.procedure = "call SP_IMPORT_GOODSFIT (:OperatorID)";
  m.procedureValues = {BasicTools::GetCurrentUserId()};
  m.resultColumns = {"FitNo", "FitName", "ErrorMsg"};
  m.end = Truncate("g_temp_import_goodsspec");
  return m;
}

// --- Goods attributes -----------------------------------------------------------------

void AppendOuterCodeImportRow(ImportRunContext& c, const ImportRow& row) {
  // Trimmed before the check, so a merchant code of blanks counts as empty. An empty outer code is
  // accepted.
  const std::wstring spec = Trim(Cell(row, L"SpecBarcode")), outer = Trim(Cell(row, L"OuterCode"));
  const std::wstring prefix = spec + kS;
  if (spec.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  c.Accept(prefix, {spec, outer});
}

void AppendSalesGradeImportRow(ImportRunContext& c, const ImportRow& row) {
  // The points arrive under the key OuterCode, which is also the table column they are written to.
  const std::wstring spec = Trim(Cell(row, L"SpecBarcode")), points = Trim(Cell(row, L"OuterCode"));
  const std::wstring prefix = spec + kS;
  if (spec.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  // Comes before the conversion below, which needs a text that reads as a number.
  if (!decimal::IsDecimal(points)) return c.Refuse(prefix, L"无效的积分数字");
  // The decimal reader also takes "nan", "inf" and exponents: points are a count the
  // SKU's whole-number column must hold.
  const decimal value(points);
  // The limits are those of a signed 32-bit integer: 2147483647 passes, 2147483648 is refused.
  // Finiteness is tested first, so the comparisons see only real numbers.
  if (!value.IsFinite() || value > decimal(L"2147483647") || value < decimal(L"-2147483648"))
    return c.Refuse(prefix, L"无效的积分数字");
  // The trimmed text is passed on, not the parsed number, which served only for the range check.
  c.Accept(prefix, {spec, points});
}

// Both flags are 1 only for 是 after trimming, so an empty cell means neither default nor stopped.
// Price, goods number and remark go on as read.
void AppendProviderGoodsImportRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring provider = Trim(Cell(row, L"ProviderName")), spec = Trim(Cell(row, L"SpecBarcode"));
  const std::wstring prefix = provider + kS + spec + kS;
  if (provider.empty()) return c.Refuse(prefix, L"供应商不能为空");
  if (spec.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  const int isDefault = Trim(Cell(row, L"bDefault")) == L"是" ? 1 : 0;
  const int blocked = Trim(Cell(row, L"bBlockUp")) == L"是" ? 1 : 0;
  c.Accept(prefix, {provider, spec, Cell(row, L"Price"), isDefault, blocked, Cell(row, L"ProviderGoodsNO"),
                    Cell(row, L"Remark")});
}

// The warehouse name travels under the key OuterCode. Both cells must hold more than blanks.
void AppendGoodsWarehouseImportRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring goodsNo = Trim(Cell(row, L"GoodsNO")), warehouse = Trim(Cell(row, L"OuterCode"));
  const std::wstring prefix = goodsNo + kS;
  if (goodsNo.empty()) return c.Refuse(prefix, L"货品编号不能为空");
  if (warehouse.empty()) return c.Refuse(prefix, L"仓库名称为空");
  c.Accept(prefix, {goodsNo, warehouse});
}

// Borrows columns: Barcode holds the province, OuterCode the warehouse and bNegativeStock the
// forced-match flag. An empty province passes and still takes its cell in the prefix, so the
// message lands under the right caption.
void AppendGoodsWarehouseProvinceImportRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring spec = Trim(Cell(row, L"SpecBarcode")), province = Trim(Cell(row, L"Barcode"));
  const std::wstring warehouse = Trim(Cell(row, L"OuterCode"));
  const std::wstring prefix = spec + kS + province + kS;
  if (spec.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  if (warehouse.empty()) return c.Refuse(prefix, L"仓库名称不能为空");
  c.Accept(prefix, {spec, province, warehouse, ListImport::YesFlag(Trim(Cell(row, L"bNegativeStock")))});
}

namespace {

// Shared by the two imports that set one value per merchant code; they differ in headings,
// procedure and row function. `append` must accept exactly two values, the code first, to fit the
// two columns named here.
ImportMember SpecAttributeMember(const wchar_t* headings, const char* procedure,
                                 void (*append)(ImportRunContext&, const ImportRow&)) {
  ImportMember m = OneTableMember(headings, L"SpecBarcode,OuterCode", {L"商家编码", L"错误信息"},
                                  "g_temp_import_goodsspec", {"SpecBarCode", "OuterCode"});
  // Clears what an earlier import may have left in the shared table, so that its rows are not
  // taken for this sheet's.
  m.start = Truncate("g_temp_import_goodsspec");
  m.appendRow = append;
  m.procedure = procedure;
  m.resultColumns = {"SpecBarcode", "ErrorMsg"};
  m.progress = false;
  return m;
}

}  // namespace

ImportMember OuterCodeImport() {
  return SpecAttributeMember(L"(SpecBarcode,商家编码)(OuterCode,外部编码)", "call SP_IMPORT_OUTERCODE()",
                             AppendOuterCodeImportRow);
}

// The heading pair maps 销售积分 to OuterCode, so points use the same insert column as outer codes;
// the procedure called is what sets the two imports apart.
ImportMember SalesGradeImport() {
  return SpecAttributeMember(L"(SpecBarcode,商家编码)(OuterCode,销售积分)", "call SP_IMPORT_SALESGRADE()",
                             AppendSalesGradeImportRow);
}

// Uses a table of its own, whose seven columns stand in the order in which
// AppendProviderGoodsImportRow gives its values.
ImportMember ProviderGoodsImport() {
  ImportMember m = OneTableMember(
      L"(ProviderName,供应商姓名)(SpecBarcode,商家编码)(Price,进货价)(bDefault,是否是默认)(bBlockUp,是否停用)"
      L"(ProviderGoodsNO,供货商货品编号)(Remark,备注)",
      L"ProviderName,SpecBarcode", {L"供应商", L"商家编码", L"错误信息"}, "g_temp_import_goodsprovider",
      {"ProviderName", "SpecBarcode", "Price", "bDefault", "bBlockUp", "ProviderGoodsNO", "Remark"});
  m.appendRow = AppendProviderGoodsImportRow;
  m.procedure = "call SP_IMPORT_PROVIDERGOODS()";
  m.resultColumns = {"ProviderName", "SpecBarcode", "ErrorMsg"};
  return m;
}

// Keyed by goods number instead of merchant code, so it does not go through SpecAttributeMember,
// but it clears the shared table at the start in the same way.
ImportMember GoodsWarehouseImport() {
  ImportMember m =
      OneTableMember(L"(GoodsNO,货品编号)(OuterCode,出货仓库)", L"GoodsNO,OuterCode",
                     {L"货品编号", L"错误信息"}, "g_temp_import_goodsspec", {"GoodsNO", "OuterCode"});
  m.start = Truncate("g_temp_import_goodsspec");
  m.appendRow = AppendGoodsWarehouseImportRow;
  m.procedure = "call SP_IMPORT_GOODSWAREHOUSE()";
  m.resultColumns = {"SpecBarcode", "ErrorMsg"};
  m.progress = false;
  return m;
}

// The province is listed as a required heading although the row function lets an empty province
// cell pass. bNegativeStock is not listed as required.
ImportMember GoodsWarehouseProvinceImport() {
  ImportMember m =
      OneTableMember(L"(SpecBarcode,商家编码)(Barcode,省份)(OuterCode,出货仓库)(bNegativeStock,强制匹配)",
                     L"SpecBarcode,Barcode,OuterCode", {L"商家编码", L"省份", L"错误信息"},
                     "g_temp_import_goodsspec", {"SpecBarcode", "Barcode", "OuterCode", "bNegativeStock"});
  m.start = Truncate("g_temp_import_goodsspec");
  m.appendRow = AppendGoodsWarehouseProvinceImportRow;
  m.procedure = "call SP_IMPORT_GOODSWAREHOUSEPROVINCE()";
  m.resultColumns = {"SpecBarcode", "Province", "ErrorMsg"};
  m.progress = false;
  return m;
}

// Hands back how the import ended, which the functions here built on RunImport do not.
ListImport::ImportEnd ImportBarcodes(win::HWND parent) {
  return ListImport::RunImportTold(parent, BarcodeImport());
}
ListImport::ImportEnd ImportSnCodes(win::HWND parent) {
  return ListImport::RunImportTold(parent, SnCodeImport());
}
// The member is built on each call, so the user id in it is that of the current user at that
// moment.
void ImportSpecs(win::HWND parent) {
  ListImport::RunImport(parent, SpecImport());
}
void ImportFitGoods(win::HWND parent) {
  ListImport::RunImport(parent, FitGoodsImport());
}
void ImportOuterCodes(win::HWND parent) {
  ListImport::RunImport(parent, OuterCodeImport());
}
void ImportSalesGrades(win::HWND parent) {
  ListImport::RunImport(parent, SalesGradeImport());
}
ListImport::ImportEnd ImportProviderGoods(win::HWND parent) {
  return ListImport::RunImportTold(parent, ProviderGoodsImport());
}
void ImportGoodsWarehouses(win::HWND parent) {
  ListImport::RunImport(parent, GoodsWarehouseImport());
}
void ImportGoodsWarehouseProvinces(win::HWND parent) {
  ListImport::RunImport(parent, GoodsWarehouseProvinceImport());
}

namespace {
// These namespace-scope objects tie an entry id to its function while the program initialises,
// without a call from elsewhere in this code. Five of the nine imports are registered this way.
const ListImport::ImportEntryRegistration kSpecs(ListImport::kImportSpecs, &ImportSpecs);
const ListImport::ImportEntryRegistration kFit(ListImport::kImportFitGoods, &ImportFitGoods);
// The lambda drops the returned ImportEnd, giving a function without a result like ImportSpecs and
// ImportFitGoods above.
const ListImport::ImportEntryRegistration kBarcodes(ListImport::kImportBarcodes, [](win::HWND h) { ImportBarcodes(h); });
const ListImport::ImportEntryRegistration kProviders(ListImport::kImportProviderGoods,
                                                [](win::HWND h) { ImportProviderGoods(h); });
const ListImport::ImportEntryRegistration kSnCodes(ListImport::kImportSnCodes, [](win::HWND h) { ImportSnCodes(h); });
}  // namespace

}  // namespace GoodsUtils
