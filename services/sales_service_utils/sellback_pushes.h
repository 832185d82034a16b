#pragma once
// Returns handed to outer systems through the server's extension commands: the
// outer-warehouse submission, the WMS return orders, the courier push of the
// logistics print service, and the end of the SF manual-screening wait.
#include <string>

#include "platform/htmlayout/value.h"
#include "services/sales_service_utils/sellback_types.h"

// {"OrderStatus": bool, true when the outer warehouse took the return;
//  "StatusMessage": its text or the refusal}.
using SellbackPushResult = json::value;
// {"bSuccess": bool, "msg" or "ErrorMsg": text}.
using WmsReturnResult = json::value;

namespace SalesServiceUtils {

// By the sellback's type: 1, 3, 7, 9 "outer"/"deliver_order" with the new status
// written; 5 the WMS return order; others "仓库类型不支持" with nothing sent. A
// failed or unanswered command is {false, "操作失败！"} (type 9 then records 8)
// and a log line; the caller shows StatusMessage when OrderStatus is false.
SellbackPushResult PushSellbackToOuterWarehouse(int sellbackId, int outerWarehouseId, int sellbackType);
// Type 5 in status 9 asks the WMS; anything else is refused without a command.
WmsReturnResult QueryOuterReturnStatus(int sellbackId, int sellbackType, int sellbackStatus);
// Type 5: status 8 is done without a command, 9 cancels at the WMS.
WmsReturnResult CancelOuterReturn(int sellbackId, int sellbackType, int sellbackStatus);

WmsReturnResult CreateWmsReturn(int sellbackId);     // {bSuccess, msg}
WmsReturnResult GetWmsReturnStatus(int sellbackId);  // {bSuccess, ErrorMsg}
WmsReturnResult CancelWmsReturn(int sellbackId);     // {bSuccess, msg}

enum LogisticPushKind : int { kPushSellback = 1, kPushRepair = 2 };
// The service's code and message as they came; {-80} for another kind with nothing
// sent; {-99 "物流推送失败:" + cause} when the call fails or is not answered.
ServiceOpResult PushLogisticPrintOrder(int kind, int direction, int orderId);

// bSFManual 1 -> 0 of a sellback awaiting review, logged with `text` appended.
ServiceOpResult CancelSellbackSFManualWait(int sellbackId, const std::wstring& text);

}  // namespace SalesServiceUtils
