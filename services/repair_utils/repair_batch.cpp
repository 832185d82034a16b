/*
 * Changes the handler of several repair orders in one transaction and prints return waybills for
 * several orders, in both cases setting unfit orders aside with a reason instead of failing the
 * whole run. For handlers, the orders are read under lock, judged by a test function, updated one
 * by one and logged together; registering and cancelling differ only in test, written handler and
 * log text. After a lost connection the log row shows whether the change was stored. Printing
 * gathers the fitting order ids and passes them to the waybill window.
 */
#include "services/repair_utils/repair_batch.h"

#include <exception>
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/bill_printer/waybill_params.h"
#include "services/repair_utils/repair_types.h"
#include "services/sales_service_utils/sellback_pushes.h"

namespace RepairUtils {

namespace {

struct BatchRow {
  int repairId = 0, status = 0, freeze = 0, repairManId = 0;
  std::wstring repairNo, freezeMsg, handlerName;
};

std::wstring BatchText(const soci::row& r, std::size_t pos) { return qv::Utf8ToWide(db::CellText(r, pos)); }
int BatchInt(const soci::row& r, std::size_t pos) { return static_cast<int>(db::CellInt(r, pos)); }

// The id list comes from integers only.
std::vector<BatchRow> ReadLocked(soci::session& s, const std::vector<int>& ids) {
  // FOR UPDATE holds the rows until the transaction ends, so this must run inside one. The left
  // join keeps orders without a handler. An id that is not in the table yields no row and so no
  // refusal either.
  std::vector<BatchRow> rows;
  ForEachRow(
      "SELECT rl.RepairID, rl.RepairNO, rl.bFreeze, rl.RepairStatus, rl.FreezeMsg, rl.RepairManID, "
      "u.UserName AS Name FROM g_repair_list rl LEFT JOIN g_sys_userlist u ON u.Uid=rl.RepairManID AND "
      "rl.RepairManID>0 WHERE rl.RepairID IN (" +
          JoinIntsA(",", ids) + ") FOR UPDATE",
      s,
      [&](const soci::row& r) {
        BatchRow b;
        b.repairId = BatchInt(r, 0);
        b.repairNo = BatchText(r, 1);
        b.freeze = BatchInt(r, 2);
        b.status = BatchInt(r, 3);
        b.freezeMsg = BatchText(r, 4);
        b.repairManId = BatchInt(r, 5);
        b.handlerName = BatchText(r, 6);
        rows.push_back(std::move(b));
        return true;
      });
  return rows;
}

// The refusal text of a row, empty when it is accepted.
using RowTest = std::wstring (*)(const BatchRow& row, bool force, int uid);

// The first failing test gives the reason. force lifts only the last one: an order held by
// somebody else passes, a frozen one does not.
std::wstring RegisterTest(const BatchRow& r, bool force, int) {
  if (r.status != kRepairWaitHandle) return L"保修单当前不是待处理状态";
  if (r.freeze != 0) return L"保修单当前是已冻结状态:" + r.freezeMsg;
  if (r.repairManId != 0 && !force) return L"保修单当前已被处理登记,登记人:" + r.handlerName;
  return {};
}

std::wstring CancelTest(const BatchRow& r, bool, int uid) {
  if (r.status != kRepairWaitHandle) return L"保修单当前不是待处理状态";
  if (r.freeze != 0) return L"保修单当前是已冻结状态:" + r.freezeMsg;
  // Tested before the comparison with uid, which a handler of 0 would fail too, with nobody to
  // name in the message.
  if (r.repairManId == 0) return L"保修单当前处于未登记状态,无需取消处理登记";
  if (r.repairManId != uid) return L"保修单当前已被处理登记,登记人:" + r.handlerName;
  return {};
}

// Rows that pass `test` get `newHandler` (0 releases), each update matching the
// state read; one log insert names them all.
void ChangeHandler(const std::vector<int>& ids, bool force, CErrorList& errors, RowTest test, bool release,
                   const wchar_t* logText) {
  // An empty list would produce "IN ()", which MySQL rejects.
  if (ids.empty()) return;
  std::vector<std::pair<std::wstring, std::wstring>> refused;  // (number, reason)
  long long logRow = 0;
  const db::GuardedResult g = db::GuardedChange(
      "repair handler",
      [&] {
        // These variables live outside the lambda; clearing them first keeps entries of an earlier
        // run out of the report if it is run again.
        refused.clear();
        logRow = 0;
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        const int uid = BasicTools::GetCurrentUserId();
        std::vector<int> accepted;
        for (const BatchRow& r : ReadLocked(s, ids)) {
          const std::wstring refusal = test(r, force, uid);
          if (!refusal.empty()) {
            refused.emplace_back(r.repairNo, refusal);
            continue;
          }
          const std::string handler = release ? "0" : "FN_CUR_USER_ID()";
          // The WHERE clause repeats the conditions together with the handler read above. If user
          // 7 held the order then, a forced change looks for RepairManID=7; a count other than 1
          // refuses the order.
          const long long changed = ExecuteCountingRows(
              s,
              "UPDATE g_repair_list SET RepairManID=" + handler +
                  " WHERE RepairID=:RepairID AND RepairStatus=2 AND bFreeze=0 AND RepairManID=:SeenRepairManID",
              {r.repairId, r.repairManId});
          if (changed != 1) {
            refused.emplace_back(r.repairNo, L"保修单状态已发生变更");
            continue;
          }
          accepted.push_back(r.repairId);
        }
        // With nothing accepted there is no log row: logRow stays 0 and the check below answers
        // false without a query.
        if (!accepted.empty()) {
          ExecuteWithValues(s,
                            "INSERT INTO g_repair_log (RepairID, OperatorID, CreateTime, LogDetail) SELECT RepairID, "
                            "FN_CUR_USER_ID(), NOW(), :LogDetail FROM g_repair_list WHERE RepairID IN (" +
                                JoinIntsA(",", accepted) + ") ORDER BY RepairID",
                            {std::wstring(logText)});
          // Read straight after the insert, since a later insert on this connection would replace
          // the id.
          logRow = change_outcome::LastInsertId();
        }
        guard.Commit();
      },
      // The first log row of the change there: every accepted order is stored with it.
      [&] { return logRow > 0 && change_outcome::HasRow("SELECT 1 FROM g_repair_log WHERE RecID=:RecID", {logRow}); });
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      // Refusals are handed over only when the change went through; a failed one gives a single
      // general row or, when reconnecting failed as well, none.
      for (const auto& [number, reason] : refused) errors.AddRow(number, reason);
      if (g.readBack) errors.AddRow(L"", L"网络中断，已重新连接并核对：处理登记已保存");
      return;
    case db::GuardedOutcome::kFailed:
      if (g.reconnectFailed) return;
      errors.AddRow(L"", g.readBack ? L"网络中断，处理登记未保存，已重新连接，请重试" : L"处理登记发生异常!");
      return;
    default:
      if (!g.reconnectFailed) errors.AddRow(L"", change_outcome::kUnknown);
      return;
  }
}

}  // namespace

void RegisterRepairHandler(const std::vector<int>& repairIds, bool force, CErrorList& errors) {
  ChangeHandler(repairIds, force, errors, &RegisterTest, false, force ? L"保修处理强制登记" : L"保修处理登记");
}

void CancelRepairHandlerRegistration(const std::vector<int>& repairIds, CErrorList& errors) {
  ChangeHandler(repairIds, false, errors, &CancelTest, true, L"保修处理取消登记");
}

bool PrintRepairWaybills(const std::vector<int>& repairIds, win::HWND owner) {
  if (repairIds.empty()) return false;
  CErrorList errors(L"保修单打印错误列表");
  errors.SetHeader(L"维修单号", L"错误原因");
  WaybillPrintParams params;
  params.source = WaybillPrintSource::RepairStockOuts;
  try {
    // The ints come first in Row, so the initialiser below must list the cells in the order 0, 2,
    // 4, 1, 3, 5.
    struct Row {
      int repairId, freeze, logisticId;
      std::wstring repairNo, freezeMsg, postId;
    };
    std::vector<Row> rows;
    ForEachServerRow(
        "SELECT RepairID, RepairNO, bFreeze, FreezeMsg, ToLogisticID, ToPostID FROM g_repair_list WHERE RepairID "
        "IN (" +
            JoinIntsA(",", repairIds) + ")",
        [&](const soci::row& r) {
          rows.push_back({BatchInt(r, 0), BatchInt(r, 2), BatchInt(r, 4), BatchText(r, 1), BatchText(r, 3), BatchText(r, 5)});
          return true;
        });
    for (const Row& r : rows) {
      if (r.freeze != 0) {
        errors.AddRow(r.repairNo, L"该保修单已冻结:" + r.freezeMsg);
        continue;
      }
      if (r.logisticId <= 0) {
        errors.AddRow(r.repairNo, L"该保修单物流为空!");
        continue;
      }
      // Only an order without a waybill number asks the courier. The answer's code decides here;
      // the number is not read back, as params carries order ids.
      if (r.postId.empty() && BasicTools::GetErpLogisticCode(r.logisticId) == L"SF-RM") {
        const ServiceOpResult pushed =
            SalesServiceUtils::PushLogisticPrintOrder(SalesServiceUtils::kPushRepair, 1, r.repairId);
        if (ServiceOpCode(pushed) != 0) {
          errors.AddRow(r.repairNo, L"获取热敏打印信息失败:" + ServiceOpMsg(pushed));
          continue;
        }
      }
      // The first order that passes the tests above sets the company; a frozen or refused one does
      // not. With companies 5, 8, 5 the first and third go to print and the second is refused.
      if (params.LogisticID == 0) params.LogisticID = r.logisticId;
      if (r.logisticId != params.LogisticID) {
        errors.AddRow(r.repairNo, L"打印的非同一物流订单");
        continue;
      }
      params.TradeIDs.push_back(r.repairId);
    }
  } catch (const std::exception&) {
    // Orders gathered so far are not printed; reasons collected before the exception are shown
    // along with this row.
    errors.AddRow(L"", L"发生未知错误!");
    ShowErrorList(errors, owner);
    return false;
  }
  if (!errors.Rows.empty()) ShowErrorList(errors, owner);
  if (params.TradeIDs.empty()) return false;
  // params is handed over by address, which holds because the run is modal and ends before this
  // function returns.
  return RunWindowModalByName("TradeExpressWindow", owner, &params, nullptr) == 1;
}

}  // namespace RepairUtils
