/*
 * Settles a batch of bills and books one receivable for them inside a single guarded change. The
 * bills are locked and read again; if one is missing, not open or of another company, the whole
 * batch stops. Otherwise each bill is updated and logged, the receivable is booked and the
 * transaction commits. The new receivable's id is kept outside the transaction, so the second
 * callback can tell after a lost reply whether the commit was stored.
 */
#include "money/money_codlist_charge/cod_settlement.h"

#include <map>
#include <stdexcept>

#include <soci/soci.h>

#include "db/catalog/sql_catalog.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_types.h"

namespace CodCharge {

SettleResult Settle(const SettleRequest& q) {
  SettleResult result;
  if (q.chargeIds.empty()) return result.message = L"要结算的物流单列表为空!", result;
  // The receivable the settlement made, read inside its transaction: after a lost reply
  // the settlement is stored exactly when that due is.
  int madeDue = 0;
  const db::GuardedResult r = db::GuardedChange("cod settlement", [&] {
    // Both outputs are cleared first, so nothing from an earlier pass survives if this body runs
    // again.
    result = SettleResult{};
    madeDue = 0;
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    std::map<int, int> status;
    // The ids were read from the server as integers.
    ForEachRow("SELECT ChargeID, CurStatus, LogisticID FROM g_money_codlist WHERE ChargeID IN(" +
                   JoinIntsA(",", q.chargeIds) + ") FOR UPDATE",
               s, [&](const soci::row& row) {
                 const int id = static_cast<int>(db::CellInt(row, 0));
                 // A null status reads as -1 and so never counts as open; an open bill of another
                 // company is refused as well.
                 const bool open = db::CellInt(row, 1, -1) == MoneyUtils::kSettleOpen &&
                                   db::CellInt(row, 2) == q.logisticId;
                 status[id] = open ? 0 : 1;
                 return true;
               });
    // An id without an entry gave no row. With ids 5, 6 and 7, where 6 is already settled and 7 is
    // gone, notOpen becomes 6, 7.
    for (int id : q.chargeIds)
      if (auto it = status.find(id); it == status.end() || it->second != 0) result.notOpen.push_back(id);
    // This returns normally instead of throwing, so the refusal and its ids reach the caller.
    if (!result.notOpen.empty()) return guard.Rollback(), void(result.message = kNotOpen);

    const std::string update = ResolveSql("money_update_cod_status_charge");
    for (int id : q.chargeIds) {
      // Exactly one row must change for each bill; any other count throws before Commit, so no
      // part of the batch is kept.
      if (ExecuteCountingRows(s, update, {1, q.summary, id}) != 1)
        throw std::runtime_error("cash-on-delivery bill changed meanwhile");
      MoneyUtils::WriteMoneyLog(q.operatorId, MoneyUtils::kBillCod, id, 2,
                                L"货到付款结算,单号:" + std::to_wstring(id), 0);
    }
    const MoneyUtils::MoneyResult due = MoneyUtils::WriteDue(MoneyUtils::kCustomerLogistics, q.logisticId, 11, 0,
                                                             q.operatorId, -q.amount, q.summary);
    if (MoneyUtils::ResultCode(due) != 0) {
      guard.Rollback();
      result.message = L"货到付款结算,建应收单失败:\n" + MoneyUtils::ResultMsg(due);
      return;
    }
    const json::value insertId = due.get_item("insert_id");
    result.dueId = insertId.is_undefined() ? 0 : insertId.get(0);
    // Set before Commit, because if the reply to Commit is lost this id is all the read-back has
    // to search for.
    madeDue = result.dueId;
    guard.Commit();
    result.done = true;
    result.message = kSettled;
  }, [&] {
    // With madeDue still 0 no receivable was booked, so the answer is false without a query.
    bool found = false;
    if (madeDue > 0)
      ForEachRow("SELECT 1 FROM g_money_due WHERE DueID=:DueID", *CreateDbConnection(),
                 [&](const soci::row&) { return found = true, false; }, {madeDue});
    return found;
  });
  if (r.readBack || r.outcome == db::GuardedOutcome::kUnknown || r.outcome == db::GuardedOutcome::kUnknownDown) {
    // The reply was lost: the window is told so, with what the server kept.
    result = SettleResult{};
    result.done = r.outcome == db::GuardedOutcome::kDone;
    result.dueId = result.done ? madeDue : 0;
    if (!r.reconnectFailed)
      result.message = r.outcome == db::GuardedOutcome::kFailed ? L"网络中断，未保存，已重新连接，请重新保存"
                                                                 : L"操作结果未知，已重新读取，请核对";
  } else if (r.outcome != db::GuardedOutcome::kDone && !r.reconnectFailed) {
    // The body may have filled part of the result before it failed; that is dropped so the caller
    // sees neither done nor an id.
    result = SettleResult{};
    result.message = L"结算过程发生异常!";
  }
  if (result.done) {
    // After the commit: a lost log line does not undo the settlement.
    try {
      MoneyUtils::WriteMoneyLog(q.operatorId, MoneyUtils::kBillDue, result.dueId, 2,
                                L"货到付款结算建单:" + q.logisticName, 0);
    } catch (const std::exception&) {
    }
  }
  return result;
}

}  // namespace CodCharge
