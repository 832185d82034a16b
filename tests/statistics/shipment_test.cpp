// The shipment reports: the filter bar as bound values (never text of the statement),
// and on the private MariaDB the ledger's rows and totals, the daily report's and the
// totals' drill-downs, and the tracking ledger's switch, statuses and history.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/sys_config.h"
#include "platform/base/textfuncs.h"
#include "statistics/common/report_totals.h"
#include "statistics/common/shipment.h"
#include "statistics/report_fixture.h"
#include "statistics/sta_test_helpers.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

// Gives the text of the first bound value with this name, or "-" when none is bound, so a missing
// value shows up in a failed comparison instead of stopping the test.
std::string ValueOf(const db::SqlFilter& f, const std::string& name) {
  for (const auto& [n, v] : f.values())
    if (n == name) return v.AsText();
  return "-";
}

TEST(ShipmentFilter, EachControlBecomesItsConditionWithTypedTextBound) {
  // Builds a bar with a valid one-day range and nothing else chosen; each case then changes only
  // what it is about.
  const auto bar = [](int type) {
    sta_ship::ShipmentBar b;
    b.timeType = type;
    b.begin = "2026-03-01 00:00:00";
    b.end = "2026-03-01 23:59:59";
    return b;
  };
  // The time type is the index into these columns: 0 takes t.SndTime, 1 t.WeightTime and 2
  // t.PayTime. Type 3 lies past the end and must give no time condition instead of reading beyond
  // the list.
  const std::vector<const char*> columns{"t.SndTime", "t.WeightTime", "t.PayTime"};
  struct Case {
    const char* what;
    sta_ship::ShipmentBar bar;
    sta_ship::Grants grants;
    // Fragments the statement text must contain and must not contain; the second list is what
    // shows that a typed text or a date stayed out of it.
    std::vector<std::string> has, hasNot;
  };
  sta_ship::ShipmentBar badTime = bar(0);
  // With one end missing no half-open range is built: the whole time condition goes, while the
  // shop condition stays.
  badTime.end.reset();
  badTime.shops = {2};
  sta_ship::ShipmentBar none = bar(0);
  none.province = L"无";
  none.city = L"无";
  sta_ship::ShipmentBar typed = bar(0);
  typed.province = L"O'Hare";
  typed.city = L"杭州市";
  sta_ship::ShipmentBar checked = bar(0);
  // The ids are deliberately not in rising order, as the filter is expected to write them as
  // given: in (3,1).
  checked.shops = {3, 1};
  checked.logistics = {2};
  // An empty grant list is not the same as no list. The default Grants adds no condition, an empty
  // list adds 1=0 so that no row matches, and {5} limits to shop 5.
  sta_ship::Grants nothing;
  nothing.warehouses = std::vector<int>{};
  nothing.shops = std::vector<int>{5};
  const Case cases[] = {
      {"send time", bar(0), {}, {"t.SndTime BETWEEN :ship_begin AND :ship_end"}, {"2026", "WeightTime"}},
      {"weighing time", bar(1), {}, {"t.WeightTime BETWEEN"}, {"SndTime"}},
      {"payment time", bar(2), {}, {"t.PayTime BETWEEN"}, {"SndTime"}},
      {"an unknown time type", bar(3), {}, {}, {"BETWEEN"}},
      {"an invalid end keeps the other conditions", badTime, {}, {"t.ShopID in (2)"}, {"BETWEEN"}},
      {"无 adds nothing", none, {}, {}, {"Province", "City"}},
      {"typed texts are bound", typed, {}, {"t.Province = :ship_province", "t.City = :ship_city"}, {"Hare", "杭州"}},
      {"checked ids", checked, {}, {"t.ShopID in (3,1)", "t.LogisticID in (2)"}, {"WarehouseID"}},
      {"nothing granted lists nothing", bar(0), nothing, {" and 1=0", "t.ShopID in (5)"}, {}},
      {"checked shops win over the grants", checked, nothing, {"t.ShopID in (3,1)"}, {"in (5)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const db::SqlFilter f = sta_ship::ShipmentFilter(c.bar, columns, c.grants);
    for (const std::string& s : c.has) EXPECT_NE(f.text().find(s), std::string::npos) << f.text();
    for (const std::string& s : c.hasNot) EXPECT_EQ(f.text().find(s), std::string::npos) << f.text();
  }
  // A text missing from the statement could also have been lost, so the bound values are read as
  // well; the quote must arrive as typed, with no escaping.
  const db::SqlFilter f = sta_ship::ShipmentFilter(typed, columns, {});
  EXPECT_EQ(ValueOf(f, "ship_province"), "O'Hare");
  EXPECT_EQ(ValueOf(f, "ship_begin"), "2026-03-01 00:00:00");
}

class ShipmentOnServer : public ReportOnServer {
 protected:
  static std::vector<int> Rows(htmlayout::CCoolWindow* w) { return Ids(Find(w, L"#list")); }
  // Writes the caption directly instead of choosing an option, so a test can enter a name the list
  // does not offer, such as O'Hare.
  static void SetCaption(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    Find(w, sel).find_first(L"caption").set_text(text);
  }
  // Begins with a blank and ends inside the WHERE, so a test puts its SELECT before it and may add
  // AND or ORDER BY after it. The day is half-open: 23:59:59 today counts, midnight tomorrow does
  // not.
  const std::string kToday =
      " FROM g_trade_tradelist WHERE bSnd>0 AND SndTime>=CURDATE() AND SndTime<CURDATE() + INTERVAL 1 DAY";
};

TEST_F(ShipmentOnServer, TheLedgerOpensOnTodaysShipmentsWithTheirSums) {
  std::vector<int> rows;
  std::wstring count, postage, total;
  // No search is clicked, so these are the rows and totals the window fills in on opening.
  Run("SendDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    rows = Rows(w);
    count = GetCtrlText(w, "#all_count");
    postage = GetCtrlText(w, "#all_postage");
    total = GetCtrlText(w, "#all_trade_total");
  });
  EXPECT_EQ(Within(rows, 36400, 36439),
            (std::vector<int>{36409, 36408, 36407, 36406, 36405, 36404, 36403, 36402, 36401, 36400}));
  // the list's first page of today's shipments (30 rows a page), newest first
  EXPECT_EQ(rows, IntColumn("SELECT TradeID" + kToday + " ORDER BY TradeID DESC LIMIT 30"));
  // The totals are compared without the LIMIT used for the rows: they must cover all of today's
  // shipments, not the page shown.
  EXPECT_EQ(qv::WideToUtf8(count), One("SELECT COUNT(*)" + kToday));
  // The inner cast fixes four decimals and the outer one makes a text, so 12.5 is compared as
  // 12.5000, exactly as the span shows it.
  EXPECT_EQ(qv::WideToUtf8(postage), One("SELECT CAST(CAST(SUM(PostCost) AS DECIMAL(19,4)) AS CHAR)" + kToday));
  EXPECT_EQ(qv::WideToUtf8(total), One("SELECT CAST(CAST(SUM(RcvTotal) AS DECIMAL(19,4)) AS CHAR)" + kToday));
}

// Every demo order that left the warehouse today counts, whichever demo file made it:
// shipped (8), shipped for a distributor (9) or completed since (11).
TEST_F(ShipmentOnServer, EveryDemoOrderThatLeftTodayIsCounted) {
  // Selects by status and not by bSnd, on which the other expected statements rely, so a demo
  // order whose status and flag disagree makes the counts differ.
  const std::string left =
      " FROM g_trade_tradelist WHERE TradeStatus IN (8, 9, 11) AND SndTime>=CURDATE() AND "
      "SndTime<CURDATE() + INTERVAL 1 DAY";
  // Makes sure there are orders in transit to count; with completed ones alone the comparison
  // below would say nothing about statuses 8 and 9.
  ASSERT_GT(std::stoi(One("SELECT COUNT(*)" + left + " AND TradeStatus IN (8, 9)")), 0) << "in transit today";
  std::wstring count;
  Run("SendDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) { count = GetCtrlText(w, "#all_count"); });
  EXPECT_EQ(qv::WideToUtf8(count), One("SELECT COUNT(*)" + left));
}

// Over the demo's four days, each filter lists the orders it selects and no other.
TEST_F(ShipmentOnServer, EachFilterOfTheLedgerNarrowsToItsOrders) {
  struct Case {
    const char* what;
    // Runs after the loop has set the begin to three days ago, so a case may overwrite that date.
    std::function<void(htmlayout::CCoolWindow*)> set;
    // Appended after an AND, so a case that excludes nothing needs TRUE and one that finds nothing
    // needs FALSE.
    std::string where;  // over the demo orders 36400-36439
    // An empty text skips the check of the totals line.
    std::wstring count; // the totals line's count when the list is the demo's only
  } cases[] = {
      {"four days", [](htmlayout::CCoolWindow*) {}, "TRUE", L""},
      {"paid yesterday, shipped today",
       [](htmlayout::CCoolWindow* w) {
         // Type 2 moves the range to the payment time. Both ends are yesterday, yet the orders
         // expected are those shipped today, which a range on the sending time would miss.
         SetCtrlInt(w, "#sel_time_type", 2);
         SetCtrlText(w, "#snddate_begin", GetDateText(-1));
         SetCtrlText(w, "#snddate_end", GetDateText(-1));
       },
       "TradeID<=36409", L""},
      {"shop 2", [](htmlayout::CCoolWindow* w) { TickOptions(Find(w, L"#sel_shoplist"), {2}); }, "ShopID=2", L""},
      {"warehouse 1 and company 3",
       [](htmlayout::CCoolWindow* w) {
         TickOptions(Find(w, L"#sel_warehouselist"), {1});
         TickOptions(Find(w, L"#sel_logisticlist"), {3});
       },
       "WarehouseID=1 AND LogisticID=3", L""},
      {"province", [](htmlayout::CCoolWindow* w) { SetCaption(w, L"#province", L"浙江省"); }, "Province='浙江省'", L""},
      {"province and city",
       [](htmlayout::CCoolWindow* w) {
         SetCaption(w, L"#province", L"浙江省");
         SetCaption(w, L"#city", L"宁波市");
       },
       "City='宁波市'", L""},
      {"a typed name with a quote", [](htmlayout::CCoolWindow* w) { SetCaption(w, L"#province", L"O'Hare"); }, "FALSE",
       L"0"},
      {"reset brings back today and no province, shop or company",
       [](htmlayout::CCoolWindow* w) {
         // Every choice made here must be undone by the reset, and so must the begin of three days
         // ago: only 36400 to 36409, today's orders, may remain.
         SetCaption(w, L"#province", L"浙江省");
         TickOptions(Find(w, L"#sel_shoplist"), {2});
         TickOptions(Find(w, L"#sel_logisticlist"), {3});
         Click(w, L"#btn_reset");
       },
       "TradeID<=36409", L""},
      {"an impossible date adds no time condition",
       [](htmlayout::CCoolWindow* w) {
         // February has no 30th, so the range is dropped as a whole although its end is valid, and
         // shop 1 is listed over all days.
         SetCtrlText(w, "#snddate_begin", L"2026-02-30");
         TickOptions(Find(w, L"#sel_shoplist"), {1});
       },
       "ShopID=1", L""},
  };
  // Each case opens a window of its own, so no choice carries over to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> rows;
    std::wstring count, postage;
    Run("SendDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The default page holds 30 rows, which could push older demo orders off the list; a page of
      // 3000 keeps them on it.
      SetCtrlInt(w, "#sel_page_size", 3000);
      SetCtrlText(w, "#snddate_begin", GetDateText(-3));
      c.set(w);
      qvview::Pump();
      Click(w, L"#btn_filter");
      rows = Rows(w);
      count = GetCtrlText(w, "#all_count");
      postage = GetCtrlText(w, "#all_postage");
    });
    // Compares the order as well as the ids, newest first. Within leaves out orders that other
    // demo data adds.
    EXPECT_EQ(Within(rows, 36400, 36439),
              IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeID BETWEEN 36400 AND 36439 AND " + c.where +
                        " ORDER BY TradeID DESC"));
    // A search that finds nothing shows a count of 0 and a sum of 0.0000; blank spans are kept for
    // totals that were withheld or could not be read.
    if (!c.count.empty()) {
      EXPECT_TRUE(rows.empty());
      EXPECT_EQ(count, c.count);
      EXPECT_EQ(postage, L"0.0000");
    }
  }
}

// liqiang is granted shop 1 and warehouse 1: with the limit on and nothing checked he sees
// only those; zhangmin's group may not see the postage cost and the order amount, which
// the server leaves out of rows and totals.
TEST_F(ShipmentOnServer, ALimitedUserSeesHisGrantsAndAGuardedColumnStaysOnTheServer) {
  LogInAs("liqiang", "demo-clerk", 3);
  // The setting sits in a temporary table that ends with its database session, so it is made after
  // each login, on the session in use from then on.
  SessionSetting(s_, "statistic_bWarehouseShopRight", "1");
  std::vector<int> granted;
  Run("SendDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlInt(w, "#sel_page_size", 3000);
    SetCtrlText(w, "#snddate_begin", GetDateText(-3));
    Click(w, L"#btn_filter");
    granted = Within(Rows(w), 36400, 36439);
  });
  LogInAs("zhangmin", "demo-clerk", 2);
  SessionSetting(s_, "statistic_bWarehouseShopRight", "1");
  std::wstring cost, total, count, cell;
  Run("SendDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    if (const element td = Find(w, L"#list").find_first(L"tr > td[field=PostCost]")) cell = td.text();
    cost = GetCtrlText(w, "#all_postage");
    total = GetCtrlText(w, "#all_trade_total");
    count = GetCtrlText(w, "#all_count");
  });
  // Both grants apply together: an order of shop 1 in another warehouse must not appear.
  EXPECT_EQ(granted, IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE TradeID BETWEEN 36400 AND 36439 AND "
                               "ShopID=1 AND WarehouseID=1 ORDER BY TradeID DESC"));
  EXPECT_EQ(cell, L"");
  // Joined by a bar, both spans are checked at once, and a failure shows which of them was filled.
  EXPECT_EQ(cost + L"|" + total, L"|");
  // A count that is there shows that the totals were read, so the two blanks come from the missing
  // right and not from a failed query.
  EXPECT_NE(count, L"");
}

TEST_F(ShipmentOnServer, AFailedTotalsReadEmptiesTheSpansRatherThanKeepingTheLastFigures) {
  std::wstring before, after;
  Run("SendDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // RefreshTotals needs the base window type; the cast gives null for a window of another type,
    // and the assertion ends the callback before it is used.
    const auto* base = dynamic_cast<const CBaseWindow*>(w);
    ASSERT_TRUE(base);
    before = GetCtrlText(w, "#all_postage");
    // The table does not exist, so the read is bound to fail while the spans still hold the
    // figures from opening.
    sta_totals::RefreshTotals(base, "SELECT COUNT(*), SUM(PostCost) FROM g_no_such_table WHERE TRUE $WHERE$",
                              db::SqlFilter(), {{"#all_count", true}, {"#all_postage", false}});
    after = GetCtrlText(w, "#all_postage") + L"|" + GetCtrlText(w, "#all_count");
  });
  // Without figures to begin with, empty spans afterwards would show nothing.
  EXPECT_NE(before, L"");
  EXPECT_EQ(after, L"|");
}

TEST_F(ShipmentOnServer, ADaysDrillDownListsExactlyItsCountedOrdersOfTheSearchsShops) {
  CaptureDrills();
  std::wstring counted, countedAll;
  Run("GoodsDaySendWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Shops 1 and 3 leave out shop 2, so the filtered day and the full day can differ.
    TickOptions(Find(w, L"#sel_shoplist"), {1, 3});
    SetCtrlText(w, "#sndtime_begin", GetDateText(-1));
    SetCtrlText(w, "#sndtime_end", GetDateText(-1));
    Click(w, L"#btn_filter");
    const element list = Find(w, L"#list");
    const std::vector<element> rows = list.select_all(L"tr:not(.header)");
    // One day searched must give one row. A failed ASSERT leaves only this callback; the assertion
    // on the number of drills then ends the test.
    ASSERT_EQ(rows.size(), 1u);
    counted = rows[0].find_first(L"td[field='PackageCount']").text();
    EXPECT_TRUE(in::DoubleClick(rows[0]));
    qvview::Pump();
    // After show all the same day covers every shop, whatever the bar still shows.
    Click(w, L"#btn_selectall");
    // Show all lists other days too, so yesterday's row is found by its date cell, trimmed of
    // surrounding blanks.
    for (const element& r : list.select_all(L"tr:not(.header)"))
      if (Trim(r.find_first(L"td[field='SndDate']").text()) == GetDateText(-1)) {
        countedAll = r.find_first(L"td[field='PackageCount']").text();
        EXPECT_TRUE(in::DoubleClick(r));
        qvview::Pump();
      }
  });
  ASSERT_EQ(drills_.size(), 2u);
  const std::string yesterday =
      " FROM g_trade_tradelist WHERE bSnd>0 AND SndTime>=CURDATE() - INTERVAL 1 DAY AND SndTime<CURDATE()";
  // Reads the list the drill-down would open, by its key and with the filter the row handed on.
  const std::vector<int> inShops = Listed(drills_[0].key, drills_[0].filter);
  EXPECT_EQ(drills_[0].key, "sta_send__daylist_detail");
  EXPECT_EQ(drills_[0].title, L"发货明细");
  EXPECT_EQ(inShops, IntColumn("SELECT TradeID" + yesterday + " AND ShopID IN (1,3) ORDER BY TradeID DESC"));
  // The number in the summary row must equal the number of orders its drill-down lists.
  EXPECT_EQ(std::to_wstring(inShops.size()), Trim(counted));
  const std::vector<int> all = Listed(drills_[1].key, drills_[1].filter);
  EXPECT_EQ(all, IntColumn("SELECT TradeID" + yesterday + " ORDER BY TradeID DESC"));
  EXPECT_EQ(std::to_wstring(all.size()), Trim(countedAll));
  // Strictly more, so at least one of yesterday's orders belongs to another shop; otherwise both
  // drill-downs could be equal and a shop filter kept by mistake would go unseen.
  EXPECT_GT(all.size(), inShops.size());
}

TEST_F(ShipmentOnServer, ADayRangeThatIsNoDateIsRefused) {
  // Expected before the window runs, because the box opens during the click on the filter button.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入时间段!");
  Run("GoodsDaySendWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#sndtime_begin", L"");
    Click(w, L"#btn_filter");
  });
}

TEST_F(ShipmentOnServer, TheTotalsDrillDownKeepsTheSearchsGroupingAndTheSumRowOpensNothing) {
  CaptureDrills();
  Run("SendCollectWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#list");
    // While the rows are grouped by shop, the row id is the shop id, so this is shop 1.
    const element shop1 = Row(list, 1);
    ASSERT_TRUE(shop1);
    // The drop-down changed without a search: the rows are still per shop.
    SetCtrlInt(w, "#sel_collect_type", 2);
    EXPECT_TRUE(in::DoubleClick(shop1));
    qvview::Pump();
    const element sum = list.find_first(L"tr.fixed");
    ASSERT_TRUE(sum);
    // Enabled, so only the window's own guard keeps it from drilling down with id 0.
    sum.set_state(0, htmlayout::STATE_DISABLED);
    EXPECT_TRUE(in::DoubleClick(sum));
    qvview::Pump();
  });
  // Two double clicks but one drill-down: the sum row opened nothing.
  ASSERT_EQ(drills_.size(), 1u);
  EXPECT_EQ(drills_[0].key, "sta_send__collectdetail_condition");
  const std::vector<int> listed = Listed(drills_[0].key, drills_[0].filter);
  EXPECT_EQ(listed,
            IntColumn("SELECT TradeID FROM g_trade_tradelist WHERE bSnd>0 AND ShopID=1 AND SndTime>=CURDATE() AND "
                      "SndTime<CURDATE() + INTERVAL 1 DAY ORDER BY TradeID"));
  // Two empty lists would also be equal, so at least one of today's demo orders has to be among
  // those listed.
  EXPECT_FALSE(Within(listed, 36400, 36409).empty());
}

class TrackingOnServer : public ShipmentOnServer {
 protected:
  // Collects the demo waybills 35700 to 35710 in list order. A row without a readable id falls
  // back to 0, which lies outside the range and is skipped.
  static std::vector<int> Waybills(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& r : Find(w, L"#list").select_all(L"tr[data-OrderID]")) {
      const int id = WholeIntAttr(r, L"data-OrderID", 0);
      if (id >= 35700 && id <= 35710) out.push_back(id);
    }
    return out;
  }
  // Changes the stored setting and not a session's copy, so a test that switches it off has to
  // switch it on again. The cached configuration must be forgotten, or the windows could go on
  // using the old value. The value is joined into the statement, so pass only plain literals such
  // as 0 and 1.
  void SetTracking(const char* value) {
    ExecuteWithValues(s_, std::string("UPDATE g_cfg_sys SET CfgValue='") + value +
                              "' WHERE CfgKey='logistic_post_usekdn'");
    BasicTools::ForgetSysConfig();
  }
};

TEST_F(TrackingOnServer, SwitchedOffItSaysSoAndBindsNothing) {
  SetTracking("0");
  // Two boxes are expected: one from the first fill as the window opens, one from the click on the
  // filter button.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"物流追踪功能需联系管理员开启!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"物流追踪功能需联系管理员开启!");
  std::vector<int> rows;
  std::wstring count;
  Run("LogisticPostDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_filter");
    rows = Ids(Find(w, L"#list"));
    count = GetCtrlText(w, "#all_count");
  });
  // Switched back on before the results are checked, so the setting is restored whatever the
  // checks find.
  SetTracking("1");
  EXPECT_TRUE(rows.empty());
  // The count stays blank and does not turn to 0, because no search was made at all.
  EXPECT_EQ(count, L"");
}

TEST_F(TrackingOnServer, TodayMeansTheLatestTrackingTimeAndAWaybillWithoutAnOrderCounts) {
  std::vector<int> all, problems;
  std::wstring count, errors, problemCount, problemErrors;
  Run("LogisticPostDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    all = Waybills(w);
    count = GetCtrlText(w, "#all_count");
    errors = GetCtrlText(w, "#all_poststatus_error");
    TickOptions(Find(w, L"#logistic_post_status"), {4});
    Click(w, L"#btn_filter");
    problems = Waybills(w);
    problemCount = GetCtrlText(w, "#all_count");
    problemErrors = GetCtrlText(w, "#all_poststatus_error");
  });
  // Shipped a week ago, tracked today; 35710 has no order.
  EXPECT_EQ(all, (std::vector<int>{35709, 35708, 35707, 35706, 35705, 35704, 35703, 35702, 35701, 35700, 35710}));
  // Counts the waybill table alone, with no join to the orders, so a waybill without an order is
  // included.
  const std::string today = " FROM g_api_logisticlist WHERE LastDetailTime>=CURDATE() AND LastDetailTime<CURDATE() + INTERVAL 1 DAY";
  EXPECT_EQ(qv::WideToUtf8(count), One("SELECT COUNT(*)" + today));
  EXPECT_EQ(qv::WideToUtf8(errors), One("SELECT COUNT(*)" + today + " AND PostStatus=4"));
  // Status 4 keeps three of them in the same list order, where 35710 comes last in spite of its
  // higher number.
  EXPECT_EQ(problems, (std::vector<int>{35709, 35704, 35710}));
  // Once only status 4 is searched, every waybill counted is a problem, so both spans must agree.
  EXPECT_EQ(problemErrors, problemCount);
}

TEST_F(TrackingOnServer, TheHistoryIsAskedByTheWaybillsRecordAndNothingWithoutAChoice) {
  CaptureDrills();
  Run("LogisticPostDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#li_show_logistic_postinfo");  // nothing checked
    const element row = Find(w, L"#list").find_first(L"tr[data-OrderID='35704']");
    ASSERT_TRUE(row);
    // Sets the checked state directly, which is what the menu command reads to find the chosen
    // row.
    row.set_state(htmlayout::STATE_CHECKED);
    Click(w, L"#li_show_logistic_postinfo");
  });
  // The first click, with no row checked, must not have opened anything, so one drill-down is left
  // from two clicks.
  ASSERT_EQ(drills_.size(), 1u);
  EXPECT_EQ(drills_[0].key, "sta_logistic_post_way_info");
  EXPECT_EQ(drills_[0].title, L"物流追踪详细");
  EXPECT_EQ(drills_[0].filter.get(0), 35704);
}

}  // namespace
}  // namespace qvtest
