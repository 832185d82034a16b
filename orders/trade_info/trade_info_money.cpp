#include "orders/trade_info/trade_info_money.h"

namespace trade_info {
namespace {

decimal TradeInfoRound4(const decimal& v) {
  return decimal(v.ToString(4));
}

}  // namespace

LineMoney LineFromDiscount(const decimal& count, const decimal& price, const decimal& discount) {
  LineMoney m;
  const decimal list = count * price;
  // The discount is what the rounded total leaves of the list total; rounding both
  // from the unrounded total would make them add up to more than the list total.
  m.total = TradeInfoRound4(list * discount);
  m.discountMoney = list - m.total;
  m.priceDis = TradeInfoRound4(price * discount);
  return m;
}

std::optional<DiscountedLine> LineFromDiscountedPrice(const decimal& count, const decimal& price,
                                                      const decimal& priceDis) {
  if (price == decimal(0)) return std::nullopt;
  DiscountedLine d;
  d.discount = TradeInfoRound4(priceDis / price);
  d.total = TradeInfoRound4(count * priceDis);
  d.discountMoney = count * price - d.total;
  return d;
}

ShareResult ShareFavourable(const std::vector<ShareLine>& lines, const decimal& favourable) {
  ShareResult r;
  if (lines.empty() || favourable == decimal(0)) return r;
  decimal listTotal;
  for (const ShareLine& l : lines) listTotal += l.count * l.price;
  if (listTotal == decimal(0)) {
    r.refusal = L"总货款为零，不能分摊";
    return r;
  }
  if (favourable > listTotal) {
    r.refusal = L"优惠金额不能大于货款合计";
    return r;
  }
  const decimal ratio = TradeInfoRound4((listTotal - favourable) / listTotal);
  // The rest goes on a line that has a list total to take it: a zero-price gift at
  // the end would otherwise get a negative total.
  std::size_t restLine = lines.size();
  for (std::size_t i = lines.size(); i-- > 0;)
    if (lines[i].count * lines[i].price > decimal(0)) {
      restLine = i;
      break;
    }
  decimal others;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ShareLine& l = lines[i];
    const decimal discount = l.price == decimal(0) ? decimal("1.00") : ratio;
    const LineMoney m = LineFromDiscount(l.count, l.price, discount);
    r.lines.push_back({discount, m.priceDis, m.discountMoney, m.total});
    if (i != restLine) others += m.discountMoney;
  }
  if (restLine < lines.size()) {
    SharedLine& last = r.lines[restLine];
    last.discountMoney = favourable - others;
    last.total = lines[restLine].count * lines[restLine].price - last.discountMoney;
  }
  return r;
}

std::wstring MoneyText(const decimal& v) {
  const std::wstring four = v.ToWString(4);
  return decimal(four) == v ? four : v.ToWString(0);
}

bool HasAtMostDecimals(const std::wstring& text, int places) {
  const std::size_t dot = text.find(L'.');
  if (dot == std::wstring::npos) return true;
  std::size_t end = text.size();
  // Trailing zeros add no digit the server would lose.
  while (end > dot + 1 && (text[end - 1] == L' ' || text[end - 1] == L'0')) --end;
  return static_cast<int>(end - dot - 1) <= places;
}

}  // namespace trade_info
