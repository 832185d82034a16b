// Login security on the developer's server, through the login window as a user logs
// in: with the control on, a login from outside the enabled ranges needs an allowed
// operator's entry, one with the SMS check completes only with the code the server
// kept in dev_sms_auth, and five wrong codes end that login. Every login is logged.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/registry/main_window_param.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/localconfig/local_config.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/current_user.h"
#include "shell/login/login_server.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/test_db.h"
#include "support/win_responder.h"
#include "tests/app/app_fixture.h"
#include "tests/shell/private_keyring.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

bool g_mainOpened = false;

// Takes the place of the window registered as "main", so a completed login opens this small page
// and sets the flag, and nothing of the real main window runs.
class CMainStandIn : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"main", "CMainStandIn", L"common/sample.html", L"", 300, 200,
                                           0x928C0000, 0x928C0000, 0};
    return r;
  }
  void OnCreate(void*) override { g_mainOpened = true; }
};

class PhoneLoginOnServer : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    NoSessionBus();
    g_mainOpened = false;
    soci::dti::SetSettings(DtiTestSettings());
    peer_ = std::make_unique<DtiPeer>(DevServerOptions({TestDb(), "demo", 0}));
    db_ = std::make_unique<DtiMariadbExecutor>(TestDb());
    // Each change seen by the logins at once, each read seeing theirs.
    db_->Exec("SET autocommit=1");
    // On only while these tests run; TearDown sets it back to 0, so that other logins on this
    // database are not held to the ranges.
    db_->Exec("UPDATE g_cfg_sys SET CfgValue='1' WHERE CfgKey='login_EnableIPControl'");
    // The login log is not emptied between tests, so its rows are counted now and compared by
    // difference later.
    logsBefore_ = Count("SELECT COUNT(*) FROM g_login_ip_log WHERE INET_NTOA(IpValue)='127.0.0.1'");
    realMain_ = TakeWindowRegistrationForTest("main");
    RegisterWindowCreator("main", CMainStandIn::Registration(), &StandardWindowCreator<CMainStandIn>,
                          typeid(CMainStandIn));
    OpenLocalConfigDb("sqlite3://db=" + (root / "config.qvx").string());
    // Comes after the peer is made, because its port is known only then. LogIn types no host or
    // port, so these rows are what lead the client to it.
    for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{
             {"svr_host", "127.0.0.1"}, {"svr_port", std::to_string(peer_->port())}, {"sn", "demo"}})
      LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
  }
  void TearDown() override {
    // Windows, login state and connection go first, while the peer they talk to still exists; it
    // is released further down.
    ShutdownWindows();
    BasicTools::ResetLoginState();
    CloseDbConnection();
    CloseLocalConfigDb();
    UnregisterWindowCreatorForTest("main");
    RestoreWindowRegistrationForTest(realMain_);
    db_->Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='login_EnableIPControl'");
    db_->Exec("DELETE FROM g_login_ip_whitelist WHERE RecID NOT IN (38300, 38301)");
    // Emptied because the tests read this table without a filter and expect to find only the code
    // of their own login.
    db_->Exec("DELETE FROM dev_sms_auth");
    peer_.reset();
    soci::dti::SetSettings(soci::dti::Settings());
    AppTest::TearDown();
    // A queued box that never appeared fails the test here.
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
  // First cell of the first row as text, and "" both for no row and for NULL. Count passes it to
  // std::stol, which throws on "", so Count is for queries that yield a number, as COUNT(*) does.
  std::string Text(const std::string& sql) {
    DtiRequest q;
    q.command = 4;
    q.sql = sql;
    DtiResultSet r = db_->Run(q);
    EXPECT_EQ(r.status, 0) << r.message;
    if (r.rows.empty() || r.rows[0][0].null) return "";
    const DtiValue& v = r.rows[0][0];
    // These three types carry their value in `s`; the others are read from the integer `i`.
    return v.type == 0 || v.type == 1 || v.type == 8 ? v.s : std::to_string(v.i);
  }
  long Count(const std::string& sql) { return std::stol(Text(sql)); }
  std::string LatestCode() { return Text("SELECT Code FROM dev_sms_auth ORDER BY RecID DESC LIMIT 1"); }

  // Goes through this thread's top-level windows, takes the window object from each one's user
  // data and compares its registered name. Windows without an object are passed over, and nullptr
  // means it is not open yet.
  static CBaseWindow* FindTopWindow(const char* name) {
    for (win::HWND h : win::GetThreadTopLevelWindows()) {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(h, win::GWLP_USERDATA));
      if (w && GetWindowRegistryName(w) == name) return dynamic_cast<CBaseWindow*>(w);
    }
    return nullptr;
  }
  // Logs in through the login window; `verify` acts in the verification dialog once
  // it is open (it must close it).
  void LogIn(const wchar_t* user, const wchar_t* password, std::function<void(CBaseWindow*)> verify = {}) {
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "LoginWindow", nullptr, true, nullptr);
    ASSERT_TRUE(w);
    if (verify) {
      // Behind a shared pointer that the function itself captures, so it can post itself again
      // until the dialog is there.
      auto step = std::make_shared<std::function<void()>>();
      *step = [step, verify] {
        CBaseWindow* v = FindTopWindow("LoginPhoneVerfityWindow");
        if (!v) return PostGuiTask(*step);  // the login has not reached it yet
        verify(v);
      };
      // Posted before the button is clicked, so that it is already waiting when the login opens
      // the dialog.
      PostGuiTask(*step);
    }
    SetCtrlText(w, "#txt_account", L"");
    in::TypeText(qvtest::Find(w, L"#txt_account"), L"demo");
    in::TypeText(qvtest::Find(w, L"#cmb_user caption"), user);
    in::TypeText(qvtest::Find(w, L"#txt_password"), password);
    in::Click(qvtest::Find(w, L"#btn_login"));
    // Lets the remaining messages of the login run before the test looks at its outcome.
    win::PumpUntilIdle();
  }
  static void Type(CBaseWindow* v, const std::string& code) {
    SetCtrlText(v, "#edt_vertify_pwd", L"");
    in::TypeText(qvtest::Find(v, L"#edt_vertify_pwd"), std::wstring(code.begin(), code.end()));
    // Pressing the button submits the code; the pump after it lets the answer, or its message box,
    // arrive before the next attempt.
    in::Click(qvtest::Find(v, L"#btn_save"));
    qvview::Pump();
  }

  std::unique_ptr<DtiPeer> peer_;
  std::unique_ptr<DtiMariadbExecutor> db_;
  TakenWindowRegistration realMain_;
  long logsBefore_ = 0;
  ScriptedResponder boxes;
};

TEST_F(PhoneLoginOnServer, TheCodeKeptByTheServerCompletesTheLogin) {
  std::vector<std::wstring> offered;
  // Earlier programs on this database may have logged zhangmin in already.
  const long zhangminBefore =
      Count("SELECT COUNT(*) FROM g_login_ip_log WHERE UserID=2 AND INET_NTOA(IpValue)='127.0.0.1'");
  boxes.ExpectMessageBox(win::IDOK).Text(L"验证码已发送");
  LogIn(L"zhangmin", L"demo-clerk", [&](CBaseWindow* v) {
    for (const auto& o : qvtest::Find(v, L"#vertify_phone > popup").select_all(L"option"))
      offered.push_back(o.text());
    // The session runs nothing else before the code is confirmed.
    EXPECT_THROW(ExecuteSql("select count(*) from g_sys_userlist"), std::exception);
    // Picks the second phone, not the first one offered, so the stored row shows whether the
    // choice reached the server: Position 2 and 13900000002.
    in::ChooseOption(qvtest::Find(v, L"#vertify_phone"), json::value(L"2"));
    in::Click(qvtest::Find(v, L"#btn_send_vertify"));
    qvview::Pump();
    Type(v, LatestCode());
  });
  // Only the first three and last four digits are shown: 13800000002 is offered as 138****0002.
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"138****0002", L"139****0002"}));
  EXPECT_TRUE(g_mainOpened);
  EXPECT_EQ(BasicTools::GetCurrentUserId(), 2);
  // Reads as user 2, position 2, the full number, confirmed, and an expiry more than four minutes
  // ahead.
  EXPECT_EQ(Text("SELECT CONCAT(UserID, '/', Position, '/', Phone, '/', bConfirmed, '/', "
                 "ExpireTime > NOW() + INTERVAL 4 MINUTE) FROM dev_sms_auth"),
            "2/2/13900000002/1/1");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM g_login_ip_log WHERE UserID=2 AND INET_NTOA(IpValue)='127.0.0.1'") -
                zhangminBefore,
            1);
}

TEST_F(PhoneLoginOnServer, FiveWrongCodesEndTheLogin) {
  boxes.ExpectMessageBox(win::IDOK).Text(L"验证码已发送");
  // Five for the wrong codes and a sixth for the right one, which is refused as well because it
  // comes too late.
  for (int i = 0; i < 6; ++i) boxes.ExpectMessageBox(win::IDOK).Text(L"验证码错误");
  LogIn(L"zhangmin", L"demo-clerk", [&](CBaseWindow* v) {
    in::Click(qvtest::Find(v, L"#btn_send_vertify"));
    qvview::Pump();
    const std::string code = LatestCode();
    std::string wrong = code;
    // Changes the sixth character to another digit: '4' becomes '5' and '9' wraps to '0', so the
    // result always differs from the real code and still looks like one.
    wrong[5] = code[5] == '9' ? '0' : static_cast<char>(code[5] + 1);
    for (int i = 0; i < 5; ++i) Type(v, wrong);
    Type(v, code);  // too late: the session takes no more codes
    in::Click(qvtest::Find(v, L"#btn_cancel"));
  });
  EXPECT_FALSE(g_mainOpened);
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
  EXPECT_FALSE(MainServerSession().is_connected());
  // Tries stays at 5: the correct code sent afterwards was neither counted nor confirmed.
  EXPECT_EQ(Text("SELECT CONCAT(Tries, '/', bConfirmed) FROM dev_sms_auth"), "5/0");
}

TEST_F(PhoneLoginOnServer, OutsideTheRangesOnlyAllowedOperatorsLogIn) {
  struct Case {
    const char* what;
    const wchar_t* user;
    const char* setup;
    int want;
  } cases[] = {
      {"not allowed", L"admin", "", qvtest::kLoginRefused},
      {"allowed without SMS", L"zhangmin", "UPDATE g_login_user_whitelist SET bSMSAuth=0 WHERE UserID=2", 0},
      {"allowed entry disabled", L"zhangmin",
       "UPDATE g_login_user_whitelist SET bSMSAuth=1, bBlockUp=1 WHERE UserID=2", qvtest::kLoginRefused},
      {"inside an enabled range", L"admin",
       "INSERT INTO g_login_ip_whitelist(IpMinValue, IpMaxValue, bBlockUp) "
       "VALUES(INET_ATON('127.0.0.0'), INET_ATON('127.255.255.255'), 0)",
       0},
      {"inside a disabled range", L"admin", "UPDATE g_login_ip_whitelist SET bBlockUp=1 WHERE RecID > 38301",
       qvtest::kLoginRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (*c.setup) db_->Exec(c.setup);
    json::value reply;
    const int got = BasicTools::LoginServer(L"127.0.0.1", peer_->port(), L"demo", c.user,
                                            c.user == std::wstring(L"admin") ? L"demo-admin" : L"demo-clerk",
                                            &reply);
    EXPECT_EQ(got, c.want);
    if (c.want != 0) {
      EXPECT_EQ(reply.get_item("message").to_string(), L"当前IP不允许登录");
    }
    // Drops the user and the connection, so the next case logs in from scratch.
    BasicTools::ResetLoginState();
    CloseDbConnection();
  }
  // TearDown does not touch this table, so the demo entry, changed by the second and third cases,
  // is put back here.
  db_->Exec("UPDATE g_login_user_whitelist SET bSMSAuth=1, bBlockUp=0 WHERE UserID=2");
  // Each of those logins is in the server's log with its address.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM g_login_ip_log WHERE INET_NTOA(IpValue)='127.0.0.1'") - logsBefore_, 5);
}

}  // namespace
}  // namespace qvtest
