// The pushed-message client against a loopback message server: framing, delivery
// to hooked windows on the UI thread, checks of what arrives, reconnects, the
// keep-alive and the ways the client is stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstdlib>

#include "app/entry/crash_report.h"
#include "app/entry/push_client_hook.h"
#include "app/entry/quorv_entry.h"
#include "platform/htmlayout/input.h"
#include "shell/login/login_server.h"
#include "shell/login/login_window.h"
#include "shell/push/push_service.h"
#include "support/push_test_server.h"
#include "support/test_paths.h"
#include "tests/app/app_fixture.h"
#include "tests/app/base_window_fixture.h"
#include "tests/shell/main_fixture.h"

namespace {

using qvtest::PumpUntil;
using qvtest::PushTestServer;

std::vector<std::string> g_log;

// A window that hooks both lists at creation, as business windows do. Its label
// and the message's "id" go to the log.
class CPushProbeWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"QvPushProbe",
                                           "CPushProbeWindow",
                                           L"test/push_probe.html",
                                           L"probe",
                                           300,
                                           200,
                                           0x92C80000,
                                           0x92C80000,
                                           0};
    return r;
  }
  std::string label;
  bool destroySelf = false;
  win::HWND alsoDestroy = nullptr;

  void OnCreate(void* param) override {
    label = param ? static_cast<const char*>(param) : "?";
    GetPushService().OnJsonMessage.Hook(this, &CPushProbeWindow::OnJson);
    GetPushService().OnTextMessage.Hook(this, &CPushProbeWindow::OnText);
  }
  void OnJson(const json::value& m) {
    int id = -1;
    PushMemberInt(m, "id", &id);
    g_log.push_back(label + ":" + std::to_string(id));
    if (alsoDestroy) win::DestroyWindow(alsoDestroy);
    if (destroySelf) win::DestroyWindow(hwnd());
  }
  void OnText(const std::wstring& t) { g_log.push_back(label + ":text:" + qv::WideToUtf8(t)); }
  void OnJsonSecond(const json::value&) { g_log.push_back(label + ":second"); }
};

class PushServiceTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AddResourceLoader(
        new qvtest::StringPageLoader({{L"test/push_probe.html", "<html><body></body></html>"}}));
    RegisterWindowCreator("QvPushProbe", CPushProbeWindow::Registration(),
                          &StandardWindowCreator<CPushProbeWindow>, typeid(CPushProbeWindow));
    g_log.clear();
  }
  void TearDown() override {
    StopPushService();
    GetPushService().SetFramingFactory(nullptr);
    GetPushService().DestroyHiddenWindow();
    AppTest::TearDown();
    GetPushService().OnJsonMessage.Clear();
    GetPushService().OnTextMessage.Clear();
    SetClientUpdateNoticeHandler(nullptr);
    UnregisterWindowCreatorForTest("QvPushProbe");
  }

  CPushProbeWindow* Open(const char* label) {
    return dynamic_cast<CPushProbeWindow*>(
        OpenWindowByName(nullptr, label, "QvPushProbe", const_cast<char*>(label), false, nullptr));
  }
  // Connects to the server and waits until the link is up.
  void ConnectTo(PushTestServer& server) {
    ASSERT_TRUE(GetPushService().Connect("127.0.0.1", server.port()));
    ASSERT_TRUE(server.WaitForConnections(1));
    ASSERT_TRUE(PumpUntil([] { return GetPushService().IsLinked(); }));
  }
  // Sends the lines, then a marker that every probe logs, and pumps until the
  // marker has arrived: everything before it has been delivered by then.
  void SendAndDeliver(PushTestServer& server, std::size_t conn, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l + "\n";
    bytes += "marker\n";
    ASSERT_TRUE(server.Send(conn, bytes));
    ASSERT_TRUE(PumpUntil([] {
      for (const auto& e : g_log)
        if (e.find(":text:marker") != std::string::npos) return true;
      return false;
    }));
    std::erase_if(g_log, [](const std::string& e) { return e.find(":text:marker") != std::string::npos; });
  }
};

TEST(LineFraming, SplitsLinesAndRefusesOverlongOnes) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::size_t cap;
    std::vector<std::string> payloads;
    bool ok;
  };
  const Case cases[] = {
      {"two lines in one read", {"{\"a\":1}\n{\"b\":2}\n"}, 64, {"{\"a\":1}", "{\"b\":2}"}, true},
      {"a line split over reads", {"{\"a\"", ":1", "}\n"}, 64, {"{\"a\":1}"}, true},
      {"CRLF ends and empty lines", {"x\r\n\r\n\ny\n"}, 64, {"x", "y"}, true},
      {"no end yet", {"abc"}, 64, {}, true},
      {"exactly the cap", {std::string(8, 'a') + "\n"}, 8, {std::string(8, 'a')}, true},
      {"one over the cap without an end", {std::string(9, 'a')}, 8, {}, false},
      {"over the cap across reads", {std::string(5, 'a'), std::string(5, 'a')}, 8, {}, false},
      {"lines before the overlong one still count", {"ok\n" + std::string(9, 'a')}, 8, {"ok"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineFraming f(c.cap);
    std::vector<std::string> out;
    bool ok = true;
    for (const auto& chunk : c.chunks) ok = f.Feed(chunk, &out) && ok;
    EXPECT_EQ(out, c.payloads);
    EXPECT_EQ(ok, c.ok);
    // A broken stream stays broken: the next bytes may be the overlong line's rest.
    if (!c.ok) {
      EXPECT_FALSE(f.Feed("fine\n", &out));
    }
  }
  EXPECT_EQ(LineFraming().Encode("{\"type\":0}"), "{\"type\":0}\n");
}

TEST_F(PushServiceTest, HookedWindowsGetEveryMessageLastHookedFirstOnTheUiThread) {
  CPushProbeWindow* a = Open("A");
  CPushProbeWindow* b = Open("B");
  ASSERT_TRUE(a && b);
  PushTestServer server;
  ConnectTo(server);

  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"order review", R"({"type":8,"id":1})", {"B:1", "A:1"}},
      {"order download answer", R"({"type":7,"id":2,"msg":"ok"})", {"B:2", "A:2"}},
      {"internal message, upper end", R"({"type":500,"id":3})", {"B:3", "A:3"}},
      {"type as text", R"({"type":"8","id":4})", {}},
      {"type missing", R"({"id":5})", {}},
      {"fractional type", R"({"type":8.5,"id":6})", {}},
      {"unknown type", R"({"type":42,"id":7})", {}},
      {"above the internal range", R"({"type":501,"id":8})", {}},
      {"keep-alive of the server", R"({"type":0})", {}},
      {"not JSON", "服务器维护", {"B:text:服务器维护", "A:text:服务器维护"}},
      {"JSON but no object", "[8,1]", {"B:text:[8,1]", "A:text:[8,1]"}},
      {"bytes that are no UTF-8", "\xff{", {"B:text:\uFFFD{", "A:text:\uFFFD{"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_log.clear();
    SendAndDeliver(server, 0, {c.line});
    EXPECT_EQ(g_log, c.log);
  }

  // A destroyed window is gone from both lists and hears nothing more.
  win::DestroyWindow(a->hwnd());
  EXPECT_FALSE(GetPushService().OnJsonMessage.IsHooked(a));
  EXPECT_FALSE(GetPushService().OnTextMessage.IsHooked(a));
  EXPECT_TRUE(GetPushService().OnJsonMessage.IsHooked(b));
  g_log.clear();
  SendAndDeliver(server, 0, {R"({"type":9,"id":10})", "plain"});
  EXPECT_EQ(g_log, (std::vector<std::string>{"B:10", "B:text:plain"}));
}

TEST_F(PushServiceTest, HandlersThatUnhookOrDestroyWindowsDuringDeliveryDoNotBreakIt) {
  CPushProbeWindow* oldest = Open("old");
  CPushProbeWindow* middle = Open("mid");
  CPushProbeWindow* newest = Open("new");
  ASSERT_TRUE(oldest && middle && newest);
  // The newest is called first: it destroys the oldest, whose turn comes later in
  // the same delivery; the middle one destroys itself.
  newest->alsoDestroy = oldest->hwnd();
  middle->destroySelf = true;
  GetPushService().Deliver(R"({"type":8,"id":1})");
  EXPECT_EQ(g_log, (std::vector<std::string>{"new:1", "mid:1"}));
  EXPECT_EQ(GetPushService().OnJsonMessage.Size(), 1u);
  EXPECT_EQ(GetPushService().OnTextMessage.Size(), 1u);

  // One hook of a window goes, its other stays.
  newest->alsoDestroy = nullptr;
  GetPushService().OnJsonMessage.Hook(newest, &CPushProbeWindow::OnJsonSecond);
  g_log.clear();
  GetPushService().Deliver(R"({"type":8,"id":2})");
  EXPECT_EQ(g_log, (std::vector<std::string>{"new:second", "new:2"}));
  EXPECT_TRUE(GetPushService().OnJsonMessage.Unhook(newest, &CPushProbeWindow::OnJsonSecond));
  EXPECT_FALSE(GetPushService().OnJsonMessage.Unhook(newest, &CPushProbeWindow::OnJsonSecond));
  g_log.clear();
  GetPushService().Deliver(R"({"type":8,"id":3})");
  EXPECT_EQ(g_log, (std::vector<std::string>{"new:3"}));
}

std::vector<ClientUpdateNotice> g_notices;
void RecordNotice(const ClientUpdateNotice& n) {
  g_notices.push_back(n);
}

TEST_F(PushServiceTest, AnUpdateNoticeOnlyReachesTheUpdateEntryWithCheckedMembers) {
  Open("A");
  struct Case {
    const char* what;
    const char* line;
    bool reaches;
    std::uint32_t version;
    std::wstring url;
  };
  const Case cases[] = {
      {"version and https", R"({"type":2,"version":1000020,"url":"https://up.example/q.so"})", true, 1000020,
       L"https://up.example/q.so"},
      {"version only", R"({"type":2,"version":7})", true, 7, L""},
      {"version as text", R"({"type":2,"version":"7"})", false, 0, L""},
      {"no version", R"({"type":2,"url":"http://up.example/q.so"})", false, 0, L""},
      {"negative version", R"({"type":2,"version":-1})", false, 0, L""},
      {"version beyond 32 bits", R"({"type":2,"version":4294967296})", false, 0, L""},
      {"a local file", R"({"type":2,"version":7,"url":"file:///tmp/q.so"})", false, 0, L""},
      {"url not text", R"({"type":2,"version":7,"url":5})", false, 0, L""},
  };
  SetClientUpdateNoticeHandler(&RecordNotice);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_notices.clear();
    g_log.clear();
    GetPushService().Deliver(c.line);
    ASSERT_EQ(g_notices.size(), c.reaches ? 1u : 0u);
    if (c.reaches) {
      EXPECT_EQ(g_notices[0].version, c.version);
      EXPECT_EQ(g_notices[0].url, c.url);
    }
    // Windows never see it: the update path alone acts on it.
    EXPECT_TRUE(g_log.empty());
  }
  // Without an installed update nothing happens at all.
  SetClientUpdateNoticeHandler(nullptr);
  g_notices.clear();
  GetPushService().Deliver(R"({"type":2,"version":7})");
  EXPECT_TRUE(g_notices.empty());
  EXPECT_TRUE(g_log.empty());
}

TEST_F(PushServiceTest, AnOverlongLineClosesTheConnectionAndReconnectsAfterAGrowingDelay) {
  GetPushService().SetFramingFactory([] { return std::make_unique<LineFraming>(64); });
  Open("A");
  PushTestServer server;
  ConnectTo(server);

  // A line cut by the cap is never delivered, not even in part.
  ASSERT_TRUE(server.Send(0, R"({"type":8,"id":1})"
                             "\n" +
                                 std::string(65, 'x')));
  ASSERT_TRUE(server.WaitForClientClose(0));
  ASSERT_TRUE(PumpUntil([] { return !GetPushService().HasReceiverThread(); }));
  EXPECT_EQ(g_log, (std::vector<std::string>{"A:1"}));
  EXPECT_TRUE(GetPushService().IsConnected());  // still on for the session

  // First retry after 1 s of the clock, then 2 s after the next loss.
  clock.Advance(999);
  win::PumpUntilIdle();
  EXPECT_FALSE(GetPushService().HasReceiverThread());
  EXPECT_EQ(server.ConnectionCount(), 1u);
  clock.Advance(1);
  win::PumpUntilIdle();
  ASSERT_TRUE(server.WaitForConnections(2));
  ASSERT_TRUE(PumpUntil([] { return GetPushService().IsLinked(); }));

  server.Drop(1);
  ASSERT_TRUE(PumpUntil([] { return !GetPushService().HasReceiverThread(); }));
  // The link came up in between, so the delay started again from 1 s.
  clock.Advance(999);
  win::PumpUntilIdle();
  EXPECT_EQ(server.ConnectionCount(), 2u);
  clock.Advance(1);
  win::PumpUntilIdle();
  ASSERT_TRUE(server.WaitForConnections(3));

  // A server that refuses: the delays grow, 1 s, 2 s, 4 s.
  GetPushService().Disconnect();
  int deadPort = 0;
  {
    PushTestServer gone;
    deadPort = gone.port();
  }
  ASSERT_TRUE(GetPushService().Connect("127.0.0.1", deadPort));
  std::vector<win::UINT> delays;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(PumpUntil([] { return !GetPushService().HasReceiverThread(); }));
    delays.push_back(GetPushService().NextReconnectDelayMs());
    clock.Advance(60000);
    win::PumpUntilIdle();
  }
  EXPECT_EQ(delays, (std::vector<win::UINT>{2000, 4000, 8000}));
}

TEST_F(PushServiceTest, KeepAliveEveryThirtySecondsOfTheClock) {
  PushTestServer server;
  ConnectTo(server);
  clock.Advance(CPushService::kKeepAliveMs - 1);
  win::PumpUntilIdle();
  EXPECT_TRUE(server.Lines(0).empty());
  clock.Advance(1);
  win::PumpUntilIdle();
  EXPECT_TRUE(server.WaitForLine(0, R"({"type":0})"));
}

TEST_F(PushServiceTest, DisconnectJoinsTheReceiverAndLeavesNothingRunning) {
  PushTestServer server;
  // Nothing starts without an address.
  EXPECT_FALSE(GetPushService().Connect("", server.port()));
  EXPECT_FALSE(GetPushService().Connect("127.0.0.1", 0));
  EXPECT_FALSE(GetPushService().IsConnected());

  ConnectTo(server);
  Open("A");
  // The shut-down goes through the entry's hook.
  StopPushClient();
  EXPECT_FALSE(GetPushService().IsConnected());
  EXPECT_FALSE(GetPushService().IsRunning());
  EXPECT_FALSE(GetPushService().HasReceiverThread());
  EXPECT_TRUE(GetPushService().IsDisconnected());
  EXPECT_TRUE(server.WaitForClientClose(0));
  // Neither the keep-alive nor a reconnect comes back.
  clock.Advance(CPushService::kMaxReconnectMs + CPushService::kKeepAliveMs);
  win::PumpUntilIdle();
  EXPECT_EQ(server.ConnectionCount(), 1u);
  EXPECT_FALSE(GetPushService().Send(R"({"type":0})"));

  // Stopping a stopped client is harmless; a new session connects again.
  StopPushClient();
  ConnectTo(server);
  EXPECT_FALSE(GetPushService().IsDisconnected());
}

// A client that is still connecting (the address does not answer) stops at once.
TEST_F(PushServiceTest, DisconnectWhileConnectingDoesNotWait) {
  // A listening socket whose backlog is full never completes further connects on
  // some systems; an unroutable address is the portable way to hang a connect.
  ASSERT_TRUE(GetPushService().Connect("10.255.255.1", 9));
  GetPushService().Disconnect();
  EXPECT_FALSE(GetPushService().HasReceiverThread());
  EXPECT_TRUE(GetPushService().IsDisconnected());
}

class PushAtLoginTest : public qvtest::MainWindowFixture {
 protected:
  void TearDown() override {
    StopPushService();
    GetPushService().DestroyHiddenWindow();
    MainWindowFixture::TearDown();
  }
};

TEST_F(PushAtLoginTest, TheMainWindowStartsTheClientFromTheSettingAndLogoutStopsIt) {
  PushTestServer pushServer;
  server->db.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('sys_push_server', '127.0.0.1:" +
                  std::to_string(pushServer.port()) + "')");
  CMainWindow* main = LoginAndOpenMain(L"zhang");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(pushServer.WaitForConnections(1));
  EXPECT_TRUE(GetPushService().IsConnected());

  ASSERT_TRUE(htmlayout::input::Click(qvtest::Find(main, L"#btn_logout")));
  win::PumpUntilIdle();
  EXPECT_FALSE(GetPushService().IsConnected());
  EXPECT_FALSE(GetPushService().HasReceiverThread());
  EXPECT_TRUE(pushServer.WaitForClientClose(0));
}

TEST_F(PushAtLoginTest, NoSettingNoConnection) {
  ASSERT_NE(LoginAndOpenMain(L"zhang"), nullptr);
  EXPECT_FALSE(GetPushService().IsConnected());
}

// The first window of a run starts the client, as the main window does after a
// login, and ends the run; the entry's shut-down must stop it.
PushTestServer* g_entryServer = nullptr;
class CPushingFirstWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"LoginWindow",
                                           "CPushingFirstWindow",
                                           L"main/ass_implement.html",
                                           L"",
                                           300,
                                           200,
                                           0x928C0000,
                                           0x928C0000,
                                           0};
    return r;
  }
  void OnCreate(void*) override {
    if (GetPushService().Connect("127.0.0.1", g_entryServer->port())) g_entryServer->WaitForConnections(1);
    win::PostQuitMessage(0);
  }
};

class PushAtShutDownTest : public qvtest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    RegisterWindowCreator("LoginWindow", CPushingFirstWindow::Registration(),
                          &StandardWindowCreator<CPushingFirstWindow>, typeid(CPushingFirstWindow));
  }
  void TearDown() override {
    RemoveCrashHandler();
    // The entry's start-up steps install the real region copy for the login; the
    // other tests log in without a local configuration.
    BasicTools::SetRegionSyncHook(nullptr);
    // The real login window again for the other tests of this program.
    RegisterWindowCreator("LoginWindow", CLoginWindow::Registration(), &StandardWindowCreator<CLoginWindow>,
                          typeid(CLoginWindow));
    qvview::ResetViewsForTest();
    unsetenv("XDG_DATA_HOME");
    WinTest::TearDown();
  }
  qvtest::TempDir home;
};

TEST_F(PushAtShutDownTest, TheEntryDisconnectsAndTheHiddenWindowGoesWithIt) {
  PushTestServer server;
  g_entryServer = &server;
  std::wstring program = L"/opt/quorvane/quorvane";
  wchar_t* argv[] = {program.data(), nullptr};
  EXPECT_EQ(QuorvEntry(nullptr, nullptr, 1, argv, 1), 0);
  g_entryServer = nullptr;
  ASSERT_EQ(server.ConnectionCount(), 1u);
  EXPECT_TRUE(server.WaitForClientClose(0));
  EXPECT_TRUE(GetPushService().IsDisconnected());
  EXPECT_FALSE(GetPushService().HasReceiverThread());
  EXPECT_EQ(GetPushService().HiddenWindow(), nullptr);
}

}  // namespace
