// The customs order list's rules that need no server: the customs states with the
// context-menu items they offer, each quick-search kind with its statement, column and
// bound value, the filter panel's pieces and the export's texts.
#include <gtest/gtest.h>

#include "widgets/fields/order_filter_text.h"
#include "orders/trade_hg_order/trade_hg_order_window.h"
#include "platform/base/textconv.h"

namespace {

// Flattens the bound values to name=value pairs joined by commas, so a case can state them as one
// string. It is empty when the filter carries ids only.
std::string HgOrderBound(const db::SqlFilter& f) {
  std::string out;
  for (const auto& [name, value] : f.values()) out += (out.empty() ? "" : ",") + name + "=" + value.AsText();
  return out;
}

// The menu turns at state 8: below it, -1 included, only the logistic item is offered, and from 8
// on query is offered instead. Close goes with query except in state 10, which is already closed.
// State 11 has no text but still offers the same items as 8 and 9.
TEST(HgOrderStates, EachStateHasItsTextAndOffersTheCustomsItemsItAllows) {
  struct Case {
    int state;
    const wchar_t* text;
    bool query, close, logistic;
  } cases[] = {
      {0, L"待认证确认", false, false, true},
      {1, L"认证失败", false, false, true},
      {2, L"订单待推送", false, false, true},
      {3, L"订单推送失败", false, false, true},
      {4, L"支付单待推送", false, false, true},
      {5, L"支付单推送失败", false, false, true},
      {6, L"运单待推送", false, false, true},
      {7, L"运单推送失败", false, false, true},
      {8, L"推送成功", true, true, false},
      {9, L"海关验证失败", true, true, false},
      {10, L"已关闭", true, false, false},
      {11, L"", true, true, false},
      {-1, L"", false, false, true},
  };
  for (const Case& c : cases) {
    // Wrapping the result in a wstring makes this compare characters, not pointers.
    EXPECT_EQ(std::wstring(trade_hg_order::CustomsStateText(c.state)), c.text) << c.state;
    const trade_hg_order::CustomsMenu m = trade_hg_order::CustomsMenuFor(c.state);
    EXPECT_EQ(m.query, c.query) << c.state;
    EXPECT_EQ(m.close, c.close) << c.state;
    EXPECT_EQ(m.logistic, c.logistic) << c.state;
  }
}

// Kinds 30, 1, 3 and 5 compare exactly and bind the text as typed. Kinds 4, 7 and 22 match a
// prefix and the remaining known kinds match anywhere, both with the user's wildcards escaped:
// O'B_% under kind 4 becomes O'B\_\%%. Conditions on the tg alias need the statement with goods,
// so the key must change together with the column.
TEST(HgOrderSearch, EachKindNamesItsStatementColumnAndBoundValue) {
  struct Case {
    int kind;
    std::wstring text;
    // Null for a kind that has no statement; its filter stays empty as well.
    const char* key;
    std::string code, bound;
  } cases[] = {
      {30, L"HG'1%", "trade_hg_order_query", " AND tl.OuterTradeNO=:kw", "kw=HG'1%"},
      {1, L"QVH\\1", "trade_hg_order_query", " AND tl.TradeNO=:kw", "kw=QVH\\1"},
      {3, L"YT_1", "trade_hg_order_query", " AND tl.PostID=:kw", "kw=YT_1"},
      {5, L"O'Brien", "trade_hg_order_query", " AND tl.SndTo=:kw", "kw=O'Brien"},
      {4, L"O'B_%", "trade_hg_order_query", " AND cc.NickName LIKE :kw", "kw=O'B\\_\\%%"},
      {7, L"139", "trade_hg_order_query", " AND tl.Tel LIKE :kw", "kw=139%"},
      {22, L"FP\\", "trade_hg_order_query", " AND tl.Reserved3 LIKE :kw", "kw=FP\\\\%"},
      {6, L"保税 路", "trade_hg_order_query", " AND tl.Adr LIKE :kw", "kw=%保税%路%"},
      {8, L"50%", "trade_hg_order_query", " AND tl.CustomerRemark LIKE :kw", "kw=%50\\%%"},
      {9, L"a", "trade_hg_order_query", " AND tl.Remark LIKE :kw", "kw=%a%"},
      {10, L"a", "trade_hg_order_query", " AND tl.AppendRemark LIKE :kw", "kw=%a%"},
      {20, L"a", "trade_hg_order_query", " AND tl.InvoiceTitle LIKE :kw", "kw=%a%"},
      {11, L"QV_1", "trade_hg_order_query_with_goods", " AND tg.TradeGoodsNO LIKE :kw", "kw=%QV\\_1%"},
      {12, L"T恤", "trade_hg_order_query_with_goods", " AND tg.TradeGoodsName LIKE :kw", "kw=%T恤%"},
      {13, L"S", "trade_hg_order_query_with_goods", " AND tg.TradeSpecCode LIKE :kw", "kw=%S%"},
      {17, L"a", "trade_hg_order_query_with_goods", " AND tg.PlatGoodsName LIKE :kw", "kw=%a%"},
      {18, L"a", "trade_hg_order_query_with_goods", " AND tg.PlatSpecName LIKE :kw", "kw=%a%"},
      {99, L"a", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    const trade_hg_order::Search s = trade_hg_order::BuildSearch(c.kind, c.text);
    // A null key is swapped for a marker on both sides, since a std::string cannot be built from a
    // null pointer.
    EXPECT_EQ(s.key ? std::string(s.key) : std::string("<none>"), c.key ? c.key : "<none>") << c.kind;
    EXPECT_EQ(s.filter.text(), c.code) << c.kind;
    EXPECT_EQ(HgOrderBound(s.filter), c.bound) << c.kind;
    EXPECT_FALSE(s.platformNumber) << c.kind;
  }
}

// BuildSearch only flags kind 2; PlatformSearch makes the condition once the buyer's id is known,
// with 0 standing for no buyer.
TEST(HgOrderSearch, APlatformNumberIsExactForAKnownBuyerAndAPrefixOtherwise) {
  EXPECT_TRUE(trade_hg_order::BuildSearch(2, L"KJ1").platformNumber);
  // The blanks around the number are trimmed before binding. FIND_IN_SET matches one whole entry
  // of the comma-separated TradeNO2, so wildcards need no escaping here.
  const db::SqlFilter known = trade_hg_order::PlatformSearch(L" KJ'1 ", 7);
  EXPECT_EQ(known.text(), " AND tl.CustomerID=7 AND FIND_IN_SET(:kw,tl.TradeNO2)");
  EXPECT_EQ(HgOrderBound(known), "kw=KJ'1");
  // Without a buyer the match is a LIKE prefix, so the underscore is escaped and % is added at the
  // end: KJ_1 becomes KJ\_1%.
  const db::SqlFilter unknown = trade_hg_order::PlatformSearch(L"KJ_1", 0);
  EXPECT_EQ(unknown.text(), " AND tl.TradeNO2 LIKE :kw");
  EXPECT_EQ(HgOrderBound(unknown), "kw=KJ\\_1%");
}

TEST(HgOrderFilter, ThePanelBindsDatesAndTextsAndWritesIdsAsIntegers) {
  using trade_hg_order::FilterInput;
  struct Case {
    const char* name;
    FilterInput in;
    std::string code, bound;
  };
  FilterInput nothing;
  FilterInput startOnly;
  // The first index picks the date column (0 is TradeTime, 1 is PayTime). The second runs begin
  // date, begin time, end date, end time.
  startOnly.dates[0][0] = L"2026-12-01";
  startOnly.dates[0][1] = L"00:00:00";
  FilterInput range;
  range.dates[1][0] = L"2026-12-01";
  range.dates[1][1] = L"08:30:00";
  // The end time is left out on purpose: it is then bound as 00:00:00, not as the end of that day.
  range.dates[1][2] = L"2026-12-02";
  FilterInput ids;
  // State 0 is a real state and must appear in the list, so an empty vector, not a zero, means no
  // choice.
  ids.states = {0, 10};
  ids.orderFroms = {18};
  ids.shops = {83001};
  ids.tradeType = 1;
  // -1 leaves the charge type out, so no ChargeType condition appears in the expected text.
  ids.chargeType = -1;
  ids.invoice = 2;
  FilterInput flags;
  // A flag state of 1 with no flags picked means any flag, written as TradeFlagID>0.
  flags.flagState = 1;
  FilterInput noRemarkWins;
  // Choice 2 asks for orders without a remark, and the typed text is then ignored.
  noRemarkWins.customerRemarkChoice = 2;
  noRemarkWins.customerRemark = L"清关";
  FilterInput textWins;
  textWins.sellerRemarkChoice = 1;
  // The surrounding blanks must be trimmed and the underscore escaped. The printer remark below
  // has choice 1 but no text, so it falls back to the <> comparison.
  textWins.sellerRemark = L" 退_单 ";
  textWins.printerRemarkChoice = 1;
  const Case cases[] = {
      {"nothing set", nothing, "", ""},
      {"start at midnight", startOnly, " AND tl.TradeTime >=:f1", "f1=2026-12-01 00:00:00"},
      {"a range", range, " AND tl.PayTime BETWEEN :f1 AND :f2",
       "f1=2026-12-01 08:30:00,f2=2026-12-02 00:00:00"},
      {"ids and choices", ids,
       " and tl.ShopID in (83001) and tl.OuterTradeStatus in (0,10) and cs.OrderFrom in (18) AND "
       "tl.TradeType=1"
       " AND IFNULL(tl.bInvoice,0)=0",
       ""},
      {"any flag", flags, " AND tl.TradeFlagID>0", ""},
      {"无 wins over a text", noRemarkWins, " AND tl.CustomerRemark=:f1", "f1="},
      {"a text wins over 有", textWins, " AND tl.Remark LIKE :f1 AND tl.AppendRemark<>:f2",
       "f1=%退\\_单%,f2="},
  };
  // Value names are numbered within one filter in the order its pieces are written, so f1 starts
  // again for each case. Ids are written into the text and take no number.
  for (const Case& c : cases) {
    const db::SqlFilter f = trade_hg_order::BuildFilter(c.in);
    EXPECT_EQ(f.text(), c.code) << c.name;
    EXPECT_EQ(HgOrderBound(f), c.bound) << c.name;
  }
}

// Month 13 sits in an end date whose begin date is empty, so a lone end date is checked too. The
// refusal is an exception carrying the message for the user, and callers of BuildFilter have to
// catch it.
TEST(HgOrderFilter, ADateThatDoesNotReadIsRefused) {
  trade_hg_order::FilterInput in;
  in.dates[2][2] = L"2026-13-40";
  try {
    trade_hg_order::BuildFilter(in);
    ADD_FAILURE() << "no refusal";
  } catch (const OrderFilterStop& stop) {
    EXPECT_EQ(stop.text, L"时间格式不正确!");
  }
}

// A known number without a text, such as state 11 or OrderFrom 20, exports as empty, while one
// that does not read, such as x, gets the text of state 0. TradeType 7 and TradeFrom 0 keep their
// number. Remark holds 8 here to show that the column, not the value, decides the conversion.
TEST(HgOrderExport, CodesBecomeTheirTextsAndUnknownStatesStayEmpty) {
  struct Case {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* text;
  } cases[] = {
      {L"OuterTradeStatus", L"8", L"推送成功"},
      {L"OuterTradeStatus", L"11", L""},
      {L"OuterTradeStatus", L"x", L"待认证确认"},
      {L"OrderFrom", L"18", L"京东国际"},
      {L"OrderFrom", L"abc", L"自建网站"},
      {L"OrderFrom", L"20", L""},
      {L"TradeType", L"0", L"无"},
      {L"TradeType", L"7", L"7"},
      {L"TradeFrom", L"5", L"售后建单"},
      {L"TradeFrom", L"0", L"0"},
      {L"Remark", L"8", L"8"},
  };
  // One converter serves all the cases, so a conversion for one column must not affect the next.
  trade_hg_order::ExportCellText convert;
  for (const Case& c : cases) EXPECT_EQ(convert(c.field, c.value), c.text) << qv::WideToUtf8(c.field);
}

}  // namespace
