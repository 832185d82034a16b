// The entry function headless: options, the remembered users, the first window and
// the automatic login's branches with a stand-in login service.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/core/gui_task.h"
#include "app/entry/crash_report.h"
#include "app/entry/quorv_entry.h"
#include "app/entry/startup_services.h"
#include "app/entry/startup_steps.h"
#include "app/core/named_objects.h"
#include "app/framework/view.h"
#include "app/registry/window_classes.h"
#include "db/support/http.h"
#include "db/localconfig/local_config.h"
#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "support/dti_peer.h"
#include "support/dti_test_util.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"
#include "support/win_responder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_opened;
// Windows open when the last start-up step runs; -1 until it has run.
int g_openedAtStartupStep = -1;
void LastStartupStep() { g_openedAtStartupStep = static_cast<int>(g_opened.size()); }
QV_STARTUP_STEP(1000000, "entry test", &LastStartupStep);
std::vector<std::wstring> g_barcodeBehaviors;
// Behaviors of a page root and of a field the second master sheet styles.
std::vector<std::wstring> g_rootBehaviors, g_decimalBehaviors;
int g_updateResult = 2;
ClientUpdateTarget g_seenTarget;
// The framework's window classes as registered while the first window opens.
std::map<std::wstring, win::WNDCLASSEXW> g_classes;

// Stand-ins for the login, main and update windows: they note that they opened and
// end the run the way the real ones would.
template <int N>
class CStandIn : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const char* const names[] = {"LoginWindow", "main", "ClientUpdateWindow"};
    static const WindowClassRegistration r{
        names[N], "CStandIn", L"common/sample.html", L"", 300, 200, 0x928C0000, 0x928C0000, 0};
    return r;
  }
  void OnCreate(void* param) override {
    g_opened.push_back(Registration().name);
    for (const wchar_t* name : {L"CoolWindow", L"CoolPanel", L"AxHost"}) {
      win::WNDCLASSEXW wc{};
      if (win::GetClassInfoExW(GetLibraryModule(), name, &wc) || win::GetClassInfoExW(nullptr, name, &wc))
        g_classes[name] = wc;
    }
    // The master style sheet is in place for every page.
    htmlayout::Document d;
    d.LoadHtml("<html><barcode id=b></barcode><input id=d filter=\"0~9.\"></html>");
    g_barcodeBehaviors = d.root().find_first(L"#b").behaviors();
    g_rootBehaviors = d.root().behaviors();
    g_decimalBehaviors = d.root().find_first(L"#d").behaviors();
    if (N == 2) {
      if (param) g_seenTarget = *static_cast<ClientUpdateTarget*>(param);
      CloseWithResult(this, g_updateResult);
    } else {
      win::PostQuitMessage(0);
    }
  }
};

struct FakeLogin : StartupServices {
  int result = 0;
  json::value reply = json::value::make_map();
  bool prepared = false;
  int logins = 0;
  std::wstring host, account, user, password;
  int port = 0;
  std::vector<std::uint32_t> prepareAsked;
  int LoginServer(const std::wstring& h, int p, const std::wstring& a, const std::wstring& u,
                  const std::wstring& pw, json::value* r) override {
    ++logins;
    host = h, port = p, account = a, user = u, password = pw;
    *r = reply;
    return result;
  }
  std::wstring UnprotectPassword(const std::string& stored) override {
    return L"pw:" + qv::Utf8ToWide(stored);
  }
  bool PrepareClientVersion(std::uint32_t v, bool) override {
    prepareAsked.push_back(v);
    return prepared;
  }
};

class EntryTest : public qvtest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    g_opened.clear();
    g_updateResult = 2;
    g_seenTarget = ClientUpdateTarget();
    RegisterWindowCreator("LoginWindow", CStandIn<0>::Registration(), &StandardWindowCreator<CStandIn<0>>,
                          typeid(CStandIn<0>));
    RegisterWindowCreator("main", CStandIn<1>::Registration(), &StandardWindowCreator<CStandIn<1>>,
                          typeid(CStandIn<1>));
    RegisterWindowCreator("ClientUpdateWindow", CStandIn<2>::Registration(),
                          &StandardWindowCreator<CStandIn<2>>, typeid(CStandIn<2>));
    SetStartupServices(&login);
  }
  void TearDown() override {
    SetStartupServices(nullptr);
    RemoveCrashHandler();
    for (const char* n : {"LoginWindow", "main", "ClientUpdateWindow"}) UnregisterWindowCreatorForTest(n);
    qvview::ResetViewsForTest();
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    WinTest::TearDown();
  }

  fs::path ConfigFile() const { return home / "data" / "Quorvane" / "config.qvx"; }

  // Writes config rows before the run.
  void Config(const std::vector<std::pair<std::string, std::string>>& rows, fs::path file = {}) {
    if (file.empty()) file = ConfigFile();
    fs::create_directories(file.parent_path());
    OpenLocalConfigDb("sqlite3://db=" + file.string());
    for (auto [k, v] : rows)
      LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
    CloseLocalConfigDb();
  }
  std::string ReadConfig(const std::string& key) {
    OpenLocalConfigDb("sqlite3://db=" + ConfigFile().string());
    std::string v;
    soci::indicator ind = soci::i_null;
    std::string k = key;
    LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    CloseLocalConfigDb();
    return ind == soci::i_ok ? v : "<none>";
  }

  int Run(std::vector<std::wstring> args = {}) {
    args.insert(args.begin(), L"/opt/quorvane/quorvane");
    std::vector<wchar_t*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return QuorvEntry(nullptr, nullptr, static_cast<int>(args.size()), argv.data(), 1);
  }

  qvtest::TempDir home;
  FakeLogin login;
};

TEST(EntryOptions, Edges) {
  struct Case {
    std::vector<std::wstring> args;
    const wchar_t* user;
    const wchar_t* account;
  } cases[] = {
      {{L"-u"}, nullptr, nullptr},
      {{L"-u", L"-s", L"8001"}, nullptr, L"8001"},
      {{L"-U", L"bob"}, L"bob", nullptr},
      {{L"-S", L"1", L"-u", L"amy"}, L"amy", L"1"},
      {{L"-u", L"a", L"-u", L"b"}, L"b", nullptr},
      {{L"-x", L"-u", L"c", L"extra"}, L"c", nullptr},
      {{L"-uu", L"d"}, nullptr, nullptr},
      {{L"u", L"d"}, nullptr, nullptr},
  };
  for (auto& c : cases) {
    std::vector<wchar_t*> argv{const_cast<wchar_t*>(L"quorvane")};
    for (auto& a : c.args) argv.push_back(a.data());
    EntryOptions o = ParseEntryOptions(static_cast<int>(argv.size()), argv.data());
    auto text = [](const wchar_t* s) { return s ? std::wstring(s) : std::wstring(L"<null>"); };
    EXPECT_EQ(text(o.user), text(c.user)) << testing::PrintToString(c.args);
    EXPECT_EQ(text(o.account), text(c.account)) << testing::PrintToString(c.args);
  }
}

TEST_F(EntryTest, WithoutAutoLoginTheLoginWindowOpens) {
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(g_opened, (std::vector<std::string>{"LoginWindow"}));
  EXPECT_EQ(g_barcodeBehaviors, (std::vector<std::wstring>{L"barcode"}));
  // The shared rules of every page on screen, with nothing linked.
  EXPECT_EQ(g_rootBehaviors, (std::vector<std::wstring>{L"win_init"}));
  EXPECT_EQ(g_decimalBehaviors, (std::vector<std::wstring>{L"decimal-check"}));
  EXPECT_EQ(std::string(kMasterCss).size(), 391u);
  EXPECT_EQ(login.logins, 0);
  // Windows, the panels of embedded windows and control hosts: arrow cursor,
  // window-colour background.
  const struct {
    const wchar_t* name;
    win::UINT style;
  } classes[] = {{L"CoolWindow", win::CS_DBLCLKS | win::CS_HREDRAW | win::CS_VREDRAW},
                 {L"CoolPanel", win::CS_DBLCLKS | win::CS_HREDRAW | win::CS_VREDRAW},
                 {L"AxHost", win::CS_DBLCLKS}};
  for (const auto& c : classes) {
    SCOPED_TRACE(qv::WideToUtf8(c.name));
    ASSERT_EQ(g_classes.count(c.name), 1u);
    const win::WNDCLASSEXW& wc = g_classes[c.name];
    EXPECT_EQ(wc.style, c.style);
    EXPECT_EQ(wc.hCursor, win::LoadCursorW(nullptr, win::IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<win::HBRUSH>(static_cast<std::uintptr_t>(win::COLOR_WINDOW + 1)));
  }
  EXPECT_TRUE(fs::is_regular_file(ConfigFile()));
  EXPECT_EQ(fs::status(ConfigFile()).permissions() & fs::perms::group_all, fs::perms::none);
  EXPECT_TRUE(win::GetThreadTopLevelWindows().empty());
}

TEST_F(EntryTest, StartUpStepsRunBeforeTheFirstWindow) {
  g_openedAtStartupStep = -1;
  ClearNamedFunctions();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(g_openedAtStartupStep, 0);
  // The decorators registered themselves as a step.
  EXPECT_NE(FindNamedFunction("trade_bfreezed"), FindNamedFunction("no such function"));
}

TEST_F(EntryTest, PictureSupportComesWithTheRunAndGoesWithIt) {
  EXPECT_EQ(Run(), 0);
  // No picture folder is set: the per-user one is made.
  EXPECT_TRUE(fs::is_directory(home / "data" / "Quorvane" / "images"));
  // The downloader the start-up began was stopped at the shut-down.
  EXPECT_EQ(StartAsyncHttp(), 1);
  StopAsyncHttp();
}

TEST_F(EntryTest, AFirstWindowThatCannotOpenEndsTheProgram) {
  // Without a login window nothing could ever post the quit request.
  UnregisterWindowCreatorForTest("LoginWindow");
  qvtest::ScriptedResponder boxes;
  boxes.ExpectMessageBox(win::IDOK).Text(kFeatureUnavailableText);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(g_opened.empty());
  EXPECT_TRUE(win::GetThreadTopLevelWindows().empty());
}

TEST_F(EntryTest, OptionsGoToTheLocalConfiguration) {
  Config({{"LoginUser", "amy,bob,carl"}, {"bAutoLogin", "0"}});
  EXPECT_EQ(Run({L"-u", L"bob", L"-S", L"8001"}), 0);
  EXPECT_EQ(ReadConfig("LoginUser"), "bob,amy,carl");
  EXPECT_EQ(ReadConfig("sn"), "8001");
  EXPECT_EQ(Run({L"-U", L"dan"}), 0);
  EXPECT_EQ(ReadConfig("LoginUser"), "dan,bob,amy,carl");
  EXPECT_EQ(Run({L"-u"}), 0);  // last: ignored
  EXPECT_EQ(ReadConfig("LoginUser"), "dan,bob,amy,carl");
  EXPECT_EQ(g_opened.size(), 3u);
}

TEST_F(EntryTest, FirstUserWithoutList) {
  EXPECT_EQ(Run({L"-u", L"\u7528\u6237"}), 0);
  EXPECT_EQ(ReadConfig("LoginUser"), "\xE7\x94\xA8\xE6\x88\xB7");
}

TEST_F(EntryTest, AutomaticLoginBranches) {
  struct Case {
    const char* what;
    int loginResult;
    int answer;  // 0: no box expected
    bool prepared;
    int updateResult;
    int expected;
    std::vector<std::string> opened;
  } cases[] = {
      {"success opens main", 0, 0, false, 0, 0, {"main"}},
      {"too old, library ready", 6, win::IDYES, true, 0, 1, {}},
      {"too old, update done", 6, win::IDYES, false, 1, 1, {"ClientUpdateWindow"}},
      {"too old, update cancelled", 6, win::IDYES, false, 2, 0, {"ClientUpdateWindow"}},
      {"too old, declined", 6, win::IDNO, false, 0, 0, {"LoginWindow"}},
      {"other version, ready", 7, win::IDYES, true, 0, 201120003, {}},
      {"other version, update done", 7, win::IDYES, false, 1, 201120003, {"ClientUpdateWindow"}},
      {"other version, update failed", 7, win::IDYES, false, 2, 0, {"ClientUpdateWindow"}},
      {"other version, declined", 7, win::IDNO, false, 0, 0, {"LoginWindow"}},
      {"refused", 3, 0, false, 0, 0, {"LoginWindow"}},
  };
  Config(
      {{"bAutoLogin", "1"}, {"LoginUser", "bob,amy"}, {"LoginPwd", "secret"}, {"svr_host", "erp.example"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_opened.clear();
    login = FakeLogin();
    login.result = c.loginResult;
    login.prepared = c.prepared;
    login.reply.set_item("version", json::value("201120003"));
    login.reply.set_item("url", json::value("https://update.example/q.zip"));
    g_updateResult = c.updateResult;
    qvtest::ScriptedResponder responder;
    if (c.answer) {
      responder.ExpectMessageBox(c.answer)
          .Caption(L"雀洛管理系统")
          .Text(c.loginResult == 6 ? L"雀洛客户端版本太低，需要立即升级"
                                   : L"雀洛客户端版本与服务器端版本不一致，立即下载")
          .Buttons(win::MB_YESNO)
          .Icon(win::MB_ICONINFORMATION);
    }
    EXPECT_EQ(Run(), c.expected);
    EXPECT_EQ(responder.PendingSteps(), 0u);
    EXPECT_EQ(g_opened, c.opened);
    EXPECT_EQ(login.logins, 1);
    EXPECT_EQ(login.host, L"erp.example");
    EXPECT_EQ(login.port, 30000);
    EXPECT_EQ(login.account, L"admin");
    EXPECT_EQ(login.user, L"bob");
    EXPECT_EQ(login.password, L"pw:secret");
    if (c.answer == win::IDYES) {
      EXPECT_EQ(login.prepareAsked, (std::vector<std::uint32_t>{201120003}));
    }
    if (!c.opened.empty() && c.opened[0] == "ClientUpdateWindow") {
      EXPECT_EQ(g_seenTarget.url, L"https://update.example/q.zip");
      EXPECT_EQ(g_seenTarget.version, 201120003u);
    }
  }
}

// A login service that really connects the UI thread's server session.
struct PeerLogin : FakeLogin {
  std::string text;
  int LoginServer(const std::wstring& h, int p, const std::wstring& a, const std::wstring& u,
                  const std::wstring& pw, json::value* r) override {
    ConnectServerDb(text);
    return FakeLogin::LoginServer(h, p, a, u, pw, r);
  }
};

TEST_F(EntryTest, ShutDownClosesTheServerSession) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DtiPeer peer{qvtest::DtiPeer::Options()};
  PeerLogin peerLogin;
  peerLogin.text = "dti://" + peer.Parameters("", "tester");
  SetStartupServices(&peerLogin);
  Config({{"bAutoLogin", "1"}, {"LoginUser", "bob"}, {"LoginPwd", "secret"}, {"svr_host", "h"}});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(g_opened, (std::vector<std::string>{"main"}));
  EXPECT_EQ(peer.ConnectionCount(), 1u);
  EXPECT_EQ(MainServerSession().get_backend(), nullptr);
  soci::dti::SetSettings(soci::dti::Settings());
}

TEST_F(EntryTest, AutomaticLoginNeedsEverySetting) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> rows;
  } cases[] = {
      {"no password", {{"bAutoLogin", "1"}, {"LoginUser", "bob"}, {"svr_host", "h"}}},
      {"no user", {{"bAutoLogin", "1"}, {"LoginPwd", "x"}, {"svr_host", "h"}}},
      {"no host", {{"bAutoLogin", "1"}, {"LoginUser", "bob"}, {"LoginPwd", "x"}}},
      {"port 0",
       {{"bAutoLogin", "1"}, {"LoginUser", "bob"}, {"LoginPwd", "x"}, {"svr_host", "h"}, {"svr_port", "0"}}},
      {"switched off", {{"bAutoLogin", "0"}, {"LoginUser", "bob"}, {"LoginPwd", "x"}, {"svr_host", "h"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(ConfigFile());
    Config(c.rows);
    g_opened.clear();
    login = FakeLogin();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(login.logins, 0);
    EXPECT_EQ(g_opened, (std::vector<std::string>{"LoginWindow"}));
  }
}

TEST_F(EntryTest, DataFolderWithABlankHoldsTheConfiguration) {
  setenv("XDG_DATA_HOME", (home / "my data").c_str(), 1);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(fs::is_regular_file(home / "my data" / "Quorvane" / "config.qvx"));
  EXPECT_FALSE(fs::exists(home / "my"));
}

TEST_F(EntryTest, DataFolderThatCannotBeMadeFails) {
  qvtest::WriteFileBytes(home / "file", "x");
  setenv("XDG_DATA_HOME", (home / "file").c_str(), 1);
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(g_opened.empty());
}

TEST_F(EntryTest, UnreadableConfigurationShowsTheErrorAndFails) {
  fs::create_directories(ConfigFile().parent_path());
  qvtest::WriteFileBytes(ConfigFile(), std::string(4096, 'z'));  // not a database
  qvtest::ScriptedResponder responder;
  responder.ExpectMessageBox(win::IDOK).Caption(L"ERROR").Icon(win::MB_ICONERROR);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(responder.PendingSteps(), 0u);
  EXPECT_EQ(qvtest::ReadFileBytes(ConfigFile()), std::string(4096, 'z'));
}

TEST_F(EntryTest, LegacyConfigurationMovesFromTheRoamingFolder) {
  fs::path old = home / "config" / "Quorvane" / "config.db";
  Config({{"LoginUser", "zoe"}}, old);
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(ReadConfig("LoginUser"), "zoe");
}

TEST(CrashReport, NameAndContents) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 3;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  EXPECT_EQ(CrashReportName(t), "ErrorLog2024-03-03 09.05.07.dmp");
  qvtest::TempDir dir;
  std::string path = WriteCrashReport(dir.path().string(), 11, nullptr, std::time(nullptr));
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(fs::path(path).parent_path(), dir.path());
  std::string text = qvtest::ReadFileBytes(path);
  EXPECT_NE(text.find("signal 11"), std::string::npos);
  EXPECT_EQ(WriteCrashReport((dir / "missing").string(), 11, nullptr, 0), "");
  InstallCrashHandler(dir.path().string());
  EXPECT_TRUE(IsCrashHandlerInstalled());
  RemoveCrashHandler();
  EXPECT_FALSE(IsCrashHandlerInstalled());
}

// A real fault in a child process: the handler writes its report and the signal
// then ends the child as it would have without the handler.
TEST(CrashReport, FaultInAChildWritesTheReport) {
  qvtest::TempDir dir;
  const std::time_t before = std::time(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    signal(SIGSEGV, SIG_DFL);  // what comes after the report: a sanitizer's handler would exit instead
    InstallCrashHandler(dir.path().string());
    *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(0x10)) = 1;
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const std::time_t after = std::time(nullptr);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  std::vector<fs::path> reports;
  for (const auto& e : fs::directory_iterator(dir.path())) reports.push_back(e.path());
  ASSERT_EQ(reports.size(), 1u);
  // Named after the local time of the crash.
  std::vector<std::string> names;
  for (std::time_t t = before; t <= after; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    names.push_back(CrashReportName(local));
  }
  EXPECT_NE(std::find(names.begin(), names.end(), reports[0].filename().string()), names.end())
      << reports[0].filename();
  EXPECT_EQ(fs::status(reports[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const std::string text = qvtest::ReadFileBytes(reports[0]);
  EXPECT_EQ(text.rfind("Quorvane crash report\nsignal 11 (SIGSEGV)\naddress 0x10\nthread ", 0), 0u) << text;
  EXPECT_NE(text.find("\n\n"), std::string::npos);
  EXPECT_GT(text.size(), text.find("\n\n") + 2) << "no backtrace";
}

}  // namespace
