#pragma once
// A purchase return as every return window reads and writes it (g_purchase_return,
// its lines, barcode tallies and log), its status, its three progress flags, and the
// table of what each action requires and changes. The editor's parameter map
// ({"type": "view"|"mod", "order_id": id}) is the one of purchase_params.h.
#include <optional>
#include <string>

#include "db/decimal.h"

namespace PurchaseUtils {

// CurStatus of g_purchase_return (field transform "pur_return_curstatus").
enum PurchaseReturnStatus : int {
  kReturnPending = 0,    // 待执行: being prepared, checked, shipped or settled
  kReturnCancelled = 1,  // 被取消
  kReturnCompleted = 2,  // 已完成: shipped and settled
};
const wchar_t* PurchaseReturnStatusText(int status);
// bChk, bSnd and bCharge as the lists show them (transform "pur_return_flag").
const wchar_t* PurchaseReturnFlagText(int flag);

struct PurchaseReturnRecord {
  int OrderID = 0;
  std::wstring OrderNO;
  int ProviderID = 0;
  int WarehouseID = 0;
  int AOrderID = 0;
  int FlagID = 0;
  decimal MoneyTotal;
  std::wstring Remark;
  int RegOperatorID = 0;
  std::wstring RegDate;
  int CurStatus = kReturnPending;
  int bChk = 0;
  int bSnd = 0;
  std::wstring SndDate;
  int SndOperatorID = 0;
  int bCharge = 0;
  std::wstring ChargeDate;
  int ChargeOperatorID = 0;
  decimal ChargeMoney;
  int LogisticID = 0;
  decimal PostageFee;
  std::wstring PostID;
};

// One line; a combination pack is stored as its member SKUs.
struct PurchaseReturnLineRecord {
  int RecID = 0;
  int OrderID = 0;
  int SpecID = 0;
  decimal GoodsCount;
  decimal Price;
  decimal PriceDis;
  decimal Amount;
  std::wstring Remark;
};

// Pieces of one SKU counted under one barcode.
struct PurchaseReturnBarcodeRecord {
  int OrderID = 0;
  int SpecID = 0;
  std::wstring Barcode;
  decimal BarcodeCount;
  int bFit = 0;
};

// What one action may do to a return.
enum class PurchaseReturnAction {
  kCreate,
  kEdit,
  kCheck,
  kSend,
  kSettle,
  kUndoCheck,
  kUndoSendInSendList,
  kUndoSendInQuery,
  kUndoSettle,
  kCancel,
  kMerge,
  kFlag,
  kLogistics,
  kPrintBill,
  kNote,
};

// The state the transitions read and change.
struct PurchaseReturnState {
  int CurStatus = kReturnPending;
  int bChk = 0;
  int bSnd = 0;
  int bCharge = 0;
  bool operator==(const PurchaseReturnState&) const = default;
};

// A flag an action requires or sets; kNone for none.
enum class PurchaseReturnFlag { kNone, kChk, kSnd, kCharge };

struct PurchaseReturnTransition {
  PurchaseReturnAction action;
  PurchaseReturnFlag flag;  // the flag the action turns
  int requiredFlag;         // the value it must have before (-1: any)
  int setFlag;              // the value it gets (-1: unchanged)
  int requiredStatus;       // CurStatus required before (-1: any)
  int setStatus;            // CurStatus afterwards (-1: unchanged; -2: completed when shipped and settled)
  const wchar_t* log;       // the log text (a prefix where the action adds its own words)
};

// Every action, once.
const PurchaseReturnTransition* PurchaseReturnTransitions(std::size_t* count);
const PurchaseReturnTransition& PurchaseReturnTransitionOf(PurchaseReturnAction action);
// The state after the action, or nothing when its precondition on the flags and the
// status does not hold.
std::optional<PurchaseReturnState> ApplyReturnAction(const PurchaseReturnState& state, PurchaseReturnAction action);

}  // namespace PurchaseUtils
