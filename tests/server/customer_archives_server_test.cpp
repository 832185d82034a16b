// The customer archive end to end on the private MariaDB with the demo data: opened by
// name, a net-name search with a quote, a saved group, a one-off condition from the
// builder, and the phone-view row that opening a customer leaves.
#include <gtest/gtest.h>

#include <string>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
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

}  // namespace
}  // namespace qvtest
