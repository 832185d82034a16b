/*
 * Reads an order's goods lines and its stored piece count and answers with a code and a message
 * for the user. The split check tests the order id first, then the count, and calls the goods
 * check last, so a cheap refusal saves the walk over the lines.
 */
#include "orders/trade_check/trade_split_checks.h"

#include <exception>
#include <string>

#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

namespace {

std::wstring SplitCheckText(const soci::row& r, const char* column) {
  return qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, column)));
}

}  // namespace

TradeOpResult CheckTradeInvalidGoods(int tradeId) {
  try {
    std::wstring message;
    // The callback returns true to read on and false to stop, so the message names the first line
    // whose GoodsID is 0. An order without such a line leaves it empty, which gives code 0.
    ForEachServerRow(
        "SELECT GoodsID, TradeGoodsNO, TradeGoodsName, TradeSpecName FROM g_trade_goodslist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          if (db::CellInt(r, db::ColumnIndex(r, "GoodsID")) != 0) return true;
          message = L"【货品编号】：" + SplitCheckText(r, "TradeGoodsNO") + L"\n【货品名称】：" +
                    SplitCheckText(r, "TradeGoodsName") + L"\n";
          const std::wstring spec = SplitCheckText(r, "TradeSpecName");
          if (!spec.empty()) message += L"【货品规格】：" + spec + L"\n";
          message += L"\n\t是【无效货品】。\n处理无效货品后才能继续操作。";
          return false;
        },
        {tradeId});
    if (!message.empty()) return MakeTradeOpResult(-1, message);
    return MakeTradeOpResult(0, L"success");
  } catch (const std::exception&) {
    return MakeTradeOpResult(-99, L"网络错误，请重试");
  }
}

TradeOpResult CheckTradeSplittable(int tradeId) {
  if (tradeId <= 0) return MakeTradeOpResult(-2, L"订单不存在！");
  decimal count;
  ForEachServerRow(
      "SELECT SellSkuCount FROM g_trade_tradelist WHERE TradeID=:TradeID",
      [&](const soci::row& r) {
        if (r.get_indicator(0) != soci::i_null) count = db::CellDecimal(r, 0);
        return false;
      },
      {tradeId});
  // The limits work on decimals: 0.5 gives -3, 1 gives -4 and 1.5 goes on.
  if (count < decimal(1)) return MakeTradeOpResult(-3, L"该订单无明细！");
  if (count == decimal(1)) return MakeTradeOpResult(-4, L"该订单只包含一件货品，无法继续拆分！");
  const TradeOpResult goods = CheckTradeInvalidGoods(tradeId);
  const json::value code = goods.get_item("code");
  // Both negative codes of the goods check, -1 and -99, come out as -6; only the message tells
  // them apart.
  if ((code.is_int() ? code.get(0) : 0) < 0) return MakeTradeOpResult(-6, goods.get_item("msg").get(L""));
  return MakeTradeOpResult(0, L"success");
}
