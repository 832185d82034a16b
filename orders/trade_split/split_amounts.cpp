/*
 * Works out how a goods line's discount and total divide when some of its pieces move to a new
 * order, and checks typed receivables.
 */
#include "orders/trade_split/split_amounts.h"

#include "platform/base/textfuncs.h"
#include "services/basic_tools/text_tools.h"

namespace trade_split {

decimal Round4(const decimal& value) { return decimal(value.ToString(4)); }

SplitLineAmounts SplitLine(const decimal& count, const decimal& price, const decimal& discount,
                           const decimal& split) {
  SplitLineAmounts out;
  // A discount of 10 on 3 pieces with 1 split off moves 3.3333 and leaves 6.6667.
  if (count != decimal()) out.discount = Round4(split * (discount / count));
  // The total follows the rounded discount, so no cent is lost between the two.
  out.total = price * split - out.discount;
  out.restDiscount = discount - out.discount;
  return out;
}

bool ReceivableTextStorable(const std::wstring& text) {
  const std::wstring t = ::Trim(text);
  if (t.empty()) return true;
  if (!BasicTools::IsDecimalText(t, true)) return false;
  const std::size_t point = t.find(L'.');
  // 12.3456 has 7 - 2 - 1 = 4 decimals and passes; 12.34567 has 5 and is refused.
  return point == std::wstring::npos || t.size() - point - 1 <= 4;
}

}  // namespace trade_split
