// The data mining window end to end on the private MariaDB with the demo data: with a
// 30-day condition (GROUP BY ... HAVING) the label batch and the new task's members are
// exactly the listed customers, also after a refused form; the real task dialog and
// label picker are driven. Then a task from the filter through the task window's SMS
// start to its day-by-day analysis. What a case changes is put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/input.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;

namespace qvtest {
namespace {

// Each test drives the real windows and compares what they list with separate queries on the same
// database. Before a window changes customers, the test copies their old labels into labels_ or
// their marketing dates into stamps_, and TearDown writes these back and deletes the tasks by
// their name prefix. A new test must therefore record before it changes, and give its tasks the
// same prefix.
class DataMiningOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    // An empty stamp stands for a NULL date: the snapshot reads NULL as an empty string, and
    // NULLIF turns it back.
    for (const auto& [id, stamp] : stamps_)
      ExecuteWithValues(s_,
                        "UPDATE g_customer_customerlist SET MarketingDate=NULLIF(:d, '') WHERE CustomerID=:i",
                        {stamp, id});
    // Actions, analysis rows and members are found by joining to the task's name, so they have to
    // go before the task row itself; once that is deleted, nothing would match them.
    for (const char* t : {"g_customer_marketingaction", "g_marketing_analysis"})
      ExecuteWithValues(s_, std::string("DELETE a FROM ") + t +
                                " a JOIN g_customer_marketing m USING(MarketingID) "
                                "WHERE m.MarketingName LIKE '服务端挖掘%'");
    for (const auto& [id, classId] : labels_)
      ExecuteWithValues(s_, "UPDATE g_customer_customerlist SET ClassID=:c WHERE CustomerID=:i",
                        {classId, id});
    ExecuteWithValues(
        s_,
        "DELETE d FROM g_customer_marketingdetail d JOIN g_customer_marketing m USING(MarketingID) "
        "WHERE m.MarketingName LIKE '服务端挖掘%'");
    ExecuteWithValues(s_, "DELETE FROM g_customer_marketing WHERE MarketingName LIKE '服务端挖掘%'");
    // The base class comes last because the statements above still use s_.
    PickerOnServer::TearDown();
  }
  // The window lists customers in its own order, while the queries return them by id; sorting
  // makes the two comparable and is also what binary_search needs.
  static std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // Customer id and the ClassID held before the batch.
  std::vector<std::pair<int, int>> labels_;
  // Customer id and the earlier MarketingDate as text, empty for NULL.
  std::vector<std::pair<int, std::string>> stamps_;
  StandInWindows standIns_;
};

TEST_F(DataMiningOnServer, ThirtyDayConditionBatchesHitTheListedCustomers) {
  Run("CrmDataMiningWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    const htmlayout::dom::element list = FindCtrl(w, "#customer_list");
    // Ids reads the rows shown, so the page must be large enough for every match; the comparison
    // with the total count confirms it.
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#sel_page_size"), json::value(L"3000")));
    SetCtrlText(w, "#total30_trade_count_edit", L"3");
    in::Click(FindCtrl(w, "#btn_customer_filter"));
    const std::vector<int> listed = Sorted(Ids(list));
    // Keeps the later comparisons from passing on an empty or tiny list.
    ASSERT_GT(listed.size(), 3u);
    EXPECT_EQ(GetCtrlInt(w, "#total_count"), static_cast<int>(listed.size()));
    // The customers with three orders of the last 30 days, counted apart.
    const std::vector<int> expected = IntColumn(
        "SELECT tt.CustomerID FROM g_customer_customerlist cc JOIN g_trade_tradelist tt USING(CustomerID) "
        "LEFT JOIN g_trade_goodslist tg USING(TradeID) WHERE DATEDIFF(NOW(), tt.TradeTime)<=30 "
        "GROUP BY tt.CustomerID "
        "HAVING COUNT(tt.TradeID)>=3 ORDER BY tt.CustomerID");
    EXPECT_EQ(listed, expected);
    // This must run before the label batch, or the new label would be recorded as the old one.
    for (int id : listed)
      labels_.emplace_back(id, std::stoi(Column("SELECT ClassID FROM g_customer_customerlist WHERE "
                                                "CustomerID=:p1",
                                                {id})
                                             .at(0)));

    // A refused form keeps the list; the label batch then reaches those customers.
    SetCtrlText(w, "#total_consume_money_edit", L"1.2.3");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"累计消费输入不正确！");
    in::Click(FindCtrl(w, "#btn_customer_filter"));
    boxes_.ExpectMessageBox(win::IDYES);
    // The dialog's script is registered before the click that opens the dialog, as is the Yes for
    // the question.
    InActiveDialog("CrmCustomerInfoModify", [](CCoolWindow* d) {
      ASSERT_TRUE(in::ChooseOption(FindCtrl(d, "#sel_customer_flag"), json::value(33106)));
      in::Click(FindCtrl(d, "#btn_save"));
    });
    in::Click(FindCtrl(w, "#btn_modify_customer_mark_batch"));
    // Other customers may carry label 33106 already, so the query's result is narrowed to the
    // listed ones; equality then means that each of them got the label.
    std::vector<int> labelled;
    for (int id : IntColumn("SELECT CustomerID FROM g_customer_customerlist WHERE ClassID=33106 "
                            "ORDER BY CustomerID"))
      if (std::binary_search(listed.begin(), listed.end(), id)) labelled.push_back(id);
    EXPECT_EQ(labelled, listed);
    // Among the demo customers only listed ones differ from their demo label.
    std::vector<int> changed;
    // A listed customer who already had 33106 does not count as changed. The ids stay ascending
    // because labels_ was filled from the sorted list.
    for (const auto& [id, before] : labels_)
      if (id >= 3170 && id <= 3369 && before != 33106) changed.push_back(id);
    // The IF rebuilds the demo label from the id: an offset from 3170 ending in 3 gets 33104 plus
    // the offset modulo 3, any other gets 0. For 3173 the offset 3 gives 33104, for 3183 the
    // offset 13 gives 33105, and for 3193 the offset 23 gives 33106.
    EXPECT_EQ(IntColumn("SELECT CustomerID FROM g_customer_customerlist WHERE CustomerID BETWEEN 3170 "
                        "AND 3369 AND ClassID <> IF((CustomerID-3170)%10=3, 33104+((CustomerID-3170)%3), "
                        "0) ORDER BY CustomerID"),
              changed);

    // The new task through its dialog: task and members are in the database.
    boxes_.ExpectMessageBox(win::IDYES);
    InActiveDialog("CrmAddMarketingWindow", [](CCoolWindow* d) {
      // The name is typed with blanks around it and looked up below without them, so the leading
      // blank must not reach the table.
      SetCtrlText(d, "#edt_marketingname", L" 服务端挖掘任务 ");
      SetCtrlText(d, "#tt_summary", L"三单以上");
      in::Click(FindCtrl(d, "#btn_save"));
    });
    boxes_.ExpectMessageBox(win::IDOK).Text(L"添加至营销任务成功!");
    in::Click(FindCtrl(w, "#btn_mark_market"));
    // Reads summary, status and days to the deadline in one string: a new task has status 0 and
    // ends in 30 days.
    EXPECT_EQ(Column("SELECT CONCAT(Summary, ':', CurStatus, ':', DATEDIFF(DeadLine, NOW())) FROM "
                     "g_customer_marketing WHERE MarketingName='服务端挖掘任务'")
                  .at(0),
              "三单以上:0:30");
    EXPECT_EQ(IntColumn("SELECT d.CustomerID FROM g_customer_marketingdetail d JOIN g_customer_marketing "
                        "m USING(MarketingID) WHERE m.MarketingName='服务端挖掘任务' ORDER BY CustomerID"),
              listed);
  });
}

// The bought-class choice lists the demo's classes by name with sub-classes under their
// father; a father chosen lists the buyers of goods in it or in any class below it.
TEST_F(DataMiningOnServer, AChosenClassTakesItsSubClassesAlong) {
  // Takes class ids separated by commas and puts them straight into IN (...), so the text must not
  // be empty. DISTINCT gives a customer once however many matching goods were bought.
  const auto buyers = [&](const std::string& classes) {
    return IntColumn(
        "SELECT DISTINCT cc.CustomerID FROM g_customer_customerlist cc JOIN g_trade_tradelist tt USING(CustomerID) "
        "JOIN g_trade_goodslist tg ON tg.TradeID=tt.TradeID JOIN g_goods_goodsspec gs ON gs.SpecID=tg.SpecID "
        "JOIN g_goods_goodslist gg ON gg.GoodsID=gs.GoodsID WHERE gg.ClassID IN (" + classes +
        ") ORDER BY cc.CustomerID");
  };
  // A father whose sub-classes were bought from, so the nesting shows in the result.
  int father = 0;
  std::string subtree;
  for (int f : IntColumn("SELECT DISTINCT FatherID FROM g_goods_goodsclass WHERE FatherID>0 ORDER BY FatherID")) {
    // The recursion starts at the direct children and follows FatherID down to any depth; the
    // father itself is not in the result.
    const std::vector<int> below = IntColumn(
        "WITH RECURSIVE t AS (SELECT ClassID FROM g_goods_goodsclass WHERE FatherID=" + std::to_string(f) +
        " UNION ALL SELECT c.ClassID FROM g_goods_goodsclass c JOIN t ON c.FatherID=t.ClassID) SELECT ClassID FROM t");
    std::string list;
    // Each id brings a leading comma: 5 and 6 give ",5,6". Without its first character that is the
    // list for buyers, and with father 2 in front it becomes "2,5,6".
    for (int id : below) list += "," + std::to_string(id);
    // The empty test has to come first, since substr(1) throws on an empty string.
    if (!below.empty() && !buyers(list.substr(1)).empty()) {
      father = f;
      subtree = std::to_string(f) + list;
      break;
    }
  }
  ASSERT_GT(father, 0) << "the demo has no bought sub-class";
  const std::string name = Column("SELECT ClassName FROM g_goods_goodsclass WHERE ClassID=:p1", {father}).at(0);
  Run("CrmDataMiningWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#sel_page_size"), json::value(L"3000")));
    const htmlayout::dom::element classes = FindCtrl(w, "#buy_select_class");
    const htmlayout::dom::element option =
        classes.find_first((L"option[value='" + std::to_wstring(father) + L"']").c_str());
    ASSERT_TRUE(option);
    // Compares just the start, in UTF-8 bytes, so further text after the name does no harm.
    EXPECT_EQ(qv::WideToUtf8(option.text()).substr(0, name.size()), name) << "the name, not the father's id";
    EXPECT_TRUE(option.find_first(L"option")) << "its sub-classes sit under it";
    ASSERT_TRUE(in::ChooseOption(classes, json::value(father)));
    in::Click(FindCtrl(w, "#btn_customer_filter"));
    EXPECT_EQ(Sorted(Ids(FindCtrl(w, "#customer_list"))), buyers(subtree));
  });
}

TEST_F(DataMiningOnServer, AFilteredTaskIsStartedBySmsAndAnalysedDayByDay) {
  // Declared outside the callback because the checks after the window has closed still need it.
  std::vector<int> listed;
  Run("CrmDataMiningWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    ASSERT_TRUE(in::ChooseOption(FindCtrl(w, "#sel_page_size"), json::value(L"3000")));
    SetCtrlText(w, "#total30_trade_count_edit", L"2");
    in::Click(FindCtrl(w, "#btn_customer_filter"));
    listed = Sorted(Ids(FindCtrl(w, "#customer_list")));
    boxes_.ExpectMessageBox(win::IDYES);
    InActiveDialog("CrmAddMarketingWindow", [](CCoolWindow* d) {
      SetCtrlText(d, "#edt_marketingname", L"服务端挖掘短信");
      in::Click(FindCtrl(d, "#btn_save"));
    });
    boxes_.ExpectMessageBox(win::IDOK).Text(L"添加至营销任务成功!");
    in::Click(FindCtrl(w, "#btn_mark_market"));
  });
  ASSERT_GT(listed.size(), 3u);
  const std::vector<int> task =
      IntColumn("SELECT MarketingID FROM g_customer_marketing WHERE MarketingName='服务端挖掘短信'");
  // Exactly one task may carry the name, as its id is used in all that follows.
  ASSERT_EQ(task.size(), 1u);
  EXPECT_EQ(IntColumn("SELECT CustomerID FROM g_customer_marketingdetail WHERE MarketingID=" +
                      std::to_string(task[0]) + " ORDER BY CustomerID"),
            listed);
  // Snapshot taken before the SMS start stamps the customers. It covers the task's members and
  // anyone else who already has a date. Each row is split at the first bar, so "3171|" becomes
  // 3171 with an empty stamp.
  for (const std::string& row :
       Column("SELECT CONCAT(CustomerID, '|', IFNULL(MarketingDate, '')) FROM "
              "g_customer_customerlist WHERE MarketingDate IS NOT NULL OR CustomerID IN "
              "(SELECT CustomerID FROM g_customer_marketingdetail WHERE MarketingID=" +
              std::to_string(task[0]) + ")"))
    stamps_.emplace_back(std::stoi(row.substr(0, row.find('|'))), row.substr(row.find('|') + 1));

  // The SMS window's own run is its own case; here it reports the batch sent.
  int smsTask = 0;
  standIns_.Register("SmsSendMarketingWindow", 1,
                     [&](const StandInRun&, void* p) { smsTask = *static_cast<int*>(p); });
  Run("DataMarketingTaskWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    const htmlayout::dom::element node =
        w->root().find_first((L"#sel_task option[value='" + std::to_wstring(task[0]) + L"']").c_str());
    ASSERT_TRUE(node);
    ASSERT_TRUE(in::PickOption(node));
    EXPECT_EQ(GetCtrlInt(w, "#total_count"), static_cast<int>(listed.size()));
    SetCtrlText(w, "#edt_remark", L"服务端短信");
    in::Click(FindCtrl(w, "#btn_save"));
    EXPECT_EQ(smsTask, task[0]);
    EXPECT_EQ(w->root().select_all(L"#tb_action tr[rec_id]").size(), 1u);
  });
  const std::string id = std::to_string(task[0]);
  // The start leaves a single action for the whole task, under customer 0, not one per member.
  EXPECT_EQ(
      Column("SELECT CONCAT(CustomerID, ':', ActionType, ':', Remark) FROM g_customer_marketingaction WHERE "
             "MarketingID=" +
             id),
      (std::vector<std::string>{"0:2:服务端短信"}));
  // The five minutes allow for the time the test itself takes. A member without a date drops out
  // of the result, so equality shows that all were stamped.
  EXPECT_EQ(
      IntColumn("SELECT cc.CustomerID FROM g_customer_customerlist cc JOIN g_customer_marketingdetail d "
                "USING(CustomerID) WHERE d.MarketingID=" +
                id +
                " AND TIMESTAMPDIFF(MINUTE, cc.MarketingDate, "
                "NOW()) < 5 ORDER BY cc.CustomerID"),
      listed);

  // Three days later: the analysis stores the three finished days.
  ExecuteWithValues(
      s_,
      "UPDATE g_customer_marketingaction SET ActionTime=DATE_SUB(ActionTime, INTERVAL 3 DAY) WHERE "
      "MarketingID=:m",
      {task[0]});
  // The window gets a pointer to this copy and should come up with that task selected.
  int analysed = task[0];
  boxes_.ExpectMessageBox(win::IDOK).Text(L"分析完成!");
  Run("MarketingAnalysisWindow", &analysed, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(GetCtrlInt(w, "#sel_marketing", 0), task[0]);
    in::Click(FindCtrl(w, "#btn_save"));
  });

  // With the action moved back three days, the days three, two and one day ago are complete and
  // today is not, which makes three rows.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_marketing_analysis WHERE MarketingID=" + id),
            (std::vector<std::string>{"3"}));
  // The task remembers yesterday as the last day analysed.
  EXPECT_EQ(Column("SELECT DATEDIFF(NOW(), HistoryDate) FROM g_customer_marketing WHERE MarketingID=" + id),
            (std::vector<std::string>{"1"}));
}

}  // namespace
}  // namespace qvtest
