// The sales detail ledger: its day limit, and on the private MariaDB today's shipped lines
// with totals equal to their sums, and no cost or profit for a user without the right.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "statistics/sell_detail/sell_detail_window.h"
#include "statistics/sta_test_helpers.h"
#include "support/stand_in_windows.h"
#include "widgets/layouts/cache_items.h"

namespace qvtest {
namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

// Days is the span between begin and end, limit the configured maximum. A limit of zero or below
// counts as 90, and the refusal names the limit that applied: 91 days with limit -5 gives the
// 90-day text, 31 with 30 the 30-day one. A negative span gets the begin-after-end text instead.
TEST(SellDetailDayLimit, TheLimitAdmitsItsLastDayAndRefusesOneMore) {
  struct Case {
    int days, limit;
    const wchar_t* refusal;
  } cases[] = {
      {90, 0, L""},
      {91, 0, L"筛选时间不得超过90天！"},
      {30, 30, L""},
      {31, 30, L"筛选时间不得超过30天！"},
      {0, 0, L""},
      {-1, 0, L"开始时间不能晚于截止时间！"},
      {91, -5, L"筛选时间不得超过90天！"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sell_detail::CheckDayRange(c.days, c.limit), c.refusal) << c.days << "/" << c.limit;
}

// The tests drive the real window and compare what it shows with SQL run on the same server.
// kToday starts at FROM, so a test puts its own SELECT in front of it; the day is half-open, from
// midnight up to but not including the next midnight.
class SellDetailOnServer : public PickerOnServer {
 protected:
  // First value of the query's first column, or an empty string when no row comes back, so c[0] is
  // never read from an empty vector.
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // A failed click is recorded but does not stop the test. The pump afterwards lets work queued by
  // the click run before the caller reads the window.
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
  // Keeps the list's order and its repeats: an order with two listed lines appears twice, as 35101
  // does. Orders outside 35101-35112 are dropped, so other data on the server does not disturb the
  // expected lists.
  static std::vector<int> DemoRows(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 35101 && id <= 35112) out.push_back(id);
    return out;
  }
  // Today's shipped lines: what the default search covers.
  const std::string kToday =
      " FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID=tg.TradeID WHERE t.bSnd>0 AND "
      "t.SndTime>=CURDATE() AND t.SndTime<CURDATE() + INTERVAL 1 DAY";
};

TEST_F(SellDetailOnServer, TodaysShipmentsListWithTheirSums) {
  std::vector<int> rows;
  std::wstring count, amount, cost;
  Run("sell_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Ids(Find(w, L"#trade_sell_detail_list")).empty());  // nothing before the first search
    Click(w, L"#btn_filter");
    rows = DemoRows(Find(w, L"#trade_sell_detail_list"));
    count = GetCtrlText(w, "#all_count");
    amount = GetCtrlText(w, "#all_amont");
    cost = GetCtrlText(w, "#all_cost");
  });
  // Five lines from three orders: 35101 and 35102 have two each, 35112 one. The totals below are
  // not cut down to the demo orders; both the window and the SQL sum every line shipped today.
  EXPECT_EQ(rows, (std::vector<int>{35101, 35101, 35102, 35102, 35112}));
  EXPECT_EQ(qv::WideToUtf8(count), One("SELECT CAST(FLOOR(SUM(tg.SellCount)) AS CHAR)" + kToday));
  // Compared as text, so the scale must match too: the cast to DECIMAL(19,4) gives four decimals,
  // and a sum of 40 reads 40.0000.
  EXPECT_EQ(
      qv::WideToUtf8(amount),
      One("SELECT CAST(CAST(SUM(tg.SellPrice*tg.SellCount-tg.DiscountMoney) AS DECIMAL(19,4)) AS CHAR)" +
          kToday));
  EXPECT_EQ(qv::WideToUtf8(cost),
            One("SELECT CAST(CAST(SUM(tg.GoodsCost*tg.SellCount) AS DECIMAL(19,4)) AS CHAR)" + kToday));
}

// Only the begin date is moved; the end keeps its default, today. Begin 90 days back is therefore
// a span of 90 and passes, although both end days are searched.
TEST_F(SellDetailOnServer, NinetyDaysSearchAndNinetyOneAreRefused) {
  for (int days : {91, 90}) {
    SCOPED_TRACE(days);
    // Expected before the window runs, because the message box appears during the click on the
    // search button. For 90 days no box is announced.
    if (days == 91) boxes_.ExpectMessageBox(win::IDOK).Text(L"筛选时间不得超过90天！");
    bool listed = false;
    Run("sell_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
      FindCtrl(w, "#bussiness_date_begin").set_value(json::value(GetDateText(-days)));
      Click(w, L"#btn_filter");
      listed = !Ids(Find(w, L"#trade_sell_detail_list")).empty();
    });
    EXPECT_EQ(listed, days == 90);
  }
}

// Runs the window on a second connection logged in as zhangmin, so that what is left out depends
// on the server's view of that user and not only on the program's.
TEST_F(SellDetailOnServer, WithoutTheCostRightTheServerLeavesCostsOut) {
  soci::session clerk;
  soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  clerk.uppercase_column_names(true);
  // The thread now points at a local session. It has to be pointed back at s_ before clerk is
  // closed, and the login state has to change along with it.
  SetThreadDbSession(&clerk);
  CurrentUserRecord zhangmin;
  zhangmin.UID = 2;
  zhangmin.UserName = L"zhangmin";
  zhangmin.GroupIds = L"1";
  BasicTools::ResetLoginState();
  BasicTools::SetCurrentUser(zhangmin);
  std::wstring cost, cellCost, amount;
  std::size_t rows = 0;
  Run("sell_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_filter");
    const element list = Find(w, L"#trade_sell_detail_list");
    rows = DemoRows(list).size();
    if (const element td = list.find_first(L"tr > td[field=TotalGoodsCost]")) cellCost = td.text();
    cost = GetCtrlText(w, "#all_cost");
    amount = GetCtrlText(w, "#all_amont");
  });
  // Session and user are put back before the first check, so a failed expectation leaves nothing
  // of zhangmin's login to the tests that follow.
  SetThreadDbSession(&s_);
  clerk.close();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";
  BasicTools::ResetLoginState();
  BasicTools::SetCurrentUser(admin);
  // The five rows and the non-empty amount show that the search did run, so the empty cost texts
  // mean withheld values and not an empty list.
  EXPECT_EQ(rows, 5u);
  EXPECT_EQ(cellCost, L"");
  EXPECT_EQ(cost, L"");
  EXPECT_NE(amount, L"");
}

// Each filter of the panel over the demo orders of the last 60 days: only the lines it
// selects are listed.
TEST_F(SellDetailOnServer, EachFilterNarrowsTheLinesToItsOwn) {
  // Each case changes one control from its default, so the difference from "all" is that filter's
  // effect: leaving out exchange orders drops 35106 alone. The goods name "%" expects no line;
  // taken as a LIKE wildcard it would match every name.
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> set;
    std::vector<int> orders;  // of 35101-35110, one entry per line
  } cases[] = {
      {"all",
       [](htmlayout::CCoolWindow*) {},
       {35101, 35101, 35102, 35102, 35103, 35104, 35105, 35106, 35108, 35109, 35110, 35112}},
      {"shop 1",
       [](htmlayout::CCoolWindow* w) { TickOptions(Find(w, L"#shopname"), {1}); },
       {35101, 35101, 35104, 35110}},
      {"warehouse 2",
       [](htmlayout::CCoolWindow* w) { TickOptions(Find(w, L"#sel_ware"), {2}); },
       {35103, 35105, 35109, 35110}},
      {"source Excel",
       [](htmlayout::CCoolWindow* w) { TickOptions(Find(w, L"#tradefrom_name"), {4}); },
       {35103}},
      {"wholesale", [](htmlayout::CCoolWindow* w) { SetCtrlInt(w, "#tradetypename", 2); }, {35103}},
      {"no exchange orders",
       [](htmlayout::CCoolWindow* w) { SetCtrlInt(w, "#contain_sellback", 2); },
       {35101, 35101, 35102, 35102, 35103, 35104, 35105, 35108, 35109, 35110, 35112}},
      {"gifts only", [](htmlayout::CCoolWindow* w) { SetCtrlInt(w, "#containgift", 3); }, {35102}},
      {"cancelled only", [](htmlayout::CCoolWindow* w) { SetCtrlInt(w, "#trade_status", 0); }, {}},
      {"goods name",
       [](htmlayout::CCoolWindow* w) { in::SetEditValue(FindCtrl(w, "#edt_goodsname"), L"T恤"); },
       {35101, 35102, 35102}},
      {"a wildcard is a letter",
       [](htmlayout::CCoolWindow* w) { in::SetEditValue(FindCtrl(w, "#edt_goodsname"), L"%"); },
       {}},
      {"line money from 100",
       [](htmlayout::CCoolWindow* w) { in::SetEditValue(FindCtrl(w, "#edt_totalmoneybegin"), L"100"); },
       {35101, 35103, 35105, 35109, 35112}},
      {"flag 清仓", [](htmlayout::CCoolWindow* w) { TickOptions(Find(w, L"#tradeflag"), {5}); }, {35112}},
      {"invoiced", [](htmlayout::CCoolWindow* w) { SetCtrlInt(w, "#sel_binvoice", 2); }, {35112}},
      {"fully confirmed",
       [](htmlayout::CCoolWindow* w) { SetCtrlInt(w, "#sel_confirm_status", 2); },
       {35112}},
      {"customer 3", [](htmlayout::CCoolWindow* w) { SetCtrlText(w, "#sp_custoemrid", L"3"); }, {35103}},
  };
  // Every case opens a window of its own, so no filter carries over to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> rows;
    Run("sell_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
      FindCtrl(w, "#bussiness_date_begin").set_value(json::value(GetDateText(-60)));
      // Large enough that paging does not cut demo lines off the first page.
      SetCtrlInt(w, "#sel_page_size", 3000);
      c.set(w);
      qvview::Pump();
      Click(w, L"#btn_filter");
      rows = DemoRows(Find(w, L"#trade_sell_detail_list"));
    });
    EXPECT_EQ(rows, c.orders);
  }
}

// Choosing a goods narrows to it and sets its class and brand; clearing sets both to 全部.
TEST_F(SellDetailOnServer, TheGoodsPickerSetsClassAndBrandAndClearsThem) {
  // Replaces the goods picker by a function that returns at once: it pushes goods id 1 into the
  // caller's vector, which the parameters carry as an untyped pointer under "data".
  StandInWindows standIns;
  standIns.Register("GoodsSelectWindow", 1, [](const StandInRun&, void* param) {
    auto* p = static_cast<GoodsPickParams*>(param);
    static_cast<std::vector<int>*>(const_cast<void*>(p->at("data")))->push_back(1);
  });
  // Read from the database instead of written out, so the test holds whatever class and brand the
  // demo goods has.
  const std::string classId = One("SELECT ClassID FROM g_goods_goodslist WHERE GoodsID=1");
  const std::string brandId = One("SELECT BrandID FROM g_goods_goodslist WHERE GoodsID=1");
  Run("sell_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
    // One button both picks and clears, and its caption tells which comes next: "..." opens the
    // picker, 清除 empties the choice. The second click below therefore opens no picker.
    Click(w, L"#btn_select_goodsno");
    EXPECT_EQ(GetCtrlText(w, "#edt_goodsno"), L"QV0001");
    EXPECT_EQ(Find(w, L"#btn_select_goodsno").text(), L"清除");
    EXPECT_EQ(std::to_string(GetCtrlInt(w, "#select_class", 0)), classId);
    EXPECT_EQ(std::to_string(GetCtrlInt(w, "#select_brand", 0)), brandId);
    Click(w, L"#btn_filter");
    EXPECT_EQ(DemoRows(Find(w, L"#trade_sell_detail_list")), (std::vector<int>{35101, 35102, 35102}));
    Click(w, L"#btn_select_goodsno");
    EXPECT_EQ(GetCtrlText(w, "#edt_goodsno"), L"");
    EXPECT_EQ(GetCtrlText(w, "#sp_goodsid"), L"0");
    EXPECT_EQ(Find(w, L"#btn_select_goodsno").text(), L"...");
    // The fallback passed here is 0, so -1 can only come from the control itself: it is the value
    // of 全部.
    EXPECT_EQ(GetCtrlInt(w, "#select_class", 0), -1);
    EXPECT_EQ(GetCtrlInt(w, "#select_brand", 0), -1);
  });
}

// The customer picker narrows to the chosen customer and clears again; while the
// customer list is not built it says so and picks nothing.
TEST_F(SellDetailOnServer, TheCustomerPickerNarrowsToItsCustomer) {
  {
    StandInWindows missing;
    missing.Unregister("CrmCustomerListWindow");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
    Run("sell_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
      Click(w, L"#btn_select_customer");
      EXPECT_EQ(GetCtrlText(w, "#sp_custoemrid"), L"0");
      EXPECT_EQ(GetCtrlText(w, "#edt_customername"), L"");
    });
  }
  StandInWindows standIns;
  // Only the id is handed back; the name buyer_003 checked below has to be found by the window
  // from id 3.
  standIns.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 3;
  });
  Run("sell_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Order 35103 is not among today's shipped lines, so the default range would list nothing for
    // this customer.
    FindCtrl(w, "#bussiness_date_begin").set_value(json::value(GetDateText(-60)));
    SetCtrlInt(w, "#sel_page_size", 3000);
    Click(w, L"#btn_select_customer");
    EXPECT_EQ(GetCtrlText(w, "#edt_customername"), L"buyer_003");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"清除");
    Click(w, L"#btn_filter");
    EXPECT_EQ(DemoRows(Find(w, L"#trade_sell_detail_list")), (std::vector<int>{35103}));
    Click(w, L"#btn_select_customer");
    EXPECT_EQ(GetCtrlText(w, "#edt_customername"), L"");
    EXPECT_EQ(GetCtrlText(w, "#sp_custoemrid"), L"0");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"...");
  });
}

// With the reports limited to granted shops and warehouses, liqiang (shop 1, warehouse 1)
// is offered and listed only those; with nothing granted the list stays empty, quietly.
TEST_F(SellDetailOnServer, GrantedShopsAndWarehousesLimitWhatIsOfferedAndListed) {
  soci::session clerk;
  soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", "liqiang"));
  clerk.uppercase_column_names(true);
  // Set on liqiang's own connection, the one the window will read through, and before the cached
  // configuration is forgotten below; a value cached earlier would otherwise still apply.
  SessionSetting(clerk, "statistic_bWarehouseShopRight", "1");
  SetThreadDbSession(&clerk);
  CurrentUserRecord liqiang;
  liqiang.UID = 3;
  liqiang.UserName = L"liqiang";
  liqiang.GroupIds = L"2";
  BasicTools::ResetLoginState();
  BasicTools::ForgetSysConfig();
  BasicTools::SetCurrentUser(liqiang);
  // Opens a fresh window and collects the shops offered and the demo lines listed. Shops are
  // appended while rows are replaced, so each call gets its own vectors.
  const auto search = [&](std::vector<std::wstring>& shops, std::vector<int>& rows) {
    Run("sell_detail", nullptr, [&](htmlayout::CCoolWindow* w) {
      for (const element& o : Find(w, L"#shopname").select_all(L"option"))
        shops.push_back(o.get_attribute(L"value", L""));
      FindCtrl(w, "#bussiness_date_begin").set_value(json::value(GetDateText(-60)));
      SetCtrlInt(w, "#sel_page_size", 3000);
      Click(w, L"#btn_filter");
      rows = DemoRows(Find(w, L"#trade_sell_detail_list"));
    });
  };
  std::vector<std::wstring> shops, noShops;
  std::vector<int> rows, noRows;
  search(shops, rows);
  // Done through s_, the fixture's own session, while the thread stays on liqiang's. The row is
  // changed rather than deleted, so the same WHERE finds it again when the grant is restored.
  ExecuteWithValues(s_, "UPDATE g_sys_user_shopright SET ShopID=0 WHERE UserID=3");
  // Without this the second window could still offer shop 1 from the rows cached by the first
  // search.
  htmlayout::RemoveRowCaches();
  search(noShops, noRows);
  ExecuteWithValues(s_, "UPDATE g_sys_user_shopright SET ShopID=1 WHERE UserID=3");
  SetThreadDbSession(&s_);
  clerk.close();
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";
  BasicTools::ResetLoginState();
  BasicTools::SetCurrentUser(admin);
  BasicTools::ForgetSysConfig();
  // The cached rows were read under liqiang's limits; dropping them makes later windows load their
  // choices as admin.
  htmlayout::RemoveRowCaches();
  EXPECT_EQ(shops, (std::vector<std::wstring>{L"1"}));
  EXPECT_EQ(rows, (std::vector<int>{35101, 35101, 35104}));  // 35110 of shop 1 lies in warehouse 2
  EXPECT_TRUE(noShops.empty());
  EXPECT_TRUE(noRows.empty());
}

}  // namespace
}  // namespace qvtest
