// The customer archive end to end on the private MariaDB with the demo data: opened by
// name, a net-name search with a quote, a saved group, a one-off condition from the
// builder, and the phone-view row that opening a customer leaves.
#include <gtest/gtest.h>

#include <string>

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
    PickerOnServer::TearDown();
  }
  static std::wstring Total(CCoolWindow* w) { return GetCtrlText(w, "#total_count"); }
  std::wstring Count(const std::string& where) {
    return qv::Utf8ToWide(Column("SELECT COUNT(DISTINCT cc.CustomerID) FROM g_customer_customerlist cc " + where).at(0));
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

    // Opening a customer: the editor is not there yet, the number seen is logged.
    element row = Find(w, L"#customer_list tr[rec_id='33106']");
    ASSERT_TRUE(row);
    in::Click(row);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
    in::DoubleClick(row);
  });
  EXPECT_EQ(Column("SELECT CONCAT(modual, '|', Tel) FROM g_sys_seetellog WHERE Tel='13905710005'"),
            std::vector<std::string>{"客户档案点击修改|13905710005"});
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
  EXPECT_EQ(adr, L"浙江省杭州市西湖区文二路88号");
}

}  // namespace
}  // namespace qvtest
