/*
 * Describes three spreadsheet imports (orders, refunds, and waybill weights with postage) as
 * ImportMember values that ListImport::RunImport carries out. Each member names the headings, the
 * target table, a function that turns a sheet row into values, and the stored procedure that
 * processes the table. A row function passes a row on with Accept, reports it with Refuse, or
 * drops it by returning. Only the order import checks its rows closely and keeps state between
 * them, in a TradeImportChecks shared by all rows of one run.
 */
#include "services/trade_utils/trade_imports.h"

#include <soci/soci.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/common/dialogs.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/list_import/import_entries.h"

namespace TradeUtils {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

// Each pair ties a cell name to the heading in the sheet. The cell names must match TradeColumns,
// which is used to fetch the cells. AllTotal has no pair, as it is computed from another cell.
constexpr const wchar_t* kTradeOwnHeadings =
    L"(RegTime,登记时间)(TradeTime,交易时间)(PayTime, 付款时间)(ChkTime,审单时间)"
    L"(PrinterTime,打单时间)(StockOutTime,扫描时间)(SndTime, 发货时间)"
    L"(ChkOperatorName,审单员)(PackagerName,打包员)(PickerName,拣货员)"
    L"(SndOperatorName,发货人)(TradeStatusName, 当前状态)(TradeNO,订单编号)"
    L"(TradeNO2, 来源单号)(ShopName, 所在店铺)(TradeTypeName, 订单类别)(NickName, 客户网名)"
    L"(SndTo,收货人)(Province, 省份)(City,城市)(Town,区县)(Adr,地址)(Zip, 收货邮编)(Tel,电话)"
    L"(CustomerRemark, 买家留言)(Remark, 卖家备注)(AppendRemark,打印备注)"
    L"(Logistic, 物流公司)(PostCost, 邮资成本)(PostID, 物流单号)(ChargeTypeName, 结算方式)"
    L"(GoodsTotal, 货款合计)(RcvTotal, 实收金额)(TotalProfit, 毛利)"
    L"(FavourableTotal, 优惠金额)(WareHouseName, 仓库)(Weight, 重量)"
    L"(SalesmanName, 业务员)(TradeFromName, 订单来源)(GoodsName, 货品名称)"
    L"(GoodsNO, 货品编号)(SpecBarcode, 商家编码)(SpecName,规格名称)(SpecCode,规格码)"
    L"(SellCount, 卖出数量)(SellPrice,卖出价格)(SellDis, 货品折扣)(AccountName,结算账户)"
    L"(PostageTotal,应收邮资)(InvoiceTitle,发票抬头)(InvoiceContent,发票内容)"
    L"(ChargeID,支付单号)";
// The headings of another system's export; its one date column fills both times.
constexpr const wchar_t* kTradeCompetitorHeadings =
    L"(RegTime,制单日期)(TradeTime,制单日期)(PayTime, 拍单日期)(ChkTime,客审日期)"
    L"(PrinterTime,打单日期)(StockOutTime,扫描时间)(SndTime, 发货日期)"
    L"(ChkOperatorName,客审人)(PackagerName,打包员)(PickerName,拣货员)"
    L"(SndOperatorName,发货人)(TradeStatusName, 订单状态)(TradeNO,单据编号)"
    L"(TradeNO2, 来源单号)(ShopName, 店铺名称)(TradeTypeName, 订单类别)(NickName, 会员名称)"
    L"(SndTo,收货人)(Province, 省)(City,市)(Town,区县)(Adr,收货地址)(Zip, 收货邮编)(Tel,电话)"
    L"(CustomerRemark, 买家留言)(Remark, 卖家备注)(AppendRemark,打印备注)"
    L"(Logistic, 物流公司)(PostCost, 物流费用)(PostID, 物流单号)(ChargeTypeName, 付款方式)"
    L"(GoodsTotal, 货款合计)(RcvTotal, 订单支付总金额)(TotalProfit, 毛利)"
    L"(FavourableTotal, 让利金额)(WareHouseName, 仓库)(Weight, 重量)"
    L"(SalesmanName, 业务员)(TradeFromName, 订单来源)(GoodsName, 商品名称)"
    L"(GoodsNO, 商品代码)(SpecBarcode, 商家编码)(SpecName,规格名称)(SpecCode,规格码)"
    L"(SellCount, 数量)(SellPrice,实际单价)(SellDis, 折扣)(AccountName,结算账户)"
    L"(PostageTotal,应收邮资)(InvoiceTitle,发票抬头)(InvoiceContent,发票内容)"
    L"(ChargeID,支付单号)";

// The one list behind reading the cells, ordering the values and naming the table's columns. Since
// all three walk it, a value lands under its own column; a separate list in another order would
// shift them.
const std::vector<std::string>& TradeColumns() {
  // clang-format off
  static const std::vector<std::string> columns = {
      "RegTime",        "TradeTime",       "PayTime",       "ChkTime",      "PrinterTime",  "StockOutTime",
      "SndTime",        "ChkOperatorName", "PackagerName",  "PickerName",   "SndOperatorName",
      "TradeStatusName", "TradeNO",        "TradeNO2",      "ShopName",     "TradeTypeName", "NickName",
      "SndTo",          "Adr",             "Zip",           "Tel",          "CustomerRemark", "Remark",
      "AppendRemark",   "Logistic",        "PostCost",      "PostID",       "ChargeTypeName", "GoodsTotal",
      "AllTotal",       "RcvTotal",        "TotalProfit",   "Province",     "City",         "Town",
      "FavourableTotal", "WareHouseName",  "Weight",        "SalesmanName", "TradeFromName", "GoodsName",
      "GoodsNO",        "SpecBarcode",     "SpecName",      "SpecCode",     "SellCount",    "SellPrice",
      "SellDis",        "AccountName",     "PostageTotal",  "InvoiceTitle", "InvoiceContent", "ChargeID"};
  // clang-format on
  return columns;
}

// A row's status must equal one of these names exactly once its outer blanks are trimmed.
const wchar_t* const kTradeStatusNames[] = {L"待审核", L"已完成", L"交易失败"};

// Returns the first plan row's prefix, as the callback's false ends the reading. Without a plan
// row it stays empty, which turns the prefix check on order numbers off.
std::wstring ReadNumberingPrefix() {
  std::wstring prefix;
  ForEachRow(
      "SELECT PrefixStr FROM g_sys_noplan WHERE _TableName='g_trade_tradelist' AND _FieldName='TradeNO';",
      *CreateDbConnection(), [&](const soci::row& r) {
        prefix = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      });
  return prefix;
}

// The primary key on ImportPostID is what makes a repeated waybill number a duplicate on insert.
// TradeID is not among the imported columns and starts at 0.
constexpr const char* kCreatePostInfoTable =
    "CREATE TEMPORARY TABLE IF NOT EXISTS temp_trade_query_postinfo("
    "ImportPostID VARCHAR(100) NOT NULL DEFAULT '', ImportWeight decimal(19,4) NOT NULL DEFAULT 0, "
    "ImportPostage decimal(19,4) NOT NULL DEFAULT 0, TradeID INT(11) NOT NULL DEFAULT 0, "
    "PRIMARY KEY (ImportPostID), INDEX IDX_TradeID(TradeID))";

}  // namespace

// Works on a copy of the cells: shortens the remarks, runs the checks in order and stops at the
// first that fails, so a row gets at most one refusal. Only a row that passes them all reaches
// Accept.
void AppendImportTradeRow(ImportRunContext& c, TradeImportChecks& checks, const ImportRow& row) {
  ImportRow cells;
  // Gives every column an entry, if need be an empty one, so the later lookups by name find what
  // they ask for.
  for (const std::string& column : TradeColumns()) {
    const std::wstring name = qv::Utf8ToWide(column);
    cells[name] = Cell(row, name.c_str());
  }
  // The min matters because resize would also lengthen a short text: 600 characters are cut to
  // 512, while 20 stay 20.
  cells[L"CustomerRemark"].resize(std::min<std::size_t>(cells[L"CustomerRemark"].size(), 512));
  cells[L"AppendRemark"].resize(std::min<std::size_t>(cells[L"AppendRemark"].size(), 512));
  cells[L"Remark"].resize(std::min<std::size_t>(cells[L"Remark"].size(), 1024));
  const std::wstring& tradeNo = cells[L"TradeNO"];
  const std::wstring& specBarcode = cells[L"SpecBarcode"];
  // Three fields closed by "***", to which the message adds a fourth, in step with the four
  // captions in TradeImport. For order T1, goods Cup and code C9 this is "T1***Cup***C9***".
  const std::wstring prefix = tradeNo + L"***" + cells[L"GoodsName"] + L"***" + specBarcode + L"***";
  auto refuse = [&](const std::wstring& message) { c.Refuse(prefix, message); };

  if (specBarcode.empty()) return refuse(L"商家编码为空");
  if (tradeNo.empty()) return refuse(L"订单编号为空");
  // Without a numbering plan no imported number can clash with a generated one.
  if (!checks.prefix.empty() && tradeNo.starts_with(checks.prefix))
    return refuse(L"订单编号不允许以" + checks.prefix + L"开头,请进行修正");
  // Must come before the checks below, so that a warehouse or shop name of blanks only counts as
  // empty and a status with blanks around it is still recognised.
  for (const wchar_t* name : {L"WareHouseName", L"ShopName", L"SalesmanName", L"AccountName", L"PostageTotal",
                              L"InvoiceTitle", L"InvoiceContent", L"TradeStatusName"})
    cells[name] = Trim(cells[name]);
  if (cells[L"WareHouseName"].empty()) return refuse(L"仓库名称为空");
  if (cells[L"ShopName"].empty()) return refuse(L"店铺名称为空");
  const std::wstring& postage = cells[L"PostageTotal"];
  // Postage may be left out, but if present it must be a number.
  if (!postage.empty() && !decimal::IsDecimal(postage)) return refuse(L"无效的应收邮资");
  if (cells[L"SellCount"].empty()) return refuse(L"卖出数量为空");
  // An empty or unreadable discount does not refuse the row; it is replaced by 1.
  if (!decimal::IsDecimal(cells[L"SellDis"])) cells[L"SellDis"] = L"1";
  const std::wstring& status = cells[L"TradeStatusName"];
  if (std::find(std::begin(kTradeStatusNames), std::end(kTradeStatusNames), status) ==
      std::end(kTradeStatusNames))
    return refuse(L"订单状态不为待审核、已完成或交易失败");
  // Kept as the last check because a successful emplace claims the pair. If T1 with C9 is refused
  // earlier for an empty shop name, a later full row for T1 and C9 is still accepted, and only the
  // one after that is a duplicate.
  if (!checks.accepted.emplace(tradeNo, specBarcode).second)
    return refuse(L"同一个订单号，同一个商家编码.有多条，其卖出数量为：" + cells[L"SellCount"]);

  // "NO:123" becomes "123". The marks are removed wherever they occur in the text.
  for (const wchar_t* mark : {L"NO:", L"No:", L"no:"}) ReplaceAll(mark, L"", cells[L"PostID"]);
  // The sheet has no heading for AllTotal, so the received amount is used for it.
  cells[L"AllTotal"] = cells[L"RcvTotal"];
  db::SqlValues values;
  values.reserve(TradeColumns().size());
  // Follows the order of TradeColumns, which m.columns also uses.
  for (const std::string& column : TradeColumns()) values.emplace_back(cells[qv::Utf8ToWide(column)]);
  c.Accept(prefix, std::move(values));
}

ImportMember TradeImport() {
  // The row function stored in the member outlives this call and may be copied, so the checks are
  // held by a shared pointer. Every copy then sees the same accepted pairs. A new import builds a
  // new object and starts with no pairs.
  auto checks = std::make_shared<TradeImportChecks>();
  // Read once while the member is built, not for each row.
  checks->prefix = ReadNumberingPrefix();
  ImportMember m;
  m.headings = ListImport::ChooseHeadings(kTradeOwnHeadings, kTradeCompetitorHeadings);
  // TradeNO and SpecBarcode are also checked cell by cell in AppendImportTradeRow, with a message
  // for each; NickName, SndTo, Adr and Tel have no such check there.
  m.required = L"TradeNO,SpecBarcode,WareHouseName,ShopName,TradeStatusName,SellCount,NickName,SndTo,Adr,Tel";
  m.captions = {L"订单编号", L"错误内容1", L"错误内容2", L"错误信息"};
  m.table = "g_temp_import_trade";
  m.columns = TradeColumns();
  m.appendRow = [checks](ImportRunContext& c, const ImportRow& row) {
    AppendImportTradeRow(c, *checks, row);
  };
  m.procedure = "call SP_IMPORT_TRADE (:OperatorID)";
  m.procedureValues = {BasicTools::GetCurrentUserId()};
  // In the order of the captions above, so the procedure's errors line up with the refusals made
  // on the client.
  m.resultColumns = {"TradeNO", "GoodsName", "SpecBarcode", "ErrorMsg"};
  // After the procedure's rows are read: no statement may run while they are open.
  m.end = [](ImportRunContext& c) { ExecuteWithValues(c.Session(), "TRUNCATE TABLE g_temp_import_trade;"); };
  return m;
}

void ImportTrades(win::HWND parent) {
  const bool go =
      AskYesNo(L"雀洛管理系统", parent,
               L"注意：为避免后续异常情况发生，导入订单的订单编号不允许与系统自动生成的订单编号格式相同。"
               L"请确认无误后再继续操作！");
  // Done before the answer is looked at, so the parent gets the focus back after a "no" as well.
  // The parent may be null.
  if (parent) win::SetFocus(parent);
  if (!go) return;
  ListImport::RunImport(parent, TradeImport());
}

void AppendImportDrawbackRow(ImportRunContext& c, const ImportRow& row) {
  // No row is refused here and no cell is changed: the procedure names the orders it
  // cannot find. A refused batch's lines carry no key, hence the two empty cells.
  c.Accept(L"******", {Cell(row, L"TradeNO"), Cell(row, L"OperatorName"), Cell(row, L"DrawBackValue"),
                       Cell(row, L"CreateTime"), Cell(row, L"Reason"), Cell(row, L"Remark")});
}

ImportMember TradeDrawbackImport() {
  ImportMember m;
  // The two heading sets feed the same cells; in the second, TradeNO is taken from the source
  // order number.
  m.headings = ListImport::ChooseHeadings(
      L"(TradeNO,订单编号)(OperatorName,退款负责人)(DrawBackValue,退款金额)(CreateTime,创建时间)(Reason,退款原因)"
      L"(Remark,退款备注)",
      L"(TradeNO,来源单号)(OperatorName,责任人)(DrawBackValue,支付金额)(CreateTime,创建时间)(Reason,退款原因)"
      L"(Remark,备注)");
  m.required = L"TradeNO,DrawBackValue";
  m.captions = {L"订单编号", L"单据编号", L"错误信息"};
  m.table = "g_temp_import_tradedrawback";
  m.columns = {"TradeNO", "OperatorName", "DrawBackValue", "CreateTime", "Reason", "Remark"};
  // Empties the table before the rows go in, so rows left by an earlier run are not processed
  // again. The order import empties its table at the end instead.
  m.start = [](ImportRunContext& c) {
    ExecuteWithValues(c.Session(), "TRUNCATE TABLE g_temp_import_tradedrawback;");
  };
  m.appendRow = AppendImportDrawbackRow;
  m.procedure = "call SP_IMPORT_TRADEDRAWBACK(@ErrorMsg)";
  // The procedure reports through @ErrorMsg, which is why this member names no result columns.
  m.outputVariable = true;
  m.closeProgressLast = true;
  return m;
}

void ImportTradeDrawbacks(win::HWND parent) {
  ListImport::RunImport(parent, TradeDrawbackImport());
}

void AppendImportPostInfoRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring postId = Trim(Cell(row, L"ImportPostID"));
  // A row without a waybill number has nothing to update: skipped without a line.
  if (postId.empty()) return;
  // Text that is not a number, including an empty cell, becomes "0" and not a refusal. A row with
  // waybill P7, weight "abc" and postage "5" is accepted as P7, 0, 5.
  auto number = [&](const wchar_t* column) {
    std::wstring text = Trim(Cell(row, column));
    return decimal::IsDecimal(text) ? text : std::wstring(L"0");
  };
  // One key field before the message, matching the two captions of this import.
  c.Accept(postId + L"***", {postId, number(L"ImportWeight"), number(L"ImportPostage")});
}

ImportMember TradePostInfoImport() {
  ImportMember m;
  m.headings = L"(ImportPostID,物流单号)(ImportWeight,导入重量)(ImportPostage,导入资费)";
  m.required = L"ImportPostID,ImportWeight,ImportPostage";
  m.captions = {L"物流单号", L"错误信息"};
  m.table = "temp_trade_query_postinfo";
  m.columns = {"ImportPostID", "ImportWeight", "ImportPostage"};
  // A waybill number's first row counts.
  m.form.ignore = true;
  m.staged = false;
  // The table lives in the run's session only: made there, emptied of an earlier run.
  m.start = [](ImportRunContext& c) {
    // Creation has to come first, as the delete needs the table. On a session that already has it,
    // the create changes nothing and the delete removes the old rows.
    ExecuteWithValues(c.Session(), kCreatePostInfoTable);
    ExecuteWithValues(c.Session(), "DELETE FROM temp_trade_query_postinfo;");
  };
  m.appendRow = AppendImportPostInfoRow;
  m.procedure = "call SP_IMPORT_TRADEPOSTINFO()";
  m.resultColumns = {"PostID", "ErrorMsg"};
  m.closeProgressLast = true;
  return m;
}

void ImportTradePostInfo(win::HWND parent) {
  ListImport::RunImport(parent, TradePostInfoImport());
}

namespace {
// Constructing these objects during static initialisation registers each import function under its
// id. ImportTradePostInfo is not registered here and is called directly by name.
const ListImport::ImportEntryRegistration kTrades(ListImport::kImportTrades, &ImportTrades);
const ListImport::ImportEntryRegistration kDrawbacks(ListImport::kImportTradeDrawbacks, &ImportTradeDrawbacks);
}  // namespace

}  // namespace TradeUtils
