#pragma once
// The server work of the purchase-return send list and its dialogs: sending (stock-out
// and freight bill), settling (the provider's due), logistics, merging, cancelling and
// taking a check or a sending back. Each runs in one transaction on the thread's
// session and re-reads the return under lock, so a list row that went stale never
// decides alone.
#include <string>
#include <vector>

#include "app/common/change_outcome.h"
#include "db/sql/guarded_run.h"
#include "platform/win/win.h"

namespace purchase_return_actions {

// A return as the send list shows it.
struct SendRow {
  int id = 0;
  std::wstring orderNo;
  int curStatus = 0;
  int bSnd = 0;
  int logisticId = 0;
};

// Empty when the return was sent, else why not. Nothing of a refused return stays.
std::wstring SendReturn(const SendRow& row);

// (number, reason) of every refused return, in the order of refusal.
std::vector<std::vector<std::wstring>> SendReturns(const std::vector<SendRow>& rows);

// Books the provider's due for minus `amountText` and marks the return settled
// (completed when sent). Empty on success; "请输入正确的金额" for a text that is not
// a decimal, "该退货单已经结算" when it was settled meanwhile, or the refusal.
std::wstring SettleReturn(int orderId, const std::wstring& amountText);

// What a change below left: `guarded` as db::GuardedChange gave it (a lost reply read
// back: stored or not), for change_outcome::Tell; `refused` a refusal that changed
// nothing (empty after a read back).
struct ActionResult {
  db::GuardedResult guarded;
  std::wstring refused;
};

// Tells what `r` left (change_outcome::Tell, then a refusal). True when the caller's
// list is to be read again: stored, or perhaps stored.
bool TellResult(win::HWND owner, const ActionResult& r, const change_outcome::Texts& texts);

// Sets company and freight of every id ("" freight is "0.0") and logs `logText` on
// the `logged` ones, in one transaction. Refuses a freight that is not a decimal with
// "请输入正确的邮资". A lost reply is read back from the returns' company and freight.
ActionResult SaveLogistic(const std::vector<int>& ids, int logisticId, const std::wstring& postageText,
                          const std::vector<int>& logged, const std::wstring& logText);

// A return chosen for a merge.
struct MergeRow {
  int id = 0;
  std::wstring orderNo;
  std::wstring providerName;
  std::wstring warehouseName;
};

// Names that stop a merge before anything is read: empty when the rows may merge.
std::wstring CheckMergeRows(const std::vector<MergeRow>& rows);
// Moves the lines of rows[1..] into rows[0], sums lines of one SKU, recomputes the
// amounts and deletes the others. `progress` gets i*100/n after each merged return.
// A return that left 待执行 or is sent or settled refuses it.
ActionResult MergeReturns(const std::vector<MergeRow>& rows, void (*progress)(int, void*) = nullptr,
                          void* context = nullptr);

// The small state changes, each in its transaction; a lost reply is read back from the
// log line the change wrote (from bChk for the check, which logs nothing).
ActionResult CancelReturn(int orderId);
ActionResult UndoCheck(int orderId);
ActionResult MarkChecked(int orderId);

// Takes the sending back. `resetStatus` also sets CurStatus 0 (the query window);
// the send list keeps it.
ActionResult UndoSend(int orderId, bool resetStatus);

// Takes the settlement back (the query window): the due written off, bCharge 0 and
// CurStatus 0.
ActionResult UndoSettle(int orderId);

}  // namespace purchase_return_actions
