#pragma once
// The save both arrival check desks share: the arrival made from the counts in one
// guarded transaction, and after a lost reply the server asked whether it arrived.
#include <string>

#include "platform/win/win.h"
#include "services/purchase_utils/arrival_create.h"

namespace purchase_check {

enum class ArrivalSaveEnd {
  kStored,         // committed; the desk says "操作成功"
  kStoredUnknown,  // the reply was lost but the arrival is on the server
  kNotStored,      // refused or failed; nothing was stored
  kCountsChanged,  // the expected counts moved meanwhile; the desk reloads them
};

struct ArrivalSaveResult {
  ArrivalSaveEnd end = ArrivalSaveEnd::kNotStored;
  // What the desk shows once its save button is enabled again (may be empty).
  std::wstring message;
  PurchaseUtils::ArrivalCreated created;
};

ArrivalSaveResult SaveArrival(const PurchaseUtils::ArrivalFromCounts& in);

}  // namespace purchase_check
