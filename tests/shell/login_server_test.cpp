// The server login and the session set-up against the dti test peer.
#include <soci/session.h>

#include "app/entry/startup_steps.h"
#include "db/localconfig/local_config.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/goods_count.h"
#include "shell/login/user_rights.h"
#include "support/dti_test_util.h"
#include "support/test_paths.h"
#include "tests/shell/shell_fixture.h"

using qvtest::DtiReply;

namespace {

class LoginServerTest : public ::testing::Test {
 protected:
  void TearDown() override { BasicTools::SetRegionSyncHook(nullptr); }
  qvtest::LoginPeer server;
};

// Whatever the user types travels as that value and nothing else: no field can add
// a pair (redirect=0, another user) or lose a byte.
TEST_F(LoginServerTest, HostileValuesReachTheServerUnchanged) {
  struct Case {
    const wchar_t* account;
    const wchar_t* user;
    const wchar_t* password;
  } cases[] = {
      {L"", L"zhang", L""},
      {L"", L"zhang", L" "},
      {L"", L"x redirect=0", L"pw"},
      {L"8001", L"zhang' pass='", L"it's"},
      {L"a\\", L"zhang\\", L"\\"},
      {L"acc=1 host=evil", L"u=v", L"p=q x"},
      {L"", L"张三", L"密码 \t'\\'"},
      {L"x redirect=0", L"li", L"\\'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.user));
    server.Start({{9, "refused"}});
    EXPECT_EQ(server.Login(c.user, c.password, c.account), 9);
    auto conns = server.peer->Connections();
    ASSERT_EQ(conns.size(), 1u);
    ASSERT_EQ(conns[0].logins.size(), 1u);
    const auto& l = conns[0].logins[0];
    EXPECT_EQ(l.account, qv::WideToUtf8(c.account));
    EXPECT_EQ(l.user, qv::WideToUtf8(c.user));
    EXPECT_EQ(l.password, qv::WideToUtf8(c.password));
    // The account picks the key exchange; the version is always the client's own.
    EXPECT_EQ(conns[0].key_mode, *c.account ? "signed" : "group");
    if (!*c.account) {
      EXPECT_EQ(l.version, VersionToNumber(GetFileVersionText("")));
    }
  }
  // A host that tries to carry another pair is one (unknown) host name: no login anywhere.
  server.Start({});
  json::value reply;
  int r = BasicTools::LoginServer(L"127.0.0.1 port=" + std::to_wstring(server.peer->port()), 1, L"", L"zhang",
                                  L"pw", &reply);
  EXPECT_EQ(r, 23);
  EXPECT_EQ(server.peer->ConnectionCount(), 0u);
  // The client's own transport text is no server message to show.
  EXPECT_EQ(reply.get_item("message").to_string(), L"");
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
}

TEST_F(LoginServerTest, ResultsSessionAndUserPerStatus) {
  struct Case {
    DtiReply reply;
    int result;
    bool connected;
    int uid;
    const char* member;  // a member of the reply map and its text
    const wchar_t* value;
  } cases[] = {
      {{0, ""}, 0, true, 7, nullptr, nullptr},
      {{6, R"({"version":"201120003","url":"http://u/1"})"}, 6, false, -1, "version", L"201120003"},
      {{7, R"({"version":"301000001","url":"http://u/2"})"}, 7, false, -1, "url", L"http://u/2"},
      {{8, R"({"data":"13800000000,13900000000"})"}, 8, true, -1, "data", L"13800000000,13900000000"},
      {{9, "用户名或密码错误"}, 9, false, -1, "message", L"用户名或密码错误"},
      {{17, "账号已停用"}, 17, false, -1, "message", L"账号已停用"},
      // A 7 without a version reply (the client's own code for a forged server) must
      // never lead to an update.
      {{7, "server block not signed"}, BasicTools::kLoginSessionFailed, false, -1, "url", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.status);
    server.Start({c.reply});
    json::value reply;
    EXPECT_EQ(server.Login(L"zhang", L"pw", L"", &reply), c.result);
    EXPECT_EQ(MainServerSession().is_connected(), c.connected);
    EXPECT_EQ(BasicTools::GetCurrentUserId(), c.uid);
    if (c.member) {
      EXPECT_EQ(reply.get_item(c.member).to_string(), c.value);
    }
    if (c.result == 0) {
      CurrentUserRecord u = BasicTools::GetCurrentUser();
      EXPECT_EQ(u.UserName, L"zhang");
      EXPECT_EQ(u.RoleID, 2);
      EXPECT_EQ(u.GroupIds, L"5");
      EXPECT_TRUE(u.bDispayTel);
      EXPECT_EQ(BasicTools::GetUserGroupIds(), L"5");
    }
    BasicTools::ResetLoginState();
    CloseDbConnection();
  }
}

TEST_F(LoginServerTest, SessionSetUpLoadsUserLogsTheLoginAndSyncsRegionsLast) {
  static std::vector<std::string>* seen = nullptr;
  std::vector<std::string> statementsAtSync;
  seen = &statementsAtSync;
  static qvtest::LoginPeer* peer = nullptr;
  peer = &server;
  BasicTools::SetRegionSyncHook([] { *seen = peer->Statements(); });

  ASSERT_EQ(server.Login(L"zhang", L"pw", L"8001"), 0);
  EXPECT_EQ(BasicTools::GetAccount(), L"8001");
  // The user by the bound name, the login row, the setting, then the region tables.
  auto sql = server.Statements();
  ASSERT_EQ(sql.size(), 3u);
  EXPECT_NE(sql[0].find("FROM g_sys_userlist WHERE UserName=:UserName"), std::string::npos);
  EXPECT_NE(sql[1].find("INSERT INTO g_sys_systemlog"), std::string::npos);
  EXPECT_EQ(statementsAtSync, sql);
  auto decoded = server.peer->Connections().at(0).decoded;
  ASSERT_EQ(decoded[0].uses.size(), 1u);
  EXPECT_EQ(decoded[0].uses[0].value.s, "zhang");
  // The log row names the user that logged in.
  EXPECT_EQ(decoded[1].uses.at(2).value.i, 7);
  EXPECT_EQ(decoded[2].uses.at(0).value.s, "trade_query_bshow_slow_alert");
}

TEST_F(LoginServerTest, FailedSessionSetUpIsAFailedLoginWithNothingLeft) {
  // Unknown to the user table; a region copy that throws.
  ASSERT_EQ(server.Login(L"nobody"), BasicTools::kLoginSessionFailed);
  EXPECT_FALSE(MainServerSession().is_connected());
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);

  server.Start({});
  BasicTools::SetRegionSyncHook([] { throw std::runtime_error("bad region row"); });
  ASSERT_EQ(server.Login(L"zhang"), BasicTools::kLoginSessionFailed);
  EXPECT_FALSE(MainServerSession().is_connected());
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
  EXPECT_EQ(BasicTools::GetUserGroupIds(), L"");
}

// After the verification status the login's own connection serves the verification
// statements and then the session set-up: no second login.
TEST_F(LoginServerTest, PhoneVerificationGoesOnOnTheLoginsConnection) {
  server.Start({{8, R"({"data":"13800000000"})"}});
  ASSERT_EQ(server.Login(L"zhang"), 8);
  soci::session* s = CreateDbConnection();
  EXPECT_EQ(s, &MainServerSession());
  int n = 0;
  *s << "select count(*) from g_sys_userlist", soci::into(n);
  EXPECT_EQ(n, 3);
  ASSERT_TRUE(BasicTools::InitLoginSession());
  EXPECT_EQ(BasicTools::GetCurrentUserId(), 7);
  EXPECT_EQ(server.peer->ConnectionCount(), 1u);
  EXPECT_EQ(server.Statements().front(), "select count(*) from g_sys_userlist");
}

// The program's start-up installs the region copy: a login fills the workstation's
// region tables, and a server row the copy cannot take fails the login.
TEST_F(LoginServerTest, LoginCopiesTheRegionTablesOnceTheStartUpRan) {
  qvtest::TempDir dir;
  OpenLocalConfigDb("sqlite3://db=" + (dir / "config.qvx").string());
  server.db.Exec(R"(
    insert into g_cfg_sys(CfgKey, CfgValue) values('version_location', '3');
  )");
  server.db.Exec(qvtest::kServerRegionTables);
  server.db.Exec(R"(
    insert into province values(1, 11, '北京', 86, '直辖市', 1, '京', 'beijing', '110000', '100000', 1);
    insert into city values(1, 1101, '北京市', 11, '市', 2, '北京', 'beijing', '110100', '100000', 2);
    insert into district values(1, 110101, '东城区', 1101, '区', 3, '东城', 'dongcheng', '110101', null, 3);
  )");
  qv::RunStartupSteps();

  EXPECT_EQ(server.Login(L"zhang"), BasicTools::kLoginSessionFailed);
  int rows = -1;
  LocalConfigSession() << "select count(*) from province", soci::into(rows);
  EXPECT_EQ(rows, 0);

  server.Start({});
  server.db.Exec("update district set PostCode = '100010'");
  ASSERT_EQ(server.Login(L"zhang"), 0);
  std::string name;
  LocalConfigSession() << "select DistrictName from district where CityID=1101", soci::into(name);
  EXPECT_EQ(name, "东城区");
  int version = 0;
  LocalConfigSession() << "select value from config where key='version_location'", soci::into(version);
  EXPECT_EQ(version, 3);
  CloseLocalConfigDb();
}

// ---- rights ----

class RightsTest : public LoginServerTest {
 protected:
  void SetUp() override {
    server.db.Exec(R"(
      insert into g_sys_rightdetail(RightID, ElementName, RightType, WindowName) values
        (1, 'btn_check', 0, 'TradeCheckWindow'), (2, 'show_price', 1, 'TradeCheckWindow'),
        (3, 'btn_delete', 2, 'TradeCheckWindow'), (4, 'btn_export', 0, 'StockWindow');
      insert into g_sys_right(RightID, GroupID, KeyValue) values (1, 5, '1'), (2, 5, '0'), (3, 3, '1'),
        (4, 3, '1');
    )");
  }
  static std::vector<BasicTools::RightRecord> Granted(const char* window) {
    std::vector<BasicTools::RightRecord> r{{9, L"stale"}};
    BasicTools::GetGrantedRights(r, window, BasicTools::GetUserGroupIds());
    return r;
  }
};

TEST_F(RightsTest, TwoUsersInTurnSeeOnlyTheirOwnGrants) {
  using BasicTools::RightRecord;
  ASSERT_EQ(server.Login(L"zhang"), 0);
  std::vector<RightRecord> restricted{{9, L"stale"}};
  BasicTools::GetRestrictedRights(restricted, "TradeCheckWindow");
  EXPECT_EQ(restricted, (std::vector<RightRecord>{{0, L"btn_check"}, {1, L"show_price"}, {2, L"btn_delete"}}));
  BasicTools::GetRestrictedRights(restricted, "NoSuchWindow");
  EXPECT_TRUE(restricted.empty());
  EXPECT_EQ(Granted("TradeCheckWindow"), (std::vector<RightRecord>{{0, L"btn_check"}}));
  EXPECT_TRUE(BasicTools::HasRight("TradeCheckWindow", L"btn_check"));
  EXPECT_FALSE(BasicTools::HasRight("TradeCheckWindow", L"btn_delete"));
  EXPECT_FALSE(BasicTools::HasRight("TradeCheckWindow", L"show_price"));
  EXPECT_TRUE(BasicTools::HasRight("TradeCheckWindow", L"btn_not_restricted"));

  // Logout, then another user on the same process.
  BasicTools::ResetLoginState();
  CloseDbConnection();
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
  EXPECT_EQ(BasicTools::GetUserGroupIds(), L"");
  EXPECT_FALSE(BasicTools::HasRight("TradeCheckWindow", L"btn_not_restricted"));

  // The rights changed on the server meanwhile: the next user sees the new table.
  server.db.Exec("update g_sys_rightdetail set RightType=2 where ElementName='btn_check'");
  server.Start({});
  ASSERT_EQ(server.Login(L"li"), 0);
  BasicTools::GetRestrictedRights(restricted, "TradeCheckWindow");
  EXPECT_EQ(restricted.front(), (RightRecord{2, L"btn_check"}));
  EXPECT_EQ(Granted("TradeCheckWindow"), (std::vector<RightRecord>{{2, L"btn_delete"}}));
  EXPECT_FALSE(BasicTools::HasRight("TradeCheckWindow", L"btn_check"));
  EXPECT_TRUE(BasicTools::HasRight("TradeCheckWindow", L"btn_delete"));
  EXPECT_TRUE(BasicTools::HasRight("StockWindow", L"btn_export"));
}

TEST_F(RightsTest, GrantsFollowTheGroupListAskedFor) {
  using BasicTools::RightRecord;
  ASSERT_EQ(server.Login(L"zhang"), 0);
  std::vector<RightRecord> r;
  BasicTools::GetGrantedRights(r, "TradeCheckWindow", L"5");
  EXPECT_EQ(r, (std::vector<RightRecord>{{0, L"btn_check"}}));
  // Another group list is never answered from the first one's table.
  BasicTools::GetGrantedRights(r, "TradeCheckWindow", L"3,5");
  EXPECT_EQ(r, (std::vector<RightRecord>{{0, L"btn_check"}, {2, L"btn_delete"}}));
  BasicTools::GetGrantedRights(r, "TradeCheckWindow", L"3");
  EXPECT_EQ(r, (std::vector<RightRecord>{{2, L"btn_delete"}}));
  // No group grants nothing, without asking the server.
  size_t asked = server.Statements().size();
  BasicTools::GetGrantedRights(r, "TradeCheckWindow", L"");
  EXPECT_TRUE(r.empty());
  EXPECT_EQ(server.Statements().size(), asked);
}

TEST_F(RightsTest, AdministratorGroupHasEveryRight) {
  ASSERT_EQ(server.Login(L"admin"), 0);
  EXPECT_EQ(BasicTools::GetUserGroupIds(), L"0");
  for (const wchar_t* e : {L"btn_check", L"show_price", L"btn_delete"})
    EXPECT_TRUE(BasicTools::HasRight("TradeCheckWindow", e));
}

TEST_F(RightsTest, FailedLoadRaisesAndIsTriedAgain) {
  ASSERT_EQ(server.Login(L"zhang"), 0);
  server.db.Exec("alter table g_sys_rightdetail rename to g_sys_rightdetail_gone");
  std::vector<BasicTools::RightRecord> r;
  EXPECT_THROW(BasicTools::GetRestrictedRights(r, "TradeCheckWindow"), soci::soci_error);
  EXPECT_THROW(BasicTools::GetGrantedRights(r, "TradeCheckWindow", L"5"), soci::soci_error);
  server.db.Exec("alter table g_sys_rightdetail_gone rename to g_sys_rightdetail");
  BasicTools::GetRestrictedRights(r, "TradeCheckWindow");
  EXPECT_EQ(r.size(), 3u);
}

}  // namespace
