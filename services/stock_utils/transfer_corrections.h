#pragma once
// What the transfer approval and query windows change on an order: the approval on
// the server, the cancel, the write-offs of its stock-out and stock-ins and the end of
// waiting for the rest of its goods. Each answers the text a user is told.
#include <functional>
#include <initializer_list>
#include <string>

#include "db/sql/guarded_run.h"

namespace StockUtils {

struct TransferStepResult {
  bool ok = false;
  std::wstring message;  // the refusal; empty on success
};

// SP_TRANSFER_CHECK and the log line "调拨单审核通过" in one transaction: a refusal
// leaves neither ("<TransferNO> error:<message>").
TransferStepResult ApproveTransfer(int transferId);

// The status as it stands now; -2 when there is no such order.
int TransferStatusNow(int transferId);

// Status -1 and the log line "取消调拨单" in one transaction, the status read locked
// and refused outside `allowed`.
TransferStepResult CancelTransfer(int transferId, std::initializer_list<int> allowed);

// The live stock-out of a transfer in 待入库 written off by SP_STOCKOUT_WRITEOFF, the
// order back to 待出库 with nothing counted out, and the log line "撤销出库", all in one
// transaction that a refusal rolls back.
TransferStepResult WriteOffTransferOut(int transferId, int outWarehouseId, const std::wstring& transferNo);

// SP_TRANSFER_WRITEOFF_STOCKINORDERS; the procedure keeps its own transaction.
TransferStepResult WriteOffTransferIns(int transferId);

// Ends a partly received order at 已完成 and takes off the target warehouse's
// in-transit count only what this order still had on the way (sent minus received,
// a pack line through its members, never below 0), with the log line "停止等待". Only
// from 部分入库, so that it never takes the same goods off twice.
TransferStepResult StopWaitingTransfer(int transferId);

// Runs a step of an order through db::GuardedChange; a reply lost on the way is read
// back by the log line `logged` the step writes in its transaction: a line of that text
// newer than the order's newest one before the step means it is stored.
db::GuardedResult GuardedTransferStep(const std::string& what, int transferId, const std::wstring& logged,
                                      const std::function<void()>& step);

}  // namespace StockUtils
