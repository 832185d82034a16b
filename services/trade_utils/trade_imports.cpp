#include "services/trade_utils/trade_imports.h"

#include "db/sql/statement_helpers.h"
#include "services/list_import/import_entries.h"

namespace TradeUtils {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

void AppendImportDrawbackRow(ImportRunContext& c, const ImportRow& row) {
  // No row is refused here and no cell is changed: the procedure names the orders it
  // cannot find. A refused batch's lines carry no key, hence the two empty cells.
  c.Accept(L"******", {Cell(row, L"TradeNO"), Cell(row, L"OperatorName"), Cell(row, L"DrawBackValue"),
                       Cell(row, L"CreateTime"), Cell(row, L"Reason"), Cell(row, L"Remark")});
}

ImportMember TradeDrawbackImport() {
  ImportMember m;
  m.headings = ListImport::ChooseHeadings(
      L"(TradeNO,订单编号)(OperatorName,退款负责人)(DrawBackValue,退款金额)(CreateTime,创建时间)(Reason,退款原因)"
      L"(Remark,退款备注)",
      L"(TradeNO,来源单号)(OperatorName,责任人)(DrawBackValue,支付金额)(CreateTime,创建时间)(Reason,退款原因)"
      L"(Remark,备注)");
  m.required = L"TradeNO,DrawBackValue";
  m.captions = {L"订单编号", L"单据编号", L"错误信息"};
  m.table = "g_temp_import_tradedrawback";
  m.columns = {"TradeNO", "OperatorName", "DrawBackValue", "CreateTime", "Reason", "Remark"};
  m.start = [](ImportRunContext& c) {
    ExecuteWithValues(c.Session(), "TRUNCATE TABLE g_temp_import_tradedrawback;");
  };
  m.appendRow = AppendImportDrawbackRow;
  m.procedure = "call SP_IMPORT_TRADEDRAWBACK(@ErrorMsg)";
  m.outputVariable = true;
  return m;
}

void ImportTradeDrawbacks(win::HWND parent) {
  ListImport::RunImport(parent, TradeDrawbackImport());
}

namespace {
const ListImport::ImportEntryRegistration kDrawbacks(ListImport::kImportTradeDrawbacks, &ImportTradeDrawbacks);
}  // namespace

}  // namespace TradeUtils
