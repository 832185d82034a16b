// The customer editor and the archive's batch label end to end on the private MariaDB
// with the demo data: money booked while the editor is open survives its save, an edit
// reads back, a new customer takes a note, three marked rows take one label.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/stand_in_windows.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::CCoolWindow;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class CustomerDetailOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    standIns_.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
      auto* p = static_cast<json::value*>(param);
      standIns_.SetResult("FeedBackWindow", answers_.empty() ? 2 : 1);
      if (answers_.empty()) return;
      p->set_item("feedback", answers_.front());
      answers_.pop_front();
    });
  }
  void TearDown() override {
    // The area shares one database: leave it as the demo data has it.
    ExecuteWithValues(s_, "DELETE FROM g_note_list WHERE TargetID IN (SELECT CustomerID FROM g_customer_customerlist "
                          "WHERE NickName='服务端新客户')");
    ExecuteWithValues(s_, "DELETE FROM g_customer_customerlist WHERE NickName='服务端新客户'");
    ExecuteWithValues(s_,
                      "UPDATE g_customer_customerlist SET Balance=0, Tel='13905713301', Province='江苏省', "
                      "city='南京市', Town='鼓楼区', ClassID=0, UserDefineField5='' WHERE CustomerID=33301");
    ExecuteWithValues(s_, "UPDATE g_customer_customerlist SET ClassID=0 WHERE CustomerID IN (33302, 33303, 33304)");
    PickerOnServer::TearDown();
  }
  std::string One(const std::string& sql) { return Column(sql).at(0); }

  StandInWindows standIns_;
  std::deque<json::value> answers_;
};

TEST_F(CustomerDetailOnServer, AnEditKeepsMoneyBookedMeanwhileAndReadsBack) {
  int id = 33301;
  const int result = Run("CrmCustomerDetailWindow", &id, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(GetCtrlText(w, "[field='NickName']"), L"周明介绍的朋友");
    EXPECT_EQ(GetCtrlText(w, "#recommend_customername_edit"), L"周明");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"清除推荐人");
    // A recharge is booked while the editor is open.
    ExecuteWithValues(s_, "UPDATE g_customer_customerlist SET Balance=Balance+66 WHERE CustomerID=33301");
    SetCtrlText(w, "[field='Tel']", L"13905719999");
    SetCtrlText(w, "#district_dropdown", L"玄武区");
    in::ChooseOption(Find(w, L"#sel_customer_flag"), json::value(33105));
    SetCtrlText(w, "#sel_udf_105", L"五月");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(One("SELECT CONCAT(CAST(Balance AS SIGNED), '|', Tel, '|', Province, '|', city, '|', Town, '|', ClassID, "
                "'|', UserDefineField5, '|', RecommenderID) FROM g_customer_customerlist WHERE CustomerID=33301"),
            "66|13905719999|江苏省|南京市|玄武区|33105|五月|33300");
}

TEST_F(CustomerDetailOnServer, ANewCustomerThenTakesANote) {
  Run("CrmCustomerDetailWindow", nullptr, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Find(w, L"#wp_noteinfo").get_attribute(L"style", L""), L"display:none");
    SetCtrlText(w, "[field='NickName']", L"服务端新客户");
    SetCtrlText(w, "[field='CustomerName']", L"冯新");
    SetCtrlText(w, "#edit_score", L"12.5");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  int id = std::stoi(One("SELECT CustomerID FROM g_customer_customerlist WHERE NickName='服务端新客户'"));
  EXPECT_EQ(One("SELECT CONCAT(CustomerName, '|', ScoreTotal, '|', Province, '|', Balance) FROM g_customer_customerlist "
                "WHERE CustomerID=" + std::to_string(id)),
            "冯新|12.5000||0.0000");
  Run("CrmCustomerDetailWindow", &id, [&](CCoolWindow* w) {
    ASSERT_TRUE(w);
    in::Click(Find(w, L"#wp_noteinfo"));
    answers_ = {json::value(L"首单客户，送试饮装")};
    in::Click(Find(w, L"#btn_add_note"));
    EXPECT_NE(Find(w, L"#all_customer_notes").text().find(L"首单客户"), std::wstring::npos);
  });
  EXPECT_EQ(One("SELECT CONCAT(NoteType, '|', NoteInfo) FROM g_note_list WHERE TargetID=" + std::to_string(id)),
            "0|首单客户，送试饮装");
}

// The label goes to the three marked rows; a refusal by the server is told as the
// database's, not the network's, and changes none; a lost reply is read back.
TEST_F(CustomerDetailOnServer, TheBatchLabelReachesTheThreeMarkedRows) {
  struct Case {
    const char* what;
    const char* trigger;  // set: the server refuses the update
    bool lost;            // the update's reply is lost after it ran
    const wchar_t* told;
    std::vector<int> labelled;
  } cases[] = {
      {"stored", nullptr, false, L"修改成功!", {33302, 33303, 33304}},
      {"refused",
       "CREATE TRIGGER qv_test_no_label BEFORE UPDATE ON g_customer_customerlist FOR EACH ROW "
       "BEGIN IF NEW.CustomerID = 33303 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '不许'; END IF; END",
       false,
       L"数据库操作失败",
       {}},
      {"reply lost", nullptr, true, L"网络中断，已重新连接并核对：修改成功!", {33302, 33303, 33304}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExecuteWithValues(
        s_, "UPDATE g_customer_customerlist SET ClassID=0 WHERE CustomerID IN (33302, 33303, 33304)");
    if (c.trigger) ExecuteWithValues(s_, c.trigger);
    std::unique_ptr<LostCommitSession> lost;
    if (c.lost) lost = std::make_unique<LostCommitSession>(&s_, true);
    Run("CrmCustomerArchivesWindow", nullptr, [&](CCoolWindow* w) {
      ASSERT_TRUE(w);
      // Later demo customers have higher ids: the three need more than the first 30 rows.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
      qvview::Pump();
      for (int id : {33302, 33303, 33304}) {
        const element row = Find(w, (L"#customer_list tr[rec_id='" + std::to_wstring(id) + L"']").c_str());
        ASSERT_TRUE(row) << id;
        row.set_attribute(L"check", L"1");
      }
      answers_ = {json::value(33106)};
      if (lost) lost->ArmOn("set ClassID = ");
      boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      const element item = Find(w, L"#customer_modify_classname");
      item.send_event(htmlayout::MENU_ITEM_CLICK, 0, item);
      qvview::Pump();
      if (lost) {
        EXPECT_TRUE(lost->Dropped());
      }
    });
    lost.reset();
    if (c.trigger) ExecuteWithValues(s_, "DROP TRIGGER qv_test_no_label");
    EXPECT_EQ(
        IntColumn("SELECT CustomerID FROM g_customer_customerlist WHERE ClassID=33106 AND CustomerID>=33300 "
                  "ORDER BY CustomerID"),
        c.labelled);
  }
}

}  // namespace
}  // namespace qvtest
