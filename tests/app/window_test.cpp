// Framework windows opened by registry name: page loading from the archive, events,
// modal and modeless runs, closing with a result.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "app/host/ax_host.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/input.h"
#include "platform/win/headless.h"
#include "tests/app/app_fixture.h"

using htmlayout::CCoolWindow;
using htmlayout::dom::element;

namespace {

struct SampleLog {
  std::vector<std::string> steps;
  int clicks = 0;
  CCoolWindow* last = nullptr;
};
SampleLog g_log;

class CSampleWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "SampleWindow", "CSampleWindow", L"common/sample.html", L"示例", 400, 300, 0x928C0000, 0x928C0000, 0};
    return r;
  }
  void OnBind(void*) override { g_log.steps.push_back("bind"); }
  void OnCreate(void*) override {
    g_log.steps.push_back("create");
    g_log.last = this;
  }
  bool HandleEvent(const element& he, unsigned group, void* params) override {
    if (group != htmlayout::HANDLE_BEHAVIOR_EVENT) return false;
    auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
    if (p->cmd == htmlayout::ComponentAttachedEvent) g_log.steps.push_back("attached");
    if (p->cmd == htmlayout::BUTTON_CLICK && p->heTarget.get_attribute(L"id", L"") == L"ok") {
      ++g_log.clicks;
      CloseWithResult(this, 1);
      return true;
    }
    return false;
  }
  ~CSampleWindow() override {
    if (g_log.last == this) g_log.last = nullptr;
  }
};
QV_REGISTER_WINDOW(CSampleWindow);

// A class whose page is missing: its creator fails.
class CBrokenWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "BrokenWindow", "CBrokenWindow", L"common/missing.html", L"", 300, 200, 0x928C0000, 0x928C0000, 0};
    return r;
  }
};
QV_REGISTER_WINDOW(CBrokenWindow);

class WindowTest : public qvtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    g_log = SampleLog();
  }
  // Runs f inside the next loop, as a worker would hand it over.
  static void Soon(std::function<void()> f) { PostGuiTask(std::move(f)); }
};

TEST_F(WindowTest, SampleWindowLoadsFromArchiveAndClickClosesWithOne) {
  Soon([] {
    ASSERT_NE(g_log.last, nullptr);
    element ok = qvtest::Find(g_log.last, L"#ok");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(htmlayout::input::Click(ok));
  });
  int result = RunWindowModalByName("SampleWindow", nullptr, nullptr, nullptr);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(g_log.clicks, 1);
  EXPECT_EQ(g_log.steps, (std::vector<std::string>{"bind", "attached", "create"}));
  EXPECT_EQ(OpenWindowCount(), 0u);
  EXPECT_TRUE(win::GetThreadTopLevelWindows().empty());
}

TEST_F(WindowTest, PageAndRootAttributesFollowTheWindow) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SampleWindow", nullptr, false, nullptr);
  ASSERT_NE(w, nullptr);
  element root = w->root();
  ASSERT_TRUE(root);
  EXPECT_EQ(qvtest::Find(w, L"#status").text(), L"就绪");
  EXPECT_EQ(qvview::GetViewDocument(w->hwnd())->base_url(), L"app:/common/sample.html");
  // 0x928C0000: popup, border, system menu, thick frame; no minimise or maximise box.
  EXPECT_EQ(root.get_attribute(L"top", L""), L"true");
  EXPECT_EQ(root.get_attribute(L"border", L""), L"true");
  EXPECT_EQ(root.get_attribute(L"resizable", L""), L"true");
  EXPECT_FALSE(root.has_attribute(L"minbox"));
  EXPECT_FALSE(root.has_attribute(L"child"));
  EXPECT_EQ(win::GetWindowTextW(w->hwnd()), L"示例");
  // Centred on the desktop (1920 x 1080).
  win::RECT rc;
  win::GetWindowRect(w->hwnd(), &rc);
  EXPECT_EQ(rc.left, (1920 - 400) / 2);
  EXPECT_EQ(rc.top, (1080 - 300) / 2);

  win::ShowWindow(w->hwnd(), win::SW_MAXIMIZE);
  EXPECT_TRUE(root.has_attribute(L"maxed"));
  win::ShowWindow(w->hwnd(), win::SW_MINIMIZE);
  EXPECT_TRUE(root.has_attribute(L"maxed"));
  win::ShowWindow(w->hwnd(), win::SW_RESTORE);
  win::ShowWindow(w->hwnd(), win::SW_SHOWNORMAL);
  EXPECT_FALSE(root.has_attribute(L"maxed"));

  win::SendMessageW(w->hwnd(), win::WM_NCACTIVATE, 1, 0);
  EXPECT_TRUE(root.has_attribute(L"active"));
  win::SendMessageW(w->hwnd(), win::WM_NCACTIVATE, 0, 0);
  EXPECT_FALSE(root.has_attribute(L"active"));
}

// A dialog centred on a parent low on the screen, or larger than the screen's free
// part, still opens inside the work area: top-left edge first.
TEST_F(WindowTest, ACentredDialogStaysInsideTheWorkArea) {
  CBaseWindow* parent = OpenWindowByName(nullptr, "low parent", "SampleWindow", nullptr, false, nullptr);
  ASSERT_NE(parent, nullptr);
  win::SetWindowPos(parent->hwnd(), nullptr, 1700, 900, 400, 300, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  const struct {
    const char* what;
    win::RECT workArea;
    win::RECT expected;
  } cases[] = {
      // centred it would reach x 2100 and y 1200
      {"low and right", {0, 0, 1920, 1040}, {1520, 740, 1920, 1040}},
      {"taller than the work area", {0, 30, 1920, 250}, {1520, 30, 1920, 330}},
  };
  const win::DisplayConfig saved = win::GetDisplayConfig();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    win::DisplayConfig d = saved;
    d.workArea = c.workArea;
    win::SetDisplayConfig(d);
    CBaseWindow* w = OpenWindowByName(parent->hwnd(), c.what, "SampleWindow", nullptr, false, nullptr);
    ASSERT_NE(w, nullptr);
    win::RECT rc;
    win::GetWindowRect(w->hwnd(), &rc);
    EXPECT_EQ(rc, c.expected);
    win::DestroyWindow(w->hwnd());
  }
  win::SetDisplayConfig(saved);
  win::DestroyWindow(parent->hwnd());
}

TEST_F(WindowTest, ModalResults) {
  struct Case {
    const char* what;
    std::function<void()> action;
    int expected;
  };
  const Case cases[] = {
      {"script close(1)",
       [] {
         json::value r;
         EXPECT_TRUE(qvview::CallScriptMethod(g_log.last->root(), "close", {json::value(1)}, &r));
       },
       1},
      {"script close()", [] { qvview::CallScriptMethod(g_log.last->root(), "close", {}, nullptr); }, 2},
      {"title bar close", [] { win::SendMessageW(g_log.last->hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0); },
       2},
      {"WM_CLOSE with a code", [] { win::PostMessageW(g_log.last->hwnd(), win::WM_CLOSE, 5, 0); }, 5},
      {"CloseWithResult", [] { CCoolWindow::CloseWithResult(g_log.last, 9); }, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Soon(c.action);
    EXPECT_EQ(RunWindowModalByName("SampleWindow", nullptr, nullptr, nullptr), c.expected);
    EXPECT_EQ(OpenWindowCount(), 0u);
  }
}

TEST_F(WindowTest, ScriptCallsTheWindowAnswers) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SampleWindow", nullptr, false, nullptr);
  ASSERT_NE(w, nullptr);
  element root = w->root();
  json::value r;
  EXPECT_TRUE(qvview::CallScriptMethod(root, "debug", {json::value(1), json::value("x")}, &r));
  // Compared in the system code page: GBK puts 啊 (B0A1) before 一 (D2BB), Unicode the other way.
  EXPECT_TRUE(qvview::CallScriptMethod(root, "strcmp", {json::value(L"啊"), json::value(L"一")}, &r));
  EXPECT_EQ(r, json::value(true));
  EXPECT_TRUE(qvview::CallScriptMethod(root, "strcmp", {json::value(L"b"), json::value(L"a")}, &r));
  EXPECT_EQ(r, json::value(false));
  EXPECT_FALSE(qvview::CallScriptMethod(root, "strcmp", {json::value(L"b")}, &r));
  EXPECT_FALSE(qvview::CallScriptMethod(root, "close", {json::value(L"x")}, &r));
  EXPECT_FALSE(qvview::CallScriptMethod(root, "close", {json::value(1), json::value(2)}, &r));
  EXPECT_FALSE(qvview::CallScriptMethod(root, "Close", {}, &r));
  EXPECT_TRUE(win::IsWindow(w->hwnd()));
  // On a modeless window close ends the window.
  win::HWND h = w->hwnd();
  EXPECT_TRUE(qvview::CallScriptMethod(root, "close", {json::value(1)}, &r));
  win::PumpUntilIdle();
  EXPECT_FALSE(win::IsWindow(h));
  EXPECT_EQ(FindOpenWindow("SampleWindow", false), nullptr);
}

TEST_F(WindowTest, CloseNotAllowedHides) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SampleWindow", nullptr, false, nullptr);
  ASSERT_NE(w, nullptr);
  w->CloseAllowed = false;
  win::ShowWindow(w->hwnd(), win::SW_SHOW);
  win::SendMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  EXPECT_TRUE(win::IsWindow(w->hwnd()));
  EXPECT_FALSE(win::IsWindowVisible(w->hwnd()));
}

TEST_F(WindowTest, QuitDuringModalEndsDialogThenMainLoop) {
  Soon([] { win::PostQuitMessage(5); });
  EXPECT_EQ(RunWindowModalByName("SampleWindow", nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(OpenWindowCount(), 0u);
  int code = 0;
  EXPECT_TRUE(win::IsQuitPending(&code));
  EXPECT_EQ(code, 5);
  EXPECT_EQ(RunMessageLoop(), 5);
}

TEST_F(WindowTest, ModalDialogDisablesItsOwnerAndGivesItBack) {
  CBaseWindow* owner = OpenWindowByName(nullptr, "owner", "SampleWindow", nullptr, true, nullptr);
  ASSERT_NE(owner, nullptr);
  win::HWND ownerHwnd = owner->hwnd();
  bool disabledMeanwhile = false;
  Soon([&] {
    disabledMeanwhile = !win::IsWindowEnabled(ownerHwnd);
    CCoolWindow::CloseWithResult(g_log.last, 1);
  });
  EXPECT_EQ(RunWindowModalByName("SampleWindow", ownerHwnd, nullptr, nullptr), 1);
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_TRUE(win::IsWindowEnabled(ownerHwnd));
  EXPECT_EQ(win::GetActiveWindow(), ownerHwnd);
}

// ---- registry ----

TEST_F(WindowTest, RegistryEdges) {
  // Unknown names: nothing opens, and the user is told.
  qvtest::ScriptedResponder boxes;
  boxes.ExpectMessageBox(win::IDOK).Text(kFeatureUnavailableText);
  boxes.ExpectMessageBox(win::IDOK).Text(kFeatureUnavailableText);
  EXPECT_EQ(OpenWindowByName(nullptr, nullptr, "NoSuchWindow", nullptr, true, nullptr), nullptr);
  EXPECT_EQ(RunWindowModalByName("NoSuchWindow", nullptr, nullptr, nullptr), 32000);
  EXPECT_EQ(boxes.PendingSteps(), 0u);
  // A creator that fails: no window, no entry, and the modal result of a vanished window.
  EXPECT_EQ(OpenWindowByName(nullptr, nullptr, "BrokenWindow", nullptr, true, nullptr), nullptr);
  EXPECT_EQ(RunWindowModalByName("BrokenWindow", nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(OpenWindowCount(), 0u);
  EXPECT_TRUE(win::GetThreadTopLevelWindows().empty());

  // Same name twice: the same window, activated only when asked.
  CBaseWindow* a = OpenWindowByName(nullptr, nullptr, "SampleWindow", nullptr, true, nullptr);
  CBaseWindow* other = OpenWindowByName(nullptr, "other", "SampleWindow", nullptr, true, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(a, other);
  EXPECT_NE(a->hwnd(), other->hwnd());
  EXPECT_EQ(win::GetActiveWindow(), other->hwnd());
  EXPECT_EQ(OpenWindowByName(nullptr, "", "SampleWindow", nullptr, false, nullptr), a);
  EXPECT_EQ(win::GetActiveWindow(), other->hwnd());
  EXPECT_EQ(OpenWindowByName(nullptr, nullptr, "SampleWindow", nullptr, true, nullptr), a);
  EXPECT_EQ(win::GetActiveWindow(), a->hwnd());
  EXPECT_EQ(OpenWindowCount(), 2u);
  EXPECT_EQ(GetWindowRegistryName(a), "SampleWindow");

  // After closing, the key opens a new window.
  win::HWND old = a->hwnd();
  CCoolWindow::CloseWithResult(a, 1);
  win::PumpUntilIdle();
  EXPECT_FALSE(win::IsWindow(old));
  EXPECT_EQ(FindOpenWindow("SampleWindow", false), nullptr);
  CBaseWindow* again = OpenWindowByName(nullptr, nullptr, "SampleWindow", nullptr, false, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->hwnd(), old);
  EXPECT_EQ(OpenWindowCount(), 2u);
}

TEST_F(WindowTest, LaterRegistrationOfAClassWins) {
  RegisterWindowCreator("SampleAlias", CSampleWindow::Registration(), &StandardWindowCreator<CSampleWindow>,
                        typeid(CSampleWindow));
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SampleAlias", nullptr, false, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetWindowRegistryName(w), "SampleAlias");
  UnregisterWindowCreatorForTest("SampleAlias");
  RegisterWindowCreator("SampleWindow", CSampleWindow::Registration(), &StandardWindowCreator<CSampleWindow>,
                        typeid(CSampleWindow));
  EXPECT_EQ(GetWindowRegistryName(w), "SampleWindow");
}

TEST_F(WindowTest, NestedModalRunsGetDistinctKeys) {
  int inner = 0;
  Soon([&] {
    CCoolWindow* outer = g_log.last;
    Soon([&] { CCoolWindow::CloseWithResult(g_log.last, 4); });
    inner = RunWindowModalByName("SampleWindow", outer->hwnd(), nullptr, nullptr);
    EXPECT_EQ(OpenWindowCount(), 1u);
    CCoolWindow::CloseWithResult(outer, 3);
  });
  EXPECT_EQ(RunWindowModalByName("SampleWindow", nullptr, nullptr, nullptr), 3);
  EXPECT_EQ(inner, 4);
}

// ---- task queue ----

TEST_F(WindowTest, TasksOfTwoThreadsRunInArrivalOrder) {
  std::vector<int> order;
  std::mutex mu;
  std::condition_variable cv;
  bool firstIn = false;
  std::thread a([&] {
    PushGuiTask(new htmlayout::function_task([&] { order.push_back(1); }));
    std::lock_guard<std::mutex> lk(mu);
    firstIn = true;
    cv.notify_all();
  });
  std::thread b([&] {
    std::unique_lock<std::mutex> lk(mu);
    cv.wait(lk, [&] { return firstIn; });
    lk.unlock();
    PostGuiTask([&] { order.push_back(2); });
  });
  a.join();
  b.join();
  DrainGuiTasks();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(WindowTest, TaskPostedByATaskRunsInTheSameDrain) {
  std::vector<int> order;
  PostGuiTask([&] {
    order.push_back(1);
    PostGuiTask([&] { order.push_back(3); });
    order.push_back(2);
  });
  DrainGuiTasks();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(WindowTest, WorkerTaskRunsWhileModalDialogIsOpen) {
  std::mutex mu;
  std::condition_variable cv;
  CCoolWindow* dialog = nullptr;
  bool ranWhileOpen = false;
  std::thread worker([&] {
    CCoolWindow* w;
    {
      std::unique_lock<std::mutex> lk(mu);
      cv.wait(lk, [&] { return dialog != nullptr; });
      w = dialog;
    }
    PostGuiTask([w, &ranWhileOpen] {
      ranWhileOpen = win::IsWindow(w->hwnd()) && w->ModalResult == -1;
      CCoolWindow::CloseWithResult(w, 7);
    });
  });
  // The dialog tells the worker it is up from inside its own modal loop.
  PushGuiTask(new htmlayout::function_task([&] {
    std::lock_guard<std::mutex> lk(mu);
    dialog = g_log.last;
    cv.notify_all();
  }));
  win::PostThreadMessageW(GetUiThreadId(), win::WM_NULL, 0, 0);
  int r = RunWindowModalByName("SampleWindow", nullptr, nullptr, nullptr);
  worker.join();
  EXPECT_EQ(r, 7);
  EXPECT_TRUE(ranWhileOpen);
}

TEST_F(WindowTest, PageBaseUrls) {
  EXPECT_EQ(htmlayout::PageBaseUrl(L"app:/x/y.html"), L"app:/x/y.html");
  EXPECT_EQ(htmlayout::PageBaseUrl(L"x/y.html"), L"app:/x/y.html");
  EXPECT_EQ(htmlayout::PageBaseUrl(L"/x/y.html"), L"app:/x/y.html");
}

TEST_F(WindowTest, AxHostRouting) {
  win::MSG m{};
  m.message = win::WM_KEYDOWN;
  static win::HWND seen = nullptr;
  SetAxAcceleratorHook([](win::HWND host, const win::MSG*) {
    seen = host;
    return true;
  });
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = &win::DefWindowProcW;
  wc.lpszClassName = L"PlainChild";
  win::RegisterClassExW(&wc);
  // Only the class name counts: a plain window stands in for a control host.
  UnregisterAxHostClass();
  wc.lpszClassName = L"AxHost";
  win::RegisterClassExW(&wc);
  win::HWND top = win::CreateWindowExW(0, L"PlainChild", L"", win::WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                       nullptr, nullptr);
  win::HWND host =
      win::CreateWindowExW(0, L"AxHost", L"", win::WS_CHILD, 0, 0, 50, 50, top, nullptr, nullptr, nullptr);
  win::HWND inner = win::CreateWindowExW(0, L"PlainChild", L"", win::WS_CHILD, 0, 0, 10, 10, host, nullptr,
                                         nullptr, nullptr);
  m.hwnd = inner;
  EXPECT_TRUE(RouteAxHostAccelerator(&m));
  EXPECT_EQ(seen, host);
  m.message = win::WM_TIMER;
  EXPECT_FALSE(RouteAxHostAccelerator(&m));
  m.message = win::WM_KEYDOWN;
  m.hwnd = top;  // no parent
  EXPECT_FALSE(RouteAxHostAccelerator(&m));
  SetAxAcceleratorHook(nullptr);  // the control host's own translation: no control takes keys here
  m.hwnd = inner;
  EXPECT_FALSE(RouteAxHostAccelerator(&m));
  win::DestroyWindow(top);
}

}  // namespace

namespace {

// A window with rounded corners and a page that asks for a minimum size.
class CShapedWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "ShapedWindow", "CShapedWindow", L"app:/shaped.html", L"", 200, 100, 0x928C0000, 0x928C0000, 0};
    return r;
  }
  const win::POINT* GetRegionPoints() override {
    static const win::POINT pts[] = {{0, 2}, {2, 0}, {0xFFFFFF, 0}, {2, 0}, {0, 2}, {0xFFFFFF, 0},
                                     {0, 2}, {2, 0}, {0xFFFFFF, 0}, {2, 0}, {0, 2}, {0xFFFFFF, 0}};
    return pts;
  }
};
QV_REGISTER_WINDOW(CShapedWindow);

class FrameTest : public qvtest::AppTest {};

TEST_F(FrameTest, PageGrowsTheWindowAroundItsCentreAndRegionFollowsTheSize) {
  qvtest::WriteFileBytes(root / "shaped.html",
                         "<html style='min-width: 300px; min-height: 160px'><p>x</p></html>");
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "ShapedWindow", nullptr, false, nullptr);
  ASSERT_NE(w, nullptr);
  win::RECT rc;
  win::GetWindowRect(w->hwnd(), &rc);
  // 200 x 100 centred on 1920 x 1080, then grown by 100 x 60 keeping the centre.
  EXPECT_EQ(rc.left, (1920 - 200) / 2 - 50);
  EXPECT_EQ(rc.top, (1080 - 100) / 2 - 30);
  EXPECT_EQ(rc.right - rc.left, 300);
  EXPECT_EQ(rc.bottom - rc.top, 160);

  win::HRGN probe = win::CreateRectRgn(0, 0, 1, 1);
  ASSERT_NE(win::GetWindowRgn(w->hwnd(), probe), win::ERROR_REGION);
  std::vector<win::POINT> pts;
  int mode = 0;
  ASSERT_TRUE(win::GetRegionPoints(probe, &pts, &mode));
  EXPECT_EQ(mode, win::WINDING);
  const std::vector<win::POINT> expected = {{0, 2},     {2, 0},     {298, 0}, {300, 2},
                                            {300, 158}, {298, 160}, {2, 160}, {0, 158}};
  EXPECT_EQ(pts, expected);
  win::DeleteObject(probe);

  // The custom frame covers the whole window: client area = window area.
  win::RECT client;
  win::GetClientRect(w->hwnd(), &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 160);

  // Minimum tracking size from the page; maximized into the work area.
  win::MINMAXINFO mmi{};
  win::SendMessageW(w->hwnd(), win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize, (win::POINT{300, 160}));
  EXPECT_EQ(mmi.ptMaxSize, (win::POINT{1920, 1040}));
}

TEST_F(FrameTest, StyleChangesKeepRootAttributesInStep) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SampleWindow", nullptr, false, nullptr);
  ASSERT_NE(w, nullptr);
  element root = w->root();
  auto style = static_cast<win::DWORD>(win::GetWindowLongPtrW(w->hwnd(), win::GWL_STYLE));
  win::SetWindowLongPtrW(w->hwnd(), win::GWL_STYLE, (style & ~(win::WS_BORDER | win::WS_THICKFRAME)));
  EXPECT_FALSE(root.has_attribute(L"border"));
  EXPECT_FALSE(root.has_attribute(L"resizable"));
  win::SetWindowLongPtrW(w->hwnd(), win::GWL_STYLE, style);
  EXPECT_EQ(root.get_attribute(L"border", L""), L"true");
  EXPECT_EQ(root.get_attribute(L"resizable", L""), L"true");
}

TEST_F(FrameTest, ResourcesOfThePageComeThroughTheLoaders) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SampleWindow", nullptr, false, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(qvtest::Find(w, L"#status").get_style_attribute(L"color"), L"green");
}

TEST_F(FrameTest, PagesFromFilesAndTheStockFolderSpelling) {
  std::filesystem::create_directories(root.path() / "Stock");
  qvtest::WriteFileBytes(root / "Stock/page.html", "<html><p id=x>file</p></html>");
  // A file below the current folder, by relative path and with a leading "/".
  for (const wchar_t* page : {L"Stock/page.html", L"/Stock/page.html"}) {
    auto* w = new CBaseWindow();
    ASSERT_TRUE(
        CCoolWindow::Create(w, nullptr, L"", page, win::RECT{0, 0, 200, 100}, 0x928C0000, 0, nullptr));
    EXPECT_EQ(qvtest::Find(w, L"#x").text(), L"file");
    win::DestroyWindow(w->hwnd());
  }
  // Archive entries are found whatever the case of the path.
  auto* w = new CBaseWindow();
  ASSERT_TRUE(CCoolWindow::Create(w, nullptr, L"", L"/COMMON/sample.html", win::RECT{0, 0, 200, 100},
                                  0x928C0000, 0, nullptr));
  EXPECT_TRUE(qvtest::Find(w, L"#ok"));
  win::DestroyWindow(w->hwnd());
}

}  // namespace

namespace {

// Records element timers and posted events that reach the window's handler.
class CTickWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "TickWindow", "CTickWindow", L"common/sample.html", L"", 400, 300, 0x928C0000, 0x928C0000, 0};
    return r;
  }
  bool HandleEvent(const element& he, unsigned group, void* params) override {
    if (group == htmlayout::HANDLE_TIMER) {
      ++ticks;
      return false;  // one-shot
    }
    if (group == htmlayout::HANDLE_BEHAVIOR_EVENT) {
      auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
      if (p->cmd == htmlayout::FIRST_APPLICATION_EVENT_CODE + 50) {
        CloseWithResult(this, static_cast<int>(p->reason));
        return true;
      }
    }
    return false;
  }
  int ticks = 0;
};
QV_REGISTER_WINDOW(CTickWindow);

TEST_F(FrameTest, ElementTimersRunFromTheWindowsLoop) {
  auto* w =
      static_cast<CTickWindow*>(OpenWindowByName(nullptr, nullptr, "TickWindow", nullptr, false, nullptr));
  ASSERT_NE(w, nullptr);
  w->root().start_timer(100);
  qvview::Pump();
  clock.Advance(99);
  win::PumpUntilIdle();
  EXPECT_EQ(w->ticks, 0);
  clock.Advance(1);
  win::PumpUntilIdle();
  EXPECT_EQ(w->ticks, 1);
  clock.Advance(500);
  win::PumpUntilIdle();
  EXPECT_EQ(w->ticks, 1);
}

TEST_F(FrameTest, PostedEventsAreDeliveredByTheModalLoop) {
  PostGuiTask([] {
    for (win::HWND h : win::GetThreadTopLevelWindows()) {
      element root = qvview::GetRootElement(h);
      if (root) root.find_first(L"#ok").post_event(htmlayout::FIRST_APPLICATION_EVENT_CODE + 50, 6);
    }
  });
  EXPECT_EQ(RunWindowModalByName("TickWindow", nullptr, nullptr, nullptr), 6);
}

}  // namespace

namespace {

// A behavior registered by name at load, as the program's behaviors are.
struct ProbeBehavior : htmlayout::behavior {
  ProbeBehavior() : behavior(htmlayout::HANDLE_BEHAVIOR_EVENT, "qv-probe") {}
  void attached(element he) override { attachedTo.push_back(he.get_attribute(L"id", L"")); }
  std::vector<std::wstring> attachedTo;
};
ProbeBehavior g_probe;

TEST_F(FrameTest, PagesGetRegisteredBehaviorsByName) {
  qvtest::WriteFileBytes(root / "behaviors.html",
                         "<html><style>.p { behavior: qv-probe nosuch-behavior; }</style>"
                         "<div id=one class=p></div><div id=two class=p></div></html>");
  g_probe.attachedTo.clear();
  auto* w = new CBaseWindow();
  ASSERT_TRUE(CCoolWindow::Create(w, nullptr, L"", L"behaviors.html", win::RECT{0, 0, 200, 100}, 0x928C0000,
                                  0, nullptr));
  EXPECT_EQ(g_probe.attachedTo, (std::vector<std::wstring>{L"one", L"two"}));
  win::DestroyWindow(w->hwnd());
}

}  // namespace

namespace {

// A bare framework window that records the widgets the page hands it.
class CControlWindow : public CCoolWindow {
 public:
  win::LRESULT OnCreateControl(qvview::NMHL_CREATE_CONTROL* p) override {
    win::LRESULT r = CCoolWindow::OnCreateControl(p);
    seen.push_back(p->he.get_attribute(L"id", L""));
    made.push_back(p->outControlHwnd);
    return r;
  }
  std::vector<std::wstring> seen;
  std::vector<win::HWND> made;
};

TEST_F(FrameTest, WidgetsTheEngineCannotDrawAreOfferedToTheWindowAtLoad) {
  qvtest::WriteFileBytes(root / "controls.html",
                         "<html><widget id=ax type=ActiveX classid='x.y'><param name=a value=1></widget>"
                         "<widget id=panel type=wnd></widget><widget id=sel type=select></widget></html>");
  auto* w = new CControlWindow();
  ASSERT_TRUE(CCoolWindow::Create(w, nullptr, L"", L"controls.html", win::RECT{0, 0, 200, 100}, 0x928C0000, 0,
                                  nullptr));
  ASSERT_EQ(w->seen, (std::vector<std::wstring>{L"ax", L"panel"}));
  // A control host for the activex widget (type compared without case), nothing for the other.
  ASSERT_NE(w->made[0], nullptr);
  wchar_t cls[32] = {};
  win::GetClassNameW(w->made[0], cls, 32);
  EXPECT_STREQ(cls, L"AxHost");
  EXPECT_EQ(win::GetParent(w->made[0]), w->hwnd());
  EXPECT_EQ(w->made[1], nullptr);
  win::DestroyWindow(w->hwnd());
}

}  // namespace

namespace {

struct FakeApp : htmlayout::CCoolApp {
  bool OnStart() override { return true; }
  bool OnExit() override {
    ++exits;
    return false;
  }
  int exits = 0;
};

TEST_F(FrameTest, ShutdownDestroysEveryWindowAndFreesTheLoaders) {
  FakeApp app;
  SetCoolApp(&app);
  ASSERT_NE(OpenWindowByName(nullptr, "a", "SampleWindow", nullptr, false, nullptr), nullptr);
  ASSERT_NE(OpenWindowByName(nullptr, "b", "SampleWindow", nullptr, false, nullptr), nullptr);
  EXPECT_FALSE(ShutdownWindows());  // the application's OnExit result
  SetCoolApp(nullptr);
  EXPECT_EQ(app.exits, 1);
  EXPECT_EQ(OpenWindowCount(), 0u);
  EXPECT_TRUE(win::GetThreadTopLevelWindows().empty());
  EXPECT_FALSE(HasResourceLoaders());
  // Both classes are gone, so a library loaded again can register them.
  EXPECT_TRUE(RegisterCoolWindowClasses(nullptr));
}

}  // namespace
