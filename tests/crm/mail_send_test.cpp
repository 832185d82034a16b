// The mail window against a loopback SMTP peer (STARTTLS on a throw-away CA): the
// account's own port, accounts taking turns over a customer batch with a skipped and a
// refused recipient, the log rows, the recipient texts, and a password that never
// shows in a log row or an error.
#include <memory>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "crm/mail_send/mail_batch.h"
#include "db/support/http.h"
#include "platform/base/textconv.h"
#include "services/crm_utils/send_params.h"
#include "support/smtp_test_server.h"
#include "support/test_paths.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Used for the accounts and again as the search text in the log rows, so both sides always mean
// the same password.
constexpr char kPassword[] = "s3cret-Pw";

// Each test gets its own SMTP peer, mail tables and three usable accounts on the peer's port.
class MailSendTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The peer has to run before the accounts are written, because they store its port.
    SmtpTestServer::Options o;
    o.dir = dir_.path().string();
    smtp_ = std::make_unique<SmtpTestServer>(o);
    HttpSettings s;
    s.connectTimeoutMs = 5000;
    s.stallSeconds = 10;
    // The peer's certificate comes from a CA of its own, which the client has to know before
    // STARTTLS can succeed.
    s.extraCaFile = smtp_->CaFile();
    SetHttpSettings(s);
    const std::string port = std::to_string(smtp_->port());
    // Customer 5 has only blanks for an address, and customer 6 has a line break followed by a
    // further header line. Both are there to fail without stopping the batch.
    db_.Exec(R"(
      drop table if exists g_customer_customerlist;
      drop table if exists g_cfg_mailaccount;
      drop table if exists g_cfg_mailtemplate;
      drop table if exists g_sys_mailsend;
      create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName VARCHAR(255) DEFAULT '',
        CustomerName VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '', city VARCHAR(255) DEFAULT '',
        EMail VARCHAR(255) DEFAULT '');
      create table g_cfg_mailaccount(AccountID INTEGER PRIMARY KEY, AccountName VARCHAR(255), LoginName VARCHAR(255),
        LoginPwd VARCHAR(255), Smtp VARCHAR(255), SmtpPort VARCHAR(255), bBlockUp TINYINT DEFAULT 0);
      create table g_cfg_mailtemplate(TemplateID INTEGER PRIMARY KEY, TemplateName VARCHAR(255), MailTitle VARCHAR(255),
        bHtml TINYINT DEFAULT 0, MailBody TEXT);
      create table g_sys_mailsend(Operator INT, TradeID INT, CreateTime VARCHAR(255), Sender VARCHAR(255),
        SndTo VARCHAR(255), CurStatus INT, TemplateID INT, MailTitle TEXT, MailBody TEXT, bHtml INT,
        SndTime VARCHAR(255), TryTimes INT);
      insert into g_customer_customerlist values
        (1, 'c1', '一', '浙江省', '杭州市', 'c1@example.com'), (2, 'c2', '二', '', '', 'c2@example.com'),
        (3, 'c3', '三', '', '', 'c3@example.com'), (4, 'c4', '四', '', '', 'c4@example.com'),
        (5, 'c5', '五', '', '', '  '), (6, 'c6', '六', '', '', 'c6@example.com' || char(13) || char(10) || 'Bcc: x@example.com'),
        (7, 'c7', '七', '', '', 'c7@example.com');
      insert into g_cfg_mailtemplate values (1, '问候', '{.客户姓名.}您好', 0, '{.客户网名.}，{.客户城市.}见{.未知.}');
    )");
    // Account 9 is blocked and is inserted between accounts 2 and 3; it must not get a turn. The
    // accounts share one login and differ in name, so the name in the From header tells which one
    // sent a mail.
    db_.Exec("insert into g_cfg_mailaccount values (1, 'A1', 'shop@example.com', '" + std::string(kPassword) +
             "', '127.0.0.1', '" + port + "', 0), (2, 'A2', 'shop@example.com', '" + kPassword +
             "', '127.0.0.1', '" + port + "', 0), (9, 'blocked', 'shop@example.com', '" + kPassword +
             "', '127.0.0.1', '" + port + "', 1), (3, 'A3', 'shop@example.com', '" + kPassword + "', '127.0.0.1', '" +
             port + "', 0)");
    LogIn(3);
  }
  void TearDown() override {
    // Puts the default settings back, so that the short timeouts and the extra CA file do not
    // carry over to later tests.
    SetHttpSettings(HttpSettings());
    SettingsTest::TearDown();
  }
  // The sender's display name of each mail that arrived, in order.
  std::vector<std::string> Senders(std::size_t count) {
    std::vector<std::string> out;
    for (const SmtpTestServer::Session& s : smtp_->Sessions(count)) {
      const auto at = s.data.find("From: ");
      // The name starts six characters after the start of "From: " and ends at the next blank: a
      // header beginning "From: A1 <" gives A1. A mail without the header gives an empty text,
      // which keeps the positions of the others.
      out.push_back(at == std::string::npos ? "" : s.data.substr(at + 6, s.data.find(' ', at + 6) - at - 6));
    }
    return out;
  }

  // Declared before smtp_, so the peer is destroyed before the directory it was given.
  TempDir dir_;
  std::unique_ptr<SmtpTestServer> smtp_;
};

TEST_F(MailSendTest, AccountsTakeTurnsOverACustomerBatchAndEveryTryIsLogged) {
  CrmUtils::MailSendParams p;
  p.recverType = CrmUtils::MailSendParams::kCustomers;
  p.customerIds = {1, 2, 3, 4, 5, 6, 7};
  // The template supplies both the subject and the body; the window shows the subject with its
  // macros unfilled, as they are filled for each customer.
  p.bodyTemplateId = 1;
  const int result = Run("CrmMailSendWindow", &p, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // The count is that of the ids passed in; customers 5 and 6 are included although their
    // addresses cannot be used.
    EXPECT_EQ(GetCtrlText(w, "#sp_recvcount"), L"7人");
    EXPECT_EQ(GetCtrlText(w, "#sp_rcvstyle"), L"客户列表");
    EXPECT_EQ(GetCtrlText(w, "#edt_subject"), L"{.客户姓名.}您好");
    // Known macros are listed, an unknown name is not.
    EXPECT_EQ(GetCtrlText(w, "#sp_defined"), L"客户网名 客户城市 ");
    ASSERT_TRUE(Find(w, L"#sel_sender option[value='-1']"));
    in::ChooseOption(Find(w, L"#sel_sender"), json::value(-1));
    // Customer 5 has no address and 6 one with a line break: both fail in their turn.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"发送完成\n共发送 7 封邮件\n发送失败 2 封\n");
    in::Click(Find(w, L"#btn_sender"));
  });
  EXPECT_EQ(result, 1);
  // Accounts 1, 2, 3, 1, 2, 3, 1 for customers 1-7; 5 and 6 sent nothing.
  EXPECT_EQ(Senders(5), (std::vector<std::string>{"A1", "A2", "A3", "A1", "A1"}));
  const std::vector<SmtpTestServer::Session> s = smtp_->Sessions(5);
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].rcptTo, "TO:<c1@example.com>");
  EXPECT_TRUE(s[0].tls);
  // Status 1 is a mail sent and 2 one that failed. Customer 5 leaves no row, having no address to
  // log, while customer 6 is logged with the address as stored.
  EXPECT_EQ(Query("select group_concat(SndTo||':'||CurStatus, ' ') from g_sys_mailsend"),
            "c1@example.com:1 c2@example.com:1 c3@example.com:1 c4@example.com:1 "
            "c6@example.com\r\nBcc: x@example.com:2 c7@example.com:1");
  // The city macro gives the province and the city with a blank between them; an unknown macro
  // stays in the text as written. The last number is the operator logged in by SetUp.
  EXPECT_EQ(Query("select MailTitle||'|'||MailBody||'|'||TemplateID||'|'||Operator from g_sys_mailsend limit 1"),
            "一您好|c1，浙江省 杭州市见{.未知.}|1|3");
  EXPECT_EQ(Query("select count(*) from g_sys_mailsend where Sender||SndTo||MailTitle||MailBody like '%" +
                  std::string(kPassword) + "%'"),
            "0");
}

TEST_F(MailSendTest, OneAddressGoesToTheAccountsPortAndATestMailShowsNoPassword) {
  CrmUtils::MailSendParams p;
  p.recverType = CrmUtils::MailSendParams::kAddress;
  p.address = L"buyer@example.com";
  p.subject = L"发货通知";
  p.body = L"您的包裹已发出";
  // With account 9 blocked already, this leaves account 1 as the only usable one.
  db_.Exec("update g_cfg_mailaccount set bBlockUp=1 where AccountID in (2, 3)");
  const int result = Run("CrmMailSendWindow", &p, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // One account: no turns offered.
    EXPECT_FALSE(Find(w, L"#sel_sender option[value='-1']"));
    in::ChooseOption(Find(w, L"#sel_sender"), json::value(1));
    // A wrong password: the test mail shows the server's refusal, not the password.
    db_.Exec("update g_cfg_mailaccount set LoginPwd='wrong-Secret-9' where AccountID=1");
    // The wording depends on the server's answer, so no text is expected here; the box is examined
    // after the window has closed.
    boxes_.ExpectMessageBox(win::IDOK);
    in::Click(Find(w, L"#btn_sender_myself"));
    db_.Exec(std::string("update g_cfg_mailaccount set LoginPwd='") + kPassword + "' where AccountID=1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"发送成功!");
    in::Click(Find(w, L"#btn_sender"));
  });
  EXPECT_EQ(result, 1);
  const std::vector<win::MessageBoxRequest> boxes = boxes_.Boxes();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text.find(L"wrong-Secret-9"), std::wstring::npos);
  // An empty box would also pass the search for the password, so it must say something.
  EXPECT_FALSE(boxes[0].text.empty());
  // The refused login counts as a session too, which puts the real mail at index 1.
  const std::vector<SmtpTestServer::Session> s = smtp_->Sessions(2);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].rcptTo, "TO:<buyer@example.com>");
  // The test mail goes to the account's own address and is logged as failed.
  EXPECT_EQ(Query("select group_concat(SndTo||':'||CurStatus, ' ') from g_sys_mailsend"),
            "shop@example.com:2 buyer@example.com:1");
  EXPECT_EQ(Query("select count(*) from g_sys_mailsend where MailBody like '%Secret%' or MailTitle like '%Secret%'"),
            "0");
}

TEST_F(MailSendTest, AddressListTextsStopAt500And25Characters) {
  std::vector<std::wstring> addresses;
  for (int i = 0; i < 30; ++i) {
    std::wstring a = L"user" + std::to_wstring(100 + i) + L"@example.com";  // 19 characters
    // Makes each address 20 characters long, so with its separator it takes 21.
    a.insert(0, 1, L'x');
    addresses.push_back(a);
  }
  ASSERT_EQ(addresses[0].size(), 20u);
  std::size_t asked = 0;
  // The callback counts how often an address is asked for, which shows that a long list is not
  // read to its end.
  const mail_send::RecipientTexts t = mail_send::BuildRecipientTexts(addresses.size(), [&](std::size_t i) {
    ++asked;
    return addresses[i];
  });
  // After 23 addresses the text has 23 * 21 = 483 characters, still under 500; the 24th passes the
  // limit and is the last one added.
  EXPECT_EQ(asked, 24u) << "only what the texts show is read";
  EXPECT_EQ(t.longText.substr(t.longText.size() - 3), L"...");
  EXPECT_EQ(t.longText.find(addresses[23]) != std::wstring::npos, true);
  EXPECT_EQ(t.longText.find(addresses[24]), std::wstring::npos);
  // A line break follows every ten addresses. The first is at 10 * 21 = 210; the second is one
  // further than 20 * 21, because the first break takes a character itself.
  EXPECT_EQ(t.longText.substr(10 * 21, 1), L"\r");
  EXPECT_EQ(t.longText.substr(20 * 21 + 1, 1), L"\r");
  // One address takes 21 characters, under the limit of 25; the second passes it, so two are shown
  // before the dots.
  EXPECT_EQ(t.shortText, addresses[0] + L";" + addresses[1] + L";...");

  CrmUtils::MailSendParams p;
  p.recverType = CrmUtils::MailSendParams::kAddresses;
  p.addresses = addresses;
  Run("CrmMailSendWindow", &p, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(GetCtrlText(w, "#sp_recvcount"), L"30人");
    EXPECT_EQ(GetCtrlText(w, "#edt_recver"), t.shortText);
    EXPECT_EQ(Find(w, L"#edt_recver").get_attribute(L"title", L""), t.longText);
  });
}

// A database error in the middle of a batch used to end it without a word on what had
// gone out: the counts up to there come back with the mails before it sent and logged.
TEST_F(MailSendTest, ADatabaseErrorInABatchKeepsTheCountsOfWhatWentOut) {
  // The blocked account is not loaded, which leaves three of the four rows.
  const std::vector<mail_send::MailAccount> accounts = mail_send::LoadAccounts(0);
  ASSERT_EQ(accounts.size(), 3u);
  EXPECT_EQ(accounts[0].port, smtp_->port());
  EXPECT_EQ(accounts[0].password, qv::Utf8ToWide(kPassword));
  mail_send::MailText text{L"问候", L"{.客户网名.}您好", false, 0};
  std::vector<int> seen;
  const mail_send::BatchResult r =
      mail_send::RunBatch(accounts, text, {}, {1, 5, 2, 3, 4}, true, [&](int percent) {
        seen.push_back(percent);
        // Progress is reported after each customer, so the table disappears once 1, 5 and 2 are
        // done, and reading customer 3 is what fails.
        if (seen.size() == 3) db_.Exec("alter table g_customer_customerlist rename to gone");
      });
  EXPECT_TRUE(r.databaseError);
  // The failed customer 5 counts as done; customers 3 and 4 do not.
  EXPECT_EQ(r.done, 3u);
  EXPECT_EQ(r.failures, 1u);  // customer 5 without an address
  // Five customers make steps of 20 percent, and no step is reported for the customer at which the
  // error came up.
  EXPECT_EQ(seen, (std::vector<int>{20, 40, 60}));
  EXPECT_EQ(Query("select group_concat(SndTo||':'||MailBody, ' ') from g_sys_mailsend"),
            "c1@example.com:c1您好 c2@example.com:c2您好");
  EXPECT_EQ(mail_send::BatchSummary(r.done, r.failures), L"发送完成\n共发送 3 封邮件\n发送失败 1 封\n");
}

}  // namespace
}  // namespace qvtest
