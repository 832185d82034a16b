#pragma once
// The money rules of the order edit window, on decimals only: a goods line from its
// count, price and discount factor, a line from its discounted price, and the
// discount total shared over the lines. The page holds the texts; these give the
// values to write back, so the page and the stored order agree to the last digit.
#include <optional>
#include <string>
#include <vector>

#include "db/decimal.h"

namespace trade_info {

struct LineMoney {
  decimal total;          // count x price x discount, rounded to four decimals
  decimal discountMoney;  // count x price - total: line total + discount = list total
  decimal priceDis;       // price x discount, four decimals
};
LineMoney LineFromDiscount(const decimal& count, const decimal& price, const decimal& discount);

struct DiscountedLine {
  decimal discount;       // priceDis / price, four decimals
  decimal total;          // count x priceDis
  decimal discountMoney;  // count x price - total
};
// Nothing for a line without price (no factor can be worked out).
std::optional<DiscountedLine> LineFromDiscountedPrice(const decimal& count, const decimal& price,
                                                      const decimal& priceDis);

struct ShareLine {
  decimal count, price;
};
struct SharedLine {
  decimal discount, priceDis, discountMoney, total;
};
struct ShareResult {
  std::vector<SharedLine> lines;  // empty when nothing is to be done
  std::wstring refusal;           // a message to show instead
};
// Spreads `favourable` over the lines as one discount factor; the rounding rest goes
// on the last line whose list total is above 0, so the discounts add up to
// `favourable` exactly. No lines or a zero discount: nothing; a zero list total or a
// discount above it: a refusal.
ShareResult ShareFavourable(const std::vector<ShareLine>& lines, const decimal& favourable);

// A money text with four decimals, or with all its decimals when four would lose
// some (a fractional count times a four-decimal price).
std::wstring MoneyText(const decimal& v);

// Whether the text has at most `places` decimals (an empty text has none).
bool HasAtMostDecimals(const std::wstring& text, int places);

}  // namespace trade_info
