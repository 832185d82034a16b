#pragma once
// Settlement bills waiting in the money lists: escrow trade bills (reconcile,
// cancel), freight bills (create for a purchase return, cancel, take back from
// settled) and cash-on-delivery bills (cancel).
#include <string>

#include "db/decimal.h"
#include "services/money_utils/money_types.h"

namespace MoneyUtils {

// Reconciles an open escrow bill: its income bill through WriteInOut and the bill
// marked reconciled, in one transaction. Unless `force`, a bill with platform
// numbers must equal its platform orders' total exactly (-5). Failures from the
// item lookup on give -10 (-6 when the income bill is refused); the reads before
// raise.
MoneyResult ChargeAgentTrade(int agentId, int operatorId, bool force);
MoneyResult CancelAgentTrade(int agentId, int operatorId, const std::wstring& summary);

// The freight bill of a purchase return (`insert_id` = its ChargeID).
MoneyResult InsertPostageCharge(int operatorId, int operationId, int logisticId, const std::wstring& postId,
                                const std::wstring& area, const decimal& postage, const std::wstring& summary,
                                bool requireLogistic);
MoneyResult CancelPostageCharge(int chargeId, const std::wstring& summary);
MoneyResult CancelCodCharge(int chargeId, const std::wstring& summary);
MoneyResult CancelPostageChargeOfOperation(int operationType, int operationId, const std::wstring& summary);
// Writes off the due a settled freight bill made (unless it is cancelled already)
// and reopens the bill, both in one transaction: a refused write-off leaves the
// bill settled.
MoneyResult UndoPostageSettlement(int chargeId, const std::wstring& summary);

}  // namespace MoneyUtils
