// Customer mail over a loopback SMTP server with STARTTLS on a throw-away CA: what
// arrives (headers, encodings, envelope), the refusals before and during the
// exchange, and that no password leaves in an error text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/support/http.h"
#include "platform/base/textconv.h"
#include "services/crm_utils/crm_mail.h"
#include "support/smtp_test_server.h"
#include "support/test_paths.h"

namespace {

using qvtest::SmtpTestServer;

class CrmMail : public ::testing::Test {
 protected:
  void SetUp() override { Trust(true); }
  // The settings are global, so without this reset the test CA and the short timeouts would reach
  // later tests.
  void TearDown() override { SetHttpSettings(HttpSettings()); }
  // CaFile() is read from the current server, so a test that replaces `server` has to call this
  // again before it sends.
  void Trust(bool ca) {
    HttpSettings s;
    s.connectTimeoutMs = 5000;
    s.stallSeconds = 10;
    if (ca) s.extraCaFile = server->CaFile();
    SetHttpSettings(s);
  }
  static SmtpTestServer::Options Options(const qvtest::TempDir& dir, bool starttls = true) {
    SmtpTestServer::Options o;
    o.dir = dir.path().string();
    o.starttls = starttls;
    return o;
  }
  bool Send(const std::wstring& password, const std::wstring& subject, const std::wstring& body, bool html,
            std::wstring& error, const std::wstring& recipient = L"buyer@example.com",
            const std::wstring& name = L"雀洛小店", const std::wstring& login = L"shop@example.com") {
    return CrmUtils::SendMail(login, password, L"127.0.0.1", server->port(), name, recipient, subject, body, html,
                              error);
  }
  // The value of a header of the recorded message.
  static std::string Header(const std::string& data, const std::string& name) {
    const auto at = data.find("\r\n" + name + ": ");
    // The first header has no line break before it, so the start of the data is checked on its
    // own. Elsewhere the match begins at the CRLF, and 2 is added to reach the name. The value
    // ends at the next CRLF; folded lines are not joined.
    const std::size_t start = data.rfind(name + ": ", 0) == 0 ? 0 : at == std::string::npos ? std::string::npos
                                                                                             : at + 2;
    if (start == std::string::npos) return {};
    const auto end = data.find("\r\n", start);
    return data.substr(start + name.size() + 2, end - start - name.size() - 2);
  }
  static std::string Body(const std::string& data) { return data.substr(data.find("\r\n\r\n") + 4); }
  // Handles one encoded word: the ten characters of the head and the closing "?=" are cut off. A
  // text without the head comes back unchanged.
  static std::string DecodeWord(const std::string& word) {
    const std::string head = "=?UTF-8?B?";
    if (word.rfind(head, 0) != 0) return word;
    return qvtest::DecodeBase64(word.substr(head.size(), word.size() - head.size() - 2));
  }

  // Declared before `server`, whose initializer reads it; members are built in this order and
  // destroyed in reverse, so the directory outlives the fixture's server.
  qvtest::TempDir dir;
  std::unique_ptr<SmtpTestServer> server = std::make_unique<SmtpTestServer>(Options(dir));
};

TEST_F(CrmMail, ChineseMailArrivesEncodedWithItsHeaders) {
  struct Case {
    bool html;
    const char* type;
  };
  // Holds what a mail can lose on its way: a line that starts with a dot, which SMTP treats
  // specially, line breaks, and 200 characters of three UTF-8 bytes each, a run of 600 bytes
  // without a break.
  const std::wstring body = L"<p>尊敬的赵敏：您的包裹已发出，单号 SF123。</p>\r\n.第二行以点开头\r\n" + std::wstring(200, L'长');
  for (const Case& c : {Case{true, "text/html; charset=UTF-8"}, Case{false, "text/plain; charset=UTF-8"}}) {
    SCOPED_TRACE(c.type);
    // The server keeps the session of the earlier round, so this round's mail is the one after
    // `before`.
    const std::size_t before = server->Sessions().size();
    std::wstring error;
    ASSERT_TRUE(Send(L"s3cret-Pw", L"发货通知：您的订单已发出", body, c.html, error)) << qv::WideToUtf8(error);
    const auto sessions = server->Sessions(before + 1);
    ASSERT_EQ(sessions.size(), before + 1);
    const SmtpTestServer::Session& s = sessions.back();
    EXPECT_TRUE(s.tls);
    EXPECT_TRUE(s.authenticated);
    // MAIL FROM may carry parameters after the address, so only its start is compared.
    EXPECT_EQ(s.mailFrom.rfind("FROM:<shop@example.com>", 0), 0u) << s.mailFrom;
    EXPECT_EQ(s.rcptTo, "TO:<buyer@example.com>");
    EXPECT_EQ(DecodeWord(Header(s.data, "Subject")), "发货通知：您的订单已发出");
    // The encoded name holds no blank, so the first blank separates it from the address.
    const std::string from = Header(s.data, "From");
    EXPECT_EQ(DecodeWord(from.substr(0, from.find(' '))), "雀洛小店");
    EXPECT_EQ(from.substr(from.find(' ') + 1), "<shop@example.com>");
    EXPECT_EQ(Header(s.data, "Content-Type"), c.type);
    EXPECT_EQ(Header(s.data, "Content-Transfer-Encoding"), "base64");
    EXPECT_EQ(Header(s.data, "X-Priority"), "3 (Normal)");
    EXPECT_EQ(Header(s.data, "X-Mailer"), "QuorvaneCn");
    EXPECT_EQ(Header(s.data, "MIME-Version"), "1.0");
    EXPECT_FALSE(Header(s.data, "Date").empty());
    const std::string id = Header(s.data, "Message-ID");
    EXPECT_EQ(id.front(), '<');
    EXPECT_NE(id.find("@example.com>"), std::string::npos) << id;
    EXPECT_EQ(qvtest::DecodeBase64(Body(s.data)), qv::WideToUtf8(body));
  }
}

TEST_F(CrmMail, NoCredentialsReachAServerThatIsNotTrustedOrNotEncrypted) {
  Trust(false);  // the throw-away CA is no system CA
  std::wstring error;
  EXPECT_FALSE(Send(L"s3cret-Pw", L"主题", L"正文", false, error));
  EXPECT_FALSE(error.empty());
  auto sessions = server->Sessions(1);
  ASSERT_EQ(sessions.size(), 1u);
  // The session is recorded but has no AUTH: the client gave up on the certificate before it sent
  // the login.
  EXPECT_EQ(std::count(sessions[0].verbs.begin(), sessions[0].verbs.end(), "AUTH"), 0);

  qvtest::TempDir plainDir;
  server = std::make_unique<SmtpTestServer>(Options(plainDir, false));
  // The CA is trusted again, which leaves the missing STARTTLS as the only reason for the second
  // refusal.
  Trust(true);
  // Otherwise the text of the first failure would satisfy the check after the second.
  error.clear();
  EXPECT_FALSE(Send(L"s3cret-Pw", L"主题", L"正文", false, error));
  EXPECT_FALSE(error.empty());
  sessions = server->Sessions(1);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_FALSE(sessions[0].tls);
  EXPECT_EQ(std::count(sessions[0].verbs.begin(), sessions[0].verbs.end(), "AUTH"), 0);
  EXPECT_EQ(std::count(sessions[0].verbs.begin(), sessions[0].verbs.end(), "MAIL"), 0);
}

// Port 465 speaks TLS from the first byte, with no STARTTLS. Binding it needs the
// right to; without it the case is skipped.
TEST_F(CrmMail, Port465IsImplicitTls) {
  qvtest::TempDir tlsDir;
  // STARTTLS is off and SendMail learns nothing but the port number, so the mail can only arrive
  // if 465 alone makes the client start with TLS.
  SmtpTestServer::Options o = Options(tlsDir, false);
  o.implicitTls = true;
  o.port = 465;
  std::unique_ptr<SmtpTestServer> tls;
  try {
    tls = std::make_unique<SmtpTestServer>(o);
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "port 465 is taken or not ours to bind";
  }
  // The fixture's server is replaced only once the new one has bound its port; Send() then takes
  // the port from `server`.
  server = std::move(tls);
  Trust(true);
  std::wstring error;
  ASSERT_TRUE(Send(L"s3cret-Pw", L"主题", L"正文", true, error)) << qv::WideToUtf8(error);
  const auto sessions = server->Sessions(1);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_TRUE(sessions[0].tls);
  EXPECT_TRUE(sessions[0].authenticated);
  EXPECT_EQ(std::count(sessions[0].verbs.begin(), sessions[0].verbs.end(), "STARTTLS"), 0);
}

TEST_F(CrmMail, WrongPasswordGivesTheServersReasonWithoutThePassword) {
  // The mask "***" holds the short passwords of stars: scrubbing them still ends.
  struct Case {
    std::wstring password;
    std::string refusal;  // empty: the server's usual one
    // With password "*" each star becomes "***", and the search must go on behind the mask or it
    // would match inside it for ever. With "**" the single star at the end is not the password and
    // stays. With "***" the mask equals the password, so "****" looks unchanged.
    std::wstring reason;
  } cases[] = {
      {L"wrong-Pw-778", "", L"535 5.7.8 Error: authentication failed"},
      {L"*", "535 5.7.8 * refused *", L"535 5.7.8 *** refused ***"},
      {L"**", "535 5.7.8 ** refused *", L"535 5.7.8 *** refused *"},
      {L"***", "535 5.7.8 **** refused", L"535 5.7.8 **** refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.password));
    qvtest::TempDir caseDir;
    SmtpTestServer::Options o = Options(caseDir);
    if (!c.refusal.empty()) o.authRefusal = c.refusal;
    server = std::make_unique<SmtpTestServer>(o);
    Trust(true);
    std::wstring error;
    EXPECT_FALSE(Send(c.password, L"主题", L"正文", false, error));
    EXPECT_NE(error.find(c.reason), std::wstring::npos) << qv::WideToUtf8(error);
    // A password of stars would be found in the mask itself, so the masks are taken out before the
    // search. Each pass removes three characters, so the loop ends.
    std::wstring unmasked = error;
    for (std::size_t at; (at = unmasked.find(L"***")) != std::wstring::npos;) unmasked.erase(at, 3);
    EXPECT_EQ(unmasked.find(c.password), std::wstring::npos) << qv::WideToUtf8(error);
    const auto sessions = server->Sessions(1);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(sessions[0].tls);
    EXPECT_FALSE(sessions[0].authenticated);
    EXPECT_TRUE(sessions[0].data.empty());
  }
}

TEST_F(CrmMail, LineBreaksInHeaderValuesAreRefusedBeforeConnecting) {
  struct Case {
    const char* what;
    std::wstring recipient, subject, name, login;
  };
  const std::wstring ok = L"buyer@example.com";
  // A line break in these values would start a new line in the exchange or the headers, here a
  // second recipient or a Bcc. The login is built with its length, 16 characters plus NUL and x,
  // because a bare literal would end at the NUL.
  const std::vector<Case> cases = {
      {"recipient LF", L"buyer@example.com\nRCPT TO:<x@evil.test>", L"s", L"n", L"shop@example.com"},
      {"subject CRLF", ok, L"主题\r\nBcc: x@evil.test", L"n", L"shop@example.com"},
      {"name CR", ok, L"s", L"店\r", L"shop@example.com"},
      {"login NUL", ok, L"s", L"n", std::wstring(L"shop@example.com\0x", 18)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring error;
    EXPECT_FALSE(Send(L"s3cret-Pw", c.subject, L"正文", false, error, c.recipient, c.name, c.login));
    EXPECT_FALSE(error.empty());
  }
  // A line break in the body is the body's own.
  std::wstring error;
  // The body is sent as base64, so its line breaks never appear as lines of the message.
  EXPECT_TRUE(Send(L"s3cret-Pw", L"s", L"第一行\r\n第二行", false, error)) << qv::WideToUtf8(error);
  EXPECT_EQ(server->Sessions(1).size(), 1u) << "only the last mail connected";
}

}  // namespace
