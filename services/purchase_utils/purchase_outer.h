#pragma once
// Purchase orders of outsourced warehouses: the push to the warehouse's system
// with the order's new status, the WMS query, and the abort-reason chooser.
#include <string>

#include "platform/htmlayout/value.h"
#include "services/purchase_utils/purchase_records.h"
#include "platform/win/win.h"

// {"OrderStatus": int 1 handed over or in progress / 0 not, "StatusMessage": text}.
using OuterPushResult = json::value;
// {"success": int 1 / 0, "msg": text}.
using OuterQueryResult = json::value;

namespace PurchaseUtils {

// Types 1, 3, 5, 7, 9 are sent and the new CurStatus written; other types write
// nothing and give {1, ""}. A command without an answer row is a refusal; a
// connection lost while the answer was read leaves the order in progress (10),
// except type 9 (7). A failure of the status write itself reaches the caller.
OuterPushResult PushPurchaseOrderToOuter(int orderId, int warehouseId, int warehouseType);
// Only type 5 asks its WMS; nothing is written.
OuterQueryResult QueryOuterPurchaseOrder(int orderId, int warehouseType);
// PurchaseAbortReasonWindow over the owner; true and the reason when it ends with 1.
bool ChooseAbortReason(win::HWND owner, std::wstring& reason);

}  // namespace PurchaseUtils
