// The customer reports: the distribution's pie drawn from the data its list shows, with
// the legend's shares; failures that keep the last chart; the cancelled search's default
// grouping.
#include <cairo.h>
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/chart/pie_chart.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "statistics/customer_distribution/customer_distribution_window.h"
#include "statistics/customer_rank/customer_rank_window.h"
#include "statistics/sta_test_helpers.h"
#include "support/stand_in_windows.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

// Read callback for cairo. The closure is the string of bytes still unread, and each call takes
// its bytes off the front. Fewer bytes left than asked for is an error, which leaves the surface
// in a failed state, so truncated data ends as an empty map in PixelsByColour.
cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* rest = static_cast<std::string*>(closure);
  if (rest->size() < length) return CAIRO_STATUS_READ_ERROR;
  std::copy(rest->begin(), rest->begin() + length, data);
  rest->erase(0, length);
  return CAIRO_STATUS_SUCCESS;
}

// Opaque pixels of the PNG by colour 0xRRGGBB; empty when it is no PNG.
std::map<std::uint32_t, long> PixelsByColour(std::string png) {
  std::map<std::uint32_t, long> out;
  // The string is the function's own copy, since reading uses it up. On bad input cairo returns a
  // surface with an error status, not a null pointer, so the status decides and the surface is
  // destroyed in either case.
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadBytes, &png);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    // Cairo wants pending drawing flushed before the pixel memory is read directly.
    cairo_surface_flush(s);
    const unsigned char* p = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
        // Rows are stride bytes apart, which may be more than four times the width. A pixel is a
        // 32-bit value with alpha in its top byte, so 0xff3366cc is opaque and counts under
        // 0x3366cc.
        const std::uint32_t px = *reinterpret_cast<const std::uint32_t*>(p + y * stride + x * 4);
        if ((px >> 24) == 0xff) ++out[px & 0xffffff];
      }
  }
  cairo_surface_destroy(s);
  return out;
}

TEST(PieChart, SectorsTakeTheirValuesShareOfThePixelsAndSharesRound) {
  const auto pixels = PixelsByColour(qvchart::DrawPiePng({3, 1}));
  // The lookup is guarded because at() throws for a colour that is missing. A missing first colour
  // becomes 0 and shows up as a failed ratio.
  const double first = pixels.count(qvchart::PieColour(0)) ? pixels.at(qvchart::PieColour(0)) : 0;
  const double second = pixels.count(qvchart::PieColour(1)) ? pixels.at(qvchart::PieColour(1)) : 0;
  // Must hold before the division in the next line.
  ASSERT_GT(second, 0);
  EXPECT_NEAR(first / second, 3.0, 0.05);
  // The whole disc has a radius of 250 pixels, about 196,349 in area. The two per cent, roughly
  // 3,927 pixels, leave room for blended edge pixels that count under neither colour.
  EXPECT_NEAR(first + second, 3.14159 * 250 * 250, 3.14159 * 250 * 250 * 0.02);
  EXPECT_EQ(qvchart::PieShares({3, 1}), (std::vector<int>{75, 25}));
  // Each share is rounded by itself: a third is 33, and three of them make 99. The shares are not
  // adjusted to add up to 100.
  EXPECT_EQ(qvchart::PieShares({1, 1, 1}), (std::vector<int>{33, 33, 33}));
  // A sum of zero has to give zero shares, with no division by it.
  EXPECT_EQ(qvchart::PieShares({0, 0}), (std::vector<int>{0, 0}));
  // Nothing to share draws nothing.
  EXPECT_TRUE(qvchart::DrawPiePng({0, 0}).empty());
  EXPECT_TRUE(qvchart::DrawPiePng({}).empty());
  const std::string png = qvchart::DrawPiePng({1});
  // The PNG has to come back byte for byte from its data URL. A URL of another image type yields
  // an empty string, which the window tests below would see as a picture without pixels.
  EXPECT_EQ(qvchart::PngFromDataUrl(qvchart::PngDataUrl(png)), png);
  EXPECT_TRUE(qvchart::PngFromDataUrl("data:image/gif;base64,AAAA").empty());
}

// Fixture for the customer windows. Its helpers take the list, the legend and the picture from the
// page separately, so a test can check that all three show the same data.
class CustomersOnServer : public PickerOnServer {
 protected:
  // Picks cells by their field attribute, not by position, because the first column changes with
  // the grouping. A field that the list does not show gives an empty vector.
  static std::vector<std::wstring> Cells(const element& list, const wchar_t* field) {
    std::vector<std::wstring> out;
    for (const element& td : list.select_all(std::wstring(L"tr > td[field=") + field + L"]"))
      out.push_back(td.text());
    return out;
  }
  static std::vector<std::wstring> Legend(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& td : Find(w, L"#pie_legend").select_all(L"td.label")) out.push_back(td.text());
    return out;
  }
  // Takes the vector by value and sorts that copy, so the caller keeps the order of the page where
  // it matters.
  static std::vector<std::wstring> Sorted(std::vector<std::wstring> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // The picture is the data URL in the src attribute, or "" when there is none. Comparing two of
  // these strings is enough to tell whether the chart was drawn anew with other content.
  static std::string Picture(htmlayout::CCoolWindow* w) {
    return qv::WideToUtf8(Find(w, L"#widget_pie").get_attribute(L"src", L""));
  }
};

TEST_F(CustomersOnServer, TheDistributionListsTheProvincesOfSqlAndDrawsThem) {
  const std::string begin = qv::WideToUtf8(GetMonthStartText()), end = qv::WideToUtf8(GetDateText(0));
  std::map<std::wstring, std::wstring> expected;
  // The upper bound is the day after the end date, exclusive, so customers registered at any time
  // on the last day are counted.
  ForEachRow(
      "SELECT Province, COUNT(1) FROM g_customer_customerlist WHERE RegTime >= :b AND RegTime < :e + "
      "INTERVAL 1 DAY GROUP BY Province",
      s_,
      [&](const soci::row& r) {
        expected[qv::Utf8ToWide(db::CellText(r, 0))] = qv::Utf8ToWide(db::CellText(r, 1));
        return true;
      },
      {db::SqlValue(begin), db::SqlValue(end)});
  // Makes sure the period has demo customers at all; two empty maps would also be equal.
  ASSERT_TRUE(expected.count(L"浙江省"));
  Run("CustomerDistributionWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#date_search_begin"), GetMonthStartText());
    const element list = Find(w, L"#distribution_list");
    const auto provinces = Cells(list, L"Province"), counts = Cells(list, L"Count");
    // The rows are paired by index below, which needs as many counts as provinces.
    ASSERT_EQ(provinces.size(), counts.size());
    std::map<std::wstring, std::wstring> shown;
    for (size_t i = 0; i < provinces.size(); ++i) shown[provinces[i]] = counts[i];
    // Nothing is clicked before this: the list, legend and picture are what the window loads on
    // opening, for the default period from the start of the month. The maps leave the order of the
    // rows out of the comparison.
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Legend(w).size(), expected.size());
    EXPECT_FALSE(PixelsByColour(qvchart::PngFromDataUrl(Picture(w))).empty());
  });
}

TEST_F(CustomersOnServer, ThreeMenAndAWomanDrawAThreeToOnePieAndACancelledSearchGroupsByProvince) {
  // Removes rows that a run broken off earlier may have left, as they would change the
  // three-to-one ratio. The doubled backslash reaches SQL as \_, a literal underscore instead of a
  // wildcard.
  ExecuteWithValues(s_, "DELETE FROM g_customer_customerlist WHERE NickName LIKE 'pie\\_%'");
  // The times include 00:00:00 and 23:59:59 of one day. Searching from that day to the same day
  // must find all four, so both edges of the day belong to the period.
  ExecuteWithValues(s_,
                    "INSERT INTO g_customer_customerlist (NickName, sex, Province, RegTime) VALUES "
                    "('pie_m1','男','海南省','2001-03-05 08:00:00'), ('pie_m2','男','海南省','2001-03-05 23:59:59'), "
                    "('pie_m3','男','海南省','2001-03-05 12:00:00'), ('pie_f1','女','西藏','2001-03-05 00:00:00')");
  Run("CustomerDistributionWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#date_search_begin", L"2001-03-05");
    SetCtrlText(w, "#date_search_end", L"2001-03-05");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_mod"), json::value(4)));
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    const auto sexes = Cells(Find(w, L"#distribution_list"), L"Sex");
    // Has to hold before the indexing below: there are exactly two rows, and sexes[0] tells which
    // of them is the men's.
    ASSERT_EQ(Sorted(sexes), (std::vector<std::wstring>{L"女", L"男"}));
    // Sectors and legend rows follow the list's rows.
    const size_t men = sexes[0] == L"男" ? 0 : 1;
    // Three of four customers make 75 per cent. men is 0 or 1, and 1 - men is the other row, so
    // the same two indexes serve the list, the legend and the sector colours.
    EXPECT_EQ(Legend(w)[men], L"男75%--");
    EXPECT_EQ(Legend(w)[1 - men], L"女25%--");
    const auto pixels = PixelsByColour(qvchart::PngFromDataUrl(Picture(w)));
    ASSERT_TRUE(pixels.count(qvchart::PieColour(1 - men)));
    EXPECT_NEAR(double(pixels.at(qvchart::PieColour(men))) / double(pixels.at(qvchart::PieColour(1 - men))), 3.0,
                0.05);
    // A null attribute means that it is absent: the button is usable again once the search has
    // finished.
    EXPECT_EQ(Find(w, L"#btn_search").get_attribute(L"disabled"), nullptr);

    // A failing statement says so, answers the failure object and keeps the chart.
    const std::string before = Picture(w);
    // A temporary table hides the real one of the same name in this session. This one lacks the
    // columns the query needs, so the statement fails until the table is dropped, and the
    // customers' data is not touched.
    ExecuteWithValues(s_, "CREATE TEMPORARY TABLE g_customer_customerlist (Nothing INT)");
    // Each of the two failing calls, the direct one and the button's, raises its own message box,
    // so each gets its own expectation just before it.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    auto* view = dynamic_cast<CCustomerDistributionWindow*>(w);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetBrowserData(), L"{\"code\":-99,\"msg\":\"网络错误，请重试\"}");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_EQ(Picture(w), before);
    EXPECT_EQ(Legend(w).size(), 2u);
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE g_customer_customerlist");

    // The grouping option still stands at 4, yet the cancelled search lists provinces. The plain
    // search after it clears the cancelled state and groups by sex again, without the option being
    // chosen anew.
    in::Click(Find(w, L"#btn_search_cancel"));
    EXPECT_TRUE(view->Cancelled());
    EXPECT_EQ(Sorted(Cells(Find(w, L"#distribution_list"), L"Province")),
              (std::vector<std::wstring>{L"海南省", L"西藏"}));
    EXPECT_EQ(Sorted(Legend(w)), (std::vector<std::wstring>{L"海南省75%--", L"西藏25%--"}));
    in::Click(Find(w, L"#btn_search"));
    EXPECT_FALSE(view->Cancelled());
    EXPECT_EQ(Cells(Find(w, L"#distribution_list"), L"Sex").size(), 2u);
  });
  ExecuteWithValues(s_, "DELETE FROM g_customer_customerlist WHERE NickName LIKE 'pie\\_%'");
}


TEST_F(CustomersOnServer, TheRankingCountsTheCustomersItListsForBothTimeColumns) {
  const std::string today = qv::WideToUtf8(GetDateText(0));
  Run("CustomerRankWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#customer_list");
    // The page size is raised so that all ranked customers are on one page. With a smaller page
    // the list would hold fewer rows than the total count shown.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
    for (const int timeType : {0, 1}) {
      SCOPED_TRACE(timeType);
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_time"), json::value(timeType)));
      in::Click(Find(w, L"#btn_filter"));
      qvview::Pump();
      const std::string column = timeType ? "SndTime" : "TradeTime";
      // The same customers taken straight from the orders, with the time column that belongs to
      // the time type: TradeTime for 0, SndTime for 1.
      const std::vector<int> expected = IntColumn(
          "SELECT g.CustomerID FROM g_trade_tradelist g JOIN g_customer_customerlist cc ON "
          "cc.CustomerID=g.CustomerID WHERE cc.CustomerID>0 AND g." + column + " BETWEEN '" + today +
          " 00:00:00' AND '" + today + " 23:59:59' GROUP BY g.CustomerID ORDER BY SUM(g.AllTotal) DESC, g.CustomerID");
      const std::vector<int> shown = Ids(list);
      // Without this, an empty ranking and an empty result would agree with each other.
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(Find(w, L"#total_count").text(), std::to_wstring(shown.size()));
      // Compared as sets, so the order of the ranking is not part of this check.
      EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), std::set<int>(expected.begin(), expected.end()));
      // 36706 ordered ten days ago and was shipped today.
      EXPECT_EQ(std::count(shown.begin(), shown.end(), 36706), timeType);
      EXPECT_EQ(list.get_attribute(L"TimeType", L""), std::to_wstring(timeType));
    }
  });
}

TEST_F(CustomersOnServer, ARankedCustomerOpensItsOrdersOnTheTimeColumnItWasRankedBy) {
  auto standIns = std::make_unique<StandInWindows>();
  json::value seen;
  // The parameter is copied out during the call, because it is used after the ranking window has
  // closed.
  standIns->Register("MoneyCommonDetailWindow", 1,
                    [&](const StandInRun&, void* param) { seen = *static_cast<json::value*>(param); });
  Run("CustomerRankWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#customer_list");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_time"), json::value(1)));
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
    const element row = list.find_first(L"tr[rec_id='36706']");
    ASSERT_TRUE(row);
    // The phone number must not be carried in the markup of the row.
    EXPECT_EQ(row.get_attribute(L"data-Tel"), nullptr);
    in::DoubleClick(row.child(0));
  });
  ASSERT_TRUE(seen.is_map());
  EXPECT_EQ(seen.get_item("sqlname").to_string(), L"sta_performance_packager_trade");
  EXPECT_EQ(seen.get_item("title").to_string(), L"客户排行详细");
  // From here the real MoneyCommonDetailWindow opens. It is given the parameter just caught, so
  // the ranking and the detail window are tested on the same handover.
  standIns.reset();
  seen.set_item("sel_page_size", json::value(3000));
  std::vector<int> ids;
  Run("MoneyCommonDetailWindow", &seen, [&](htmlayout::CCoolWindow* w) { ids = Ids(Find(w, L"#tb_list")); });
  // The one order left for this customer when the shipping time of the period is applied.
  EXPECT_EQ(ids, std::vector<int>{36709});
  // No period, or one that is not a period: every order of the customer.
  for (const auto& [b, e] : std::vector<std::pair<std::string, std::string>>{{"", ""}, {"2026-01-02 00:00:00", "2026-01-01 00:00:00"}})
    EXPECT_EQ(CCustomerRankWindow::DrillFilter(36706, 1, b, e).text().find("SndTime"), std::string::npos);
}

TEST_F(CustomersOnServer, ShowAllWaitsForTheEveningWithTheSettingOn) {
  // The setting and the server's hour for this session only.
  ExecuteWithValues(s_, "CREATE TEMPORARY TABLE g_cfg_sys AS SELECT * FROM quorv.g_cfg_sys");
  // Deleting before inserting leaves one row for the key, whatever the copied table contained.
  ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey='trade_query_bshow_slow_alert'");
  ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('trade_query_bshow_slow_alert','1')");
  // Sets what the server takes as the current time in this session. With 10:00 the click falls
  // inside the hours named in the message.
  ExecuteWithValues(s_, "SET timestamp = UNIX_TIMESTAMP(CONCAT(CURDATE(), ' 10:00:00'))");
  // The login is renewed after the setting has been written, and the session settings are loaded
  // last, so that they are read from the temporary table.
  BasicTools::ResetLoginState();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  BasicTools::SetCurrentUser(admin);
  BasicTools::LoadSessionSettings();
  Run("CustomerRankWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Other demo customers may rank above the one looked for.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
    const std::vector<int> before = Ids(Find(w, L"#customer_list"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!");
    in::Click(Find(w, L"#btn_showall"));
    // The refused click leaves the rows as they were.
    EXPECT_EQ(Ids(Find(w, L"#customer_list")), before);
    // The hour moves to 20:00 while the window stays open, so the second click must look at the
    // time again. No message box is expected this time.
    ExecuteWithValues(s_, "SET timestamp = UNIX_TIMESTAMP(CONCAT(CURDATE(), ' 20:00:00'))");
    in::Click(Find(w, L"#btn_showall"));
    qvview::Pump();
    // The default "x" tells a missing attribute from an empty one: the list must carry DateBegin
    // and it must be empty, as there is no period.
    EXPECT_EQ(Find(w, L"#customer_list").get_attribute(L"DateBegin", L"x"), L"");
    EXPECT_TRUE(Find(w, L"#customer_list").find_first(L"tr[rec_id='36710']"));
  });
  // Gives the session its running clock back. Both this and the temporary table would otherwise
  // last as long as the connection.
  ExecuteWithValues(s_, "SET timestamp = DEFAULT");
  ExecuteWithValues(s_, "DROP TEMPORARY TABLE g_cfg_sys");
}


TEST_F(CustomersOnServer, ACustomersOrderListShowsItsStatusFiveEightAndElevenOrdersAndRefusesNoCustomer) {
  int customer = 36710;
  std::vector<int> ids;
  Run("StaTradeListWindow", &customer, [&](htmlayout::CCoolWindow* w) { ids = Ids(Find(w, L"#sta_tradelist")); });
  // Sorted because the test is about which orders are listed, not about their order.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{36742, 36743, 36745}));
  // Zero and a negative number are both no customer. The message comes while the window is
  // opening, so it is expected before Run; the window still opens, with an empty list.
  for (int none : {0, -3}) {
    customer = none;
    boxes_.ExpectMessageBox(win::IDOK).Text(L"根据客户ID获取信息失败!");
    Run("StaTradeListWindow", &customer, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(Ids(Find(w, L"#sta_tradelist")).empty());
    });
  }
  // A row opens its order.
  StandInWindows standIns;
  int opened = 0;
  // The window passes a pointer to the order's number, which is read during the call and checked
  // after the window has closed.
  standIns.Register("TradeDetailWindow", 0, [&](const StandInRun&, void* param) { opened = *static_cast<int*>(param); });
  customer = 36710;
  Run("StaTradeListWindow", &customer, [&](htmlayout::CCoolWindow* w) {
    const element row = Find(w, L"#sta_tradelist").find_first(L"tr[rec_id='36743']");
    ASSERT_TRUE(row);
    in::DoubleClick(row.child(0));
  });
  EXPECT_EQ(opened, 36743);
}


TEST_F(CustomersOnServer, AverageOrderValuesCountEveryOrderOfThePeriodAndAnEmptyGroupHasNoAverage) {
  const std::string today = qv::WideToUtf8(GetDateText(0));
  // Maps the text of the group cell to the text of the count cell. Rows without either cell are
  // passed over, so a list grouped by something else gives an empty map instead of wrong pairs.
  const auto counts = [](const element& list, const wchar_t* group) {
    std::map<std::wstring, std::wstring> out;
    for (const element& tr : list.select_all(L"tr:not(.header)")) {
      const element g = tr.find_first(std::wstring(L"td[field=") + group + L"]");
      const element c = tr.find_first(L"td[field=Count]");
      if (g && c) out[g.text()] = c.text();
    }
    return out;
  };
  std::map<std::wstring, std::wstring> byProvince;
  // Orders without a province are a group of their own. IFNULL gives that group the empty name
  // that its cell shows on the page.
  ForEachRow(
      "SELECT IFNULL(Province,''), COUNT(TradeID) FROM g_trade_tradelist WHERE TradeTime BETWEEN :b AND :e GROUP BY "
      "Province",
      s_,
      [&](const soci::row& r) {
        byProvince[qv::Utf8ToWide(db::CellText(r, 0))] = qv::Utf8ToWide(db::CellText(r, 1));
        return true;
      },
      {db::SqlValue(today + " 00:00:00"), db::SqlValue(today + " 23:59:59")});
  // Ensures that the group without a name is really part of the comparison below.
  ASSERT_TRUE(byProvince.count(L""));  // 36708 has none
  // A shop of this session only, without an order.
  ExecuteWithValues(s_, "CREATE TEMPORARY TABLE g_cfg_shoplist AS SELECT * FROM quorv.g_cfg_shoplist");
  ExecuteWithValues(s_, "INSERT INTO g_cfg_shoplist (ShopID, ShopName) VALUES (36799, '无订单店铺')");
  Run("CustomerOrderWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#customer_order_list");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(3000)));
    // On opening, the window lists shops by their orders, so a shop without one is missing. It
    // appears further down, when everything is shown.
    EXPECT_FALSE(counts(list, L"ShopName").count(L"无订单店铺"));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_mode"), json::value(3)));
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
    // Mode 3 groups by province. The full map is compared, so a province too many fails as well as
    // a wrong count.
    EXPECT_EQ(counts(list, L"Province"), byProvince);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_mode"), json::value(1)));
    in::Click(Find(w, L"#btn_showall"));
    qvview::Pump();
    const element row = list.find_first(L"tr[rec_id='36799']");
    ASSERT_TRUE(row);
    EXPECT_EQ(row.find_first(L"td[field=Count]").text(), L"0");
    // With a count of 0 there is nothing to divide by. The average stays blank, which keeps it
    // apart from a real average of 0.
    EXPECT_EQ(row.find_first(L"td[field=Avg]").text(), L"");
  });
  ExecuteWithValues(s_, "DROP TEMPORARY TABLE g_cfg_shoplist");
}

}  // namespace
}  // namespace qvtest
