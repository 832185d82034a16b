#pragma once
// Checks of one order before it is split or edited. Each answers {code, msg}: 0
// "success" when the order may go on.
#include "services/trade_utils/trade_types.h"

// -1 with the lines naming the first goods line matched to no goods of the system;
// -99 "网络错误，请重试" when the lines could not be read.
TradeOpResult CheckTradeInvalidGoods(int tradeId);
// -2 no order id, -3 no pieces (or no order), -4 a single piece, -6 an invalid
// goods line (its message). Database errors outside the goods check reach the caller.
TradeOpResult CheckTradeSplittable(int tradeId);
