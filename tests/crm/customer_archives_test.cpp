// The customer archive over the dti test peer: the six searches' patterns (net names
// literal, the other fields with typed wildcards), group, label and blacklist filters,
// the lazy lower lists, the phone-view row of opening a customer, and the group, label,
// blacklist and contact actions on the marked rows.
#include <deque>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "crm/customer_archives/customer_archives_window.h"
#include "platform/base/textconv.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/send_params.h"
#include "services/crm_utils/customer_condition.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// The archive window runs against a small customer table, and most checks compare the whole list
// of ids shown, so a row too many fails a test as surely as a missing one.
class CustomerArchivesTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // Customers are chosen in near pairs: "100%好评" beside "100x好评", "tea_lover" beside
    // "teaXlover". A wildcard taken wrongly brings in the neighbour. bBlack takes the values 0, 1
    // and 2, and customers 1 and 3 carry label 7. Of the user fields, 105 is in use and 106 is
    // not, for the caption check.
    db_.Exec(R"(
      drop table g_trade_tradelist;
      create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, ClassID INT DEFAULT 0, Adr VARCHAR(255) DEFAULT '',
        age VARCHAR(255) DEFAULT '', Balance DECIMAL DEFAULT 0, bBlack TINYINT DEFAULT 0, BirthDay INT DEFAULT 0,
        city VARCHAR(255) DEFAULT '', CustomerName VARCHAR(255) DEFAULT '', EMail VARCHAR(255) DEFAULT '',
        LastTradeDate DATETIME, MarketingDate DATETIME, NickName VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '',
        QQ VARCHAR(255) DEFAULT '', RegTime DATETIME, sex VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '',
        Town VARCHAR(255) DEFAULT '', TradeCount DECIMAL DEFAULT 0, TradeTotal DECIMAL DEFAULT 0,
        UserDefineField1 VARCHAR(255) DEFAULT '', UserDefineField2 VARCHAR(255) DEFAULT '',
        UserDefineField3 VARCHAR(255) DEFAULT '', UserDefineField4 VARCHAR(255) DEFAULT '',
        UserDefineField5 VARCHAR(255) DEFAULT '', UserDefineField6 VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '');
      create table g_cfg_customerclass(ClassID INTEGER PRIMARY KEY, ClassName VARCHAR(255), data TEXT,
        statement TEXT, TreeFlag INT DEFAULT 0);
      create table g_cfg_user_defined_field(UdfID INT, bUsed INT, UdfClass INT, UdfName VARCHAR(255));
      create table g_sys_seetellog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, modual VARCHAR(255),
        Tel VARCHAR(255), Uid INT);
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), CustomerID INT, ShopID INT,
        City VARCHAR(255), TradeTime DATETIME, GoodsTypeCount INT, SellSkuCount INT);
      create table g_trade_goodslist(TradeID INT, SpecID INT, GoodsID INT);
      create index IDX_NickName on g_customer_customerlist(NickName);
      insert into g_customer_customerlist(CustomerID, NickName, CustomerName, Adr, Tel, bBlack, ClassID, Province, TradeCount)
      values (1, 'O''Neil', '奥尼尔', '杭州 西湖', '13900000001', 0, 7, '浙江省', 5),
             (2, '100%好评', '张 三', '南京', '13900000002', 1, 0, '江苏省', 1),
             (3, '100x好评', '张小三', '南京 鼓楼', '13900000003', 2, 7, '江苏省', 0),
             (4, 'tea_lover', 'A1 B1', '上海', '13900000004', 0, 0, '上海市', 2),
             (5, 'teaXlover', 'A1xB1', '上海', '13900000005', 2, 0, '上海市', 3),
             (6, 'tea lover', '李四', '北京', '13900000006', 0, 0, '北京市', 0),
             (7, 'teabag lover', '王五', '北京', '13900000007', 0, 0, '北京市', 0);
      insert into g_cfg_customerclass values (10, '浙江客户', '', ' and cc.Province= ''浙江省'' ', 0),
        (11, '无条件', '', '', 0), (12, '坏分组', 'not json', '', 0), (7, 'VIP', '', '', 1);
      insert into g_cfg_user_defined_field values (105, 1, 1, '生日月份'), (106, 0, 1, '未用');
    )");
    // The group's saved rows, as the condition builder writes them.
    db_.Exec("update g_cfg_customerclass set data='" +
             Sql(qv::WideToUtf8(CrmUtils::WriteAdvancedSearchData({Province(L"浙江省")}))) +
             "' where ClassID=10");
    // User 3 is the Uid expected in the phone-view log.
    LogIn(3);
  }
  // One condition row for a province with its city list left at "全部", in the form the condition
  // builder saves. With "浙江省" it matches customer 1 only.
  static json::value Province(const wchar_t* p) {
    json::value row = json::value::make_map();
    row.set_item("source_btn", json::value(L"btn_add_province_city"));
    row.set_item("province_list", json::value(p));
    row.set_item("city_list", json::value(L"全部"));
    return row;
  }
  // Doubles quotes for use inside an SQL literal. The step of 2 passes both the inserted quote and
  // the original: "O'Neil" gets its quote at 1 and the search goes on at 3. A smaller step would
  // find the same quote again without end.
  static std::string Sql(std::string s) {
    for (size_t i = 0; (i = s.find('\'', i)) != std::string::npos; i += 2) s.insert(i, "'");
    return s;
  }
  // The ids in the order shown, joined by commas; an empty list gives "". Only rows with a rec_id
  // count, so a heading row is left out.
  static std::wstring Ids(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& row : Find(w, L"#customer_list").select_all(L"tr[rec_id]")) {
      if (!out.empty()) out += L',';
      out += row.get_attribute(L"rec_id", L"");
    }
    return out;
  }
  // Cause 1 searches the net name, 2 the customer name, 3 the address and 5 the phone number.
  static void Search(htmlayout::CCoolWindow* w, int cause, const wchar_t* text) {
    in::ChooseOption(Find(w, L"#search_cause"), json::value(cause));
    SetCtrlText(w, "#search_item", text);
    in::Click(Find(w, L"#btn_search"));
  }
  // The texts of every statement sent since `from`.
  std::string SqlSince(size_t from) const {
    // Built from the requests the test peer received, so it shows what really went out. The line
    // break keeps the end of one statement from joining with the start of the next.
    std::string all;
    const std::vector<DtiRequest> r = Requests();
    for (size_t i = from; i < r.size(); ++i) all += r[i].sql + "\n";
    return all;
  }
};

TEST_F(CustomerArchivesTest, SearchesBindTheirPatterns) {
  struct Case {
    int cause;
    const wchar_t* text;
    const wchar_t* ids;
  };
  // Causes other than 1 match anywhere in the field: "0000003" finds 13900000003 by its end. In
  // "张_三" the "_" stands for one character, the blank in "张 三" or "小" in "张小三". The last row would
  // list everyone if its quote ended the literal.
  const Case cases[] = {
      {1, L"O'Neil", L"1"},           // a quote is a value, and found
      {1, L"100%", L"2"},             // "%" in a net name is literal
      {1, L"tea_", L"4"},             // so is "_"
      {1, L"tea lover", L"7,6,5,4"},  // blanks join words, a prefix match: tea%lover%
      {1, L"lover", L""},             // no leading wildcard
      {2, L"A1 B1", L"5,4"},          // %A1%B1%: the name search finds both
      {2, L"张_三", L"3,2"},          // typed wildcards act in the other fields
      {3, L"南京", L"3,2"},
      {5, L"0000003", L"3"},
      {1, L"x') or 1=1 -- ", L""},
  };
  Run("CrmCustomerArchivesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // Without a search all customers are listed, highest id first. The expected lists below keep
    // that order.
    EXPECT_EQ(Ids(w), L"7,6,5,4,3,2,1");
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.text));
      // Taken before each search, so statements of earlier cases can't enter the check on the
      // typed text.
      const size_t from = RequestCount();
      Search(w, c.cause, c.text);
      EXPECT_EQ(Ids(w), c.ids);
      // Whatever was typed travels as a value only.
      EXPECT_EQ(SqlSince(from).find(qv::WideToUtf8(c.text)), std::string::npos);
    }
    // An empty text searches nothing.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索条件");
    // Blanks alone count as no text. The case before left the list empty, and the refused search
    // must not fill it.
    Search(w, 1, L"  ");
    EXPECT_EQ(Ids(w), L"");
  });
}

TEST_F(CustomerArchivesTest, GroupLabelAndBlacklistFilters) {
  Run("CrmCustomerArchivesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // The group's rows decide, not its stored statement text.
    db_.Exec("update g_cfg_customerclass set statement=' and 1=0' where ClassID=10");
    // The stored statement now excludes everyone. Customer 1 can appear only if the filter is
    // built from the group's `data`.
    in::PickOption(Find(w, L"#wgt_class option[value='10']"));
    EXPECT_EQ(Ids(w), L"1");
    in::PickOption(Find(w, L"#wgt_class option[value='11']"));
    EXPECT_EQ(Ids(w), L"7,6,5,4,3,2,1");  // a group without rows: everyone
    boxes_.ExpectMessageBox(win::IDOK).Text(L"获得分组信息失败,请重新打开该界面!");
    // Group 12 holds "not json". The list is still that of group 11, chosen just before: a failed
    // read neither empties nor narrows it.
    in::PickOption(Find(w, L"#wgt_class option[value='12']"));
    EXPECT_EQ(Ids(w), L"7,6,5,4,3,2,1");  // unreadable rows keep the list
    in::Click(Find(w, L"#left_panel .strip > div[panel='flag']"));
    in::PickOption(Find(w, L"#wgt_flag option[value='7']"));
    // Customers 1 and 3 have ClassID 7; the label is matched through the same column that holds a
    // customer's class.
    EXPECT_EQ(Ids(w), L"3,1");
    in::Click(Find(w, L"#left_panel .strip > div[panel='filter']"));
    for (const auto& [choice, ids] :
         std::vector<std::pair<int, std::wstring>>{{1, L"2"}, {2, L"5,3"}, {0, L"5,3,2"}}) {
      // Choices 1 and 2 match bBlack directly: customer 2 has 1, customers 3 and 5 have 2. Choice
      // 0 doesn't mean bBlack 0 but either mark, so it gives 5, 3 and 2.
      in::ChooseOption(Find(w, L"#sel_cat"), json::value(choice));
      in::Click(Find(w, L"#btn_sort"));
      EXPECT_EQ(Ids(w), ids) << choice;
    }
  });
}

TEST_F(CustomerArchivesTest, UserFieldCaptionsAndPhoneViewRow) {
  // Cancelled, the number shown is logged; saved with a new number, the row shows the
  // saved customer and the log names the new number beside the one shown before.
  struct Case {
    int result;
    const char* tel;
    const char* log;
  };
  // The expected text is module, phone and user joined by "|". On a save the new number goes into
  // the module text, and the phone column keeps the number that was on view before.
  const Case cases[] = {
      {2, "13900000004", "客户档案点击修改|13900000004|3"},
      {1, "13911112222", "客户档案修改(新)13911112222|13900000004|3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // The second case changes the number and both write to the log, so each starts from an empty
    // log and the old number.
    db_.Exec("delete from g_sys_seetellog; update g_customer_customerlist set Tel='13900000004' where CustomerID=4");
    int edited = 0;
    standIns.Register("CrmCustomerDetailWindow", c.result, [&](const StandInRun&, void* p) {
      edited = p ? *static_cast<int*>(p) : -1;
      db_.Exec(std::string("update g_customer_customerlist set Tel='") + c.tel + "' where CustomerID=4");
    });
    Run("CrmCustomerArchivesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(w);
      // Field 105 is in use and named, so column 5 shows its name. Field 106 has a name as well
      // but isn't in use, so column 6 keeps the default caption.
      EXPECT_EQ(Find(w, L"#customer_list [hf='UserDefineField5']").text(), L"生日月份");
      EXPECT_EQ(Find(w, L"#customer_list [hf='UserDefineField6']").text(), L"自定义属性6");
      element row = Find(w, L"#customer_list tr[rec_id='4']");
      ASSERT_TRUE(row);
      in::Click(row);
      in::DoubleClick(row);
      qvview::Pump();
      EXPECT_EQ(edited, 4);
      if (c.result == 1) {
        // Looked up again instead of using `row`, which was found before the save. The full id
        // list then shows that the saved customer kept its place.
        const element saved = Find(w, L"#customer_list tr[rec_id='4']");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved.get_attribute(L"data-Tel", L""), qv::Utf8ToWide(c.tel));
        EXPECT_EQ(Ids(w), L"7,6,5,4,3,2,1");
      }
    });
    EXPECT_EQ(Query("select modual||'|'||Tel||'|'||Uid from g_sys_seetellog"), c.log);
  }
}

// The lower lists are read lazily: once per customer and tab, never for the same
// customer again; a double-click on an order opens it.
TEST_F(CustomerArchivesTest, LowerListsAreReadOncePerCustomerAndTab) {
  // A plain table stands in under the name V_TradeList3. Customer 3 has both an order and a
  // return, so each tab has a row to show; customer 1 has an order only.
  db_.Exec(R"(
    create table V_TradeList3(TradeID INTEGER PRIMARY KEY, CustomerID INT, TradeNO VARCHAR(255), TradeTime DATETIME,
      TradeStatus INT, ShopName VARCHAR(255), SndTo VARCHAR(255), Adr VARCHAR(255), Tel VARCHAR(255),
      CustomerRemark VARCHAR(255), LogisticName VARCHAR(255), AllTotal DECIMAL);
    create table g_sellback_list(SellbackID INTEGER PRIMARY KEY, CustomerID INT, SellBackNO VARCHAR(255),
      SellbackType INT, TradeStatus INT, RegTime DATETIME, TheCause VARCHAR(255), GoodsList VARCHAR(255),
      PayTotal DECIMAL, Remark VARCHAR(255));
    insert into V_TradeList3(TradeID, CustomerID, TradeNO) values (31, 1, 'T31'), (33, 3, 'T33');
    insert into g_sellback_list(SellbackID, CustomerID, SellBackNO) values (41, 3, 'TH41');
  )");
  int opened = 0;
  standIns.Register("TradeDetailWindow", 2, [&](const StandInRun&, void* p) { opened = p ? *static_cast<int*>(p) : -1; });
  // Counts the requests since `from` that name the table, which is how a list read twice, or too
  // early, is noticed.
  const auto sent = [this](size_t from, const char* table) {
    size_t n = 0;
    const std::vector<DtiRequest> r = Requests();
    for (size_t i = from; i < r.size(); ++i) n += r[i].sql.find(table) != std::string::npos;
    return n;
  };
  Run("CrmCustomerArchivesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    const auto click = [&](const wchar_t* sel) {
      in::Click(Find(w, sel));
      qvview::Pump();
    };
    // The second click on the same customer must not read again, and the returns aren't read while
    // their tab is hidden.
    size_t from = RequestCount();
    click(L"#customer_list tr[rec_id='1']");
    click(L"#customer_list tr[rec_id='1']");
    EXPECT_EQ(sent(from, "V_TradeList3"), 1u);
    EXPECT_EQ(sent(from, "g_sellback_list"), 0u) << "the hidden tab waits";
    EXPECT_TRUE(Find(w, L"#recent_order tr[rec_id='31']"));
    // Counting starts anew for customer 3. The click reads the orders, as their tab is on view;
    // the first switch reads the returns, and the two switches after it read nothing.
    from = RequestCount();
    click(L"#customer_list tr[rec_id='3']");
    click(L"#bottom_tabinfo .strip > div[panel='returned']");
    click(L"#bottom_tabinfo .strip > div[panel='recent_order']");
    click(L"#bottom_tabinfo .strip > div[panel='returned']");
    EXPECT_EQ(sent(from, "V_TradeList3"), 1u);
    EXPECT_EQ(sent(from, "g_sellback_list"), 1u);
    EXPECT_TRUE(Find(w, L"#returned tr[rec_id='41']"));
    click(L"#bottom_tabinfo .strip > div[panel='recent_order']");
    // The order list must still hold customer 3's rows after the tab changes, although it wasn't
    // read again.
    const element order = Find(w, L"#recent_order tr[rec_id='33']");
    ASSERT_TRUE(order);
    in::Click(order);
    in::DoubleClick(order);
    qvview::Pump();
    EXPECT_EQ(opened, 33);
  });
}

// The chooser as PickCustomer runs it: no history item, typed wildcards kept, a
// double-click hands back the customer, a cancel leaves the caller's id.
TEST_F(CustomerArchivesTest, ChooserPicksOneCustomerOrLeavesTheCallersId) {
  // 99 is no customer's id, so a chooser that hands nothing back can't pass by chance.
  int id = 99;
  // PickCustomer returns only when its window has closed, so the steps are posted beforehand and
  // run while the window is open.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(Find(w, L"#mnu_history_trades").get_attribute(L"style", L""), L"display:none");
    EXPECT_EQ(Ids(w), L"7,6,5,4,3,2,1");
    in::ChooseOption(Find(w, L"#search_cause"), json::value(1));
    SetCtrlText(w, "#search_item", L"tea_");
    in::Click(Find(w, L"#btn_search"));
    EXPECT_EQ(Ids(w), L"7,6,5,4");  // "_" typed here is a wildcard; the archive finds only 4
    // Customer 5 isn't at the top of the list, so the row clicked must decide, not the first one.
    in::DoubleClick(Find(w, L"#customer_list tr[rec_id='5']"));
  });
  EXPECT_TRUE(CrmUtils::PickCustomer(owner, id));
  EXPECT_EQ(id, 5);
  // The second chooser is closed without a choice. The close is posted, not sent, so it is handled
  // after this task has returned.
  PostGuiTask([] {
    if (htmlayout::CCoolWindow* w = FirstOpenWindow()) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_FALSE(CrmUtils::PickCustomer(owner, id));
  // Still the id from the first run: a cancelled chooser writes nothing to the caller's variable.
  EXPECT_EQ(id, 5);
}

// A context-menu item as its click reaches the window.
void Item(htmlayout::CCoolWindow* w, const wchar_t* item) {
  // The event goes straight to the item; the menu itself isn't opened. ASSERT_TRUE leaves only
  // this function, so after a failure the calling test goes on.
  const element e = Find(w, item);
  ASSERT_TRUE(e) << qv::WideToUtf8(item);
  e.send_event(htmlayout::MENU_ITEM_CLICK, 0, e);
  qvview::Pump();
}

// Marks on the rows whose check attribute the list sets, as a user ticking them.
void Mark(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
  // The attribute is set without a click, so the selected row stays what it was. Each id must be
  // in the list shown at that moment.
  for (int id : ids) Find(w, (L"#customer_list tr[rec_id='" + std::to_wstring(id) + L"']").c_str()).set_attribute(L"check", L"1");
}

TEST_F(CustomerArchivesTest, BlacklistMarksAreAllOrNone) {
  Run("CrmCustomerArchivesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // Three customers with bBlack 0. The trigger stops the change for customer 6 only, so 4 and 7
    // could be changed if the rows were written one by one.
    Mark(w, {4, 6, 7});
    // The second name fails: the first must not stay changed.
    db_.Exec("create trigger no_tea before update of bBlack on g_customer_customerlist when old.NickName='tea lover' "
             "begin select raise(abort, 'refused'); end;");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"数据库操作失败");
    Item(w, L"#customer_toblacklist");
    // The three values are joined into one text: anything but "000" means that part of the failed
    // change stayed.
    EXPECT_EQ(Query("select group_concat(bBlack, '') from g_customer_customerlist where CustomerID in (4,6,7)"), "000");
    db_.Exec("drop trigger no_tea");
    Mark(w, {4, 6, 7});  // the refresh after the failure dropped the marks
    // With the trigger gone the same three rows go through; this item sets bBlack to 1 for each.
    Item(w, L"#customer_toready");
    EXPECT_EQ(Query("select group_concat(bBlack, '') from g_customer_customerlist where CustomerID in (4,6,7)"), "111");
  });
}

TEST_F(CustomerArchivesTest, LabelsGroupsAndTheBatchLabel) {
  std::deque<std::wstring> answers;
  int chosenLabel = -1;
  // Serves two kinds of prompt: a name is handed back as text, a label choice as a number. As long
  // as `chosenLabel` is 0 or more it replaces the text, but `answers` must still hold an entry, or
  // the prompt counts as cancelled.
  standIns.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<json::value*>(param);
    standIns.SetResult("FeedBackWindow", answers.empty() ? 2 : 1);
    if (answers.empty()) return;
    p->set_item("feedback", json::value(answers.front()));
    if (chosenLabel >= 0) p->set_item("feedback", json::value(chosenLabel));
    answers.pop_front();
  });
  Run("CrmCustomerArchivesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    in::Click(Find(w, L"#left_panel .strip > div[panel='flag']"));
    answers = {L"VIP"};
    // "VIP" is label 7 already. The refused name has used up its reply, so the next click gets a
    // new one.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该客户标签已存在!");
    in::Click(Find(w, L"#btn_flag_add"));
    answers = {L"批发"};
    in::Click(Find(w, L"#btn_flag_add"));
    EXPECT_EQ(Query("select count(*) from g_cfg_customerclass where TreeFlag=1 and ClassName='批发'"), "1");
    // The highest ClassID so far is 12, so SQLite gives the new label 13. It must be in the tree
    // without the window being opened again.
    EXPECT_TRUE(Find(w, L"#wgt_flag option[value='13']"));

    // The batch label reaches exactly the marked rows.
    Mark(w, {2, 5, 6});
    // "x" only keeps the queue from being empty; the prompt hands back label 13.
    answers = {L"x"};
    chosenLabel = 13;
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改成功!");
    Item(w, L"#customer_modify_classname");
    // Back to text replies, so a later prompt isn't answered with the label.
    chosenLabel = -1;
    // Read by label, not by customer, so an unmarked customer given label 13 would show up in the
    // result.
    EXPECT_EQ(Query("select group_concat(CustomerID, ',') from (select CustomerID from g_customer_customerlist "
                    "where ClassID=13 order by CustomerID)"), "2,5,6");

    // A group goes without asking.
    in::Click(Find(w, L"#left_panel .strip > div[panel='class']"));
    // Group 11 has no rows, so choosing it lists everyone and raises no box. The only box expected
    // is the one after the deletion.
    in::PickOption(Find(w, L"#wgt_class option[value='11']"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
    in::Click(Find(w, L"#btn_group_delete"));
    EXPECT_EQ(Query("select count(*) from g_cfg_customerclass where ClassID=11"), "0");
  });
}

TEST_F(CustomerArchivesTest, ContactItemsHandTheMarkedCustomersOn) {
  std::vector<int> mailed;
  std::vector<std::wstring> texted;
  int recomputed = 0;
  standIns.Register("CrmMailSendWindow", 2, [&](const StandInRun&, void* p) {
    mailed = static_cast<CrmUtils::MailSendParams*>(p)->customerIds;
  });
  standIns.Register("SmsSendWindow", 2, [&](const StandInRun&, void* p) {
    texted = static_cast<CrmUtils::SmsSendParams*>(p)->phones;
  });
  // The setting is in place before the window opens, as the text message item is tried with manual
  // sending switched on.
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('sms_bSendByManual', '1')");
  standIns.Register("CustomerReCoumputer", 2, [&](const StandInRun&, void* p) { recomputed = *static_cast<int*>(p); });
  Run("CrmCustomerArchivesWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // With nothing marked, the item only shows its box. The same item then works once rows are
    // marked.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要联系的客户!");
    Item(w, L"#li_relate_email");
    Mark(w, {3, 1});
    Item(w, L"#li_relate_email");
    // The ids come in list order, 3 above 1, and the phone numbers below follow the same order.
    EXPECT_EQ(mailed, (std::vector<int>{3, 1}));
    Item(w, L"#li_relate_group_sms");
    EXPECT_EQ(texted, (std::vector<std::wstring>{L"13900000003", L"13900000001"}));
    // Rows 3 and 1 are still marked, but this item works on the clicked row, so it must hand on 5.
    in::Click(Find(w, L"#customer_list tr[rec_id='5']"));
    Item(w, L"#recomputer");
    EXPECT_EQ(recomputed, 5);
  });
}

}  // namespace
}  // namespace qvtest
