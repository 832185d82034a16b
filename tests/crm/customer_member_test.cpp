// The member list over the dti test peer: the seven searches (number exact, net name a
// literal prefix, the other fields with typed wildcards, every typed text bound), the
// label and level trees, the lazy lower lists, the phone-view row of opening a member,
// member labels, the batch labels from integer ids and all-or-none blacklist marks.
#include <deque>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "crm/customer_member/customer_member_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/crm_utils/send_params.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

class CustomerMemberTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(R"(
      drop table if exists g_customer_customerlist; create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, ClassID INT DEFAULT 0, Adr VARCHAR(255) DEFAULT '',
        Balance DECIMAL DEFAULT 0, bBlack TINYINT DEFAULT 0, CustomerName VARCHAR(255) DEFAULT '',
        NickName VARCHAR(255) DEFAULT '', QQ VARCHAR(255) DEFAULT '', sex VARCHAR(255) DEFAULT '',
        Tel VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '');
      drop table if exists g_cfg_customerclass; create table g_cfg_customerclass(ClassID INTEGER PRIMARY KEY, ClassName VARCHAR(255), data TEXT,
        statement TEXT, TreeFlag INT DEFAULT 0);
      drop table if exists g_customer_memberlevel; create table g_customer_memberlevel(LevelID INTEGER PRIMARY KEY, bBlockUp TINYINT DEFAULT 0,
        LevelName VARCHAR(255) DEFAULT '', PoitsMin INT DEFAULT 0, PriceDis DECIMAL DEFAULT 1, Remark VARCHAR(255));
      drop table if exists g_customer_memberlist; create table g_customer_memberlist(MemberID INTEGER PRIMARY KEY, MemberNO VARCHAR(64) DEFAULT '',
        CreateTime DATETIME, CustomerID INT DEFAULT 0, LevelID INT DEFAULT 0, MemberClassID INT DEFAULT 0,
        PointsCanUsed VARCHAR(255) DEFAULT '', Poits VARCHAR(255) DEFAULT '');
      drop table if exists g_customer_memberlog; create table g_customer_memberlog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, MemberID INT,
        OperatorID INT, LogDetail TEXT);
      drop table if exists g_sys_userlist; create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255));
      drop table if exists g_note_list; create table g_note_list(NoteID INTEGER PRIMARY KEY, NoteType INT DEFAULT 0, TargetID INT DEFAULT 0,
        CreateTime DATETIME, RegOperator VARCHAR(255), NoteInfo TEXT);
      drop table if exists g_sys_seetellog; create table g_sys_seetellog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, modual VARCHAR(255),
        Tel VARCHAR(255), Uid INT);
      drop table if exists g_trade_tradelist; create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, CustomerID INT);
      drop table if exists g_sellback_list; create table g_sellback_list(SellbackID INTEGER PRIMARY KEY, CustomerID INT, SellBackNO VARCHAR(255),
        SellbackType INT, TradeStatus INT, RegTime DATETIME, TheCause VARCHAR(255), GoodsList VARCHAR(255),
        PayTotal DECIMAL, Remark VARCHAR(255));
      drop table if exists V_TradeList3; create table V_TradeList3(TradeID INTEGER PRIMARY KEY, CustomerID INT, TradeNO VARCHAR(255), TradeTime DATETIME,
        TradeStatus INT, ShopName VARCHAR(255), SndTo VARCHAR(255), Adr VARCHAR(255), Tel VARCHAR(255),
        CustomerRemark VARCHAR(255), LogisticName VARCHAR(255), AllTotal DECIMAL);
      insert into g_customer_customerlist(CustomerID, NickName, CustomerName, Adr, Tel, Remark, QQ, ClassID) values
        (1, 'O''Neil', '奥尼尔', '杭州 西湖', '13900000001', 'O''Neil的备注', '10001', 0),
        (2, '张 三 店', 'O''Neil', '南京', '13900000002', '', '', 0),
        (3, '张x三', '张 三', 'O''Neil路', '13900000003', '', '', 0),
        (4, '100%好评', '李四', '上海 O''Neil', '13900000004', '老客', '', 0),
        (5, '100x好评', '王五', '北京', '13900000005', '', '', 0);
      insert into g_customer_memberlist values
        (1, 'M001', '2026-01-01', 1, 1, 7, '5', '10'),
        (2, 'M0011', '2026-01-02', 2, 2, 0, '0', '0'),
        (3, 'M002', '2026-01-03', 3, 1, 8, '0', '0'),
        (4, 'M003', '2026-01-04', 4, 0, 7, '0', '0'),
        (5, 'M004', '2026-01-05', 5, 0, 0, '0', '0'),
        (6, 'M005', '2026-01-06', 1, 0, 0, '0', '0');
      insert into g_cfg_customerclass values (7, '重点会员', '', '', 2), (8, '沉睡会员', '', '', 2), (9, '重点会员', '', '', 1);
      insert into g_customer_memberlevel values (1, 0, '金卡', 1000, 0.9, ''), (2, 1, '银卡', 500, 0.95, '');
      insert into g_customer_memberlog values (1, '2026-01-01', 1, 3, '手工新建会员');
      insert into g_note_list(NoteType, TargetID, NoteInfo) values (0, 5, 'O''Neil来电');
    )");
    LogIn(3);
  }
  static std::wstring Ids(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& row : Find(w, L"#customer_list").select_all(L"tr[rec_id]")) {
      if (!out.empty()) out += L',';
      out += row.get_attribute(L"rec_id", L"");
    }
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int cause, const wchar_t* text) {
    in::ChooseOption(Find(w, L"#search_cause"), json::value(cause));
    SetCtrlText(w, "#search_item", text);
    in::Click(Find(w, L"#btn_search"));
  }
  std::string SqlSince(size_t from) const {
    std::string all;
    const std::vector<DtiRequest> r = Requests();
    for (size_t i = from; i < r.size(); ++i) all += r[i].sql + "\n";
    return all;
  }
  size_t Sent(size_t from, const std::string& table) const {
    size_t n = 0;
    const std::vector<DtiRequest> r = Requests();
    for (size_t i = from; i < r.size(); ++i) n += r[i].sql.find(table) != std::string::npos;
    return n;
  }
};

void MemberItem(htmlayout::CCoolWindow* w, const wchar_t* item) {
  const element e = Find(w, item);
  ASSERT_TRUE(e) << qv::WideToUtf8(item);
  e.send_event(htmlayout::MENU_ITEM_CLICK, 0, e);
  qvview::Pump();
}

void MemberMark(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
  for (int id : ids)
    Find(w, (L"#customer_list tr[rec_id='" + std::to_wstring(id) + L"']").c_str()).set_attribute(L"check", L"1");
}

TEST_F(CustomerMemberTest, SearchesMatchAsTheirFieldWantsAndBindEveryText) {
  struct Case {
    int cause;
    const wchar_t* text;
    const wchar_t* ids;
  };
  const Case cases[] = {
      {7, L"M001", L"1"},            // exact: not M0011
      {7, L" M0011 ", L"2"},
      {1, L"张 三", L"3,2"},         // 张%三%, a prefix
      {1, L"三", L""},
      {1, L"100%", L"4"},            // literal in a net name
      {2, L"张 三", L"3"},           // %张%三% on the customer's name, not the net name
      {2, L"张_", L"3"},             // a typed wildcard acts here
      {3, L"杭州", L"6,1"},          // two members of one customer
      {5, L"0000004", L"4"},
      {6, L"来电", L"5"},
      // A quote is searched as typed in every field.
      {7, L"O'Neil", L""},
      {1, L"O'Neil", L"6,1"},
      {2, L"O'Neil", L"2"},
      {3, L"O'Neil", L"4,3"},
      {4, L"O'Neil", L"6,1"},
      {6, L"O'Neil", L"5"},
      {1, L"x') or 1=1 -- ", L""},
  };
  Run("CrmCustomerMemberWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Ids(w), L"6,5,4,3,2,1");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.cause) + " " + qv::WideToUtf8(c.text));
      const size_t from = RequestCount();
      Search(w, c.cause, c.text);
      EXPECT_EQ(Ids(w), c.ids);
      EXPECT_EQ(SqlSince(from).find(qv::WideToUtf8(Trim(c.text))), std::string::npos);
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索条件");
    Search(w, 1, L"  ");
    in::Click(Find(w, L"#btn_search_cancel"));
    EXPECT_EQ(Ids(w), L"6,5,4,3,2,1");
  });
}

TEST_F(CustomerMemberTest, LabelAndLevelTreesFilterTheList) {
  Run("CrmCustomerMemberWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // Member labels only, and levels in use only.
    EXPECT_FALSE(Find(w, L"#wgt_flag option[value='9']"));
    EXPECT_TRUE(Find(w, L"#wgt_flag option[value='7']"));
    EXPECT_FALSE(Find(w, L"#wgt_level option[value='2']"));
    in::PickOption(Find(w, L"#wgt_flag option[value='7']"));
    EXPECT_EQ(Ids(w), L"4,1");
    in::PickOption(Find(w, L"#wgt_flag option[value='-1']"));
    EXPECT_EQ(Ids(w), L"6,5,4,3,2,1");
    in::Click(Find(w, L"#left_panel .strip > div[panel='level']"));
    in::PickOption(Find(w, L"#wgt_level option[value='1']"));
    EXPECT_EQ(Ids(w), L"3,1");
  });
}

TEST_F(CustomerMemberTest, LowerListsAreReadOncePerMemberAndOpeningLogsThePhone) {
  db_.Exec("insert into V_TradeList3(TradeID, CustomerID, TradeNO) values (31, 1, 'T31')");
  int opened = 0, orderOpened = 0;
  standIns.Register("TradeDetailWindow", 2,
                    [&](const StandInRun&, void* p) { orderOpened = p ? *static_cast<int*>(p) : -1; });
  standIns.Register("CrmCustomerMemberDetailWindow", 1, [&](const StandInRun&, void* p) {
    opened = p ? *static_cast<int*>(p) : -1;
    db_.Exec("update g_customer_customerlist set Tel='13911112222' where CustomerID=4");
  });
  Run("CrmCustomerMemberWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    const element one = Find(w, L"#customer_list tr[rec_id='1']"), six = Find(w, L"#customer_list tr[rec_id='6']");
    size_t from = RequestCount();
    in::Click(one);
    qvview::Pump();
    in::Click(one);
    qvview::Pump();
    EXPECT_EQ(Sent(from, "g_customer_memberlog"), 1u);
    EXPECT_NE(Find(w, L"#member_log").text().find(L"手工新建会员"), std::wstring::npos);
    // Orders are read for the customer: member 6 shares customer 1's.
    in::Click(Find(w, L"#bottom_tabinfo .strip > div[panel='recent_order']"));
    qvview::Pump();
    from = RequestCount();
    in::Click(six);
    qvview::Pump();
    EXPECT_EQ(Sent(from, "V_TradeList3"), 0u);
    EXPECT_EQ(Sent(from, "g_customer_memberlog"), 0u);
    // A double-click on an order opens it.
    const element order = Find(w, L"#recent_order tr[rec_id='31']");
    ASSERT_TRUE(order);
    in::Click(order);
    in::DoubleClick(order);
    qvview::Pump();
    EXPECT_EQ(orderOpened, 31);
    // A search empties the lower lists: the same customer's orders are read again.
    SetCtrlText(w, "#search_item", L"杭州");
    in::ChooseOption(Find(w, L"#search_cause"), json::value(3));
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    from = RequestCount();
    in::Click(Find(w, L"#customer_list tr[rec_id='6']"));
    qvview::Pump();
    EXPECT_EQ(Sent(from, "V_TradeList3"), 1u);
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();

    // Opening writes the phone-view row, here with the changed number.
    const element four = Find(w, L"#customer_list tr[rec_id='4']");
    in::Click(four);
    in::DoubleClick(four);
    qvview::Pump();
    EXPECT_EQ(opened, 4);
    EXPECT_NE(Find(w, L"#customer_list tr[rec_id='4']").text().find(L"2222"), std::wstring::npos);
  });
  EXPECT_EQ(Query("select modual||'|'||Tel||'|'||Uid from g_sys_seetellog"),
            "会员管理修改(新)13911112222|13900000004|3");
}

TEST_F(CustomerMemberTest, MemberLabelsBatchLabelsAndBlacklistMarks) {
  std::deque<json::value> answers;
  standIns.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<json::value*>(param);
    standIns.SetResult("FeedBackWindow", answers.empty() ? 2 : 1);
    if (answers.empty()) return;
    p->set_item("feedback", answers.front());
    answers.pop_front();
  });
  Run("CrmCustomerMemberWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // A customer label of the name does not count; another member label does.
    answers = {json::value(L"沉睡会员")};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该会员标签已存在!");
    in::Click(Find(w, L"#btn_flag_add"));
    answers = {json::value(L"新会员标签")};
    in::Click(Find(w, L"#btn_flag_add"));
    EXPECT_EQ(Query("select ClassID||':'||TreeFlag from g_cfg_customerclass where ClassName='新会员标签'"), "10:2");
    EXPECT_TRUE(Find(w, L"#wgt_flag option[value='10']"));

    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改客户标签的会员!");
    MemberItem(w, L"#customer_modify_meclassname");
    MemberMark(w, {2, 5});
    answers = {json::value(10)};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功!");
    MemberItem(w, L"#customer_modify_meclassname");
    EXPECT_EQ(Query("select group_concat(MemberID, ',') from (select MemberID from g_customer_memberlist where "
                    "MemberClassID=10 order by MemberID)"), "2,5");
    MemberMark(w, {6, 3});
    answers = {json::value(9)};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功!");
    MemberItem(w, L"#customer_modify_classname");
    EXPECT_EQ(Query("select group_concat(CustomerID, ',') from (select CustomerID from g_customer_customerlist where "
                    "ClassID=9 order by CustomerID)"), "1,3");

    // The second name fails: the first must not stay marked.
    MemberMark(w, {1, 2});
    db_.Exec("create trigger no_two before update of bBlack on g_customer_customerlist when old.CustomerID=2 "
             "begin select raise(abort, 'refused'); end;");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"数据库操作失败");
    MemberItem(w, L"#customer_toblacklist");
    EXPECT_EQ(Query("select group_concat(bBlack, '') from g_customer_customerlist where CustomerID in (1,2)"), "00");
    db_.Exec("drop trigger no_two");
    MemberMark(w, {1, 2});
    MemberItem(w, L"#customer_toready");
    EXPECT_EQ(Query("select group_concat(bBlack, '') from g_customer_customerlist where CustomerID in (1,2)"), "11");

    // Renaming and deleting act on the label chosen in the tree, under the member words.
    in::Click(Find(w, L"#wgt_flag option[value='10']"));
    qvview::Pump();
    answers = {json::value(L"沉睡会员")};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该会员标签已存在!");
    in::Click(Find(w, L"#btn_flag_modify"));
    answers = {json::value(L"常客会员")};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功!");
    in::Click(Find(w, L"#btn_flag_modify"));
    EXPECT_EQ(Query("select ClassName||':'||TreeFlag from g_cfg_customerclass where ClassID=10"), "常客会员:2");
    // The tree read again has no choice.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除的会员标签!");
    in::Click(Find(w, L"#btn_flag_delete"));
    in::Click(Find(w, L"#wgt_flag option[value='10']"));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确认删除该会员标签？");
    in::Click(Find(w, L"#btn_flag_delete"));
    EXPECT_EQ(Query("select count(*) from g_cfg_customerclass where ClassID=10"), "1");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认删除该会员标签？");
    in::Click(Find(w, L"#btn_flag_delete"));
    EXPECT_EQ(Query("select count(*) from g_cfg_customerclass where ClassID=10"), "0");
  });
}

TEST_F(CustomerMemberTest, ContactItemsHandTheMarkedCustomersOn) {
  std::vector<int> mailed;
  std::vector<std::wstring> texted;
  int smsType = 0;
  standIns.Register("CrmMailSendWindow", 2, [&](const StandInRun&, void* p) {
    mailed = static_cast<CrmUtils::MailSendParams*>(p)->customerIds;
  });
  standIns.Register("SmsSendWindow", 2, [&](const StandInRun&, void* p) {
    texted = static_cast<CrmUtils::SmsSendParams*>(p)->phones;
    smsType = static_cast<CrmUtils::SmsSendParams*>(p)->smsType;
  });
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('sms_bSendByManual', '1')");
  Run("CrmCustomerMemberWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要联系的客户!");
    MemberItem(w, L"#li_relate_email");
    MemberMark(w, {3, 6});
    MemberItem(w, L"#li_relate_email");
    EXPECT_EQ(mailed, (std::vector<int>{1, 3}));  // in row order: member 6 is customer 1
    MemberItem(w, L"#li_relate_group_sms");
    EXPECT_EQ(texted, (std::vector<std::wstring>{L"13900000001", L"13900000003"}));
    EXPECT_EQ(smsType, 7);
  });
}

}  // namespace
}  // namespace qvtest
