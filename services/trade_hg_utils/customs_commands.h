#pragma once
// Cross-border customs orders: close the declaration, ask its state, and pick the
// consumer an order is declared for.
#include "platform/win/win.h"
#include "services/trade_utils/trade_types.h"

namespace TradeHgUtils {

// {"code": 0} alone when the customs service accepted; code 1 with its text when it
// refused; code 99 with "关闭海关订单发生未知错误:" + the error text on a failure.
TradeOpResult CloseHgTrade(int tradeId);
// The same with "查询申报单状态出现异常:" for a failure.
TradeOpResult QueryHgTradeStatus(int tradeId);

// Runs "TradeHgCustomerSelectWindow" modally for the order source; the chosen
// consumer's record id, 0 when nothing was chosen.
int SelectHgCustomer(win::HWND owner, int orderFrom);

}  // namespace TradeHgUtils
