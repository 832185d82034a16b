// The data mining window end to end on the private MariaDB with the demo data: with a
// 30-day condition (GROUP BY ... HAVING) the label batch and the new task's members are
// exactly the listed customers, also after a refused form; the real task dialog and
// label picker are driven. What a case changes is put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/input.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;

namespace qvtest {
namespace {

class DataMiningOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    for (const auto& [id, classId] : labels_)
      ExecuteWithValues(s_, "UPDATE g_customer_customerlist SET ClassID=:c WHERE CustomerID=:i", {classId, id});
    ExecuteWithValues(s_, "DELETE d FROM g_customer_marketingdetail d JOIN g_customer_marketing m USING(MarketingID) "
                          "WHERE m.MarketingName LIKE '服务端挖掘%'");
    ExecuteWithValues(s_, "DELETE FROM g_customer_marketing WHERE MarketingName LIKE '服务端挖掘%'");
    PickerOnServer::TearDown();
  }
  static std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  std::vector<std::pair<int, int>> labels_;
};

TEST_F(DataMiningOnServer, ThirtyDayConditionBatchesHitTheListedCustomers) {
  Run("CrmDataMiningWindow", nullptr,
                [&](CCoolWindow* w) {
                  ASSERT_TRUE(w);
                  const htmlayout::dom::element list = FindCtrl(w, "#customer_list");
                  ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#sel_page_size"), json::value(L"3000")));
                  SetCtrlText(w, "#total30_trade_count_edit", L"3");
                  in::Click(FindCtrl(w, "#btn_customer_filter"));
                  const std::vector<int> listed = Sorted(Ids(list));
                  ASSERT_GT(listed.size(), 3u);
                  EXPECT_EQ(GetCtrlInt(w, "#total_count"), static_cast<int>(listed.size()));
                  // The customers with three orders of the last 30 days, counted apart.
                  const std::vector<int> expected = IntColumn(
                      "SELECT tt.CustomerID FROM g_customer_customerlist cc JOIN g_trade_tradelist tt USING(CustomerID) "
                      "LEFT JOIN g_trade_goodslist tg USING(TradeID) WHERE DATEDIFF(NOW(), tt.TradeTime)<=30 "
                      "GROUP BY tt.CustomerID "
                      "HAVING COUNT(tt.TradeID)>=3 ORDER BY tt.CustomerID");
                  EXPECT_EQ(listed, expected);
                  for (int id : listed)
                    labels_.emplace_back(id, std::stoi(Column("SELECT ClassID FROM g_customer_customerlist WHERE "
                                                              "CustomerID=:p1", {id})
                                                           .at(0)));

                  // A refused form keeps the list; the label batch then reaches those customers.
                  SetCtrlText(w, "#total_consume_money_edit", L"1.2.3");
                  boxes_.ExpectMessageBox(win::IDOK).Text(L"累计消费输入不正确！");
                  in::Click(FindCtrl(w, "#btn_customer_filter"));
                  boxes_.ExpectMessageBox(win::IDYES);
                  InActiveDialog("CrmCustomerInfoModify", [](CCoolWindow* d) {
                    ASSERT_TRUE(in::ChooseOption(FindCtrl(d, "#sel_customer_flag"), json::value(33106)));
                    in::Click(FindCtrl(d, "#btn_save"));
                  });
                  in::Click(FindCtrl(w, "#btn_modify_customer_mark_batch"));
                  std::vector<int> labelled;
                  for (int id : IntColumn("SELECT CustomerID FROM g_customer_customerlist WHERE ClassID=33106 "
                                          "ORDER BY CustomerID"))
                    if (std::binary_search(listed.begin(), listed.end(), id)) labelled.push_back(id);
                  EXPECT_EQ(labelled, listed);
                  // Among the demo customers only listed ones differ from their demo label.
                  std::vector<int> changed;
                  for (const auto& [id, before] : labels_)
                    if (id >= 3170 && id <= 3369 && before != 33106) changed.push_back(id);
                  EXPECT_EQ(IntColumn("SELECT CustomerID FROM g_customer_customerlist WHERE CustomerID BETWEEN 3170 "
                                      "AND 3369 AND ClassID <> IF((CustomerID-3170)%10=3, 33104+((CustomerID-3170)%3), "
                                      "0) ORDER BY CustomerID"),
                            changed);

                  // The new task through its dialog: task and members are in the database.
                  boxes_.ExpectMessageBox(win::IDYES);
                  InActiveDialog("CrmAddMarketingWindow", [](CCoolWindow* d) {
                    SetCtrlText(d, "#edt_marketingname", L" 服务端挖掘任务 ");
                    SetCtrlText(d, "#tt_summary", L"三单以上");
                    in::Click(FindCtrl(d, "#btn_save"));
                  });
                  boxes_.ExpectMessageBox(win::IDOK).Text(L"添加至营销任务成功!");
                  in::Click(FindCtrl(w, "#btn_mark_market"));
                  EXPECT_EQ(Column("SELECT CONCAT(Summary, ':', CurStatus, ':', DATEDIFF(DeadLine, NOW())) FROM "
                                   "g_customer_marketing WHERE MarketingName='服务端挖掘任务'")
                                .at(0),
                            "三单以上:0:30");
                  EXPECT_EQ(IntColumn("SELECT d.CustomerID FROM g_customer_marketingdetail d JOIN g_customer_marketing "
                                      "m USING(MarketingID) WHERE m.MarketingName='服务端挖掘任务' ORDER BY CustomerID"),
                            listed);
                });
}

}  // namespace
}  // namespace qvtest
