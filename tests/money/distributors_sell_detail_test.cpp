// The distribution sales detail over the dti test peer (SQLite): the distributor lock,
// the shop choice, the zero-cost switch sent before each query, the totals as shown,
// the reset, and the columns the field rights hide kept out of the export.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "money/distributors_sell_detail/distributors_sell_detail_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/field_transform/transforms.h"
#include "services/goods_utils/picker_params.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"
#include "widgets/db_list/db_list.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Login 1 works for distributor 5 (shops 11, 12; 13 blocked), 4 is the merchant's, 8 is
// marked a distributor's without one.
constexpr const char* kTables = R"(
create table g_sys_userlist(Uid INT, UserName VARCHAR(255), bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0,
  bBlockUp INT DEFAULT 0, bSalesman INT DEFAULT 0);
insert into g_sys_userlist(Uid, UserName, bDistribute, DistributorID) values(1, '星河', 1, 5), (4, '总部', 0, 0),
  (8, '无分销商', 1, 0);
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), OrderPos INT DEFAULT 0, bBlockUp INT DEFAULT 0,
  bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0);
insert into g_cfg_shoplist values(11, '星河淘宝', 1, 0, 1, 5), (12, '星河京东', 2, 0, 1, 5), (13, '星河停用', 3, 1, 1, 5),
  (21, '海港店', 4, 0, 1, 6), (1, '总店', 9, 0, 0, 0);
create table g_cfg_distributorlist(DistributorID INT, DistributorName VARCHAR(255), bBlockUp INT DEFAULT 0);
insert into g_cfg_distributorlist values(5, '星河', 0), (6, '海港', 0);
create table g_goods_goodsclass(ClassID INT, ClassName VARCHAR(255), OrderPos INT DEFAULT 0);
create table g_goods_goodsbrand(BrandID INT, Brand VARCHAR(255));
drop table g_cfg_warehouselist;
create table g_cfg_warehouselist(WarehouseID INT, WarehouseName VARCHAR(255), bBlockUp INT DEFAULT 0);
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), ClassID INT, BrandID INT);
insert into g_goods_goodslist values(7, 'G-7', 0, 3);
create table g_customer_customerlist(CustomerID INT, NickName VARCHAR(255));
insert into g_customer_customerlist values(9, 'O''Brien');
)";

// Holds the steps the tests are built from: SetUp prepares tables and rewrites, Open runs a test's
// checks inside the modal window, and the static helpers read or press its controls. The checks
// run from the GUI queue while RunWindowModalByName blocks, so a lambda may capture locals by
// reference: Open does not return before the window is gone.
class DistributorsSellDetailTest : public ServicesWindowTest {
 protected:
  // The base fixture is set up first because db_, the rewrites and LogIn come from it. The login
  // comes last, once the user table it needs is filled; a test that wants another user calls As
  // again.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kTables);
    // The local config is a file under dir_, so a test works on its own config and not on that of
    // the machine.
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    // The procedure's rows and totals; the test checks what the window sends and shows.
    RewriteWhen("CALL SP_DISTRI_SALES_DETAIL_QUERY",
                "SELECT 31 AS TradeID, 2 AS SellCount, 1 AS TradeFrom, 7.5 AS UnitGoodsCost, 3 AS RcvTotal, "
                "'138' AS Tel");
    // Four totals in the order FormatTotals takes them. The figures need work before they can be
    // shown: '12.9' must appear as 12 and '1.23456' as 1.2346.
    RewriteWhen("@distri_selldetail_totalcount", "SELECT '12.9', '5', '-0.5', '1.23456'");
    // SQLite has no session variables, so the SET becomes a SELECT with the same named parameter.
    // The value is still bound, and the recorded request keeps the SET text that SwitchValues
    // looks for.
    RewriteWhen("SET @sta_sell_bzero_calcprofit", "SELECT :bZeroCalcProfit");
    As(1);
  }
  // The config database is closed while dir_ still exists, since members are destroyed after
  // TearDown.
  void TearDown() override {
    CloseLocalConfigDb();
    ServicesWindowTest::TearDown();
  }
  // Switches the user in the middle of a test. The login state is reset first, so nothing kept for
  // the previous user answers for the new one.
  void As(int uid) {
    BasicTools::ResetLoginState();
    LogIn(uid);
  }
  // Puts the switch's configuration row in the wanted state. The old row is deleted first, so
  // there are never two rows for the key; null inserts nothing and gives the missing-setting case.
  // The value is pasted into the SQL text, so pass plain literals without quotes.
  void Setting(const char* value) {
    db_.Exec("delete from g_cfg_sys where CfgKey='trade_stockout_bzerogoodscost_calcprofit'");
    if (value)
      db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_stockout_bzerogoodscost_calcprofit','") +
               value + "')");
  }
  // Opens the window modally and runs act inside its message loop. Windows left from an earlier
  // step are destroyed first, because the posted task takes the first open window for the new one.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
    // Posted before the modal call, because that call blocks until the window closes; the task is
    // then picked up by the modal loop.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      if (!w || GetWindowRegistryName(w) != "DistributorsSellDetail") {
        ADD_FAILURE() << "DistributorsSellDetail is not open";
        return;
      }
      // The handle is taken before act runs, since act may close the window and leave w dangling;
      // IsWindow then decides whether a close is still needed.
      const win::HWND h = w->hwnd();
      act(w);
      // Posted rather than sent, so the window closes after this task has returned. Without it the
      // modal loop would not end and the test would hang.
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    RunWindowModalByName("DistributorsSellDetail", nullptr, nullptr, nullptr);
  }
  // Returns the option values in the order the list shows them, so a test checks the sorting as
  // well as the choice of shops.
  static std::vector<std::wstring> ShopOptions(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& o : Find(w, L"#shopname").select_all(L"option")) out.push_back(o.get_attribute(L"value", L""));
    return out;
  }
  // Ticks the shops through their checked state instead of clicking each one, then pumps so that
  // pending messages are handled before the caller goes on.
  static void CheckAllShops(htmlayout::CCoolWindow* w) {
    for (element o : Find(w, L"#shopname").select_all(L"option")) o.set_state(htmlayout::STATE_CHECKED, 0);
    qvview::Pump();
  }
  static void Filter(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_filter")));
    qvview::Pump();
  }
  // The values the zero-cost SET statements bound, in order.
  std::vector<std::string> SwitchValues(std::size_t from) const {
    // The argument is a RequestCount taken earlier, so values bound before that point are left
    // out. Two queries with the switch off give {"0", "0"}; no SET at all gives an empty list,
    // which is how a refused query is recognised.
    std::vector<std::string> out;
    const std::vector<DtiRequest> all = Requests();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].sql.find("SET @sta_sell_bzero_calcprofit") != std::string::npos)
        for (const DtiUseValue& u : all[i].uses) out.push_back(std::to_string(u.value.i));
    return out;
  }

  TempDir dir_;
};

// Covers three logins. User 1 is tied to distributor 5 and cannot change it; users 4 and 8 start
// with no distributor and an empty shop list until they choose.
TEST_F(DistributorsSellDetailTest, ADistributorsLoginIsLockedAndOthersChooseFirst) {
  Open([&](htmlayout::CCoolWindow* w) {
    auto* d = dynamic_cast<CDistributorsSellDetailWindow*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->distributorId(), 5);
    EXPECT_TRUE(Find(w, L"#sel_distri").get_state(htmlayout::STATE_DISABLED));
    // Shop 13 is missing because it is blocked, and 21 because it belongs to distributor 6. Shop
    // 12 comes before 11, the reverse of both their ids and their OrderPos.
    EXPECT_EQ(ShopOptions(w), (std::vector<std::wstring>{L"12", L"11"}));
  });
  // User 8 has bDistribute 1 but DistributorID 0. It must behave like user 4 and be free to
  // choose, not be locked to a distributor 0.
  for (const int uid : {4, 8}) {
    SCOPED_TRACE(uid);
    As(uid);
    Open([&](htmlayout::CCoolWindow* w) {
      EXPECT_EQ(dynamic_cast<CDistributorsSellDetailWindow*>(w)->distributorId(), -1);
      EXPECT_FALSE(Find(w, L"#sel_distri").get_state(htmlayout::STATE_DISABLED));
      EXPECT_TRUE(ShopOptions(w).empty());
      // No shop: refused before anything is sent.
      const std::size_t at = RequestCount();
      // The expected box is registered before the click, because the box comes up while the click
      // is being handled.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"必须选择店铺!\n如果店铺列表为空，请先选择分销商，或检查分销权限");
      Filter(w);
      EXPECT_TRUE(SwitchValues(at).empty());
      // Choosing a distributor refills the shop list with its shops, here 21 alone for distributor
      // 6. Choosing 0 afterwards must empty it again, or the old distributor's shops could still
      // be queried.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_distri"), json::value(6)));
      qvview::Pump();
      EXPECT_EQ(ShopOptions(w), (std::vector<std::wstring>{L"21"}));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_distri"), json::value(0)));
      qvview::Pump();
      EXPECT_TRUE(ShopOptions(w).empty());
    });
  }
}

// Follows the switch from the settings row to the bound value, then checks the query parameters
// and the formatted totals of the same filter run.
TEST_F(DistributorsSellDetailTest, TheSwitchIsSentBeforeEachQueryAndTheTotalsShown) {
  struct Case {
    const char* setting;
    const char* sent;
  };
  // Of the three settings tried, just "1" turns the switch on; "2" and a missing row both send 0.
  for (const Case& c : {Case{"1", "1"}, Case{"2", "0"}, Case{nullptr, "0"}}) {
    SCOPED_TRACE(c.setting ? c.setting : "missing");
    Setting(c.setting);
    // The user logs in again after the settings row has changed, so a value kept since the login
    // in SetUp cannot answer for the new one.
    BasicTools::ResetLoginState();
    LogIn(1);
    Open([&](htmlayout::CCoolWindow* w) {
      CheckAllShops(w);
      const std::size_t at = RequestCount();
      Filter(w);
      // The second press shows that the switch goes out again with each query. A session variable
      // lives on one database connection, so an earlier SET says nothing about a later query on
      // another.
      Filter(w);
      EXPECT_EQ(SwitchValues(at), (std::vector<std::string>{c.sent, c.sent}));
      const auto* q = htmlayout::db_list_behavior::GetQueryParams(Find(w, L"#trade_sell_detail_list"));
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(q->statement, "distri_sell_detail_fiter");
      ASSERT_EQ(q->values.size(), 1u);
      // The shops the user ticked travel in the one query text.
      EXPECT_NE(q->values[0].to_string().find(L"shopid"), std::wstring::npos);
      EXPECT_EQ(GetCtrlText(w, "#all_count", L""), L"12");
      EXPECT_EQ(GetCtrlText(w, "#all_amont", L""), L"5.0000");
      EXPECT_EQ(GetCtrlText(w, "#all_real_amont", L""), L"1.2346");
    });
  }
  // A failed totals read keeps the figures shown.
  Setting(nullptr);
  // The first filter has to succeed so that there are figures to keep. The totals statement then
  // fails on the second, and the count must still read 12 rather than turn blank or 0.
  Open([&](htmlayout::CCoolWindow* w) {
    CheckAllShops(w);
    Filter(w);
    FailWhen("@distri_selldetail_totalcount");
    Filter(w);
    EXPECT_EQ(GetCtrlText(w, "#all_count", L""), L"12");
    // The empty text ends the forced failure before the window closes.
    FailWhen("");
  });
}

// Both business dates start as today's date: the page's "today" is no date the query
// could carry.
TEST_F(DistributorsSellDetailTest, BothBusinessDatesStartAsToday) {
  Open([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#bussiness_date_begin", L""), GetDateText(0));
    EXPECT_EQ(GetCtrlText(w, "#bussiness_date_end", L""), GetDateText(0));
  });
}

// Calls FormatTotals directly with texts, as the database returns them, to pin the rounding at its
// edges.
TEST_F(DistributorsSellDetailTest, TotalsRoundQuantitiesDownAndShowFourDecimals) {
  const distri_sell_detail::Totals t = distri_sell_detail::FormatTotals("12.9000", "5", "-0.5", "0.00005");
  EXPECT_EQ(t.count, L"12");
  EXPECT_EQ(t.amount, L"5.0000");
  // Rounding down means towards minus infinity: -0.5 becomes -1, where cutting off the decimals
  // would give 0. Amounts round to nearest instead, so 0.00005 becomes 0.0001.
  EXPECT_EQ(t.realCount, L"-1");
  EXPECT_EQ(t.realAmount, L"0.0001");
}

// Moves several fields away from their defaults, presses reset and checks what comes back. For a
// locked login the distributor must survive, and the shop list must still match it.
TEST_F(DistributorsSellDetailTest, ResetKeepsTheDistributorAndClearsTheRest) {
  Open([&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#edt_goodsname", L"杯");
    SetCtrlInt(w, "#peroidtime", 4);
    SetCtrlInt(w, "#containcancel", 2);
    SetCtrlText(w, "#bussiness_date_begin", L"2020-01-01");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_reset")));
    qvview::Pump();
    EXPECT_EQ(GetCtrlInt(w, "#sel_distri", 0), 5);
    EXPECT_EQ(ShopOptions(w), (std::vector<std::wstring>{L"12", L"11"}));
    EXPECT_EQ(GetCtrlText(w, "#edt_goodsname", L""), L"");
    // The selects go back to their own defaults, which are not all the same: 1 for the two changed
    // above and -1 for the class.
    EXPECT_EQ(GetCtrlInt(w, "#peroidtime", 0), 1);
    EXPECT_EQ(GetCtrlInt(w, "#containcancel", 0), 1);
    EXPECT_EQ(GetCtrlInt(w, "#select_class", 0), -1);
    EXPECT_EQ(GetCtrlText(w, "#bussiness_date_begin", L""), GetDateText(0));
    EXPECT_EQ(GetCtrlText(w, "#sp_goodsid", L""), L"0");
  });
}

// Each picker button reads "清除" while its choice holds and "..." again once cleared;
// the shown caption, not the button's value, is what the user goes by.
TEST_F(DistributorsSellDetailTest, PickerButtonsShowClearWhileAChoiceHolds) {
  StandInWindows standIns;
  // The callback answers for the customer picker by writing the id into the parameter block the
  // window passed. The window then finds the name itself; O'Brien has an apostrophe to show that
  // the lookup copes with one.
  standIns.Register("CrmCustomerListWindow", 1, [](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 9;
  });
  // The goods picker returns its choice through a pointer to a vector of ids stored under "data".
  // The map holds it as a const void pointer, hence the two casts.
  standIns.Register("GoodsSelectWindow", 1, [](const StandInRun&, void* param) {
    auto* p = static_cast<GoodsPickParams*>(param);
    static_cast<std::vector<int>*>(const_cast<void*>(p->at("data")))->push_back(7);
  });
  Open([&](htmlayout::CCoolWindow* w) {
    const auto press = [&](const wchar_t* sel) {
      EXPECT_TRUE(in::Click(Find(w, sel)));
      qvview::Pump();
    };
    press(L"#btn_select_customer");
    EXPECT_EQ(GetCtrlText(w, "#edt_customername", L""), L"O'Brien");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"清除");
    press(L"#btn_select_goodsno");
    EXPECT_EQ(GetCtrlText(w, "#edt_goodsno", L""), L"G-7");
    EXPECT_EQ(Find(w, L"#btn_select_goodsno").text(), L"清除");
    // The same button now clears, since a customer is held. The goods button must keep its
    // caption, as each picker tracks its own choice.
    press(L"#btn_select_customer");
    EXPECT_EQ(GetCtrlText(w, "#edt_customername", L""), L"");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"...");
    EXPECT_EQ(Find(w, L"#btn_select_goodsno").text(), L"清除") << "the goods choice is its own";
    EXPECT_TRUE(in::Click(Find(w, L"#btn_reset")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#btn_select_goodsno").text(), L"...");
  });
  // One run for the customer and one for the goods. The second customer press and the reset add
  // none.
  EXPECT_EQ(standIns.Runs().size(), 2u) << "a press that clears opens no picker";
}

// Checks the two things the export does to the list: codes become words, and columns hidden by
// field rights are dropped.
TEST_F(DistributorsSellDetailTest, CodesReadAsTextsAndHiddenColumnsStayOutOfTheExport) {
  EXPECT_EQ(distri_sell_detail::ExportCellText(L"TradeFrom", L"4"), L"Excel导入");
  EXPECT_EQ(distri_sell_detail::ExportCellText(L"TradeType", L"2"), L"批发业务");
  EXPECT_EQ(distri_sell_detail::ExportCellText(L"ConfirmStatus", L"1"), L"部分到账");
  EXPECT_EQ(distri_sell_detail::ExportCellText(L"bInvoice", L"1"), L"是");
  // A code without a text, here 9, is passed through as it stands, and so is a column that holds
  // no codes, such as SellCount.
  EXPECT_EQ(distri_sell_detail::ExportCellText(L"TradeType", L"9"), L"9");
  EXPECT_EQ(distri_sell_detail::ExportCellText(L"SellCount", L"1"), L"1");
  Open([&](htmlayout::CCoolWindow* w) {
    const element body = Find(w, L"body");
    EXPECT_TRUE(distri_sell_detail::RightsHiddenColumns(body).empty());
    // The right is read from the attribute's presence, so an empty value hides columns too. One
    // right can cover several: GoodsCost takes out the unit and the total cost, AllTotal the
    // received total and its average.
    body.set_attribute(L"distri_field_right_GoodsCost", L"");
    body.set_attribute(L"distri_field_right_AllTotal", L"");
    EXPECT_EQ(distri_sell_detail::RightsHiddenColumns(body),
              (std::vector<std::wstring>{L"UnitGoodsCost", L"TotalGoodsCost", L"RcvTotal", L"AvgRcvTotal"}));
  });
}

}  // namespace
}  // namespace qvtest
