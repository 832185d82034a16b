/*
 * Moves repair orders through their states, each step in one transaction that locks the order's
 * row, checks it, writes and adds a log line. The forward path is check (0 to 1), stock-in (1 to
 * 2), finished handling (2 to 3) and stock-out (3 to 4); cancelling sets 5, and each reject goes
 * one state back. Operations hand their checks and writes as lambdas to RunOnOrder, which also
 * settles lost connections through GuardedOrderOp. Revoking a handling record locks that record
 * first and nests the order's step inside. Answers carry a code and a message, with 0 for a stored
 * change.
 */
#include "services/repair_utils/repair_ops.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "app/common/change_outcome.h"
#include "db/decimal.h"
#include "db/sql/guarded_run.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/sales_service_utils/sellback_pushes.h"
#include "services/stock_utils/stock_documents.h"

namespace RepairUtils {

namespace {

constexpr const wchar_t kDone[] = L"操作成功";
constexpr const wchar_t kFailed[] = L"处理发生异常";
constexpr const wchar_t kFrozen[] = L"保修单当前是已冻结状态:";
constexpr const wchar_t kOtherHandler[] = L"保修单正处理中,处理人:";
// Put into a step's time column when that step is taken back.
constexpr const wchar_t kZeroDate[] = L"0000-00-00 00:00:00";

// What the operations check, read from the locked row.
struct OrderHead {
  // ReadOrder fills these once under the row lock; the checks and the writes then work from the
  // same snapshot. A repairManId of 0 means nobody is registered as handler.
  int status = 0, freeze = 0, sfManual = 0, fromType = 0, repairManId = 0;
  int rcvWarehouseId = 0, fromSpecId = 0, fromGoodsCount = 0, toLogisticId = 0, stockinId = 0, stockoutId = 0;
  std::wstring freezeMsg, handlerName, repairNo;
};

// A refusal found inside the transaction: it is rolled back with it.
struct Refusal {
  // Used in two ways: checks return it before anything is written, and writes throw it to undo
  // what they have already done.
  int code;
  std::wstring msg;
};

std::wstring Text(const soci::row& r, std::size_t pos) { return qv::Utf8ToWide(db::CellText(r, pos)); }
int Int(const soci::row& r, std::size_t pos) { return static_cast<int>(db::CellInt(r, pos)); }

// FOR UPDATE keeps the row locked until the transaction ends, so what the checks saw still holds
// when the writes run. The LEFT JOIN keeps an order that has no handler, where an inner join would
// make it look missing.
std::optional<OrderHead> ReadOrder(soci::session& s, int repairId) {
  soci::row r;
  RunSql(s,
         "SELECT rl.RepairStatus, rl.bFreeze, rl.FreezeMsg, rl.bSFManual, rl.FromType, rl.RepairManID, "
         "u.UserName AS Name, rl.RepairNO, rl.RcvWarehouseID, rl.FromSpecID, rl.FromGoodsCount, rl.ToLogisticID, "
         "rl.StockinID, rl.StockoutID FROM g_repair_list rl LEFT JOIN g_sys_userlist u ON u.Uid=rl.RepairManID "
         "AND rl.RepairManID>0 WHERE rl.RepairID=:RepairID FOR UPDATE"),
      soci::into(r), soci::use(repairId, "RepairID");
  // Cells are read by position, so a new column means changing the select list, this count of 14
  // and the indexes below together.
  if (!s.got_data() || r.size() < 14) return std::nullopt;
  OrderHead h;
  h.status = Int(r, 0);
  h.freeze = Int(r, 1);
  h.freezeMsg = Text(r, 2);
  h.sfManual = Int(r, 3);
  h.fromType = Int(r, 4);
  h.repairManId = Int(r, 5);
  h.handlerName = Text(r, 6);
  h.repairNo = Text(r, 7);
  h.rcvWarehouseId = Int(r, 8);
  h.fromSpecId = Int(r, 9);
  h.fromGoodsCount = Int(r, 10);
  h.toLogisticId = Int(r, 11);
  h.stockinId = Int(r, 12);
  h.stockoutId = Int(r, 13);
  return h;
}

// The order's writes; a Refusal rolls them back.
using Writes = std::function<void(soci::session&, const OrderHead&)>;
// The first refusal of the operation's checks, in their order; nothing when it may run.
using Checks = std::function<std::optional<Refusal>(const OrderHead&)>;

ServiceOpResult Answer(const Refusal& r) { return MakeServiceOpResult(r.code, r.msg); }

// One operation in its transaction; database errors reach the caller.
ServiceOpResult RunOnOrderOnce(int repairId, const Checks& checks, const Writes& writes) {
  // The missing order and the refused check both return before Commit, with no write issued. Only
  // the path through all the writes reaches Commit.
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  try {
    const std::optional<OrderHead> head = ReadOrder(s, repairId);
    if (!head) return MakeServiceOpResult(-3, L"不存在的保修单");
    if (std::optional<Refusal> refused = checks(*head)) return Answer(*refused);
    writes(s, *head);
    guard.Commit();
    return MakeServiceOpResult(0, kDone);
  } catch (const Refusal& r) {
    // Refusal does not derive from std::exception, so it needs this catch of its own; the handlers
    // for database errors further out would not take it.
    guard.Rollback();
    return Answer(r);
  }
}

// An operation in a transaction of its own through GuardedChange: a lost reply is read
// back from the log line the operation wrote (InsertRepairLog notes it), so a stored
// operation is told as stored and never sent twice.
ServiceOpResult GuardedOrderOp(const char* what, const std::function<ServiceOpResult()>& op) {
  // Filled inside the guarded lambda. If the commit raises, the assignment does not happen, which
  // is why the answers for a lost reply are built anew below.
  ServiceOpResult out;
  const db::GuardedResult g = db::GuardedChange(
      what,
      [&] {
        // Drops a note left by earlier work, so the read-back cannot take another operation's log
        // line as proof that this one was stored.
        change_outcome::TakeNotedLogRow();
        out = op();
      },
      // The note outlives the commit that failed inside `op`.
      [&] {
        // The log line is written in the operation's own transaction, so finding it proves the
        // commit went through. With no noted row the answer is false and no query is sent.
        const long long row = change_outcome::TakeNotedLogRow();
        return row > 0 && change_outcome::HasRow("SELECT 1 FROM g_repair_log WHERE RecID=:RecID", {row});
      });
  // Taken again so that this operation's note does not reach the next one.
  change_outcome::TakeNotedLogRow();
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      // kDone also covers refusals: an operation that returned code -4 arrives here with readBack
      // unset, and its own answer is passed on unchanged. Only a commit confirmed by read-back
      // gets the rebuilt success and the readBack mark.
      if (g.readBack) {
        out = MakeServiceOpResult(0, std::wstring(change_outcome::kStoredPrefix) + kDone);
        out.set_item("readBack", json::value(1));
      }
      return out;
    case db::GuardedOutcome::kFailed:
      // A failure confirmed by read-back means nothing was stored, so the user can be told to try
      // again. Other failures get the general -99.
      if (g.readBack) return MakeServiceOpResult(kRepairLostNotStored, L"网络中断，保修单未修改，已重新连接，请重试");
      out = MakeServiceOpResult(-99, kFailed);
      // The mark that ToldAlready reads, set when reconnecting failed.
      if (g.reconnectFailed) out.set_item("told", json::value(1));
      return out;
    // Neither stored nor failed could be established, so the answer has a code of its own instead
    // of claiming either.
    default:
      return MakeServiceOpResult(kRepairOutcomeUnknown, change_outcome::kUnknown);
  }
}

// The frame of every order operation: lock, check, write, commit. Inside a caller's
// transaction the caller's commit decides, and its own guard reads a lost reply back.
ServiceOpResult RunOnOrder(int repairId, const Checks& checks, const Writes& writes) {
  // Refused before the database is touched. RevokeRepairHandleRecord relies on the code -1 being
  // returned here.
  if (repairId < 1) return MakeServiceOpResult(-1, L"无效的保修单ID");
  // Inside a caller's transaction a database exception becomes an ordinary -99 answer, so the
  // caller has to test the code before it commits.
  if (InTransaction()) {
    try {
      return RunOnOrderOnce(repairId, checks, writes);
    } catch (const std::exception&) {
      return MakeServiceOpResult(-99, kFailed);
    }
  }
  return GuardedOrderOp("repair order", [&] { return RunOnOrderOnce(repairId, checks, writes); });
}

// Shares code -4 with NotIn, so only the text tells a frozen order from one in the wrong state.
std::optional<Refusal> Frozen(const OrderHead& h) {
  if (h.freeze != 0) return Refusal{-4, kFrozen + h.freezeMsg};
  return std::nullopt;
}
// Only the value 1 counts as waiting for manual confirmation.
std::optional<Refusal> SfWait(const OrderHead& h, const wchar_t* text) {
  if (h.sfManual == 1) return Refusal{-9, text};
  return std::nullopt;
}
std::optional<Refusal> NotIn(const OrderHead& h, int status, const wchar_t* text) {
  if (h.status != status) return Refusal{-4, text};
  return std::nullopt;
}
// Another user holds the order for handling.
std::optional<Refusal> OtherHandler(const OrderHead& h) {
  // An order without a handler passes, as does the current user's own. HandleRepair needs a
  // registered handler and therefore tests for 0 itself.
  if (h.repairManId != 0 && h.repairManId != BasicTools::GetCurrentUserId())
    return Refusal{-8, kOtherHandler + h.handlerName};
  return std::nullopt;
}
// The fold runs left to right and skips the remaining checks once one has refused, so the argument
// order decides which message the user sees. For a frozen order in the wrong state,
// FirstOf(Frozen, NotIn) answers with the freeze message and never calls NotIn.
template <typename... F>
std::optional<Refusal> FirstOf(F... checks) {
  std::optional<Refusal> r;
  ((r = r ? r : checks()), ...);
  return r;
}

// The values carry no names; the calls here list them in the order in which the placeholders
// appear in the statement, and a reordered statement needs its list reordered too.
void Exec(soci::session& s, const char* sql, const db::SqlValues& values) { ExecuteWithValues(s, sql, values); }

void QueueSms(soci::session& s, int repairId, int smsType) {
  Exec(s, "CALL I_SMS_SEND_REGULAR_AFTERSALES(:RepairID, :SmsType)", {repairId, smsType});
}
// The SMS of the step taken back, while it still waits; sent or real-time rows stay.
void WithdrawSms(soci::session& s, int repairId, int smsType) {
  // The CurStatus=2 condition picks the waiting messages; if none is left, the update changes
  // nothing and the reject still goes through.
  Exec(s, "UPDATE g_sms_send SET CurStatus=5 WHERE SmsType=:SmsType AND TargetID=:RepairID AND CurStatus=2",
       {smsType, repairId});
}

// The outcome of a stock procedure from its two session variables.
void ProcedureOutcome(soci::session& s, const char* select, const std::wstring& prefix) {
  // User variables belong to the connection, so this must run on the same session as the CALL
  // before it. The throws here undo the whole operation, including a stock document created
  // earlier in it.
  int code = 0;
  std::wstring msg;
  soci::indicator ci = soci::i_null, mi = soci::i_null;
  RunSql(s, select), soci::into(code, ci), soci::into(msg, mi);
  // The indicator starts as null, so a missing row and a NULL code are both refused instead of
  // being read as code 0, which means success.
  if (ci != soci::i_ok) throw Refusal{-10, prefix + L"存储过程未返回结果"};
  // A NULL message leaves the prefix alone as the text.
  if (code != 0) throw Refusal{-10, prefix + (mi == soci::i_ok ? msg : std::wstring())};
}

// Status of a stock document; nothing when there is none.
std::optional<int> DocumentStatus(soci::session& s, const char* sql, int id) {
  // Keeps three cases apart: no row gives nothing, a NULL status gives 0, and otherwise the stored
  // status. The callers refuse the first and compare the others with -1.
  int status = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, sql), soci::into(status, ind), soci::use(id, "ID");
  if (!s.got_data()) return std::nullopt;
  return ind == soci::i_ok ? status : 0;
}

// Shared by the stock-out reject and the revoking of a handling record; the prefix tells the user
// which of the two failed.
void WriteOffStockout(soci::session& s, int stockoutId, const std::wstring& remark, const std::wstring& prefix) {
  Exec(s,
       "CALL SP_STOCKOUT_WRITEOFF(@Repair_Stockout_Writeoff_Code, @Repair_Stockout_Writeoff_Msg, FN_CUR_USER_ID(), "
       ":StockoutID, :Remark)",
       {stockoutId, remark});
  ProcedureOutcome(s, "SELECT @Repair_Stockout_Writeoff_Code, @Repair_Stockout_Writeoff_Msg", prefix);
}

// A refused push throws and takes the order's writes back with it. Both callers make it their last
// step, so no later check or write can refuse after the courier has accepted; only the commit
// follows.
void PushOrRefuse(int kind, int repairId) {
  const ServiceOpResult pushed = SalesServiceUtils::PushLogisticPrintOrder(kind, 1, repairId);
  if (ServiceOpCode(pushed) != 0) throw Refusal{-70, ServiceOpMsg(pushed)};
}

}  // namespace

// An unknown status gives the empty text.
const wchar_t* RepairStatusText(int status) {
  switch (status) {
    case kRepairWaitCheck: return L"待审核";
    case kRepairWaitStockin: return L"待入库";
    case kRepairWaitHandle: return L"待处理";
    case kRepairWaitStockout: return L"待发货";
    case kRepairCompleted: return L"已完成";
    case kRepairCancelled: return L"已取消";
    default: return L"";
  }
}

// The marks are set only on some answers; where one is absent, the default 0 makes the test false.
bool ReadBackAfterLoss(const ServiceOpResult& r) { return r.get_item("readBack").get(0) == 1; }
bool ToldAlready(const ServiceOpResult& r) { return r.get_item("told").get(0) == 1; }

// The operations call this within their transaction, so a rolled-back operation leaves no log
// line. A database exception is turned into false and does not reach the caller.
bool InsertRepairLog(int repairId, const std::wstring& text) {
  try {
    ExecuteWithValues(*CreateDbConnection(),
                      "INSERT INTO g_repair_log (RepairID, OperatorID, CreateTime, LogDetail) VALUES (:RepairID, "
                      ":OperatorID, NOW(), :LogDetail)",
                      {repairId, BasicTools::GetCurrentUserId(), text});
    // The line a lost reply of the operation is read back from.
    change_outcome::NoteLogRow();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Operation 0 freezes and 1 releases.
ServiceOpResult SetRepairFreeze(int repairId, int operation, const std::wstring& reason) {
  if (operation != 0 && operation != 1) return MakeServiceOpResult(-2, L"无效的操作类型");
  return RunOnOrder(
      repairId,
      [&](const OrderHead& h) -> std::optional<Refusal> {
        // Freezing an already frozen order is refused and shows the existing reason. Releasing has
        // no such check, so an order that is not frozen can be released again.
        if (operation == 0) return Frozen(h);
        return std::nullopt;
      },
      [&](soci::session& s, const OrderHead&) {
        // The stored flag is the reverse of the operation: operation 0 writes bFreeze=1, operation
        // 1 writes 0. The reason replaces FreezeMsg in both cases, so after a release the column
        // holds the release reason.
        Exec(s, "UPDATE g_repair_list SET bFreeze=:bFreeze, FreezeMsg=:FreezeMsg WHERE RepairID=:RepairID",
             {operation == 0 ? 1 : 0, reason, repairId});
        InsertRepairLog(repairId, (operation == 0 ? L"冻结保修单:" : L"解冻保修单") + reason);
      });
}

// expectedStatus is the state the caller was working from; an order that has moved on since is
// refused. Frozen is not checked, so the wait can be ended on a frozen order, and the order's
// state stays as it is.
ServiceOpResult CancelRepairSFManualWait(int repairId, int expectedStatus, const std::wstring& remark) {
  return RunOnOrder(
      repairId,
      [&](const OrderHead& h) -> std::optional<Refusal> {
        if (h.status != expectedStatus) return Refusal{-4, L"保修单状态已发生变更"};
        if (h.sfManual != 1) return Refusal{-5, L"当前非人工确认状态,不需要取消!"};
        return std::nullopt;
      },
      [&](soci::session& s, const OrderHead&) {
        Exec(s, "UPDATE g_repair_list SET bSFManual=0, PushNO='' WHERE RepairID=:RepairID", {repairId});
        InsertRepairLog(repairId, L"取消顺丰人工筛单等待" + remark);
      });
}

ServiceOpResult CancelRepair(int repairId, const std::wstring& remark) {
  return RunOnOrder(
      repairId,
      [](const OrderHead& h) {
        // The manual-confirmation wait is tested first, so an order that is both waiting and
        // frozen reports the wait.
        return FirstOf([&] { return SfWait(h, L"该保修单处于待人工确认状态,不能取消"); }, [&] { return Frozen(h); },
                       [&] { return NotIn(h, kRepairWaitCheck, L"保修单不是待审核状态"); });
      },
      [&](soci::session& s, const OrderHead&) {
        Exec(s, "UPDATE g_repair_list SET RepairStatus=5, bSFManual=0, PushNO='' WHERE RepairID=:RepairID",
             {repairId});
        InsertRepairLog(repairId, L"取消保修单:" + remark);
      });
}

ServiceOpResult CheckRepair(int repairId) {
  return RunOnOrder(
      repairId,
      [](const OrderHead& h) {
        return FirstOf([&] { return SfWait(h, L"该保修单处于待人工确认状态"); }, [&] { return Frozen(h); },
                       [&] { return NotIn(h, kRepairWaitCheck, L"保修单不是待审核状态"); });
      },
      [&](soci::session& s, const OrderHead& h) {
        // The state change, the message and the log line come before the courier push, so a
        // refused push returns the order to waiting for check.
        Exec(s,
             "UPDATE g_repair_list SET RepairStatus=1, CheckTime=NOW(), CheckOperatorID=FN_CUR_USER_ID(), "
             "bSFManual=0, PushNO='' WHERE RepairID=:RepairID",
             {repairId});
        QueueSms(s, repairId, kRepairSmsCheck);
        InsertRepairLog(repairId, L"审核保修单");
        // The courier's pickup is the one step a roll-back cannot undo.
        if (h.fromType == kRepairFromSfPickup) PushOrRefuse(SalesServiceUtils::kPushSellback, repairId);
      });
}

ServiceOpResult FinishRepairHandling(int repairId, const std::wstring& conclusion) {
  return RunOnOrder(
      repairId,
      [](const OrderHead& h) {
        // An order nobody has registered for passes OtherHandler, so any user may finish it; one
        // registered to someone else is refused with that user's name.
        return FirstOf([&] { return Frozen(h); }, [&] { return NotIn(h, kRepairWaitHandle, L"保修单不是待处理状态"); },
                       [&] { return OtherHandler(h); });
      },
      [&](soci::session& s, const OrderHead&) {
        // RepairManID goes back to 0, which releases the order. If the handling is later rejected,
        // a handler must be registered again before HandleRepair accepts the order.
        Exec(s,
             "UPDATE g_repair_list SET RepairStatus=3, HandleOverTime=NOW(), HandleOverOperatorID=FN_CUR_USER_ID(), "
             "RepairManID=0, RepairConclution=:RepairConclution WHERE RepairID=:RepairID",
             {conclusion, repairId});
        InsertRepairLog(repairId, L"保修单保修完成,等待发货");
      });
}

ServiceOpResult RejectRepairCheck(int repairId, const std::wstring& remark) {
  return RunOnOrder(
      repairId,
      [](const OrderHead& h) {
        return FirstOf([&] { return Frozen(h); }, [&] { return NotIn(h, kRepairWaitStockin, L"保修单不是待入库状态"); });
      },
      [&](soci::session& s, const OrderHead&) {
        // Clears what CheckRepair recorded, its time and operator, and then withdraws the message
        // it queued.
        Exec(s,
             "UPDATE g_repair_list SET RepairStatus=0, CheckTime=:CheckTime, CheckOperatorID=0 WHERE "
             "RepairID=:RepairID",
             {kZeroDate, repairId});
        WithdrawSms(s, repairId, kRepairSmsCheck);
        InsertRepairLog(repairId, L"保修单驳回审核:" + remark);
      });
}

ServiceOpResult RejectRepairHandling(int repairId, const std::wstring& remark) {
  return RunOnOrder(
      repairId,
      [](const OrderHead& h) {
        return FirstOf([&] { return SfWait(h, L"保修单处于带人工确认状态,不能驳回处理"); }, [&] { return Frozen(h); },
                       [&] { return NotIn(h, kRepairWaitStockout, L"保修单不是待出库发货状态"); });
      },
      [&](soci::session& s, const OrderHead&) {
        // Undoes FinishRepairHandling but leaves its conclusion text in place. No SMS is withdrawn
        // because finishing queues none.
        Exec(s,
             "UPDATE g_repair_list SET RepairStatus=2, HandleOverTime=:HandleOverTime, HandleOverOperatorID=0, "
             "bSFManual=0, PushNO='' WHERE RepairID=:RepairID",
             {kZeroDate, repairId});
        InsertRepairLog(repairId, L"保修单驳回处理:" + remark);
      });
}

ServiceOpResult StockoutRepair(int repairId) {
  return RunOnOrder(
      repairId,
      [](const OrderHead& h) {
        return FirstOf([&] { return SfWait(h, L"该保修单处于待人工确认状态"); }, [&] { return Frozen(h); },
                       [&] { return NotIn(h, kRepairWaitStockout, L"保修单不是待出库状态"); });
      },
      [&](soci::session& s, const OrderHead& h) {
        StockoutHeader header;
        // The goods leave from the warehouse stored on the order, which StockinRepair set to the
        // one they were received into.
        header.WarehouseID = h.rcvWarehouseId;
        header.OperationType = 7;
        header.TheCause = L"保修出库";
        header.Remark = L"保修出库:" + h.repairNo;
        header.BillID = repairId;
        // The document comes first because its line and the check procedure both need its id. The
        // order is updated only after the procedure has accepted the document.
        const int stockoutId = StockUtils::CreateStockout(header);
        StockoutLine line;
        line.StockoutID = stockoutId;
        line.SpecID = h.fromSpecId;
        line.GoodsCount = decimal(h.fromGoodsCount);
        StockUtils::AddStockoutDetail(line, decimal());
        Exec(s,
             "CALL SP_STOCKOUT_CHECK(@Repair_stockout_Code, @Repair_stockout_ErrorMsg, @StockoutNO, "
             "FN_CUR_USER_ID(), :StockoutID, 1)",
             {stockoutId});
        ProcedureOutcome(s, "SELECT @Repair_stockout_Code, @Repair_stockout_ErrorMsg", L"保修发货出库失败:");
        Exec(s,
             "UPDATE g_repair_list SET RepairStatus=4, StockoutID=:StockoutID, StockoutOperatorID=FN_CUR_USER_ID(), "
             "StockoutTime=NOW(), bSFManual=0, PushNO='' WHERE RepairID=:RepairID",
             {stockoutId, repairId});
        QueueSms(s, repairId, kRepairSmsStockout);
        InsertRepairLog(repairId, L"保修单发货出库");
        // Only this logistics code leads to a push; orders going out by another one finish without
        // it.
        if (BasicTools::GetErpLogisticCode(h.toLogisticId) == L"SF-RM")
          PushOrRefuse(SalesServiceUtils::kPushRepair, repairId);
      });
}

ServiceOpResult StockinRepair(int repairId, const RepairReceipt& in) {
  return RunOnOrder(
      repairId,
      [](const OrderHead& h) -> std::optional<Refusal> {
        if (h.freeze != 0) return Refusal{-4, L"保修单当前是已冻结状态:" + h.freezeMsg};
        return NotIn(h, kRepairWaitStockin, L"保修单不是待入库状态");
      },
      [&](soci::session& s, const OrderHead& h) {
        StockinHeader header;
        // Warehouse, goods and count come from the receipt and not from the order. The update
        // below stores the same values on the order, so a later StockoutRepair sends out what was
        // really received.
        header.WarehouseID = in.warehouseId;
        header.OperationType = 7;
        header.Remark = L"保修入库:" + h.repairNo;
        header.TargetID = repairId;
        header.TheCause = L"保修入库";
        const int stockinId = StockUtils::CreateStockin(header, decimal());
        // An id below 1 means no document was created; throwing here stops a line from being
        // attached to it.
        if (stockinId < 1) throw Refusal{-10, L"保修入库失败:入库单创建失败"};
        StockinLine line;
        line.StockinID = stockinId;
        line.SpecID = in.specId;
        line.GoodsCount = decimal(in.count);
        StockUtils::AddStockinDetail(line, decimal());
        Exec(s,
             "CALL SP_STOCKIN_CHECK(@Repair_stockin_Code, @Repair_stockin_ErrorMsg, @StockinNO, FN_CUR_USER_ID(), "
             ":StockinID)",
             {stockinId});
        ProcedureOutcome(s, "SELECT @Repair_stockin_Code, @Repair_stockin_ErrorMsg", L"保修入库失败:");
        // The state read under the lock is matched again by the update itself.
        Exec(s,
             "UPDATE g_repair_list SET RepairStatus=2, FromSpecID=:FromSpecID, FromSN=:FromSN, "
             "FromGoodsCount=:FromGoodsCount, bInWarranty=:bInWarranty, ErrorDescription=:ErrorDescription, "
             "RcvWarehouseID=:RcvWarehouseID, FromLogisticID=:FromLogisticID, FromPostID=:FromPostID, "
             "StockinTime=NOW(), StockinOperatorID=FN_CUR_USER_ID(), StockinID=:StockinID, RepairManID=:RepairManID "
             "WHERE RepairID=:RepairID AND RepairStatus=1",
             {in.specId, in.sn, in.count, in.inWarranty, in.errorDescription, in.warehouseId, in.logisticId, in.postId,
              stockinId, in.repairManId, repairId});
        QueueSms(s, repairId, kRepairSmsStockin);
        InsertRepairLog(repairId, in.logText);
      });
}

ServiceOpResult RejectRepairStockin(int repairId, const std::wstring& remark) {
  // Declared outside both lambdas because the checks fill it and the writes read it. The writes
  // run only after the checks have passed, and these refuse an empty value, so the dereference
  // there has a value.
  std::optional<int> docStatus;
  return RunOnOrder(
      repairId,
      [&](const OrderHead& h) -> std::optional<Refusal> {
        if (auto r = FirstOf([&] { return Frozen(h); },
                             [&] { return NotIn(h, kRepairWaitHandle, L"保修单不是待处理状态"); }))
          return r;
        // Tested before the lookup, since 0 is what an order without a stock-in document holds.
        if (h.stockinId < 1) return Refusal{-5, L"保修单对应的保修入库单无效"};
        if (auto r = OtherHandler(h)) return r;
        // The document is locked as well as the order, so its status cannot change between this
        // check and the write-off.
        docStatus = DocumentStatus(*CreateDbConnection(),
                                   "SELECT Status FROM g_stock_stockin WHERE StockinID=:ID FOR UPDATE", h.stockinId);
        if (!docStatus) return Refusal{-6, L"保修单对应的保修入库单不存在"};
        return std::nullopt;
      },
      [&](soci::session& s, const OrderHead& h) {
        // A document in status -1 skips the write-off procedure, and only the order is put back.
        // Other statuses must be accepted by the procedure first, or the reject is refused.
        if (*docStatus != -1) {
          Exec(s,
               "CALL SP_STOCKIN_WRITEOFF(@Repair_Stockin_Writeoff_Code, @Repair_Stockin_Writeoff_Msg, "
               "FN_CUR_USER_ID(), :StockinID, :Remark)",
               {h.stockinId, L"保修单驳回入库 保修单号:" + h.repairNo});
          ProcedureOutcome(s, "SELECT @Repair_Stockin_Writeoff_Code, @Repair_Stockin_Writeoff_Msg",
                           L"保修驳回入库失败:");
        }
        // Unlinks the document and releases the handler, so the next StockinRepair creates a
        // document of its own.
        Exec(s,
             "UPDATE g_repair_list SET RepairStatus=1, StockinTime=:StockinTime, StockinOperatorID=0, StockinID=0, "
             "RepairManID=0 WHERE RepairID=:RepairID",
             {kZeroDate, repairId});
        WithdrawSms(s, repairId, kRepairSmsStockin);
        InsertRepairLog(repairId, L"保修单驳回入库:" + remark);
      });
}

ServiceOpResult RejectRepairStockout(int repairId, const std::wstring& remark) {
  std::optional<int> docStatus;
  return RunOnOrder(
      repairId,
      [&](const OrderHead& h) -> std::optional<Refusal> {
        // No handler is checked here, unlike the stock-in reject: finishing the handling has
        // already set RepairManID to 0.
        if (auto r = FirstOf([&] { return Frozen(h); },
                             [&] { return NotIn(h, kRepairCompleted, L"保修单不是已完成状态"); }))
          return r;
        if (h.stockoutId < 1) return Refusal{-5, L"保修单对应的保修发货出库单无效"};
        docStatus = DocumentStatus(*CreateDbConnection(),
                                   "SELECT Status FROM g_stock_stockout WHERE StockoutID=:ID FOR UPDATE",
                                   h.stockoutId);
        if (!docStatus) return Refusal{-6, L"保修单对应的发货出库单不存在"};
        return std::nullopt;
      },
      [&](soci::session& s, const OrderHead& h) {
        // As with the stock-in reject, status -1 needs no write-off; a refusal by the procedure
        // undoes the whole reject.
        if (*docStatus != -1)
          WriteOffStockout(s, h.stockoutId, L"保修单驳回发货出库 保修单号:" + h.repairNo, L"保修单驳回发货出库失败:");
        // StockoutID returns to 0, so the order can be sent out again with a new document.
        Exec(s,
             "UPDATE g_repair_list SET RepairStatus=3, StockoutTime=:StockoutTime, StockoutOperatorID=0, "
             "StockoutID=0 WHERE RepairID=:RepairID",
             {kZeroDate, repairId});
        WithdrawSms(s, repairId, kRepairSmsStockout);
        InsertRepairLog(repairId, L"保修单驳回发货出库:" + remark);
      });
}

// Adds one handling record and leaves the order's state alone, so it can run several times before
// FinishRepairHandling moves the order on.
ServiceOpResult HandleRepair(int repairId, const RepairHandling& in) {
  return RunOnOrder(
      repairId,
      [](const OrderHead& h) -> std::optional<Refusal> {
        if (auto r = FirstOf([&] { return NotIn(h, kRepairWaitHandle, L"保修单不是待处理状态"); },
                             [&] { return Frozen(h); }))
          return r;
        // OtherHandler would let an unregistered order pass; here the user must have registered
        // first, so 0 gets its own refusal.
        if (h.repairManId == 0) return Refusal{-7, L"尚未进行保修处理登记该保修单,无法进行保修处理!"};
        if (h.repairManId != BasicTools::GetCurrentUserId())
          return Refusal{-8, L"保修单被别人保修处理登记,登记人:" + h.handlerName};
        return std::nullopt;
      },
      [&](soci::session& s, const OrderHead& h) {
        // Stays 0 when no parts were used and is stored that way; RevokeRepairHandleRecord reads
        // an id below 1 as no parts to bring back.
        int stockoutId = 0;
        if (!in.parts.empty()) {
          StockoutHeader header;
          header.WarehouseID = in.warehouseId;
          header.OperationType = 7;
          header.TheCause = L"保修出库";
          header.Remark = L"保修配件出库,保修单号:" + h.repairNo;
          header.BillID = repairId;
          stockoutId = StockUtils::CreateStockout(header);
          // All parts go as lines onto one document, which is then checked once: three parts make
          // one document with three lines.
          for (const RepairHandling::Part& p : in.parts) {
            StockoutLine line;
            line.StockoutID = stockoutId;
            line.SpecID = p.specId;
            line.GoodsCount = p.count;
            StockUtils::AddStockoutDetail(line, decimal());
          }
          Exec(s,
               "CALL SP_STOCKOUT_CHECK(@Repair_stockout_Code, @Repair_stockout_ErrorMsg, @StockoutNO, "
               "FN_CUR_USER_ID(), :StockoutID, 1)",
               {stockoutId});
          ProcedureOutcome(s, "SELECT @Repair_stockout_Code, @Repair_stockout_ErrorMsg", L"保修配件出库失败:");
        }
        // Added to both the stored remark and the log line: a remark "ok" on an exchange is stored
        // as "ok[换新]".
        const std::wstring mark = in.changeNew ? L"[换新]" : L"";
        Exec(s,
             "INSERT INTO g_repair_handlelist(RepairID, CreateTime, HandleType, OperatorID, StockoutID, Remark) "
             "VALUES(:RepairID, NOW(), :HandleType, FN_CUR_USER_ID(), :StockoutID, :Remark)",
             {repairId, in.handleType, stockoutId, in.remark + mark});
        // The new serial number is written only for an exchange; otherwise in.newSn is ignored and
        // the order's NewSN is kept.
        if (in.changeNew)
          Exec(s, "UPDATE g_repair_list SET bChangeNew=1, NewSN=:NewSN WHERE RepairID=:RepairID", {in.newSn, repairId});
        InsertRepairLog(repairId, L"进行保修处理" + mark);
      });
}

// Starts from a handling record, so the order's id has to be read from that record before
// RunOnOrder can lock the order.
ServiceOpResult RevokeRepairHandleRecord(int handleRecId, const std::wstring& remark) {
  if (handleRecId < 1) return MakeServiceOpResult(-1, L"无效的保修单处理ID");
  return GuardedOrderOp("repair handling revoke", [&]() -> ServiceOpResult {
    int repairId = 0, partsStockoutId = 0, handleStatus = 0;
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    soci::row r;
    RunSql(s,
           "SELECT RepairID, StockoutID, HandleStatus FROM g_repair_handlelist WHERE RecID=:RecID FOR UPDATE"),
        soci::into(r), soci::use(handleRecId, "RecID");
    // The record stays locked from here on, so its status and parts document are still current
    // when the checks below use them.
    if (!s.got_data() || r.size() < 3) return MakeServiceOpResult(-3, L"不存在的保修单处理");
    repairId = Int(r, 0);
    partsStockoutId = Int(r, 1);
    handleStatus = Int(r, 2);
    // The order's lock joins this transaction (guards nest).
    std::optional<int> docStatus;
    // The guard above has already opened a transaction, so RunOnOrder takes its nested path and
    // leaves the read-back to the GuardedOrderOp around this lambda.
    const ServiceOpResult result = RunOnOrder(
        repairId,
        [&](const OrderHead& h) -> std::optional<Refusal> {
          if (auto f = Frozen(h)) return f;
          if (h.status != kRepairWaitHandle) return Refusal{-5, L"保修单不是待处理状态"};
          if (handleStatus != kRepairHandleNormal) return Refusal{-6, L"该保修单处理记录不是正常状态!"};
          if (h.repairManId == 0) return Refusal{-7, L"请先登记处理,再进行该操作"};
          if (h.repairManId != BasicTools::GetCurrentUserId()) return Refusal{-8, kOtherHandler + h.handlerName};
          // Without a parts document docStatus stays empty, and the writes then skip the write-off
          // and only cancel the record.
          if (partsStockoutId >= 1) {
            docStatus = DocumentStatus(s, "SELECT Status FROM g_stock_stockout WHERE StockoutID=:ID FOR UPDATE",
                                       partsStockoutId);
            if (!docStatus) return Refusal{-6, L"保修单对应的配件出库单不存在"};
          }
          return std::nullopt;
        },
        [&](soci::session& ss, const OrderHead& h) {
          if (docStatus && *docStatus != -1)
            WriteOffStockout(ss, partsStockoutId, L"保修单配件撤销出库 保修单号:" + h.repairNo,
                             L"保修单配件撤销出库失败:");
          Exec(ss,
               "UPDATE g_repair_handlelist SET HandleStatus=1, CancelTime=NOW(), CancelOperatorID=FN_CUR_USER_ID(), "
               "CancelRemark=:CancelRemark WHERE RecID=:RecID",
               {remark, handleRecId});
          InsertRepairLog(repairId, L"保修单配件撤销出库:" + remark);
        });
    // A record whose RepairID is below 1 makes RunOnOrder answer with an invalid order id. The
    // caller passed a handling id, so it is told that the handling record does not exist.
    if (ServiceOpCode(result) == -1) return MakeServiceOpResult(-3, L"不存在的保修单处理");
    // Leaving without Commit here keeps a refused or failed inner step from being stored; the
    // success answer counts only once the outer Commit has gone through.
    if (ServiceOpCode(result) != 0) return result;
    guard.Commit();
    return result;
  });
}

}  // namespace RepairUtils
