// Shop authorisation flows without a view: the code reader, the state, the routes,
// which pages may hand over a code, and the token exchange against an HTTPS peer.
#include "services/shop_auth/auth_flow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "db/support/http.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "services/shop_auth/auth_code.h"
#include "services/shop_auth/auth_state.h"
#include "support/http_test_server.h"
#include "tests/services/services_fixture.h"
#include "tests/shops/shop_auth_fixture.h"

namespace qvtest {
namespace {

using ShopAuth::ReadAuthCode;

// Drives shop authorisation from the first address to the stored key, with a replayed browser in
// place of a real view. The first tests cover the pure helpers that read a code and build the
// signed state. The flow fixture then starts flows on seeded shops, feeds finished pages back
// through the browser and looks at the shop's row, the messages and the refreshes. The token
// fixture adds an HTTPS peer that answers the code exchange, so its flows end in a stored access
// token or a failure message.
TEST(ShopAuthCode, ReadsTheCodeOutOfPageTexts) {
  struct Case {
    const wchar_t* text;
    const wchar_t* code;  // nullptr: no code
    const wchar_t* account;
  } cases[] = {
      {L"您的授权码(请妥善保管 Keep it safe)： ABC123请复制", L"ABC123", L""},
      {L"授权码：Zx9y8W已生成", L"Zx9y8W", L""},
      {L"授权码：", nullptr, L""},
      {L"授权码(remark)：", nullptr, L""},
      {L"授权码(unclosed remark ABC", nullptr, L""},
      {L"没有任何代码 ABC", nullptr, L""},
      {L"授权码：P4code [12345] 已绑定", L"P4code", L"12345"},
      {L"授权码：P4code 已绑定", L"P4code", L""},
      {L"授权码：P4code [6789", L"P4code", L"6789"},
      {L"前文 授权码: ab12 后面 授权码: zz99", L"ab12", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.text));
    const auto got = ReadAuthCode(c.text);
    // A row without a code has to stop here, because the checks below dereference the result.
    if (!c.code) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->code, c.code);
    // The account is read from the text left after the code: "P4code [12345]" gives 12345, and a
    // missing closing bracket still gives 6789.
    EXPECT_EQ(ShopAuth::ReadBracketedAccount(got->rest), c.account);
  }
}

TEST(ShopAuthState, KeepsTheRelayLayoutAndSignsWithTheShopsSign) {
  // The state is nonce, shop, shop type, digest, optional sub type and a fixed ending, joined by
  // dashes. The digest is keyed with the shop's sign and covers only "n0nce-7-1", not the sub
  // type.
  const auto s = ShopAuth::BuildAuthState("n0nce", 7, 1, "0123456789abcdef0123456789abcdef", 2);
  const std::string digest = ShopAuth::StateDigest("0123456789abcdef0123456789abcdef", "n0nce-7-1");
  EXPECT_EQ(s.text, "n0nce-7-1-" + digest + "-2-jd_new");
  EXPECT_EQ(digest.size(), 64u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(digest, ShopAuth::StateDigest("ffffffffffffffffffffffffffffffff", "n0nce-7-1"));
  // Without a sub type its field goes together with its dash, so no empty field is left between
  // the digest and the ending.
  EXPECT_EQ(ShopAuth::BuildAuthState("n0nce", 7, 1, "k", std::nullopt).text,
            "n0nce-7-1-" + ShopAuth::StateDigest("k", "n0nce-7-1") + "-jd_new");
  const auto sign = ShopAuth::MakeSign();
  ASSERT_TRUE(sign);
  EXPECT_EQ(sign->size(), 32u);
  EXPECT_EQ(sign->find_first_not_of("0123456789abcdef"), std::string::npos);
  // A dash separates the fields of the state, so a nonce that contains one would shift every field
  // after it.
  EXPECT_FALSE(ShopAuth::IsUsableNonce("a-b"));
  EXPECT_FALSE(ShopAuth::IsUsableNonce(""));
}

// Runs a flow against seeded shops. The three hooks record messages, refreshes and addresses
// opened outside the flow's browser, so tests can tell which way a flow went.
class ShopAuthFlowTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    db_.Exec(kShopAuthTables);
    // Shops 2 and 9 have types 3 and 17, so swapping shop and type would show up. The secret
    // 'se&cr=et' and the identifier 'yhd app' hold characters that must be encoded before they
    // travel.
    db_.Exec(R"(
      insert into g_cfg_shoplist(ShopID, ShopName, ShopType, SubType, AppKey, AppSecret) values
        (1, '淘宝店', 1, 0, 'tbkey', 'se&cr=et'), (2, '京东店', 3, 0, 'jdkey', 'jdsecret'),
        (4, '拍拍店', 4, 0, '', ''), (6, '一号店', 6, 3, '', ''), (9, '口袋店', 17, 0, '', '');
      insert into g_cfg_sys(CfgKey, CfgValue) values ('shop_auth_relay_url', 'https://relay.test/'),
        ('shop_auth_host_4', 'https://pp.test'), ('shop_auth_appid_4', 'ppapp'),
        ('shop_auth_host_6', 'https://yhd.test'), ('shop_auth_appid_6', 'yhd app'),
        ('shop_auth_appid_1', 'tbapp'), ('shop_auth_appid_3', 'jdapp');
    )");
    // A fixed nonce per shop, such as n0nce6 for shop 6, lets the tests spell out whole states.
    RewriteWhen("SP_SHOP_AUTH_NONCE", "select 'n0nce' || :ShopID");
    flow_ = std::make_unique<ShopAuth::ShopAuthFlow>(
        &browser_, ShopAuth::FlowHooks{[this](const std::wstring& m) { messages_.push_back(qv::WideToUtf8(m)); },
                                       [this] { ++refreshes_; },
                                       [this](const std::wstring& u) {
                                         opened_.push_back(qv::WideToUtf8(u));
                                         return true;
                                       }});
  }
  void TearDown() override {
    // The flow holds a pointer to browser_ and hooks into this fixture, so it goes first. The HTTP
    // settings are process-wide and would otherwise carry a test's extra CA file into later tests.
    flow_.reset();
    SetHttpSettings(HttpSettings());
    ServicesTest::TearDown();
  }
  void SetHost(int type, const std::string& url) {
    db_.Exec("insert or replace into g_cfg_sys(CfgKey, CfgValue) values ('shop_auth_host_" + std::to_string(type) +
             "', '" + url + "')");
  }
  std::string LastUrl() const { return browser_.navigations.empty() ? "" : browser_.navigations.back().url; }
  // Gives an empty string both when the address does not parse and when it has no state.
  std::string StateOf(const std::string& url) {
    const auto u = ShopAuth::ParseUrl(url);
    return u ? ShopAuth::QueryValue(u->query, "state").value_or("") : "";
  }
  // The columns may be any SQL expression; joining several with '|' checks them in one comparison,
  // as in "1|TOKEN-1".
  std::string Shop(int id, const std::string& cols) {
    return QueryText("select " + cols + " from g_cfg_shoplist where ShopID=" + std::to_string(id));
  }

  ShopAuth::ReplayAuthBrowser browser_;
  std::unique_ptr<ShopAuth::ShopAuthFlow> flow_;
  std::vector<std::string> messages_, opened_;
  int refreshes_ = 0;
};

TEST_F(ShopAuthFlowTest, BuiltInPageCarriesTheStateAndTheShopKeepsItsSign) {
  ASSERT_TRUE(flow_->StartRelay(6, 6));
  const std::string first = LastUrl();
  // Searching backwards from position 0 can only match at the start, so this is a prefix check.
  EXPECT_EQ(first.rfind("https://yhd.test/login/authorize.do?client_id=yhd%20app&response_type=code&redirect_uri="
                        "https%3A%2F%2Frelay.test%2Fauth2.php&state=n0nce6-6-6-",
                        0),
            0u)
      << first;
  // Shop 6 has sub type 3, which follows the digest.
  EXPECT_EQ(first.substr(first.size() - 9), "-3-jd_new");
  const std::string sign = Shop(6, "Sign");
  EXPECT_EQ(sign.size(), 32u);
  EXPECT_EQ(StateOf(first), "n0nce6-6-6-" + ShopAuth::StateDigest(sign, "n0nce6-6-6") + "-3-jd_new");
  EXPECT_EQ(browser_.navigations.back().session, 1);

  // With the stored sign reused and the nonce fixed, the second start gives the same address; only
  // the browser session moves on, from 1 to 2.
  ASSERT_TRUE(flow_->StartRelay(6, 6));
  EXPECT_EQ(Shop(6, "Sign"), sign);
  EXPECT_EQ(LastUrl(), first);
  EXPECT_EQ(browser_.navigations.back().session, 2);
  // No session identifier of the login travels in any address.
  EXPECT_EQ(first.find("sid"), std::string::npos);
}

TEST_F(ShopAuthFlowTest, DictionaryRowDecidesEvenWhenItsAddressesAreEmpty) {
  db_.Exec("insert into quorv_dict.g_cfg_shopauthorize values (6, '', '', ''), (1, 'https://dict.test/a?state=', "
           "'', ''), (3, '', 'https://jd.test/shop', ''), (17, 'https://kdt.test/go?state=', '', '')");
  // The row for type 6 exists, so the result is true although there is nothing to open, and no
  // sign is made for the shop.
  EXPECT_TRUE(flow_->StartDictionary(6, 6));
  EXPECT_TRUE(browser_.navigations.empty());
  EXPECT_EQ(Shop(6, "Sign"), "");

  // Type 4 has no row, which is the false result without a message.
  EXPECT_FALSE(flow_->StartDictionary(4, 4));

  EXPECT_TRUE(flow_->StartDictionary(3, 2));
  // The shop address is opened as it stands, with no state appended.
  EXPECT_EQ(LastUrl(), "https://jd.test/shop");

  EXPECT_TRUE(flow_->StartDictionary(1, 1));
  const std::string sign = Shop(1, "Sign");
  EXPECT_EQ(LastUrl(), "https://dict.test/a?state=n0nce1-1-1-" + ShopAuth::StateDigest(sign, "n0nce1-1-1") +
                           "-jd_new");

  const size_t before = browser_.navigations.size();
  // Type 17 goes out through the opening hook; the flow's browser gets no new navigation.
  EXPECT_TRUE(flow_->StartDictionary(17, 9));
  EXPECT_EQ(browser_.navigations.size(), before);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].rfind("https://kdt.test/go?state=n0nce9-9-17-", 0), 0u);

  // A failed query also returns false, but with a message. The single entry shows that none of the
  // calls before it reported anything.
  FailWhen("quorv_dict.g_cfg_shopauthorize");
  EXPECT_FALSE(flow_->StartDictionary(6, 6));
  EXPECT_EQ(messages_, std::vector<std::string>{"查询授权连接时发生异常！"});
}

TEST_F(ShopAuthFlowTest, OnlyTheFlowsOwnTopPageStoresThePaipaiKey) {
  ASSERT_TRUE(flow_->StartRelay(4, 4));
  EXPECT_EQ(LastUrl(), "https://pp.test/my/app/getAppTempToken.xhtml?appOAuthID=ppapp");
  // Kept so that a page of this flow can be replayed after the next one has started.
  const int session = browser_.Session();
  const std::string page = "https://pp.test/my/app/getAppTempToken.xhtml?x=1";
  // Each page misses one condition: the host, the path, the top frame, the host again (the part
  // before '@' is user information, so the real host is evil.test) and the account.
  browser_.Finish("https://evil.test/my/app/getAppTempToken.xhtml", L"授权码：EVIL1 [1]");
  browser_.Finish("https://pp.test/other", L"授权码：EVIL2 [1]");
  browser_.Finish(page, L"授权码：EVIL3 [1]", /*topFrame=*/false);
  browser_.Finish("https://pp.test@evil.test/my/app/getAppTempToken.xhtml", L"授权码：EVIL4 [1]");
  browser_.Finish(page, L"授权码：NOACCOUNT");
  EXPECT_EQ(Shop(4, "bAuthorize || '|' || SessionKey || SessionKey2 || PlatformAccount"), "0|");

  // A late page of the earlier flow, after the user moved on to another shop.
  ASSERT_TRUE(flow_->StartRelay(4, 4));
  browser_.Finish(page, L"授权码：OLD1 [55]", true, session);
  EXPECT_EQ(Shop(4, "bAuthorize"), "0");

  // Here the code goes to SessionKey2 and the account to PlatformAccount, while SessionKey stays
  // empty. The remark in brackets is skipped.
  browser_.Finish(page, L"授权码(临时)：GOOD42 [12345]");
  EXPECT_EQ(Shop(4, "bAuthorize || '|' || SessionKey2 || '|' || PlatformAccount || '|' || SessionKey"),
            "1|GOOD42|12345|");
  EXPECT_FALSE(Shop(4, "SessionDate").empty());
  EXPECT_EQ(messages_, std::vector<std::string>{"保存Session Key成功!"});
  EXPECT_EQ(refreshes_, 1);
}

class ShopAuthTokenTest : public ShopAuthFlowTest {
 protected:
  void SetUp() override {
    ShopAuthFlowTest::SetUp();
    // The process ID keeps test programs running at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("shop_auth_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    server_ = std::make_unique<HttpTestServer>(true, dir_.string());
    const std::string host = server_->Url("");
    SetHost(1, host);
    SetHost(3, host);
    HttpSettings s;
    // The peer's certificate is accepted only through this extra CA file; with default settings
    // the same exchange fails.
    s.extraCaFile = server_->CaFile();
    SetHttpSettings(s);
    InitAsyncHttp();
  }
  void TearDown() override {
    // The server was given this directory, so it stops before the directory is removed.
    server_.reset();
    std::filesystem::remove_all(dir_);
    ShopAuthFlowTest::TearDown();
  }
  // Starts the Taobao flow of shop 1 and finishes the relay's page with `code`.
  void RunTaobaoFlow(const std::wstring& code) {
    // A failed assertion here leaves only this helper; the calling test goes on. The state is read
    // after the start because the page must carry the one just issued.
    ASSERT_TRUE(flow_->StartRelay(1, 1));
    browser_.Finish("https://relay.test/auth2.php?state=" + ShopAuth::FormEscape(StateOf(LastUrl())) + "&code=x",
                    L"授权码：" + code);
  }
  std::filesystem::path dir_;
  std::unique_ptr<HttpTestServer> server_;
};

TEST_F(ShopAuthTokenTest, ExchangesTheCodeWithEveryFieldEncoded) {
  server_->SetTokenAnswer(R"({"access_token":"TOKEN-1","refresh_token":"r"})");
  // A page of the right relay with another flow's state is not this flow's answer.
  ASSERT_TRUE(flow_->StartRelay(1, 1));
  // Nonce, shop and type are right in this state and the digest is not, so matching the leading
  // fields is not enough.
  browser_.Finish("https://relay.test/auth2.php?state=n0nce1-1-1-0-0-jd_new", L"授权码：FORGED");
  EXPECT_TRUE(server_->Requests().empty());

  browser_.Finish("https://relay.test/auth2.php?state=" + ShopAuth::FormEscape(StateOf(LastUrl())),
                  L"授权码：C0DE1");
  const auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/token");
  // The secret se&cr=et has to arrive as se%26cr%3Det; a bare '&' would end the field early.
  EXPECT_EQ(requests[0].body,
            "code=C0DE1&grant_type=authorization_code&client_id=tbkey&client_secret=se%26cr%3Det"
            "&redirect_uri=urn%3Aietf%3Awg%3Aoauth%3A2.0%3Aoob");
  EXPECT_EQ(Shop(1, "bAuthorize || '|' || SessionKey"), "1|TOKEN-1");
  EXPECT_EQ(messages_, std::vector<std::string>{"保存Session Key成功!"});

  // The same page again (a reload) is not a second answer.
  browser_.Finish("https://relay.test/auth2.php?state=" + ShopAuth::FormEscape(StateOf(LastUrl())),
                  L"授权码：C0DE1");
  EXPECT_EQ(server_->Requests().size(), 1u);

  // An answer that arrives after the user moved on belongs to no shop of the new flow.
  const unsigned earlier = flow_->serial();
  ASSERT_TRUE(flow_->StartRelay(3, 2));
  // The answer is handed in directly with the earlier serial. Shop 1 keeps its token, and shop 2
  // reads "0", an unset flag followed by an empty key.
  flow_->OnTokenAnswer(earlier, 1, json::value::parse_json(R"({"access_token":"LATE"})"));
  EXPECT_EQ(Shop(1, "SessionKey"), "TOKEN-1");
  EXPECT_EQ(Shop(2, "bAuthorize || SessionKey"), "0");
}

TEST_F(ShopAuthTokenTest, TheRelayAcceptsTheFlowsStateAndRefusesATamperedOne) {
  db_.Exec("update g_cfg_sys set CfgValue='" + server_->Url("") + "' where CfgKey='shop_auth_relay_url'");
  server_->SetTokenAnswer(R"({"access_token":"RELAYED"})");
  ASSERT_TRUE(flow_->StartRelay(1, 1));
  const std::string state = StateOf(LastUrl());
  // Starting the flow creates the shop's sign, so the relay can learn it only after that.
  server_->SetRelaySign(1, Shop(1, "Sign"));

  // The platform sends the user back to the relay, which shows the code for this state.
  SimpleHttpClient http;
  http.Init();
  std::string page;
  ASSERT_TRUE(SimpleHttpClient::Get(&http, [&](const char* t) { page = t ? t : ""; }, LastUrl())) << page;
  EXPECT_NE(page.find("ABC123"), std::string::npos) << page;
  std::string tampered = state;
  // Finds the third dash and flips the lowest bit of the character after it, the first of the
  // digest. For example '0' becomes '1', so the character always changes while the layout stays
  // the same.
  tampered[tampered.find('-', tampered.find('-', tampered.find('-') + 1) + 1) + 1] ^= 1;
  std::string refused;
  EXPECT_FALSE(SimpleHttpClient::Get(&http, [&](const char* t) { refused = t ? t : ""; },
                                     server_->Url("/auth2.php?code=X&state=" + ShopAuth::FormEscape(tampered))));

  // The text the relay really served is fed to the flow, so the code in the token request comes
  // from that page.
  browser_.Finish(server_->Url("/auth2.php?code=ABC123&state=" + ShopAuth::FormEscape(state)), qv::Utf8ToWide(page));
  EXPECT_EQ(Shop(1, "bAuthorize || '|' || SessionKey"), "1|RELAYED");
  ASSERT_FALSE(server_->Requests().empty());
  EXPECT_NE(server_->Requests().back().body.find("code=ABC123&"), std::string::npos);
}

TEST_F(ShopAuthTokenTest, AnswerWithoutTokenOrUntrustedPeerFails) {
  struct Case {
    const char* answer;
    bool trusted;
  } cases[] = {{R"({"error":"invalid_grant"})", true}, {R"({"access_token":""})", true},
               {"not json", true}, {R"({"access_token":"T"})", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    server_->SetTokenAnswer(c.answer);
    // Nothing in the loop restores the CA file, so the row that drops it has to be the last. Its
    // answer holds a token, which leaves the connection as the only cause of failure.
    if (!c.trusted) SetHttpSettings(HttpSettings());
    messages_.clear();
    RunTaobaoFlow(L"C0DE2");
    EXPECT_EQ(messages_, std::vector<std::string>{"授权失败！"});
    EXPECT_EQ(Shop(1, "bAuthorize || '|' || SessionKey"), "0|");
  }
}

TEST_F(ShopAuthTokenTest, JdUsesItsOwnEndpointAndAPlainHostIsRefused) {
  server_->SetTokenAnswer(R"({"access_token":"JD-TOKEN"})");
  ASSERT_TRUE(flow_->StartRelay(3, 2));
  browser_.Finish("https://relay.test/auth2.php?state=" + ShopAuth::FormEscape(StateOf(LastUrl())), L"授权码：J1");
  ASSERT_EQ(server_->Requests().size(), 1u);
  EXPECT_EQ(server_->Requests()[0].path, "/oauth/token");
  EXPECT_EQ(Shop(2, "SessionKey"), "JD-TOKEN");

  // A host with plain http ends in the same message as a refused code.
  SetHost(1, "http://127.0.0.1:1");
  messages_.clear();
  RunTaobaoFlow(L"C0DE3");
  EXPECT_EQ(messages_, std::vector<std::string>{"授权失败！"});
}

}  // namespace
}  // namespace qvtest
