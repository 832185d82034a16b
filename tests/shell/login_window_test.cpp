// The login windows headless, driven as a user would, against the dti test peer.
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include <soci/session.h>

#include "app/app_fixture.h"
#include "app/elements/element_helpers.h"
#include "app/entry/crash_report.h"
#include "app/entry/quorv_entry.h"
#include "app/entry/startup_services.h"
#include "app/registry/main_window_param.h"
#include "app/registry/window_classes.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/input.h"
#include "platform/keyring/secret_store.h"
#include "shell/login/login_flow.h"
#include "tests/shell/private_keyring.h"
#include "tests/shell/shell_fixture.h"

namespace input = htmlayout::input;
using qvtest::Find;

namespace {

std::vector<std::wstring> g_opened;       // stand-ins that opened, with what they got
// The result CVerifyStandIn closes with: in these tests 1 lets the login go on and 2 makes it
// fail.
int g_verifyResult = 1;
// Stays -1 if the statement never ran; the peer's user table has three rows, so a working session
// gives 3.
int g_verifyCount = -1;                   // rows the verification window could read on the session

// Stands in for the main window.
class CMainStandIn : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    // Built on the first call and kept for the whole process, so the returned reference stays
    // valid after the window is gone.
    static const WindowClassRegistration r{"main", "CMainStandIn", L"common/sample.html", L"", 300, 200,
                                           0x928C0000, 0x928C0000, 0};
    return r;
  }
  // Only the test that goes through QuorvEntry sets this, to get the entry to return.
  // LoginWindowTest puts it back to false, because several of its tests expect that no quit is
  // pending.
  static inline bool quitOnOpen = false;
  // Marked when the opener forgot the parameter that shows the welcome tab.
  void OnCreate(void* param) override {
    // Compares the pointer itself, not a text behind it. A wrong parameter puts a different string
    // in g_opened, so each test that expects L"main" fails and shows why.
    g_opened.push_back(param == kMainWindowAtLogin ? L"main" : L"main without its start");
    if (quitOnOpen) win::PostQuitMessage(0);
  }
};

// Stands in for the phone verification: it runs a statement on the login's session,
// as the real one sends its code there, and answers as the test says.
class CVerifyStandIn : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    // Registered under the real verification window's name, so the login code opens this class
    // without knowing about the test.
    static const WindowClassRegistration r{kPhoneVerificationWindow, "CVerifyStandIn", L"common/sample.html", L"",
                                           300, 200, 0x928C0000, 0x928C0000, 0};
    return r;
  }
  void OnCreate(void* param) override {
    // The parameter must be a zero-terminated wide string, here the "data" member of the status 8
    // reply: "13800000000,13900000000" is recorded as "verify:13800000000,13900000000".
    g_opened.push_back(std::wstring(L"verify:") + static_cast<const wchar_t*>(param));
    *CreateDbConnection() << "select count(*) from g_sys_userlist", soci::into(g_verifyCount);
    // Closing is posted so that it happens after OnCreate has returned and not while the window is
    // still being created. The task holds a bare `this`, so the window has to live until it runs;
    // g_verifyResult is read at that moment too.
    PostGuiTask([this] { CloseWithResult(this, g_verifyResult); });
  }
};

// Replaces the update service: it notes each version it is asked to prepare and reports success,
// so the version reply can be followed up to the exit code with nothing downloaded.
struct FakeUpdate : StartupServices {
  bool PrepareClientVersion(std::uint32_t version, bool) override {
    prepared.push_back(version);
    return true;
  }
  std::vector<std::uint32_t> prepared;
};

// Runs the real login windows against a local peer, with a scripted responder for message boxes
// and a configuration database of its own for each test. The globals, window registrations and
// database are set up before a window opens, and the windows are shut down before any of that is
// taken away.
class LoginWindowTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Outside the private keyring the session bus is cut off, so a keyring on the developer's
    // desktop can neither change a result nor receive a test password. Inside it the bus must
    // stay, or the keyring tests would find nothing.
    if (!qvtest::InPrivateKeyring()) qvtest::NoSessionBus();
    g_opened.clear();
    g_verifyResult = 1;
    g_verifyCount = -1;
    CMainStandIn::quitOnOpen = false;
    RegisterWindowCreator("main", CMainStandIn::Registration(), &StandardWindowCreator<CMainStandIn>,
                          typeid(CMainStandIn));
    // The real verification comes back afterwards for the tests that run it.
    realVerify_ = TakeWindowRegistrationForTest(kPhoneVerificationWindow);
    RegisterWindowCreator(kPhoneVerificationWindow, CVerifyStandIn::Registration(),
                          &StandardWindowCreator<CVerifyStandIn>, typeid(CVerifyStandIn));
    OpenLocalConfigDb("sqlite3://db=" + (root / "config.qvx").string());
    // The peer's port is known only at run time, so it goes through the configuration the login
    // window reads. The empty "sn" means no account is filled in.
    Config({{"svr_host", "127.0.0.1"}, {"svr_port", std::to_string(server.peer->port())}, {"sn", ""}});
  }
  void TearDown() override {
    // Windows go first, while the database and the registrations they may still use exist.
    ShutdownWindows();
    CloseLocalConfigDb();
    UnregisterWindowCreatorForTest("main");
    UnregisterWindowCreatorForTest(kPhoneVerificationWindow);
    RestoreWindowRegistrationForTest(realVerify_);
    AppTest::TearDown();
    // A queued message box that never appeared is a failure as well. This is what gives the
    // ExpectMessageBox calls their force, as the tests don't check themselves that a box was
    // shown.
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }

  // Holds the real verification window's registration between SetUp and TearDown.
  TakenWindowRegistration realVerify_;

  // Existing keys are overwritten and others left alone, so a test may call this again with just
  // the rows it changes.
  void Config(const std::vector<std::pair<std::string, std::string>>& rows) {
    for (auto [k, v] : rows)
      LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
  }
  std::string ConfigValue(const std::string& key) {
    std::string v, k = key;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    return LocalConfigSession().got_data() && ind == soci::i_ok ? v : "<none>";
  }
  // Points the windows (and an open login window) at the peer again after it was restarted.
  void Restart(std::vector<qvtest::DtiReply> replies, CBaseWindow* open = nullptr) {
    // Start comes first because the port is read from the new peer afterwards. An open window
    // already shows the old port in its field, so changing the configuration alone would not reach
    // it.
    server.Start(std::move(replies));
    Config({{"svr_port", std::to_string(server.peer->port())}});
    if (open) SetCtrlTextUtf8(open, "#txt_port", std::to_string(server.peer->port()));
  }
  // A window of the thread by registry name, modal ones included.
  static CBaseWindow* FindTopWindow(const char* name) {
    // Goes through the thread's top-level windows and takes the window object from each one's user
    // data. Windows without an object are passed over, and the result is null when no name matches
    // or the match is no CBaseWindow, so callers must check it.
    for (win::HWND h : win::GetThreadTopLevelWindows()) {
      auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(h, win::GWLP_USERDATA));
      if (w && GetWindowRegistryName(w) == name) return dynamic_cast<CBaseWindow*>(w);
    }
    return nullptr;
  }

  CBaseWindow* OpenLogin() { return OpenWindowByName(nullptr, nullptr, "LoginWindow", nullptr, true, nullptr); }
  // Types the user and the password and presses 登录.
  void TypeAndLogin(CBaseWindow* w, const wchar_t* user, const wchar_t* password) {
    // Types into whatever the fields hold. A test that logs in a second time in the same window
    // empties them first, or has the old text selected.
    input::TypeText(Find(w, L"#cmb_user caption"), user);
    input::TypeText(Find(w, L"#txt_password"), password);
    input::Click(Find(w, L"#btn_login"));
    win::PumpUntilIdle();
  }
  bool IsOpen(const char* name) { return FindOpenWindow(name, false) != nullptr; }
  // Opens the sub-account window from the login window; it runs modally, so a posted
  // task fills it in as account 8001, user zhang and hands it to `press`.
  void SubAccountLogin(CBaseWindow* login, std::function<void(CBaseWindow* sub)> press) {
    // Posted before the click, since the click does not return while the modal window is open; the
    // task runs inside that window's message loop. `press` therefore has to end with the window
    // closed, by a login or by cancel, or the click below never comes back.
    PostGuiTask([this, press] {
      CBaseWindow* sub = FindTopWindow("SubAccountLoginWindow");
      // Leaves only this task when it fails; the test body goes on after the pump.
      ASSERT_TRUE(sub);
      SetCtrlText(sub, "#txt_account", L"8001");
      input::TypeText(Find(sub, L"#txt_user"), L"zhang");
      input::TypeText(Find(sub, L"#txt_password"), L"pw");
      press(sub);
    });
    input::Click(Find(login, L"#btn_sub_account"));
    win::PumpUntilIdle();
  }

  // Already listening when SetUp runs, which reads its port. Without a Restart it takes the login
  // and serves the session set-up.
  qvtest::LoginPeer server;
  // Answers message boxes from the queued expectations. They must be queued before the action that
  // raises the box.
  qvtest::ScriptedResponder boxes;
};

TEST_F(LoginWindowTest, TypedLoginOpensMainAndRemembersTheUserFirst) {
  // The list is kept with the last used name first, so "li" is the one filled in.
  Config({{"LoginUser", "li,wang,zhang"}});
  CBaseWindow* w = OpenLogin();
  ASSERT_TRUE(w);
  // The remembered users in their order; the last used one is filled in.
  auto popup = Find(w, L"#cmb_user > popup");
  std::vector<std::wstring> shown;
  for (unsigned i = 0; i < popup.children_count(); ++i) shown.push_back(popup.child(i).text());
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"li", L"wang", L"zhang"}));
  EXPECT_EQ(GetCtrlText(w, "#cmb_user"), L"li");
  EXPECT_EQ(GetCtrlText(w, "#txt_host"), L"127.0.0.1");

  // Picks the last of the three names to show the reordering: "li,wang,zhang" becomes
  // "zhang,li,wang", with the chosen name moved to the front, not doubled, and the others in their
  // old order.
  input::ChooseOption(Find(w, L"#cmb_user"), json::value(L"zhang"));
  input::TypeText(Find(w, L"#txt_account"), L"8001");
  input::TypeText(Find(w, L"#txt_password"), L"pw");
  input::Click(Find(w, L"#btn_login"));
  win::PumpUntilIdle();

  EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"main"}));
  EXPECT_FALSE(IsOpen("LoginWindow"));
  // The login window also closes here, but unlike a cancel this must not end the program.
  EXPECT_FALSE(win::IsQuitPending());
  EXPECT_EQ(BasicTools::GetCurrentUserId(), 7);
  auto login = server.peer->Connections().at(0).logins.at(0);
  EXPECT_EQ(login.account, "8001");
  EXPECT_EQ(login.user, "zhang");
  EXPECT_EQ(ConfigValue("LoginUser"), "zhang,li,wang");
  EXPECT_EQ(ConfigValue("sn"), "8001");
  EXPECT_EQ(ConfigValue("svr_port"), std::to_string(server.peer->port()));
  // No keyring here: nothing remembered, no automatic login.
  EXPECT_EQ(ConfigValue("LoginPwd"), "<none>");
  // The two settings differ when nothing is remembered: the automatic login is written as "0",
  // while the password has no row at all.
  EXPECT_EQ(ConfigValue("bAutoLogin"), "0");
}

// A full disk: the login stands, the main window opens and the user learns that
// the settings (and the region copy) could not be saved, and why.
TEST_F(LoginWindowTest, FullDiskKeepsTheLoginAndSaysWhy) {
  const std::filesystem::path disk = root.path() / "small";
  std::filesystem::create_directories(disk);
  // Mounting needs privileges that a build machine may not give, so a refusal skips the test with
  // the system's reason and does not fail it.
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "mounting a small tmpfs is not permitted here: " << std::strerror(errno);
  // Runs on every way out of the test, failed assertions included. The database is closed before
  // its file system goes, and the lazy detach works even if something there is still in use.
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() {
      CloseLocalConfigDb();
      ::umount2(at.c_str(), MNT_DETACH);
    }
  } unmount{disk};
  // SetUp opened the database in the roomy test directory; it is opened again on the small disk,
  // where it starts without the connection settings. They must be written before the disk is
  // filled.
  CloseLocalConfigDb();
  OpenLocalConfigDb("sqlite3://db=" + (disk / "config.qvx").string());
  Config({{"svr_host", "127.0.0.1"}, {"svr_port", std::to_string(server.peer->port())}, {"sn", ""}});
  // The server has regions newer than the local copy: the login copies them.
  server.db.Exec(R"(
    insert into g_cfg_sys(CfgKey, CfgValue) values('version_location', '2');
  )");
  server.db.Exec(qvtest::kServerRegionTables);
  server.db.Exec(R"(
    insert into province values(1, 11, '北京', 86, '直辖市', 1, '京', 'beijing', '110000', '100000', 1);
  )");
  // The hook belongs to the whole process, so the last line of this test takes it out again;
  // otherwise later logins would copy regions too.
  BasicTools::SetRegionSyncHook(&SyncRegionsKeepingLogin);
  {
    // Fill the disk to its last block.
    std::FILE* f = std::fopen((disk / "filler").c_str(), "wb");
    ASSERT_TRUE(f);
    std::vector<char> block(4096, 'x');
    // The flush is needed because fwrite may only fill the stream's buffer and report success.
    // With it, the loop ends at the first block the disk cannot take.
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    // The file stays on the disk after closing, so the space remains used up during the login.
    std::fclose(f);
  }
  CBaseWindow* w = OpenLogin();
  ASSERT_TRUE(w);
  // Both the region copy and the remembered settings fail; one message says why.
  boxes.ExpectMessageBox(win::IDOK).Text(L"登录成功，但本机设置未能保存：磁盘空间已满");
  TypeAndLogin(w, L"zhang", L"pw");
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"main"}));
  EXPECT_FALSE(IsOpen("LoginWindow"));
  EXPECT_FALSE(win::IsQuitPending());
  EXPECT_EQ(BasicTools::GetCurrentUserId(), 7);
  // Reading still works on the full disk, so a missing row really means that nothing was stored.
  EXPECT_EQ(ConfigValue("LoginUser"), "<none>");
  EXPECT_EQ(ConfigValue("version_location"), "<none>") << "the region copy is repeated at the next login";
  BasicTools::SetRegionSyncHook(nullptr);
}

TEST_F(LoginWindowTest, WithoutKeyringRememberingIsNotOffered) {
  // Settings as an earlier run with a keyring would leave them. Without one the reference cannot
  // be resolved, so both boxes must come up unticked in spite of the "1".
  Config({{"LoginPwd", "secret-service:00000000000000000000000000000000"}, {"bAutoLogin", "1"}});
  CBaseWindow* w = OpenLogin();
  for (const char* sel : {"#chk_remember_pwd", "#chk_auto_login"}) {
    EXPECT_FALSE(GetCtrlBool(w, sel)) << sel;
    // Click gives false when the element does not take it, which shows the boxes are disabled and
    // not merely unticked.
    EXPECT_FALSE(input::Click(Find(w, qv::Utf8ToWide(sel).c_str()))) << sel;
  }
  // The field stays empty; the reference text itself must not turn up as a password.
  EXPECT_EQ(GetCtrlText(w, "#txt_password"), L"");
  // the user is told why, where the disabled boxes are
  for (const wchar_t* sel : {L"#remember_box", L"#auto_box", L"#chk_remember_pwd"})
    EXPECT_NE(Find(w, sel).get_attribute(L"title", L"").find(L"密钥环"), std::wstring::npos) << qv::WideToUtf8(sel);
}

TEST_F(LoginWindowTest, WrongPasswordIsSelectedSoTheNextTryReplacesIt) {
  CBaseWindow* w = OpenLogin();
  // Restarted after the window opened, hence `w` is passed so that its port field follows the
  // peer.
  Restart({{9, "用户名或密码错误"}}, w);
  boxes.ExpectMessageBox(win::IDOK).Text(L"用户名或密码错误");
  TypeAndLogin(w, L"zhang", L"wrong");
  htmlayout::dom::element pwd = Find(w, L"#txt_password");
  EXPECT_EQ(w->root().document()->focus(), pwd);
  EXPECT_TRUE(htmlayout::ctl::WholeTextSelected(pwd));
  // Typing replaces the selected "wrong", leaving exactly "pw". Without the selection the old text
  // would remain in the field and spoil the next try.
  input::TypeText(pwd, L"pw");
  EXPECT_EQ(GetCtrlText(w, "#txt_password"), L"pw");
  Restart({}, w);  // the server takes it now
  input::Click(Find(w, L"#btn_login"));
  win::PumpUntilIdle();
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"main"}));
  EXPECT_FALSE(IsOpen("LoginWindow"));
}

TEST_F(LoginWindowTest, BadInputIsRefusedBeforeAnyConnection) {
  const std::string port = std::to_string(server.peer->port());
  // Each row has one bad value and the message it must raise. The port rows include both sides of
  // the range (0 and 65536), trailing text that a lenient parser would drop ("80a" read as 80),
  // and 4294967297, which is 2^32 + 1 and would wrap to the valid port 1 in 32 bits.
  struct Case {
    const wchar_t* user;
    const wchar_t* password;
    const char* host;
    std::string port;
    const wchar_t* message;
  } cases[] = {
      {L"", L"pw", "127.0.0.1", port, L"请输入用户名"},
      {L"zhang", L"", "127.0.0.1", port, L"请输入密码"},
      {L"zhang", L"pw", "", port, L"请输入服务器地址"},
      {L"zhang", L"pw", "127.0.0.1", "0", L"端口必须是1到65535之间的整数"},
      {L"zhang", L"pw", "127.0.0.1", "65536", L"端口必须是1到65535之间的整数"},
      {L"zhang", L"pw", "127.0.0.1", "80a", L"端口必须是1到65535之间的整数"},
      {L"zhang", L"pw", "127.0.0.1", "-1", L"端口必须是1到65535之间的整数"},
      {L"zhang", L"pw", "127.0.0.1", "", L"端口必须是1到65535之间的整数"},
      {L"zhang", L"pw", "127.0.0.1", "4294967297", L"端口必须是1到65535之间的整数"},
  };
  CBaseWindow* w = OpenLogin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    boxes.ExpectMessageBox(win::IDOK).Text(c.message).Caption(L"雀洛管理系统").Owner(w->hwnd());
    // Fields are set, not typed, so nothing from the previous row is left in them.
    SetCtrlText(w, "#cmb_user caption", c.user);
    SetCtrlText(w, "#txt_password", c.password);
    SetCtrlTextUtf8(w, "#txt_host", c.host);
    SetCtrlTextUtf8(w, "#txt_port", c.port);
    input::Click(Find(w, L"#btn_login"));
    win::PumpUntilIdle();
  }
  // Checked once after all rows: none of them may have reached the server, even those with a good
  // host and port.
  EXPECT_EQ(server.peer->ConnectionCount(), 0u);
  EXPECT_TRUE(IsOpen("LoginWindow"));
  EXPECT_TRUE(g_opened.empty());
}

TEST_F(LoginWindowTest, FailuresStayInTheWindowWithTheirMessage) {
  // One window goes through three outcomes in turn: refused by the server, accepted but without a
  // usable session, and logged in with unsaved settings. The first two must leave it open and
  // usable for the next try.
  CBaseWindow* w = OpenLogin();
  // The server refuses: its reason is shown.
  Restart({{9, "用户名或密码错误"}}, w);
  boxes.ExpectMessageBox(win::IDOK).Text(L"用户名或密码错误");
  TypeAndLogin(w, L"zhang", L"bad");
  EXPECT_FALSE(MainServerSession().is_connected());

  // Logged in, but the session cannot be set up.
  Restart({}, w);
  boxes.ExpectMessageBox(win::IDOK).Text(L"登录失败");
  // The fields still hold the first try's "zhang" and "bad"; they are emptied so that "nobody" is
  // the whole name typed. The peer accepts that login, but its user table has no such user, so the
  // set-up fails.
  SetCtrlText(w, "#cmb_user caption", L"");
  SetCtrlText(w, "#txt_password", L"");
  TypeAndLogin(w, L"nobody", L"pw");
  EXPECT_FALSE(MainServerSession().is_connected());

  EXPECT_TRUE(IsOpen("LoginWindow"));
  EXPECT_TRUE(g_opened.empty());
  EXPECT_FALSE(win::IsQuitPending());

  // The local configuration cannot take the remembered settings: the login stands
  // and the user learns why they were not kept.
  CloseLocalConfigDb();
  // The part after the colon is the database library's own error for a closed session, passed on
  // as the reason.
  boxes.ExpectMessageBox(win::IDOK).Text(L"登录成功，但本机设置未能保存：Session is not connected.");
  SetCtrlText(w, "#cmb_user caption", L"");
  SetCtrlText(w, "#txt_password", L"");
  TypeAndLogin(w, L"zhang", L"pw");
  EXPECT_TRUE(MainServerSession().is_connected());
  EXPECT_EQ(BasicTools::GetCurrentUserId(), 7);
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"main"}));
  OpenLocalConfigDb("sqlite3://db=" + (root / "config.qvx").string());
}

TEST_F(LoginWindowTest, PhoneVerificationDecidesTheLogin) {
  struct Case {
    int verify;
    bool loggedIn;
  } cases[] = {{1, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verify);
    // The loop compares the whole list, so entries of the previous case must go first.
    g_opened.clear();
    g_verifyResult = c.verify;
    // Done before the window opens, so it reads the new port from the configuration and needs no
    // update of its field.
    Restart({{8, R"({"data":"13800000000,13900000000"})"}});
    CBaseWindow* w = OpenLogin();
    TypeAndLogin(w, L"zhang", L"pw");
    // The verification ran on the login's own connection.
    EXPECT_EQ(g_verifyCount, 3);
    // Start gives a fresh peer, so this counts one case only. A second connection would mean that
    // the client logged in again after the verification.
    EXPECT_EQ(server.peer->ConnectionCount(), 1u);
    if (c.loggedIn) {
      EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"verify:13800000000,13900000000", L"main"}));
      EXPECT_EQ(BasicTools::GetCurrentUserId(), 7);
      EXPECT_FALSE(IsOpen("LoginWindow"));
    } else {
      EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"verify:13800000000,13900000000"}));
      EXPECT_FALSE(MainServerSession().is_connected());
      EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
      EXPECT_TRUE(IsOpen("LoginWindow"));
    }
    // The verified case leaves user 7 logged in with an open session. Both are dropped so that the
    // refused case starts logged out and its -1 proves something.
    BasicTools::ResetLoginState();
    CloseDbConnection();
  }
}

TEST_F(LoginWindowTest, MissingVerificationWindowFailsVisibly) {
  UnregisterWindowCreatorForTest(kPhoneVerificationWindow);
  Restart({{8, R"({"data":"13800000000"})"}});
  CBaseWindow* w = OpenLogin();
  // Two boxes in this order: first that the window cannot be opened, then that the login failed. A
  // verification that cannot be shown must count as refused.
  boxes.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
  boxes.ExpectMessageBox(win::IDOK).Text(L"登录失败");
  TypeAndLogin(w, L"zhang", L"pw");
  EXPECT_FALSE(MainServerSession().is_connected());
  EXPECT_EQ(BasicTools::GetCurrentUserId(), -1);
  EXPECT_TRUE(IsOpen("LoginWindow"));
}

TEST_F(LoginWindowTest, VersionReplyHandsOverToTheLauncher) {
  // Lives on the stack, so the previous services are put back right after the login, before any
  // expectation and before it goes out of scope.
  FakeUpdate update;
  StartupServices* previous = SetStartupServices(&update);
  Restart({{7, R"({"version":"301000001","url":"http://u/2"})"}});
  CBaseWindow* w = OpenLogin();
  // IDYES agrees to the download, which is what leads to PrepareClientVersion and the quit.
  boxes.ExpectMessageBox(win::IDYES).Text(L"雀洛客户端版本与服务器端版本不一致，立即下载");
  TypeAndLogin(w, L"zhang", L"pw");
  SetStartupServices(previous);
  int code = 0;
  EXPECT_TRUE(win::IsQuitPending(&code));
  // The program ends with the wanted version as its exit code: the reply's text "301000001"
  // arrives as the number 301000001, both here and in the prepared list.
  EXPECT_EQ(code, 301000001);
  EXPECT_EQ(update.prepared, (std::vector<std::uint32_t>{301000001u}));
  EXPECT_FALSE(IsOpen("LoginWindow"));
  EXPECT_TRUE(g_opened.empty());
}

TEST_F(LoginWindowTest, ClosingWithoutLoginEndsTheProgram) {
  CBaseWindow* w = OpenLogin();
  input::Click(Find(w, L"#btn_cancel"));
  win::PumpUntilIdle();
  // Starts at -1 so that the 0 below has to come from the quit message.
  int code = -1;
  EXPECT_FALSE(IsOpen("LoginWindow"));
  EXPECT_TRUE(win::IsQuitPending(&code));
  EXPECT_EQ(code, 0);
}

TEST_F(LoginWindowTest, HeadlessRunSaysSoAndEnds) {
  // Takes the scripted responder away, so nobody can answer a window. The login must then print
  // its reason and quit rather than wait for input; the responder is put back before the
  // expectations.
  win::Responder* previous = win::SetResponder(nullptr);
  testing::internal::CaptureStderr();
  OpenLogin();
  win::PumpUntilIdle();
  std::string err = testing::internal::GetCapturedStderr();
  win::SetResponder(previous);
  int code = -1;
  EXPECT_TRUE(win::IsQuitPending(&code));
  EXPECT_EQ(code, 0);
  EXPECT_NE(err.find("no display back-end"), std::string::npos) << err;
  EXPECT_EQ(server.peer->ConnectionCount(), 0u);
}

TEST_F(LoginWindowTest, SubAccountLoginUsesTheSameLoginStep) {
  SubAccountLogin(OpenLogin(), [](CBaseWindow* sub) { input::Click(Find(sub, L"#btn_login")); });
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"main"}));
  EXPECT_FALSE(IsOpen("LoginWindow"));
  EXPECT_FALSE(FindTopWindow("SubAccountLoginWindow"));
  EXPECT_FALSE(win::IsQuitPending());
  auto login = server.peer->Connections().at(0).logins.at(0);
  EXPECT_EQ(login.account, "8001");
  EXPECT_EQ(login.user, "zhang");
}

// Enter in any field of either login window presses its 登录, as the pages name it
// their default button.
TEST_F(LoginWindowTest, EnterInAFieldPressesLogin) {
  CBaseWindow* w = OpenLogin();
  input::TypeText(Find(w, L"#txt_account"), L"8001");
  input::TypeText(Find(w, L"#txt_password"), L"pw");
  // Typed last so that the focus is in the name field, inside the combo box, when Enter goes to
  // the document.
  input::TypeText(Find(w, L"#cmb_user caption"), L"zhang");  // finishing the form in the user name
  ASSERT_TRUE(input::Key(*w->root().document(), htmlayout::VK_RETURN));
  win::PumpUntilIdle();
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"main"}));
  EXPECT_FALSE(IsOpen("LoginWindow"));
  EXPECT_EQ(server.peer->Connections().at(0).logins.at(0).user, "zhang");
}

TEST_F(LoginWindowTest, EnterInTheSubAccountPasswordPressesLogin) {
  SubAccountLogin(OpenLogin(), [this](CBaseWindow* sub) {
    // 登录 logs in before the key returns; a window that did not take the Enter is
    // closed, so the test ends either way
    input::Key(*sub->root().document(), htmlayout::VK_RETURN);
    // Without a connection the sub-account window is still open, and its modal loop would hold the
    // test.
    if (server.peer->Connections().empty()) {
      ADD_FAILURE() << "Enter did not press 登录";
      input::Click(Find(sub, L"#btn_cancel"));
    }
  });
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"main"}));
  EXPECT_FALSE(FindTopWindow("SubAccountLoginWindow"));
  EXPECT_EQ(server.peer->Connections().at(0).logins.at(0).user, "zhang");
}

// ---- with a keyring (run inside the private one) ----

class LoginWindowKeyringChild : public LoginWindowTest {
 protected:
  void SetUp() override {
    if (!qvtest::InPrivateKeyring()) GTEST_SKIP() << "runs inside the private keyring";
    LoginWindowTest::SetUp();
  }
  // Every byte of the local configuration, journal files included.
  std::string ConfigBytes() {
    // Matches by the start of the name, so "config.qvx-journal" or "config.qvx-wal" is read along
    // with "config.qvx". Searching raw bytes also finds text that a query would no longer return.
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(root.path()))
      if (e.path().filename().string().rfind("config.qvx", 0) == 0) all += qvtest::ReadFileBytes(e.path());
    return all;
  }
  // Ends the login state and the server session but leaves the peer, the configuration and the
  // keyring as they are, so the next login window starts from what was remembered.
  void LogOut() {
    BasicTools::ResetLoginState();
    CloseDbConnection();
  }
};

TEST_F(LoginWindowKeyringChild, RememberedPasswordLivesOnlyInTheKeyring) {
  const std::wstring password = L"s3cret-密码";
  CBaseWindow* w = OpenLogin();
  ASSERT_TRUE(input::Check(Find(w, L"#chk_remember_pwd"), true));
  ASSERT_TRUE(input::Check(Find(w, L"#chk_auto_login"), true));
  TypeAndLogin(w, L"zhang", password.c_str());
  ASSERT_EQ(g_opened, (std::vector<std::wstring>{L"main"}));
  std::string ref = ConfigValue("LoginPwd");
  EXPECT_EQ(ref.rfind("secret-service:", 0), 0u) << ref;
  EXPECT_EQ(keyring::LookupPassword(ref), password);
  EXPECT_EQ(ConfigValue("bAutoLogin"), "1");
  EXPECT_EQ(ConfigBytes().find(qv::WideToUtf8(password)), std::string::npos);
  // The plain part is looked for alone as well, since it would still show if the rest had been
  // stored in another byte encoding.
  EXPECT_EQ(ConfigBytes().find("s3cret"), std::string::npos);
  LogOut();

  // The next time the window offers what it remembered; forgetting removes it.
  w = OpenLogin();
  EXPECT_EQ(GetCtrlText(w, "#txt_password"), password);
  EXPECT_TRUE(GetCtrlBool(w, "#chk_remember_pwd"));
  EXPECT_TRUE(GetCtrlBool(w, "#chk_auto_login"));
  // Unticking the first box must clear the second too: an automatic login is not possible without
  // a kept password.
  input::Check(Find(w, L"#chk_remember_pwd"), false);
  EXPECT_FALSE(GetCtrlBool(w, "#chk_auto_login"));
  input::Click(Find(w, L"#btn_login"));
  win::PumpUntilIdle();
  EXPECT_FALSE(IsOpen("LoginWindow"));
  // The peer was not restarted in between, so both logins are counted, the second one with the
  // password filled in from the keyring.
  EXPECT_EQ(server.peer->ConnectionCount(), 2u);
  EXPECT_EQ(ConfigValue("LoginPwd"), "<none>");
  EXPECT_EQ(ConfigValue("bAutoLogin"), "0");
  // Uses the reference saved earlier, to show that the secret itself is gone and not just the row
  // pointing to it.
  EXPECT_EQ(keyring::LookupPassword(ref), L"");
}

// The start-up's automatic login takes the password back from the keyring.
class AutoLoginKeyringChild : public qvtest::WinTest {
 protected:
  void SetUp() override {
    if (!qvtest::InPrivateKeyring()) GTEST_SKIP() << "runs inside the private keyring";
    WinTest::SetUp();
    // Moves the program's data directory into a temporary one, so the entry finds the
    // configuration this test prepares and not the user's own.
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    g_opened.clear();
    CMainStandIn::quitOnOpen = true;
    RegisterWindowCreator("main", CMainStandIn::Registration(), &StandardWindowCreator<CMainStandIn>,
                          typeid(CMainStandIn));
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp skipped, and then there is nothing here to undo.
    if (!qvtest::InPrivateKeyring()) return;
    RemoveCrashHandler();
    UnregisterWindowCreatorForTest("main");
    qvview::ResetViewsForTest();
    WinTest::TearDown();
  }
  qvtest::TempDir home;
  qvtest::LoginPeer server;
};

TEST_F(AutoLoginKeyringChild, LogsInThroughTheEntry) {
  std::string ref = keyring::StorePassword("test", L"auto-pw");
  ASSERT_FALSE(ref.empty());
  // The session set-up copies the region tables; the server has them, empty.
  server.db.Exec(qvtest::kServerRegionTables);
  // SQLite creates a missing database file but not the directories above it.
  std::filesystem::create_directories(home / "data" / "Quorvane");
  OpenLocalConfigDb("sqlite3://db=" + (home / "data" / "Quorvane" / "config.qvx").string());
  // "LoginPwd" holds the keyring reference, not the password. The first name in "LoginUser" is the
  // one expected to log in.
  for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"bAutoLogin", "1"}, {"LoginUser", "zhang,li"}, {"sn", "8001"}, {"svr_host", "127.0.0.1"},
           {"svr_port", std::to_string(server.peer->port())}, {"LoginPwd", ref}})
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
  // Closed before the call so that the entry can open the same file for itself.
  CloseLocalConfigDb();

  // argv takes writable text, so the program name is kept in a string that outlives the call; the
  // list ends with a null pointer as usual.
  std::wstring arg0 = L"/opt/quorvane/quorvane";
  wchar_t* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(QuorvEntry(nullptr, nullptr, 1, argv, 1), 0);
  EXPECT_EQ(g_opened, (std::vector<std::wstring>{L"main"}));
  auto login = server.peer->Connections().at(0).logins.at(0);
  EXPECT_EQ(login.account, "8001");
  EXPECT_EQ(login.user, "zhang");
  // The server gets the password behind the reference, not the reference text from the
  // configuration.
  EXPECT_EQ(login.password, "auto-pw");
}

}  // namespace
