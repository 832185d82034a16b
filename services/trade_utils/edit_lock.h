#pragma once
// The order edit lock: take it (check-out), release it (check-in), and check a list
// of orders for lock, refund and status before an operation. The server's
// procedures decide; the orders they refuse are appended to the caller's rows.
// Each returns false only when the database reported an error (rows appended
// before it stay); any other exception reaches the caller. None writes the order
// log or opens a transaction.
#include <vector>

#include "services/trade_utils/trade_types.h"

// Lock kinds of CheckoutTrades.
enum TradeCheckoutType : int {
  kCheckoutReview = 1,
  kCheckoutPrint = 2,
  kCheckoutFutures = 3,
};

// Rows: order number, reason, order id as text. `force` takes the lock from
// another holder (the window asks for the password first).
bool CheckoutTrades(const std::vector<int>& tradeIds, bool force, int checkoutType, TradeErrorRows& rows);
// Rows as CheckoutTrades.
bool CheckinTrades(const std::vector<int>& tradeIds, TradeErrorRows& rows);
// Rows: order number, reason, order id as text (the list window shows the first
// two). On success each refused id loses its first copy in `tradeIds`, so the
// vector holds the ids that passed, in their order; on failure it is unchanged.
bool CheckTradesEditable(std::vector<int>& tradeIds, bool needLock, bool checkRefund, bool checkStatus,
                         int tradeStatus, TradeErrorRows& rows);
