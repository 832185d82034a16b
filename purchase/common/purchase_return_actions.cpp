/*
 * Changes the state of purchase returns: sending, settling, setting freight, merging, checking,
 * cancelling and the undo steps. A change runs inside a guarded transaction, through RunAction
 * when the body opens its own transaction guard, or through RunGuarded when that is done for it. A
 * non-empty text is a refusal and leaves before the commit, while an empty text means the work
 * went through. When the server's reply is lost, a stored flag, a row test or the log line decides
 * whether the change was kept. Sending and settling may come in either order; whichever comes
 * second also binds state 2.
 */
#include "purchase/common/purchase_return_actions.h"

#include <exception>
#include <functional>
#include <optional>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/current_user.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_types.h"
#include "services/money_utils/settlement_bills.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/stock_utils/stock_documents.h"
#include "services/stock_utils/stock_queries.h"

namespace purchase_return_actions {
namespace {

// Written into the stock-out header and the due, and used again to cancel the freight charge. The
// query in UndoSend spells the same 4 as a literal, so the two must stay equal.
constexpr int kReturnOperation = 4;
constexpr int kProviderCounterpart = 1;
// ReturnLines reads these columns by position, so their order is fixed.
constexpr char kLinesSql[] = "SELECT SpecID,GoodsCount from g_purchase_returndetail  WHERE OrderID=:OrderID ";

// The return's row as read under lock; its values hold only until that transaction ends.
struct Locked {
  int curStatus = 0, bChk = 0, bSnd = 0, bCharge = 0, logisticId = 0, warehouseId = 0, providerId = 0;
  decimal postage;
  std::wstring postId, orderNo;
};

// FOR UPDATE keeps the row locked until the transaction ends, so call this only inside an open
// one. Gives nullopt when no such return exists. The cells are read by index and must follow the
// select list; IFNULL turns a missing postage into 0 and a missing PostID into empty text.
std::optional<Locked> LockReturn(soci::session& s, int id) {
  std::optional<Locked> out;
  ForEachRow("SELECT CurStatus, bChk, bSnd, bCharge, LogisticID, WarehouseID, ProviderID, IFNULL(PostageFee,0), "
             "IFNULL(PostID,''), OrderNO FROM g_purchase_return WHERE OrderID=:OrderID FOR UPDATE",
             s,
             [&](const soci::row& r) {
               Locked l;
               l.curStatus = static_cast<int>(db::CellInt(r, 0));
               l.bChk = static_cast<int>(db::CellInt(r, 1));
               l.bSnd = static_cast<int>(db::CellInt(r, 2));
               l.bCharge = static_cast<int>(db::CellInt(r, 3));
               l.logisticId = static_cast<int>(db::CellInt(r, 4));
               l.warehouseId = static_cast<int>(db::CellInt(r, 5));
               l.providerId = static_cast<int>(db::CellInt(r, 6));
               l.postage = decimal::Parse(db::CellText(r, 7));
               l.postId = qv::Utf8ToWide(db::CellText(r, 8));
               l.orderNo = qv::Utf8ToWide(db::CellText(r, 9));
               out = l;
               return false;
             },
             {id});
  return out;
}

// A flag of the return as stored (bSnd, bCharge); -1 when it cannot be read.
int StoredFlag(int id, bool charge) {
  // A missing row leaves -1, which fails both callers' tests (== 1 for sent, > 0 for settled), so
  // it counts as not stored.
  int v = -1;
  ForEachServerRow(charge ? "SELECT bCharge FROM g_purchase_return WHERE OrderID=:OrderID"
                          : "SELECT bSnd FROM g_purchase_return WHERE OrderID=:OrderID",
                   [&](const soci::row& r) {
                     v = static_cast<int>(db::CellInt(r, 0));
                     return false;
                   },
                   {id});
  return v;
}

// One action in its transaction through GuardedChange: `action` gives a refusal or
// nothing; a lost reply is read back (`isStored`), so a stored action is told as done
// and never sent again, and the session is open again for the next one.
std::wstring RunAction(const char* what, const std::function<std::wstring()>& action,
                       const std::function<bool()>& isStored, const wchar_t* failed) {
  std::wstring refused;
  const db::GuardedResult r = db::GuardedChange(what, [&] { refused = action(); }, isStored);
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      // A refusal also ends as kDone, because the action returned without raising. After a read
      // back the stored flag has proved the commit, so any text left from the run is dropped.
      return r.readBack ? std::wstring() : refused;
    case db::GuardedOutcome::kFailed:
      // Here the read back found the action not stored, so asking the user to try again cannot
      // double it.
      if (r.readBack) return L"网络中断，操作未完成，已重新连接，请重试";
      // A null `failed` lets the driver's own message through, as SendReturn wants; SettleReturn
      // passes one fixed text.
      return failed ? std::wstring(failed) : qv::Utf8ToWide(r.message);
    default:
      // The text is not empty, so callers treat an unknown outcome like a refusal although the
      // action may be stored.
      return L"操作结果未知，已重新读取，请核对";
  }
}

// The return's log line, the one a lost reply is read back from.
void LogReturn(int orderId, const std::wstring& text) {
  // Use this in changes that run through RunGuarded without `isStored`. Actions with their own
  // read back call InsertReturnLog directly.
  PurchaseUtils::InsertReturnLog(orderId, text);
  change_outcome::NoteLogRow();
}

// One change in its transaction through GuardedChange; `change` gives a refusal (then
// nothing is committed) or nothing. Without `isStored` the read back is the log line
// the change wrote through LogReturn.
ActionResult RunGuarded(const char* what, const std::function<std::wstring()>& change,
                        const std::function<bool()>& isStored = nullptr) {
  ActionResult out;
  if (!isStored) {
    out.guarded = change_outcome::RunLogged(what, "g_purchasereturn_log", change, out.refused);
    return out;
  }
  out.guarded = db::GuardedChange(
      what,
      [&] {
        // Cleared at the start of a run so that no text from an earlier run can block the commit
        // or reach the user.
        out.refused.clear();
        CTransactionGuard guard(CreateDbConnection());
        out.refused = change();
        // The commit depends on the refusal text: a change that must not be kept has to return a
        // non-empty one.
        if (out.refused.empty()) guard.Commit();
      },
      isStored);
  if (out.guarded.readBack) out.refused.clear();
  return out;
}

// Used twice by SendReturn, on the loaded row and on the locked one. The sent test comes first, so
// a return with bSnd 1 and status 2 is told as already sent, not as having an invalid status.
std::wstring SendRefusal(int bSnd, int curStatus, int logisticId) {
  if (bSnd > 0) return L"该退货单已经发货";
  if (curStatus != 0) return L"该退货单状态无效";
  if (logisticId == 0) return L"该退货单物流方式无效";
  return {};
}

struct Line {
  int spec = 0;
  decimal count;
};

// Collects all lines before returning, so the caller can run other statements on the same session
// while it walks them, and can walk them more than once.
std::vector<Line> ReturnLines(soci::session& s, int id) {
  std::vector<Line> out;
  ForEachRow(kLinesSql, s,
             [&](const soci::row& r) {
               out.push_back({static_cast<int>(db::CellInt(r, 0)), decimal::Parse(db::CellText(r, 1))});
               return true;
             },
             {id});
  return out;
}

// A decimal text as typed; nullopt for anything else.
std::optional<decimal> TypedDecimal(const std::wstring& text) {
  // Empty text is refused here; a caller that takes empty as zero must replace it first, as
  // SaveLogistic does.
  if (text.empty() || !decimal::IsDecimal(text)) return std::nullopt;
  return decimal::Parse(qv::WideToUtf8(text));
}

}  // namespace

// Gives true when the change is done or its outcome is unknown, and false when it was refused or
// not done.
bool TellResult(win::HWND owner, const ActionResult& r, const change_outcome::Texts& texts) {
  change_outcome::Texts told = texts;
  // A refused change can still carry a done outcome, so the success message is switched off and
  // the refusal is shown instead.
  if (!r.refused.empty()) told.sayDone = false;
  switch (change_outcome::Tell(owner, r.guarded, told)) {
    case change_outcome::Told::kDone:
      if (r.refused.empty()) return true;
      ShowMessage(false, r.refused, owner);
      return false;
    case change_outcome::Told::kNotDone:
      return false;
    case change_outcome::Told::kUnknown:
      // The change may be stored, so this counts as changed rather than as not done.
      return true;
  }
  return true;
}

// Checks stock for the lines, creates and checks a stock-out, charges the freight, then marks the
// return sent and logs it, all in one transaction. A refusal at a later step returns before the
// commit, so an already created stock-out does not remain alone. Empty text means sent.
std::wstring SendReturn(const SendRow& row) {
  // The row as loaded may be stale: it refuses early, the locked row decides.
  if (std::wstring refused = SendRefusal(row.bSnd, row.curStatus, row.logisticId); !refused.empty())
    return refused;
  return RunAction(
      "purchase return send",
      [&]() -> std::wstring {
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        // Locking comes before the tests: a second sender of the same return waits here, then sees
        // bSnd set and is refused.
        const std::optional<Locked> cur = LockReturn(s, row.id);
        if (!cur) return L"该退货单状态无效";
        if (std::wstring refused = SendRefusal(cur->bSnd, cur->curStatus, cur->logisticId); !refused.empty())
          return refused;
        const std::vector<Line> lines = ReturnLines(s, row.id);
        // All lines are tested before the stock-out is created, using the warehouse of the locked
        // row.
        for (const Line& l : lines) {
          const StockOpResult enough =
              StockUtils::CheckStockEnough(l.spec, cur->warehouseId, kStockSendable, l.count);
          if (MoneyUtils::ResultCode(enough) != 0) return MoneyUtils::ResultMsg(enough);
        }
        StockoutHeader header;
        header.WarehouseID = cur->warehouseId;
        header.OperationType = kReturnOperation;
        header.Remark = L"采购退货出库";
        // UndoSend finds this stock-out again by OperationType, BillID and exactly this text, so a
        // change here must be made there too.
        header.TheCause = L"采购退货出库";
        header.BillID = row.id;
        const int stockoutId = StockUtils::CreateStockout(header);
        for (const Line& l : lines)
          StockUtils::AddStockoutDetail({stockoutId, l.spec, l.count, L""}, decimal(0));
        // The details must already be in place, since this works on the stock-out as a whole.
        const StockOpResult checked = StockUtils::AutoCheckStockout(stockoutId);
        // Only a negative code refuses here and for the freight below, while the stock test above
        // refuses on any code but 0. A code of 1 would stop there and pass here.
        if (MoneyUtils::ResultCode(checked) < 0) return MoneyUtils::ResultMsg(checked);
        const MoneyUtils::MoneyResult freight =
            MoneyUtils::InsertPostageCharge(BasicTools::GetCurrentUserId(), row.id, cur->logisticId,
                                            cur->postId, L"", cur->postage, L"采购退货", true);
        if (MoneyUtils::ResultCode(freight) < 0) return MoneyUtils::ResultMsg(freight);
        ExecuteWithValues(s, GetCatalogSql("purchase_return__send"),
                          {purchase_text::NowText(), BasicTools::GetCurrentUserId(), row.id});
        // Already settled, the return is now complete. If it was sent first, bCharge is still 0
        // here and SettleReturn binds the 2 instead.
        if (cur->bCharge == 1)
          ExecuteWithValues(s, GetCatalogSql("purchase_return__update_order_state"), {2, row.id});
        PurchaseUtils::InsertReturnLog(row.id, L"发货确认");
        guard.Commit();
        return {};
      },
      // Sent, the return keeps bSnd 1: there, the stock-out, freight and log are too.
      [&] { return StoredFlag(row.id, false) == 1; }, nullptr);
}

// Each return has its own transaction, so a refusal neither stops nor undoes the others. The
// result holds order number and reason for those not told as sent: three rows with the second
// refused give one entry, and an empty result means all went out.
std::vector<std::vector<std::wstring>> SendReturns(const std::vector<SendRow>& rows) {
  std::vector<std::vector<std::wstring>> refused;
  for (const SendRow& row : rows)
    if (std::wstring why = SendReturn(row); !why.empty()) refused.push_back({row.orderNo, why});
  return refused;
}

// The typed amount is tested before any transaction starts. The due, the settled mark and the log
// line are then stored together.
std::wstring SettleReturn(int orderId, const std::wstring& amountText) {
  const std::optional<decimal> amount = TypedDecimal(amountText);
  if (!amount) return L"请输入正确的金额";
  return RunAction(
      "purchase return settle",
      [&]() -> std::wstring {
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        const std::optional<Locked> cur = LockReturn(s, orderId);
        if (!cur) return L"网络错误，请重试";
        if (cur->bCharge > 0) return L"该退货单已经结算";
        // The due takes the amount with its sign turned, while the return keeps it as typed:
        // 120.50 writes a due of -120.50 and a settled amount of 120.50.
        const MoneyUtils::MoneyResult due = MoneyUtils::WriteDue(
            kProviderCounterpart, cur->providerId, kReturnOperation, orderId, BasicTools::GetCurrentUserId(),
            decimal(0) - *amount, L"采购退货(单号:" + cur->orderNo + L")");
        if (MoneyUtils::ResultCode(due) != 0) return MoneyUtils::ResultMsg(due);
        ExecuteWithValues(s, GetCatalogSql("purchase_return__update_balance2"),
                          {1, purchase_text::NowText(), BasicTools::GetCurrentUserId(), *amount, orderId});
        PurchaseUtils::InsertReturnLog(orderId, L"结算");
        // The counterpart of the bCharge test in SendReturn: state 2 is bound only when the goods
        // have already left.
        if (cur->bSnd != 0)
          ExecuteWithValues(s, GetCatalogSql("purchase_return__update_state"), {2, orderId});
        guard.Commit();
        return {};
      },
      // Settled, the return keeps bCharge 1: there, the due and the log are too.
      [&] { return StoredFlag(orderId, true) > 0; }, L"网络错误，请重试");
}

// Sets one company and one freight on all of `ids`, but writes log lines only for `logged`. That
// list may be empty, so the read back counts matching returns instead of looking for a log line.
ActionResult SaveLogistic(const std::vector<int>& ids, int logisticId, const std::wstring& postageText,
                          const std::vector<int>& logged, const std::wstring& logText) {
  const std::wstring text = postageText.empty() ? std::wstring(L"0.0") : postageText;
  const std::optional<decimal> postage = TypedDecimal(text);
  ActionResult out;
  if (!postage) {
    out.refused = L"请输入正确的邮资";
    return out;
  }
  // With no ids the statement would end in an empty IN list, which is not valid SQL.
  if (ids.empty()) return out;
  // The list goes into the SQL text itself, which works because it is built from integers only;
  // the company and freight are bound values.
  const std::string idList = JoinIntsA(",", ids);
  return RunGuarded(
      "purchase return logistic",
      [&] {
        soci::session& s = *CreateDbConnection();
        ExecuteWithValues(s, ReplaceWhereMarker(GetCatalogSql("purchase_return__update_logistic"), idList),
                          {logisticId, *postage});
        for (int id : logged) PurchaseUtils::InsertReturnLog(id, logText);
        return std::wstring();
      },
      // Stored, every return holds the company and freight sent.
      [&] {
        long long n = 0;
        ForEachServerRow("SELECT COUNT(*) FROM g_purchase_return WHERE OrderID IN (" + idList +
                             ") AND LogisticID=:LogisticID AND PostageFee=:Postage",
                         [&n](const soci::row& r) {
                           n = db::CellInt(r, 0);
                           return false;
                         },
                         {logisticId, *postage});
        // COUNT sees a return once however often its id is listed, so `ids` must be distinct: {7,
        // 7} would count 1 against a size of 2 and read as not stored. With three ids and two
        // matching rows the change also counts as not stored.
        return n == static_cast<long long>(ids.size());
      });
}

// Compares each row with the one before it and names the first that differs. An empty name in the
// earlier row skips that comparison, while an empty name after a filled one is refused.
std::wstring CheckMergeRows(const std::vector<MergeRow>& rows) {
  if (rows.size() < 2) return L"请勾选两条或以上退货单!";
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const MergeRow& prev = rows[i - 1];
    const MergeRow& row = rows[i];
    if (!prev.providerName.empty() && row.providerName != prev.providerName)
      return L"【编号】：" + row.orderNo + L"\n供货商不相同!";
    if (!prev.warehouseName.empty() && row.warehouseName != prev.warehouseName)
      return L"【编号】：" + row.orderNo + L"\n仓库不相同!";
  }
  return {};
}

// Moves the lines of all later returns into the first, deletes the emptied returns, joins the
// lines and works out the amounts again. `progress` may be null; it is called while the
// transaction is still open.
ActionResult MergeReturns(const std::vector<MergeRow>& rows, void (*progress)(int, void*), void* context) {
  ActionResult out;
  if (std::wstring refused = CheckMergeRows(rows); !refused.empty()) {
    out.refused = refused;
    return out;
  }
  // The first row in the given order survives; CheckMergeRows has made sure there are at least
  // two.
  const int kept = rows.front().id;
  out = RunGuarded("purchase return merge", [&]() -> std::wstring {
    soci::session& s = *CreateDbConnection();
    // Merging a sent or settled return would delete what its stock-out, freight bill
    // or due points to.
    for (const MergeRow& row : rows) {
      // All returns are locked and tested before the first write, so a refusal here has changed
      // nothing.
      const std::optional<Locked> cur = LockReturn(s, row.id);
      if (!cur || cur->curStatus != 0 || cur->bSnd != 0 || cur->bCharge != 0)
        return L"【编号】：" + row.orderNo + L"\n退货单已发货或结算，不能合并!";
    }
    const int n = static_cast<int>(rows.size());
    for (int i = 1; i < n; ++i) {
      // The lines get their new OrderID before the old return is deleted, so that they already
      // belong to the kept one.
      ExecuteWithValues(s, "UPDATE g_purchase_returndetail SET OrderID=:KeptID WHERE OrderID=:OrderID",
                        {kept, rows[i].id});
      ExecuteWithValues(s, GetCatalogSql("purchase_return__del_order"), {rows[i].id});
      // With four returns this reports 25, 50 and 75; it never reaches 100, as the loop starts at
      // 1 and the recalculation still follows.
      if (progress) progress(i * 100 / n, context);
    }
    // Has to come before the amounts are read, because it changes which lines exist and their
    // counts.
    if (!PurchaseUtils::MergeReturnDetailLines(kept)) return L"合并失败！";
    struct Amount {
      int rec;
      decimal amount;
    };
    // The rows are read to the end first, and the updates on the same session follow in a second
    // loop.
    std::vector<Amount> amounts;
    ForEachRow("SELECT RecID,GoodsCount,Price,PriceDis FROM g_purchase_returndetail WHERE OrderID=:OrderID ", s,
               [&](const soci::row& r) {
                 // PriceDis works as a factor: a count of 10 at price 5 with 0.9 gives 45.
                 amounts.push_back({static_cast<int>(db::CellInt(r, 0)), decimal::Parse(db::CellText(r, 1)) *
                                                                             decimal::Parse(db::CellText(r, 2)) *
                                                                             decimal::Parse(db::CellText(r, 3))});
                 return true;
               },
               {kept});
    decimal total(0);
    for (const Amount& a : amounts) {
      ExecuteWithValues(s, GetCatalogSql("purchase_return__update_amount"), {a.amount.ToWString(4), a.rec});
      // Adds the full products, not the texts written to the lines.
      total = total + a.amount;
    }
    ExecuteWithValues(s, GetCatalogSql("purchase_return__update_moneytotal"), {total.ToWString(4), kept});
    // Logged on the kept return, since the others no longer exist; this line also serves the read
    // back.
    LogReturn(kept, L"退货单合并");
    return {};
  });
  // The merge's own failures keep their one text; the driver's goes to the log.
  if (out.guarded.outcome == db::GuardedOutcome::kFailed && !out.guarded.readBack && !out.guarded.reconnectFailed &&
      out.refused.empty()) {
    out.refused = L"合并失败！";
    // Reset so that TellResult shows the refusal text and not the driver's failure.
    out.guarded = {};
  }
  return out;
}

// Uses the same catalog statement as SendReturn, with 1 in place of 2.
ActionResult CancelReturn(int orderId) {
  return RunGuarded("purchase return cancel", [&] {
    ExecuteWithValues(*CreateDbConnection(), GetCatalogSql("purchase_return__update_order_state"), {1, orderId});
    LogReturn(orderId, L"取消退货单");
    return std::wstring();
  });
}

// Shares its statement with MarkChecked, which binds 1 instead of 0.
ActionResult UndoCheck(int orderId) {
  return RunGuarded("purchase return undo check", [&] {
    ExecuteWithValues(*CreateDbConnection(), GetCatalogSql("purchase_return__update_check"), {0, orderId});
    LogReturn(orderId, L"撤销验货");
    return std::wstring();
  });
}

// Writes no log line, so it brings its own read back on bChk.
ActionResult MarkChecked(int orderId) {
  return RunGuarded(
      "purchase return check",
      [&] {
        ExecuteWithValues(*CreateDbConnection(), GetCatalogSql("purchase_return__update_check"), {1, orderId});
        return std::wstring();
      },
      [&] {
        return change_outcome::HasRow("SELECT 1 FROM g_purchase_return WHERE OrderID=:OrderID AND bChk=1", {orderId});
      });
}

// Looks up the stock-out first, then in one transaction writes it off, cancels the freight charge
// and clears the sent mark. If the freight cannot be cancelled, the write-off is not committed
// either.
ActionResult UndoSend(int orderId, bool resetStatus) {
  ActionResult out;
  int stockoutId = 0;
  const db::GuardedResult found = db::GuardedRead("purchase return stock-out", [&] {
    stockoutId = 0;
    // A return sent more than once can have several stock-outs; the highest id with WriteOffType 0
    // is taken, so of 15 and 22 it is 22.
    ForEachServerRow("SELECT StockoutID FROM g_stock_stockout WHERE OperationType=4 AND BillID=:BillID AND "
                     "TheCause=:TheCause AND WriteOffType=0 ORDER BY StockoutID DESC LIMIT 1",
                     [&](const soci::row& r) {
                       stockoutId = static_cast<int>(db::CellInt(r, 0));
                       return false;
                     },
                     {orderId, std::wstring(L"采购退货出库")});
  });
  // A failed read must not pass for a missing stock-out, so it gets its own text.
  if (found.outcome != db::GuardedOutcome::kDone) {
    out.refused = L"网络错误，请重试";
    return out;
  }
  if (stockoutId == 0) {
    out.refused = L"未找到退货出库单";
    return out;
  }
  return RunGuarded("purchase return undo send", [&]() -> std::wstring {
    soci::session& s = *CreateDbConnection();
    // @Code and @ErrorMsg are MySQL session variables, so they must be read back on this same
    // session.
    ExecuteWithValues(s, "call SP_STOCKOUT_WRITEOFF(@Code, @ErrorMsg, :OperatorID, :StockoutID, :Remark)",
                      {BasicTools::GetCurrentUserId(), stockoutId, std::wstring(L"采购退货撤销发货")});
    long long code = 0;
    ForEachRow(" select @Code", s, [&](const soci::row& r) {
      code = db::CellInt(r, 0);
      return false;
    });
    // The procedure reports a failure through its code and raises nothing, so without this test
    // the steps below would run after a failed write-off.
    if (code != 0) {
      std::wstring msg;
      ForEachRow(" select @ErrorMsg", s, [&](const soci::row& r) {
        msg = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      });
      return msg.empty() ? std::wstring(L"操作失败") : msg;
    }
    const MoneyUtils::MoneyResult freight =
        MoneyUtils::CancelPostageChargeOfOperation(kReturnOperation, orderId, L"采购退货撤销发货");
    if (MoneyUtils::ResultCode(freight) < 0) return MoneyUtils::ResultMsg(freight);
    ExecuteWithValues(s, GetCatalogSql("purchase_return__update_send"), {0, purchase_text::NowText(), orderId});
    // With `resetStatus` false the return keeps its present state and only the send fields change.
    if (resetStatus) ExecuteWithValues(s, GetCatalogSql("purchase_return__update_state"), {0, orderId});
    LogReturn(orderId, L"撤销发货");
    return {};
  });
}

// Writes off the due first, so a refusal there leaves the return's settled fields and state as
// they were. Unlike UndoSend, it always binds state 0.
ActionResult UndoSettle(int orderId) {
  return RunGuarded("purchase return undo settle", [&]() -> std::wstring {
    soci::session& s = *CreateDbConnection();
    const MoneyUtils::MoneyResult due =
        MoneyUtils::WriteOffDueOfOperation(orderId, BasicTools::GetCurrentUserId(), L"采购退货撤销结算");
    if (MoneyUtils::ResultCode(due) != 0) return MoneyUtils::ResultMsg(due);
    const std::wstring now = purchase_text::NowText();
    ExecuteWithValues(s, GetCatalogSql("purchase_return__update_balance"), {0, now, orderId});
    ExecuteWithValues(s, GetCatalogSql("purchase_return__update_state"), {0, orderId});
    LogReturn(orderId, L"撤销结算");
    return {};
  });
}

}  // namespace purchase_return_actions
