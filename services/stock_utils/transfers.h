#pragma once
// Transfer orders between two warehouses: their status codes, and the two writing
// steps of a transfer, taking the goods out of the source warehouse and receiving
// them in the target warehouse, each in one server transaction.
#include <string>
#include <vector>

#include "db/decimal.h"

// Status of g_stock_transfer; the captions are those of the transform `transfer_status`.
enum TransferStatus : int {
  kTransferCancelled = -1,
  kTransferAwaitingApproval = 0,
  kTransferAwaitingOut = 1,
  kTransferAwaitingIn = 2,
  kTransferDone = 3,
  kTransferSubmitting = 4,
  kTransferRefusedOuter = 5,
  kTransferAcceptedOuter = 6,
  kTransferPostedOuter = 7,
  kTransferPartlyIn = 8,
};

// One goods line of an order as the scanning window counted it.
struct TransferLine {
  int RecID = 0;
  int SpecID = 0;
  bool bFit = false;
  int GoodsID = 0;  // the pack id of a pack line
  decimal Count;
  std::wstring Remark;  // the line's remark as listed
  std::wstring Added;   // what the user added to it; may be empty
};

struct TransferMove {
  int TransferID = 0;
  int OutWarehouseID = 0;
  int InWarehouseID = 0;
  std::wstring TransferNO;
  decimal OtherCost;  // receipts only
  std::vector<TransferLine> lines;
};

enum TransferSaveCode : int {
  kTransferSaved = 0,
  kTransferWrongStatus = 1,  // the order is no longer in the status the step needs
  kTransferRefused = 2,      // `messages` say why; `line` names the line when there is one
  kTransferOverReceived = 3, // `line` would take in more than is still in transit
};

struct TransferSaveResult {
  int code = kTransferSaved;
  std::vector<std::wstring> messages;  // shown one after the other
  int line = -1;                       // index into TransferMove::lines
};

namespace StockUtils {

// The line remark after the step: the listed remark followed by the added text, which
// gets " 调出追加:" or " 调入追加:" in front.
std::wstring TransferLineRemark(const std::wstring& remark, const std::wstring& added, bool out);

// Both steps lock the order row first and refuse unless it is still in the status the
// step needs, so two workstations never take one order out twice; a refusal or an
// error leaves nothing of the step. Database errors raise after rolling back.
TransferSaveResult TakeTransferOut(const TransferMove& move);
// Each line's count still in transit is read locked: a receipt never takes in more
// than was sent, whatever other receipts of the order did meanwhile.
TransferSaveResult ReceiveTransfer(const TransferMove& move);

enum TransferDeliverCode : int {
  kDeliverAccepted = 0,     // the order is now 4 (正在递交)
  kDeliverNoNumber = 1,     // no outer number; the number service has told why
  kDeliverRefused = 2,      // `message` is the outer system's answer
  kDeliverWrongStatus = 3,  // the order moved on meanwhile
};
struct TransferDeliverResult {
  int code = kDeliverAccepted;
  std::wstring message;
};
// Hands an outsourced transfer to its warehouse's system under a new `OuterOrderNO`,
// stored before the submission so that a refused attempt never reuses it. With
// `requiredStatus` >= -1 the order must still be in that status. Writes no log line.
// Database errors raise.
TransferDeliverResult DeliverTransferToOuter(int transferId, int outWarehouseId, int requiredStatus = -99);

}  // namespace StockUtils
