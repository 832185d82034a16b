#include "services/money_utils/settlement_bills.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/money_utils/money_bills.h"

namespace MoneyUtils {

namespace {

struct MoneyAgentBill {
  bool found = false;
  int tradeId = 0, shopId = 0, accountId = 0, customerId = 0, status = -1;
  decimal rcvTotal;
  std::string tradeNo2;
};

// Read under a row lock held to the caller's update, in its transaction: two users
// reconciling (or one cancelling) the same bill at once would otherwise both see it
// open, and the bill would be booked twice or cancelled with its income kept.
MoneyAgentBill LockMoneyAgentBill(soci::session& s, int agentId) {
  MoneyAgentBill b;
  // TradeID, ChargeOperator, ShopID, AccountID, CustomerID, RcvTotal, TradeNO2, Summary, CreateTime,
  // CurStatus
  ForEachRow(ResolveSql("money_agent_record_all") + " FOR UPDATE", s,
             [&](const soci::row& r) {
               b.found = true;
               b.tradeId = static_cast<int>(db::CellInt(r, 0));
               b.shopId = static_cast<int>(db::CellInt(r, 2));
               b.accountId = static_cast<int>(db::CellInt(r, 3));
               b.customerId = static_cast<int>(db::CellInt(r, 4));
               b.rcvTotal = decimal(db::CellText(r, 5));
               b.tradeNo2 = db::CellText(r, 6);
               b.status = static_cast<int>(db::CellInt(r, 9, -1));
               return false;
             },
             {agentId});
  return b;
}

void MoneyRollbackQuietly(CTransactionGuard& guard) {
  try {
    guard.Rollback();
  } catch (const std::exception&) {
  }
}

struct MoneySettleBillTable {
  const char* statusSql;
  const char* cancelKey;
};

MoneyResult CancelMoneySettleBill(const MoneySettleBillTable& t, int chargeId, const std::wstring& summary) {
  if (chargeId <= 0) return MakeMoneyResult(-1, L"无效的的邮资结算单号!");
  soci::session& s = *CreateDbConnection();
  // The state is read under a row lock held to the update: a settlement committing in
  // between would otherwise be overwritten by the cancel.
  CTransactionGuard guard(&s);
  int status = -1;
  ForEachRow(t.statusSql, s,
             [&](const soci::row& r) {
               status = static_cast<int>(db::CellInt(r, 0, -1));
               return false;
             },
             {chargeId});
  if (status == kSettleCancelled) return MakeMoneyResult(-1, L"该单为已取消单,无需再进行取消!");
  if (status == kSettleDone) return MakeMoneyResult(-2, L"该单为已结算单,无法进行取消操作!");
  if (status != kSettleOpen) return MakeMoneyResult(-3, L"无效的状态!");
  ExecuteWithValues(s, ResolveSql(t.cancelKey),
                    {static_cast<int>(kSettleCancelled), summary + L"[已取消]", chargeId});
  guard.Commit();
  return MakeMoneyResult(0, L"取消成功!");
}

const MoneySettleBillTable kMoneyPostageBills{
    "SELECT CurStatus FROM g_money_postagecharge WHERE ChargeID=:ChargeID FOR UPDATE ;",
    "money_update_postage_status_cancel"};
const MoneySettleBillTable kMoneyCodBills{"SELECT CurStatus FROM g_money_codlist WHERE ChargeID=:ChargeID FOR UPDATE ;",
                                          "money_update_cod_status_cancel"};

}  // namespace

MoneyResult ChargeAgentTrade(int agentId, int operatorId, bool force) {
  if (agentId <= 0) return MakeMoneyResult(-1, L"无效的担保交易单号!");
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  const MoneyAgentBill b = LockMoneyAgentBill(s, agentId);
  if (b.status == kAgentCancelled) return MakeMoneyResult(-1, L"该单为已取消单,无法进行结算!");
  if (b.status == kAgentReconciled) return MakeMoneyResult(-2, L"该单为已结算单,无需再次进行结算!");
  if (b.status != kAgentOpen) return MakeMoneyResult(-3, L"无效的状态!");
  if (b.accountId < 1) return MakeMoneyResult(-4, L"无效的账户!");
  if (!force && !b.tradeNo2.empty()) {
    decimal platformTotal;
    ForEachRow("SELECT SUM(TotalMoney) from g_api_tradelist WHERE TradeID=:TradeID", s,
               [&](const soci::row& r) {
                 platformTotal = decimal(db::CellText(r, 0));
                 return false;
               },
               {b.tradeId});
    if (platformTotal != b.rcvTotal)
      return MakeMoneyResult(-5, L"本地金额与平台抓单金额不等,核对确认无误后\n可使用强制审核进行对账操作!");
  }
  try {
    const int itemId = GetMoneyItemId(L"销售收款", 0);
    std::wstring tradeNo;
    ForEachRow("SELECT TradeNo FROM g_trade_tradelist WHERE TradeID=:TradeID ;", s,
               [&](const soci::row& r) {
                 tradeNo = qv::Utf8ToWide(db::CellText(r, 0));
                 return false;
               },
               {b.tradeId});
    const MoneyResult in = WriteInOut(b.accountId, b.shopId, itemId, kCustomerCustomer, b.customerId,
                                      operatorId, kOpSalesDelivery, b.tradeId, kInOutOtherIncome, b.rcvTotal,
                                      decimal(0), 0, L"担保交易审核建单:" + tradeNo);
    if (ResultCode(in) != 0) {
      guard.Rollback();
      return MakeMoneyResult(-6, L"担保交易对账建收支单失败\n失败原因:" + ResultMsg(in));
    }
    ExecuteWithValues(s, ResolveSql("money_update_agent_status_charge"),
                      {operatorId, static_cast<int>(kAgentReconciled), std::wstring(), agentId});
    guard.Commit();
    return MakeMoneyResult(0, L"担保交易单审核成功!");
  } catch (const std::exception&) {
    MoneyRollbackQuietly(guard);
    return MakeMoneyResult(-10, L"担保交易单审核发生异常,审核失败!");
  }
}

MoneyResult CancelAgentTrade(int agentId, int operatorId, const std::wstring& summary) {
  if (agentId <= 0) return MakeMoneyResult(-1, L"无效的担保交易单号!");
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  const MoneyAgentBill b = LockMoneyAgentBill(s, agentId);
  if (b.status == kAgentCancelled) return MakeMoneyResult(-1, L"该单为已取消单,无需再进行取消!");
  if (b.status != kAgentOpen) return MakeMoneyResult(-3, L"无效的状态!");
  ExecuteWithValues(s, ResolveSql("money_update_agent_status_cancel"),
                    {operatorId, static_cast<int>(kAgentCancelled), summary + L"[已取消]", agentId});
  guard.Commit();
  return MakeMoneyResult(0, L"取消担保交易单成功!");
}

MoneyResult InsertPostageCharge(int operatorId, int operationId, int logisticId, const std::wstring& postId,
                                const std::wstring& area, const decimal& postage, const std::wstring& summary,
                                bool requireLogistic) {
  if (requireLogistic && logisticId < 1) return MakeMoneyResult(-1, L"无效的物流!");
  soci::session& s = *CreateDbConnection();
  ExecuteWithValues(s, ResolveSql("money_insert_postage"),
                    {operatorId, static_cast<int>(kOpPurchaseReturn), operationId, logisticId, postId, area,
                     postage, summary});
  int chargeId = 0;
  ForEachRow("SELECT LAST_INSERT_ID() ;", s, [&](const soci::row& r) {
    chargeId = static_cast<int>(db::CellInt(r, 0));
    return false;
  });
  return MakeMoneyResult(chargeId, 0, L"建单成功!");
}

MoneyResult CancelPostageCharge(int chargeId, const std::wstring& summary) {
  return CancelMoneySettleBill(kMoneyPostageBills, chargeId, summary);
}

MoneyResult CancelCodCharge(int chargeId, const std::wstring& summary) {
  return CancelMoneySettleBill(kMoneyCodBills, chargeId, summary);
}

MoneyResult CancelPostageChargeOfOperation(int operationType, int operationId, const std::wstring& summary) {
  int status = 0;
  const int chargeId = FindOpenMoneyBill(kBillPostage, operationType, operationId, status);
  if (chargeId == 0) return MakeMoneyResult(-1, L"未找到关联的货运结算单号!");
  if (status != kSettleOpen) return MakeMoneyResult(-2, L"该邮资结算单已结算,无法进行取消!");
  return CancelPostageCharge(chargeId, summary);
}

MoneyResult UndoPostageSettlement(int chargeId, const std::wstring& summary) {
  if (chargeId <= 0) return MakeMoneyResult(-1, L"无效的的邮资结算单号!");
  soci::session& s = *CreateDbConnection();
  // Write-off and reopening go together: a bill reopened while its due stays
  // counted would be settled twice.
  CTransactionGuard guard(&s);
  int status = -1, dueId = 0, dueStatus = 0;
  ForEachRow(
      "SELECT mp.CurStatus,mp.DueID,IFNULL(md.CurStatus,0) FROM g_money_postagecharge mp LEFT JOIN "
      "g_money_due md ON mp.DueID=md.DueID WHERE ChargeID=:ChargeID FOR UPDATE ;",
      s,
      [&](const soci::row& r) {
        status = static_cast<int>(db::CellInt(r, 0, -1));
        dueId = static_cast<int>(db::CellInt(r, 1));
        dueStatus = static_cast<int>(db::CellInt(r, 2));
        return false;
      },
      {chargeId});
  if (status == kSettleCancelled) return MakeMoneyResult(-1, L"该单为已取消单!");
  if (status == kSettleOpen) return MakeMoneyResult(-3, L"该单为待结算单!");
  if (status != kSettleDone) return MakeMoneyResult(-2, L"无效的状态!");
  if (dueId == 0) return MakeMoneyResult(-2, L"无效的账款单号!");
  const std::wstring appended = summary + L"撤销结算";
  if (dueStatus != kSettleCancelled) {
    ExecuteWithValues(s,
                      "CALL I_MONEY_DUE_WRITEOFF(@ResultCode, @ErrorMsg, :InOutID, FN_CUR_USER_ID(), "
                      ":Summary);",
                      {dueId, std::wstring(L"物流单撤销已结算状态")});
    int code = 0;
    std::wstring msg;
    ForEachRow("SELECT @ResultCode, @ErrorMsg;", s, [&](const soci::row& r) {
      code = static_cast<int>(db::CellInt(r, 0));
      msg = qv::Utf8ToWide(db::CellText(r, 1));
      return false;
    });
    if (code != 0) {
      MoneyRollbackQuietly(guard);
      return MakeMoneyResult(code, msg);
    }
  }
  ExecuteWithValues(s, ResolveSql("money_update_postage_status_cancel"),
                    {static_cast<int>(kSettleOpen), appended, chargeId});
  guard.Commit();
  return MakeMoneyResult(0, L"撤销成功!");
}

}  // namespace MoneyUtils
