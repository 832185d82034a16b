// The distributor logins' order views on the private MariaDB with the demo data: as
// fenxiao_a (杭州星河分销 31101) the order query lists only the orders of the shops
// 31101-31102, a two-word nickname finds its orders and the goods tab reads the lines;
// the sales detail of shop 31101 shows totals equal to the sums of its lines, and an
// admin who picks 宁波海港分销 (31102) sees only that distributor's active shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "goods/picker_fixture.h"
#include "money/distri_trade_query/distri_trade_query_window.h"
#include "money/distributors_sell_detail/distributors_sell_detail_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class DistriOrderViewsOnServer : public PickerOnServer {
 protected:
  // Ids come in display order and repeats are kept. The sales detail has one row per goods line,
  // so an order with two lines gives its id twice.
  static std::vector<int> RowIds(htmlayout::CCoolWindow* w, const wchar_t* list) {
    std::vector<int> out;
    for (const element& row : Find(w, list).select_all(L":root > tr[rec_id]"))
      out.push_back(row.get_attribute_int(L"rec_id", 0));
    return out;
  }
  // Sets the checked state directly, without a click. It only adds checks and does not clear
  // others, and an id that has no option is passed over.
  static void CheckShops(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (element o : Find(w, L"#shopname").select_all(L"option"))
      for (const int id : ids)
        if (o.get_attribute(L"value", L"") == std::to_wstring(id)) o.set_state(htmlayout::STATE_CHECKED, 0);
  }
};

TEST_F(DistriOrderViewsOnServer, TheDistributorLoginsOrderQueryKeepsToItsShops) {
  LogInAs("fenxiao_a", "demo-distri", 31101);
  // The expected orders come straight from the table, newest first and cut at the 30 the list is
  // expected to show, so content and order are both compared.
  const std::vector<int> own = IntColumn(
      "SELECT TradeID FROM g_trade_tradelist WHERE ShopID IN (31101,31102) ORDER BY TradeID DESC LIMIT 30");
  // Without this an empty table and an empty list would agree and the test would prove nothing.
  ASSERT_FALSE(own.empty());
  Run("DistributorTradeQueryWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(dynamic_cast<CDistributorTradeQueryWindow*>(w)->enabled());
    EXPECT_EQ(RowIds(w, L"#trade_list"), own);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(1)));
    in::TypeText(Find(w, L"#search_content"), L"星河 老客户");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
    // The expectation goes by customer id, not by nickname, so it does not depend on the text
    // matching under test. The shop filter stays, as the search must not reach beyond the login's
    // shops.
    const std::vector<int> nick = IntColumn(
        "SELECT TradeID FROM g_trade_tradelist WHERE CustomerID=31650 AND ShopID IN (31101,31102) ORDER BY TradeID "
        "DESC");
    ASSERT_FALSE(nick.empty());
    EXPECT_EQ(RowIds(w, L"#trade_list"), nick);
    // The row is looked up by its id and not by position, so the click surely goes to the order
    // whose lines are counted below.
    const element row = Find(w, (L"#trade_list > tr[rec_id=\"" + std::to_wstring(nick.front()) + L"\"]").c_str());
    EXPECT_TRUE(in::Click(row));
    qvview::Pump();
    EXPECT_EQ(static_cast<int>(RowIds(w, L"#tradegoods_list").size()),
              IntColumn("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID=" + std::to_string(nick.front())).at(0));
    // An equal count could also be left over from another order. The loaded attribute names the
    // order the tab was read for.
    EXPECT_EQ(Find(w, L"#tradegoods_list").get_attribute(L"loaded", L""), std::to_wstring(nick.front()));
  });
}

TEST_F(DistriOrderViewsOnServer, TheSalesDetailTotalsAreTheSumsOfTheShopsLines) {
  LogInAs("fenxiao_a", "demo-distri", 31101);
  Run("DistributorsSellDetail", nullptr, [&](htmlayout::CCoolWindow* w) {
    auto* d = dynamic_cast<CDistributorsSellDetailWindow*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->distributorId(), 31101);
    // A distributor login is tied to its own distributor, so the choice is locked. The admin test
    // below checks the opposite.
    EXPECT_TRUE(Find(w, L"#sel_distri").get_state(htmlayout::STATE_DISABLED));
    // The early start takes in the demo's older orders. The end date is left as the page sets it,
    // and the queries below take it to be the end of today.
    SetCtrlText(w, "#bussiness_date_begin", L"2020-01-01");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#peroidtime"), json::value(1)));
    CheckShops(w, {31101});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    // The count is cast to a whole number to match the page's text. Its first value is compared
    // here, while the amount gets a query of its own below.
    const std::string sums =
        "SELECT CAST(SUM(tg.SellCount) AS SIGNED), CAST(SUM(tg.SellCount*tg.SellPrice-tg.DiscountMoney) AS "
        "DECIMAL(19,4)) FROM g_trade_goodslist tg JOIN g_trade_tradelist tl ON tl.TradeID=tg.TradeID WHERE "
        "tl.ShopID=31101 AND tl.TradeTime>='2020-01-01' AND tl.TradeTime<=CONCAT(CURDATE(),' 23:59:59')";
    EXPECT_EQ(GetCtrlText(w, "#all_count", L""), qv::Utf8ToWide(Column(sums).at(0)));
    const std::string money =
        "SELECT CAST(SUM(tg.SellCount*tg.SellPrice-tg.DiscountMoney) AS DECIMAL(19,4)) FROM g_trade_goodslist tg "
        "JOIN g_trade_tradelist tl ON tl.TradeID=tg.TradeID WHERE tl.ShopID=31101 AND tl.TradeTime>='2020-01-01' AND "
        "tl.TradeTime<=CONCAT(CURDATE(),' 23:59:59')";
    // The amount goes through decimal with four places, so it is compared in the page's format and
    // not in the form the database returns.
    EXPECT_EQ(GetCtrlText(w, "#all_amont", L""), decimal(Column(money).at(0)).ToWString(4));
    const std::vector<int> ids = RowIds(w, L"#trade_sell_detail_list");
    ASSERT_FALSE(ids.empty());
    // Equal totals do not show which shop the rows belong to, so the order behind each row is
    // looked up too.
    for (const int id : ids)
      EXPECT_EQ(Column("SELECT ShopID FROM g_trade_tradelist WHERE TradeID=:p", {id}).at(0), "31101") << id;
  });
}

// A range of one day keeps that day's lines at whatever hour they were sold: the page
// sends each bound as date, blank and a time that begins with a blank.
TEST_F(DistriOrderViewsOnServer, AOneDayRangeKeepsTheLinesOfThatWholeDay) {
  LogInAs("fenxiao_a", "demo-distri", 31101);
  // The day is read from order 31654, so the test follows the demo data and needs no fixed date.
  const std::string day =
      Column("SELECT DATE_FORMAT(TradeTime, '%Y-%m-%d') FROM g_trade_tradelist WHERE TradeID=31654").at(0);
  // The order must lie after midnight. At exactly 00:00:00 it would be found even if the range
  // ended at the start of the day.
  ASSERT_NE(Column("SELECT TIME(TradeTime) > '00:00:00' FROM g_trade_tradelist WHERE TradeID=31654").at(0),
            "0");
  // DATE() picks the day without any time bounds, so this expectation is independent of how the
  // page writes its range. The join gives one entry per goods line, sorted like the page: newest
  // order first, then by line.
  const std::vector<int> lines = IntColumn(
      "SELECT tl.TradeID FROM g_trade_goodslist tg JOIN g_trade_tradelist tl ON tl.TradeID=tg.TradeID WHERE "
      "tl.ShopID=31101 AND DATE(tl.TradeTime)='" +
      day + "' ORDER BY tl.TradeID DESC, tg.RecID");
  ASSERT_FALSE(lines.empty());
  Run("DistributorsSellDetail", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Both bounds are the same day, so the end has to reach to the day's last second for the lines
    // to appear.
    SetCtrlTextUtf8(w, "#bussiness_date_begin", day);
    SetCtrlTextUtf8(w, "#bussiness_date_end", day);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#peroidtime"), json::value(1)));
    CheckShops(w, {31101});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    EXPECT_EQ(RowIds(w, L"#trade_sell_detail_list"), lines);
  });
}

TEST_F(DistriOrderViewsOnServer, AnAdminChoosesTheDistributorFirst) {
  // No LogInAs here: the window opens under the fixture's own login, for which the distributor can
  // be chosen.
  Run("DistributorsSellDetail", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_FALSE(Find(w, L"#sel_distri").get_state(htmlayout::STATE_DISABLED));
    // Filtering before a shop is checked must be refused with this message, so the expectation is
    // set before the click.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"必须选择店铺!\n如果店铺列表为空，请先选择分销商，或检查分销权限");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    // Choosing the distributor is what fills the shop list, so the options are read only after
    // this step and the Pump.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_distri"), json::value(31102)));
    qvview::Pump();
    std::vector<std::wstring> shops;
    for (const element& o : Find(w, L"#shopname").select_all(L"option")) shops.push_back(o.get_attribute(L"value", L""));
    // The blocked shop 31650 is not offered.
    EXPECT_EQ(shops, (std::vector<std::wstring>{L"31103"}));
    SetCtrlText(w, "#bussiness_date_begin", L"2020-01-01");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#peroidtime"), json::value(1)));
    // The shop is checked after the options have been loaded, since CheckShops can only mark
    // options that are there.
    CheckShops(w, {31103});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
    const std::vector<int> ids = RowIds(w, L"#trade_sell_detail_list");
    ASSERT_FALSE(ids.empty());
    for (const int id : ids)
      EXPECT_EQ(Column("SELECT ShopID FROM g_trade_tradelist WHERE TradeID=:p", {id}).at(0), "31103") << id;
  });
}

}  // namespace
}  // namespace qvtest
