// The member editor over the dti test peer: its refusals in order with their focus,
// the log texts, a failed member number that stores nothing, the untouched form,
// linking an existing customer, and customer, member and log line written together.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "crm/customer_member_detail/customer_member_detail_window.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/pickers.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// The tests drive the member editor through Run, with null for a new member or a pointer to a
// MemberID, and judge a save by its window result and by Stored, which covers the three tables the
// save writes to. Customer 1 is the only one with a member at the start.
class MemberDetailTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The member row is inserted by position, and PointsCanUsed stands before Poits in the table:
    // '50', '100' means 50 usable out of a total of 100. Customers 2 and 3 have no member and can
    // be linked. Level 2 has bBlockUp set and level 1 does not.
    db_.Exec(R"(
      drop table if exists g_customer_customerlist;
      drop table if exists g_sys_userlist; create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255));
      drop table if exists g_customer_customerlist; create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, ClassID INT DEFAULT 0, Adr VARCHAR(255) DEFAULT '',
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
      drop table if exists g_cfg_customerclass; create table g_cfg_customerclass(ClassID INTEGER PRIMARY KEY, ClassName VARCHAR(255), data TEXT,
        statement TEXT, TreeFlag INT DEFAULT 0);
      drop table if exists g_cfg_customerpower; create table g_cfg_customerpower(PowerID INTEGER PRIMARY KEY, PowerName VARCHAR(255));
      drop table if exists g_cfg_user_defined_field; create table g_cfg_user_defined_field(UdfID INT, bUsed INT, UdfClass INT, UdfName VARCHAR(255));
      drop table if exists g_cfg_udf_option_value; create table g_cfg_udf_option_value(OptionValueID INTEGER PRIMARY KEY, UdfID INT, OptionValue VARCHAR(255));
      drop table if exists g_note_list; create table g_note_list(NoteID INTEGER PRIMARY KEY, NoteType INT DEFAULT 0, TargetID INT DEFAULT 0,
        CreateTime DATETIME, RegOperator VARCHAR(255), NoteInfo TEXT);
      drop table if exists g_customer_memberlevel; create table g_customer_memberlevel(LevelID INTEGER PRIMARY KEY, bBlockUp TINYINT DEFAULT 0,
        LevelName VARCHAR(255) DEFAULT '', PoitsMin INT DEFAULT 0, PriceDis DECIMAL DEFAULT 1, Remark VARCHAR(255));
      drop table if exists g_customer_memberlist; create table g_customer_memberlist(MemberID INTEGER PRIMARY KEY, MemberNO VARCHAR(64) DEFAULT '',
        CreateTime DATETIME, CustomerID INT DEFAULT 0, LevelID INT DEFAULT 0, MemberClassID INT DEFAULT 0,
        PointsCanUsed VARCHAR(255) DEFAULT '', Poits VARCHAR(255) DEFAULT '');
      drop table if exists g_customer_memberlog; create table g_customer_memberlog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, MemberID INT,
        OperatorID INT, LogDetail TEXT);
      insert into g_customer_customerlist(CustomerID, NickName, CustomerName, Tel, Balance)
      values (1, 'tea_lover', '李四', '13900000001', 50), (2, 'O''Neil', '奥尼尔', '13900000002', 0),
             (3, 'third', '王五', '13900000003', 0);
      insert into g_customer_memberlist values (1, 'HY001', '2026-01-01', 1, 0, 0, '50', '100');
      insert into g_cfg_customerclass values (5, '重点会员', '', '', 2);
      insert into g_customer_memberlevel values (1, 0, '金卡', 1000, 0.9, ''), (2, 1, '银卡', 500, 0.95, '');
    )");
    LogIn(3);
  }
  // Fills a new member's names and points. The total comes before the usable points, the reverse
  // of the column order in the table.
  static void New(htmlayout::CCoolWindow* w, const wchar_t* nick, const wchar_t* name, const wchar_t* total,
                  const wchar_t* usable) {
    SetCtrlText(w, "[field='NickName']", nick);
    SetCtrlText(w, "[field='CustomerName']", name);
    SetCtrlText(w, "[field='Poits']", total);
    SetCtrlText(w, "[field='PointsCanUsed']", usable);
  }
  // Everything the save may write: customers, members and log lines.
  std::string Stored() {
    // Three parts joined by " | ": customers as id:nick, members as
    // id:number:customer:total/usable:class:level, and log lines as member:operator:text. Joining
    // with NULL gives NULL in SQL, so an empty log would blank the whole text without the ifnull.
    // The other two parts need none, as their seeded rows stay in place.
    return Query("select (select group_concat(r, ' ') from (select CustomerID||':'||NickName r from "
                 "g_customer_customerlist order by CustomerID)) || ' | ' || (select group_concat(r, ' ') from "
                 "(select MemberID||':'||MemberNO||':'||CustomerID||':'||Poits||'/'||PointsCanUsed||':'||"
                 "MemberClassID||':'||LevelID r from g_customer_memberlist order by MemberID)) || ' | ' || "
                 "ifnull((select group_concat(r, ' ') from (select MemberID||':'||OperatorID||':'||LogDetail r "
                 "from g_customer_memberlog order by RecID)), '')");
  }
};

// What Stored returns right after SetUp: member HY001 of customer 1 with 100 points, 50 of them
// usable, class and level 0. The text ends in the separator because the log part is empty.
constexpr char kMembersBefore[] = "1:tea_lover 2:O'Neil 3:third | 1:HY001:1:100/50:0:0 | ";

// Some rows break more than one rule, and the message that appears then shows which check runs
// first.
TEST_F(MemberDetailTest, NewMemberRefusalsComeInOrderAndStoreNothing) {
  // A row gives the four basic fields and, where field is not null, one more to overwrite. The
  // focus is listed separately because it can land elsewhere: tea_lover comes with the age -1 and
  // the total "x", yet the nick name gets the focus. With 3 total and 5 usable points it goes to
  // the total.
  struct Case {
    const wchar_t *nick, *name, *total, *usable;
    const char* field;  // set to `value` on top
    const wchar_t* value;
    const wchar_t* message;
    const char* focus;
  } cases[] = {
      {L"new_one", L"  ", L"0", L"0", nullptr, nullptr, L"请输入客户姓名!", "[field='CustomerName']"},
      {L" ", L"王六", L"0", L"0", nullptr, nullptr, L"请输入客户网名!", "[field='NickName']"},
      // A member's customer holds the name: refused before the number checks.
      {L"tea_lover", L"王六", L"x", L"0", "#edit_age", L"-1", L"已经有会员在使用这个网名!", "[field='NickName']"},
      {L"new_one", L"王六", L"0", L"0", "#edit_age", L"-1", L"年龄输入不正确!", "#edit_age"},
      {L"new_one", L"王六", L"1.2.3", L"0", nullptr, nullptr, L"客户积分输入不正确!", "[field='Poits']"},
      {L"new_one", L"王六", L"0", L"0", "#edit_balance", L"-5", L"预存余额输入不正确!", "#edit_balance"},
      {L"new_one", L"王六", L"0", L"0", "#edit_creditamount", L"abc", L"信用额度输入不正确!", "#edit_creditamount"},
      {L"new_one", L"王六", L"3", L"5", nullptr, nullptr, L"会员总积分不得低于可用积分!", "[field='Poits']"},
      // A customer without member holds it: it is to be linked, not typed.
      {L"O'Neil", L"王六", L"0", L"0", nullptr, nullptr, L"该网名已存在!", "[field='NickName']"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.message));
    bool focused = false;
    // A fresh window for each row, so no focus or text is carried over from the row before.
    const int result = Run("CrmCustomerMemberDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(w);
      New(w, c.nick, c.name, c.total, c.usable);
      if (c.field) SetCtrlText(w, c.field, c.value);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message).Caption(L"雀洛管理系统");
      in::Click(Find(w, L"#btn_save"));
      // Read after the box has been answered and while the window still exists.
      focused = FindCtrl(w, c.focus).get_state(htmlayout::STATE_FOCUS);
      // A refusal must leave the save button enabled, or the user could not correct the field and
      // try again.
      EXPECT_FALSE(FindCtrl(w, "#btn_save").get_state(htmlayout::STATE_DISABLED));
    });
    EXPECT_NE(result, 1);
    EXPECT_TRUE(focused);
    // Compared after each row and not just at the end, so the trace names the case that wrote
    // something.
    EXPECT_EQ(Stored(), kMembersBefore);
  }
}

// A new customer or member has no consumption, ratings or notes yet: both editors keep
// those tabs hidden until the record is stored.
TEST_F(MemberDetailTest, OnlyAStoredRecordShowsItsHistoryTabs) {
  int one = 1;
  // Two editors, each opened new and stored, make four runs. The id 1 serves both, as there is a
  // member 1 and a customer 1.
  for (const char* editor : {"CrmCustomerMemberDetailWindow", "CrmCustomerDetailWindow"}) {
    // The cast gives both entries the type int*; a braced list of nullptr and &one has no common
    // type for the loop to deduce.
    for (int* param : {static_cast<int*>(nullptr), &one}) {
      SCOPED_TRACE(std::string(editor) + (param ? " stored" : " new"));
      Run(editor, param, [&](htmlayout::CCoolWindow* w) {
        ASSERT_TRUE(w);
        for (const char* tab : {"#wp_cusinfo", "#wp_commentinfo", "#wp_noteinfo"})
          EXPECT_EQ(FindCtrl(w, tab).get_attribute(L"style", L""), param ? L"" : L"display:none") << tab;
        // The base tab is the control: it has to be visible in all four runs, so hiding every tab
        // would not pass.
        EXPECT_EQ(FindCtrl(w, "#wp_baseinfo").get_attribute(L"style", L""), L"");
      });
    }
  }
}

TEST_F(MemberDetailTest, SavesWriteCustomerMemberAndTheirLogLine) {
  // The log text depends on the points. A new member's line lists them for 5 and 3 but not for 0
  // and 0. An edit lists both as soon as one has changed, so 100 to 120 also brings "50 为 50",
  // while an edit of the phone number alone names no points.
  struct Case {
    int memberId;  // 0: new
    const wchar_t *total, *usable;
    const wchar_t* tel;  // null: unchanged
    const char* stored;
  } cases[] = {
      {0, L"5", L"3", nullptr,
       "1:tea_lover 2:O'Neil 3:third 4:new_one | 1:HY001:1:100/50:0:0 2:HY0001:4:5/3:0:0 | 2:1:手工新建会员，总积分 5 可用积分 3"},
      {0, L"0", L"0", nullptr,
       "1:tea_lover 2:O'Neil 3:third 4:new_one | 1:HY001:1:100/50:0:0 2:HY0001:4:0/0:0:0 | 2:1:手工新建会员"},
      {1, L"120", L"50", nullptr,
       "1:tea_lover 2:O'Neil 3:third | 1:HY001:1:120/50:0:0 | 1:1:修改会员信息，修改总积分 100 为 120 修改可用积分 50 为 50"},
      {1, L"100", L"50", L"13911111111", "1:tea_lover 2:O'Neil 3:third | 1:HY001:1:100/50:0:0 | 1:1:修改会员信息"},
      // Equal points pass.
      {1, L"80", L"80", nullptr,
       "1:tea_lover 2:O'Neil 3:third | 1:HY001:1:80/80:0:0 | 1:1:修改会员信息，修改总积分 100 为 80 修改可用积分 50 为 80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Puts the tables back to their seeded state where Stored looks at them. With the added rows
    // gone the next new customer gets id 4 again and the next member id 2, which the expected
    // texts rely on. Member 1 needs its 100 and 50 back because the log quotes the old values.
    db_.Exec("delete from g_customer_customerlist where CustomerID > 3; delete from g_customer_memberlist where "
             "MemberID > 1; delete from g_customer_memberlog; update g_customer_memberlist set Poits='100', "
             "PointsCanUsed='50' where MemberID=1");
    // Fixes the generated number, so that the expected text can contain HY0001.
    functions_.SetSysNo([](auto&, auto&) { return std::string("HY0001"); });
    int id = c.memberId;
    std::wstring number;
    const int result = Run("CrmCustomerMemberDetailWindow", c.memberId ? &id : nullptr, [&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(w);
      // Taken before the save: a stored member shows its own number, a new one only the note that
      // it is generated on saving.
      number = GetCtrlText(w, "#edit_memberno");
      // The blocked level is no choice.
      EXPECT_TRUE(Find(w, L"#sel_member_level option[value='1']"));
      // The blocked level must be missing from the list altogether, not just be unselectable.
      EXPECT_FALSE(Find(w, L"#sel_member_level option[value='2']"));
      if (!c.memberId) New(w, L"new_one", L"王六", c.total, c.usable);
      // Set for stored members too, even when the values stay the same, as in the phone number
      // case with 100 and 50.
      SetCtrlText(w, "[field='Poits']", c.total);
      SetCtrlText(w, "[field='PointsCanUsed']", c.usable);
      if (c.tel) SetCtrlText(w, "[field='Tel']", c.tel);
      boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(number, c.memberId ? L"HY001" : L"保存时生成");
    // One comparison for all three tables, so a member without its customer or without its log
    // line fails here.
    EXPECT_EQ(Stored(), c.stored);
  }
}

TEST_F(MemberDetailTest, UntouchedFormAndFailedNumberWriteNothing) {
  int one = 1;
  // Taken before the window opens, so the loop below looks at the requests of loading as well as
  // those of the save.
  const size_t before = RequestCount();
  EXPECT_EQ(Run("CrmCustomerMemberDetailWindow", &one, [&](htmlayout::CCoolWindow* w) {
              // Saving an unchanged form announces no message box and still ends with the result
              // 1.
              ASSERT_TRUE(w);
              EXPECT_EQ(GetCtrlText(w, "[field='NickName']"), L"tea_lover");
              in::Click(Find(w, L"#btn_save"));
            }),
            1);
  for (size_t i = before; i < Requests().size(); ++i)
    EXPECT_EQ(Requests()[i].sql.find("UPDATE"), std::string::npos) << Requests()[i].sql;
  // Also shows that no log line was added for a save that changed nothing.
  EXPECT_EQ(Stored(), kMembersBefore);

  // The number generator failed: no customer, member or log line stays behind.
  functions_.SetSysNo([](auto&, auto&) { return std::string(); });
  EXPECT_NE(Run("CrmCustomerMemberDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
              ASSERT_TRUE(w);
              // The names are free and 3 usable points fit into a total of 5, so the input passes
              // the checks and the empty number is what stops the save.
              New(w, L"new_one", L"王六", L"5", L"3");
              boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
              in::Click(Find(w, L"#btn_save"));
            }),
            1);
  // Removes the generator that returns an empty number, now that the failing save is done.
  functions_.SetSysNo(nullptr);
  EXPECT_EQ(Stored(), kMembersBefore);
}

TEST_F(MemberDetailTest, LinkingAnExistingCustomer) {
  int chosen = 0;
  standIns.Register("CrmCustomerListWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = chosen;
  });
  // A stored member keeps its customer.
  int one = 1;
  // Member 1 belongs to customer 1, so the button that links a customer answers with a refusal.
  Run("CrmCustomerMemberDetailWindow", &one, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"已经绑定客户的情况下禁止修改关联关系!");
    in::Click(Find(w, L"#btn_select_me_customer"));
  });
  const int result = Run("CrmCustomerMemberDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // Customer 1 already has its member: the form stays empty.
    chosen = 1;
    boxes_.ExpectMessageBox(win::IDOK).Text(L"已经有会员在使用这个客户信息!");
    in::Click(Find(w, L"#btn_select_me_customer"));
    // An empty nick name shows that the refused customer's fields were not copied into the form.
    EXPECT_EQ(GetCtrlText(w, "[field='NickName']"), L"");
    // Customer 2 has none: its fields come in, its recommender with the caption that
    // clears it, and the save updates that customer.
    db_.Exec("update g_customer_customerlist set RecommenderID=3 where CustomerID=2");
    chosen = 2;
    in::Click(Find(w, L"#btn_select_me_customer"));
    EXPECT_EQ(GetCtrlText(w, "[field='NickName']"), L"O'Neil");
    EXPECT_EQ(GetCtrlText(w, "[field='CustomerName']"), L"奥尼尔");
    // The id 3 set on customer 2 just before is shown as the name of customer 3.
    EXPECT_EQ(GetCtrlText(w, "#recommend_customername_edit"), L"王五");
    EXPECT_EQ(Find(w, L"#btn_select_customer").text(), L"清除推荐人");
    // Given a third customer's name it is refused, with the hint to link instead.
    SetCtrlText(w, "[field='NickName']", L"third");
    // The name third belongs to a customer without a member, like O'Neil in the refusal cases, but
    // with a customer already linked the message is the longer one.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该网名已存在!如需使用此网名请直接关联对应客户信息");
    in::Click(Find(w, L"#btn_save"));
    // Puts the linked customer's own name back. It is stored already and must pass all the same,
    // because it is found on the row being saved.
    SetCtrlText(w, "[field='NickName']", L"O'Neil");
    SetCtrlText(w, "[field='Remark']", L"会员");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  // There are still three customers, so customer 2 was updated and not inserted again. Member 2
  // points to it with 0/0 points, and for zero points the log line has no points part.
  EXPECT_EQ(Stored(), "1:tea_lover 2:O'Neil 3:third | 1:HY001:1:100/50:0:0 2:NO1:2:0/0:0:0 | 2:1:手工新建会员");
  // The remark is not part of Stored, so this separate query proves that the form's change reached
  // the linked customer.
  EXPECT_EQ(Query("select Remark from g_customer_customerlist where CustomerID=2"), "会员");
}

}  // namespace
}  // namespace qvtest
