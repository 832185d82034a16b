#pragma once
// The review of a new sellback (status 4 -> 0): in one transaction its outer order
// number, serial numbers for GSM returns, the exchange order of its exchange
// lines (moved on to review when the setting says so), the SMS, the log and, last,
// the courier pickup of an SF pickup return.
#include "services/sales_service_utils/sellback_types.h"

namespace SalesServiceUtils {

// {0 "success!"} or the refusal; database errors are {-3 "退换单审核失败!"} with
// everything rolled back.
ServiceOpResult ReviewSellback(int sellbackId);

}  // namespace SalesServiceUtils
