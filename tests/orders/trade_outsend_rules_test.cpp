// The outsourced-order desk's rules without a server: which group each operation puts
// an order of a kind and outer state in, the keyword each search kind binds, and the
// statement each filter-tree node chooses, and which orders may be forced back to 待递交.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/fields/order_filter_text.h"
#include "orders/trade_outsend/trade_outsend_window.h"

namespace qvtest {
namespace {

using trade_outsend::OuterGroup;
using trade_outsend::OuterOp;

// One expected decision of SortOuterOrder. The reason is the refusal text, and null stands for an
// accepted order.
struct SortCase {
  OuterOp op;
  int kind;
  int state;
  OuterGroup group;
  const wchar_t* reason;
};

TEST(TradeOutSendRules, EachOperationSortsByKindAndState) {
  const wchar_t* kind = L"订单类型不正确";
  const wchar_t* state = L"订单状态不正确";
  // Kind 2 is accepted by all three operations, kind 4 by DirectSend and ReturnToCheck but only in
  // state 10. Kinds 1 and 5 are refused by DirectSend for their kind in states 10 and 3, which
  // kind 2 passes, so the text tells the user which of the two is wrong. ReturnToCheck splits the
  // states finest: 0 and 2 give Review, 3 and 5 Cancel, 6 CancelStockout and 10 Local.
  const SortCase cases[] = {
      {OuterOp::DirectSend, 2, 3, OuterGroup::Consign, nullptr},
      {OuterOp::DirectSend, 2, 5, OuterGroup::Consign, nullptr},
      {OuterOp::DirectSend, 2, 10, OuterGroup::Direct, nullptr},
      {OuterOp::DirectSend, 2, 0, OuterGroup::Refused, state},
      {OuterOp::DirectSend, 2, 6, OuterGroup::Refused, state},
      {OuterOp::DirectSend, 4, 10, OuterGroup::Direct, nullptr},
      {OuterOp::DirectSend, 4, 4, OuterGroup::Refused, state},  // FBP is never consigned
      {OuterOp::DirectSend, 1, 10, OuterGroup::Refused, kind},
      {OuterOp::DirectSend, 5, 3, OuterGroup::Refused, kind},
      {OuterOp::ReturnToCheck, 2, 0, OuterGroup::Review, nullptr},
      {OuterOp::ReturnToCheck, 2, 2, OuterGroup::Review, nullptr},
      {OuterOp::ReturnToCheck, 2, 3, OuterGroup::Cancel, nullptr},
      {OuterOp::ReturnToCheck, 2, 5, OuterGroup::Cancel, nullptr},
      {OuterOp::ReturnToCheck, 2, 6, OuterGroup::CancelStockout, nullptr},
      {OuterOp::ReturnToCheck, 2, 10, OuterGroup::Local, nullptr},
      {OuterOp::ReturnToCheck, 2, 7, OuterGroup::Refused, state},
      {OuterOp::ReturnToCheck, 2, -1, OuterGroup::Refused, state},
      {OuterOp::ReturnToCheck, 4, 10, OuterGroup::Local, nullptr},
      {OuterOp::ReturnToCheck, 4, 0, OuterGroup::Refused, state},
      {OuterOp::ReturnToCheck, 3, 11, OuterGroup::Refused, kind},
      {OuterOp::ReturnToCheck, 0, 0, OuterGroup::Refused, kind},
      {OuterOp::SubmitToWlb, 2, 0, OuterGroup::Submit, nullptr},
      {OuterOp::SubmitToWlb, 2, 2, OuterGroup::Submit, nullptr},
      {OuterOp::SubmitToWlb, 2, 3, OuterGroup::Refused, state},
      {OuterOp::SubmitToWlb, 4, 0, OuterGroup::Refused, kind},
      {OuterOp::SubmitToWlb, 9, 0, OuterGroup::Refused, kind},
  };
  for (const SortCase& c : cases) {
    const trade_outsend::OuterSort s = trade_outsend::SortOuterOrder(c.op, c.kind, c.state);
    SCOPED_TRACE(testing::Message() << "op " << static_cast<int>(c.op) << " kind " << c.kind << " state " << c.state);
    EXPECT_EQ(s.group, c.group);
    // Null becomes an empty string first, because a std::wstring must not be built from a null
    // pointer. This also compares the texts and not their addresses.
    EXPECT_EQ(s.reason ? std::wstring(s.reason) : std::wstring(), c.reason ? std::wstring(c.reason) : std::wstring());
  }
}

// One keyword as typed and what BuildSearch should make of it: a statement key with one bound
// value, a refusal, or neither.
struct SearchCase {
  int type;
  std::wstring keyword;
  const char* key;  // null: nothing bound
  std::wstring value;
  bool refused = false;
};

TEST(TradeOutSendRules, EachSearchKindBindsItsKeyAndForm) {
  // Three forms of value appear. Exact kinds such as 1 bind the trimmed text; prefix kinds 2 and 5
  // append %; contains kinds such as 3 and 4 put % on both sides. In kinds 2 and 4 a blank inside
  // the keyword becomes % as well, while kind 3 keeps it. A typed _ or % is escaped in the
  // patterns, so "a_b%" becomes a\_b\%% with only the last % as a wildcard. Kind 12 leaves both
  // characters alone.
  const SearchCase cases[] = {
      {1, L" QVW202679001 ", "trade_outsend__search_trade_by_tradeno", L"QVW202679001"},
      {1, L"O'Brien", "trade_outsend__search_trade_by_tradeno", L"O'Brien"},  // bound, not doubled
      {2, L"张 三", "trade_outsend__search_trade_by_nickname", L"张%三%"},
      {2, L"a_b%", "trade_outsend__search_trade_by_nickname", L"a\\_b\\%%"},
      {2, L"O'Brien", "trade_outsend__search_trade_by_nickname", L"O'Brien%"},
      {3, L"TB 79", "trade_outsend__search_trade_by_originaltradeno", L"%TB 79%"},
      {3, L"5_1", "trade_outsend__search_trade_by_originaltradeno", L"%5\\_1%"},
      {4, L"北京 朝阳", "trade_outsend__search_trade_by_adr", L"%北京%朝阳%"},
      {5, L"1380", "trade_outsend__search_trade_by_tel", L"1380%"},
      {5, L"138", nullptr, L"", true},
      {6, L"尽快", "trade_outsend__search_trade_by_customerremark", L"%尽快%"},
      {7, L"可驳回", "trade_outsend__search_trade_by_serverremark", L"%可驳回%"},
      {8, L"易碎", "trade_outsend__search_trade_by_appendremark", L"%易碎%"},
      {9, L"QV0001", "trade_outsend__search_trade_by_goodsno", L"QV0001"},
      {10, L"T恤", "trade_outsend__search_trade_by_goodsname", L"%T恤%"},
      {11, L"SB-1", "trade_outsend__search_trade_by_specbarcode", L"SB-1"},
      {12, L"69_00%", "trade_outsend__search_trade_by_barcode", L"69_00%"},  // as typed
      {13, L"WLB79003", "trade_outsend__search_trade_by_outertradeno", L"WLB79003"},
      {14, L"x", nullptr, L""},
      {0, L"x", nullptr, L""},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    const order_search::KeywordSearch s = trade_outsend::BuildSearch(c.type, c.keyword);
    // Types 14 and 0 have neither a refusal nor a key, so a caller cannot take a missing refusal
    // as a sign that there is something to run.
    EXPECT_EQ(s.refusal != nullptr, c.refused);
    if (c.refused) {
      EXPECT_EQ(std::wstring(s.refusal), L"按电话查询需至少输入前四位数");
    }
    // A refused keyword must also come without a key: "138" has three digits, one short of the
    // four needed, and binds nothing.
    EXPECT_EQ(s.key ? std::string(s.key) : std::string(), c.key ? std::string(c.key) : std::string());
    if (c.key) {
      EXPECT_EQ(s.values, std::vector<std::wstring>{c.value});
    }
  }
}

TEST(TradeOutSendRules, TreeNodesChooseTheirStatementAndGroupNodesNothing) {
  EXPECT_STREQ(trade_outsend::TimeTreeChoice(0).key, "trade_outsend__tradelist2");
  EXPECT_STREQ(trade_outsend::TimeTreeChoice(5).key, "trade_outsend__trade_filter_trade_by_more3days");
  // An unknown time node falls back to the full list, just as node 0 does.
  EXPECT_STREQ(trade_outsend::TimeTreeChoice(99).key, "trade_outsend__tradelist2");
  // Group nodes only hold other nodes, so a null key tells the caller that there is no statement
  // to run.
  for (int group : {1, 2, 3, 30, 35})
    EXPECT_EQ(trade_outsend::TypeTreeChoice(group).key, nullptr) << group;
  EXPECT_STREQ(trade_outsend::TypeTreeChoice(0).key, "trade_outsend__tradelist2");
  EXPECT_STREQ(trade_outsend::TypeTreeChoice(32).key, "trade_outsend__trade_filter_by_wlb");
  // Node 32 has a statement of its own and carries no outer type, so its value stays 0.
  EXPECT_EQ(trade_outsend::TypeTreeChoice(32).value, 0);
  // Pairs of tree node and the outer type it binds. They follow no formula (33 gives 3 but 34
  // gives 5), so each pair is listed.
  const int kinds[][2] = {{31, 1}, {33, 3}, {34, 5}, {36, 7}, {39, 9}};
  for (const auto& k : kinds) {
    EXPECT_STREQ(trade_outsend::TypeTreeChoice(k[0]).key, "trade_outsend__trade_filter_by_outertype");
    EXPECT_EQ(trade_outsend::TypeTreeChoice(k[0]).value, k[1]);
  }
  EXPECT_STREQ(trade_outsend::TypeTreeChoice(223).key, "trade_outsend__trade_filter_by_remark_allunempty");
}

// In state 0 the order is not allowed and yet there is no refusal text, so a caller has to look at
// allowed and cannot go by a null refusal. State 6 gets its own text, which sends the user to
// another operation, while 7 and 10 get the general one for a wrong state.
TEST(TradeOutSendRules, ForcedReturnToAwaitingSubmissionTakesOnlyWlbAndGsmOrdersInTheirMiddleStates) {
  struct Case {
    int kind, state;
    bool allowed;
    const wchar_t* refusal;
  };
  const Case cases[] = {
      {2, 1, true, nullptr},          {2, 3, true, nullptr},          {7, 1, true, nullptr},
      {2, 0, false, nullptr},         {7, 0, false, nullptr},         {2, 6, false, L"请使用转入待审核"},
      {2, 7, false, L"订单状态不正确"}, {2, 10, false, L"订单状态不正确"}, {4, 10, false, L"该订单不为物流宝或GSM订单"},
      {3, 1, false, L"该订单不为物流宝或GSM订单"},
  };
  for (const Case& c : cases) {
    const trade_outsend::ForceToDeliverCheck r = trade_outsend::CheckForceToDeliver(c.kind, c.state);
    EXPECT_EQ(r.allowed, c.allowed) << c.kind << "/" << c.state;
    EXPECT_EQ(r.refusal ? std::wstring(r.refusal) : L"", c.refusal ? std::wstring(c.refusal) : L"")
        << c.kind << "/" << c.state;
  }
}

TEST(TradeOutSendRules, WlbQueriesKeepNumbersInRowOrderAndRefuseInTheirOrder) {
  using trade_outsend::WlbQueryRow;
  // Each row is a label, the outer number, the kind and the state. B lacks its number and also has
  // the wrong kind, which shows which check comes first.
  const std::vector<WlbQueryRow> rows = {
      {L"A", L"TB-1", 2, 10}, {L"B", L"", 3, 10}, {L"C", L"TB-3", 3, 10},
      {L"D", L"TB-4", 2, 6},  {L"E", L"TB-5", 2, 10}};
  // With false the plan takes kind 2 in state 10, so A and E go in, joined by a comma. B is
  // refused for its missing number before its kind is looked at, C for its kind and D for its
  // state.
  const trade_outsend::WlbQueryPlan numbers = trade_outsend::PlanWlbQuery(false, rows);
  EXPECT_EQ(numbers.numbers, L"TB-1,TB-5");
  EXPECT_EQ(numbers.refused, (std::vector<std::pair<std::wstring, std::wstring>>{
                                 {L"B", L"订单非平台订单"}, {L"C", L"订单类型不正确"}, {L"D", L"订单状态不正确"}}));
  // With true the wanted state is 6, so the same rows turn round: D is the only one taken and the
  // other four are refused. B's missing number is again found first, though with a different text.
  const trade_outsend::WlbQueryPlan waybills = trade_outsend::PlanWlbQuery(true, rows);
  EXPECT_EQ(waybills.numbers, L"TB-4");
  EXPECT_EQ(waybills.refused.size(), 4u);
  EXPECT_EQ(waybills.refused[0].second, L"订单状态不正确");  // A is not shipped yet
  EXPECT_EQ(waybills.refused[1].second, L"订单外部单号为空");
}

TEST(TradeOutSendRules, TheMenuItemsFollowTheOuterSystemOfTheFirstChosenOrder) {
  using S = trade_outsend::MenuItemState;
  // Items in menu order: 强制转待递交, 委外发货, 转入待审核, 递交物流宝, 递交订单, 驳回审核,
  // 查询订单, 查询订单外部单号, 查询订单物流单号, 取消订单.
  const auto states = [](int type) {
    // Collects the states in the order MenuRules lists them, so the vectors below depend on the
    // position of each item.
    std::vector<S> out;
    for (const auto& r : trade_outsend::MenuRules(type)) out.push_back(r.state);
    return out;
  };
  // All three lists give a state for all ten items. No item is left as the previously chosen order
  // set it, so the result depends on the type alone.
  const std::vector<S> outer = {S::Off, S::Off, S::Off, S::Off, S::On, S::On, S::On, S::On, S::On, S::On};
  // Type 7 leaves just two items on, the first and the sixth.
  const std::vector<S> gsm = {S::On, S::Off, S::Off, S::Off, S::Off, S::On, S::Off, S::Off, S::Off, S::Off};
  const std::vector<S> other = {S::On, S::On, S::On, S::On, S::Off, S::Off, S::On, S::On, S::On, S::On};
  for (int type : {1, 3, 5, 9}) EXPECT_EQ(states(type), outer) << type;
  // A GSM order after a 顺丰 one: every item is set again, 驳回审核 stays on.
  EXPECT_EQ(states(3), outer);
  EXPECT_EQ(states(7), gsm);
  // Types 0, -1 and 8 get the same list as 2 and 4, so an unknown type falls into this group.
  for (int type : {2, 4, 0, -1, 8}) EXPECT_EQ(states(type), other) << type;
  // Ties position 5 to its menu item, since the vectors above compare states and would not notice
  // a changed selector.
  EXPECT_STREQ(trade_outsend::MenuRules(7)[5].selector, "#mnu_trade_returntocheck");
}

TEST(TradeOutSendRules, StateTreeNodesBindByTheirOuterSystem) {
  using trade_outsend::StatusTreeNodeChoice;
  // The first argument is the chosen node and the second its parent. Parent 0 marks a group node;
  // under a group, the parent picks the outer system and the node is the state.
  EXPECT_STREQ(StatusTreeNodeChoice(-2, 0).key, "trade_outsend__tradelist2");
  EXPECT_STREQ(StatusTreeNodeChoice(-5, -2).key, "trade_outsend__trade_filter_by_wlb");
  EXPECT_EQ(StatusTreeNodeChoice(-6, 0).values, std::vector<int>{4});
  EXPECT_STREQ(StatusTreeNodeChoice(10, -5).key, "trade_outsend__trade_filter_by_wlbstatus");
  EXPECT_EQ(StatusTreeNodeChoice(10, -5).values, std::vector<int>{10});
  EXPECT_STREQ(StatusTreeNodeChoice(11, -4).key, "trade_outsend__trade_filter_by_status");
  // Two values are bound, the outer type first and then the state: parent -4 stands for type 3, -3
  // for 1 and -10 for 9. Parent -5 has a statement of its own and binds the state alone.
  EXPECT_EQ(StatusTreeNodeChoice(11, -4).values, (std::vector<int>{3, 11}));
  // A negative node can still be a state: under parent -3 the -1 is bound as it stands, so the
  // sign alone does not mark a group.
  EXPECT_EQ(StatusTreeNodeChoice(-1, -3).values, (std::vector<int>{1, -1}));  // 科捷 正在递交
  EXPECT_EQ(StatusTreeNodeChoice(0, -10).values, (std::vector<int>{9, 0}));
  EXPECT_EQ(StatusTreeNodeChoice(3, 0).key, nullptr);  // a state without its group
}

// The expected SQL text with the values bound to :f1, :f2 and so on.
struct FilterCase {
  const char* name;
  trade_outsend::SortPanel panel;
  std::string text;
  std::vector<std::string> values;  // in placeholder order
};

TEST(TradeOutSendRules, TheAdvancedFilterBindsParsedTimesAndJoinsIdsAsIntegers) {
  using trade_outsend::SortPanel;
  // The date field's text for no date. An empty string and a zero date without a time count as
  // unset too.
  const std::wstring unset = L"0000-00-00 00:00:00";
  // A single bound is compared strictly with < or >, while two bounds become BETWEEN, which
  // includes both ends. "2024-1-5 " is filled up to 2024-01-05 00:00:00 before it is bound. Id
  // lists go into the text as integers, so they add nothing to the values, and an id of 0 is kept
  // in its list.
  const FilterCase cases[] = {
      {"nothing set", SortPanel{unset, unset, L"", L"0000-00-00 "}, "", {}},
      {"only the pay end", SortPanel{unset, L"2024-02-01 10:00:00"}, " AND vt3.PayTime<:f1", {"2024-02-01 10:00:00"}},
      {"both pay bounds, a date without its time",
       SortPanel{L"2024-1-5 ", L"2024-02-01 08:30:00"},
       " AND vt3.PayTime BETWEEN :f1 AND :f2",
       {"2024-01-05 00:00:00", "2024-02-01 08:30:00"}},
      {"a time of day without a date is no bound", SortPanel{L"0000-00-00 12:00:00", unset}, "", {}},
      {"review begin and every list",
       SortPanel{unset, unset, L"2024-03-01 00:00:00", unset, {3, 0}, {1}, {79004, 80001}, {2}},
       " AND vt3.ChkTime>:f1 AND vt3.LogisticID IN (3,0) AND vt3.ShopID IN (1) AND vt3.WarehouseID IN "
       "(79004,80001) AND vt3.ChkOperatorID IN (2)",
       {"2024-03-01 00:00:00"}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const db::SqlFilter f = trade_outsend::BuildSortFilter(c.panel);
    EXPECT_EQ(f.text(), c.text);
    std::vector<std::string> values;
    // The names are dropped, so this checks the order and the text of the values; the placeholder
    // names are covered by the comparison of the SQL text.
    for (const auto& [name, value] : f.values()) values.push_back(value.AsText());
    EXPECT_EQ(values, c.values);
  }
  // Anything else in a time field stops the filter before it binds.
  for (const std::wstring bad : {L"2024-02-30", L"2024-02-01' OR '1'='1", L"昨天", L"2024-13-01 00:00:00"}) {
    // Only the review end is set, so the stop has to come from that field. A well-formed date that
    // does not exist, such as 2024-02-30, must stop it just like plain text.
    SortPanel p;
    p.chkEnd = bad;
    try {
      trade_outsend::BuildSortFilter(p);
      // Reached only when BuildSortFilter returns instead of throwing, so a bad time that is
      // accepted fails the test.
      ADD_FAILURE() << "taken: " << testing::PrintToString(bad);
    } catch (const OrderFilterStop& stop) {
      EXPECT_EQ(stop.text, L"时间格式不正确!");
    }
  }
}

TEST(TradeOutSendRules, TheWarehouseChangeAsksOnlyForMoreThanOneOrder) {
  // An empty text means that no question is asked.
  EXPECT_EQ(trade_outsend::WarehouseChangeQuestion(1), L"");
  EXPECT_EQ(trade_outsend::WarehouseChangeQuestion(2), L"确定要对选中的 2 个订单修改仓库?");
}

}  // namespace
}  // namespace qvtest
