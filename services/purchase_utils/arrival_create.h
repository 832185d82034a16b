#pragma once
// Turns the counts of an arrival check into an arrival order awaiting review: its
// number and header, one line per counted row, the purchase order's lines and state,
// the SKUs' counts on order, the logs, and (as the check asks) the barcode tallies or
// the SN codes. Everything runs in the caller's transaction on `s`, which the caller
// commits; a refusal or a server error leaves by exception and the caller rolls back.
#include <stdexcept>
#include <string>
#include <vector>

#include "db/decimal.h"

namespace soci {
class session;
}

namespace PurchaseUtils {

// One counted row of the check's goods table.
struct CheckedCountRow {
  int SpecID = 0;
  // Added on the desk, not one of the order's listed lines: the order gets a line
  // for it when it has none, and it takes nothing off the way.
  bool added = false;
  decimal count;     // what arrived now
  decimal expected;  // what the page showed as still expected
  decimal price, priceDis;
  std::wstring remark;  // as typed
};

// How often one barcode was scanned for one SKU.
struct CheckedBarcodeTally {
  int SpecID = 0;
  std::wstring barcode;
  std::wstring count;  // the page's count text
};

// One scanned SN code.
struct CheckedSnCode {
  int SpecID = 0;
  std::wstring code;
};

struct ArrivalFromCounts {
  int orderId = 0;
  int warehouseId = 0;
  std::wstring remark;  // as typed
  std::vector<CheckedCountRow> rows;
  std::vector<CheckedBarcodeTally> tallies;  // rows with a count "0" are left out
  bool useSn = false;                        // the arrival is registered by SN codes
  std::vector<CheckedSnCode> snCodes;
  // Counts compared and written as whole numbers (sys_IntGoodsCount).
  bool wholeCounts = true;
  // Prices and discounts taken from the locked order lines, not from the rows: the
  // desk of a user who may not see them has none to send.
  bool pricesFromOrder = false;
};

struct ArrivalCreated {
  int aorderId = 0;
  std::wstring aorderNo;
  int orderState = 0;  // kPurchasePartlyArrived or kPurchaseArrived
};

// A save that must not go on; `what()` is empty when the message was already shown
// (the numbering's own).
class ArrivalRefused : public std::runtime_error {
 public:
  enum class Reason { kOrderState, kCountsChanged, kNoNumber };
  ArrivalRefused(Reason reason, const std::wstring& message);
  Reason reason() const { return reason_; }
  const std::wstring& message() const { return message_; }

 private:
  Reason reason_;
  std::wstring message_;
};

inline constexpr wchar_t kOrderStateChangedText[] = L"采购单状态已改变，请重新引用采购单";
inline constexpr wchar_t kOnwayChangedText[] = L"采购单信息发生变更，已加载变化，请检查重新加载后的信息是否正确";

// Whether a still-expected count on the page no longer matches the server's.
bool OnwayDiffers(const decimal& server, const decimal& shown, bool wholeCounts);

// The order is read FOR UPDATE (state 1 or 3, else kOrderState) with its lines, whose
// on-way counts must still be what the page showed (else kCountsChanged): a second
// check of the same order waits here and then finds the first one's counts.
ArrivalCreated CreateArrivalFromCounts(soci::session& s, const ArrivalFromCounts& in);

// Empties the session's own tmp_table_purchaseheck_update, making it on first use: a
// session temporary table, so receivers on one server never clear each other's rows.
void ResetPurchaseCheckUpdates(soci::session& s);

}  // namespace PurchaseUtils
