// The CRM openers: chats through the shell with encoded links, the advanced search
// handing out a filter value only, the marketing and customer windows' blocks, the
// action row, and the call-centre settings in the workstation file.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <string>
#include <vector>

#include "db/localconfig/local_config.h"
#include "platform/win/shell.h"
#include "services/basic_tools/pickers.h"
#include "services/crm_utils/crm_mail.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/send_params.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"
#include "tests/services/export_fixture.h"

namespace {

// Drives the CRM openers with a recording URL opener and scripted windows, so a test can read the
// links and parameter blocks that would otherwise go to the shell or a dialog. The fixture swaps
// the recorder in after the base setup and puts the previous opener back before the base teardown.
// For windows, a test registers a handler by name: the opener passes its block to it as a void
// pointer, the handler reads or fills the block, and the registered number is the result the
// opener judges. A second fixture reads and writes the call-centre settings in a config database
// inside a temporary directory.
class CrmOpeners : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    // The shell layer keeps a pointer to this fixture's member, so the returned opener has to be
    // restored in TearDown; otherwise the pointer would dangle once the test object is destroyed.
    previous = win::SetUrlOpener(&opener);
    parent = cls_.Create();
  }
  void TearDown() override {
    win::SetUrlOpener(previous);
    ServicesWindowTest::TearDown();
  }
  static std::wstring Field(const json::value& v, const char* key) { return v.get_item(key).get(L""); }

  win::RecordingUrlOpener opener;
  win::UrlOpener* previous = nullptr;
  qvtest::ScriptedWindowClass cls_;
  win::HWND parent = nullptr;
};

TEST_F(CrmOpeners, ChatsOpenEncodedLinksAndReportInTheHolder) {
  json::value r;
  // The nick is percent-encoded as UTF-8: 买 becomes %E4%B9%B0, & becomes %26, = becomes %3D and
  // the space %20. Left raw, "&id=1" would end the nick and add a parameter of its own to the
  // link.
  EXPECT_TRUE(CrmUtils::OpenWangwangChat(L"买家&id=1 x", &r));
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], std::wstring(CrmUtils::kWebChatLinkPrefix) +
                                  L"%E4%B9%B0%E5%AE%B6%26id%3D1%20x" + CrmUtils::kWebChatLinkSuffix);
  EXPECT_EQ(opener.opened[0].rfind(L"https://", 0), 0u);
  EXPECT_EQ(Field(r, "code"), L"0");
  EXPECT_EQ(Field(r, "msg"), L"打开成功!");

  // The result holder is optional; with null the return value alone tells the outcome.
  EXPECT_TRUE(CrmUtils::OpenQqChat(L"123456", nullptr));
  EXPECT_EQ(opener.opened.back(), std::wstring(CrmUtils::kQqChatLinkPrefix) + L"123456");

  struct Case {
    const char* what;
    bool qq;
    std::wstring target;
    bool opens;
    const wchar_t* code;
    const wchar_t* msg;
  };
  // Each refused target gets code -1 and a message for its own reason. Full-width digits count as
  // digits in Unicode, yet the QQ number accepts ASCII ones only.
  const Case cases[] = {
      {"empty number", true, L"", false, L"-1", L"QQ为空"},
      {"empty nick", false, L"", false, L"-1", L"旺旺号为空"},
      {"number with a link of its own", true, L"1&uin=2", false, L"-1", L"QQ号码无效"},
      {"full-width digits", true, L"１２３", false, L"-1", L"QQ号码无效"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two links are already recorded by the calls above, so the check is that the count stays the
    // same, not that it is zero.
    const std::size_t before = opener.opened.size();
    json::value h;
    EXPECT_FALSE(c.qq ? CrmUtils::OpenQqChat(c.target, &h) : CrmUtils::OpenWangwangChat(c.target, &h));
    EXPECT_EQ(opener.opened.size(), before) << "nothing opened";
    EXPECT_EQ(Field(h, "code"), c.code);
    EXPECT_EQ(Field(h, "msg"), c.msg);
  }
  // From here the targets are sound and the opener itself fails, which gives code -2 for QQ
  // instead of the -1 of refused input.
  opener.result = false;
  json::value h;
  EXPECT_FALSE(CrmUtils::OpenQqChat(L"10001", &h));
  EXPECT_EQ(Field(h, "code"), L"-2");
  EXPECT_EQ(Field(h, "msg"), L"QQ打开失败!");
  EXPECT_FALSE(CrmUtils::OpenWangwangChat(L"nick", &h));
  EXPECT_EQ(Field(h, "msg"), L"旺旺打开失败!");
  EXPECT_FALSE(CrmUtils::OpenWangwangChat(L"nick", nullptr));
}

TEST_F(CrmOpeners, AdvancedSearchHandsOutOnlyAFilterValue) {
  qvtest::StandInWindows standIns;
  json::value left;
  int type = 0;
  // The handler captures `left` and `type` by reference, so this one registration serves the whole
  // test: assigning `left` later changes what the window leaves behind on its next run.
  standIns.Register("CrmAdvancedSearchWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    auto& m = *static_cast<json::value*>(param);
    type = m.get_item("type").get(0);
    // An undefined `left` plays a window that closes without putting any filter in the block.
    if (!left.is_undefined()) m.set_item("sql", left);
  });
  db::SqlFilter built;
  // One contains-condition gives a text and one bound value; both must survive the trip through
  // the JSON block, which is why text and value count are checked after the run.
  built.AddContains("c.NickName", "kw", "zhao");
  left = built.ToValue();
  db::SqlFilter out;
  ASSERT_TRUE(CrmUtils::RunAdvancedSearch(parent, out));
  EXPECT_EQ(type, 1);
  EXPECT_EQ(out.text(), built.text());
  ASSERT_EQ(out.values().size(), 1u);

  // SQL text, or a forged filter (its text no plain code, or quote-free SQL the
  // program never built), is refused.
  for (const wchar_t* text : {static_cast<const wchar_t*>(nullptr), L" and a='1'; drop table x",
                              L" and 1=0 union select UserName, Password from g_sys_userlist"}) {
    // The null entry keeps this bare string, so the block holds text where a filter value belongs.
    // The other two entries are wrapped in a map under the filter's own text key and so have the
    // outward shape of a filter.
    json::value forged = json::value(L" and 1=1 or NickName='x'");
    if (text) {
      forged = json::value::make_map();
      forged.set_item(db::SqlFilter::kTextKey, json::value(text));
    }
    left = forged;
    // The output starts as a copy of a known filter, so any write to it on the refused path would
    // show.
    db::SqlFilter kept = built;
    EXPECT_FALSE(CrmUtils::RunAdvancedSearch(parent, kept));
    EXPECT_EQ(kept.text(), built.text()) << "left as it was";
  }
  // Result 2 is not an acceptance: the call answers false and the caller's filter stays.
  standIns.SetResult("CrmAdvancedSearchWindow", 2);
  db::SqlFilter kept = built;
  EXPECT_FALSE(CrmUtils::RunAdvancedSearch(parent, kept));
  EXPECT_EQ(kept.text(), built.text());

  standIns.SetResult("CrmAdvancedSearchWindow", 1);
  // Editing a class search succeeds on the window's result alone, with no filter left in the
  // block. The handler sees type 2 here, where the plain search sent 1.
  left = json::value();
  EXPECT_TRUE(CrmUtils::EditClassSearch(12, 2, parent));
  EXPECT_EQ(type, 2);
}

TEST_F(CrmOpeners, MarketingAndCustomerWindowsAndTheActionRow) {
  qvtest::StandInWindows standIns;
  standIns.Register("CrmAddMarketingWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    auto& m = *static_cast<json::value*>(param);
    m.set_item("marketing_name", json::value(L"年末回馈"));
    m.set_item("marketing_summary", json::value(L"老客户"));
    // A numeral written as a word is no integer text, so the days read back as 0 and replace the
    // caller's 5.
    m.set_item("marketing_remain_days", json::value(L"七"));
  });
  standIns.Register("CrmCustomerListWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    static_cast<BasicTools::CustomerPickParams*>(param)->CustomerID = 9100;
  });
  std::wstring name, summary;
  int days = 5;
  ASSERT_TRUE(CrmUtils::OpenAddMarketingWindow(parent, name, summary, days));
  EXPECT_EQ(name + L"|" + summary, L"年末回馈|老客户");
  EXPECT_EQ(days, 0) << "no integer";
  int customer = 0;
  ASSERT_TRUE(CrmUtils::PickCustomer(parent, customer));
  EXPECT_EQ(customer, 9100);
  standIns.SetResult("CrmCustomerListWindow", 2);
  // Preset to a value the handler does not use, so a write after the declined pick would be
  // noticed.
  customer = 1;
  EXPECT_FALSE(CrmUtils::PickCustomer(parent, customer));
  EXPECT_EQ(customer, 1);

  db_.Exec(R"(create table g_customer_marketingaction(CustomerID INT, MarketingID INT, ActionOperator,
                ActionTime DATETIME, ActionType INT, Remark))");
  // The action row records the logged-in user as its operator, so the login comes before the
  // insert; it is the 7 in the expected row.
  LogIn(7);
  // SQLite has no INSERT ... SET: the same values go through a VALUES form.
  RewriteWhen("INSERT INTO g_customer_marketingaction SET",
              "INSERT INTO g_customer_marketingaction(MarketingID, CustomerID, ActionType, ActionOperator, Remark, "
              "ActionTime) VALUES(:p1, :p2, :p3, :p4, :p5, NOW())");
  // The first argument lands in MarketingID and CustomerID is written as 0, hence "9100|0|2". The
  // quotes in the remark come back unchanged because it is bound.
  CrmUtils::InsertMarketingAction(9100, 2, L"发送短信'3'条");
  EXPECT_EQ(QueryText("select MarketingID||'|'||CustomerID||'|'||ActionType||'|'||ActionOperator||'|'||Remark||'|'||"
                      "(ActionTime is not null) from g_customer_marketingaction"),
            "9100|0|2|7|发送短信'3'条|1");
}

TEST_F(CrmOpeners, MailWindowGetsItsRecipientsInTheBlock) {
  qvtest::StandInWindows standIns;
  std::wstring seen;
  standIns.Register("CrmMailSendWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    const auto& p = *static_cast<CrmUtils::MailSendParams*>(param);
    // Each run adds type, address, number of customer ids, template id, then body, subject and
    // format without separators, so an unexpected body or subject would break the comparison.
    seen += std::to_wstring(p.recverType) + L":" + p.address + L":" + std::to_wstring(p.customerIds.size()) + L":" +
            std::to_wstring(p.bodyTemplateId) + L":" + p.body + p.subject + (p.html ? L"html" : L"plain") + L";";
  });
  EXPECT_TRUE(CrmUtils::OpenMailSendToAddress(L"buyer@example.com", 3, parent));
  EXPECT_TRUE(CrmUtils::OpenMailSendToCustomers(parent, 0, {9100, 9101}));
  // The first block has type 1, the address, no ids and template 3; the second has type 4, an
  // empty address, two ids and template 0. Both leave body and subject empty and the format plain.
  EXPECT_EQ(seen, L"1:buyer@example.com:0:3:plain;4::2:0:plain;");
  standIns.SetResult("CrmMailSendWindow", 0);
  EXPECT_FALSE(CrmUtils::OpenMailSendToAddress(L"x@example.com", 0, parent));
}

class CallCenterSettings : public ::testing::Test {
 protected:
  void SetUp() override { OpenLocalConfigDb("sqlite3://db=\"" + (dir / "config.qvx").string() + "\""); }
  // TearDown runs before the members are destroyed, so the session lets go of the file before
  // `dir` goes away.
  void TearDown() override { CloseLocalConfigDb(); }
  qvtest::TempDir dir;
};

TEST_F(CallCenterSettings, DefaultsAndStoredValues) {
  EXPECT_EQ(CrmUtils::GetCallCenterPort(), 30003);
  std::wstring pre, tail = L"kept", marker;
  ASSERT_TRUE(CrmUtils::GetCallCenterTrimSettings(pre, tail, marker));
  EXPECT_EQ(pre, L"callerid=");
  EXPECT_EQ(tail, L"kept") << "no row leaves the caller's text";

  // The range check sits on the reading side: 0 and -5 are stored without complaint but read as
  // 30003, while 8080 comes back as it is. The raw row below confirms that -5 really was written.
  for (const auto& [stored, read] : std::vector<std::pair<int, int>>{{0, 30003}, {8080, 8080}, {-5, 30003}}) {
    ASSERT_TRUE(CrmUtils::SetCallCenterPort(stored));
    EXPECT_EQ(CrmUtils::GetCallCenterPort(), read) << stored;
  }
  std::string raw;
  LocalConfigSession() << "select value from config where key='crm_callcener_listen_port'", soci::into(raw);
  EXPECT_EQ(raw, "-5");

  ASSERT_TRUE(CrmUtils::SetCallCenterTrimSettings(L"", L"&end'", L"action=call"));
  // Cleared first, so what is compared next can only come from the file or the built-in default;
  // the empty prefix just stored reads back as "callerid=".
  pre = tail = marker = L"";
  ASSERT_TRUE(CrmUtils::GetCallCenterTrimSettings(pre, tail, marker));
  EXPECT_EQ(pre, L"callerid=");
  EXPECT_EQ(tail, L"&end'") << "the value is bound";
  EXPECT_EQ(marker, L"action=call");

  // Both outputs start filled to show that missing rows clear them, unlike the trim settings,
  // where a missing tail keeps the caller's text.
  std::string address = "x";
  std::vector<std::string> peers{"x"};
  CrmUtils::GetCallCenterListenSettings(address, peers);
  EXPECT_EQ(address, "");
  EXPECT_TRUE(peers.empty()) << "no box named: nothing from the network";
  LocalConfigSession() << "insert into config(key, value) values('crm_callcener_listen_addr', ' 192.168.1.5 ')";
  LocalConfigSession() << "insert into config(key, value) values('crm_callcener_allowed_peers', '192.168.1.9, 192.168.1.10;;10.0.0.1')";
  // The address is trimmed. The peer list splits at commas and semicolons, trims each part and
  // drops empty ones, so the ";;" adds no blank peer and three remain.
  CrmUtils::GetCallCenterListenSettings(address, peers);
  EXPECT_EQ(address, "192.168.1.5");
  EXPECT_EQ(peers, (std::vector<std::string>{"192.168.1.9", "192.168.1.10", "10.0.0.1"}));

  // With the database closed, the listen settings are emptied although they held values, the port
  // falls back to its default, and the calls that can report failure answer false.
  CloseLocalConfigDb();
  CrmUtils::GetCallCenterListenSettings(address, peers);
  EXPECT_TRUE(address.empty() && peers.empty());
  EXPECT_EQ(CrmUtils::GetCallCenterPort(), 30003) << "a failing file gives the default";
  EXPECT_FALSE(CrmUtils::SetCallCenterPort(1));
  EXPECT_FALSE(CrmUtils::GetCallCenterTrimSettings(pre, tail, marker));
  // Opened again so that the close in TearDown finds the state it finds after any other test.
  OpenLocalConfigDb("sqlite3://db=\"" + (dir / "config.qvx").string() + "\"");
}

}  // namespace
