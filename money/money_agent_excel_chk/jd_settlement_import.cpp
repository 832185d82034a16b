/*
 * Describes a settlement sheet import that gathers rows in a temporary table and has a stored
 * procedure reconcile them. Member fills in the headings, column mapping and callbacks for the
 * import to run: start prepares the table, appendRow checks a row, and end fetches the success
 * count and drops the table. A shared Outcome carries the counts from these callbacks to the
 * closing message. The statements here use the import's session, since a temporary table and
 * @P_SuccessCount exist only on their own connection.
 */
#include "money/money_agent_excel_chk/jd_settlement_import.h"

#include <soci/soci.h>

#include <vector>

#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"

namespace jd_settlement {

namespace {

// Sheet fields in the table's column order after the order number.
constexpr const wchar_t* kAmountFields[] = {L"AllTotal", L"CxMoney",    L"MjMoney",    L"JqMoney",
                                            L"DqMoney",  L"GoodsTotal", L"Commission", L"ChkableTotal"};

void AppendSettlementRow(ListImport::ImportRunContext& c, Outcome& outcome,
                         const ListImport::ImportRow& row) {
  // Counted before any check, so a refused row is part of the total and shows up among the
  // failures in Summary.
  ++outcome.rows;
  const std::wstring tradeNo = Trim(ListImport::Cell(row, L"TradeNO2"));
  const std::wstring prefix = tradeNo + L"***";
  db::SqlValues values{db::SqlValue(qv::WideToUtf8(tradeNo))};
  for (const wchar_t* field : kAmountFields) {
    const std::wstring text = Trim(ListImport::Cell(row, field));
    // An amount that is no number would reconcile the order against 0; an empty one is 0.
    const std::optional<decimal> amount = text.empty() ? decimal() : ListImport::ImportNumber(text, true);
    // One bad amount refuses the whole row; the values collected so far are dropped and nothing
    // reaches the table.
    if (!amount) return c.Refuse(prefix, L"金额格式不正确");
    values.push_back(db::SqlValue(*amount));
  }
  c.Accept(prefix, std::move(values));
}

}  // namespace

// The three lambdas that need the outcome hold copies of the shared pointer, so it outlives this
// call.
ListImport::ImportMember Member(int shop, bool force, int operatorId, std::shared_ptr<Outcome> outcome) {
  ListImport::ImportMember m;
  m.headings =
      L"(TradeTime, 下单时间)(OverTime, 完成时间)(TradeNO2, 订单编号)(AllTotal, 订单总金额)(CxMoney, "
      L"商家促销金额)(MjMoney, 满减优惠金额)(JqMoney, 店铺京券金额)(DqMoney, 店铺东券金额)(GoodsTotal, "
      L"货款)(Commission, 佣金)(ChkableTotal, 应结货款)";
  // The four discount amounts are not required; an empty one is stored as 0.
  m.required = L"TradeNO2,AllTotal,GoodsTotal,Commission,ChkableTotal";
  m.captions = {L"Excel订单编号", L"失败原因"};
  m.errorTitle = L"Excel导入对账失败列表";
  m.table = kImportTable;
  // Matched by position with the order number followed by kAmountFields, so AllTotal lands in
  // TradeTotal and ChkableTotal in ChkableMoney. Reordering one list means reordering the other.
  m.columns = {"TradeNO2", "TradeTotal", "CxMoney",    "MjMoney",     "JqMoney",
               "DqMoney",  "GoodsTotal", "Commission", "ChkableMoney"};
  // The dialog's own temporary table: emptied of an earlier run's rows whose drop was lost.
  m.staged = false;
  m.start = [](ListImport::ImportRunContext& c) {
    // Creation must come first, as the DELETE fails without a table.
    ExecuteWithValues(c.Session(), kCreateStaging);
    ExecuteWithValues(c.Session(), "DELETE FROM g_tmp_jd_over_money_import;");
  };
  m.appendRow = [outcome](ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
    AppendSettlementRow(c, *outcome, row);
  };
  m.procedure = "CALL SP_MONEY_JD_OVER_IMPORT(@P_SuccessCount, :ShopID, :bForceChk, :OperatorID)";
  m.procedureValues = {db::SqlValue(shop), db::SqlValue(force ? 1 : 0), db::SqlValue(operatorId)};
  m.resultColumns = {"TradeNO2", "ErrorMsg"};
  m.end = [outcome](ListImport::ImportRunContext& c) {
    // Reads the variable the procedure call names as its first argument, on the same session.
    ForEachRow("SELECT @P_SuccessCount;", c.Session(), [&](const soci::row& r) {
      outcome->reconciled = static_cast<int>(db::CellInt(r, 0));
      return false;
    });
    ExecuteWithValues(c.Session(), kDropStaging);
  };
  m.progressText = L"正在处理导入数据...";
  m.failedText = L"处理导入数据异常!";
  m.listOnFailure = true;
  m.doneMessage = [outcome](const ListImport::ImportRunContext&) {
    return Summary(outcome->rows, outcome->reconciled);
  };
  return m;
}

// Failures are derived, not counted: 10 rows with 7 reconciled report 3, whether refused while
// reading or by the procedure.
std::wstring Summary(int rows, int reconciled) {
  return L"共导入对账数据 " + std::to_wstring(rows) + L"条 \r对账成功 " + std::to_wstring(reconciled) +
         L" 条 \r失败 " + std::to_wstring(rows - reconciled) + L" 条";
}

}  // namespace jd_settlement
