#pragma once
// Shapes the order operations hand to their callers: the result map of one
// operation, the refused rows of a batch operation, and the block the refused-orders
// list window is opened with.
#include <string>
#include <vector>

#include "platform/htmlayout/value.h"

// {"code": int, "msg": text}; code 0 is success, any other code comes with the
// message to show.
using TradeOpResult = json::value;

inline TradeOpResult MakeTradeOpResult(int code, const std::wstring& msg) {
  TradeOpResult r = json::value::make_map();
  r.set_item("code", json::value(code));
  r.set_item("msg", json::value(msg));
  return r;
}

// One refused item: order number, reason and, where the operation knows it, the
// order id as decimal text. Other areas put their own texts in the same shape.
using TradeErrorRow = std::vector<std::wstring>;
// Batch operations append to the caller's list and never clear it.
using TradeErrorRows = std::vector<TradeErrorRow>;

// What "InvalidListWindow" reads while it is created; it keeps no reference to it.
struct InvalidListParams {
  std::wstring title;
  std::vector<std::wstring> captions;
  TradeErrorRows rows;
};
