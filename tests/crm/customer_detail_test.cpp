// The customer editor over the dti test peer: the field checks with their focus, the
// nick-name checks, a form write the server refuses (nothing kept, no success told),
// the address step in the same transaction, the balance kept out of an edit, notes.
#include <deque>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/pickers.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Each test opens the editor through Run, with a null parameter for a new customer or a pointer to
// a CustomerID for a stored one. It works on the form inside the callback, then compares the
// window result and the tables once Run is back. A result of 1 goes with a stored save.
class CustomerDetailTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The rows differ so that a mix-up shows: customer 1 has a full address and a balance of 50
    // while customer 2 has neither, field 102 is in use and 103 is not, and tea_lover has two
    // ratings against one for O'Neil. The apostrophe in O'Neil also makes a name that breaks SQL
    // if it is pasted in unescaped.
    db_.Exec(R"(
      drop table if exists g_note_list;
      drop table if exists g_customer_customerlist;
      drop table if exists g_cfg_customerclass;
      drop table if exists g_cfg_user_defined_field;
      drop table if exists g_cfg_udf_option_value;
      drop table if exists g_sta_comment;
      drop table if exists g_sys_userlist;
      create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255));
      insert into g_sys_userlist values (3, '张敏');
      create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, ClassID INT DEFAULT 0, Adr VARCHAR(255) DEFAULT '',
        age VARCHAR(255) DEFAULT '', Balance DECIMAL DEFAULT 0, bBlack TINYINT DEFAULT 0, BirthDay INT DEFAULT 0,
        city VARCHAR(255) DEFAULT '', CustomerName VARCHAR(255) DEFAULT '', EMail VARCHAR(255) DEFAULT '',
        LastTradeDate DATETIME, NickName VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '',
        QQ VARCHAR(255) DEFAULT '', RegTime DATETIME, sex VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '',
        Town VARCHAR(255) DEFAULT '', TradeCount DECIMAL DEFAULT 0, TradeTotal DECIMAL DEFAULT 0,
        UserDefineField1 VARCHAR(255) DEFAULT '', UserDefineField2 VARCHAR(255) DEFAULT '',
        UserDefineField3 VARCHAR(255) DEFAULT '', UserDefineField4 VARCHAR(255) DEFAULT '',
        UserDefineField5 VARCHAR(255) DEFAULT '', UserDefineField6 VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '',
        Zip VARCHAR(255) DEFAULT '', PowerID INT DEFAULT 0, ScoreTotal DECIMAL DEFAULT 0, CreditAmount DECIMAL DEFAULT 0,
        RecommenderID INT DEFAULT 0, RebateCoefficient DECIMAL DEFAULT 0);
      create table g_cfg_customerclass(ClassID INTEGER PRIMARY KEY, ClassName VARCHAR(255), data TEXT,
        statement TEXT, TreeFlag INT DEFAULT 0);
      create table g_cfg_customerpower(PowerID INTEGER PRIMARY KEY, PowerName VARCHAR(255));
      create table g_cfg_user_defined_field(UdfID INT, bUsed INT, UdfClass INT, UdfName VARCHAR(255));
      create table g_cfg_udf_option_value(OptionValueID INTEGER PRIMARY KEY, UdfID INT, OptionValue VARCHAR(255));
      create table g_note_list(NoteID INTEGER PRIMARY KEY, NoteType INT DEFAULT 0, TargetID INT DEFAULT 0,
        CreateTime DATETIME, RegOperator VARCHAR(255), NoteInfo TEXT);
      create table g_sta_comment(CustomerName VARCHAR(255));
      insert into g_customer_customerlist(CustomerID, NickName, CustomerName, Tel, Balance, Province, city, Town)
      values (1, 'tea_lover', '李四', '13900000001', 50, '浙江省', '杭州市', '西湖区'),
             (2, 'O''Neil', '奥尼尔', '13900000002', 0, '', '', '');
      insert into g_cfg_customerclass values (7, 'VIP', '', '', 1);
      insert into g_cfg_user_defined_field values (102, 1, 1, '来源'), (103, 0, 1, '未用');
      insert into g_cfg_udf_option_value values (1, 102, '朋友介绍'), (2, 102, '老客户');
      insert into g_sta_comment values ('tea_lover'), ('tea_lover'), ('O''Neil');
    )");
    LogIn(3);
    standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
      auto* p = static_cast<json::value*>(param);
      // The result is set before the early return: 2 when no answer is left, with the parameter
      // untouched, and 1 when the front answer is handed over under "feedback".
      standIns.SetResult("FeedBackWindow", answers.empty() ? 2 : 1);
      if (answers.empty()) return;
      p->set_item("feedback", json::value(answers.front()));
      answers.pop_front();
    });
  }
  // Fills the two fields that may not be blank, so that a new customer gets past those checks and
  // the test reaches the one it is about.
  static void Fill(htmlayout::CCoolWindow* w, const wchar_t* nick, const wchar_t* name) {
    SetCtrlText(w, "[field='NickName']", nick);
    SetCtrlText(w, "[field='CustomerName']", name);
  }
  // Gives the whole customer table as one text in CustomerID order, "1:tea_lover 2:O'Neil" after
  // SetUp, so one comparison catches an added, lost or renamed row.
  std::string Customers() {
    return Query("select group_concat(r, ' ') from (select CustomerID||':'||NickName r from g_customer_customerlist "
                 "order by CustomerID)");
  }
  // Texts for the coming prompts, used from the front, one for each opening.
  std::deque<std::wstring> answers;
};

// Each case gets a window of its own, with valid names and one field overwritten, so the message
// can only come from that field.
TEST_F(CustomerDetailTest, FieldChecksRefuseWithTheirMessageAndFocus) {
  struct Case {
    const char* field;
    const wchar_t* value;
    const wchar_t* message;  // null: accepted
  };
  // "1a" and "1.2.3" start with a valid number and are still refused, so the whole text has to
  // parse. Decimals pass for the score and the credit amount, and an empty age counts as not
  // given.
  const Case cases[] = {
      {"[field='CustomerName']", L"  ", L"请输入客户姓名!"},
      {"[field='NickName']", L" ", L"请输入客户网名!"},
      {"#edit_age", L"-1", L"年龄输入不正确!"},
      {"#edit_score", L"1.2.3", L"积分输入不正确!"},
      {"#edit_rebate_coefficient", L"1a", L"返利系数输入不正确!"},
      {"#edit_balance", L"-1", L"预存余额输入不正确!"},
      {"#edit_creditamount", L"abc", L"信用额度输入不正确!"},
      {"#edit_creditamount", L"5000.5", nullptr},
      {"#edit_age", L"1a", L"年龄输入不正确!"},
      {"#edit_score", L"12.5", nullptr},
      {"#edit_age", L"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + qv::WideToUtf8(c.value));
    const std::string before = Customers();
    bool focused = false;
    const int result = Run("CrmCustomerDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // A failed ASSERT leaves only this callback. The checks after Run still execute, which is
      // why focused starts as false.
      ASSERT_TRUE(w);
      Fill(w, L"new_one", L"王五");
      // This has to follow Fill, because two of the cases put blanks into the very fields that
      // Fill sets.
      SetCtrlText(w, c.field, c.value);
      // The box is announced before the click, since the save shows it while the click is still
      // being handled.
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message ? c.message : L"保存成功!");
      in::Click(Find(w, L"#btn_save"));
      // Focus can only be read here, while the window is open; the result is carried out in
      // focused.
      if (c.message) focused = FindCtrl(w, c.field).get_state(htmlayout::STATE_FOCUS);
    });
    if (c.message) {
      EXPECT_TRUE(focused);
      EXPECT_NE(result, 1);
      EXPECT_EQ(Customers(), before);
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(Query("select count(*) from g_customer_customerlist where NickName='new_one'"), "1");
      // Frees the nick name again. Three cases are accepted, and without the delete the second of
      // them would be refused because new_one is taken.
      db_.Exec("delete from g_customer_customerlist where NickName='new_one'");
    }
  }
}

TEST_F(CustomerDetailTest, NickNameTakenIsRefusedForNewAndOtherCustomers) {
  // The editor receives the CustomerID by address, so the variable has to outlive each Run that
  // uses it.
  int one = 1;
  // A new customer with a stored nick name.
  Run("CrmCustomerDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    Fill(w, L"tea_lover", L"另一个");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该网名已存在!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_TRUE(FindCtrl(w, "[field='NickName']").get_state(htmlayout::STATE_FOCUS));
  });
  // Customer 1 renamed to customer 2's nick name, then keeping its own.
  Run("CrmCustomerDetailWindow", &one, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(GetCtrlText(w, "[field='CustomerName']"), L"李四");
    SetCtrlText(w, "[field='NickName']", L"O'Neil");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该网名已存在!");
    in::Click(Find(w, L"#btn_save"));
  });
  // Checked before the accepted save below, so that a rename that slipped through is still
  // visible.
  EXPECT_EQ(Customers(), "1:tea_lover 2:O'Neil");
  // Keeping tea_lover must pass, so the search for a taken name may not count the customer's own
  // row.
  const int result = Run("CrmCustomerDetailWindow", &one, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    SetCtrlText(w, "[field='Remark']", L"老客户");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  // Only the remark was typed. The three address parts must come back as they were loaded, which
  // fails if the save writes empty address controls over them.
  EXPECT_EQ(Query("select Remark||'|'||Province||'|'||city||'|'||Town from g_customer_customerlist where CustomerID=1"),
            "老客户|浙江省|杭州市|西湖区");
}

// A refused row write used to go on to the address step with CustomerID 0 and say
// "保存成功!"; a refused address step must take the row write back with it.
TEST_F(CustomerDetailTest, RefusedWritesKeepNothingAndTheCustomerStaysNew) {
  // In SQLite raise(abort) undoes the failing statement but leaves an open transaction open, so
  // taking back earlier writes is up to the editor.
  db_.Exec("create trigger no_insert before insert on g_customer_customerlist "
           "begin select raise(abort, 'refused'); end;");
  const int result = Run("CrmCustomerDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    Fill(w, L"new_one", L"王五");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    in::Click(Find(w, L"#btn_save"));
    // The button must be usable again after the failure, because the next two attempts are made in
    // this same window.
    EXPECT_FALSE(FindCtrl(w, "#btn_save").get_state(htmlayout::STATE_DISABLED));

    // The row goes in now, but its address does not: both are taken back.
    db_.Exec("drop trigger no_insert");
    // The trigger fires only for an UPDATE that sets Province. The insert of the row therefore
    // succeeds and the address step after it is the one that fails.
    db_.Exec("create trigger no_address before update of Province on g_customer_customerlist "
             "begin select raise(abort, 'refused'); end;");
    // One failed address step brings two boxes, the general refusal first and then the one that
    // names the address.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存客户地址信息失败,操作失败!");
    in::Click(Find(w, L"#btn_save"));
    // Two is the number of seeded customers, so the row inserted a moment before has been rolled
    // back.
    EXPECT_EQ(Query("select count(*) from g_customer_customerlist"), "2");

    // Still a new customer: the next try inserts once.
    db_.Exec("drop trigger no_address");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  // The new row gets id 3, the highest id plus one, as SQLite numbers such a key. A row left
  // behind by the second attempt would show up here as an extra entry.
  EXPECT_EQ(Customers(), "1:tea_lover 2:O'Neil 3:new_one");
  // No announced box is left over, so each of the messages above was really shown.
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
}

TEST_F(CustomerDetailTest, AnEditLeavesTheBalanceBookedMeanwhile) {
  int one = 1;
  Run("CrmCustomerDetailWindow", &one, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // Only the first two characters are compared, so the number of decimals in the display does
    // not matter.
    EXPECT_EQ(GetCtrlText(w, "#edit_balance").substr(0, 2), L"50");
    // Plays a booking made elsewhere while the editor is open. The form still holds 50, and a save
    // that wrote the form's balance back would undo the 80.
    db_.Exec("update g_customer_customerlist set Balance=80 where CustomerID=1");
    SetCtrlText(w, "[field='Tel']", L"13900000009");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Query("select Tel||'|'||CAST(Balance AS INT) from g_customer_customerlist where CustomerID=1"),
            "13900000009|80");
}

// The recommender button: a choice shows the name and the button clears next time;
// nothing reaches the server until the save, which stores the last state.
TEST_F(CustomerDetailTest, TheRecommenderIsChosenOrClearedAndStoredOnSave) {
  // Counts how often the chooser opens, which tells clearing a recommender apart from choosing one
  // again.
  int picks = 0;
  standIns.Register("CrmCustomerListWindow", 1, [&](const StandInRun&, void* p) {
    ++picks;
    auto* pick = static_cast<BasicTools::CustomerPickParams*>(p);
    EXPECT_EQ(pick->ShowHistory, 0) << "the chooser hides its order history item";
    pick->CustomerID = 2;
  });
  int one = 1;
  Run("CrmCustomerDetailWindow", &one, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"选择推荐人");
    in::Click(Find(w, L"#btn_select_customer"));
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(GetCtrlText(w, "#recommend_customername_edit"), L"奥尼尔");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"清除推荐人");
    // The form already shows the name here, but the row keeps its 0 until the save.
    EXPECT_EQ(Query("select RecommenderID from g_customer_customerlist where CustomerID=1"), "0");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Query("select RecommenderID from g_customer_customerlist where CustomerID=1"), "2");
  // A second window shows that the name and the caption are rebuilt from the stored id 2 and not
  // just remembered by the first one.
  Run("CrmCustomerDetailWindow", &one, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(GetCtrlText(w, "#recommend_customername_edit"), L"奥尼尔");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"清除推荐人");
    in::Click(Find(w, L"#btn_select_customer"));
    EXPECT_EQ(picks, 1) << "a set recommender is cleared, not chosen again";
    EXPECT_EQ(GetCtrlText(w, "#recommend_customername_edit"), L"");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"选择推荐人");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  // IFNULL lets a cleared recommender be stored as either NULL or 0.
  EXPECT_EQ(Query("select IFNULL(RecommenderID, 0) from g_customer_customerlist where CustomerID=1"), "0");
}

TEST_F(CustomerDetailTest, TabsUserFieldsRatingsAndNotes) {
  int one = 1;
  Run("CrmCustomerDetailWindow", &one, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // Only the field in use shows, named, with its choices.
    EXPECT_EQ(FindCtrl(w, "#div_udf_102").get_style_attribute(L"display"), L"inline");
    EXPECT_EQ(GetCtrlText(w, "#txt_udf_name_102"), L"来源");
    EXPECT_NE(FindCtrl(w, "#div_udf_103").get_style_attribute(L"display"), L"inline");
    // Field 102 has two stored choices, so three options mean one entry besides them.
    EXPECT_EQ(FindCtrl(w, "#sel_udf_102").select_all(L"option").size(), 3u);

    // Ratings go by the nick name in the form, saved or not.
    SetCtrlText(w, "[field='NickName']", L"O'Neil");
    in::Click(Find(w, L"#wp_commentinfo"));
    // O'Neil has one rating and the stored tea_lover has two, so 1 proves that the name in the
    // form was used.
    EXPECT_EQ(GetCtrlText(w, "[field='RateCount']"), L"1");

    // A blank note asks again; the text given then is stored trimmed.
    in::Click(Find(w, L"#wp_noteinfo"));
    // Two answers for one click: the blank one leads to the message and a second prompt, which
    // takes the other.
    answers = {L"  ", L" 喜欢绿茶 "};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"备注内容为空，请重新输入!");
    in::Click(Find(w, L"#btn_add_note"));
    const std::wstring notes = Find(w, L"#all_customer_notes").text();
    EXPECT_NE(notes.find(L"喜欢绿茶"), std::wstring::npos) << qv::WideToUtf8(notes);
    // The list shows the operator's name, while the row checked at the end holds the user id 3.
    EXPECT_NE(notes.find(L"张敏"), std::wstring::npos);

    // Back on the base tab the stored values replace the unsaved nick name.
    in::Click(Find(w, L"#wp_baseinfo"));
    EXPECT_EQ(GetCtrlText(w, "[field='NickName']"), L"tea_lover");
  });
  EXPECT_EQ(Query("select NoteType||'|'||TargetID||'|'||RegOperator||'|'||NoteInfo from g_note_list"), "0|1|3|喜欢绿茶");
}

}  // namespace
}  // namespace qvtest
