// The money services on the wire: each procedure wrapper's call and read-back with
// its values in order, the codes of a failing server, and the transactions the
// transfer, escrow reconciliation and freight undo own or join.
#include <functional>
#include <string>
#include <vector>

#include "services/basic_tools/current_user.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/settlement_bills.h"
#include "tests/services/stock_script_fixture.h"

namespace money_bills_test {
namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;
using qvtest::InCallerGuard;
using qvtest::RowOf;
using Req = qvtest::StockReq;
using Texts = std::vector<std::string>;

// Transaction statements are listed in the scripts like any other request, which is how the tests
// tell a commit from a rollback and see whose transaction it is.
const char kStart[] = "START TRANSACTION";
const char kCommit[] = "COMMIT";
const char kRollback[] = "ROLLBACK";

DtiValue I(long long v) {
  return qvtest::IntCell(v);
}
DtiValue S(std::string v) {
  return qvtest::TextCell(std::move(v));
}
// Results are compared as JSON text, so the set of fields counts too: insert_id appears for
// WriteDue and WriteInOut but not for the wrappers that read back only a code and a message.
std::string Show(const json::value& v) {
  return qvtest::ShowValue(v);
}
// Stands for a statement the server rejects outright, as opposed to a procedure that runs and
// returns a refusal code in its outputs.
DtiResultSet ServerError() {
  return DtiResultSet::Error(1146, "Table 'quorv.g_money_due' doesn't exist");
}

const char kDueCall[] =
    "call SP_MONEY_WRITE_DUE(@ResultCode, @ErrorMsg, @DueID, :CustomerType, :CustomerID, :OperationType, "
    ":OperationID, :Operator, :MoneyTotal, :Summary)";
// The procedures leave their outputs in session variables, so this second statement has to run on
// the same connection, straight after the call, before another call overwrites them.
const char kDueBack[] = "SELECT @ResultCode, @ErrorMsg, @DueID ;";
const char kInOutCall[] =
    "call SP_MONEY_WRITE_INOUT(@ResultCode, @ErrorMsg, @InOutID, :AccountID, :ShopID, :ItemID, "
    ":CustomerType,  "
    ":CustomerID, :Operator, :OperationType, :OperationID, :InOutType, :AmountIn, :AmountOut, :DueID, "
    ":Summary, "
    ":PayTime)";
const char kInOutBack[] = "SELECT @ResultCode, @ErrorMsg, @InOutID ;";
const char kPreCall[] =
    "CALL SP_MONEY_WRITE_PRECHARGE(@PRE_ResultCode, @Pre_ErrorMsg, :OperatorID, :DueID, :PreTotal, :Summary)";
const char kOtherPreCall[] =
    "CALL SP_MONEY_WRITE_OTHER_PRECHARGE(@PRE_ResultCode, @Pre_ErrorMsg, :OperatorID, :CustomerType, "
    ":CustomerID, :OperationType, :OperationID, :PreTotal, :Summary)";
// Shared by both pre-payment procedures. It selects no id, so their results carry only code and
// msg.
const char kPreBack[] = "SELECT @PRE_ResultCode, @Pre_ErrorMsg";
const char kChkCall[] = "call SP_MONEY_INOUT_CHK(@ResultCode, @ErrorMsg, :InOutID, :Operator)";
const char kChkBack[] = "SELECT @ResultCode, @ErrorMsg ;";
const char kTransferCall[] =
    "CALL SP_MONEY_TRANSFER(@ResultCode, @ErrorMsg, :AccountFrom, :AccountTo, :TransferMoney, :ItemName, "
    ":ShopID, :CustomerType, :CustomerID, :OperatorID, :Summary);";
// Differs from kChkBack only in having no blank before the semicolon. The approval reads back with
// kChkBack; the transfer, the write-offs and the freight undo use this one.
const char kBack2[] = "SELECT @ResultCode, @ErrorMsg;";
const char kDueOffCall[] =
    "CALL SP_MONEY_DUE_WRITEOFF(@ResultCode, @ErrorMsg, :DueID, :OperatorID, :Summary);";
const char kInOutOffCall[] =
    "CALL SP_MONEY_INOUT_WRITEOFF(@ResultCode, @ErrorMsg, :InOutID, :OperatorID, :Summary);";

class MoneyBillsTest : public qvtest::StockScriptTest {};

// In a script step, nullopt or left-out texts mean the bound values are not compared: the failing
// due still binds its seven values, but only its error matters. The same amount is bound
// differently by wrapper: 12.5 goes out as "=1:12.5" from WriteDue, "=1:12.5000" from WriteInOut
// and "=8:12.5" from WritePreCharge.
TEST_F(MoneyBillsTest, WrappersSendTheirCallThenReadTheOutputsBack) {
  struct Case {
    const char* what;
    std::function<MoneyUtils::MoneyResult()> call;
    std::vector<Req> reqs;
    std::string expected;
  };
  // Built from text so that the amount is exactly 12.5. The case lambdas capture it by reference,
  // so it has to outlive the loop below.
  const decimal d125("12.5");
  const Case cases[] = {
      {"a due sends its total with all its digits",
       [&] { return MoneyUtils::WriteDue(2, 15, 7, 0, 7, d125, L"期初"); },
       {{kDueCall, Texts{"=3:2", "=3:15", "=3:7", "=3:0", "=3:7", "=1:12.5", "=1:期初"}},
        {kDueBack, Texts{}, RowOf({I(0), S(""), I(5601)})}},
       R"({"insert_id":5601,"code":0,"msg":""})"},
      {"a receipt sends amounts with four decimals and an empty pay time",
       [&] {
         // Thirteen arguments fill fourteen placeholders: the last one, PayTime, is not passed and
         // goes out empty. 5501 is both the account, in first place, and the due, just before the
         // summary. The procedure's refusal, code 4, reaches the caller unchanged with insert_id
         // 0.
         return MoneyUtils::WriteInOut(5501, 1, 9, 2, 15, 7, 1, 33, 1, d125, decimal(0), 5501, L"收款");
       },
       {{kInOutCall, Texts{"=3:5501", "=3:1", "=3:9", "=3:2", "=3:15", "=3:7", "=3:1", "=3:33", "=3:1",
                           "=1:12.5000", "=1:0.0000", "=3:5501", "=1:收款", "=1:"}},
        {kInOutBack, Texts{}, RowOf({I(4), S("应收应付单不存在或不是待结算状态"), I(0)})}},
       R"({"insert_id":0,"code":4,"msg":"应收应付单不存在或不是待结算状态"})"},
      {"a pre-payment binds its amount as a decimal",
       [&] { return MoneyUtils::WritePreCharge(7, 5501, d125, L"预存款"); },
       {{kPreCall, Texts{"=3:7", "=3:5501", "=8:12.5", "=1:预存款"}},
        {kPreBack, Texts{}, RowOf({I(0), S("")})}},
       R"({"code":0,"msg":""})"},
      {"another pre-payment books other income of no operation",
       [&] { return MoneyUtils::WriteOtherPreCharge(7, 1, 3, decimal("-20"), L"预付"); },
       {{kOtherPreCall, Texts{"=3:7", "=3:1", "=3:3", "=3:8", "=3:0", "=8:-20", "=1:预付"}},
        {kPreBack, Texts{}, RowOf({I(1), S("往来单位不存在")})}},
       R"({"code":1,"msg":"往来单位不存在"})"},
      {"an approval",
       [&] { return MoneyUtils::CheckInOut(5501, 7); },
       {{kChkCall, Texts{"=3:5501", "=3:7"}}, {kChkBack, Texts{}, RowOf({I(0), S("")})}},
       R"({"code":0,"msg":""})"},
      {"a due write-off",
       [&] { return MoneyUtils::WriteOffDue(5502, 7, L"核销"); },
       {{kDueOffCall, Texts{"=3:5502", "=3:7", "=1:核销"}}, {kBack2, Texts{}, RowOf({I(2), S("已核销")})}},
       R"({"code":2,"msg":"已核销"})"},
      {"a receipt write-off",
       [&] { return MoneyUtils::WriteOffInOut(5504, 7, L"错账"); },
       {{kInOutOffCall, Texts{"=3:5504", "=3:7", "=1:错账"}}, {kBack2, Texts{}, RowOf({I(0), S("")})}},
       R"({"code":0,"msg":""})"},
      // A failing server: the wrapper's own code, whichever statement failed.
      {"a due on a failing server",
       [&] { return MoneyUtils::WriteDue(2, 15, 7, 0, 7, d125, L"期初"); },
       {{kDueCall, std::nullopt, ServerError()}},
       R"({"code":-99,"msg":"执行发生异常!"})"},
      {"a receipt whose read-back fails",
       [&] { return MoneyUtils::WriteInOut(1, 0, 0, 2, 1, 7, 1, 1, 1, d125, decimal(0), 0, L""); },
       {{kInOutCall}, {kInOutBack, std::nullopt, ServerError()}},
       R"({"code":-99,"msg":"执行发生异常!"})"},
      {"a pre-payment on a failing server",
       [&] { return MoneyUtils::WritePreCharge(7, 1, d125, L""); },
       {{kPreCall, std::nullopt, ServerError()}},
       R"({"code":-99,"msg":"操作发送异常!"})"},
      {"a due write-off on a failing server",
       [&] { return MoneyUtils::WriteOffDue(1, 7, L""); },
       {{kDueOffCall, std::nullopt, ServerError()}},
       R"({"code":-10,"msg":"核销应收应付单发生异常,核销失败!"})"},
      {"a receipt write-off on a failing server",
       [&] { return MoneyUtils::WriteOffInOut(1, 7, L""); },
       {{kInOutOffCall}, {kBack2, std::nullopt, ServerError()}},
       R"({"code":-10,"msg":"核销收支单发生异常,核销失败!"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoneyUtils::MoneyResult got;
    // The cases with a server error also check that no exception leaves the wrapper. Its own code
    // comes back instead, -99 for bookings and -10 for write-offs, whether the call or the
    // read-back failed.
    Run([&] { got = c.call(); }, c.reqs);
    EXPECT_EQ(Show(got), c.expected);
  }
}

// The result code alone does not say whether anything was rolled back. On its own, a transfer
// refused with code 5 rolls back; inside a caller's transaction it returns the same code 5 and
// leaves the decision to the caller.
TEST_F(MoneyBillsTest, TransferOwnsItsTransactionUnlessTheCallerHoldsOne) {
  // TransferBetweenAccounts takes no operator, so it depends on the current user being set first.
  // User 9 shows up twice in the bound values, as CustomerID with CustomerType 4 and as
  // OperatorID.
  CurrentUserRecord u;
  u.UID = 9;
  BasicTools::SetCurrentUser(u);
  const Texts values{"=3:5501", "=3:5502", "=8:30", "=1:内部转账", "=3:0", "=3:4", "=3:9", "=3:9", "=1:调拨"};
  // The returned closure writes through a reference to the caller's result, so that result must
  // still exist when Run plays the script.
  auto transfer = [](MoneyUtils::MoneyResult& out) {
    return [&out] { out = MoneyUtils::TransferBetweenAccounts(5501, 5502, decimal(30), L"调拨"); };
  };
  struct Case {
    const char* what;
    // When true, the START TRANSACTION and COMMIT in the script belong to the surrounding guard.
    // There is a single pair, so the transfer opened no transaction of its own, and the guard
    // commits even though the transfer was refused: a caller has to look at the code.
    bool inCallerGuard;
    std::vector<Req> reqs;
    std::string expected;
  };
  const Case cases[] = {
      {"done: committed",
       false,
       {{kStart}, {kTransferCall, values}, {kBack2, Texts{}, RowOf({I(0), S("")})}, {kCommit}},
       R"({"code":0,"msg":""})"},
      {"refused: rolled back with the procedure's words",
       false,
       {{kStart},
        {kTransferCall, values},
        {kBack2, Texts{}, RowOf({I(5), S("转出账户余额不足")})},
        {kRollback}},
       R"({"code":5,"msg":"转出账户余额不足"})"},
      {"a failing server: rolled back",
       false,
       {{kStart}, {kTransferCall, values, ServerError()}, {kRollback}},
       R"({"code":-99,"msg":"执行发生异常!"})"},
      {"inside a caller's transaction a refusal leaves it to the caller",
       true,
       {{kStart},
        {kTransferCall, values},
        {kBack2, Texts{}, RowOf({I(5), S("转出账户余额不足")})},
        {kCommit}},
       R"({"code":5,"msg":"转出账户余额不足"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoneyUtils::MoneyResult got;
    Run(c.inCallerGuard ? InCallerGuard(transfer(got)) : transfer(got), c.reqs);
    EXPECT_EQ(Show(got), c.expected);
  }
}

// FOR UPDATE keeps the bill locked until the transaction ends, so two operators cannot both find
// it open and book the income twice.
const char kAgentRead[] =
    "SELECT TradeID, ChargeOperator, ShopID, AccountID, CustomerID, RcvTotal, TradeNO2, Summary, CreateTime, "
    "CurStatus, BackValue  FROM g_money_agent WHERE AgentID=:AgentID FOR UPDATE";
const char kApiSum[] = "SELECT SUM(TotalMoney) from g_api_tradelist WHERE TradeID=:TradeID";
const char kItem[] = "SELECT FN_GET_MONEY_ITEMID(:ItemName, :InOrOut)";
const char kTradeNo[] = "SELECT TradeNo FROM g_trade_tradelist WHERE TradeID=:TradeID ;";
// CONCAT returns NULL if any part is NULL, so without IFNULL a bill that has no summary yet would
// lose the appended text.
const char kAgentCharged[] =
    "UPDATE g_money_agent SET ChargeTime=NOW(), ChargeOperator=:Operator, CurStatus=:Status, "
    "Summary=CONCAT(IFNULL(Summary, ''), ';', :AppendSummary) WHERE AgentID=:AgentID";

// The cells follow the column order of kAgentRead and must change with it: trade 22, shop 1,
// account 5502, customer 2, and further on the amount, TradeNO2 and the status. Status 1 is a
// reconciled bill and 2 a cancelled one; both are turned away before any money is compared.
DtiResultSet AgentRow(const char* tradeNo2, int status = 0, const char* rcv = "99.99") {
  return RowOf(
      {I(22), S(""), I(1), I(5502), I(2), DtiValue::Str(rcv, 3), S(tradeNo2), S(""), S(""), I(status), I(0)});
}

TEST_F(MoneyBillsTest, EscrowReconciliationComparesUnlessForcedAndKeepsARefusedBillOpen) {
  // The booking is put together from earlier answers: account 5502, shop 1, customer 2 and trade
  // 22 come from the bill's row, item 5501 from the item lookup, and QT001 in the summary from the
  // trade lookup. The 99.99 received goes out as 99.9900.
  const std::vector<Req> inOutDone = {
      {kInOutCall, Texts{"=3:5502", "=3:1", "=3:5501", "=3:2", "=3:2", "=3:7", "=3:1", "=3:22", "=3:3",
                         "=1:99.9900", "=1:0.0000", "=3:0", "=1:担保交易审核建单:QT001", "=1:"}},
      {kInOutBack, Texts{}, RowOf({I(0), S(""), I(5601)})}};
  // Both lookups come before the booking because their answers are bound into it.
  const std::vector<Req> lookups = {{kItem, Texts{"=1:销售收款", "=3:0"}, RowOf({I(5501)})},
                                    {kTradeNo, Texts{"=3:22"}, RowOf({S("QT001")})}};
  struct Case {
    const char* what;
    int agentId;
    bool force;
    std::vector<Req> reqs;
    std::string expected;
  };
  // The bill is read under its lock inside the booking's transaction.
  std::vector<Req> forced = {{kStart}, {kAgentRead, Texts{"=3:5502"}, AgentRow("TB5502001")}};
  for (const Req& r : lookups) forced.push_back(r);
  for (const Req& r : inOutDone) forced.push_back(r);
  // The bill is marked only after the income bill succeeded, and before the commit, so the two are
  // kept or dropped together. Operator 7 and status 1 are written.
  forced.push_back({kAgentCharged, Texts{"=3:7", "=3:1", "=1:", "=3:5502"}});
  forced.push_back({kCommit});

  // Same steps up to the booking, then a rollback with no kAgentCharged in between: the bill stays
  // open and can be reconciled again later. No platform sum is asked here, although the case runs
  // unforced.
  std::vector<Req> refused = {{kStart}, {kAgentRead, Texts{"=3:5502"}, AgentRow("")}};
  for (const Req& r : lookups) refused.push_back(r);
  refused.push_back({kInOutCall});
  refused.push_back({kInOutBack, Texts{}, RowOf({I(1), S("账户不存在或已停用"), I(0)})});
  refused.push_back({kRollback});

  // A missing id is refused before a transaction is opened; the other refusals roll back, which
  // also releases the row lock. One cent, 100.00 against 99.99, is enough to stop an unforced run.
  // Code -1 stands for both a missing id and a cancelled bill, so only the message tells them
  // apart. The booking's own code 1 is replaced by -6, with its words kept after the prefix.
  const Case cases[] = {
      {"no id", 0, false, {}, R"({"code":-1,"msg":"无效的担保交易单号!"})"},
      {"platform orders of 100.00 against 99.99",
       5502,
       false,
       {{kStart},
        {kAgentRead, Texts{"=3:5502"}, AgentRow("TB5502001")},
        {kApiSum, Texts{"=3:22"}, RowOf({DtiValue::Str("100.00", 3)})},
        {kRollback}},
       "{\"code\":-5,\"msg\":\"本地金额与平台抓单金额不等,核对确认无误后\\n可使用强制审核进行对账操作!\"}"},
      {"forced past the comparison", 5502, true, forced, R"({"code":0,"msg":"担保交易单审核成功!"})"},
      {"the income bill refused: rolled back, the bill not touched", 5502, false, refused,
       "{\"code\":-6,\"msg\":\"担保交易对账建收支单失败\\n失败原因:账户不存在或已停用\"}"},
      {"cancelled",
       5502,
       false,
       {{kStart}, {kAgentRead, std::nullopt, AgentRow("", 2)}, {kRollback}},
       R"({"code":-1,"msg":"该单为已取消单,无法进行结算!"})"},
      {"reconciled",
       5502,
       false,
       {{kStart}, {kAgentRead, std::nullopt, AgentRow("", 1)}, {kRollback}},
       R"({"code":-2,"msg":"该单为已结算单,无需再次进行结算!"})"},
      {"no such bill",
       5599,
       false,
       {{kStart}, {kAgentRead, std::nullopt, RowOf({})}, {kRollback}},
       R"({"code":-3,"msg":"无效的状态!"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoneyUtils::MoneyResult got;
    Run([&] { got = MoneyUtils::ChargeAgentTrade(c.agentId, 7, c.force); }, c.reqs);
    EXPECT_EQ(Show(got), c.expected);
  }
}

// The left join still finds a settlement that has no due, and IFNULL then reports the due's status
// as 0, the same as for an open due. Only the DueID of 0 tells the two apart, which is why it is
// refused separately.
const char kUndoRead[] =
    "SELECT mp.CurStatus,mp.DueID,IFNULL(md.CurStatus,0) FROM g_money_postagecharge mp LEFT JOIN g_money_due "
    "md ON "
    "mp.DueID=md.DueID WHERE ChargeID=:ChargeID FOR UPDATE ;";
// The placeholder is named InOutID but receives the due's id, 5507 in the cases below. The server
// supplies the operator itself through FN_CUR_USER_ID(), so just two values are bound.
const char kUndoWriteOff[] =
    "CALL I_MONEY_DUE_WRITEOFF(@ResultCode, @ErrorMsg, :InOutID, FN_CUR_USER_ID(), :Summary);";
const char kPostageReopen[] =
    "UPDATE g_money_postagecharge SET CurStatus=:CurStatus, Summary=CONCAT(IFNULL(Summary, ''), ';', "
    ":AppendSummary) WHERE ChargeID=:ChargeID ";

// The due's status decides the path: 0 is written off first, 2 is already cancelled and skips
// straight to reopening. Write-off and reopening share one transaction, so a settlement is never
// open again while its due still stands.
TEST_F(MoneyBillsTest, UndoingAFreightSettlementWritesOffItsDueAndReopensTogether) {
  struct Case {
    const char* what;
    int chargeId;
    std::vector<Req> reqs;
    std::string expected;
  };
  // The summary joins the caller's reason, 退回, with the fixed words 撤销结算. Status 0 makes the
  // settlement pending again.
  const Texts reopen{"=3:0", "=1:退回撤销结算", "=3:5502"};
  // A refused write-off hands the procedure's own code and message through, here 2, unlike the
  // escrow reconciliation, which puts its own code in front. A settlement that is open, has no due
  // or does not exist is refused after the locked read and ends in a rollback; without an id
  // nothing is sent.
  const Case cases[] = {
      {"settled with an open due",
       5502,
       {{kStart},
        {kUndoRead, Texts{"=3:5502"}, RowOf({I(1), I(5507), I(0)})},
        {kUndoWriteOff, Texts{"=3:5507", "=1:物流单撤销已结算状态"}},
        {kBack2, Texts{}, RowOf({I(0), S("")})},
        {kPostageReopen, reopen},
        {kCommit}},
       R"({"code":0,"msg":"撤销成功!"})"},
      {"its due already cancelled: only reopened",
       5502,
       {{kStart},
        {kUndoRead, std::nullopt, RowOf({I(1), I(5508), I(2)})},
        {kPostageReopen, reopen},
        {kCommit}},
       R"({"code":0,"msg":"撤销成功!"})"},
      {"the write-off refused: nothing reopened",
       5502,
       {{kStart},
        {kUndoRead, std::nullopt, RowOf({I(1), I(5507), I(0)})},
        {kUndoWriteOff},
        {kBack2, Texts{}, RowOf({I(2), S("应收应付单已取消或已核销")})},
        {kRollback}},
       R"({"code":2,"msg":"应收应付单已取消或已核销"})"},
      {"open",
       5501,
       {{kStart}, {kUndoRead, std::nullopt, RowOf({I(0), I(0), I(0)})}, {kRollback}},
       R"({"code":-3,"msg":"该单为待结算单!"})"},
      {"settled without a due",
       5501,
       {{kStart}, {kUndoRead, std::nullopt, RowOf({I(1), I(0), I(0)})}, {kRollback}},
       R"({"code":-2,"msg":"无效的账款单号!"})"},
      {"missing",
       5599,
       {{kStart}, {kUndoRead, std::nullopt, RowOf({})}, {kRollback}},
       R"({"code":-2,"msg":"无效的状态!"})"},
      {"no id", 0, {}, R"({"code":-1,"msg":"无效的的邮资结算单号!"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoneyUtils::MoneyResult got;
    Run([&] { got = MoneyUtils::UndoPostageSettlement(c.chargeId, L"退回"); }, c.reqs);
    EXPECT_EQ(Show(got), c.expected);
  }
}

}  // namespace
}  // namespace money_bills_test
