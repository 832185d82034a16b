#pragma once
// The review of a new sellback (status 4 -> 0): in one transaction its outer order
// number, serial numbers for GSM returns, the exchange order of its exchange
// lines (moved on to review when the setting says so), the SMS, the log and, last,
// the courier pickup of an SF pickup return.
#include "services/sales_service_utils/sellback_types.h"

namespace SalesServiceUtils {

// {0 "success!"} or the refusal; database errors are {-3 "退换单审核失败!"} with
// everything rolled back. A reply lost after the commit is read back from the return's
// status: reviewed, {0 "网络中断，已重新连接并核对：退换单审核成功"} with "readBack" 1; not,
// {-97 "网络中断，退换单未审核，已重新连接，请重试"}; the read back failed too, {-98} with
// the unknown-outcome text (the caller reads its list again). Never sent twice.
ServiceOpResult ReviewSellback(int sellbackId);

}  // namespace SalesServiceUtils
