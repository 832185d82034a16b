// The customer archive end to end on the private MariaDB with the demo data: opened by
// name, a net-name search with a quote, a saved group, a one-off condition from the
// builder, and the phone-view row that opening a customer leaves, also after a new number.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/localconfig/region_sync.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class CustomerArchivesOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    // The area shares one database: leave it as the demo data has it.
    ExecuteWithValues(s_, "DELETE FROM g_sys_seetellog WHERE Tel LIKE '1390571%'");
    ExecuteWithValues(s_, "UPDATE g_customer_customerlist SET bBlack=0 WHERE CustomerID=33101");
    ExecuteWithValues(s_, "UPDATE g_customer_customerlist SET Tel='13905710011' WHERE CustomerID=33112");
    ExecuteWithValues(s_, "DELETE FROM g_trade_goodslist WHERE TradeID IN (33101, 33102)");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_customerclass WHERE ClassID=33199");
    PickerOnServer::TearDown();
  }
  static std::wstring Total(CCoolWindow* w) { return GetCtrlText(w, "#total_count"); }
  std::wstring Count(const std::string& where) {
    return qv::Utf8ToWide(
        Column("SELECT COUNT(DISTINCT cc.CustomerID) FROM g_customer_customerlist cc " + where).at(0));
  }
};

TEST_F(CustomerArchivesOnServer, SearchesGroupsConditionsAndThePhoneViewRow) {
  Run("CrmCustomerArchivesWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Total(w), Count(""));
    // A quote in a net name is found by a bound prefix.
    in::ChooseOption(Find(w, L"#search_cause"), json::value(1));
    SetCtrlText(w, "#search_item", L"O'Neil");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_TRUE(Find(w, L"#customer_list tr[rec_id='33101']"));
    SetCtrlText(w, "#search_item", L"100%");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_TRUE(Find(w, L"#customer_list tr[rec_id='33102']"));
    EXPECT_EQ(Total(w), L"1");

    // The demo group 浙江客户 lists the customers of its saved rows.
    in::PickOption(Find(w, L"#wgt_class option[value='33101']"));
    EXPECT_EQ(Total(w), Count("WHERE cc.Province='浙江省'"));
    EXPECT_TRUE(Find(w, L"#customer_list tr[rec_id='33156']"));

    // A one-off condition from the builder: bought five times or more.
    InActiveDialog("CrmAdvancedSearchWindow", [](CCoolWindow* d) {
      in::Click(Find(d, L"#btn_clear"));
      in::Click(Find(d, L"#btn_add_trade_count"));
      Find(d, L"#search_list input[key='value']").set_value_text(L"5");
      in::Click(Find(d, L"#btn_save"));
    });
    in::Click(Find(w, L"#btn_advanced_search"));
    qvview::Pump();
    EXPECT_EQ(Total(w), Count("WHERE cc.TradeCount>=5"));
    EXPECT_TRUE(Find(w, L"#customer_list tr[rec_id='33106']"));

    // Opening a customer: the editor shows it, the number seen is logged.
    element row = Find(w, L"#customer_list tr[rec_id='33106']");
    ASSERT_TRUE(row);
    in::Click(row);
    std::wstring tel;
    in::DoubleClick(row);
    InActiveDialog("CrmCustomerDetailWindow", [&](CCoolWindow* d) { tel = GetCtrlText(d, "[field='Tel']"); });
    qvview::Pump();
    EXPECT_EQ(tel, L"13905710005");
  });
  EXPECT_EQ(Column("SELECT CONCAT(modual, '|', Tel) FROM g_sys_seetellog WHERE Tel='13905710005'"),
            std::vector<std::string>{"客户档案点击修改|13905710005"});
}

// The builder's choice rows offer the server's rows: provinces (and a province's
// cities), customer labels, shops, and goods classes with sub-classes under their
// father. A province and a label chosen list exactly those customers; two shops ticked
// in one condition list the buyers of either.
TEST_F(CustomerArchivesOnServer, TheBuildersChoiceRowsOfferTheServersRows) {
  const std::string firstProvince = Column("SELECT ProvinceName FROM province ORDER BY ProvinceID LIMIT 1").at(0);
  const int provinceId = IntColumn("SELECT ProvinceID FROM province WHERE ProvinceName='浙江省'").at(0);
  const std::string aCity =
      Column("SELECT CityName FROM city WHERE ProvinceID=" + std::to_string(provinceId) + " ORDER BY CityID LIMIT 1")
          .at(0);
  const std::string aCityId =
      Column("SELECT CityID FROM city WHERE ProvinceID=" + std::to_string(provinceId) + " ORDER BY CityID LIMIT 1")
          .at(0);
  const std::vector<int> subClass =
      IntColumn("SELECT c.ClassID FROM g_goods_goodsclass c JOIN g_goods_goodsclass f ON f.ClassID=c.FatherID LIMIT 1");
  Run("CrmCustomerArchivesWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    InActiveDialog("CrmAdvancedSearchWindow", [&](CCoolWindow* d) {
      in::Click(Find(d, L"#btn_clear"));
      for (const wchar_t* b : {L"#btn_add_province_city", L"#btn_add_customer_flag", L"#btn_add_shop_list",
                               L"#btn_add_buy_goods_type"})
        in::Click(Find(d, b));
      qvview::Pump();
      const element province = Find(d, L"#search_list [province_list]");
      ASSERT_TRUE(province);
      EXPECT_EQ(province.select_all(L"option").size(),
                1u + static_cast<std::size_t>(IntColumn("SELECT COUNT(*) FROM province").at(0)));
      EXPECT_EQ(qv::WideToUtf8(province.find_first(L"popup > option:nth-child(2)").text()), firstProvince);
      ASSERT_TRUE(in::ChooseOption(province, json::value(provinceId)));
      qvview::Pump();
      const element city = Find(d, L"#search_list [city_list]");
      EXPECT_EQ(qv::WideToUtf8(city.find_first(L"popup > option").text()), "全部");
      EXPECT_EQ(city.select_all(L"option").size(),
                1u + IntColumn("SELECT COUNT(*) FROM city WHERE ProvinceID=" + std::to_string(provinceId)).at(0));
      EXPECT_TRUE(city.find_first((L"option[value='" + qv::Utf8ToWide(aCityId) + L"']").c_str())) << aCity;
      const element label = Find(d, L"#search_list tr[source_btn='btn_add_customer_flag'] widget");
      ASSERT_TRUE(label.find_first(L"option[value='33104']"));
      ASSERT_TRUE(in::ChooseOption(label, json::value(33104)));
      EXPECT_TRUE(Find(d, L"#search_list tr[source_btn='btn_add_shop_list'] option[value='1']"));
      if (!subClass.empty()) {
        const element classes = Find(d, L"#search_list tr[source_btn='btn_add_buy_goods_type'] widget");
        const element sub = classes.find_first((L"option[value='" + std::to_wstring(subClass[0]) + L"']").c_str());
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub.parent().tag(), L"option") << "a sub-class sits under its father";
      }
      // Only the province and the label are kept as conditions.
      for (const wchar_t* kind : {L"btn_add_shop_list", L"btn_add_buy_goods_type"})
        in::Click(Find(d, (std::wstring(L"#search_list tr[source_btn='") + kind + L"'] button[action='del']").c_str()));
      in::Click(Find(d, L"#btn_save"));
    });
    in::Click(Find(w, L"#btn_advanced_search"));
    qvview::Pump();
    EXPECT_EQ(Total(w), Count("WHERE cc.Province='浙江省' AND cc.ClassID=33104"));

    // Two shops ticked in one condition: the buyers of either.
    InActiveDialog("CrmAdvancedSearchWindow", [&](CCoolWindow* d) {
      in::Click(Find(d, L"#btn_clear"));
      in::Click(Find(d, L"#btn_add_shop_list"));
      const element shops = Find(d, L"#search_list #shop_list");
      ASSERT_TRUE(in::Click(shops));
      for (const wchar_t* id : {L"1", L"2"})
        ASSERT_TRUE(in::Click(shops.find_first((std::wstring(L"option[value='") + id + L"']").c_str())));
      qvview::Pump();
      in::Click(Find(d, L"#btn_save"));
    });
    in::Click(Find(w, L"#btn_advanced_search"));
    qvview::Pump();
    EXPECT_EQ(Total(w), Count("JOIN g_trade_tradelist tt ON tt.CustomerID=cc.CustomerID WHERE tt.ShopID IN (1,2)"));
    EXPECT_NE(Total(w), L"0");
  });
}

// A number changed in the real editor: the archive's row shows the saved customer, and
// the viewing log names the new number beside the one that was shown.
TEST_F(CustomerArchivesOnServer, ASavedNewNumberShowsInItsRowAndIsLogged) {
  Run("CrmCustomerArchivesWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    in::ChooseOption(Find(w, L"#search_cause"), json::value(1));
    SetCtrlText(w, "#search_item", L"archive_buyer_012");
    in::Click(Find(w, L"#btn_search"));
    element row = Find(w, L"#customer_list tr[rec_id='33112']");
    ASSERT_TRUE(row);
    in::Click(row);
    InActiveDialog("CrmCustomerDetailWindow", [&](CCoolWindow* d) {
      SetCtrlText(d, "[field='Tel']", L"13905710099");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
      in::Click(Find(d, L"#btn_save"));
    });
    in::DoubleClick(row);
    qvview::Pump();
    const element saved = Find(w, L"#customer_list tr[rec_id='33112']");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.get_attribute(L"data-Tel", L""), L"13905710099");
  });
  EXPECT_EQ(Column("SELECT Tel FROM g_customer_customerlist WHERE CustomerID=33112"),
            std::vector<std::string>{"13905710099"});
  EXPECT_EQ(Column("SELECT CONCAT(modual, '|', Tel) FROM g_sys_seetellog WHERE Tel='13905710011'"),
            std::vector<std::string>{"客户档案修改(新)13905710099|13905710011"});
}

// The blacklist and group statements join the orders and their goods lines: a customer
// with two orders of several lines is still one row, and the count says what the list
// holds. Customer 33101 is blacklisted for the case, and goods lines are added to his
// orders; both go again at the end.
TEST_F(CustomerArchivesOnServer, BlacklistAndGroupsListEachCustomerOnceWithTheirCount) {
  ExecuteWithValues(s_, "UPDATE g_customer_customerlist SET bBlack=1 WHERE CustomerID=33101");
  ExecuteWithValues(s_,
                    "INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice) VALUES "
                    "(33101, 1, 1, 1, 10), (33101, 1, 2, 1, 10), (33101, 2, 4, 1, 10), (33102, 1, 1, 2, 10)");
  ExecuteWithValues(
      s_,
      "INSERT INTO g_cfg_customerclass (ClassID, TreeFlag, ClassName, statement, data) VALUES "
      R"((33199, 0, '买过货品1', '', '{"0":"{\\"source_btn\\":\\"btn_add_buy_number_goods\\",\\"goodsid\\":1}","max":1}'))");
  const auto expectListed = [&](CCoolWindow* w, const std::string& idsSql, const char* what) {
    SCOPED_TRACE(what);
    const std::vector<int> expected = IntColumn(idsSql);
    const std::vector<int> shown = Ids(Find(w, L"#customer_list"));
    EXPECT_EQ(Total(w), std::to_wstring(expected.size()));
    const std::size_t page = std::min<std::size_t>(expected.size(), 30);
    EXPECT_EQ(shown, std::vector<int>(expected.begin(), expected.begin() + page));
  };
  Run("CrmCustomerArchivesWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    in::Click(Find(w, L"#left_panel .strip > div[panel='flag']"));
    in::PickOption(Find(w, L"#wgt_flag option[value='33104']"));
    expectListed(
        w, "SELECT CustomerID FROM g_customer_customerlist WHERE ClassID=33104 ORDER BY CustomerID DESC",
        "VIP客户");
    in::Click(Find(w, L"#left_panel .strip > div[panel='filter']"));
    struct Black {
      int choice;
      const char* where;
    };
    for (const Black& b : {Black{1, "bBlack=1"}, Black{2, "bBlack=2"}, Black{0, "bBlack<>0"}}) {
      in::ChooseOption(Find(w, L"#sel_cat"), json::value(b.choice));
      in::Click(Find(w, L"#btn_sort"));
      qvview::Pump();
      expectListed(w,
                   std::string("SELECT CustomerID FROM g_customer_customerlist WHERE ") + b.where +
                       " ORDER BY CustomerID DESC",
                   b.where);
    }
    in::Click(Find(w, L"#left_panel .strip > div[panel='class']"));
    in::PickOption(Find(w, L"#wgt_class option[value='33102']"));
    expectListed(
        w, "SELECT CustomerID FROM g_customer_customerlist WHERE TradeCount>=3 ORDER BY CustomerID DESC",
        "常购客户");
    in::PickOption(Find(w, L"#wgt_class option[value='33199']"));
    expectListed(w,
                 "SELECT DISTINCT tt.CustomerID FROM g_trade_tradelist tt JOIN g_trade_goodslist tg ON "
                 "tg.TradeID=tt.TradeID JOIN g_customer_customerlist cc ON cc.CustomerID=tt.CustomerID "
                 "WHERE tg.GoodsID=1 ORDER BY tt.CustomerID DESC",
                 "买过货品1");
    EXPECT_TRUE(Find(w, L"#customer_list tr[rec_id='33101']"));
    // A group without rows is every customer.
    in::PickOption(Find(w, L"#wgt_class option[value='33103']"));
    expectListed(w, "SELECT CustomerID FROM g_customer_customerlist ORDER BY CustomerID DESC",
                 "未设条件的分组");
  });
}

// One customer's completed orders: another customer's number finds nothing, a number
// holding "_" is found whole, and a double-click hands the order back.
TEST_F(CustomerArchivesOnServer, OrderHistoryKeepsToItsCustomer) {
  json::value map = json::value::make_map();
  map.set_item("CustomerID", json::value(33101));
  map.set_item("TradeID", json::value(0));
  const int result = Run("CrmCustomerTradeListWindow", &map, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Total(w), L"1");  // the shipped order is not completed
    struct Case {
      int cause;
      const wchar_t* text;
      const wchar_t* total;
    };
    for (const Case& c : {Case{1, L"KH33103", L"0"}, Case{1, L" KH_33101 ", L"1"}, Case{1, L"KH%", L"0"},
                          Case{2, L"x' or '1'='1", L"0"}}) {
      in::ChooseOption(Find(w, L"#search_cause"), json::value(c.cause));
      SetCtrlText(w, "#search_item", c.text);
      in::Click(Find(w, L"#btn_search"));
      EXPECT_EQ(Total(w), c.total) << qv::WideToUtf8(c.text);
      EXPECT_EQ(GetCtrlText(w, "#search_item"), L"");
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索内容！");
    in::Click(Find(w, L"#btn_search"));
    in::Click(Find(w, L"#btn_search_cancel"));
    element row = Find(w, L"#tb_list tr[rec_id='33101']");
    ASSERT_TRUE(row);
    in::Click(row);
    EXPECT_TRUE(Find(w, L"#goods_list"));
    DoubleClick(row);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(map.get_item("TradeID").get(0), 33101);
}

// The manual order window takes over the order chosen in the real history: the
// double-click must end the history with 1, or the form keeps the customer's own data.
TEST_F(CustomerArchivesOnServer, TheManualOrderWindowTakesOverTheOrderChosenInTheHistory) {
  SyncRegionTables();
  json::value map = json::value::make_map();
  map.set_item("type", json::value(0));
  map.set_item("customerid", json::value(16101));
  map.set_item("tradeid", json::value(0));
  bool chosen = false;
  std::wstring name, adr;
  Run("TradeManualWindow", &map, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(GetCtrlText(w, "#edt_customername", L""), L"钱手工");
    InActiveDialog("CrmCustomerTradeListWindow", [&](CCoolWindow* d) {
      const element row = Find(d, L"#tb_list tr[rec_id='16103']");
      ASSERT_TRUE(row);
      chosen = true;
      DoubleClick(row);
    });
    in::Click(Find(w, L"#btn_tradecount_info"));
    qvview::Pump();
    name = GetCtrlText(w, "#edt_customername", L"");
    adr = GetCtrlText(w, "#edt_adr", L"");
  });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(name, L"钱手工的同事");
  EXPECT_EQ(adr, L"文二路88号");
}

}  // namespace
}  // namespace qvtest
