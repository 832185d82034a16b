// The futures order desk's rules without a window: what each quick search and the
// advanced filter bind (code text and values apart), the menu's items by futures
// state and freeze, and the export's value transform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/fields/order_filter_text.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/current_user.h"

namespace qvtest {
namespace {

using trade_qh_order::BuildAdvancedFilter;
using trade_qh_order::BuildQuickSearch;
using trade_qh_order::FilterFields;

// Flattens the bound values to text in the order the filter holds them, so code text and values
// can be compared apart. The parameter names are dropped here; they are checked only through the
// placeholders in the code text. An integer becomes its decimal digits, so a bound 42 and a bound
// "42" look the same to these tests.
std::vector<std::string> Values(const db::SqlFilter& f) {
  std::vector<std::string> out;
  for (const auto& [name, value] : f.values()) out.push_back(value.kind() == db::SqlValue::Int ? std::to_string(value.AsInt()) : value.AsText());
  return out;
}

// Covers types 1 to 14 except 4, whose shape depends on the buyer lookup and which has its own
// test below.
TEST(TradeQhOrderSearch, EachTypeBindsTheTypedTextInItsShape) {
  struct Case {
    int type;
    const wchar_t* text;
    const char* key;
    const char* code;
    std::string value;
  };
  // Equality types bind the trimmed text as it is, so the blank inside "李 四" stays. LIKE types
  // first escape the wildcards and the backslash, then add their own percent signs: "a_b" becomes
  // %a\_b%, while "解放路 1号" turns its blank into a percent sign and becomes %解放路%1号%. Types 2 and 8
  // match a prefix only, so they get no leading percent sign.
  const Case cases[] = {
      {1, L" QH1 ", "trade_qh_order_query", " AND tl.TradeNO=:kw", "QH1"},
      {2, L"O'Brien", "trade_qh_order_query", " AND cc.NickName LIKE :kw", "O'Brien%"},
      {3, L"U1", "trade_qh_order_query_ucode", " AND u.Ucode=:kw", "U1"},
      {5, L"YT1", "trade_qh_order_query", " AND tl.PostID=:kw", "YT1"},
      {6, L"李 四", "trade_qh_order_query", " AND tl.SndTo=:kw", "李 四"},
      {7, L"解放路 1号", "trade_qh_order_query", " AND tl.Adr LIKE :kw", "%解放路%1号%"},
      {8, L"1380", "trade_qh_order_query", " AND tl.Tel LIKE :kw", "1380%"},
      {9, L"a_b", "trade_qh_order_query", " AND tl.CustomerRemark LIKE :kw", "%a\\_b%"},
      {10, L"100%", "trade_qh_order_query", " AND tl.Remark LIKE :kw", "%100\\%%"},
      {11, L"c:\\x", "trade_qh_order_query", " AND tl.AppendRemark LIKE :kw", "%c:\\\\x%"},
      {12, L"G1", "trade_qh_order_query_with_goods", " AND tg.TradeGoodsNO LIKE :kw", "%G1%"},
      {13, L"S1", "trade_qh_order_query_with_goods", " AND tg.TradeSpecCode LIKE :kw", "%S1%"},
      {14, L"羽绒服", "trade_qh_order_query_with_goods", " AND tg.TradeGoodsName LIKE :kw", "%羽绒服%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    bool asked = false;
    // The comma expression records the call and then returns 7, a nonzero buyer, so a lookup made
    // by mistake would show in the flag.
    const auto s = BuildQuickSearch(c.type, c.text, [&](const std::wstring&) { return asked = true, 7; });
    EXPECT_FALSE(asked);  // only the platform number asks for a buyer
    EXPECT_EQ(s.refusal, nullptr);
    EXPECT_STREQ(s.key, c.key);
    EXPECT_EQ(s.filter.text(), c.code);
    EXPECT_EQ(Values(s.filter), std::vector<std::string>{c.value});
  }
}

TEST(TradeQhOrderSearch, PlatformNumberMatchesTheKnownBuyersListElseAPrefix) {
  std::wstring asked;
  // The lookup receives the text already trimmed. A nonzero buyer ID is written into the code text
  // as digits, and only the typed number is bound, to be matched as a whole element of the
  // comma-separated TradeNO2 list.
  auto known = BuildQuickSearch(4, L" PT1 ", [&](const std::wstring& t) { return asked = t, 42; });
  EXPECT_EQ(asked, L"PT1");
  EXPECT_EQ(known.filter.text(), " AND tl.CustomerID=42 AND FIND_IN_SET(:kw, tl.TradeNO2)");
  EXPECT_EQ(Values(known.filter), std::vector<std::string>{"PT1"});
  // Zero means no buyer is known. The search then falls back to an escaped prefix match without a
  // CustomerID condition.
  auto unknown = BuildQuickSearch(4, L"PT_1", [](const std::wstring&) { return 0; });
  EXPECT_EQ(unknown.filter.text(), " AND tl.TradeNO2 LIKE :kw");
  EXPECT_EQ(Values(unknown.filter), std::vector<std::string>{"PT\\_1%"});
}

TEST(TradeQhOrderSearch, RefusalsAndTypesWithoutACondition) {
  // The length is judged after trimming: " 138 " is five characters long but leaves three, which
  // is below the four required.
  EXPECT_STREQ(qv::WideToUtf8(BuildQuickSearch(8, L" 138 ", {}).refusal).c_str(), "按电话查询需至少输入前四位数");
  EXPECT_STREQ(qv::WideToUtf8(BuildQuickSearch(1, L" \t\r\n", {}).refusal).c_str(), "请输入查询关键字!");
  // A type outside the known range is not refused. It keeps the default query key and adds no
  // condition.
  const auto other = BuildQuickSearch(15, L"x", {});
  EXPECT_EQ(other.refusal, nullptr);
  EXPECT_STREQ(other.key, "trade_qh_order_query");
  EXPECT_TRUE(other.filter.empty());
}

FilterFields Empty() { return FilterFields{}; }

TEST(TradeQhOrderFilter, FieldsGiveTheirConditionsWithDatesParsedAndBound) {
  struct Case {
    const char* name;
    FilterFields fields;
    const char* code;
    std::vector<std::string> values;
  };
  FilterFields both = Empty();
  // Month and day may come without leading zeros; 2024-1-5 is bound as 2024-01-05 00:00:00. The
  // end stays at the midnight given and is not stretched to cover the whole of 6 January.
  both.tradeFrom = {L"2024-1-5", L"00:00:00"};
  both.tradeTo = {L"2024-01-06", L"00:00:00"};
  FilterFields withTime = Empty();
  withTime.payFrom = {L"2024-01-05", L"8:30:00"};
  FilterFields toOnly = Empty();
  // An empty time counts as 00:00:00. The placeholder is still :f1 because numbering follows the
  // order of binding, not whether the value is a start or an end.
  toOnly.chkTo = {L"2024-01-06", L""};
  FilterFields lists = Empty();
  // IDs and choices go into the code text as numbers, so this case expects no bound values.
  lists.shops = {1, 2};
  lists.warehouses = {3};
  lists.logistics = {4, 5};
  // With the trailing underscore this is the order source choice; tradeFrom without it is the
  // start of the trade time range.
  lists.tradeFrom_ = 2;
  lists.tradeType = 1;
  lists.chargeType = 4;
  // State 1 asks for any flag above 0 until flags are ticked, when the ticked list replaces that
  // test. State 0 asks for no flag, so the default in an empty FilterFields must be something
  // else, or the "nothing" case would gain a condition.
  FilterFields flagAny = Empty();
  flagAny.flagState = 1;
  FilterFields flagSome = flagAny;
  flagSome.flags = {4, 5};
  FilterFields flagNone = Empty();
  flagNone.flagState = 0;
  // Choice and text are set together to fix their precedence: choice 2 beats the text, and the
  // text beats choice 1.
  FilterFields remarkTextWins = Empty();
  remarkTextWins.customerRemarkChoice = 1;
  remarkTextWins.customerRemark = L" 红 色 ";
  FilterFields remarkNoneWins = remarkTextWins;
  remarkNoneWins.customerRemarkChoice = 2;
  FilterFields remarkHas = Empty();
  remarkHas.serviceRemarkChoice = 1;
  remarkHas.printRemarkChoice = 2;
  const Case cases[] = {
      {"nothing", Empty(), "", {}},
      {"both ends at midnight", both, " AND tl.TradeTime BETWEEN :f1 AND :f2",
       {"2024-01-05 00:00:00", "2024-01-06 00:00:00"}},
      {"a time of day", withTime, " AND tl.PayTime >=:f1", {"2024-01-05 08:30:00"}},
      {"end only", toOnly, " AND tl.ChkTime <=:f1", {"2024-01-06 00:00:00"}},
      {"id lists and choices", lists,
       " AND tl.ShopID IN (1,2) AND tl.WarehouseID IN (3) AND tl.LogisticID IN (4,5) AND tl.TradeFrom=2 AND "
       "tl.TradeType=1 AND tl.ChargeType=4",
       {}},
      {"flag 有 with none ticked", flagAny, " AND tl.TradeFlagID>0", {}},
      {"flag 有 with two ticked", flagSome, " AND tl.TradeFlagID IN (4,5)", {}},
      {"flag 无", flagNone, " AND tl.TradeFlagID=0", {}},
      {"remark text before 有", remarkTextWins, " AND tl.CustomerRemark LIKE :f1", {"%红%色%"}},
      {"remark 无 before text", remarkNoneWins, " AND tl.CustomerRemark=:f1", {""}},
      {"service 有, print 无", remarkHas, " AND tl.Remark<>:f1 AND tl.AppendRemark=:f2", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const db::SqlFilter f = BuildAdvancedFilter(c.fields);
    EXPECT_EQ(f.text(), c.code);
    EXPECT_EQ(Values(f), c.values);
  }
}

TEST(TradeQhOrderFilter, ADateThatIsNoDateIsRefused) {
  // The first is shaped like a date but has month 13. The empty time is not the cause of the
  // refusal, since an empty time is accepted above.
  for (const wchar_t* bad : {L"2024-13-40", L"1' OR '1'='1", L"明天"}) {
    FilterFields f = Empty();
    f.chkFrom = {bad, L""};
    try {
      BuildAdvancedFilter(f);
      // Reached only if nothing was thrown, so a bad date that gets through fails the test by
      // name.
      ADD_FAILURE() << qv::WideToUtf8(bad);
    } catch (const OrderFilterStop& stop) {
      EXPECT_EQ(stop.text, L"时间格式不正确!");
    }
  }
}

TEST(TradeQhOrderMenu, ItemsFollowTheFuturesStateAndTheFreeze) {
  using Items = std::vector<std::string>;
  struct Case {
    int status;
    bool frozen;
    const wchar_t* message;
    bool stop;
    Items disabled;
  };
  // The disabled items are compared in order, so reordering them in the rule breaks these cases.
  // Freeze and unfreeze are opposites: the frozen order loses the first, the unfrozen one the
  // second.
  const Case cases[] = {
      {0, false, nullptr, false,
       {"#mnu_checkout_cancel", "#mnu_checkout_cancel_batch", "#mnu_qh_send", "#mnu_qh_send_batch", "#mnu_unfreeze"}},
      {2, true, nullptr, false,
       {"#mnu_goto_check", "#mnu_modify_logistic", "#mnu_modify_postid", "#mnu_get_logisticsno", "#mnu_freeze"}},
      {1, false, nullptr, true, {}},  // the caller names the state
      {3, true, nullptr, true, {}},
      {99, false, L"订单状态错误！", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const trade_qh_order::MenuRule r = trade_qh_order::MenuRuleFor(true, c.status, c.frozen);
    EXPECT_EQ(r.stop, c.stop);
    // A null message and an empty one compare equal here.
    EXPECT_EQ(r.message ? std::wstring(r.message) : L"", c.message ? std::wstring(c.message) : L"");
    EXPECT_EQ(Items(r.disabled.begin(), r.disabled.end()), c.disabled);
    if (!c.stop) {
      EXPECT_EQ(r.enabled.size(), 10u);
    }
  }
  // A false first argument gives the error message even for status 0, which is otherwise valid.
  EXPECT_STREQ(qv::WideToUtf8(trade_qh_order::MenuRuleFor(false, 0, false).message).c_str(), "订单状态错误！");
}

TEST(TradeQhOrderExport, SourcesAndFuturesStatesAreNamed) {
  trade_qh_order::ExportTransform t;
  // A source without a name passes through unchanged, as 9 does.
  const std::pair<const wchar_t*, const wchar_t*> from[] = {{L"1", L"API抓单"}, {L"5", L"售后建单"}, {L"9", L"9"}};
  for (const auto& [in, out] : from) EXPECT_EQ(t(L"TradeFrom", in), out);
  // Unlike sources, an unknown state number such as 5 gives an empty text, and text that is no
  // number is treated as state 0.
  const std::pair<const wchar_t*, const wchar_t*> states[] = {
      {L"0", L"待验货"}, {L"1", L"待打印"}, {L"2", L"待发货"}, {L"3", L"已发货"}, {L"5", L""}, {L"x", L"待验货"}};
  for (const auto& [in, out] : states) EXPECT_EQ(t(L"OuterTradeStatus", in), out);
  EXPECT_EQ(t(L"Adr", L"解放路1号"), L"解放路1号");
}

TEST(TradeQhOrderExport, PhonesAreWholeOnlyForAUserWhoseRightsShowThemInTheList) {
  const struct {
    int uid;
    bool right;
    const wchar_t* shown;
  } cases[] = {{7, true, L"13812345678"}, {8, false, L"138****5678"}};
  for (const auto& c : cases) {
    // The current user is shared by the whole process, so it is cleared before each case and once
    // more after the loop, keeping user 8 from leaking into later tests.
    BasicTools::ResetLoginState();
    CurrentUserRecord u;
    u.UID = c.uid;
    u.bDispayTel = c.right;
    BasicTools::SetCurrentUser(u);
    trade_qh_order::ExportTransform t;
    EXPECT_EQ(t(L"Tel", L"13812345678"), c.shown) << c.right;
  }
  BasicTools::ResetLoginState();
}

TEST(TradeQhOrderContact, TheSmsRecordTakesTheStoredPhoneAndFixedShippingValues) {
  htmlayout::Document doc;
  // The row holds a masked phone while the full one is passed in separately, so the record shows
  // which of the two was used. It has no TradeNO2, SndTime or weight cells.
  doc.LoadHtml("<html><body><table id=t><tr rec_id=7><td field=TradeNO>QH7</td><td field=NickName>buyer</td>"
               "<td field=SndTo>李四</td><td field=ShopName>期货店</td><td field=LogisticID>圆通速递</td>"
               "<td field=Tel>138****0000</td><td field=RcvTotal>109</td></tr></table></body></html>");
  const htmlayout::dom::element row = doc.root().find_first(L"tr");
  // Stops the test here if the row is not found, before the record is built from it.
  ASSERT_TRUE(row);
  const json::value r = trade_qh_order::SmsRecordFor(row, L"13800000000");
  // CustomerName comes from the SndTo cell and LogisticName from the text of the LogisticID cell.
  // The single RcvTotal cell fills both totals, so 109 appears twice.
  const std::pair<const char*, const wchar_t*> expected[] = {
      {"Tel", L"13800000000"}, {"NickName", L"buyer"},      {"TradeNO", L"QH7"},          {"TradeNO2", L""},
      {"CustomerName", L"李四"}, {"ShopName", L"期货店"},    {"LogisticName", L"圆通速递"}, {"SndTime", L"0000-00-00"},
      {"AllTotal", L"109"},    {"RcvTotal", L"109"},        {"EstimateWeight", L"0.00"},  {"Weight", L"0.00"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(r.get_item(key).get(L""), std::wstring(value)) << key;
}

}  // namespace
}  // namespace qvtest
