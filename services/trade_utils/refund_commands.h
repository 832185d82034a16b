#pragma once
// Answering a buyer's refund request on the platform: refuse it, approve it, or
// take the approval back. Codes: 0 done, -1 invalid refund id, -2 empty message,
// -3 the platform refused ("操作失败:" + its text), -99 an error ("操作异常:" +
// its text). Nothing is sent for -1 and -2.
#include <string>

#include "services/trade_utils/trade_types.h"

namespace TradeUtils {

TradeOpResult RefuseRefund(int recId, const std::wstring& message);
// Approval and its cancellation also set bChecked of the refund row. When the
// platform took the command but the row update failed, the message says so
// ("操作异常:平台已处理成功,本地状态更新失败:"), so nobody sends it again.
TradeOpResult ExamineRefund(int recId, const std::wstring& message);
TradeOpResult CancelRefundExamine(int recId, const std::wstring& message);

}  // namespace TradeUtils
