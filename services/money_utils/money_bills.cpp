#include "services/money_utils/money_bills.h"

#include <soci/soci.h>

#include <cstdio>
#include <exception>
#include <random>
#include <string>

#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"

namespace MoneyUtils {

namespace {

// The procedures' output variables, read right after the call on the same session.
struct MoneyReadBack {
  int code = 0;
  std::wstring msg;
  int id = 0;
};

MoneyReadBack MoneyReadOutputs(soci::session& s, const char* select) {
  MoneyReadBack out;
  ForEachRow(select, s, [&](const soci::row& r) {
    out.code = static_cast<int>(db::CellInt(r, 0));
    out.msg = qv::Utf8ToWide(db::CellText(r, 1));
    if (r.size() > 2) out.id = static_cast<int>(db::CellInt(r, 2));
    return false;
  });
  return out;
}

MoneyResult MoneyFromReadBack(const MoneyReadBack& b, bool withId) {
  return withId ? MakeMoneyResult(b.id, b.code, b.msg) : MakeMoneyResult(b.code, b.msg);
}

// Set while BookOnce runs a booking: the wrappers let database errors through, so a
// lost reply is read back instead of being told as a failure.
thread_local bool tMoneyRaise = false;

struct MoneyRaiseScope {
  bool was = tMoneyRaise;
  MoneyRaiseScope() { tMoneyRaise = true; }
  ~MoneyRaiseScope() { tMoneyRaise = was; }
};

const wchar_t kMoneyExecFailed[] = L"执行发生异常!";
const wchar_t kMoneyPreFailed[] = L"操作发送异常!";

// A wrapper whose values travel as engine values (numbers and texts).
MoneyResult MoneyCallAsValues(const char* call, const db::SqlValues& values, const char* select,
                              bool withId) {
  try {
    ExecuteSql(call, values);
    return MoneyFromReadBack(MoneyReadOutputs(*CreateDbConnection(), select), withId);
  } catch (const std::exception&) {
    if (tMoneyRaise) throw;
    return MakeMoneyResult(-99, kMoneyExecFailed);
  }
}

// A wrapper whose values are bound typed (integers, texts, decimals).
MoneyResult MoneyCallTyped(const char* call, const db::SqlValues& values, const char* select, int errCode,
                           const wchar_t* errMsg) {
  try {
    soci::session& s = *CreateDbConnection();
    ExecuteWithValues(s, call, values);
    return MoneyFromReadBack(MoneyReadOutputs(s, select), false);
  } catch (const std::exception&) {
    if (tMoneyRaise) throw;
    return MakeMoneyResult(errCode, errMsg);
  }
}

const char kMoneyReadBack2[] = "SELECT @ResultCode, @ErrorMsg;";

}  // namespace

void WriteMoneyLog(int operatorId, int billType, int billId, int logType, const std::wstring& logDetail,
                   int optResult) {
  ExecuteWithValues(*CreateDbConnection(), ResolveSql("money_insert_op_log"),
                    {operatorId, billType, billId, logType, logDetail, optResult});
}

int GetMoneyItemId(const std::wstring& itemName, int inOrOut) {
  int id = 0;
  try {
    ForEachRow("SELECT FN_GET_MONEY_ITEMID(:ItemName, :InOrOut)", *CreateDbConnection(),
               [&](const soci::row& r) {
                 id = static_cast<int>(db::CellInt(r, 0));
                 return false;
               },
               {itemName, inOrOut});
  } catch (const std::exception&) {
    return 0;
  }
  return id;
}

int FindOpenMoneyBill(int billType, int operationType, int operationId, int& curStatus) {
  const char* sql = nullptr;
  db::SqlValues values{operationType, operationId};
  switch (billType) {
    case kBillAgent:
      sql =
          "SELECT IFNULL(AgentID, 0), CurStatus FROM g_money_agent WHERE TradeID=:OptID AND CurStatus IN (0, "
          "1) "
          "ORDER BY AgentID DESC LIMIT 1";
      values = {operationId};
      break;
    case kBillCod:
      sql =
          "SELECT IFNULL(ChargeID, 0), CurStatus FROM g_money_codlist WHERE TradeID=:OptID AND CurStatus IN "
          "(0, "
          "1) ORDER BY ChargeID DESC LIMIT 1";
      values = {operationId};
      break;
    case kBillDue:
      sql =
          "SELECT IFNULL(DueID, 0), CurStatus FROM g_money_due WHERE OperationType=:Opt AND "
          "OperationID=:OptID AND CurStatus IN (0, 1) ORDER BY DueID DESC LIMIT 1";
      break;
    case kBillInOut:
      sql =
          "SELECT IFNULL(InOutID, 0), CurStatus FROM g_money_inout WHERE OperationType=:Opt AND "
          "OperationID=:OptID AND CurStatus IN (0, 1) ORDER BY InOutID DESC LIMIT 1";
      break;
    case kBillPostage:
      sql =
          "SELECT IFNULL(ChargeID, 0), CurStatus FROM g_money_postagecharge WHERE OperationType=:Opt AND "
          "OperationID=:OptID AND CurStatus IN (0, 1) ORDER BY ChargeID DESC LIMIT 1";
      break;
    default:
      return 0;
  }
  int id = 0;
  try {
    ForEachRow(
        sql, *CreateDbConnection(),
        [&](const soci::row& r) {
          id = static_cast<int>(db::CellInt(r, 0));
          curStatus = static_cast<int>(db::CellInt(r, 1));
          return false;
        },
        values);
  } catch (const std::exception&) {
  }
  return id;
}

MoneyResult WriteDue(int customerType, int customerId, int operationType, int operationId, int operatorId,
                     const decimal& moneyTotal, const std::wstring& summary) {
  return MoneyCallAsValues(
      "call SP_MONEY_WRITE_DUE(@ResultCode, @ErrorMsg, @DueID, :CustomerType, :CustomerID, :OperationType, "
      ":OperationID, :Operator, :MoneyTotal, :Summary)",
      {customerType, customerId, operationType, operationId, operatorId, moneyTotal.ToString(0), summary},
      "SELECT @ResultCode, @ErrorMsg, @DueID ;", true);
}

MoneyResult WriteInOut(int accountId, int shopId, int itemId, int customerType, int customerId,
                       int operatorId, int operationType, int operationId, int inOutType,
                       const decimal& amountIn, const decimal& amountOut, int dueId,
                       const std::wstring& summary, const std::wstring& payTime) {
  return MoneyCallAsValues(
      "call SP_MONEY_WRITE_INOUT(@ResultCode, @ErrorMsg, @InOutID, :AccountID, :ShopID, :ItemID, "
      ":CustomerType,  "
      ":CustomerID, :Operator, :OperationType, :OperationID, :InOutType, :AmountIn, :AmountOut, :DueID, "
      ":Summary, "
      ":PayTime)",
      {accountId, shopId, itemId, customerType, customerId, operatorId, operationType, operationId, inOutType,
       amountIn.ToString(4), amountOut.ToString(4), dueId, summary, payTime},
      "SELECT @ResultCode, @ErrorMsg, @InOutID ;", true);
}

MoneyResult WritePreCharge(int operatorId, int dueId, const decimal& preTotal, const std::wstring& summary) {
  return MoneyCallTyped(
      "CALL SP_MONEY_WRITE_PRECHARGE(@PRE_ResultCode, @Pre_ErrorMsg, :OperatorID, :DueID, :PreTotal, "
      ":Summary)",
      {operatorId, dueId, preTotal, summary}, "SELECT @PRE_ResultCode, @Pre_ErrorMsg", -99, kMoneyPreFailed);
}

MoneyResult WriteOtherPreCharge(int operatorId, int customerType, int customerId, const decimal& preTotal,
                                const std::wstring& summary) {
  return MoneyCallTyped(
      "CALL SP_MONEY_WRITE_OTHER_PRECHARGE(@PRE_ResultCode, @Pre_ErrorMsg, :OperatorID, :CustomerType, "
      ":CustomerID, :OperationType, :OperationID, :PreTotal, :Summary)",
      {operatorId, customerType, customerId, static_cast<int>(kOpOtherInOut), 0, preTotal, summary},
      "SELECT @PRE_ResultCode, @Pre_ErrorMsg", -99, kMoneyPreFailed);
}

MoneyResult CheckInOut(int inOutId, int operatorId) {
  return MoneyCallAsValues("call SP_MONEY_INOUT_CHK(@ResultCode, @ErrorMsg, :InOutID, :Operator)",
                           {inOutId, operatorId}, "SELECT @ResultCode, @ErrorMsg ;", false);
}

MoneyResult TransferBetweenAccounts(int accountFrom, int accountTo, const decimal& transferMoney,
                                    const std::wstring& summary) {
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    const int uid = BasicTools::GetCurrentUserId();
    ExecuteWithValues(
        s,
        "CALL SP_MONEY_TRANSFER(@ResultCode, @ErrorMsg, :AccountFrom, :AccountTo, :TransferMoney, "
        ":ItemName, :ShopID, :CustomerType, :CustomerID, :OperatorID, :Summary);",
        {accountFrom, accountTo, transferMoney, std::wstring(L"内部转账"), 0,
         static_cast<int>(kCustomerEmployee), uid, uid, summary});
    const MoneyReadBack b = MoneyReadOutputs(s, kMoneyReadBack2);
    if (b.code == 0)
      guard.Commit();
    else
      guard.Rollback();
    return MoneyFromReadBack(b, false);
  } catch (const std::exception&) {
    if (tMoneyRaise) throw;
    // The guard has rolled back on its way out.
    return MakeMoneyResult(-99, kMoneyExecFailed);
  }
}

MoneyResult WriteOffDue(int dueId, int operatorId, const std::wstring& summary) {
  return MoneyCallTyped("CALL SP_MONEY_DUE_WRITEOFF(@ResultCode, @ErrorMsg, :DueID, :OperatorID, :Summary);",
                        {dueId, operatorId, summary}, kMoneyReadBack2, -10,
                        L"核销应收应付单发生异常,核销失败!");
}

MoneyResult WriteOffInOut(int inOutId, int operatorId, const std::wstring& summary) {
  return MoneyCallTyped(
      "CALL SP_MONEY_INOUT_WRITEOFF(@ResultCode, @ErrorMsg, :InOutID, :OperatorID, :Summary);",
      {inOutId, operatorId, summary}, kMoneyReadBack2, -10, L"核销收支单发生异常,核销失败!");
}

MoneyResult WriteOffDueOfOperation(int operationId, int operatorId, const std::wstring& summary) {
  int status = 0;
  const int dueId = FindOpenMoneyBill(kBillDue, kOpPurchaseReturn, operationId, status);
  if (dueId == 0) return MakeMoneyResult(-1, L"未找到关联的应收应付单号!");
  return WriteOffDue(dueId, operatorId, summary);
}

MoneyResult ChargeAgainstDue(int dueId, int operatorId, const decimal& amount, const std::wstring& summary) {
  if (dueId <= 0) return MakeMoneyResult(-1, L"冲销的应收应付单号无效!");
  soci::session& s = *CreateDbConnection();
  // The due is read under its row lock inside the transaction that writes it: an
  // offset booked meanwhile by another session is waited for and then counted.
  CTransactionGuard guard(&s);
  bool found = false;
  int status = 0;
  decimal total, paid;
  ForEachRow("SELECT CurStatus, MoneyTotal, MoneyPay FROM g_money_due WHERE DueID=:DueID FOR UPDATE", s,
             [&](const soci::row& r) {
               found = true;
               status = static_cast<int>(db::CellInt(r, 0));
               total = decimal(db::CellText(r, 1));
               paid = decimal(db::CellText(r, 2));
               return false;
             },
             {dueId});
  if (!found) return MakeMoneyResult(-1, L"不存在的应收应付单!");
  switch (status) {
    case kSettleOpen:
      break;
    case kSettleDone:
      return MakeMoneyResult(-2, L"该应收应付单为已结算状态,无法进行冲销!");
    case kSettleCancelled:
      return MakeMoneyResult(-2, L"该应收应付单为已取消状态,无法进行冲销!");
    case kSettleWrittenOff:
      return MakeMoneyResult(-2, L"该应收应付单为已核销状态,无法进行冲销!");
    default:
      return MakeMoneyResult(-2, L"该应收应付单当前状态无法进行冲销!");
  }
  const bool settled = (total + paid + amount).IsZero();
  try {
    ExecuteWithValues(s, ResolveSql("money_due_status_change"),
                      {paid + amount, settled ? 1 : 0, summary, dueId});
    ExecuteWithValues(s, ResolveSql("money_insert_duecharge"),
                      {dueId, operatorId, static_cast<int>(kOpOffset), 0, amount, summary});
    int recId = 0;
    ForEachRow("SELECT LAST_INSERT_ID();", s, [&](const soci::row& r) {
      recId = static_cast<int>(db::CellInt(r, 0));
      return false;
    });
    guard.Commit();
    return MakeMoneyResult(recId, 0, L"往来对冲成功!");
  } catch (const std::exception&) {
    if (tMoneyRaise) throw;
    try {
      guard.Rollback();
    } catch (const std::exception&) {
    }
    return MakeMoneyResult(-10, L"转账操作出现异常!");
  }
}

MoneyResult MarkDueSettled(int dueId, int operatorId, const std::wstring& summary) {
  if (dueId <= 0) return MakeMoneyResult(-1, L"要取消的应收应付单号不正确!");
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    bool found = false;
    int status = 0;
    ForEachRow(ResolveSql("money_due_record_info") + " FOR UPDATE", s,
               [&](const soci::row& r) {
                 found = true;
                 status = static_cast<int>(db::CellInt(r, 7));
                 return false;
               },
               {dueId});
    if (!found) return MakeMoneyResult(-1, L"不存在的应收应付单!");
    switch (status) {
      case kSettleOpen:
        break;
      case kSettleDone:
        return MakeMoneyResult(-2, L"该应收应付单为已结算状态,无法进行取消!");
      case kSettleCancelled:
        return MakeMoneyResult(-2, L"该应收应付单为已取消状态,无法进行取消!");
      case kSettleWrittenOff:
        return MakeMoneyResult(-2, L"该应收应付单为已核销状态,无法再进行取消!");
      default:
        return MakeMoneyResult(-2, L"该应收应付单当前状态无法进行取消!");
    }
    ExecuteWithValues(s, ResolveSql("money_cancel_due"),
                      {static_cast<int>(kSettleDone), operatorId, L"[标记已结算]:" + summary, dueId});
    guard.Commit();
    return MakeMoneyResult(0, L"标记为已结算成功!");
  } catch (const std::exception& e) {
    if (tMoneyRaise) throw;
    return MakeMoneyResult(-99, db::ErrorMessageW(e));
  }
}

std::string NewBookingKey() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return text;
}

bool IsBooked(const std::string& key) {
  bool found = false;
  ForEachRow("SELECT 1 FROM g_money_booking WHERE ClientKey=:ClientKey", *CreateDbConnection(),
             [&](const soci::row&) { return found = true, false; }, {key});
  return found;
}

BookingOutcome BookOnce(const std::string& key, const std::function<MoneyResult()>& book,
                        const wchar_t* failedText) {
  constexpr int kDuplicateKey = 1062;
  BookingOutcome out;
  bool already = false;
  const db::GuardedResult g = db::GuardedChange(
      "money booking",
      [&] {
        already = false;
        out.result = MakeMoneyResult(-99, kMoneyExecFailed);
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        try {
          ExecuteWithValues(s, "INSERT INTO g_money_booking(ClientKey) VALUES (:ClientKey)", {key});
        } catch (const std::exception& e) {
          // Stored by an earlier press whose reply was lost.
          if (db::ErrorCode(e) != kDuplicateKey) throw;
          already = true;
          return;
        }
        MoneyRaiseScope raise;
        out.result = book();
        if (ResultCode(out.result) == 0) guard.Commit();
      },
      [&] { return IsBooked(key); });
  out.reconnectFailed = g.reconnectFailed;
  out.lostReply = g.readBack || already;
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      out.kind = already || g.readBack || ResultCode(out.result) == 0 ? BookingOutcome::kBooked
                                                                       : BookingOutcome::kRefused;
      if (out.lostReply) out.result = MakeMoneyResult(0, L"");
      break;
    case db::GuardedOutcome::kFailed:
      if (g.readBack || g.reconnectFailed) {
        out.kind = BookingOutcome::kNotStored;
      } else {
        out.kind = BookingOutcome::kRefused;
        out.result = MakeMoneyResult(-99, failedText);
      }
      break;
    default:
      out.kind = BookingOutcome::kUnknown;
      out.lostReply = true;
      break;
  }
  return out;
}

}  // namespace MoneyUtils
