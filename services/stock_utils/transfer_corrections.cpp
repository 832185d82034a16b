/*
 * Corrects transfer orders after the fact: approval, cancelling, write-offs and the end of
 * waiting. A step either leaves the decision to a stored procedure, whose answer comes back in
 * session variables, or locks the order row, checks its status and writes the change itself.
 * Helpers called without a session work on the same thread session as `s`, so their writes belong
 * to the open guard. A return without Commit gives up all the step wrote under its guard.
 * GuardedTransferStep wraps such a step and uses its log line to find out whether it was stored.
 */
#include "services/stock_utils/transfer_corrections.h"

#include <algorithm>
#include <map>
#include <vector>

#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/stock_utils/stock_logs.h"

namespace StockUtils {

namespace {

TransferStepResult Refused(std::wstring message) { return {false, std::move(message)}; }

// A missing row and a NULL status both give -2. With `locked` the row stays locked until the
// transaction ends, so the status a step checked cannot change before its update; this needs an
// open guard.
int StatusOf(soci::session& s, int transferId, bool locked) {
  int status = -2;
  soci::indicator ind = soci::i_null;
  RunSql(s, locked ? "select Status from g_stock_transfer where TransferID=:TransferID FOR UPDATE"
                   : "select Status from g_stock_transfer where TransferID=:TransferID"),
      soci::into(status, ind), soci::use(transferId);
  return s.got_data() && ind == soci::i_ok ? status : -2;
}

// User variables live in the server session, so this must run on the session that made the call.
// NULL reads as 0, which the callers take as success: a procedure refuses only with a non-zero
// code.
int IntVariable(soci::session& s, const char* sql) {
  int v = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, sql), soci::into(v, ind);
  return ind == soci::i_ok ? v : 0;
}

std::wstring TextVariable(soci::session& s, const char* sql) {
  std::wstring v;
  soci::indicator ind = soci::i_null;
  RunSql(s, sql), soci::into(v, ind);
  return ind == soci::i_ok ? v : std::wstring();
}

}  // namespace

TransferStepResult ApproveTransfer(int transferId) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  int op = BasicTools::GetCurrentUserId();
  int id = transferId;
  RunSql(s, "call SP_TRANSFER_CHECK(@Code, @ErrorMsg, @TransferNO, :OperatorID, :TransferID)"), soci::use(op),
      soci::use(id);
  // Logged before the result code is known, so the refusal branch below has to roll back to take
  // the line away again.
  InsertTransferLog(transferId, L"调拨单审核通过", op);
  if (IntVariable(s, " select @Code ") != 0) {
    std::wstring msg, no;
    soci::indicator mi = soci::i_null, ni = soci::i_null;
    // Number and message have separate indicators because either may be NULL; that part is then
    // left empty, as in " error:text" without a number.
    RunSql(s, " select @ErrorMsg, @TransferNO "), soci::into(msg, mi), soci::into(no, ni);
    guard.Rollback();
    return Refused((ni == soci::i_ok ? no : L"") + L" error:" + (mi == soci::i_ok ? msg : L""));
  }
  guard.Commit();
  return {true, {}};
}

// Read without a lock, so the answer may be outdated at once. It suits display and early checks;
// the steps that depend on a status read it again under a lock.
int TransferStatusNow(int transferId) { return StatusOf(*CreateDbConnection(), transferId, false); }

TransferStepResult CancelTransfer(int transferId, std::initializer_list<int> allowed) {
  if (transferId <= 0) return Refused(L"调拨单不存在");
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  const int status = StatusOf(s, transferId, true);
  if (status == -2) return Refused(L"调拨单不存在");
  // The caller chooses the statuses; an empty `allowed` refuses every order. The message text is
  // fixed, whatever the list holds.
  if (std::find(allowed.begin(), allowed.end(), status) == allowed.end())
    return Refused(L"调拨单不是待审核或待出库状态, 不能取消");
  ExecuteSql("update g_stock_transfer set Status=-1 where TransferID=:TransferID", {transferId});
  InsertTransferLog(transferId, L"取消调拨单", BasicTools::GetCurrentUserId());
  guard.Commit();
  return {true, {}};
}

TransferStepResult WriteOffTransferOut(int transferId, int outWarehouseId, const std::wstring& transferNo) {
  if (transferId <= 0) return Refused(L"调拨单不存在");
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  const int status = StatusOf(s, transferId, true);
  if (status == -2) return Refused(L"调拨单不存在");
  if (status != 2) return Refused(L"调拨单不是待入库状态, 不能撤销出库");
  int stockoutId = 0;
  // Finds the stock-out by what TakeTransferOut stored in its header: OperationType 2, the source
  // warehouse and the transfer id as BillID. CONCAT turns the id into text for the comparison.
  // Without a match `stockoutId` stays 0 and the step is refused.
  ForEachServerRow(
      "SELECT StockoutID FROM g_stock_stockout WHERE Warehouseid = :WarehouseID AND OperationType = 2 AND STATUS >= 0 "
      "AND BillID = IFNULL(CONCAT(:TransferID),'')",
      [&](const soci::row& r) {
        stockoutId = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      {outWarehouseId, transferId});
  if (stockoutId <= 0) return Refused(L"对应的出库单状态不正确");
  int op = BasicTools::GetCurrentUserId();
  std::wstring remark = L"调拨单撤销出库:" + transferNo;
  RunSql(s, "call `SP_STOCKOUT_WRITEOFF`(@ResultCode, @ErrorMsg, :OperatorID, :StockoutID, :Remark)"), soci::use(op),
      soci::use(stockoutId), soci::use(remark);
  if (IntVariable(s, "SELECT @ResultCode") != 0) {
    const std::wstring msg = TextVariable(s, "SELECT @ErrorMsg");
    guard.Rollback();
    return Refused(L"撤销出库失败：" + msg);
  }
  // Status 1 with zero sent counts is the state TakeTransferOut starts from, so the order can be
  // taken out again afterwards.
  ExecuteSql(" UPDATE g_stock_transfer SET Status=1 WHERE TransferID=:TransferID ", {transferId});
  ExecuteSql(" UPDATE g_stock_transferdetail SET TransferoutCount=0 WHERE TransferID=:TransferID ", {transferId});
  InsertTransferLog(transferId, L"撤销出库", op);
  guard.Commit();
  return {true, {}};
}

TransferStepResult WriteOffTransferIns(int transferId) {
  if (transferId <= 0) return Refused(L"调拨单不存在");
  soci::session& s = *CreateDbConnection();
  int op = BasicTools::GetCurrentUserId();
  int id = transferId;
  // No guard is opened around this call: in MySQL, starting a transaction commits one already
  // open, so an outer guard could not undo the procedure's work.
  RunSql(s, "CALL SP_TRANSFER_WRITEOFF_STOCKINORDERS (@ResultCode,@ErrorMsg,:OperatorID,:TransferID)"), soci::use(op),
      soci::use(id);
  if (IntVariable(s, "SELECT @ResultCode") != 0) return Refused(L"撤销入库失败：" + TextVariable(s, "SELECT @ErrorMsg"));
  return {true, {}};
}

TransferStepResult StopWaitingTransfer(int transferId) {
  if (transferId <= 0) return Refused(L"调拨单不存在");
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  // Taking off what is on the way is not repeatable as clearing was: only once, from 部分入库.
  const int status = StatusOf(s, transferId, true);
  if (status == -2) return Refused(L"调拨单不存在");
  if (status != 8) return Refused(L"调拨单状态不正确");
  // The status is set before the warehouse is known to be valid. The refusal below still leaves
  // the order at 8, because nothing has been committed by then.
  ExecuteSql("UPDATE g_stock_transfer SET status = 3 WHERE TransferID=:TransferID", {transferId});
  int warehouseId = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, "SELECT  inwarehouseid from g_stock_transfer where TransferID=:TransferID"), soci::into(warehouseId, ind),
      soci::use(transferId);
  if (!s.got_data() || ind != soci::i_ok || warehouseId <= 0) return Refused(L"调拨单不存在");

  // Still on the way per SKU: single lines directly, pack lines through their members.
  struct Line {
    int spec, pack;
    bool fit;
    decimal left;
  };
  std::vector<Line> lines;
  // Only lines with something left are read: 10 sent and 6 received gives 4, a fully received line
  // gives no row. The lines are collected first, so the member queries below do not run inside
  // this one.
  ForEachServerRow(
      "SELECT d.SpecID, d.bFit, d.GoodsID, d.TransferoutCount-d.TransferinCount FROM g_stock_transferdetail d "
      "WHERE d.TransferID=:TransferID AND d.TransferoutCount>d.TransferinCount",
      [&](const soci::row& r) {
        lines.push_back({static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 2)),
                         db::CellInt(r, 1) == 1, decimal(db::CellText(r, 3))});
        return true;
      },
      {transferId});
  // Summed per SKU, so one listed alone and in packs gets a single update: 4 left alone plus 3
  // packs of 2 makes 10.
  std::map<int, decimal> outstanding;
  for (const Line& line : lines) {
    if (!line.fit) {
      outstanding[line.spec] = outstanding[line.spec] + line.left;
      continue;
    }
    ForEachServerRow(
        "SELECT SpecID,GoodsCount FROM g_goods_fitdetail WHERE FitID=:FitID",
        [&](const soci::row& m) {
          const int spec = static_cast<int>(db::CellInt(m, 0));
          outstanding[spec] = outstanding[spec] + decimal(db::CellText(m, 1)) * line.left;
          return true;
        },
        {line.pack});
  }
  // GREATEST keeps the count from going negative: 7 in transit minus 10 gives 0. A SKU without a
  // stock row in this warehouse is passed over without an error.
  for (const auto& [spec, count] : outstanding)
    ExecuteSql(
        "UPDATE g_stock_spec SET TransferCount=GREATEST(TransferCount-:TransferCount,0) WHERE WarehouseID=:WarehouseID "
        "AND SpecID=:SpecID",
        {count, warehouseId, spec});
  InsertTransferLog(transferId, L"停止等待", BasicTools::GetCurrentUserId());
  guard.Commit();
  return {true, {}};
}

// `logged` must be exactly the Content the step writes, such as "取消调拨单" for CancelTransfer; with
// another text a stored step would be taken for one that was not.
db::GuardedResult GuardedTransferStep(const std::string& what, int transferId, const std::wstring& logged,
                                      const std::function<void()>& step) {
  long long before = 0;
  const auto newest = [&] {
    soci::indicator ind = soci::i_null;
    long long last = 0;
    int id = transferId;
    RunSql(*CreateDbConnection(), "SELECT MAX(RecID) FROM g_stock_transferlog WHERE TransferID=:TransferID"),
        soci::into(last, ind), soci::use(id);
    // MAX over no rows is NULL, so an order without log lines starts from 0 and its first line
    // already counts as newer.
    before = ind == soci::i_ok ? last : 0;
  };
  const db::GuardedResult read = db::GuardedRead(what + " log", newest);
  // Without the newest RecID a later line could not be told from an older one of the same text, so
  // the step is not run when this read fails.
  if (read.outcome != db::GuardedOutcome::kDone) return read;
  return db::GuardedChange(what, step, [&] {
    long long n = 0, after = before;
    int id = transferId;
    std::wstring text = logged;
    RunSql(*CreateDbConnection(),
           "SELECT COUNT(*) FROM g_stock_transferlog WHERE TransferID=:TransferID AND RecID>:RecID AND "
           "Content=:Content"),
        soci::into(n), soci::use(id), soci::use(after), soci::use(text);
    return n > 0;
  });
}

}  // namespace StockUtils
