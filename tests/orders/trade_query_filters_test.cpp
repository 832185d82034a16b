// The order query's quick-filter tree, shop and flag trees and abnormal orders over
// the dti test peer (SQLite): the statement and value each node binds, the nodes that
// wait for the evening, and the ones that bind nothing.
#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs with the slow-query warning on and the server's hour fixed at 10, so heavy nodes are
// refused unless a test turns the warning off and logs in again.
class TradeQueryFiltersTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    TradeQueryTest::SetUp();
    // The filter statements name these tables and columns, and SQLite rejects a statement that
    // refers to a missing one. The single return points at order 15, which the return filter later
    // has to find.
    db_.Exec(R"(
      create table g_sellback_list(SellbackID INT, OrigTradeID INT);
      create table g_trade_drawback(RecID INT, TradeID INT);
      alter table g_trade_goodslist add column bGift INT DEFAULT 0;
      alter table g_trade_tradelist add column PickerID INT DEFAULT 0;
      alter table g_api_logisticlist add column LogisticID INT DEFAULT 0;
      alter table g_api_logisticlist add column PostID VARCHAR(64) DEFAULT '';
      alter table g_api_logisticlist add column LastDetailTime DATETIME;
      insert into g_sellback_list values(1, 15);
    )");
    SetSys("trade_query_bshow_slow_alert", "1");
    // The tracking nodes show only with the tracking on.
    SetSys("logistic_post_usekdn", "1");
    RewriteWhen("SELECT HOUR(NOW())", "SELECT 10");
  }
  // Brings the tree's tab to the front and its nodes into view, then chooses the node.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* tree, const wchar_t* tab, int value) {
    EXPECT_TRUE(in::Click(Find(w, (std::wstring(L"#left_tabs [panel=") + tab + L"]").c_str())));
    element t = Find(w, tree);
    if (!t.find_first((L"option[value=\"" + std::to_wstring(value) + L"\"]").c_str())) {
      element option = element::create(*t.document(), L"option", L"x");
      option.set_attribute(L"value", std::to_wstring(value).c_str());
      t.append(option);
    }
    // Only options with child options are expanded. A node inside a collapsed group would be out
    // of view when it is chosen.
    for (const element& o : t.select_all(L"option"))
      if (o.find_first(L":root > option")) o.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    EXPECT_TRUE(in::ChooseOption(t, json::value(value))) << value;
    qvview::Pump();
  }
};

TEST_F(TradeQueryFiltersTest, EveryNodeBindsItsStatementOrNothingAndHeavyOnesWait) {
  // `values` are what the list's statement binds, in order. A heavy node is refused during this
  // test, so the list stays on the statement for all orders.
  struct Case {
    int value;
    const char* key;  // null: nothing bound
    std::vector<std::wstring> values;
    bool heavy;
  };
  // Several nodes share a statement and differ only in the bound value: 98 binds 3 and 99 binds 7
  // to the same key, while 100 binds 7 to another. Light and heavy nodes alternate, so a refusal
  // is also followed by a node that has to work.
  const Case cases[] = {
      {11, "trade_query__tree_filter_by_1days", {}, false},
      {14, "trade_query__tree_filter_by_30days", {}, false},
      {22, "trade_query__tree_filter_by_waitforcheck", {}, false},
      {241, "trade_print__filter_sendbill_unprinteds", {}, false},
      {244, "trade_query__tree__filter_by_waitweigher", {}, false},
      {25, "trade_query__tree_filter_by_tradeover", {}, true},
      {26, "trade_query__tree_filter_by_freeze", {}, true},
      {34, "trade_query__tree_filter_by_sellback", {}, true},
      {44, "trade_query__tree_filter_by_COD", {}, true},
      {75, "trade_query__tree_filter_by_from_sellback", {}, true},
      {94, "trade_query__tree_filter_by_logisticstatus", {L"4"}, false},
      {98, "trade_query__tree_filter_by_logisticstatus_day", {L"3"}, false},
      {99, "trade_query__tree_filter_by_logisticstatus_day", {L"7"}, false},
      {100, "trade_query__tree_filter_by_logisticstatus_createday", {L"7"}, false},
      {5, "trade_query__tree_filter_by_send_today", {}, false},
      {6, "trade_query__tree_filter_by_send_yestaday", {}, false},
      {81, "trade_query__tree_filter_have_sellback", {}, false},
      {82, "trade_query__tree_filter_have_drawback", {}, false},
      {83, "trade_query__tree_filter_have_gift", {}, true},
      {85, "trade_query__tree_filter_have_note", {}, true},
      {2, nullptr, {}, false},    // a group
      {245, nullptr, {}, false},  // no such node
      {15, "trade_query__tree_filter_by_moredays", {}, true},
      {0, "trade_query__select_all_trades", {}, false},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value);
      // Puts the list back on the statement for all orders, so that an unchanged key means the
      // same thing in each case.
      EXPECT_TRUE(in::Click(Find(w, L"#btn_search_cancel")));
      qvview::Pump();
      ClickRow(w, 12);
      // Makes sure the goods tab really holds order 12 before the node is chosen; otherwise the
      // emptied mark checked below would prove nothing.
      ASSERT_EQ(Find(w, L"#tradegoods_list").get_attribute(L"loaded", L""), L"12");
      if (c.heavy) boxes_.ExpectMessageBox(win::IDOK).Text(L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!");
      Choose(w, L"#trade_filter", L"tab_filter", c.value);
      // Both kinds leave the list's statement alone, but for different reasons: a heavy node is
      // refused with the message, a group or unknown node has nothing to bind.
      if (c.heavy || !c.key) {
        EXPECT_EQ(ListKey(w), "trade_query__select_all_trades");
        // A refused node leaves the tabs as they were; one without a statement resets them.
        EXPECT_EQ(Find(w, L"#tradegoods_list").get_attribute(L"loaded", L""), c.heavy ? L"12" : L"");
        continue;
      }
      EXPECT_EQ(ListKey(w), c.key);
      EXPECT_EQ(ListValues(w), c.values);
      // A new statement for the list also drops what the bottom tab had loaded for the order
      // clicked before.
      EXPECT_EQ(Find(w, L"#tradegoods_list").get_attribute(L"loaded", L""), L"");
    }
    // The sellback node finds the order a return refers to.
    SetSys("trade_query_bshow_slow_alert", "0");
  });
  // Logs in again after the warning was switched off, so the next window opens without it.
  LogIn(9, L"1");
  Open([&](htmlayout::CCoolWindow* w) {
    // Here the statement's result counts and not just its key: 15 is the order named in the seeded
    // return, and 12 alone waits for its check.
    Choose(w, L"#trade_filter", L"tab_filter", 81);
    EXPECT_EQ(Ids(w), (std::vector<int>{15}));
    Choose(w, L"#trade_filter", L"tab_filter", 22);
    EXPECT_EQ(Ids(w), (std::vector<int>{12}));
  });
}

TEST_F(TradeQueryFiltersTest, ShopAndFlagTreesWaitTooAndBindTheirId) {
  Open([&](htmlayout::CCoolWindow* w) {
    // The pairs hold decayed pointers, so literals of different lengths still give elements of one
    // type, as the list in braces requires.
    for (const auto& [tree, tab] : {std::pair{L"#trade_filter_shop", L"tab_filter_shop"},
                                    std::pair{L"#trade_filter_flag", L"tab_filter_flag"}}) {
      SCOPED_TRACE(qv::WideToUtf8(tree));
      boxes_.ExpectMessageBox(win::IDOK);
      // In these two trees even the value 0 is refused during business hours, so the list's key
      // stays as it was.
      Choose(w, tree, tab, 0);
      EXPECT_EQ(ListKey(w), "trade_query__select_all_trades");
    }
  });
  SetSys("trade_query_bshow_slow_alert", "0");
  LogIn(9, L"1");
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#trade_filter_shop", L"tab_filter_shop", 3);
    EXPECT_EQ(ListKey(w), "trade_query__tree_filter_by_shop");
    EXPECT_EQ(ListValues(w), (std::vector<std::wstring>{L"3"}));
    Choose(w, L"#trade_filter_flag", L"tab_filter_flag", 4);
    EXPECT_EQ(ListKey(w), "trade_query__tree_filter_by_flag");
    EXPECT_EQ(ListValues(w), (std::vector<std::wstring>{L"4"}));
    // In the flag tree 0 stands for no restriction: the list returns to the statement for all
    // orders and does not bind 0 as a flag.
    Choose(w, L"#trade_filter_flag", L"tab_filter_flag", 0);
    EXPECT_EQ(ListKey(w), "trade_query__select_all_trades");
    // A tree filter the server refuses is told, and the list keeps what it showed.
    const std::vector<int> before = Ids(w);
    // The failure is tied to the flag condition in the statement, so other requests still succeed.
    // The same node 4 worked a few lines above, which leaves the failing statement as the only
    // difference.
    FailWhen("tt.TradeFlagID=:TradeFlagID");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"过滤失败！");
    Choose(w, L"#trade_filter_flag", L"tab_filter_flag", 4);
    FailWhen("");
    EXPECT_EQ(Ids(w), before);
  });
}

TEST_F(TradeQueryFiltersTest, AbnormalOrdersBindTheDialogsConditionAsCode) {
  SetSys("trade_query_bshow_slow_alert", "0");
  LogIn(9, L"1");
  // The dialog hands its condition back through the text it was given, complete with the leading
  // AND, because it is appended to a WHERE that is already there.
  standIns_.Register("AbnormalTradeCondiWindow", 1, [](const StandInRun&, void* param) {
    *static_cast<std::wstring*>(param) = L" AND ( FALSE OR tt.PostCost>10 ) ";
  });
  Open([&](htmlayout::CCoolWindow* w) {
    const std::size_t at = RequestCount();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_abnormal_trade")));
    qvview::Pump();
    EXPECT_EQ(ListKey(w), "trade_query__sort_trades");
    // The condition has to stand in the statement itself, right behind WHERE TRUE. Two spaces
    // separate them, one from the statement and one from the start of the condition, so the search
    // breaks if either is dropped.
    EXPECT_GE(SentSince(at, "WHERE TRUE  AND ( FALSE OR tt.PostCost>10 )"), 1u);
  });
}

}  // namespace
}  // namespace qvtest
