/*
 * Keeps the rules of a purchase return as one table: for an action, which flag and status must
 * hold before it and what they become. ApplyReturnAction looks up the row, tests the state against
 * it and hands back a changed copy, touching no database. A new action needs its enum value and a
 * row here; the calculation stays the same.
 */
#include "services/purchase_utils/purchase_return_records.h"

namespace PurchaseUtils {

const wchar_t* PurchaseReturnStatusText(int status) {
  switch (status) {
    case kReturnPending: return L"待执行";
    case kReturnCancelled: return L"被取消";
    case kReturnCompleted: return L"已完成";
    default: return L"";
  }
}

const wchar_t* PurchaseReturnFlagText(int flag) {
  switch (flag) {
    case 0: return L"否";
    case 1: return L"是";
    default: return L"";
  }
}

namespace {

using A = PurchaseReturnAction;
using F = PurchaseReturnFlag;
constexpr int kAny = -1;
constexpr int kKeep = -1;
// Must differ from kKeep and from the real status codes 0 to 2, since ApplyReturnAction tells
// these cases apart by value.
constexpr int kWhenDone = -2;

// kCreate must stay first, as the lookup falls back to the first row. Only the send row demands a
// status: a cancelled or completed return cannot be sent.
constexpr PurchaseReturnTransition kTransitions[] = {
    {A::kCreate, F::kNone, kAny, kKeep, kAny, kKeep, L"手工新建采购退货单"},
    {A::kEdit, F::kNone, kAny, kKeep, kAny, kKeep, L""},
    {A::kCheck, F::kChk, 0, 1, kAny, kKeep, L"退货单验货"},
    {A::kSend, F::kSnd, 0, 1, kReturnPending, kWhenDone, L"发货确认"},
    {A::kSettle, F::kCharge, 0, 1, kAny, kWhenDone, L"结算"},
    {A::kUndoCheck, F::kChk, 1, 0, kAny, kKeep, L"撤销验货"},
    // The send list leaves a completed return completed; the query window reopens it.
    {A::kUndoSendInSendList, F::kSnd, 1, 0, kAny, kKeep, L"撤销发货"},
    {A::kUndoSendInQuery, F::kSnd, 1, 0, kAny, kReturnPending, L"撤销发货"},
    {A::kUndoSettle, F::kCharge, 1, 0, kAny, kReturnPending, L"撤销结算"},
    {A::kCancel, F::kNone, kAny, kKeep, kAny, kReturnCancelled, L"取消退货单"},
    {A::kMerge, F::kNone, kAny, kKeep, kAny, kKeep, L"退货单合并"},
    {A::kFlag, F::kNone, kAny, kKeep, kAny, kKeep, L"修改标记：“"},
    {A::kLogistics, F::kNone, kAny, kKeep, kAny, kKeep, L"修改退货单物流为："},
    {A::kPrintBill, F::kNone, kAny, kKeep, kAny, kKeep, L"打印退货单"},
    {A::kNote, F::kNone, kAny, kKeep, kAny, kKeep, L"添加便签："},
};

// The pointer leads into s and must not outlive it; kNone gives null, which skips both the flag
// test and the flag change.
int* FlagOf(PurchaseReturnState& s, F flag) {
  switch (flag) {
    case F::kChk: return &s.bChk;
    case F::kSnd: return &s.bSnd;
    case F::kCharge: return &s.bCharge;
    default: return nullptr;
  }
}

}  // namespace

const PurchaseReturnTransition* PurchaseReturnTransitions(std::size_t* count) {
  if (count) *count = sizeof(kTransitions) / sizeof(kTransitions[0]);
  return kTransitions;
}

const PurchaseReturnTransition& PurchaseReturnTransitionOf(PurchaseReturnAction action) {
  for (const PurchaseReturnTransition& t : kTransitions)
    if (t.action == action) return t;
  return kTransitions[0];
}

std::optional<PurchaseReturnState> ApplyReturnAction(const PurchaseReturnState& state, PurchaseReturnAction action) {
  const PurchaseReturnTransition& t = PurchaseReturnTransitionOf(action);
  PurchaseReturnState next = state;
  int* flag = FlagOf(next, t.flag);
  if (flag && t.requiredFlag != kAny && *flag != t.requiredFlag) return std::nullopt;
  if (t.requiredStatus != kAny && state.CurStatus != t.requiredStatus) return std::nullopt;
  if (flag && t.setFlag != kKeep) *flag = t.setFlag;
  // Decided after the flag was set, so whichever of the two steps comes last completes the return:
  // settling with bSnd 1 gives status 2, settling an unsent return leaves the status as it was.
  if (t.setStatus == kWhenDone) {
    if (next.bSnd == 1 && next.bCharge == 1) next.CurStatus = kReturnCompleted;
  } else if (t.setStatus != kKeep) {
    next.CurStatus = t.setStatus;
  }
  return next;
}

}  // namespace PurchaseUtils
