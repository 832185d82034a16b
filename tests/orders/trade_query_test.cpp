// The order query over the dti test peer (SQLite): how it opens in each mode, which
// context-menu items an order's state enables, and the detail tabs read once per order.
#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "tests/orders/bound_items.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Three ways to open are compared by the statements sent: the normal list sends one count and one
// page, the associated list one read without a count, and the restricted mode none until the user
// searches.
TEST_F(TradeQueryTest, OpensPagedAssociatedOrRestrictedAsTheCallerAndSettingsSay) {
  struct Case {
    const char* what;
    std::vector<int> ids;  // with `associated`
    bool associated;
    const wchar_t* groups;
    const char* onlyTypes;   // trade_Only_SelectType, null: none
    const char* onlyRights;  // trade_Only_SelectType_RightType, null: none
    std::vector<int> rows;
    bool restricted;
    std::vector<int> offered;  // visible search types in the restricted mode, in page order
    int type;                  // #select_type afterwards, 0: not checked
  };
  // The restriction applies when one of the user's groups is in the right-type setting, or when
  // that setting is missing, as in the last case. Group 0 is exempt even when the setting names
  // it. With "3,1" the types 1 and 3 are offered in page order, but 3, the first in the setting,
  // is selected.
  const Case cases[] = {
      {"normal", {}, false, L"1", nullptr, nullptr, {20, 15, 12}, false, {}, 0},
      {"associated 12 and 15", {12, 15}, true, L"1", nullptr, nullptr, {15, 12}, false, {}, 0},
      {"associated, no ids", {}, true, L"1", nullptr, nullptr, {}, false, {}, 0},
      {"restricted for group 7", {}, false, L"5,7", "3,1", "7", {}, true, {1, 3}, 3},
      {"right group 9 is another", {}, false, L"5,7", "3,1", "9", {20, 15, 12}, false, {}, 0},
      {"administrator", {}, false, L"0", "3,1", "0", {20, 15, 12}, false, {}, 0},
      {"no known type", {}, false, L"5", "99, x", nullptr, {}, true, {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without settings, so the restriction of one case cannot carry over into the
    // next.
    db_.Exec("delete from g_cfg_sys");
    if (c.onlyTypes) SetSys("trade_Only_SelectType", c.onlyTypes);
    if (c.onlyRights) SetSys("trade_Only_SelectType_RightType", c.onlyRights);
    // The login comes after the settings are written because they are read once per login. The
    // user id stays 9 throughout; the case with right group 9 shows that the setting is compared
    // with groups and not with the user.
    LogIn(9, c.groups);
    const std::size_t at = RequestCount();
    // Open takes a pointer to the ids, and c is const, hence the copy. A null pointer opens the
    // normal list, while a pointer to an empty vector opens the associated mode with no rows.
    std::vector<int> ids = c.ids;
    Open(
        [&](htmlayout::CCoolWindow* w) {
          EXPECT_EQ(Ids(w), c.rows);
          const element body = Find(w, L"body");
          EXPECT_EQ(body.get_attribute(L"show_mode", L""), c.associated ? L"simple" : L"");
          EXPECT_EQ(body.get_attribute(L"only_select", L""), c.restricted ? L"true" : L"");
          const std::vector<DtiRequest> sent = SentSinceList(at);
          // A bool adds 0 or 1 to the counters. The count must begin with exactly this text, so
          // one written with the alias is not counted here. The list read is recognised by the
          // alias "tt" and by having no COUNT.
          std::size_t counts = 0, lists = 0;
          for (const DtiRequest& r : sent) {
            counts += r.sql.find("SELECT COUNT(*) FROM g_trade_tradelist") == 0;
            lists += r.sql.find("FROM g_trade_tradelist tt") != std::string::npos &&
                     r.sql.find("COUNT(") == std::string::npos;
          }
          if (c.associated) {
            // All the given orders at once, the ids bound as code numbers, no count.
            EXPECT_EQ(counts, 0u);
            EXPECT_EQ(lists, c.ids.empty() ? 0u : 1u);
            if (!c.ids.empty()) {
              EXPECT_EQ(ListKey(w), "trade_query__associate_trades");
              bool filtered = false;
              // The ids stand in the statement text itself, in the order the caller gave them,
              // while the rows come back newest first as 15, 12.
              for (const DtiRequest& r : sent) filtered |= r.sql.find("tt.TradeID in (12,15)") != std::string::npos;
              EXPECT_TRUE(filtered);
            }
          } else if (c.restricted) {
            EXPECT_EQ(lists, 0u);
            EXPECT_EQ(counts, 0u);
            std::vector<int> offered;
            // The types offered are told by the inline style display:block, so an option without
            // that style counts as hidden.
            for (const element& o : Find(w, L"#select_type").select_all(L"option"))
              if (o.get_style_attribute(L"display") == L"block") offered.push_back(o.get_attribute_int(L"value", 0));
            EXPECT_EQ(offered, c.offered);
            EXPECT_EQ(GetCtrlInt(w, "#select_type", 0), c.type);
          } else {
            // One count without the display joins, one page.
            EXPECT_EQ(counts, 1u);
            EXPECT_EQ(lists, 1u);
            EXPECT_EQ(ListKey(w), "trade_query__select_all_trades");
            EXPECT_EQ(Find(w, L"#total_count").text(), L"3");
          }
          // These two hold in every mode: the end date is today and no time limit is active.
          EXPECT_EQ(ElementValueText(Find(w, L"#time_limit_end"), L""), GetDateText(0));
          EXPECT_EQ(body.get_attribute(L"time_limit", L""), L"none");
        },
        c.associated ? &ids : nullptr);
  }
}

// The window is opened three times: with the first settings, after a change without a login, and
// after a login. The second opening must look like the first.
TEST_F(TradeQueryTest, SettingsHideItemsAndAreReadOncePerLogin) {
  SetSys("trade_send_to_print", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#mnu_trade_more_reject").get_attribute(L"style", L""), L"");
    EXPECT_EQ(Find(w, L"body").get_attribute(L"close_kdn", L""), L"true");
    // Without courier tracking its tab, column and menu items are hidden.
    EXPECT_FALSE(Find(w, L"#bottom_tabinfo [panel=tab_logisticinfo]").is_visible());
    EXPECT_FALSE(Find(w, L"#mnu_logistic_post_search").is_visible());
    // A tab of the same strip that stays visible shows that the courier tab is hidden by itself
    // and not along with the whole strip.
    EXPECT_TRUE(Find(w, L"#bottom_tabinfo [panel=tab_moreorder]").is_visible());
  });
  // A changed setting waits for the next login.
  SetSys("trade_send_to_print", "0");
  // Both settings are turned to the opposite value, so after the login both effects flip: the
  // batch items disappear and the courier tracking is on.
  SetSys("logistic_post_usekdn", "1");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#mnu_trade_more_reject").get_attribute(L"style", L""), L"");
  });
  LogIn(9, L"1");
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#mnu_trade_more_reject").get_attribute(L"style", L""), L"display:none");
    EXPECT_EQ(Find(w, L"#mnu_stockout_more_cancel").get_attribute(L"style", L""), L"display:none");
    EXPECT_EQ(Find(w, L"body").get_attribute(L"close_kdn", L""), L"");
  });
}

// A plain TEST, since MenuStateFor depends on nothing but its three numbers and needs no window or
// database.
TEST(TradeQueryRules, MenuItemsFollowTheOrdersState) {
  using trade_query::MenuStateFor;
  struct Case {
    const char* what;
    int frozen, status, stockout;
    // freeze, unfreeze, recover, check, cancel, reject, stockout cancel, back to review
    std::vector<bool> enabled;
  };
  // Freeze and unfreeze are opposites in each row. In status 5 the stock-out cancel depends on the
  // stock-out flag, while the way back to review is open with or without it. In status 8 with the
  // flag set the shipment can be rejected. Status 10 leaves just freeze and the way back to
  // review.
  const Case cases[] = {
      {"no row", 0, 0, 0, {true, false, true, false, false, false, false, false}},
      {"frozen, awaiting review", 1, 2, 0, {false, true, false, true, true, false, false, false}},
      {"awaiting shipment, stocked out", 0, 5, 1, {true, false, false, false, false, false, true, true}},
      {"awaiting shipment, not stocked out", 0, 5, 0, {true, false, false, false, false, false, false, true}},
      {"sent, stocked out", 0, 8, 1, {true, false, false, false, false, true, false, false}},
      {"done, not stocked out", 0, 11, 0, {true, false, false, false, false, false, false, false}},
      {"outsourced", 0, 10, 1, {true, false, false, false, false, false, false, true}},
      {"to settle", 0, 4, 0, {true, false, false, false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const trade_query::MenuState m = MenuStateFor(c.frozen, c.status, c.stockout);
    // The members must be listed in the order given in Case. Comparing them as one vector shows
    // the whole menu of a failing case at once.
    EXPECT_EQ((std::vector<bool>{m.freeze, m.unfreeze, m.recover, m.check, m.cancel, m.reject, m.stockoutCancel,
                                 m.gotoCheck}),
              c.enabled);
  }
}

// Covers the path from the row to the menu: the popup request makes the window work out the state
// of the checked order and set the items' disabled attributes.
TEST_F(TradeQueryTest, TheMenuOpensWithTheCheckedOrdersItemsEnabled) {
  Open([&](htmlayout::CCoolWindow* w) {
    ClickRow(w, 15);  // frozen, status 5, stocked out
    htmlayout::BEHAVIOR_EVENT_PARAMS p;
    p.cmd = htmlayout::POPUP_REQUEST;
    p.heTarget = Row(w, 15);
    p.he = Find(w, L"#trade_menu");
    // The event is sent to the row with the menu as its source, as a right click on the row would
    // do. The attributes are read afterwards, without the menu being shown.
    Row(w, 15).send_event(p);
    const auto disabled = [&](const wchar_t* id) { return Find(w, id).get_attribute(L"disabled", L"") == L"1"; };
    EXPECT_TRUE(disabled(L"#mnu_freeze"));
    EXPECT_FALSE(disabled(L"#mnu_unfreeze"));
    EXPECT_FALSE(disabled(L"#mnu_stockout_cancel"));
    EXPECT_FALSE(disabled(L"#mnu_goto_check"));
    EXPECT_TRUE(disabled(L"#mnu_trade_check"));
    EXPECT_TRUE(disabled(L"#mnu_trade_reject"));
    // The reprint runs on the checked orders, which are not completed.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单状态不是已完成状态不能重打物流单");
    // This item is not blocked by the menu state; the order's status is tested after the click and
    // answered with a message.
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_print_express")));
    qvview::Pump();
  });
}

// Each detail list carries a `loaded` attribute with the id of the order it shows. A click on the
// same order finds its id there and sends no statement; new rows in the list must empty the
// attribute, or old details would stay on the page.
TEST_F(TradeQueryTest, DetailTabsReadOncePerOrderUntilTheListIsReloaded) {
  Open([&](htmlayout::CCoolWindow* w) {
    std::size_t at = RequestCount();
    ClickRow(w, 12);
    // The second click on the same row must add no read, which is why the count below is 1 for two
    // clicks.
    ClickAgain(w, 12);
    EXPECT_EQ(SentSince(at, "FROM V_TradeGoodsList"), 1u);
    EXPECT_EQ(Find(w, L"#tradegoods_list").get_attribute(L"loaded", L""), L"12");
    EXPECT_EQ(Find(w, L"#note_count").text(), L"1");
    EXPECT_EQ(Find(w, L"#note_count").get_style_attribute(L"color"), L"red");
    EXPECT_EQ(Find(w, L"#customer_remark").text(), L"要发票");
    EXPECT_EQ(Find(w, L"#append_remark").text(), L"易碎");
    EXPECT_EQ(ElementValueText(Find(w, L"#edt_tradeno"), L""), L"AB_1");
    EXPECT_EQ(ElementValueText(Find(w, L"#edt_tradeno2"), L""), L"TB-12");

    // An order without goods lines reads its goods again on the next click.
    at = RequestCount();
    ClickRow(w, 20);
    ClickAgain(w, 20);
    EXPECT_EQ(SentSince(at, "FROM V_TradeGoodsList"), 2u);

    // The log tab, selected, reads the checked order; its note lines are marked.
    at = RequestCount();
    // The click changes the order while another tab is in front. The log is read when its tab is
    // shown, and showing the tab a second time must not read it again.
    ClickRow(w, 12);
    ShowTab(w, L"tab_log");
    ShowTab(w, L"tab_log");
    EXPECT_EQ(SentSince(at, "tl.Type<>0"), 1u);
    EXPECT_NE(Find(w, L"#trade_loglist").text().find(L"NOTE:便签一"), std::wstring::npos);

    // Every way the list takes new rows empties every mark.
    const struct {
      const char* what;
      const wchar_t* button;
    } kReloads[] = {{"refresh", L"#btn_refresh"}, {"all orders", L"#btn_all_trades"}};
    for (const auto& r : kReloads) {
      SCOPED_TRACE(r.what);
      ClickRow(w, 12);
      // Makes sure the mark was set before the reload; otherwise the empty marks checked below
      // would prove nothing.
      ASSERT_EQ(Find(w, L"#trade_loglist").get_attribute(L"loaded", L""), L"12");
      EXPECT_TRUE(in::Click(Find(w, r.button)));
      qvview::Pump();
      for (const wchar_t* id : {L"#tradegoods_list", L"#trade_loglist", L"#tradeinfo", L"#tab_goods_stock",
                                L"#trade_morecorder", L"#tb_drawback_list"})
        EXPECT_EQ(Find(w, id).get_attribute(L"loaded", L""), L"") << qv::WideToUtf8(id);
      // After the reload the same order must be read from the server again, once, although it was
      // the last one shown.
      at = RequestCount();
      ClickRow(w, 12);
      EXPECT_EQ(SentSince(at, "tl.Type<>0"), 1u);
    }
  });
}

TEST_F(TradeQueryTest, APageTurnEmptiesTheMarks) {
  // Adds a fourth order, so a page size of 2 gives two pages: 30 and 20 on the first, 15 and 12 on
  // the second.
  db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO) values(30, 'P30')");
  Open([&](htmlayout::CCoolWindow* w) {
    // A page of 30 rows holds all four orders, so the row of order 12 is on the page and can be
    // clicked.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(30)));
    ClickRow(w, 12);
    ShowTab(w, L"tab_pay");
    ASSERT_EQ(Find(w, L"#trade_paylist").get_attribute(L"loaded", L""), L"12");
    // The page size list turns the list to a new page size: the rows are new ones.
    Find(w, L"#trade_list").xcall("page_size", {json::value(2)});
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#trade_paylist").get_attribute(L"loaded", L""), L"");
    ASSERT_TRUE(in::Click(Find(w, L"#btn_next_page")));
    qvview::Pump();
    // Confirms that the page really turned. Order 12 is on this page, so it can be clicked to set
    // the mark again before going back.
    EXPECT_EQ(Ids(w), (std::vector<int>{15, 12}));
    ClickRow(w, 12);
    ASSERT_EQ(Find(w, L"#trade_paylist").get_attribute(L"loaded", L""), L"12");
    ASSERT_TRUE(in::Click(Find(w, L"#btn_first_page")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#trade_paylist").get_attribute(L"loaded", L""), L"");
  });
}

TEST_F(TradeQueryTest, StockRowsAreColouredOnAClickWithTheStockTabOpen) {
  struct Case {
    int order;
    int status;
    double available;  // in warehouse 1
    const wchar_t* colour;
  };
  // The cases come in pairs around a limit. Order 12 in status 2 needs 3 pieces: with 3 in stock
  // the row is grey, with 4 one is left and it has no colour. Order 15 in status 5 is yellow at a
  // stock of 0 and plain at 1.
  const Case cases[] = {
      {12, 2, 3, L"#c0c0c0"},  // sells 3 of 3: nothing would be left
      {12, 2, 4, L""},
      {15, 5, 0, L"#ffff80"},
      {15, 5, 1, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.order << " " << c.available);
    db_.Exec("update g_trade_tradelist set TradeStatus=" + std::to_string(c.status) +
             " where TradeID=" + std::to_string(c.order));
    db_.Exec("update g_stock_spec set Stock=" + std::to_string(c.available) + " where WarehouseID=1");
    Open([&](htmlayout::CCoolWindow* w) {
      // The stock tab is opened first, so it is the click on the row that reads and colours the
      // stock, and the single read is counted from that click.
      ShowTab(w, L"tab_stock");
      const std::size_t at = RequestCount();
      ClickRow(w, c.order);
      EXPECT_EQ(SentSince(at, "w.WarehouseType=0"), 1u);
      const std::vector<element> rows = Find(w, L"#tab_goods_stock").select_all(L":root > tr[rec_id]");
      // The blocked warehouse is not listed.
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].get_style_attribute(L"background-color"), c.colour);
    });
  }
}

// The menus keep the items the page gives them ahead of the rows their statements
// bind: "无" of the flags, the default send bill and the submenu of the other couriers.
TEST_F(TradeQueryTest, BoundMenusKeepTheirOwnFirstItems) {
  Open([&](htmlayout::CCoolWindow* w) {
    const struct {
      const wchar_t* menu;
      const wchar_t* first;
    } cases[] = {
        {L"#mnu_sel_flag", L"0:无"},
        {L"#mnu_print_sndbill", L"-1:默认模板"},
        {L"#mnu_modify_logistic_batch_used", L"-2:>"},
    };
    for (const auto& c : cases) {
      // Just the text up to the first space is compared, so the rows bound after it may change
      // freely. If there is no space, find gives npos and substr returns the whole text.
      const std::wstring items = BoundItems(Find(w, c.menu));
      EXPECT_EQ(items.substr(0, items.find(L' ')), c.first) << qv::WideToUtf8(c.menu);
    }
  });
}

}  // namespace
}  // namespace qvtest
