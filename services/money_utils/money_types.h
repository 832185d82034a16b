#pragma once
// The result map of every money operation and the code tables money rows share.
// The display texts of the codes are the registered cell transforms' own tables,
// so a list and a service never name one code differently.
#include <string>

#include "platform/htmlayout/value.h"

namespace MoneyUtils {

// {"insert_id": int (only where a row was created, set first), "code": int,
// "msg": text}; code 0 is done, any other code comes with the message to show.
using MoneyResult = json::value;

MoneyResult MakeMoneyResult(int code, const std::wstring& msg);
MoneyResult MakeMoneyResult(int insertId, int code, const std::wstring& msg);
int ResultCode(const MoneyResult& r);
std::wstring ResultMsg(const MoneyResult& r);

// Column `CustomerType`; transform "money_customertype".
enum MoneyCustomerType : int {
  kCustomerProvider = 1,
  kCustomerCustomer = 2,
  kCustomerLogistics = 3,
  kCustomerEmployee = 4,
  kCustomerOtherUnit = 5,
  kCustomerDistributor = 6,
};

// Column `OperationType`: what business operation a money row comes from;
// transform "money_operationtype".
enum MoneyOperationType : int {
  kOpSalesDelivery = 1,
  kOpPurchaseArrival = 2,
  kOpSalesReturn = 3,
  kOpPurchaseReturn = 4,
  kOpOffset = 5,
  kOpTransferOut = 6,
  kOpOpeningBalance = 7,
  kOpOtherInOut = 8,
  kOpTransferIn = 9,
  kOpFreightSettlement = 10,
  kOpCodSettlement = 11,
  kOpPlatformReconcile = 12,
  kOpMaterialProcessing = 13,
  kOpPlatformOtherFee = 14,
  kOpStockCountSurplus = 15,
  kOpPurchaseOrder = 16,
  kOpDistributorRecharge = 17,
  kOpDistributorSettlement = 18,
};

// Column `BillType` of the money log and the bill kinds of FindOpenMoneyBill;
// transform "money_log_billtype".
enum MoneyBillType : int {
  kBillAgent = 1,      // g_money_agent
  kBillCod = 2,        // g_money_codlist
  kBillDue = 3,        // g_money_due
  kBillDueCharge = 4,  // g_money_duecharge
  kBillInOut = 5,      // g_money_inout
  kBillLog = 6,
  kBillPostage = 7,  // g_money_postagecharge
};

// Column `InOutType` of receipts and payments; transform "money_inouttype".
enum MoneyInOutType : int {
  kInOutCollectDue = 1,
  kInOutCollectAdvance = 2,
  kInOutOtherIncome = 3,
  kInOutPayDue = 4,
  kInOutPayAdvance = 5,
  kInOutOtherExpense = 6,
};

// `CurStatus` of dues, freight and cash-on-delivery bills; "money_curstatus_settle".
enum MoneySettleStatus : int {
  kSettleOpen = 0,
  kSettleDone = 1,
  kSettleCancelled = 2,
  kSettleWrittenOff = 3
};
// `CurStatus` of receipts and payments; "money_curstatus_chk".
enum MoneyCheckStatus : int {
  kCheckPending = 0,
  kCheckApproved = 1,
  kCheckCancelled = 2,
  kCheckWrittenOff = 3
};
// `CurStatus` of escrow bills; "money_curstatus_alipay".
enum MoneyAgentStatus : int {
  kAgentOpen = 0,
  kAgentReconciled = 1,
  kAgentCancelled = 2,
  kAgentWrittenOff = 3
};

// The display text of a code through the named transform ("money_customertype",
// ...); empty for an unknown code or transform.
std::wstring MoneyCodeText(const char* transformName, int code);

}  // namespace MoneyUtils
