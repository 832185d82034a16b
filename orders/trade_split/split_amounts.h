#pragma once
// The arithmetic of a manual split: what one goods line gives the new order and
// what it keeps, so that the two halves always add up to the line as loaded.
#include <string>

#include "db/decimal.h"

namespace trade_split {

struct SplitLineAmounts {
  decimal discount;      // the new line's discount, rounded to 4 decimals
  decimal total;         // the new line's total: price x split - discount
  decimal restDiscount;  // what the main line keeps: its discount - the new line's
};

// The line's discount is shared by pieces; a count of 0 moves no discount.
SplitLineAmounts SplitLine(const decimal& count, const decimal& price, const decimal& discount,
                           const decimal& split);

// Half-up to 4 decimals, as shown and stored.
decimal Round4(const decimal& value);

// A typed receivable the order can store: empty (0) or a number of at most four
// decimals (more would round the two halves apart in a DECIMAL(19,4)).
bool ReceivableTextStorable(const std::wstring& text);

}  // namespace trade_split
