// Real windows on a private X server: the test starts Xvfb, shows framework windows
// through the display back-end and drives them with xdotool as a user would (pointer,
// keyboard, Chinese text), then checks what reached the engine. Runs only when asked
// (QV_XVFB_TEST=1, its own ctest entry), since the toolkit starts once per process.
#include <algorithm>
#include <cairo.h>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <cwchar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/core/gui_task.h"
#include "support/win_responder.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/base/cool_panel.h"
#include "app/base/embedded_window.h"
#include "app/core/message_loop.h"
#include "app/framework/base_window.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "services/list_import/import_windows.h"
#include "support/when_window_opens.h"
#include "platform/base/textconv.h"
#include "platform/display/display.h"
#include "platform/display/gtk_internal.h"
#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/input.h"
#include "platform/win/clipboard.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "platform/win/tray.h"
#include "platform/win/waiter.h"
#include "services/basic_tools/current_user.h"
#include "settings/cargo_setting/cargo_setting_window.h"
#include "shell/main/main_window.h"
#include "support/elf_symbols.h"
#include "support/http_test_server.h"
#include "support/test_paths.h"
#include "support/xvfb_server.h"
#include "db/localconfig/local_config.h"
#include "tests/shell/shell_fixture.h"

// Last: the X headers define short macro names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

extern char** environ;

using htmlayout::dom::element;

namespace {

// Generous: a loaded CI machine with two cores starts web processes slowly. These
// bound the waits; nothing asserts on how long anything took.
constexpr int kWait = 30000;
// How long what a click opens may take once the click has gone through the view.
constexpr int kClickGrace = 5000;

pid_t Spawn(const std::vector<std::string>& argv, int fd3 = -1) {
  return qvtest::SpawnProgram(argv, fd3);
}

qvtest::XvfbServer g_x;
// A session bus started for the run where there was none; it ends with the suite.
pid_t g_privateBus = -1;

// Events of the test windows, as the engine saw them.
struct Log {
  std::vector<std::wstring> scans;
  int okClicks = 0;
  int ownerClicks = 0;
  int childResult = -1;
  int boxAnswer = -1;
};
Log g_displayLog;

class CDisplayMainWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "DisplayMain", "CDisplayMainWindow", L"display/main.html", L"显示测试", 640, 420, 0x90C80000, 0x90C80000, 0};
    return r;
  }
  bool HandleEvent(const element& he, unsigned group, void* params) override {
    if (group == htmlayout::HANDLE_KEY) {
      auto* k = static_cast<htmlayout::KEY_PARAMS*>(params);
      if (k->cmd != htmlayout::KEY_DOWN || k->key_code != htmlayout::VK_RETURN) return false;
      element focus = root().document()->focus();
      if (focus && focus.get_attribute(L"id", L"") == L"scan") {
        g_displayLog.scans.push_back(htmlayout::ctl::EditText(focus));
        focus.set_value(json::value(L""));
        return true;
      }
      // Enter anywhere else presses the default button
      return htmlayout::input::Click(root().find_first(L"button[default]"));
    }
    if (group != htmlayout::HANDLE_BEHAVIOR_EVENT) return false;
    auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
    if (p->cmd != htmlayout::BUTTON_CLICK) return false;
    std::wstring id = p->heTarget.get_attribute(L"id", L"");
    if (id == L"ok") ++g_displayLog.okClicks;
    if (id == L"mark") ++g_displayLog.ownerClicks;
    if (id == L"child") g_displayLog.childResult = RunWindowModalByName("DisplayChild", hwnd(), nullptr, nullptr);
    if (id == L"box") g_displayLog.boxAnswer = win::MessageBoxW(hwnd(), L"继续吗?", L"提示", win::MB_OKCANCEL);
    return !id.empty();
  }
};
QV_REGISTER_WINDOW(CDisplayMainWindow);

class CDisplayChildWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "DisplayChild", "CDisplayChildWindow", L"display/child.html", L"子窗口", 300, 200, 0x90C80000, 0x90C80000, 0};
    return r;
  }
  bool HandleEvent(const element& he, unsigned group, void* params) override {
    if (group != htmlayout::HANDLE_BEHAVIOR_EVENT) return false;
    auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
    if (p->cmd == htmlayout::BUTTON_CLICK && p->heTarget.get_attribute(L"id", L"") == L"one") {
      CloseWithResult(this, 1);
      return true;
    }
    return false;
  }
};
QV_REGISTER_WINDOW(CDisplayChildWindow);

// Fills its page in while it is still hidden, as a business window reads its data:
// what its view held at that moment is kept.
std::string g_hiddenCaption;
class CDisplayFilledWindow : public CDisplayChildWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "DisplayFilled", "CDisplayFilledWindow", L"display/child.html", L"子窗口", 300, 200, 0x90C80000, 0x90C80000, 0};
    return r;
  }
  void OnCreate(void*) override {
    g_hiddenCaption.clear();
    qvdisplay::RunViewScript(hwnd(), "(b => b ? b.textContent : '')(document.getElementById('one'))",
                             &g_hiddenCaption);
    root().find_first(L"#one").set_text(L"已填写");
    root().find_first(L"body").append(element::create(*root().document(), L"p", L"第二行"));
  }
};
QV_REGISTER_WINDOW(CDisplayFilledWindow);

const char* kMainPage = R"(<html><head><style>
body { font-family: "Noto Sans CJK SC", sans-serif; font-size: 16px; background: #fff; }
input { width: 320px; height: 30px; font-size: 18px; display: block; margin: 6px; }
select { width: 120px; margin: 6px; display: block; }
button { margin: 6px; width: 120px; height: 30px; }
#row { flow: horizontal; }
option:current { color: red; }
</style></head><body>
<input type="text" id="name">
<select id="kind" size="3"><option value="1">一</option><option value="2">二</option><option value="3">三</option></select>
<input type="text" id="scan">
<div id="row"><button id="ok" default>确定</button><button id="child">子窗口</button>
<button id="box">提示</button><button id="mark">标记</button></div>
<script>alert(1)</script>
</body></html>)";

const char* kChildPage = R"(<html><body style="background:#eef">
<button id="one" style="width:200px;height:60px;margin:40px">完成</button></body></html>)";

// The sequence of xdotool runs happens while the UI thread keeps its loop going.
bool Reap(pid_t pid);

bool Xdo(std::vector<std::string> args) {
  return Reap(Spawn(qvtest::XdotoolArgv(args)));
}

pid_t XdoAsync(std::vector<std::string> args) {
  return Spawn(qvtest::XdotoolArgv(args));
}

// Waits for a run started with XdoAsync; the loop keeps going meanwhile.
bool Reap(pid_t pid) {
  if (pid < 0) return false;
  int status = -1;
  if (!qvdisplay::RunUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, kWait)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Mid(int a, int b) {
  return std::to_string((a + b) / 2);
}

// xdotool types a character missing from the keyboard map by binding it to a spare
// key for a moment; a busy client may read that key after it was unbound. Binding the
// test's characters once, before typing, leaves nothing to race.
void BindCharacters(const std::wstring& text) {
  Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  int lo = 0, hi = 0, per = 0;
  XDisplayKeycodes(dpy, &lo, &hi);
  KeySym* map = XGetKeyboardMapping(dpy, lo, hi - lo + 1, &per);
  int spare = hi;
  for (wchar_t ch : text) {
    if (ch < 0x100) continue;
    KeySym sym = 0x1000000 + static_cast<KeySym>(ch);
    if (XKeysymToKeycode(dpy, sym)) continue;
    while (spare >= lo) {
      bool empty = true;
      for (int i = 0; i < per; ++i) empty = empty && map[(spare - lo) * per + i] == NoSymbol;
      if (empty) break;
      --spare;
    }
    if (spare < lo) break;
    KeySym syms[2] = {sym, sym};
    XChangeKeyboardMapping(dpy, spare, 2, syms, 1);
    map[(spare - lo) * per] = sym;
    --spare;
  }
  XFree(map);
  XSync(dpy, False);
  GdkKeymap* km = gdk_keymap_get_for_display(gdk_display_get_default());
  qvdisplay::RunUntil(
      [&] {
        for (wchar_t ch : text) {
          GdkKeymapKey* keys = nullptr;
          gint n = 0;
          if (!gdk_keymap_get_entries_for_keyval(km, gdk_unicode_to_keyval(ch), &keys, &n)) return false;
          g_free(keys);
        }
        return true;
      },
      kWait);
}

bool ClickAt(const win::RECT& r) {
  return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
              "click", "1"});
}

// Clicks into a text field and waits until keys typed next reach it: the engine and the
// view have the field focused, and under a window manager the window has the keyboard.
// A busy manager may take the click's focus change late or lose it: the click is made
// again while the field is not ready, at the field's place as it is then (a manager
// that answered the window's placement after the first click has moved the field).
bool ClickToType(win::HWND h, const element& field, const win::RECT& r, bool managed) {
  using clock = std::chrono::steady_clock;
  const std::string uid = std::to_string(field.uid());
  win::RECT first{}, now{}, at = r;
  const bool known = qvdisplay::ElementScreenRect(h, field, &first);
  // clicked even when the field has the focus already: without a window manager the
  // keys go to the window under the pointer
  if (!ClickAt(r)) return false;
  auto clicked = clock::now();
  bool engine = false, keyboard = false;
  std::string active;
  const bool ready = qvdisplay::RunUntil(
      [&] {
        GtkWindow* gw = qvdisplay::gtk::WindowOf(win::GetAncestor(h, win::GA_ROOT));
        engine = field.document()->focus() == field;
        keyboard = !managed || (gw && gtk_window_is_active(gw));
        active.clear();
        // the element the field belongs to (a date widget holds its field)
        qvdisplay::RunViewScript(
            h, "(a => a ? (a.closest('[data-uid]') || a).getAttribute('data-uid') : '')(document.activeElement)",
            &active);
        if (engine && keyboard && active == uid) return true;
        if (clock::now() - clicked > std::chrono::seconds(2) && !qvdisplay::gtk::AwaitingWindowManager()) {
          clicked = clock::now();
          if (known && qvdisplay::ElementScreenRect(h, field, &now)) {
            const int dx = now.left - first.left, dy = now.top - first.top;
            at = win::RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
          }
          ClickAt(at);
        }
        return false;
      },
      kWait);
  if (!ready)
    ADD_FAILURE() << "the field never took the keys: engine focus " << engine << ", window active " << keyboard
                  << ", view focus on uid " << active << " (field " << uid << "); field first at " << first.left
                  << "," << first.top << ", last at " << now.left << "," << now.top << ", clicked at " << at.left
                  << "," << at.top << "-" << at.right << "," << at.bottom;
  return ready;
}

// Area of the snapshot at the element's place, as 32-bit pixels.
std::vector<uint32_t> Region(const std::string& png, const win::RECT& r, const win::RECT& view) {
  std::vector<uint32_t> out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return out;
  }
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = r.top - view.top; y < r.bottom - view.top; ++y)
    for (int x = r.left - view.left; x < r.right - view.left; ++x)
      if (x >= 0 && y >= 0 && x < w && y < h) out.push_back(*reinterpret_cast<uint32_t*>(data + y * stride + x * 4));
  cairo_surface_destroy(s);
  return out;
}

// Runs step from whatever loop is running (a modal one included) until it returns true.
std::function<bool()> g_step;
void StepTimer(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  // a step may run a loop of its own, in which this timer comes again
  static bool running = false;
  // a timer left over from a step that ended elsewhere goes too: a periodic thread
  // timer must not run on into the next test
  if (!g_step) {
    win::KillTimer(nullptr, id);
    return;
  }
  if (running) return;
  running = true;
  bool done = g_step();
  running = false;
  if (done) {
    g_step = nullptr;
    win::KillTimer(nullptr, id);
  }
}
void OnLoop(std::function<bool()> step) {
  g_step = std::move(step);
  win::SetTimer(nullptr, 0, 50, &StepTimer);
}

// The text of the message box on screen, answered with Enter once it is mapped.
std::string AnswerBoxWithEnter(pid_t* answer) {
  GtkWidget* box = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) box = GTK_WIDGET(l->data);
  g_list_free(all);
  if (!box) return {};
  gchar* text = nullptr;
  g_object_get(box, "text", &text, nullptr);
  std::string out = text ? text : "";
  g_free(text);
  *answer = XdoAsync({"windowfocus", "--sync", std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(box))),
                      "key", "Return"});
  return out;
}

// Answers the box on screen with Enter as a user does, from a step of the loop; a key
// the box did not take (focus still on its way on a busy server) is typed again while
// the box stays. Done once a box was answered and is gone.
struct BoxAnswerer {
  std::string said;
  pid_t last = -1;
  int sent = 0;
  std::chrono::steady_clock::time_point at{};
  bool Step() {
    GtkWidget* box = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next)
      if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) box = GTK_WIDGET(l->data);
    g_list_free(all);
    if (!box) return sent > 0;
    auto now = std::chrono::steady_clock::now();
    if (sent > 0 && now - at < std::chrono::seconds(1)) return false;
    if (last > 0) {
      int status = 0;
      if (waitpid(last, &status, WNOHANG) != last) return false;  // the last key is still on its way
    }
    said = AnswerBoxWithEnter(&last);
    ++sent;
    at = now;
    return false;
  }
};

class DisplayXvfb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("QV_XVFB_TEST")) return;
    setenv("GSETTINGS_BACKEND", "memory", 1);  // no session bus on the private server
    started_ = g_x.Start() && qvdisplay::Start(qvdisplay::Choice::Display);
  }
  static void TearDownTestSuite() {
    // the toolkit keeps its connection until the process ends; the server goes last
    qvdisplay::Stop();
    // the web process ends with the display; a process still starting would find no
    // X server once it goes, and say so
    for (int i = 0; i < 500 && !qvtest::WebProcesses().empty(); ++i) usleep(20000);
    if (g_privateBus > 0) {
      kill(g_privateBus, SIGTERM);
      waitpid(g_privateBus, nullptr, 0);
      g_privateBus = -1;
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    g_x.Stop();
  }
  void SetUp() override {
    if (!std::getenv("QV_XVFB_TEST")) GTEST_SKIP() << "real windows run in their own test entry";
    ASSERT_TRUE(started_) << "Xvfb or the display back-end did not start";
    g_displayLog = Log();
    SetUiThreadId(win::GetCurrentThreadId());
    win::SetTaskDrain(&DrainGuiTasks);
    std::filesystem::create_directories(root_ / "display");
    qvtest::WriteFileBytes(root_ / "display" / "main.html", kMainPage);
    qvtest::WriteFileBytes(root_ / "display" / "child.html", kChildPage);
    AddResourceLoader(new htmlayout::CFileResLoader(root_.path().wstring()));
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
  }
  void TearDown() override {
    if (!started_ || !std::getenv("QV_XVFB_TEST")) return;
    ShutdownWindows();
    DrainGuiTasks();
    qvview::Pump();
    qvdisplay::Flush();
  }
  // Waits until the element is on screen and returns where: once the window manager
  // has answered what the program asked of its windows (a new window is placed, framed
  // or maximized after its first paint), so a click there lands on it.
  static win::RECT ScreenRect(win::HWND h, const element& e) {
    win::RECT r{};
    qvdisplay::RunUntil(
        [&] {
          return !qvdisplay::gtk::AwaitingWindowManager() && qvdisplay::ElementScreenRect(h, e, &r) &&
                 r.right > r.left;
        },
        kWait);
    return r;
  }
  // A click that opens something, once the window manager is done with the window's
  // focus and place (it has answered a question asked after them, so the element is
  // where the view says), then until it has opened.
  // The server is asked too whether the spot is the window's: a window just opened
  // can be mapped there after both have answered, and a click before goes under it.
  static bool ClickUntil(win::HWND h, const element& e, const std::function<bool()>& opened) {
    qvtest::WindowManagerPing ping;
    qvdisplay::RunUntil([&] { return ping.Answered(); }, kWait);
    win::RECT r = ScreenRect(h, e);
    if (const unsigned long xid = qvtest::XWindowOf(h)) {
      qvtest::WindowAtPoint at;
      const bool there = qvdisplay::RunUntil(
          [&] {
            return !qvdisplay::gtk::AwaitingWindowManager() && qvdisplay::ElementScreenRect(h, e, &r) &&
                   r.right > r.left && at.Shows(xid, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
          },
          kWait);
      EXPECT_TRUE(there) << "the spot to click never showed the window";
    }
    return qvtest::ClickOpens(
        h, [&] { return ClickAt(r); }, opened, kClickGrace, kWait);
  }
  static void Settle() {
    qvview::Pump();
    qvdisplay::Flush(true);
  }

  static inline bool started_ = false;
  qvtest::TempDir root_;
};

TEST_F(DisplayXvfb, TypingKeysModalChildBoxAndScansReachTheEngine) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  element name = w->root().find_first(L"#name"), kind = w->root().find_first(L"#kind"),
          scan = w->root().find_first(L"#scan"), mark = w->root().find_first(L"#mark"),
          child = w->root().find_first(L"#child"), box = w->root().find_first(L"#box");
  win::RECT nameRc = ScreenRect(h, name);
  ASSERT_GT(nameRc.right, nameRc.left);

  // Chinese and full-width text typed at 20 ms a key arrives whole.
  ASSERT_TRUE(ClickToType(h, name, nameRc, g_x.HasWindowManager()));
  BindCharacters(L"张三丰客户Ａ１订单");
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "张三丰 客户Ａ１"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(name) == L"张三丰 客户Ａ１"; }, kWait))
      << qv::WideToUtf8(htmlayout::ctl::EditText(name));
  EXPECT_EQ(w->root().document()->focus(), name);

  // Enter stays with the engine: the window presses its default button.
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_TRUE(qvdisplay::RunUntil([] { return g_displayLog.okClicks == 1; }, kWait));

  // A keyboard choice in the list box.
  win::RECT kindRc = ScreenRect(h, kind);
  kindRc.bottom = kindRc.top + 16;  // the first row of the list
  ASSERT_TRUE(ClickAt(kindRc));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return kind.get_value().to_string() == L"1"; }, kWait));
  ASSERT_TRUE(Xdo({"key", "Down"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return kind.get_value().to_string() == L"2"; }, kWait))
      << qv::WideToUtf8(kind.get_value().to_string());

  // Three scans back to back (13 digits and Enter each, 1 ms a key): three codes.
  ASSERT_TRUE(ClickAt(ScreenRect(h, scan)));
  std::string scanner;
  for (const char* code : {"6901234567890", "6901234567891", "6901234567892"})
    scanner += std::string("xdotool type --delay 1 ") + code + " && xdotool key --delay 1 Return && ";
  ASSERT_TRUE(Reap(Spawn({"sh", "-c", scanner + "true"})));
  EXPECT_TRUE(qvdisplay::RunUntil([] { return g_displayLog.scans.size() >= 3; }, kWait));
  EXPECT_EQ(g_displayLog.scans,
            (std::vector<std::wstring>{L"6901234567890", L"6901234567891", L"6901234567892"}));
  Settle();
  EXPECT_EQ(htmlayout::ctl::EditText(scan), L"");

  // The modal child runs inside the click, so the user's next steps are taken from
  // the child's own loop: once its button is on screen, a click on the owner and
  // then one on the button.
  win::RECT markRc = ScreenRect(h, mark);
  pid_t user = -1;
  OnLoop([&] {
    CBaseWindow* dlg = nullptr;
    for (win::HWND t : win::GetThreadTopLevelWindows())
      if (t != h && qvview::GetViewDocument(t))
        dlg = reinterpret_cast<CBaseWindow*>(win::GetWindowLongPtrW(t, win::GWLP_USERDATA));
    win::RECT one{};
    // the window manager may still move the new child: a place taken before it answered
    // is where the button no longer is
    if (!dlg || qvdisplay::gtk::AwaitingWindowManager() ||
        !qvdisplay::ElementScreenRect(dlg->hwnd(), dlg->root().find_first(L"#one"), &one) ||
        one.right <= one.left)
      return false;
    user = XdoAsync({"mousemove", "--sync", Mid(markRc.left, markRc.right), Mid(markRc.top, markRc.bottom),
                     "click", "1", "mousemove", "--sync", Mid(one.left, one.right), Mid(one.top, one.bottom),
                     "click", "1"});
    return true;
  });
  ASSERT_TRUE(ClickAt(ScreenRect(h, child)));
  EXPECT_TRUE(qvdisplay::RunUntil([] { return g_displayLog.childResult != -1; }, kWait));
  EXPECT_TRUE(Reap(user));
  EXPECT_EQ(g_displayLog.childResult, 1);
  EXPECT_EQ(g_displayLog.ownerClicks, 0);
  Settle();
  ASSERT_TRUE(ClickAt(markRc));  // the owner works again
  EXPECT_TRUE(qvdisplay::RunUntil([] { return g_displayLog.ownerClicks == 1; }, kWait));

  // A message box answered by a key: Enter takes its first button.
  pid_t keys = XdoAsync({"search", "--sync", "--name", "^提示$", "windowfocus", "--sync", "%1", "key", "Return"});
  ASSERT_TRUE(ClickAt(ScreenRect(h, box)));
  EXPECT_TRUE(qvdisplay::RunUntil([] { return g_displayLog.boxAnswer != -1; }, kWait));
  EXPECT_TRUE(Reap(keys));
  EXPECT_EQ(g_displayLog.boxAnswer, win::IDOK);
}

// Where the user stands in the view's field is where the program's text goes in (a
// placeholder button), and typing goes on after it.
TEST_F(DisplayXvfb, TheProgramsTextGoesInAtTheUsersCaretOrSelection) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  element name = w->root().find_first(L"#name");
  win::RECT rc = ScreenRect(w->hwnd(), name);
  ASSERT_TRUE(ClickToType(w->hwnd(), name, rc, g_x.HasWindowManager()));
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "ab123"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(name) == L"ab123"; }, kWait));
  ASSERT_TRUE(Xdo({"key", "--delay", "20", "Left", "Left", "Left"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return htmlayout::ctl::SelectionRange(name) == std::pair<size_t, size_t>{2, 2}; }, kWait));
  ASSERT_TRUE(name.xcall("replaceBy", {json::value(L"{.x.}")}));
  Settle();
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "Z"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(name) == L"ab{.x.}Z123"; }, kWait))
      << qv::WideToUtf8(htmlayout::ctl::EditText(name));
  // a selection made with the keyboard is replaced
  ASSERT_TRUE(Xdo({"key", "--delay", "20", "End", "shift+Left", "shift+Left"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return htmlayout::ctl::SelectionRange(name) == std::pair<size_t, size_t>{9, 11}; }, kWait));
  ASSERT_TRUE(name.xcall("replaceBy", {json::value(L"-")}));
  Settle();
  EXPECT_EQ(htmlayout::ctl::EditText(name), L"ab{.x.}Z1-");
}

TEST_F(DisplayXvfb, SnapshotOfTypedTextMatchesTextSetByCode) {
  // a window manager draws the field of the window that lost the focus in other colours
  if (g_x.HasWindowManager()) GTEST_SKIP() << "compares two windows of which only one is active";
  CBaseWindow* a = OpenWindowByName(nullptr, "a", "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(a, nullptr);
  element nameA = a->root().find_first(L"#name");
  win::RECT rcA = ScreenRect(a->hwnd(), nameA);
  ASSERT_TRUE(ClickToType(a->hwnd(), nameA, rcA, g_x.HasWindowManager()));
  BindCharacters(L"订单");
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "订单123"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(nameA) == L"订单123"; }, kWait));
  a->root().document()->SetFocus(a->root().find_first(L"#ok"));  // no caret in the shot

  CBaseWindow* b = OpenWindowByName(nullptr, "b", "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(b, nullptr);
  element nameB = b->root().find_first(L"#name");
  nameB.set_value(json::value(L"订单123"));
  b->root().document()->SetFocus(b->root().find_first(L"#ok"));
  win::RECT rcB = ScreenRect(b->hwnd(), nameB);
  Settle();

  qvtest::TempDir dir;
  std::string pa = (dir / "a.png").string(), pb = (dir / "b.png").string();
  ASSERT_TRUE(qvdisplay::SaveWindowSnapshot(a->hwnd(), qv::Utf8ToWide(pa)));
  ASSERT_TRUE(qvdisplay::SaveWindowSnapshot(b->hwnd(), qv::Utf8ToWide(pb)));
  win::RECT va{}, vb{};
  ASSERT_TRUE(qvdisplay::ElementScreenRect(a->hwnd(), a->root(), &va));
  ASSERT_TRUE(qvdisplay::ElementScreenRect(b->hwnd(), b->root(), &vb));
  auto ra = Region(pa, rcA, va), rb = Region(pb, rcB, vb);
  ASSERT_FALSE(ra.empty());
  ASSERT_EQ(ra.size(), rb.size());
  std::size_t distinct = 0, differ = 0;
  for (std::size_t i = 0; i < ra.size(); ++i) {
    if (ra[i] != ra[0]) ++distinct;
    if (ra[i] != rb[i]) ++differ;
  }
  EXPECT_GT(distinct, ra.size() / 100) << "the field shows nothing";
  EXPECT_LT(differ, ra.size() / 100) << "typed and coded text look different";
}

TEST_F(DisplayXvfb, WorkerTaskWakesTheLoopWaitingInTheToolkit) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  Settle();
  std::atomic<bool> ran{false};
  std::thread worker([&] {
    PostGuiTask([&] {
      ran = true;
      win::PostQuitMessage(7);
    });
  });
  // The loop blocks in the toolkit's wait; only the task's wake-up can end it.
  EXPECT_EQ(RunMessageLoop(), 7);
  worker.join();
  EXPECT_TRUE(ran);
}

TEST_F(DisplayXvfb, StopReleasesEverythingAndAStartShowsWindowsAgain) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  ASSERT_GT(ScreenRect(w->hwnd(), w->root().find_first(L"#name")).right, 0);
  ShutdownWindows();
  qvview::Pump();
  qvdisplay::Stop();
  EXPECT_FALSE(qvdisplay::Active());
  ASSERT_TRUE(qvdisplay::Start(qvdisplay::Choice::Display));
  AddResourceLoader(new htmlayout::CFileResLoader(root_.path().wstring()));
  ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
  w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::RECT r = ScreenRect(w->hwnd(), w->root().find_first(L"#name"));
  EXPECT_GT(r.right, r.left);
}

}  // namespace

namespace {

TEST_F(DisplayXvfb, RedrawNowPaintsInsideALongLoopOfTheUiThread) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  element name = w->root().find_first(L"#name");
  ASSERT_GT(ScreenRect(w->hwnd(), name).right, 0);
  // no message loop runs between the steps, as in a long job showing its progress
  for (int step = 1; step <= 3; ++step) {
    unsigned long before = qvdisplay::PaintedFrames();
    name.set_value(json::value(std::to_wstring(step)));
    name.update(true);
    EXPECT_GT(qvdisplay::PaintedFrames(), before) << step;
  }
}

}  // namespace

namespace {

// Output of an xdotool run (the run's own wait is bounded like every other).
std::string XdoOutput(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  std::string cmd;
  for (auto& a : args) cmd += "'" + a + "' ";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  return out;
}

TEST_F(DisplayXvfb, TitlePositionAndSizeFollowBothWays) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  ASSERT_GT(ScreenRect(h, w->root().find_first(L"#name")).right, 0);

  // the program moves, sizes and names its window: the screen follows. Under a window
  // manager the frame stands where the window was put and the page sits inside it,
  // below the title bar.
  const int frame = g_x.HasWindowManager() ? 60 : 0;
  auto near = [frame](int got, int want) { return got >= want && got <= want + frame; };
  win::SetWindowTextW(h, L"订单列表");
  win::SetWindowPos(h, nullptr, 100, 80, 500, 360, win::SWP_NOZORDER);
  std::string geometry;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvdisplay::Flush();
        geometry = XdoOutput({"search", "--name", "^订单列表$", "getwindowgeometry"});
        int x = -1, y = -1;
        std::size_t at = geometry.find("Position: ");
        if (at != std::string::npos) std::sscanf(geometry.c_str() + at, "Position: %d,%d", &x, &y);
        return near(x, 100) && near(y, 80) && geometry.find("Geometry: 500x360") != std::string::npos;
      },
      kWait))
      << geometry;

  // the user moves it (here xdotool, as a window manager would): the program hears it
  ASSERT_TRUE(Xdo({"search", "--name", "^订单列表$", "windowmove", "--sync", "%1", "220", "140"}));
  win::RECT rc{};
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        win::GetWindowRect(h, &rc);
        return near(220, rc.left) && near(140, rc.top);
      },
      kWait))
      << rc.left << "," << rc.top;
  EXPECT_EQ(rc.right - rc.left, 500) << "a move keeps the size";
}

void LetWindowsSettle();

// Where the toolkit has the window: its frame's corner and its size.
win::RECT ToolkitGeometry(win::HWND h) {
  GtkWindow* gw = qvdisplay::gtk::WindowOf(h);
  int x = 0, y = 0, cw = 0, ch = 0;
  if (gw) {
    gtk_window_get_position(gw, &x, &y);
    gtk_window_get_size(gw, &cw, &ch);
  }
  return win::RECT{x, y, x + cw, y + ch};
}

std::string Text(const win::RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

// Every geometry the window system gave the watched window, as its notices said.
std::vector<win::RECT> g_rects;
win::WNDPROC g_watchedProc = nullptr;
win::LRESULT WatchingProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  if (m == win::WM_WINDOWPOSCHANGED) {
    win::RECT r{};
    win::GetWindowRect(h, &r);
    g_rects.push_back(r);
  }
  return win::CallWindowProcW(g_watchedProc, h, m, w, l);
}

// The program places its window at once, while the window manager still answers the
// window's showing (or its restore): a late answer must not move the window elsewhere,
// not even for a moment.
TEST_F(DisplayXvfb, PlacementRightAfterShowingOrRestoringHolds) {
  struct Case {
    const char* what;
    bool maximizedFirst;
    win::RECT want;
  };
  for (const Case& c : {Case{"shown", false, {150, 110, 150 + 520, 110 + 340}},
                        Case{"restored", true, {60, 50, 60 + 700, 50 + 450}}}) {
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
    ASSERT_NE(w, nullptr) << c.what;
    win::HWND h = w->hwnd();
    if (c.maximizedFirst) {
      win::ShowWindow(h, win::SW_MAXIMIZE);
      win::RECT work{};
      win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0);
      ASSERT_TRUE(qvdisplay::RunUntil(
          [&] {
            qvdisplay::Flush();
            return ToolkitGeometry(h).right - ToolkitGeometry(h).left == work.right - work.left;
          },
          kWait))
          << c.what;
      win::ShowWindow(h, win::SW_RESTORE);
    } else {
      qvdisplay::Flush();  // on the screen now, the window manager's answer on its way
    }
    win::SetWindowPos(h, nullptr, c.want.left, c.want.top, c.want.right - c.want.left, c.want.bottom - c.want.top,
                      win::SWP_NOZORDER);
    g_rects.clear();
    g_watchedProc = reinterpret_cast<win::WNDPROC>(
        win::SetWindowLongPtrW(h, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&WatchingProc)));
    win::RECT rc{}, tk{};
    auto placed = [&] {
      qvdisplay::Flush();
      win::GetWindowRect(h, &rc);
      tk = ToolkitGeometry(h);
      return rc == c.want && tk == c.want;
    };
    EXPECT_TRUE(qvdisplay::RunUntil(placed, kWait)) << c.what << ": program " << Text(rc) << ", screen " << Text(tk);
    // and it stays there once everything the window manager had to say has arrived
    LetWindowsSettle();
    EXPECT_TRUE(placed()) << c.what << ": program " << Text(rc) << ", screen " << Text(tk);
    std::string moves;
    for (const win::RECT& r : g_rects)
      if (!(r == c.want)) moves += Text(r) + "; ";
    EXPECT_EQ(moves, "") << c.what << ": the window went elsewhere meanwhile";
    win::SetWindowLongPtrW(h, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(g_watchedProc));
    win::DestroyWindow(h);
    qvview::Pump();
  }
}

}  // namespace

namespace {

TEST_F(DisplayXvfb, ViewsLoadOnlyTheProgramsOwnUrlsAndStayOnTheirPage) {
  // a picture the page may load, and a port on loopback that must never be asked
  cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
  ASSERT_EQ(cairo_surface_write_to_png(pic, (root_ / "display" / "pic.png").c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(pic);
  int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(server, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(server, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string port = std::to_string(ntohs(addr.sin_port));

  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  ASSERT_GT(ScreenRect(h, w->root().find_first(L"#name")).right, 0);
  ASSERT_TRUE(qvdisplay::RunViewScript(
      h,
      "window.__far = new Image(); __far.src = 'http://127.0.0.1:" + port +
          "/x.png'; window.__own = new Image(); __own.src = 'app:/display/pic.png'; ''",
      nullptr));
  std::string state;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvdisplay::RunViewScript(h, "String(__own.complete && __own.naturalWidth) + ',' + String(__far.complete)",
                                 &state);
        return state == "2,true";
      },
      kWait))
      << state;
  EXPECT_LT(accept(server, nullptr, nullptr), 0) << "the view reached the network";
  close(server);

  // navigation is refused: the view keeps its page and its bridge
  qvdisplay::RunViewScript(h, "location.href = 'app:/display/child.html'; ''", nullptr);
  qvdisplay::RunViewScript(h, "window.open('app:/display/child.html'); ''", nullptr);
  Settle();
  std::string still;
  qvdisplay::RunViewScript(h, "typeof __qv + ',' + document.querySelectorAll('[data-uid]').length", &still);
  EXPECT_EQ(still.rfind("object,", 0), 0u) << still;
  EXPECT_NE(still, "object,0");
  EXPECT_EQ(win::GetThreadTopLevelWindows().size(), 1u);
}

}  // namespace

namespace {

// The child page as an embedded window (a panel inside the main window).
class CDisplayPanelWindow : public CDisplayChildWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "DisplayPanel", "CDisplayPanelWindow", L"display/child.html", L"", 300, 150, 0x52000000, 0x52000000, 0};
    return r;
  }
};
QV_REGISTER_WINDOW(CDisplayPanelWindow);

TEST_F(DisplayXvfb, EmbeddedWindowsAreShownAtTheirPlaceAndTakeClicks) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  CBaseWindow* panel = OpenWindowByName(h, "panel", "DisplayPanel", nullptr, false, nullptr);
  ASSERT_NE(panel, nullptr);
  win::HWND p = panel->hwnd();
  ASSERT_TRUE(win::GetWindowLongPtrW(p, win::GWL_STYLE) & win::WS_CHILD);
  win::MoveWindow(p, 40, 220, 300, 150, 1);
  // the button sits 40 px into the panel's page, the panel at (40, 220) in the window;
  // measured until the window stood still over both measures (a busy window manager
  // may frame or place it between them)
  win::RECT page{}, one{};
  const bool placed = qvdisplay::RunUntil(
      [&] {
        page = ScreenRect(h, w->root());
        one = ScreenRect(p, panel->root().find_first(L"#one"));
        const win::RECT again = ScreenRect(h, w->root());
        return again.left == page.left && again.top == page.top && one.right > one.left &&
               std::abs(one.left - page.left - (40 + 40)) <= 2 && std::abs(one.top - page.top - (220 + 40)) <= 2;
      },
      kWait);
  EXPECT_TRUE(placed) << "button at " << one.left - page.left << "," << one.top - page.top << " in the window";
  ASSERT_GT(one.right, one.left);
  ASSERT_TRUE(ClickAt(one));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !win::IsWindow(p); }, kWait)) << "the panel's page took no click";
  EXPECT_TRUE(win::IsWindow(h));
}

// Every view, of a window, a dialog or a tab, is served by the one web process that
// the back-end started; closing every window leaves that one, ready for the next.
TEST_F(DisplayXvfb, OneWebProcessServesEveryWindowAndOutlivesThem) {
  std::vector<pid_t> before;
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return (before = qvtest::WebProcesses()).size() == 1; }, kWait))
      << before.size() << " web processes before any window";
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  std::vector<CBaseWindow*> shown{w};
  for (const char* name : {"one", "two", "three"}) {
    CBaseWindow* c = OpenWindowByName(nullptr, name, "DisplayChild", nullptr, false, nullptr);
    ASSERT_NE(c, nullptr);
    shown.push_back(c);
  }
  CBaseWindow* panel = OpenWindowByName(w->hwnd(), "panel", "DisplayPanel", nullptr, false, nullptr);
  ASSERT_NE(panel, nullptr);
  win::MoveWindow(panel->hwnd(), 40, 220, 300, 150, 1);
  shown.push_back(panel);
  for (CBaseWindow* b : shown)
    ASSERT_GT(ScreenRect(b->hwnd(), b->root().find_first(L"body")).right, 0) << "a window's page was never shown";
  EXPECT_EQ(qvtest::WebProcesses(), before) << "a window brought a web process of its own";

  ShutdownWindows();
  DrainGuiTasks();
  qvview::Pump();
  qvdisplay::Flush();
  // a window opened after them (the program started again, as its next run in this
  // process would) is drawn by the same process: one that had ended, or was going, would
  // leave the new window's view to another process, or to none
  AddResourceLoader(new htmlayout::CFileResLoader(root_.path().wstring()));
  ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
  CBaseWindow* next = OpenWindowByName(nullptr, nullptr, "DisplayChild", nullptr, true, nullptr);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::gtk::Drawn(next->hwnd()); }, kWait))
      << "the window after them was never drawn";
  EXPECT_EQ(qvtest::WebProcesses(), before) << "closing the windows ended or added a web process";
}

// A closed window's view is finalized, or kept with its page emptied for a next window:
// anything else still holding it (a widget, a pending script, the spare's stand) keeps its
// page's memory for the day. Beside the spare, made for the next window, and the pooled
// views, which stay until the pool shrinks, only the kept views stay, and a next round
// of the same windows takes those instead of making views that stay.
TEST_F(DisplayXvfb, ClosedWindowsViewsAreFinalizedOrKeptForTheNextWindows) {
  for (int pool : {0, 2}) {
    SCOPED_TRACE("views kept for the next windows: " + std::to_string(pool));
    qvdisplay::SetViewPoolSize(pool);
    int afterFirst = 0;
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
      ASSERT_NE(w, nullptr);
      std::vector<CBaseWindow*> shown{w};
      for (const char* key : {"one", "two"}) {
        CBaseWindow* c = OpenWindowByName(nullptr, key, "DisplayChild", nullptr, false, nullptr);
        ASSERT_NE(c, nullptr);
        shown.push_back(c);
      }
      CBaseWindow* panel = OpenWindowByName(w->hwnd(), "panel", "DisplayPanel", nullptr, false, nullptr);
      ASSERT_NE(panel, nullptr);
      win::MoveWindow(panel->hwnd(), 40, 220, 300, 150, 1);
      shown.push_back(panel);
      for (CBaseWindow* b : shown)
        ASSERT_GT(ScreenRect(b->hwnd(), b->root().find_first(L"body")).right, 0) << "a window's page was never shown";
      EXPECT_GE(qvdisplay::LiveViews(), 4);
      // the panel first, as a tab is closed; then the rest, the main window first
      win::DestroyWindow(panel->hwnd());
      for (CBaseWindow* b : {shown[0], shown[1], shown[2]}) win::DestroyWindow(b->hwnd());
      DrainGuiTasks();
      qvview::Pump();
      qvdisplay::Flush();
      // the spare is there again once no window is shown
      EXPECT_TRUE(qvdisplay::RunUntil(
          [&] {
            return qvdisplay::gtk::SpareViewReady() &&
                   qvdisplay::LiveViews() == 1 + pool + static_cast<int>(qvdisplay::gtk::ReusedViews());
          },
          kWait))
          << qvdisplay::LiveViews() << " views after closing every window, " << qvdisplay::gtk::ReusedViews()
          << " of them kept";
      EXPECT_LE(qvdisplay::gtk::ReusedViews(), 8u);
      if (round == 0) afterFirst = qvdisplay::LiveViews();
      else EXPECT_EQ(qvdisplay::LiveViews(), afterFirst) << "the same windows again made views that stay";
    }
    EXPECT_GE(qvdisplay::gtk::ReusedViews(), 1u) << "no closed window's view was kept";
    qvdisplay::SetViewPoolSize(0);
    EXPECT_TRUE(qvdisplay::RunUntil(
        [] { return qvdisplay::LiveViews() == 1 + static_cast<int>(qvdisplay::gtk::ReusedViews()); }, kWait))
        << qvdisplay::LiveViews() << " views once the pool is emptied";
  }
}

// A view a closed window left shows the next window's page alone: nothing of the page
// before, at its top, and the window counts as drawn only once its own page has painted.
TEST_F(DisplayXvfb, AViewAClosedWindowLeftShowsTheNextWindowsPageAlone) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    CBaseWindow* before = OpenWindowByName(nullptr, nullptr, "DisplayFilled", nullptr, true, nullptr);
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::gtk::Drawn(before->hwnd()); }, kWait));
    qvdisplay::RunViewScript(before->hwnd(), "window.__left = 1; document.body.style.height = '3000px'; scrollTo(0, 400)",
                             nullptr);
    win::DestroyWindow(before->hwnd());
    qvview::Pump();
    qvdisplay::Flush();
    // its view listens again, and the spare is taken first by a window of its own
    ASSERT_TRUE(qvdisplay::RunUntil(
        [] { return qvdisplay::gtk::SpareViewReady() && qvdisplay::gtk::ReusedViews() >= 1; }, kWait))
        << "the closed window's view was not kept";
    const std::size_t kept = qvdisplay::gtk::ReusedViews();
    // one of two windows opened now takes the spare, the other (or the spare made
    // again meanwhile) a kept view
    CBaseWindow* first = OpenWindowByName(nullptr, "first", "DisplayChild", nullptr, true, nullptr);
    CBaseWindow* next = OpenWindowByName(nullptr, "next", "DisplayChild", nullptr, true, nullptr);
    ASSERT_TRUE(first && next);
    for (CBaseWindow* w : {first, next}) {
      ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::gtk::Drawn(w->hwnd()); }, kWait)) << "never drawn";
      std::string shown;
      qvdisplay::RunViewScript(w->hwnd(),
                               "[document.getElementById('one').textContent, document.querySelectorAll('p').length, "
                               "typeof window.__left, scrollY].join('|')",
                               &shown);
      EXPECT_EQ(shown, "完成|0|undefined|0");
    }
    EXPECT_LT(qvdisplay::gtk::ReusedViews(), kept) << "no window took the kept view";
    win::DestroyWindow(next->hwnd());
    win::DestroyWindow(first->hwnd());
    qvview::Pump();
    qvdisplay::Flush();
  }
}

// A window opening over another is drawn before the other's changes of the same moment
// (the views share one process): those follow once it has painted, and the window that
// holds them does not count as drawn meanwhile.
TEST_F(DisplayXvfb, AWindowJustOpenedPaintsBeforeTheChangesOfTheWindowsUnderIt) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  element name = w->root().find_first(L"#name");
  ASSERT_GT(ScreenRect(w->hwnd(), name).right, 0);
  auto viewText = [&] {
    std::string text;
    qvdisplay::RunViewScript(w->hwnd(), "document.getElementById('name') ? document.getElementById('name').value : '?'",
                             &text);
    return text;
  };
  for (const wchar_t* value : {L"甲", L"乙"}) {
    // the next window's view made and listening, as after a user's pause
    ASSERT_TRUE(qvdisplay::RunUntil(qvdisplay::gtk::SpareViewReady, kWait)) << "no spare view was made";
    const auto opened = std::chrono::steady_clock::now();
    CBaseWindow* c = OpenWindowByName(nullptr, nullptr, "DisplayChild", nullptr, true, nullptr);
    ASSERT_NE(c, nullptr);
    name.set_value(json::value(value));
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::gtk::Drawn(c->hwnd()); }, kWait)) << "child never drawn";
    const bool inTime = std::chrono::steady_clock::now() - opened < std::chrono::milliseconds(200);
    const std::string shown = viewText();
    if (inTime) {
      EXPECT_NE(shown, qv::WideToUtf8(value)) << "the owner's change went before the new window's first frame";
      EXPECT_FALSE(qvdisplay::gtk::Drawn(w->hwnd())) << "a window with changes not sent counted as drawn";
    }
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::gtk::Drawn(w->hwnd()); }, kWait));
    EXPECT_EQ(viewText(), qv::WideToUtf8(value)) << "the owner's held change never reached its view";
    win::DestroyWindow(c->hwnd());
    qvview::Pump();
    qvdisplay::Flush();
  }
}

// A window's view has its page while the window, still hidden, fills it in; shown, it
// shows what the window filled in, not the page as it was loaded.
TEST_F(DisplayXvfb, AWindowFilledInWhileHiddenShowsWhatItWasFilledWith) {
  for (int round = 0; round < 2; ++round) {  // a new view, then one a closed window left
    // the next view made and listening
    ASSERT_TRUE(qvdisplay::RunUntil(qvdisplay::gtk::SpareViewReady, kWait)) << "round " << round << ": no spare view";
    CBaseWindow* c = OpenWindowByName(nullptr, nullptr, "DisplayFilled", nullptr, true, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(g_hiddenCaption, "完成") << "round " << round << ": the view had no page before the window was shown";
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::gtk::Drawn(c->hwnd()); }, kWait));
    std::string shown;
    qvdisplay::RunViewScript(c->hwnd(),
                             "document.getElementById('one').textContent + '|' + "
                             "Array.from(document.querySelectorAll('p')).map(p => p.textContent).join()",
                             &shown);
    EXPECT_EQ(shown, "已填写|第二行") << "round " << round;
    win::DestroyWindow(c->hwnd());
    qvview::Pump();
    qvdisplay::Flush();
  }
}

// Texts reach the view as the engine holds them, in the first page and in the changes
// after it alike: quotes, backslashes, markup, line and paragraph separators, control
// characters and characters beyond the basic plane.
TEST_F(DisplayXvfb, EveryKindOfTextReachesTheViewAsTheEngineHasIt) {
  const std::wstring texts[] = {
      L"订单\"引号\" '单引号' \\反斜杠\\",
      L"</script><script>window.__bad=1</script>&amp;<b>粗</b>",
      L"行\u2028分隔\u2029段落",
      L"控制\u0001\u001f字符\t制表",
      L"\U0001F4E6包裹 \U00020BB7",
      L"${x}`反引号`\\u0041",
  };
  CBaseWindow* c = OpenWindowByName(nullptr, nullptr, "DisplayChild", nullptr, false, nullptr);
  ASSERT_NE(c, nullptr);
  element one = c->root().find_first(L"#one");
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    one.set_text(texts[i]);
    one.set_attribute(L"title", texts[i]);
    const std::string want = qv::WideToUtf8(texts[i]) + "|" + qv::WideToUtf8(texts[i]);
    std::string shown;
    qvdisplay::RunUntil([&] {
      qvview::Pump();
      qvdisplay::RunViewScript(c->hwnd(),
                               "(b => b ? b.textContent + '|' + b.title + (window.__bad ? '|ran' : '') : '')"
                               "(document.getElementById('one'))",
                               &shown);
      return shown == want;
    }, kWait);
    EXPECT_EQ(shown, want) << "text " << i;
  }
  win::DestroyWindow(c->hwnd());
  qvview::Pump();
  qvdisplay::Flush();
}

}  // namespace

namespace {

// A task of the loaded library's queue, built here: it calls the library's own quit.
bool g_libraryShowedDisplay = false;
struct LibraryQuitTask {
  virtual ~LibraryQuitTask() = default;
  virtual void run() {
    g_libraryShowedDisplay = active();
    quit(code);
  }
  void* next = nullptr;
  void (*quit)(int) = nullptr;
  bool (*active)() = nullptr;
  int code = 0;
};

// The launcher's cycle with a display: the library starts the toolkit's side of the
// display, its loop waits there, returns 1, and everything it made goes with the
// unload, so the second load starts again.
TEST_F(DisplayXvfb, LibraryEntryRunsOnTheDisplayAndUnloadsForAReload) {
  qvtest::TempDir home;
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    void* lib = dlopen(QV_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto entry = reinterpret_cast<int (*)(void*, void*, int, wchar_t**, int)>(dlsym(lib, "QuorvEntry"));
    auto post = reinterpret_cast<void (*)(void*)>(qvtest::FindLibrarySymbol(lib, QV_LIBRARY_PATH, "_Z11PostGuiTaskPN9htmlayout8gui_taskE"));
    auto quit = reinterpret_cast<void (*)(int)>(qvtest::FindLibrarySymbol(lib, QV_LIBRARY_PATH, "_ZN3win15PostQuitMessageEi"));
    auto active = reinterpret_cast<bool (*)()>(qvtest::FindLibrarySymbol(lib, QV_LIBRARY_PATH, "_ZN9qvdisplay6ActiveEv"));
    ASSERT_TRUE(entry && post && quit && active);
    auto* task = new LibraryQuitTask;
    task->quit = quit;
    task->active = active;
    task->code = 1;
    g_libraryShowedDisplay = false;
    post(task);
    std::wstring arg0 = L"quorvane";
    wchar_t* argv[] = {arg0.data(), nullptr};
    EXPECT_EQ(entry(nullptr, lib, 1, argv, 1), 1);
    EXPECT_TRUE(g_libraryShowedDisplay) << "the library's loop ran without the display";
    EXPECT_FALSE(active()) << "the display's side stayed up after the entry";
    ASSERT_EQ(dlclose(lib), 0);
    EXPECT_EQ(dlopen(QV_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
  }
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace


namespace {

// What a window manager's close button does: a delete event on the toolkit's window.
void CloseButton(win::HWND h) {
  GtkWindow* gw = qvdisplay::gtk::WindowOf(h);
  ASSERT_NE(gw, nullptr);
  GdkEvent* ev = gdk_event_new(GDK_DELETE);
  ev->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(gw))));
  ev->any.send_event = TRUE;
  gtk_main_do_event(ev);
  gdk_event_free(ev);
}

// A dialog takes the program's input once its view has drawn its first frame; the
// window manager knows it for modal from its mapping on. A box the dialog opens before
// that frame keeps the input while it is up: the dialog's grab comes after it, never
// over it.
struct DialogUnderBox {
  win::HWND owner = nullptr, dialog = nullptr;
  bool hintWhenMapped = false, drawnWhenBoxOpened = true, drawnUnderBox = false, boxHeldInput = false;
  int drawnTicks = 0, ticks = 0, boxAnswer = -1;
};

// From the toolkit's loop while the box runs: whose grab is current a few passes after
// the dialog behind it has drawn; then the box is answered.
gboolean LookUnderBox(gpointer data) {
  auto* u = static_cast<DialogUnderBox*>(data);
  GtkWidget* box = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) box = GTK_WIDGET(l->data);
  g_list_free(all);
  if (!box) return G_SOURCE_CONTINUE;
  u->drawnUnderBox = u->drawnUnderBox || qvdisplay::gtk::Drawn(u->dialog);
  // a dialog that never draws ends the look too
  if (u->drawnUnderBox ? ++u->drawnTicks < 5 : ++u->ticks < 500) return G_SOURCE_CONTINUE;
  GtkWidget* grab = gtk_grab_get_current();
  u->boxHeldInput = grab && gtk_widget_get_toplevel(grab) == box;
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  return G_SOURCE_REMOVE;
}

// The dialog's window is mapped inside a pass of the loop; the box opens from the task
// run right after that pass, before the view's report of its first frame is taken in.
gboolean OpenBoxOnceMapped(GSignalInvocationHint*, guint, const GValue* params, gpointer data) {
  auto* u = static_cast<DialogUnderBox*>(data);
  GObject* o = static_cast<GObject*>(g_value_get_object(params));
  if (u->dialog || !GTK_IS_WINDOW(o) || GTK_IS_MESSAGE_DIALOG(o)) return TRUE;
  for (win::HWND t : win::GetThreadTopLevelWindows())
    if (t != u->owner && GTK_WIDGET(qvdisplay::gtk::WindowOf(t)) == GTK_WIDGET(o)) u->dialog = t;
  if (!u->dialog) return TRUE;
  u->hintWhenMapped = gdk_window_get_modal_hint(gtk_widget_get_window(GTK_WIDGET(o)));
  PostGuiTask([u] {
    u->drawnWhenBoxOpened = qvdisplay::gtk::Drawn(u->dialog);
    g_timeout_add(20, &LookUnderBox, u);
    u->boxAnswer = win::MessageBoxW(u->dialog, L"继续吗?", L"提示", win::MB_OK);
  });
  return TRUE;
}

TEST_F(DisplayXvfb, ADialogsGrabFollowsItsFirstFrameAndNeverGoesOverItsBox) {
  // a new view's first frame comes late enough for the box to open before it; a view a
  // closed window left may paint within the pass that maps its dialog
  qvdisplay::gtk::DropReusedViews();
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  Settle();
  DialogUnderBox u;
  u.owner = w->hwnd();
  const guint mapSignal = g_signal_lookup("map", GTK_TYPE_WIDGET);
  const gulong hook = g_signal_add_emission_hook(mapSignal, 0, &OpenBoxOnceMapped, &u, nullptr);
  // once the box is answered, the dialog takes the grab
  bool grabbedAfterBox = false;
  std::chrono::steady_clock::time_point answeredAt{};
  OnLoop([&] {
    if (u.boxAnswer == -1) return false;
    if (answeredAt == std::chrono::steady_clock::time_point{}) answeredAt = std::chrono::steady_clock::now();
    GtkWidget* grab = gtk_grab_get_current();
    grabbedAfterBox = grab && gtk_widget_get_toplevel(grab) == GTK_WIDGET(qvdisplay::gtk::WindowOf(u.dialog));
    if (!grabbedAfterBox && std::chrono::steady_clock::now() - answeredAt < std::chrono::milliseconds(kWait))
      return false;
    win::PostMessageW(u.dialog, win::WM_CLOSE, 2, 0);
    return true;
  });
  EXPECT_EQ(RunWindowModalByName("DisplayChild", u.owner, nullptr, nullptr), 2);
  g_signal_remove_emission_hook(mapSignal, hook);
  EXPECT_TRUE(u.hintWhenMapped);
  EXPECT_FALSE(u.drawnWhenBoxOpened);
  EXPECT_EQ(u.boxAnswer, win::IDOK);
  EXPECT_TRUE(u.drawnUnderBox);
  EXPECT_TRUE(u.boxHeldInput);
  EXPECT_TRUE(grabbedAfterBox);
}

TEST_F(DisplayXvfb, CloseButtonIsTheSystemCloseCommand) {
  // a modal dialog closed by its close button returns 2
  int result = -1;
  OnLoop([] {
    for (win::HWND t : win::GetThreadTopLevelWindows())
      if (qvdisplay::gtk::WindowOf(t) && gtk_widget_get_visible(GTK_WIDGET(qvdisplay::gtk::WindowOf(t)))) {
        CloseButton(t);
        return true;
      }
    return false;
  });
  result = RunWindowModalByName("DisplayChild", nullptr, nullptr, nullptr);
  EXPECT_EQ(result, 2);

  // a modeless window goes
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  Settle();
  CloseButton(h);
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !win::IsWindow(h); }, kWait));
}

}  // namespace

namespace {

// A main window as the program has it: a caption with buttons floated right and a menu
// bar whose titles open menus, a submenu inside one.
const char* kMenuPage = R"(<html><head><style>
body { font-family: "Noto Sans CJK SC", sans-serif; font-size: 14px; margin: 0; }
#menu_bar { behavior: ~ dropdown; background: #2d6aa8; color: #fff; margin: 0; padding: 0; }
#menu_bar > li { display: inline-block; padding: 4px 14px; behavior: dropdown; }
#menu_bar menu li { padding: 3px 12px; }
li.temp { display: none; }
#right { float: right; }
</style></head><body>
<div><span id="right"><button id="quit">退出</button></span>标题</div>
<ul id="menu_bar">
  <li id="t_trade">订  单<menu><li id="m_query">订单查询</li><li id="m_later" class="temp">以后再用</li>
    <li id="t_sub">期货订单<menu><li id="m_sub">期货订单管理</li></menu></li></menu></li>
  <li id="t_buy">采  购<menu><li id="m_buy">采购开单</li></menu></li>
</ul>
</body></html>)";

std::vector<std::wstring> g_menuClicks;

class CDisplayMenuWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "DisplayMenu", "CDisplayMenuWindow", L"display/menu.html", L"菜单测试", 900, 600, 0x90C80000, 0x90C80000, 0};
    return r;
  }
  bool HandleEvent(const element& he, unsigned group, void* params) override {
    if (group != htmlayout::HANDLE_BEHAVIOR_EVENT) return false;
    auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
    if (p->cmd != htmlayout::MENU_ITEM_CLICK) return false;
    g_menuClicks.push_back(p->heTarget.get_attribute(L"id", L""));
    return true;
  }
};
QV_REGISTER_WINDOW(CDisplayMenuWindow);

// Part of the one suite: the toolkit keeps its first server for the whole process.
void WriteMenuPage(const std::filesystem::path& root) {
  qvtest::WriteFileBytes(root / "display" / "menu.html", kMenuPage);
  g_menuClicks.clear();
}

TEST_F(DisplayXvfb, MaximizedWindowFitsTheRealScreensWorkArea) {
  WriteMenuPage(root_.path());
  // the server's screen is 1280x900, smaller than the window system's headless screen
  win::RECT work{};
  ASSERT_TRUE(win::SystemParametersInfoW(win::SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(win::GetSystemMetrics(win::SM_CXSCREEN), 1280);
  EXPECT_EQ(win::GetSystemMetrics(win::SM_CYSCREEN), 900);
  EXPECT_LE(work.right, 1280);
  EXPECT_LE(work.bottom, 900);

  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMenu", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  win::RECT rc{};
  win::GetWindowRect(h, &rc);
  EXPECT_GE(rc.left, work.left);
  EXPECT_GE(rc.top, work.top);
  EXPECT_LE(rc.right, work.right);
  EXPECT_LE(rc.bottom, work.bottom);

  win::ShowWindow(h, win::SW_MAXIMIZE);
  win::GetWindowRect(h, &rc);
  EXPECT_EQ(rc.right - rc.left, work.right - work.left);
  EXPECT_EQ(rc.bottom - rc.top, work.bottom - work.top);
  // what is floated to the right edge is on the screen, once the window manager has
  // framed the maximized window (meanwhile the view may stand a pixel off)
  LetWindowsSettle();
  win::RECT quit{};
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvdisplay::Flush();
        return qvdisplay::ElementScreenRect(h, w->root().find_first(L"#quit"), &quit) && quit.right > 1000;
      },
      kWait))
      << quit.left << ".." << quit.right;
  EXPECT_LE(quit.right, 1280);
  EXPECT_LE(quit.bottom, 900);
}

TEST_F(DisplayXvfb, MenuTitlesShowAsABarAndItemsReachTheEngine) {
  WriteMenuPage(root_.path());
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMenu", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  element trade = w->root().find_first(L"#t_trade"), buy = w->root().find_first(L"#t_buy");
  element tradeMenu = trade.find_first(L":root > menu");

  // the titles stand side by side, each with a box of its own (the view may report a
  // first layout before the page's style reaches it on a loaded machine)
  win::RECT t1 = ScreenRect(h, trade), t2 = ScreenRect(h, buy);
  qvdisplay::RunUntil(
      [&] {
        qvdisplay::Flush();
        t1 = ScreenRect(h, trade), t2 = ScreenRect(h, buy);
        return t1.top == t2.top && t1.bottom - t1.top < 60;
      },
      kWait);
  ASSERT_GT(t1.right, t1.left);
  EXPECT_GT(t2.left, t1.left);
  EXPECT_EQ(t1.top, t2.top);
  EXPECT_LT(t1.bottom - t1.top, 60) << "a title is one line, its menu stays closed";

  // a click on a title opens its menu in the engine, and the view shows it
  ASSERT_TRUE(ClickAt(t1));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return tradeMenu.get_state(htmlayout::STATE_POPUP) != 0; }, kWait));
  win::RECT item = ScreenRect(h, w->root().find_first(L"#m_query"));
  EXPECT_GE(item.top, t1.bottom - 2) << "the menu opens below its title";
  // an item the page hides stays hidden in the open menu
  win::RECT later{};
  qvdisplay::ElementScreenRect(h, w->root().find_first(L"#m_later"), &later);
  EXPECT_EQ(later.right - later.left, 0) << "a hidden item is drawn";

  // a click on an item reaches the window's handler and closes the menu
  ASSERT_TRUE(ClickAt(item));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !g_menuClicks.empty(); }, kWait));
  EXPECT_EQ(g_menuClicks, std::vector<std::wstring>{L"m_query"});
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return tradeMenu.get_state(htmlayout::STATE_POPUP) == 0; }, kWait));

  // a submenu opens under the pointer and its item reaches the engine too
  ASSERT_TRUE(ClickAt(t1));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return tradeMenu.get_state(htmlayout::STATE_POPUP) != 0; }, kWait));
  win::RECT sub = ScreenRect(h, w->root().find_first(L"#t_sub"));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", Mid(sub.left, sub.right), Mid(sub.top, sub.bottom)}));
  win::RECT subItem = ScreenRect(h, w->root().find_first(L"#m_sub"));
  EXPECT_GE(subItem.left, sub.right - 2) << "the submenu opens beside its item";
  ASSERT_TRUE(Xdo({"mousemove", "--sync", Mid(subItem.left, subItem.right), Mid(sub.top, sub.bottom), "click", "1"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return g_menuClicks.size() == 2; }, kWait));
  EXPECT_EQ(g_menuClicks.back(), L"m_sub");

  // with a menu open, the pointer moving onto the next title switches to its menu
  element buyMenu = buy.find_first(L":root > menu");
  ASSERT_TRUE(ClickAt(t1));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return tradeMenu.get_state(htmlayout::STATE_POPUP) != 0; }, kWait));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", Mid(t2.left, t2.right), Mid(t2.top, t2.bottom)}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return buyMenu.get_state(htmlayout::STATE_POPUP) != 0; }, kWait));
  EXPECT_FALSE(tradeMenu.get_state(htmlayout::STATE_POPUP));

  // a click on an empty part of the window closes the open menu
  win::RECT page = ScreenRect(h, w->root());
  win::RECT client{};
  win::GetClientRect(h, &client);
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(page.left + client.right - 20),
                   std::to_string(page.top + client.bottom - 20), "click", "1"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return buyMenu.get_state(htmlayout::STATE_POPUP) == 0; }, kWait));
  EXPECT_EQ(g_menuClicks.size(), 2u) << "closing the menu chose nothing";
}

}  // namespace

namespace {

// A long list: the view holds only the rows in the engine's row window.
class CDisplayListWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "DisplayList", "CDisplayListWindow", L"display/list.html", L"列表", 640, 420, 0x90C80000, 0x90C80000, 0};
    return r;
  }
  bool HandleEvent(const element&, unsigned, void*) override { return false; }
};
QV_REGISTER_WINDOW(CDisplayListWindow);

TEST_F(DisplayXvfb, LongListShowsItsRowWindowAndScrollsBothWays) {
  std::string page =
      "<html><head><style>body { font-family: \"Noto Sans CJK SC\", sans-serif; font-size: 14px; }"
      "table.listview { height: 300px; width: 400px; } table.listview tr { height: 20px; }"
      "td { padding: 0; height: 20px; }</style></head><body><table id=list class=listview>";
  for (int i = 0; i < 5000; ++i)
    page += "<tr><td>行" + std::to_string(i) + "<td>货品" + std::to_string(i) + "</tr>";
  qvtest::WriteFileBytes(root_ / "display" / "list.html", page + "</table></body></html>");
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayList", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  element list = w->root().find_first(L"#list");
  win::RECT box = ScreenRect(h, list);
  ASSERT_GT(box.bottom - box.top, 100);

  const std::string rowsInView =
      "Array.from(document.querySelector('[data-rw]').children).filter(e => e.hasAttribute('data-uid'))"
      ".map(e => e.getAttribute('data-uid')).join(',')";
  std::string shown;
  auto engineRows = [&] {
    htmlayout::RowWindow rw = list.row_window();
    std::string s;
    for (unsigned i = rw.first; i < rw.end; ++i) s += (s.empty() ? "" : ",") + std::to_string(list.child(i).uid());
    return s;
  };
  auto same = [&] {
    qvdisplay::RunViewScript(h, rowsInView, &shown);
    return !shown.empty() && shown == engineRows();
  };
  // what the rows in view say, on the screen and in the engine: a row the view kept as
  // the window moved shows what it showed
  auto sameTexts = [&] {
    std::string view;
    qvdisplay::RunViewScript(h,
                             "Array.from(document.querySelector('[data-rw]').children)"
                             ".filter(e => e.hasAttribute('data-uid')).map(e => e.textContent).join('|')",
                             &view);
    htmlayout::RowWindow rw = list.row_window();
    std::wstring engine;
    for (unsigned i = rw.first; i < rw.end; ++i) engine += (i > rw.first ? L"|" : L"") + list.child(i).text();
    return view == qv::WideToUtf8(engine);
  };
  auto scrollY = [&] {
    htmlayout::Point pos, size;
    htmlayout::Rect view;
    list.get_scroll_info(pos, view, size);
    return pos.y;
  };
  ASSERT_TRUE(qvdisplay::RunUntil(same, kWait)) << shown << " / " << engineRows();
  EXPECT_LT(std::count(shown.begin(), shown.end(), ','), 40) << "only the rows in view are built";

  // the user turns the wheel over the list: the view scrolls it, the engine follows
  // and the view then holds the rows now in view (where the window manager has put the
  // window by now: it may have moved it since it was opened)
  LetWindowsSettle();
  box = ScreenRect(h, list);
  ASSERT_TRUE(Xdo({"mousemove", "--sync", Mid(box.left, box.right), Mid(box.top, box.bottom)}));
  ASSERT_TRUE(Xdo({"click", "--repeat", "8", "--delay", "30", "5"}));
  // the wheel scrolls smoothly: the user's scrolling is over once the view's position
  // has held still a while (until then the view rightly keeps its own position)
  std::string viewTop, lastTop;
  auto still = std::chrono::steady_clock::now();
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvdisplay::RunViewScript(h, "String(document.querySelector('[data-rw]').scrollTop)", &viewTop);
        auto now = std::chrono::steady_clock::now();
        if (viewTop != lastTop) {
          lastTop = viewTop;
          still = now;
        }
        return now - still > std::chrono::milliseconds(300) && scrollY() > 0 && same();
      },
      kWait))
      << shown;
  EXPECT_GT(list.row_window().first, 0u);
  EXPECT_TRUE(sameTexts());

  // the engine scrolls it to the end (as End in the list does): the view goes along and
  // shows the last row
  list.set_scroll_pos(htmlayout::Point{0, 10000000});
  std::string lastShows;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvdisplay::RunViewScript(h,
                                 "(t => { const r = t.lastElementChild.getBoundingClientRect(), "
                                 "b = t.getBoundingClientRect(); return String(r.bottom > b.top && r.top < b.bottom); })"
                                 "(document.querySelector('[data-rw]'))",
                                 &lastShows);
        return same() && lastShows == "true";
      },
      kWait))
      << lastShows << " " << shown;
  EXPECT_NE(shown.find(std::to_string(list.child(list.children_count() - 1).uid())), std::string::npos);
  EXPECT_TRUE(sameTexts());
}

// A list's cells carry their column's attributes (the pages' sheets select on them) and
// their uids (clicks name them) in the view as in the engine: in the first page, and in
// the rows a scroll brings, next to rows the view kept. Empty cells follow each other
// in uids; one row's cell differs from its column.
TEST_F(DisplayXvfb, ListCellsShowTheirColumnsAttributesAndUids) {
  std::string page =
      "<html><head><style>table.listview { height: 300px; width: 400px; } table.listview tr { height: 20px; }"
      "td { padding: 0; height: 20px; } td[field=Price] { background-color: rgb(1, 2, 3); }</style></head>"
      "<body><table id=list class=listview><tr class=header><td hf=No data_type=integer>编号<td hf=Name "
      "data_type=string transform>名称<td hf=Price data_type=decimal>价格</tr>";
  for (int i = 0; i < 600; ++i) {
    const std::string name = i == 3 ? "field=Other" : i == 4 ? "field=Name data_type=string" : "field=Name data_type=string transform";
    page += "<tr><td field=No data_type=integer>" + std::to_string(i) + "<td " + name + "><td field=Price data_type=decimal></tr>";
  }
  qvtest::WriteFileBytes(root_ / "display" / "list.html", page + "</table></body></html>");
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayList", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  element list = w->root().find_first(L"#list");
  auto cellText = [](const std::string& uid, const std::string& field, const std::string& type,
                     const std::string& transform) { return uid + "|" + field + "|" + type + "|" + transform + ";"; };
  auto engineCells = [&] {
    htmlayout::RowWindow rw = list.row_window();
    std::string s;
    for (unsigned i = rw.first; i < rw.end; ++i)
      for (unsigned c = 0; c < list.child(i).children_count(); ++c) {
        element td = list.child(i).child(c);
        auto attr = [&](const wchar_t* n) {
          const wchar_t* v = td.get_attribute(n);
          return v ? qv::WideToUtf8(v) : std::string("~");
        };
        s += cellText(std::to_string(td.uid()), attr(L"field"), attr(L"data_type"), attr(L"transform"));
      }
    return s;
  };
  const std::string viewCells =
      "Array.from(document.querySelectorAll('[data-rw] > tr[data-uid] > td')).map(td => {"
      " const a = n => td.hasAttribute(n) ? td.getAttribute(n) : '~';"
      " return [td.getAttribute('data-uid'), a('field'), a('data_type'), a('transform')].join('|') + ';'; }).join('')";
  std::string shown;
  auto same = [&] {
    qvdisplay::RunViewScript(h, viewCells, &shown);
    return !shown.empty() && shown == engineCells();
  };
  ASSERT_TRUE(qvdisplay::RunUntil(same, kWait)) << shown << "\n" << engineCells();
  EXPECT_NE(shown.find("|Other|~|~;"), std::string::npos) << "the odd cell keeps only its own";
  std::string color;
  qvdisplay::RunViewScript(h, "getComputedStyle(document.querySelectorAll('[data-rw] > tr[data-uid]')[2].lastElementChild)"
                              ".backgroundColor", &color);
  EXPECT_EQ(color, "rgb(1, 2, 3)") << "the page's sheet finds the column's cells";

  // scrolled far (every row new) and then a little (rows kept beside new ones)
  for (int y : {4000, 4100}) {
    list.set_scroll_pos(htmlayout::Point{0, y});
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return list.row_window().first > 150 && same(); }, kWait))
        << y << ": " << shown << "\n" << engineCells();
  }
}

}  // namespace

namespace {

// A short list in a tall table, styled by the archive's list sheet as the program's
// list pages are.
const char* kShortListPage = R"(<html><head><link rel="stylesheet" href="../common/listview.css"><style>
body { font-family: "Noto Sans CJK SC", sans-serif; font-size: 14px; line-height: 20px; }
table.listview { width: 500px; height: 320px; }
</style></head><body><table id=list class=listview>
<tr class=header><th>编号</th><th>货品</th><th>数量</th></tr>
<tr id=r1><td>1</td><td>货品一</td><td>3</td></tr>
<tr id=r2><td>2</td><td>货品二</td><td>5</td></tr>
</table></body></html>)";

TEST_F(DisplayXvfb, ShortListRowsKeepTheirHeightAndTheClickedRowIsHighlighted) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));  // the list sheet
  qvtest::WriteFileBytes(root_ / "display" / "list.html", kShortListPage);
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayList", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  element list = w->root().find_first(L"#list"), r1 = w->root().find_first(L"#r1"),
          r2 = w->root().find_first(L"#r2");
  win::RECT box = ScreenRect(h, list);
  ASSERT_GT(box.bottom - box.top, 250) << "the table keeps the height its page gives it";

  // Every row, the heads first at the table's top, one line high (20 px), not a
  // third of the table.
  std::string rows;
  const std::string rowBoxes =
      "(t => Array.from(t.querySelectorAll('tr')).map(r => { const b = r.getBoundingClientRect(); "
      "return Math.round(b.top - t.getBoundingClientRect().top) + ':' + Math.round(b.height); }).join(','))"
      "(document.getElementById('list'))";
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return qvdisplay::RunViewScript(h, rowBoxes, &rows) && !rows.empty(); },
                                  kWait));
  int count = 0, lastBottom = 0;
  for (std::size_t at = 0; at < rows.size();) {
    std::size_t end = rows.find(',', at);
    if (end == std::string::npos) end = rows.size();
    const std::string one = rows.substr(at, end - at);
    const int top = std::stoi(one.substr(0, one.find(':'))), height = std::stoi(one.substr(one.find(':') + 1));
    EXPECT_LE(height, 40) << rows;
    EXPECT_LE(top, count == 0 ? 4 : lastBottom + 4) << "rows follow each other from the top: " << rows;
    lastBottom = top + height;
    ++count;
    at = end + 1;
  }
  EXPECT_EQ(count, 3) << rows;

  // The clicked row is the current and checked one, and the view shows it in the
  // list sheet's colour; the other row stays plain.
  auto background = [&](const element& row) {
    std::string bg;
    qvdisplay::RunViewScript(h,
                             "getComputedStyle(document.querySelector('[data-uid=\"" + std::to_string(row.uid()) +
                                 "\"]')).backgroundColor",
                             &bg);
    return bg;
  };
  ASSERT_TRUE(ClickAt(ScreenRect(h, r2)));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return r2.get_state(htmlayout::STATE_CURRENT) != 0; }, kWait));
  EXPECT_TRUE(r2.get_state(htmlayout::STATE_CHECKED));
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (shown = background(r2)) == "rgb(153, 201, 239)"; }, kWait)) << shown;
  EXPECT_EQ(background(r1), "rgba(0, 0, 0, 0)");

  // Another click moves the highlight.
  ASSERT_TRUE(ClickAt(ScreenRect(h, r1)));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (shown = background(r1)) == "rgb(153, 201, 239)"; }, kWait)) << shown;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return background(r2) == "rgba(0, 0, 0, 0)"; }, kWait));
}


// A list whose rows raise a context menu, kept in a block of the page as the program's
// list pages keep theirs; one item is disabled by the window.
const char* kContextMenuPage = R"(<html><head><link rel="stylesheet" href="../common/listview.css"><style>
body { font-family: "Noto Sans CJK SC", sans-serif; font-size: 14px; line-height: 20px; }
table.listview { width: 560px; height: 300px; }
#list > tr { context-menu: selector(#ctx); }
#list > tr.header { context-menu: none; }
</style></head><body><div id=page><table id=list class=listview>
<tr class=header><th>编号</th><th>货品</th><th>数量</th></tr>
<tr id=r1><td>1</td><td>货品一</td><td>3</td></tr>
<tr id=r2><td>2</td><td>货品二</td><td>5</td></tr>
</table>
<menu class=context id=ctx><li id=c_open>订单明细</li><li id=c_off>审核订单</li>
<li id=c_more>更多<menu><li id=c_sub>复制订单</li></menu></li></menu></div></body></html>)";

TEST_F(DisplayXvfb, ContextMenuOpensAtThePointerAndGreysItsDisabledItems) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  qvtest::WriteFileBytes(root_ / "display" / "list.html", kContextMenuPage);
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayList", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  element r2 = w->root().find_first(L"#r2"), menu = w->root().find_first(L"#ctx"),
          open = w->root().find_first(L"#c_open"), off = w->root().find_first(L"#c_off");
  off.set_state(htmlayout::STATE_DISABLED);
  Settle();

  const win::RECT row = ScreenRect(h, r2);
  const int px = row.left + (row.right - row.left) * 3 / 4, py = (row.top + row.bottom) / 2;
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(px), std::to_string(py), "click", "3"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return menu.get_state(htmlayout::STATE_POPUP) != 0; }, kWait));
  win::RECT first{};
  qvdisplay::RunUntil(
      [&] {
        first = ScreenRect(h, open);
        return std::abs(first.left - px) <= 4 && std::abs(first.top - py) <= 6;
      },
      kWait);
  EXPECT_NEAR(first.left, px, 4) << "the menu stands at the pointer, not at the page's corner";
  EXPECT_NEAR(first.top, py, 6);

  auto colour = [&](const element& e) {
    std::string c;
    qvdisplay::RunViewScript(
        h, "getComputedStyle(document.querySelector('[data-uid=\"" + std::to_string(e.uid()) + "\"]')).color", &c);
    return c;
  };
  const std::string plain = colour(open);
  EXPECT_EQ(plain, "rgb(34, 34, 34)");
  EXPECT_EQ(colour(off), "rgb(153, 153, 153)") << "a disabled item is drawn grey";
  off.set_state(0, htmlayout::STATE_DISABLED);
  Settle();
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return colour(off) == plain; }, kWait)) << "enabled again, drawn as the others";

  // A menu the engine opens without a click in the view (the program's own right
  // click) stands at its row, where the engine clicked, not at the last pointer.
  ASSERT_TRUE(Xdo({"key", "Escape"}));
  if (menu.get_state(htmlayout::STATE_POPUP)) menu.hide_popup();
  Settle();
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return menu.get_state(htmlayout::STATE_POPUP) == 0; }, kWait));
  const element r1 = w->root().find_first(L"#r1");
  const win::RECT row1 = ScreenRect(h, r1);
  ASSERT_TRUE(htmlayout::input::RightClick(r1));
  Settle();
  ASSERT_TRUE(menu.get_state(htmlayout::STATE_POPUP));
  const int cx = (row1.left + row1.right) / 2, cy = (row1.top + row1.bottom) / 2;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        first = ScreenRect(h, open);
        return std::abs(first.left - cx) <= 4 && std::abs(first.top - cy) <= 6;
      },
      kWait))
      << first.left << "," << first.top << " for " << cx << "," << cy;
}
// A filter row, a drop-down of ticks and a picture of the local picture cache, as the
// template windows of the print components have them.
const char* kFilterPage = R"(<html><head><link rel="stylesheet" href="../common/listview.css">
<link rel="stylesheet" href="../common/common.css"><style>
body { font-family: "Noto Sans CJK SC", sans-serif; font-size: 12px; }
table.listview { width: 400px; height: 120px; }
#couriers { behavior: dropdown dd-checks; width: 200px; }
#pic { display: block; width: 40px; height: 40px; }
</style></head><body>
<table id=list class=listview fixedrows=2><tr class=header><th>模板名称</th><th>是否停用</th></tr>
<tr class=filter><td><input type=text filter_field=TemplateName></td>
<td><select id=blocked filter_field=bBlockUp><option value=-1 selected>全部</option><option value=0>否</option>
<option value=1>是</option></select></td></tr></table>
<div>物流:<widget type=select-dropdown class=dd_checks id=couriers><caption></caption><popup>
<widget type=select multiple=checks><option value=1>顺丰</option><option value=2>圆通</option><option value=3>中通</option>
</widget></popup></widget></div>
<div id=away style="height:60px">x</div>
<picture id=pic></picture></body></html>)";

TEST_F(DisplayXvfb, FilterSelectDropsDownTicksShowInTheCaptionAndLocalPicturesShow) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));  // the list and common sheets
  qvtest::WriteFileBytes(root_ / "display" / "list.html", kFilterPage);
  // a picture as the picture cache keeps it: a file without extension
  const std::filesystem::path picture = root_ / "cache-0f3a";
  cairo_surface_t* red = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 40);
  cairo_t* cr = cairo_create(red);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(red, picture.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(red);

  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayList", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  const element blocked = w->root().find_first(L"#blocked"), couriers = w->root().find_first(L"#couriers"),
                caption = couriers.find_first(L"caption"), popup = couriers.find_first(L"popup"),
                pic = w->root().find_first(L"#pic"), away = w->root().find_first(L"#away");
  ASSERT_TRUE(blocked && couriers && caption && popup && pic);
  // set by code once the page is up, as the picture cache does
  pic.set_attribute(L"src", L"file://" + picture.wstring());
  Settle();
  auto viewOf = [&](const element& e, const std::string& what) {
    std::string out;
    qvdisplay::RunViewScript(h, "(e => e ? String(" + what + ") : '')(document.querySelector('[data-uid=\"" +
                                    std::to_string(e.uid()) + "\"]'))", &out);
    return out;
  };

  // the picture loads in the view and is drawn
  std::string loaded;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (loaded = viewOf(pic, "e.complete && e.naturalWidth")) == "40"; }, kWait))
      << loaded << " src " << viewOf(pic, "e.src");
  const win::RECT picRc = ScreenRect(h, pic);
  std::string shot = (root_.path() / "shot.png").string();
  ASSERT_TRUE(qvdisplay::SaveWindowSnapshot(h, qv::Utf8ToWide(shot)));
  win::RECT view{};
  ASSERT_TRUE(qvdisplay::ElementScreenRect(h, w->root(), &view));
  int reds = 0;
  const std::vector<uint32_t> px = Region(shot, {picRc.left + 5, picRc.top + 5, picRc.right - 5, picRc.bottom - 5}, view);
  for (uint32_t c : px) reds += (c & 0xFFFFFF) == 0xFF0000;
  EXPECT_GT(reds, static_cast<int>(px.size()) * 9 / 10) << "of " << px.size();

  // the filter's select is a closed drop-down of one line, not a list of its options
  const win::RECT selRc = ScreenRect(h, blocked);
  EXPECT_LT(selRc.bottom - selRc.top, 36);
  EXPECT_EQ(viewOf(blocked, "e.tagName + ':' + e.size"), "SELECT:0");

  // the drop-down of ticks: a click on its box opens the list under it
  const win::RECT capRc = ScreenRect(h, caption);
  ASSERT_GT(capRc.bottom - capRc.top, 10) << "an empty caption keeps its box";
  ASSERT_TRUE(ClickAt(capRc));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return popup.get_state(htmlayout::STATE_POPUP) != 0; }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return viewOf(popup, "getComputedStyle(e).display") == "block"; }, kWait));
  const element sf = couriers.find_first(L"option[value=\"1\"]"), zt = couriers.find_first(L"option[value=\"3\"]");
  const win::RECT sfRc = ScreenRect(h, sf), ztRc = ScreenRect(h, zt);
  EXPECT_GE(sfRc.top, capRc.bottom - 2) << "the list lies under the box";
  // ticks change the caption and keep the list open
  ASSERT_TRUE(ClickAt(ztRc));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return zt.get_state(htmlayout::STATE_CHECKED) != 0; }, kWait));
  ASSERT_TRUE(ClickAt(ScreenRect(h, sf)));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return sf.get_state(htmlayout::STATE_CHECKED) != 0; }, kWait));
  std::string text;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (text = viewOf(caption, "e.textContent")) == "顺丰,中通"; }, kWait))
      << text;
  EXPECT_TRUE(popup.get_state(htmlayout::STATE_POPUP));
  EXPECT_NE(viewOf(sf, "getComputedStyle(e, '::before').content"), viewOf(couriers.find_first(L"option[value=\"2\"]"),
                                                                         "getComputedStyle(e, '::before').content"))
      << "a ticked row's box shows its tick";
  // a tick taken off again, then a click elsewhere closes the list
  ASSERT_TRUE(ClickAt(ScreenRect(h, zt)));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return viewOf(caption, "e.textContent") == "顺丰"; }, kWait));
  ASSERT_TRUE(ClickAt(ScreenRect(h, away)));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !popup.get_state(htmlayout::STATE_POPUP); }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return viewOf(popup, "getComputedStyle(e).display") == "none"; }, kWait));
}

// A searchable drop-down as the editors have it (a provider), typed into or picked from
// with the pointer and the arrows.
const char* kChoicePage = R"(<html><head><link rel="stylesheet" href="../common/common.css"><style>
body { font-family: "Noto Sans CJK SC", sans-serif; font-size: 12px; }
#provider { width: 200px; }
</style></head><body>
<div>供货商: <widget type="select-dropdown" id="provider" class="dd_search"><caption/><popup>
<option value="1" selected>甲供货商</option><option value="2">乙供货商</option><option value="3">丙供货商</option>
</popup></widget></div>
<div>成交时间: <widget type="date" id="day"></widget> <widget type="time" id="at" value="00:00:00"></widget>
到货: <input type="date" id="due" value="2026-12-19"></div>
<div id="away" style="height:60px">x</div></body></html>)";

class CDisplayChoiceWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "DisplayChoice", "CDisplayChoiceWindow", L"display/choice.html", L"选择", 640, 420, 0x90C80000, 0x90C80000, 0};
    return r;
  }
  bool HandleEvent(const element&, unsigned group, void* params) override {
    if (group != htmlayout::HANDLE_BEHAVIOR_EVENT) return false;
    auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
    if (p->cmd == htmlayout::SELECT_SELECTION_CHANGED && p->heTarget.get_attribute(L"id", L"") == L"provider")
      chosen.push_back(GetCtrlInt(this, "#provider", 0));
    if (p->cmd == htmlayout::EDIT_VALUE_CHANGED && p->heTarget.get_ctl_type() != htmlayout::CTL_CAPTION)
      edited.push_back(p->heTarget.get_attribute(L"id", L"") + L"=" + GetCtrlText(this, "#" + qv::WideToUtf8(
                                                                          p->heTarget.get_attribute(L"id", L"")), L""));
    return false;
  }
  static inline std::vector<int> chosen;
  static inline std::vector<std::wstring> edited;
};
QV_REGISTER_WINDOW(CDisplayChoiceWindow);

TEST_F(DisplayXvfb, ASearchableDropDownListsEveryOptionAndTakesThePointersAndTheArrowsChoice) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));  // the common sheet
  qvtest::WriteFileBytes(root_ / "display" / "choice.html", kChoicePage);
  CDisplayChoiceWindow::chosen.clear();
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayChoice", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  const element dd = w->root().find_first(L"#provider"), caption = dd.find_first(L"caption"),
                popup = dd.find_first(L"popup"), second = dd.find_first(L"option[value=\"2\"]"),
                third = dd.find_first(L"option[value=\"3\"]");
  ASSERT_TRUE(dd && caption && popup && second && third);
  SetCtrlInt(w, "#provider", 1);  // as the editor shows its provider
  Settle();
  auto viewOf = [&](const element& e, const std::string& what) {
    std::string out;
    qvdisplay::RunViewScript(h, "(e => e ? String(" + what + ") : '')(document.querySelector('[data-uid=\"" +
                                    std::to_string(e.uid()) + "\"]'))", &out);
    return out;
  };
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return viewOf(caption, "e.value") == "甲供货商"; }, kWait));

  // a click in the field opens the whole list under it, the chosen option among the others
  const win::RECT field = ScreenRect(h, caption);
  ASSERT_TRUE(ClickAt(field));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return popup.get_state(htmlayout::STATE_POPUP) != 0; }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return viewOf(popup, "getComputedStyle(e).display") == "block"; }, kWait));
  win::RECT row{};
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        row = ScreenRect(h, second);
        return row.bottom > row.top;
      },
      kWait));
  EXPECT_GE(row.top, field.bottom - 2) << "the list lies under the field";
  EXPECT_EQ(viewOf(popup, "e.querySelectorAll('[data-qv-option]').length"), "3");

  // the pointer picks the second: the window hears of it, the field shows it, the list closes
  ASSERT_TRUE(ClickAt(row));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlInt(w, "#provider", 0) == 2; }, kWait));
  EXPECT_EQ(CDisplayChoiceWindow::chosen, std::vector<int>{2});
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (shown = viewOf(caption, "e.value")) == "乙供货商"; }, kWait)) << shown;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return viewOf(popup, "getComputedStyle(e).display") == "none"; }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return viewOf(caption, "document.activeElement === e") == "true"; }, kWait))
      << "the keyboard stays in the field";

  // the arrows step on from the chosen one
  ASSERT_TRUE(Xdo({"key", "Down"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlInt(w, "#provider", 0) == 3; }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return viewOf(caption, "e.value") == "丙供货商"; }, kWait));

  // typing narrows the list to what matches; a click elsewhere closes it
  ASSERT_TRUE(ClickAt(field));
  ASSERT_TRUE(Xdo({"key", "ctrl+a", "BackSpace"}));
  BindCharacters(L"甲");
  ASSERT_TRUE(Xdo({"type", "甲"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return viewOf(popup, "Array.from(e.querySelectorAll('[data-qv-option]'))"
                                                        ".filter(o => o.offsetHeight > 0).length") == "1"; },
                                  kWait))
      << "typed " << qv::WideToUtf8(htmlayout::ctl::EditText(caption)) << ", open " << popup.get_state(htmlayout::STATE_POPUP)
      << ", hidden " << third.has_attribute(L"hidden") << ", view " << viewOf(popup, "e.outerHTML");
  ASSERT_TRUE(ClickAt(ScreenRect(h, w->root().find_first(L"#away"))));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !popup.get_state(htmlayout::STATE_POPUP); }, kWait));
}

// Date and time fields show the engine's value, take a whole typed value or a day
// picked from their Chinese calendar, refuse a text that is no date (time) with a
// message, and follow what the program sets.
TEST_F(DisplayXvfb, DateAndTimeFieldsShowTheirValueAndTakeWhatTheUserSets) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  qvtest::WriteFileBytes(root_ / "display" / "choice.html", kChoicePage);
  CDisplayChoiceWindow::edited.clear();
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayChoice", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  const element day = w->root().find_first(L"#day"), at = w->root().find_first(L"#at"),
                due = w->root().find_first(L"#due");
  SetCtrlText(w, "#day", L"2026-12-19");  // as the manual order shows today
  Settle();
  const auto field = [&](const element& e, const std::string& what) {
    std::string out;
    qvdisplay::RunViewScript(h, "(e => e ? String(" + what + ") : '')((el => el && el.tagName !== 'INPUT' ? "
                                "el.querySelector('input') : el)(document.querySelector('[data-uid=\"" +
                                    std::to_string(e.uid()) + "\"]')))", &out);
    return out;
  };
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return (shown = field(day, "e.type + ' ' + e.value")) == "tel 2026-12-19"; },
                                  kWait)) << shown;
  EXPECT_EQ(field(at, "e.type + ' ' + e.value"), "tel 00:00:00");
  EXPECT_EQ(field(due, "e.type + ' ' + e.value"), "tel 2026-12-19");
  const win::RECT box = ScreenRect(h, day);
  EXPECT_GT(box.right - box.left, 60) << "the field has the room to show its date";
  const auto view = [&](const std::string& js) {
    std::string out;
    qvdisplay::RunViewScript(h, js, &out);
    return out;
  };

  // a click opens the calendar under the field, in Chinese, on the field's month with
  // its day marked; a click on a day a week later takes that day
  ASSERT_TRUE(ClickToType(h, day, {box.left + 4, box.top, box.left + 14, box.bottom}, g_x.HasWindowManager()));
  const std::string calendar = "document.querySelector('[data-qv-calendar]')";
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return view("String(!!" + calendar + ")") == "true"; }, kWait))
      << "the field opened no calendar";
  EXPECT_EQ(view(calendar + ".querySelector('.qv-cal-title').textContent"), "2026年12月");
  EXPECT_EQ(view("Array.from(" + calendar + ".querySelectorAll('th')).map(t => t.textContent).join('')"),
            "日一二三四五六");
  EXPECT_EQ(view(calendar + ".querySelector('.qv-chosen').dataset.day"), "2026-12-19");
  EXPECT_EQ(view("String(" + calendar + ".textContent.search(/[A-Za-z]/))"), "-1") << view(calendar + ".textContent");
  const int calendarTop = std::atoi(view("String(Math.round(" + calendar + ".getBoundingClientRect().top))").c_str());
  const int fieldBottom = std::atoi(
      view("String(Math.round(document.querySelector('[data-uid=\"" + std::to_string(day.uid()) +
           "\"]').getBoundingClientRect().bottom))").c_str());
  EXPECT_GE(calendarTop, fieldBottom) << "the calendar stands under its field";
  // the view's point of the cell, moved to the screen by the field's own two boxes
  const auto dayPoint = [&](const char* d) {
    const std::string at = view("(r => Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2))(" +
                                calendar + ".querySelector('td[data-day=\"" + d + "\"]').getBoundingClientRect())");
    const std::string origin = view("(r => Math.round(r.left) + ',' + Math.round(r.top))(document.querySelector("
                                    "'[data-uid=\"" + std::to_string(day.uid()) + "\"]').getBoundingClientRect())");
    const win::RECT f = ScreenRect(h, day);
    const int x = std::atoi(at.c_str()) - std::atoi(origin.c_str()) + f.left;
    const int y = std::atoi(at.c_str() + at.find(',') + 1) - std::atoi(origin.c_str() + origin.find(',') + 1) + f.top;
    return std::make_pair(std::to_string(x), std::to_string(y));
  };
  const auto [x, y] = dayPoint("2026-12-26");
  ASSERT_TRUE(Xdo({"mousemove", "--sync", x, y, "click", "1"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(w, "#day", L"") == L"2026-12-26"; }, kWait))
      << qv::WideToUtf8(GetCtrlText(w, "#day", L"")) << " view " << field(day, "e.value");
  EXPECT_NE(std::find(CDisplayChoiceWindow::edited.begin(), CDisplayChoiceWindow::edited.end(), L"day=2026-12-26"),
            CDisplayChoiceWindow::edited.end());
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return view("String(!!" + calendar + ")") == "false"; }, kWait));

  // a whole date typed over the field's text, with its dashes or as eight digits, is
  // taken when Enter is pressed or the field is left, and shown as the field keeps it;
  // typing gives the calendar way. A text that is no date is refused with a message
  // and the field shows its date again.
  qvtest::ScriptedResponder boxes;
  struct Typed {
    const element& field;
    const char* id;
    const char* text;
    const char* leave;  // key that ends the typing
    std::wstring stored;
    std::string shown;
    bool refused;
  };
  for (const Typed& t : {Typed{day, "#day", "2027-01-05", "Return", L"2027-01-05", "2027-01-05", false},
                         Typed{due, "#due", "20261101", "Tab", L"2026-11-01", "2026-11-01", false},
                         Typed{day, "#day", "2027-13-05", "Return", L"2027-01-05", "2027-01-05", true},
                         Typed{due, "#due", "2026110", "Return", L"2026-11-01", "2026-11-01", true},
                         Typed{at, "#at", "103045", "Return", L"10:30:45", "10:30:45", false},
                         Typed{at, "#at", "25:00", "Return", L"10:30:45", "10:30:45", true}}) {
    SCOPED_TRACE(std::string(t.id) + " " + t.text);
    if (t.refused)
      boxes.ExpectMessageBox(win::IDOK).Text(t.id == std::string("#at") ? L"输入时间格式有误" : L"输入日期格式有误");
    const win::RECT rc = ScreenRect(h, t.field);
    ASSERT_TRUE(ClickToType(h, t.field, {rc.left + 4, rc.top, rc.left + 12, rc.bottom}, g_x.HasWindowManager()));
    ASSERT_TRUE(Xdo({"key", "ctrl+a"}));
    ASSERT_TRUE(Xdo({"type", "--delay", "30", t.text}));
    // under load the view may take a moment to put the calendar away and to hand the
    // value to the engine: both are waited for, not sampled
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return view("String(!!" + calendar + ")") == "false"; }, kWait))
        << "the calendar stays over the typing";
    ASSERT_TRUE(Xdo({"key", t.leave}));
    if (t.refused) {
      EXPECT_TRUE(qvdisplay::RunUntil([&] { return boxes.PendingSteps() == 0; }, kWait)) << "no message";
    }
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return field(t.field, "e.value") == t.shown; }, kWait))
        << field(t.field, "e.value");
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(w, t.id, L"") == t.stored; }, kWait))
        << qv::WideToUtf8(GetCtrlText(w, t.id, L""));
  }
  EXPECT_NE(std::find(CDisplayChoiceWindow::edited.begin(), CDisplayChoiceWindow::edited.end(), L"day=2027-01-05"),
            CDisplayChoiceWindow::edited.end());

  // the program's own value replaces the shown one; an emptied field shows nothing, not
  // even with the keyboard in it
  SetCtrlText(w, "#due", L"2025-01-02");
  Settle();
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return field(due, "e.value") == "2025-01-02"; }, kWait));
  SetCtrlText(w, "#due", L"");
  SetCtrlText(w, "#at", L"");
  Settle();
  for (const element* e : {&due, &at})
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return field(*e, "e.value") == ""; }, kWait)) << field(*e, "e.outerHTML");
  const win::RECT atRc = ScreenRect(h, at);
  ASSERT_TRUE(ClickToType(h, at, {atRc.left + 4, atRc.top, atRc.left + 12, atRc.bottom}, g_x.HasWindowManager()));
  EXPECT_EQ(field(at, "e.value"), "");
  EXPECT_EQ(boxes.PendingSteps(), 0u);
}


}  // namespace

namespace {

// The toolkit's file chooser of the running dialog, if one is up.
GtkFileChooser* OpenChooser() {
  GtkFileChooser* found = nullptr;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
      found = GTK_FILE_CHOOSER(l->data);
  g_list_free(all);
  return found;
}

std::string FilterName(GtkFileFilter* f) {
  const char* n = f ? gtk_file_filter_get_name(f) : nullptr;
  return n ? n : "";
}

// Answers the chooser as a person would: after it has had time to show its folder,
// and again while it stays up (it refuses an answer it is not ready for).
void AnswerChooser(std::function<void(GtkFileChooser*)> answer) {
  auto ticks = std::make_shared<int>(0), answered = std::make_shared<int>(0);
  OnLoop([=] {
    GtkFileChooser* fc = OpenChooser();
    if (!fc) return *answered > 0;
    if (++*ticks % 10) return false;
    ++*answered;
    answer(fc);
    return false;
  });
}

}  // namespace

// The choosers behind the open and save calls: title, filters, the chosen filter,
// the folder and name given; the default extension, "must exist" and cancel.
TEST_F(DisplayXvfb, FileChoosersTakeTheRequestAndGiveBackThePath) {
  const std::filesystem::path dir = root_ / "files";
  std::filesystem::create_directories(dir);
  qvtest::WriteFileBytes(dir / "订单.xlsx", "x");
  const std::wstring dirW = qv::Utf8ToWide(dir.string());

  // Save: the second filter chosen, the initial name without its folder, ".csv" added.
  std::string title, current, folder, name;
  std::vector<std::string> filters;
  AnswerChooser([&](GtkFileChooser* fc) {
    if (title.empty()) {
      const char* t = gtk_window_get_title(GTK_WINDOW(fc));
      title = t ? t : "";
      GSList* list = gtk_file_chooser_list_filters(fc);
      for (GSList* l = list; l; l = l->next) filters.push_back(FilterName(GTK_FILE_FILTER(l->data)));
      g_slist_free(list);
      current = FilterName(gtk_file_chooser_get_filter(fc));
      gchar* f = gtk_file_chooser_get_current_folder(fc);
      folder = f ? f : "";
      g_free(f);
      gchar* n = gtk_file_chooser_get_current_name(fc);
      name = n ? n : "";
      g_free(n);
    }
    gtk_file_chooser_set_current_name(fc, "发货单");
    gtk_dialog_response(GTK_DIALOG(fc), GTK_RESPONSE_ACCEPT);
  });
  wchar_t buf[1024] = L"/elsewhere/导出.csv";
  win::OPENFILENAMEW save;
  save.lpstrFilter = L"Excel 文件\0*.xlsx\0CSV 文件\0*.csv\0\0";
  save.nFilterIndex = 2;
  save.lpstrFile = buf;
  save.nMaxFile = 1024;
  save.lpstrInitialDir = dirW.c_str();
  save.lpstrTitle = L"导出到文件";
  save.lpstrDefExt = L"csv";
  ASSERT_TRUE(win::GetSaveFileNameW(&save));
  EXPECT_EQ(title, "导出到文件");
  EXPECT_EQ(filters, (std::vector<std::string>{"Excel 文件", "CSV 文件"}));
  EXPECT_EQ(current, "CSV 文件");
  EXPECT_EQ(folder, dir.string());
  EXPECT_EQ(name, "导出.csv");
  EXPECT_EQ(std::wstring(buf), dirW + L"/发货单.csv");

  // Open with "must exist": a name that is not there keeps the chooser up; an
  // existing file is taken.
  int answers = 0;
  AnswerChooser([&](GtkFileChooser* fc) {
    ++answers;
    gtk_file_chooser_set_filename(fc, (dir.string() + (answers == 1 ? "/没有.xlsx" : "/订单.xlsx")).c_str());
    gtk_dialog_response(GTK_DIALOG(fc), GTK_RESPONSE_ACCEPT);
  });
  wchar_t openBuf[1024] = L"";
  win::OPENFILENAMEW open;
  open.lpstrFilter = L"Excel 文件\0*.xlsx;*.xls\0\0";
  open.lpstrFile = openBuf;
  open.nMaxFile = 1024;
  open.lpstrInitialDir = dirW.c_str();
  open.Flags = win::OFN_FILEMUSTEXIST;
  ASSERT_TRUE(win::GetOpenFileNameW(&open));
  EXPECT_GE(answers, 2);
  EXPECT_EQ(std::wstring(openBuf), dirW + L"/订单.xlsx");

  // Cancel gives false and leaves the buffer as it was.
  AnswerChooser([](GtkFileChooser* fc) { gtk_dialog_response(GTK_DIALOG(fc), GTK_RESPONSE_CANCEL); });
  wcscpy(openBuf, L"原来的");
  EXPECT_FALSE(win::GetOpenFileNameW(&open));
  EXPECT_EQ(std::wstring(openBuf), L"原来的");
}

// A watch for a dialog leaves the loop free until the dialog comes: a drain before it
// opens returns (the watch looks again on the loop's later turns, so the click or the
// message that opens the dialog is still read), and the dialog is acted on once it is up.
TEST_F(DisplayXvfb, AWatchForADialogLeavesTheLoopFreeUntilTheDialogComes) {
  bool seen = false;
  qvtest::WhenWindowOpens(
      "DisplayChild",
      [&](htmlayout::CCoolWindow* c) {
        seen = true;
        win::PostMessageW(c->hwnd(), win::WM_CLOSE, 0, 0);
      },
      kWait);
  for (int i = 0; i < 3; ++i) {
    DrainGuiTasks();
    qvview::Pump();
  }
  EXPECT_FALSE(seen);
  RunWindowModalByName("DisplayChild", nullptr, nullptr, nullptr);
  EXPECT_TRUE(seen);
}

// The import's column map, a window of the tab family opened on its own over the import
// dialog, has the window manager's title bar with its title and a close button.
TEST_F(DisplayXvfb, AColumnMapOpenedOnItsOwnHasATitleBarThatCloses) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  ListImport::ImportFieldParam param;
  param.headings = {L"货品编号", L"数量"};
  bool decorated = false, deletable = false;
  std::string title;
  qvtest::WhenWindowOpens("ImportFieldWindow", [&](htmlayout::CCoolWindow* f) {
    GtkWindow* gw = nullptr;
    qvdisplay::RunUntil(
        [&] {
          gw = qvdisplay::gtk::WindowOf(f->hwnd());
          const char* t = gw ? gtk_window_get_title(gw) : nullptr;
          return t && *t;
        },
        kWait);
    if (gw) {
      decorated = gtk_window_get_decorated(gw);
      deletable = gtk_window_get_deletable(gw);
      const char* t = gtk_window_get_title(gw);
      title = t ? t : "";
    }
    win::PostMessageW(f->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_NE(RunWindowModalByName("ImportFieldWindow", nullptr, &param, nullptr), 1);
  EXPECT_TRUE(decorated);
  EXPECT_TRUE(deletable);
  EXPECT_EQ(title, "导入字段设置");
}

// The chooser behind 浏览… of an import dialog, which is itself modal, takes the user's
// keys and clicks: it is modal to that dialog and stands over it. Escape cancels it once;
// then a file is picked with a click on 打开.
TEST_F(DisplayXvfb, TheChooserOfAnImportDialogTakesKeysAndClicks) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  const std::filesystem::path dir = root_ / "import";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "货品.xlsx").string();
  qvtest::WriteFileBytes(file, "x");
  GtkWindow* dialogWindow = nullptr;
  std::vector<bool> modal, overDialog;
  std::wstring afterEscape = L"?", afterPick;
  int choosers = 0, ticks = 0;
  pid_t user = -1;
  OnLoop([&] {
    if (user >= 0) {
      int status = 0;
      if (waitpid(user, &status, WNOHANG) == user) user = -1;
    }
    GtkFileChooser* fc = OpenChooser();
    if (!fc) return choosers >= 2 && user < 0;
    GtkWidget* w = GTK_WIDGET(fc);
    // (a new chooser may take the freed one's address: it is told by a mark of its own)
    if (!g_object_get_data(G_OBJECT(fc), "qv-seen")) {
      g_object_set_data(G_OBJECT(fc), "qv-seen", GINT_TO_POINTER(1));
      ++choosers;
      ticks = 0;
      modal.push_back(gtk_window_get_modal(GTK_WINDOW(fc)));
      overDialog.push_back(dialogWindow && gtk_window_get_transient_for(GTK_WINDOW(fc)) == dialogWindow);
    }
    // A chooser that takes no input would wait for ever: answered without input, failing.
    if (++ticks > 300) {
      ADD_FAILURE() << "the chooser took no input";
      gtk_dialog_response(GTK_DIALOG(fc), GTK_RESPONSE_CANCEL);
      return false;
    }
    if (user >= 0 || !gtk_widget_get_mapped(w) || qvdisplay::gtk::AwaitingWindowManager() || ticks % 10) return false;
    const std::string xid = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(w)));
    if (choosers == 1) {
      user = XdoAsync({"windowfocus", "--sync", xid, "key", "Escape"});
      return false;
    }
    gtk_file_chooser_set_filename(fc, file.c_str());
    GtkWidget* open = gtk_dialog_get_widget_for_response(GTK_DIALOG(fc), GTK_RESPONSE_ACCEPT);
    int x = 0, y = 0, ox = 0, oy = 0;
    if (!open || !gtk_widget_translate_coordinates(open, w, 0, 0, &x, &y)) return false;
    gdk_window_get_origin(gtk_widget_get_window(w), &ox, &oy);
    GtkAllocation a{};
    gtk_widget_get_allocation(open, &a);
    user = XdoAsync({"mousemove", "--sync", std::to_string(ox + x + a.width / 2), std::to_string(oy + y + a.height / 2),
                     "click", "1"});
    return false;
  });
  qvtest::WhenWindowOpens("SelectExcelWindow", [&](htmlayout::CCoolWindow* d) {
    dialogWindow = qvdisplay::gtk::WindowOf(d->hwnd());
    const element path = d->root().find_first(L"#excel_path");
    htmlayout::input::Click(d->root().find_first(L"#btn_browse"));
    afterEscape = path.get_value().to_string();
    htmlayout::input::Click(d->root().find_first(L"#btn_browse"));
    afterPick = path.get_value().to_string();
    htmlayout::input::Click(d->root().find_first(L"#btn_cancel"));
  });
  json::value m = json::value::make_map();
  EXPECT_EQ(RunWindowModalByName("SelectExcelWindow", nullptr, &m, nullptr), 2);
  EXPECT_EQ(choosers, 2);
  EXPECT_EQ(modal, (std::vector<bool>{true, true}));
  EXPECT_EQ(overDialog, (std::vector<bool>{true, true}));
  EXPECT_EQ(afterEscape, L"");
  EXPECT_EQ(afterPick, qv::Utf8ToWide(file));
  qvdisplay::RunUntil([&] { return user < 0 || waitpid(user, nullptr, WNOHANG) == user; }, kWait);
}

// A path typed into the chooser's location field (Ctrl+L, the path, Return, 打开) is what
// it gives back, also when the chooser opens on the files used before with the last one
// highlighted; the chooser's title is the caption of the window that asked.
TEST_F(DisplayXvfb, APathTypedIntoTheChooserWinsOverTheHighlightedFile) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  const std::filesystem::path dir = root_ / "typed";
  std::filesystem::create_directories(dir / "other");
  const std::string used = (dir / "used.xlsx").string(), typed = (dir / "other" / "typed.xlsx").string();
  qvtest::WriteFileBytes(used, "x");
  qvtest::WriteFileBytes(typed, "x");
  std::vector<std::string> titles;
  int choosers = 0, ticks = 0, typing = 0;
  bool highlighted = false;
  pid_t user = -1;
  OnLoop([&] {
    if (user >= 0) {
      int status = 0;
      if (waitpid(user, &status, WNOHANG) == user) user = -1;
    }
    GtkFileChooser* fc = OpenChooser();
    if (!fc) return choosers >= 2 && user < 0;
    GtkWidget* w = GTK_WIDGET(fc);
    if (!g_object_get_data(G_OBJECT(fc), "qv-seen")) {
      g_object_set_data(G_OBJECT(fc), "qv-seen", GINT_TO_POINTER(1));
      ++choosers;
      ticks = 0;
      const char* t = gtk_window_get_title(GTK_WINDOW(fc));
      titles.push_back(t ? t : "");
    }
    if (++ticks > 400) {
      ADD_FAILURE() << "the chooser did not answer the typed path";
      gtk_dialog_response(GTK_DIALOG(fc), GTK_RESPONSE_CANCEL);
      return false;
    }
    if (user >= 0 || !gtk_widget_get_mapped(w) || qvdisplay::gtk::AwaitingWindowManager() || ticks % 10) return false;
    if (choosers == 1) {
      // the file used before, picked as a click in the list would
      gtk_file_chooser_set_filename(fc, used.c_str());
      gtk_dialog_response(GTK_DIALOG(fc), GTK_RESPONSE_ACCEPT);
      return false;
    }
    // reopened on the file used before, highlighted in its list
    if (!highlighted) {
      gtk_file_chooser_select_filename(fc, used.c_str());
      highlighted = true;
      return false;
    }
    // the path typed into the location field, then Return once it is there
    const std::string xid = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(w)));
    if (typing == 0) {
      user = XdoAsync({"windowfocus", "--sync", xid, "key", "ctrl+l", "type", "--delay", "20", typed});
      typing = 1;
    } else if (typing == 1) {
      user = XdoAsync({"windowfocus", "--sync", xid, "key", "Return"});
      typing = 2;
    } else if (typing == 2) {
      // the first Return may only take the field's completion: then 打开 is clicked
      GtkWidget* open = gtk_dialog_get_widget_for_response(GTK_DIALOG(fc), GTK_RESPONSE_ACCEPT);
      int x = 0, y = 0, ox = 0, oy = 0;
      if (!open || !gtk_widget_translate_coordinates(open, w, 0, 0, &x, &y)) return false;
      gdk_window_get_origin(gtk_widget_get_window(w), &ox, &oy);
      GtkAllocation a{};
      gtk_widget_get_allocation(open, &a);
      user = XdoAsync({"mousemove", "--sync", std::to_string(ox + x + a.width / 2),
                       std::to_string(oy + y + a.height / 2), "click", "1"});
      typing = 3;
    }
    return false;
  });
  std::wstring first, second;
  qvtest::WhenWindowOpens("SelectExcelWindow", [&](htmlayout::CCoolWindow* d) {
    const element path = d->root().find_first(L"#excel_path");
    htmlayout::input::Click(d->root().find_first(L"#btn_browse"));
    first = path.get_value().to_string();
    htmlayout::input::Click(d->root().find_first(L"#btn_browse"));
    second = path.get_value().to_string();
    htmlayout::input::Click(d->root().find_first(L"#btn_cancel"));
  });
  json::value m = json::value::make_map();
  EXPECT_EQ(RunWindowModalByName("SelectExcelWindow", nullptr, &m, nullptr), 2);
  EXPECT_EQ(first, qv::Utf8ToWide(used));
  EXPECT_EQ(second, qv::Utf8ToWide(typed));
  EXPECT_EQ(titles, (std::vector<std::string>{"选择Excel", "选择Excel"}));
  qvdisplay::RunUntil([&] { return user < 0 || waitpid(user, nullptr, WNOHANG) == user; }, kWait);
}

namespace {

// A panel's watcher of status items on the session bus: it records what registers.
struct StatusWatcher {
  GDBusConnection* bus = nullptr;
  guint owner = 0, object = 0;
  bool owned = false, lost = false;
  std::vector<std::string> registered;
  int refusals = 0;  // items refused before the watcher takes one

  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* params, GDBusMethodInvocation* call, gpointer user) {
    auto* w = static_cast<StatusWatcher*>(user);
    if (std::string(method) == "RegisterStatusNotifierItem") {
      const gchar* item = nullptr;
      g_variant_get(params, "(&s)", &item);
      w->registered.push_back(item ? item : "");
      if (w->refusals > 0) {
        --w->refusals;
        g_dbus_method_invocation_return_dbus_error(call, "org.freedesktop.DBus.Error.Failed", "not now");
        return;
      }
    }
    g_dbus_method_invocation_return_value(call, nullptr);
  }
  static GVariant* OnProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                              gpointer) {
    if (std::string(name) == "ProtocolVersion") return g_variant_new_int32(0);
    if (std::string(name) == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
    return g_variant_new_strv(nullptr, 0);
  }
  bool Start(GDBusConnection* connection) {
    static const char kXml[] =
        "<node><interface name='org.kde.StatusNotifierWatcher'>"
        "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
        "<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
        "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
        "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
        "<property name='ProtocolVersion' type='i' access='read'/></interface></node>";
    static const GDBusInterfaceVTable vtable{&OnCall, &OnProperty, nullptr, {}};
    bus = connection;
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kXml, nullptr);
    object = g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", info->interfaces[0], &vtable, this,
                                               nullptr, nullptr);
    g_dbus_node_info_unref(info);
    owner = g_bus_own_name_on_connection(
        bus, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
        [](GDBusConnection*, const gchar*, gpointer u) { static_cast<StatusWatcher*>(u)->owned = true; },
        [](GDBusConnection*, const gchar*, gpointer u) { static_cast<StatusWatcher*>(u)->lost = true; }, this,
        nullptr);
    qvdisplay::RunUntil([&] { return owned || lost; }, kWait);
    return owned;
  }
  void Stop() {
    if (owner) g_bus_unown_name(owner);
    if (object) g_dbus_connection_unregister_object(bus, object);
    owner = object = 0;
    // The name is gone once the bus says so.
    qvdisplay::RunUntil(
        [&] {
          GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "NameHasOwner",
                                                    g_variant_new("(s)", "org.kde.StatusNotifierWatcher"),
                                                    G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr,
                                                    nullptr);
          gboolean has = TRUE;
          if (r) g_variant_get(r, "(b)", &has), g_variant_unref(r);
          return !has;
        },
        kWait);
  }
};

// The session bus of this run, or a private one when there is none (it stays until
// the suite ends: the indicator library keeps using the session bus, and a bus gone
// under it makes it warn).
GDBusConnection* SessionBus() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus) return bus;
  int fds[2];
  if (pipe(fds) != 0) return nullptr;
  const pid_t daemon = Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=3"}, fds[1]);
  close(fds[1]);
  std::string address;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') address += c;
  close(fds[0]);
  if (address.empty()) return nullptr;
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus) {
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    g_privateBus = daemon;
  }
  return bus;
}

}  // namespace

// A tray icon is a status item registered with the panel's watcher where one runs;
// where none runs adding it fails, and the program is told so.
TEST_F(DisplayXvfb, TrayIconIsAStatusItemOnlyWhereAPanelWatchesForIt) {
  GDBusConnection* bus = SessionBus();
  ASSERT_NE(bus, nullptr);
  const win::NotifyIconData icon{reinterpret_cast<win::HWND>(0x1234), 1, win::WM_USER + 1, L"雀洛"};

  StatusWatcher watcher;
  if (!watcher.Start(bus)) {
    g_object_unref(bus);
    GTEST_SKIP() << "this desktop's own panel holds the watcher's name";
  }
  EXPECT_TRUE(win::Shell_NotifyIconW(win::NIM_ADD, icon));
  EXPECT_FALSE(win::Shell_NotifyIconW(win::NIM_ADD, icon)) << "the same icon twice";
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !watcher.registered.empty(); }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil([] { return qvdisplay::gtk::StatusIconsWaitingForThePanel() == 0; }, kWait))
      << "the item was taken and the program knows it";
  EXPECT_TRUE(win::Shell_NotifyIconW(win::NIM_MODIFY, icon));
  EXPECT_TRUE(win::Shell_NotifyIconW(win::NIM_DELETE, icon));
  EXPECT_FALSE(win::Shell_NotifyIconW(win::NIM_DELETE, icon));

  watcher.Stop();
  EXPECT_FALSE(win::Shell_NotifyIconW(win::NIM_ADD, icon)) << "no panel, no tray";
  EXPECT_FALSE(win::Shell_NotifyIconW(win::NIM_MODIFY, icon));
  g_object_unref(bus);
}

// An item the panel did not take (the indicator library can lose its offer to a race
// of its own, or the panel refuses it) is offered again until the panel takes it.
TEST_F(DisplayXvfb, ATrayIconThePanelDidNotTakeIsOfferedAgain) {
  GDBusConnection* bus = SessionBus();
  ASSERT_NE(bus, nullptr);
  StatusWatcher watcher;
  watcher.refusals = 1;
  // The refusal makes the indicator library warn; that warning is this case's to read.
  std::vector<std::string> warned;
  const guint handler = g_log_set_handler(
      "libayatana-appindicator", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
      [](const gchar*, GLogLevelFlags, const gchar* text, gpointer user) {
        static_cast<std::vector<std::string>*>(user)->push_back(text ? text : "");
      },
      &warned);
  struct Unset {
    guint id;
    ~Unset() { g_log_remove_handler("libayatana-appindicator", id); }
  } unset{handler};
  if (!watcher.Start(bus)) {
    g_object_unref(bus);
    GTEST_SKIP() << "this desktop's own panel holds the watcher's name";
  }
  const win::NotifyIconData icon{reinterpret_cast<win::HWND>(0x1235), 1, win::WM_USER + 1, L"雀洛"};
  EXPECT_TRUE(win::Shell_NotifyIconW(win::NIM_ADD, icon));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return watcher.registered.size() >= 2 && qvdisplay::gtk::StatusIconsWaitingForThePanel() == 0; }, kWait))
      << watcher.registered.size() << " offers";
  ASSERT_GE(watcher.registered.size(), 2u);
  EXPECT_NE(watcher.registered[0], watcher.registered[1]) << "a new item, not the refused one again";
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("not now"), std::string::npos) << warned[0];
  EXPECT_TRUE(win::Shell_NotifyIconW(win::NIM_DELETE, icon));
  EXPECT_EQ(qvdisplay::gtk::StatusIconsWaitingForThePanel(), 0u);
  watcher.Stop();
  g_object_unref(bus);
}

namespace {

void QuitTimer(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  win::KillTimer(nullptr, id);
  win::PostQuitMessage(0);
}

// Names of the properties of the program's windows that changed while its own
// message loop ran idle for ms.
std::vector<std::string> PropertyChangesWhileIdle(int ms) {
  return qvtest::PropertyChangesDuring(g_x.display(), qvtest::ShownXWindows(), [ms] {
    win::SetTimer(nullptr, 0, static_cast<win::UINT>(ms), &QuitTimer);
    RunMessageLoop();
  });
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size() && i < 20; ++i) s += v[i] + " ";
  return s;
}

// Lets the window manager finish with newly mapped windows (frames, states, desktops)
// before the program is watched idle.
void LetWindowsSettle() {
  qvview::Pump();
  qvdisplay::Flush(true);
  // until the back-end has taken the manager's answers to what it asked (a new
  // window's placement and frame among them)
  qvdisplay::RunUntil([] { return !qvdisplay::gtk::AwaitingWindowManager(); }, kWait);
  // then until the manager has answered a question asked after all that, and the
  // toolkit has read what the server sent it until then: whatever the manager had to
  // say about the windows has arrived
  qvtest::WindowManagerPing ping;
  qvdisplay::RunUntil([&] { return ping.Answered(); }, kWait);
  GdkDisplay* d = gdk_display_get_default();
  gdk_display_sync(d);
  qvdisplay::RunUntil([&] { return !XPending(gdk_x11_display_get_xdisplay(d)) && !gdk_events_pending(); }, kWait);
  qvview::Pump();
  qvdisplay::RunUntil([] { return !qvdisplay::gtk::AwaitingWindowManager(); }, kWait);
}

}  // namespace

namespace {

TEST_F(DisplayXvfb, IdleWindowsChangeNoProperty) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  ASSERT_GT(ScreenRect(w->hwnd(), w->root().find_first(L"#name")).right, 0);
  // a tool window kept on top and a window that takes no focus carry every hint
  CBaseWindow* tool = OpenWindowByName(nullptr, "tool", "DisplayChild", nullptr, false, nullptr);
  ASSERT_NE(tool, nullptr);
  win::SetWindowLongPtrW(tool->hwnd(), win::GWL_EXSTYLE,
                         win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST | 0x08000000 /* no activate */);
  ASSERT_GT(ScreenRect(tool->hwnd(), tool->root().find_first(L"#one")).right, 0);
  LetWindowsSettle();
  std::vector<std::string> changed = PropertyChangesWhileIdle(3000);
  EXPECT_TRUE(changed.empty()) << changed.size() << " changes: " << Joined(changed);

  // the same with a modal dialog up over its disabled owner
  std::vector<std::string> underDialog{"(dialog never shown)"};
  OnLoop([&] {
    for (win::HWND t : win::GetThreadTopLevelWindows())
      if (t != w->hwnd() && t != tool->hwnd() && qvdisplay::gtk::WindowOf(t) &&
          gtk_widget_get_mapped(GTK_WIDGET(qvdisplay::gtk::WindowOf(t)))) {
        LetWindowsSettle();
        underDialog = PropertyChangesWhileIdle(3000);
        win::PostMessageW(t, win::WM_CLOSE, 2, 0);
        return true;
      }
    return false;
  });
  EXPECT_EQ(RunWindowModalByName("DisplayChild", w->hwnd(), nullptr, nullptr), 2);
  EXPECT_TRUE(underDialog.empty()) << underDialog.size() << " changes: " << Joined(underDialog);
}

// A click on a button that shows a box gets its box; once the box is answered the
// next click on the window is taken, not swallowed by the closing box.
TEST_F(DisplayXvfb, ClickShowsItsBoxAndTheNextClickIsTaken) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  ASSERT_GT(ScreenRect(h, w->root().find_first(L"#box")).right, 0);
  LetWindowsSettle();
  for (int round = 1; round <= 3; ++round) {
    win::RECT boxRc = ScreenRect(h, w->root().find_first(L"#box"));
    win::RECT markRc = ScreenRect(h, w->root().find_first(L"#mark"));
    g_displayLog.boxAnswer = -1;
    int marks = g_displayLog.ownerClicks;
    // the box is answered by a key once its window is mapped on the server
    auto clicked = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown{};
    BoxAnswerer answerer;
    OnLoop([&] {
      const int before = answerer.sent;
      const bool done = answerer.Step();
      if (before == 0 && answerer.sent > 0) shown = answerer.at;
      return done;
    });
    ASSERT_TRUE(ClickAt(boxRc)) << round;
    EXPECT_TRUE(qvdisplay::RunUntil([] { return g_displayLog.boxAnswer != -1; }, kWait)) << round;
    EXPECT_EQ(g_displayLog.boxAnswer, win::IDOK) << round;
    EXPECT_TRUE(qvdisplay::RunUntil([] { return !g_step; }, kWait)) << round;
    g_step = nullptr;
    // a key typed again may find the box gone already; the first one must have worked
    const bool reaped = answerer.last > 0 && Reap(answerer.last);
    if (answerer.sent == 1) {
      EXPECT_TRUE(reaped) << round;
    }
    // no settling: the user clicks on at once
    ASSERT_TRUE(ClickAt(markRc));
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return g_displayLog.ownerClicks == marks + 1; }, kWait)) << round;
    if (shown != std::chrono::steady_clock::time_point{})
      RecordProperty("click_to_box_ms_" + std::to_string(round),
                     static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(shown - clicked).count()));
  }
}


// A box whose toolkit dialog goes while it runs (destroyed from outside, as a session
// ending takes it) gives the box's decline answer; its handlers went with it and are
// not disconnected again (the entry's check of the run's output would fail on that).
TEST_F(DisplayXvfb, BoxDestroyedWhileItRunsGivesItsDeclineAnswer) {
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  ASSERT_GT(ScreenRect(w->hwnd(), w->root().find_first(L"#box")).right, 0);
  bool destroyed = false;
  OnLoop([&] {
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next)
      if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)) && !destroyed) {
        destroyed = true;
        gtk_widget_destroy(GTK_WIDGET(l->data));
      }
    g_list_free(all);
    return destroyed;
  });
  EXPECT_EQ(win::MessageBoxW(w->hwnd(), L"继续吗?", L"提示", win::MB_OKCANCEL), win::IDCANCEL);
  EXPECT_TRUE(destroyed);
}

// A toolbox field and a block that takes copies of it, with the designers' page rules;
// the window counts the drop notifications it hears.
int g_drops = 0;
class CDisplayDragWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{
        "DisplayDrag", "CDisplayDragWindow", L"display/drag.html", L"拖放测试", 640, 420, 0x90C80000, 0x90C80000, 0};
    return r;
  }
  bool HandleEvent(const element& he, unsigned group, void* params) override {
    if (group == htmlayout::HANDLE_MOUSE && static_cast<htmlayout::MOUSE_PARAMS*>(params)->cmd == htmlayout::DROP)
      ++g_drops;
    return CBaseWindow::HandleEvent(he, group, params);
  }
};
QV_REGISTER_WINDOW(CDisplayDragWindow);

const char* kDragPage = R"(<html><head><style>
#tools { height: 60px; }
#tools [field] { -drag: copy; -draggable: true; width: 120px; height: 30px; background: #cfc; }
#panel [block] { -drop: "[field]"; height: 150px; background: #ccf; }
</style></head><body>
<div id="tools"><div field="Remark" desc="备注"><div>备注</div></div></div>
<div id="panel"><div block></div></div>
</body></html>)";

TEST_F(DisplayXvfb, ADraggedToolboxFieldLeavesItsCopyInTheBlock) {
  qvtest::WriteFileBytes(root_ / "display" / "drag.html", kDragPage);
  g_drops = 0;
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayDrag", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  const element tool = w->root().find_first(L"#tools [field]"), block = w->root().find_first(L"#panel [block]");
  ASSERT_GT(ScreenRect(h, tool).right, 0);
  // where the window manager left the window: it may place a new window after its
  // first paint, and a press at the earlier place would miss the field
  LetWindowsSettle();
  const win::RECT from = ScreenRect(h, tool), to = ScreenRect(h, block);
  ASSERT_GT(to.right, 0);
  const int fx = (from.left + from.right) / 2, fy = (from.top + from.bottom) / 2;
  const int tx = (to.left + to.right) / 2, ty = (to.top + to.bottom) / 2;
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(fx), std::to_string(fy), "mousedown", "1"}));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(fx + 10), std::to_string(fy + 10)}));
  Settle();
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(tx), std::to_string(ty)}));
  Settle();
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return block.children_count() == 1; }, kWait));
  ASSERT_EQ(block.children_count(), 1u);
  EXPECT_EQ(block.child(0).get_attribute(L"field", L""), L"Remark");
  EXPECT_NE(block.child(0).uid(), tool.uid());
  EXPECT_EQ(w->root().find_first(L"#tools").children_count(), 1u);
  EXPECT_EQ(g_drops, 1);
}

TEST_F(DisplayXvfb, EachDesignerTakesADragAndAStyle) {
  // the real pages from the program's archive; no server: each opens on its page's layout
  InitThreadTimers();  // the style steps' refocus runs on a thread timer, as in the program
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  const struct {
    const char* name;
    const wchar_t* tool;
    const wchar_t* caption;
  } designers[] = {{"ReturnBillDesignWindow", L"#tools [field=Tel]", L"电话："},
                   {"GoodsProcessPrintDesignWindow", L"#tools [field=OtherFee]", L"加工费用："},
                   {"SalesBillDesignWindow", L"#tools [field=ShopName]", L"店铺："}};
  // (the arrival-order and delivery-note designers tell a failed read in a box, and
  // there is no server here: their sessions run against the test peer)
  for (const auto& d : designers) {
    SCOPED_TRACE(d.name);
    CBaseWindow* w = OpenWindowByName(nullptr, nullptr, d.name, nullptr, true, nullptr);
    ASSERT_NE(w, nullptr);
    win::HWND h = w->hwnd();
    const element tool = w->root().find_first(d.tool);
    const element header = w->root().find_first(L"#panel").child(1);
    ASSERT_TRUE(tool && header);
    ASSERT_GT(ScreenRect(h, tool).right, 0);
    LetWindowsSettle();  // placed and framed, the toolbar wrapped to the window's width
    const win::RECT from = ScreenRect(h, tool), to = ScreenRect(h, header);
    ASSERT_GT(from.right, 0);
    const int fx = (from.left + from.right) / 2, fy = (from.top + from.bottom) / 2;
    const int tx = (to.left + to.right) / 2, ty = (to.top + to.bottom) / 2;
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(fx), std::to_string(fy), "mousedown", "1"}));
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(fx + 10), std::to_string(fy + 10)}));
    Settle();
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(tx), std::to_string(ty)}));
    Settle();
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return header.children_count() == 1; }, kWait));
    const element field = header.child(0);
    EXPECT_EQ(field.child(0).text(), d.caption);
    // the user clicks the new field, then 加粗
    Settle();
    ASSERT_TRUE(ClickAt(ScreenRect(h, field)));
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return field.get_state(htmlayout::STATE_FOCUS); }, kWait));
    ASSERT_TRUE(ClickAt(ScreenRect(h, w->root().find_first(L"#btn_bold"))));
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return field.get_declared_style(L"font-weight") == L"bold"; }, kWait));
    // the refocus gives the field its focus back
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return field.get_state(htmlayout::STATE_FOCUS); }, kWait));
    // an editable static text dropped into the title fills it as in the engine, so the
    // width read back on saving is the whole block's, not the browser's input frame's
    const element title = w->root().find_first(L"#panel").child(0);
    const win::RECT text = ScreenRect(h, w->root().find_first(L"#tools [field=StaticText]"));
    const win::RECT titleAt = ScreenRect(h, title);
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((text.left + text.right) / 2),
                     std::to_string((text.top + text.bottom) / 2), "mousedown", "1"}));
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((text.left + text.right) / 2 + 10),
                     std::to_string((text.top + text.bottom) / 2 + 10)}));
    Settle();
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((titleAt.left + titleAt.right) / 2),
                     std::to_string((titleAt.top + titleAt.bottom) / 2)}));
    Settle();
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return title.children_count() == 1; }, kWait));
    const auto contentWidth = [](const element& e) {
      return e.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS).width();
    };
    LetWindowsSettle();  // the view's own boxes have come back
    EXPECT_EQ(contentWidth(title.child(0)), contentWidth(title));
    win::DestroyWindow(h);
    Settle();
  }
  ShutdownWindows();
  ReleaseThreadTimers();
}

TEST_F(DisplayXvfb, AColumnTakesAWidthFromItsGripper) {
  InitThreadTimers();
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "SendBillCollectDesignWindow", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  LetWindowsSettle();
  ASSERT_TRUE(ClickAt(ScreenRect(h, w->root().find_first(L"#btn_table_move"))));
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] { return w->root().find_first(L"body").get_attribute(L"tabletd_move", L"") == L"true"; }, kWait));
  const element col = w->root().find_first(L"#panel [col=SeqNO]");
  ASSERT_TRUE(col);
  Settle();
  // the view draws the gripper in the column's bottom right corner
  const win::RECT rc = ScreenRect(h, col);
  const int gx = rc.right - 3, gy = rc.bottom - 3;
  const int before = col.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS).width();
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(gx), std::to_string(gy), "mousedown", "1"}));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(gx + 20), std::to_string(gy)}));
  Settle();
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(gx + 40), std::to_string(gy)}));
  Settle();
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  // the sizer sets the column's width in px from the grip's travel
  const auto sized = [&] { return std::wcstol(col.get_style_attribute(L"width").c_str(), nullptr, 10); };
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return sized() >= before + 30; }, kWait))
      << before << " " << col.get_style_attribute(L"width");
  ShutdownWindows();
  ReleaseThreadTimers();
}

}  // namespace

// ---- the program's main window and the windows it opens in its tabs ----

namespace {

// Windows for two tabs: one with the style a framed dialog of its own has (as the
// warehouse-position window's class), one as plain tab windows have it.
class CDisplayCargoWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"CargoSettingWindow", "CDisplayCargoWindow", L"display/cargo.html",
                                           L"货位设置", 1000, 600, 0x90CF0000, 0x90CF0000, 0};
    return r;
  }
};

class CDisplayTabTwoWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"DisplayTabTwo", "CDisplayTabTwoWindow", L"display/tab_two.html",
                                           L"第二页", 800, 600, 0x12000000, 0x52000000, 0};
    return r;
  }
};

// Share of the screen's pixels in the rectangle (its part on the screen) that have the
// colour (r, g, b).
double ScreenShare(win::RECT rc, unsigned r, unsigned g, unsigned b) {
  Display* dpy = XOpenDisplay(g_x.display().c_str());
  if (!dpy) return 0;
  rc.left = std::max(rc.left, 0);
  rc.top = std::max(rc.top, 0);
  rc.right = std::min(rc.right, DisplayWidth(dpy, DefaultScreen(dpy)));
  rc.bottom = std::min(rc.bottom, DisplayHeight(dpy, DefaultScreen(dpy)));
  if (rc.right <= rc.left || rc.bottom <= rc.top) {
    XCloseDisplay(dpy);
    return 0;
  }
  XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), rc.left, rc.top, static_cast<unsigned>(rc.right - rc.left),
                          static_cast<unsigned>(rc.bottom - rc.top), AllPlanes, ZPixmap);
  double share = 0;
  if (img) {
    long same = 0, all = 0;
    for (int y = 0; y < img->height; y += 2)
      for (int x = 0; x < img->width; x += 2, ++all) {
        unsigned long p = XGetPixel(img, x, y);
        if (((p >> 16) & 0xFF) == r && ((p >> 8) & 0xFF) == g && (p & 0xFF) == b) ++same;
      }
    share = all ? static_cast<double>(same) / static_cast<double>(all) : 0;
    XDestroyImage(img);
  }
  XCloseDisplay(dpy);
  return share;
}

// The toolkit windows on screen.
int VisibleToolkitWindows() {
  int n = 0;
  GList* all = gtk_window_list_toplevels();
  // the display keeps its next view ready in a window off the screen
  for (GList* l = all; l; l = l->next)
    if (gtk_widget_get_mapped(GTK_WIDGET(l->data)) && !GTK_IS_OFFSCREEN_WINDOW(l->data)) ++n;
  g_list_free(all);
  return n;
}

}  // namespace

TEST_F(DisplayXvfb, MenuOpensTabsInsideTheMainWindow) {
  qvtest::WriteFileBytes(root_ / "display" / "cargo.html",
                         "<html><body style=\"background:#30a050;margin:0\"><button id=done>完成</button></body></html>");
  qvtest::WriteFileBytes(root_ / "display" / "tab_two.html",
                         "<html><body style=\"background:#3050c0;margin:0\">第二页</body></html>");
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  ASSERT_TRUE(RegisterCoolPanelClass());  // the program registers it at start-up
  RegisterWindowCreator("CargoSettingWindow", CDisplayCargoWindow::Registration(),
                        &StandardWindowCreator<CDisplayCargoWindow>, typeid(CDisplayCargoWindow));
  RegisterWindowCreator("DisplayTabTwo", CDisplayTabTwoWindow::Registration(),
                        &StandardWindowCreator<CDisplayTabTwoWindow>, typeid(CDisplayTabTwoWindow));
  struct Restore {
    ~Restore() {
      RegisterWindowCreator("CargoSettingWindow", CCargoSettingWindow::Registration(),
                            &StandardWindowCreator<CCargoSettingWindow>, typeid(CCargoSettingWindow));
      UnregisterWindowCreatorForTest("DisplayTabTwo");
      BasicTools::SetCurrentUser(CurrentUserRecord{});
      // the main window ends the program when it goes; the next test's loop must not
      if (CMainWindow* m = CMainWindow::Instance()) win::DestroyWindow(m->hwnd());
      win::MSG msg;
      while (win::PeekMessageW(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) {
      }
    }
  } restore;
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.GroupIds = L"0";  // every menu item allowed, no rights to load
  BasicTools::SetCurrentUser(admin);
  // a periodic timer of the thread (no window), as the program's own run all along;
  // its work outlasts its period, so one is due whenever the loop looks
  static int ticks = 0;
  win::UINT_PTR ticker = win::SetTimer(nullptr, 0, 10, [](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
    ++ticks;
    usleep(15000);
  });
  ASSERT_NE(ticker, 0u);
  struct StopTicker {
    win::UINT_PTR id;
    ~StopTicker() { win::KillTimer(nullptr, id); }
  } stopTicker{ticker};

  CBaseWindow* opened = OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  ASSERT_NE(opened, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_EQ(main, opened);
  win::HWND mh = main->hwnd();
  element settings = main->root().find_first(L"#li_setting"), item = main->root().find_first(L"#li_m_cargosetting");

  // 设置 > 货位设置, with the pointer
  ASSERT_TRUE(ClickUntil(mh, settings, [&] { return item.is_visible(); }));
  ASSERT_TRUE(ClickAt(ScreenRect(mh, item)));
  ASSERT_TRUE(qvdisplay::RunUntil([] { return FindOpenWindow("CargoSettingWindow", false) != nullptr; }, kWait));
  auto* cargo = dynamic_cast<CEmbeddedWindow*>(FindOpenWindow("CargoSettingWindow", false));
  ASSERT_NE(cargo, nullptr);
  win::HWND ch = cargo->hwnd();

  // inside the main window: no window of its own, on the panel of its tab, at its size
  EXPECT_EQ(win::GetAncestor(ch, win::GA_ROOT), mh);
  EXPECT_EQ(qvdisplay::gtk::WindowOf(ch), qvdisplay::gtk::WindowOf(mh));
  element widget = main->root().find_first(L"#tab_panels widget");
  ASSERT_TRUE(widget);
  win::RECT panel{};
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvview::Pump();
        qvdisplay::Flush(true);
        panel = ScreenRect(mh, widget);
        win::RECT client{};
        win::GetClientRect(ch, &client);
        return panel.bottom - panel.top > 100 && client.right == panel.right - panel.left &&
               client.bottom == panel.bottom - panel.top && ScreenShare(panel, 0x30, 0xa0, 0x50) > 0.95;
      },
      kWait))
      << "panel " << panel.left << "," << panel.top << " " << panel.right << "," << panel.bottom << " green "
      << ScreenShare(panel, 0x30, 0xa0, 0x50);
  EXPECT_GT(ticks, 0) << "the thread timer ran meanwhile";
  EXPECT_EQ(VisibleToolkitWindows(), 1);
  // the menu bar stays above the workspace
  win::RECT bar = ScreenRect(mh, main->root().find_first(L"#menu_bar"));
  EXPECT_LE(bar.bottom, panel.top);

  // A menu opened again falls on the tab: the tab's own view steps aside while it is open,
  // so the items below the menu bar are seen, and comes back once the menu closes.
  element lastItem = main->root().find_first(L"#li_setting > menu > li:last-child");
  ASSERT_TRUE(lastItem);
  ASSERT_TRUE(ClickUntil(mh, settings, [&] { return lastItem.is_visible(); }));
  win::RECT lastAt{};
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvview::Pump();
        qvdisplay::Flush(true);
        lastAt = ScreenRect(mh, lastItem);
        return lastAt.top >= panel.top && ScreenShare(lastAt, 0x30, 0xa0, 0x50) < 0.05;
      },
      kWait))
      << "item at " << lastAt.top << " below the panel top " << panel.top << ", green "
      << ScreenShare(lastAt, 0x30, 0xa0, 0x50);
  ASSERT_TRUE(ClickAt(ScreenRect(mh, settings)));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvview::Pump();
        qvdisplay::Flush(true);
        return !lastItem.is_visible() && ScreenShare(panel, 0x30, 0xa0, 0x50) > 0.95;
      },
      kWait))
      << "green once closed " << ScreenShare(panel, 0x30, 0xa0, 0x50);

  // a second tab, then back to the first by its tab
  ASSERT_TRUE(CMainWindow::OpenTab("DisplayTabTwo", main, L"two", L"第二页"));
  element tabOne = main->root().find_first(L"#tab_strip > [panel=\"CargoSettingWindow\"]");
  element widgetTwo = main->root().find_first(L"#tab_panels > [name=\"two\"] widget");
  win::RECT panelTwo{};
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvview::Pump();
        panelTwo = ScreenRect(mh, widgetTwo);
        return ScreenShare(panelTwo, 0x30, 0x50, 0xc0) > 0.95;
      },
      kWait))
      << "blue " << ScreenShare(panelTwo, 0x30, 0x50, 0xc0);
  ASSERT_TRUE(ClickAt(ScreenRect(mh, tabOne.find_first(L".tab_caption"))));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvview::Pump();
        return tabOne.has_attribute(L"selected") && ScreenShare(panel, 0x30, 0xa0, 0x50) > 0.95;
      },
      kWait))
      << "green again " << ScreenShare(panel, 0x30, 0xa0, 0x50);

  // the main window shrinks: the tab's window follows its panel
  win::RECT before{};
  win::GetClientRect(ch, &before);
  win::RECT mrc{};
  win::GetWindowRect(mh, &mrc);
  win::ShowWindow(mh, win::SW_RESTORE);
  win::SetWindowPos(mh, nullptr, 0, 0, mrc.right - mrc.left - 200, mrc.bottom - mrc.top - 120,
                    win::SWP_NOZORDER | win::SWP_NOMOVE);
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvview::Pump();
        win::RECT now{};
        win::GetClientRect(ch, &now);
        return now.right < before.right && now.bottom < before.bottom && now.right > 100;
      },
      kWait))
      << before.right << "x" << before.bottom;

  // 还原 frames the window of the selected tab
  ASSERT_TRUE(ClickAt(ScreenRect(mh, main->root().find_first(L"#btn_restore"))));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return cargo->IsFramed(); }, kWait));

  // closing the tabs closes their windows; nothing of them remains
  for (const wchar_t* id : {L"CargoSettingWindow", L"two"}) {
    element tab = main->root().find_first(L"#tab_strip > [panel=\"" + std::wstring(id) + L"\"]");
    win::HWND w = FindOpenWindow(qv::WideToUtf8(id).c_str(), false)->hwnd();
    ASSERT_TRUE(ClickAt(ScreenRect(mh, tab.find_first(L".tab_close"))));
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return !win::IsWindow(w); }, kWait)) << qv::WideToUtf8(id);
  }
  qvview::Pump();
  EXPECT_EQ(main->root().find_first(L"#tab_strip").children_count(), 0u);
  EXPECT_EQ(main->root().find_first(L"#tab_panels").children_count(), 0u);
  EXPECT_EQ(VisibleToolkitWindows(), 1);

  // and the main window sits idle without touching its properties
  LetWindowsSettle();
  std::vector<std::string> changed = PropertyChangesWhileIdle(3000);
  EXPECT_TRUE(changed.empty()) << changed.size() << " changes: " << Joined(changed);
}

namespace {

// Stands in for the waybill-number pool, the last item of the 订  单 menu: a green tab.
class CDisplayLastItemWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"TradeLogisticsMgr", "CDisplayLastItemWindow", L"display/cargo.html",
                                           L"物流单号管理", 800, 600, 0x12000000, 0x52000000, 0};
    return r;
  }
};

// The view's box of the element in the view's coordinates, "" when it has none.
std::string ViewBox(win::HWND h, const element& e) {
  std::string out;
  qvdisplay::RunViewScript(h,
                           "(e => { if (!e) return ''; const r = e.getBoundingClientRect(); return [r.left, r.top, "
                           "r.right, r.bottom].map(Math.round).join(','); })(document.querySelector('[data-uid=\"" +
                               std::to_string(e.uid()) + "\"]'))",
                           &out);
  return out;
}
win::RECT ParseBox(const std::string& text) {
  win::RECT r{};
  std::sscanf(text.c_str(), "%d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom);
  return r;
}

}  // namespace

// The 订  单 menu, taller than the main window: it stays inside the window (and so the
// screen's work area), scrolls, and its last item is reached and opens its window by
// the pointer and by the keyboard alike; items with a submenu show their arrow; and
// the tab under the menu keeps its look beside the menu while it is open.
TEST_F(DisplayXvfb, TheTallestMenuStaysOnTheScreenAndItsLastItemIsReached) {
  qvtest::WriteFileBytes(root_ / "display" / "cargo.html",
                         "<html><body style=\"background:#30a050;margin:0\"><button id=done>完成</button></body></html>");
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  ASSERT_TRUE(RegisterCoolPanelClass());
  const TakenWindowRegistration real = TakeWindowRegistrationForTest("TradeLogisticsMgr");
  RegisterWindowCreator("TradeLogisticsMgr", CDisplayLastItemWindow::Registration(),
                        &StandardWindowCreator<CDisplayLastItemWindow>, typeid(CDisplayLastItemWindow));
  RegisterWindowCreator("DisplayTabTwo", CDisplayTabTwoWindow::Registration(),
                        &StandardWindowCreator<CDisplayTabTwoWindow>, typeid(CDisplayTabTwoWindow));
  struct Restore {
    const TakenWindowRegistration& real;
    ~Restore() {
      UnregisterWindowCreatorForTest("TradeLogisticsMgr");
      RestoreWindowRegistrationForTest(real);
      UnregisterWindowCreatorForTest("DisplayTabTwo");
      BasicTools::SetCurrentUser(CurrentUserRecord{});
      if (CMainWindow* m = CMainWindow::Instance()) win::DestroyWindow(m->hwnd());
      win::MSG msg;
      while (win::PeekMessageW(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE)) {
      }
    }
  } restore{real};
  CurrentUserRecord admin;
  admin.UID = 1;
  admin.GroupIds = L"0";
  BasicTools::SetCurrentUser(admin);

  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  win::HWND mh = main->hwnd();
  // a window lower than the menu is long, as on a laptop's screen
  win::ShowWindow(mh, win::SW_RESTORE);
  win::SetWindowPos(mh, nullptr, 20, 20, 900, 560, win::SWP_NOZORDER);
  const element trade = main->root().find_first(L"#li_trade"), menu = trade.find_first(L":root > menu");
  const element last = main->root().find_first(L"#li_m_trade_logistics_mgr");
  ASSERT_TRUE(trade && menu && last);

  // a tab of its own under the menu, green
  qvtest::WriteFileBytes(root_ / "display" / "tab_two.html",
                         "<html><body style=\"background:#30a050;margin:0\">第二页</body></html>");
  ASSERT_TRUE(CMainWindow::OpenTab("TradeLogisticsMgr", main, L"TradeLogisticsMgr", L"物流单号管理"));
  ASSERT_TRUE(CMainWindow::OpenTab("DisplayTabTwo", main, L"two", L"第二页"));
  const element panel = main->root().find_first(L"#tab_panels > [name=\"two\"] widget");
  ASSERT_TRUE(panel);
  win::RECT panelAt{};
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        qvview::Pump();
        qvdisplay::Flush(true);
        panelAt = ScreenRect(mh, panel);
        return ScreenShare(panelAt, 0x30, 0xa0, 0x50) > 0.95;
      },
      kWait));

  auto openMenu = [&] {
    return ClickUntil(mh, trade, [&] {
      qvview::Pump();
      return menu.get_state(htmlayout::STATE_POPUP) != 0 && !ViewBox(mh, last).empty();
    });
  };
  ASSERT_TRUE(openMenu());
  Settle();
  // inside the window's view, the view inside the work area, and the rest scrolls
  std::string fit;
  qvdisplay::RunViewScript(mh,
                           "(m => { const r = m.getBoundingClientRect(); return [Math.round(r.bottom), innerHeight, "
                           "m.scrollHeight > m.clientHeight + 2 ? 1 : 0].join(','); })(document.querySelector("
                           "'[data-uid=\"" + std::to_string(menu.uid()) + "\"]'))",
                           &fit);
  int bottom = 0, height = 0, scrolls = 0;
  ASSERT_EQ(std::sscanf(fit.c_str(), "%d,%d,%d", &bottom, &height, &scrolls), 3) << fit;
  EXPECT_LE(bottom, height) << "the menu runs past its window";
  EXPECT_EQ(scrolls, 1) << "the menu fits: nothing here to scroll";
  win::RECT mainAt{};
  win::GetWindowRect(mh, &mainAt);
  const win::RECT work = win::GetDisplayConfig().workArea;
  EXPECT_LE(mainAt.bottom, work.bottom);
  // the submenu items show their arrow, the others none
  for (const wchar_t* sel : {L"#li_trade_qh", L"#li_trade_history", L"#li_m_tradesearch"}) {
    std::string arrow;
    qvdisplay::RunViewScript(mh,
                             "getComputedStyle(document.querySelector('[data-uid=\"" +
                                 std::to_string(main->root().find_first(sel).uid()) + "\"]'),'::after').content",
                             &arrow);
    EXPECT_EQ(arrow.find("\u25B8") != std::string::npos, std::wcscmp(sel, L"#li_m_tradesearch") != 0)
        << qv::WideToUtf8(sel) << " " << arrow;
  }
  // the tab keeps its look beside the menu
  const win::RECT menuAt = ParseBox(ViewBox(mh, menu));
  const win::RECT rootAt = ScreenRect(mh, main->root());
  win::RECT beside{rootAt.left + menuAt.right + 8, panelAt.top + 4, panelAt.right - 4, panelAt.bottom - 4};
  ASSERT_GT(beside.right - beside.left, 40);
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return ScreenShare(beside, 0x30, 0xa0, 0x50) > 0.95; }, 3000))
      << "green beside the open menu " << ScreenShare(beside, 0x30, 0xa0, 0x50);
  win::RECT under{rootAt.left + menuAt.left + 4, std::max(panelAt.top, rootAt.top + menuAt.top) + 4,
                  rootAt.left + menuAt.right - 4, std::min<int>(panelAt.bottom, rootAt.top + menuAt.bottom) - 4};
  EXPECT_LT(ScreenShare(under, 0x30, 0xa0, 0x50), 0.05) << "the tab covers the menu";

  // the pointer: the wheel over the menu scrolls its last item into view, a click opens it
  win::RECT lastAt{};
  bool inView = false;
  const win::RECT box = ParseBox(ViewBox(mh, menu));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", Mid(rootAt.left + box.left, rootAt.left + box.right),
                   Mid(rootAt.top + box.top, rootAt.top + box.bottom)}));
  for (int i = 0; i < 30 && !inView; ++i) {
    lastAt = ParseBox(ViewBox(mh, last));
    inView = lastAt.bottom <= box.bottom && lastAt.top >= box.top && lastAt.bottom > lastAt.top;
    if (!inView) {
      ASSERT_TRUE(Xdo({"click", "5"}));
    }
  }
  ASSERT_TRUE(inView) << "the wheel never brings the last item into view";
  ASSERT_TRUE(Xdo({"mousemove", "--sync", Mid(rootAt.left + lastAt.left, rootAt.left + lastAt.right),
                   Mid(rootAt.top + lastAt.top, rootAt.top + lastAt.bottom), "click", "1"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeLogisticsMgr" && !menu.get_state(htmlayout::STATE_POPUP);
      },
      kWait))
      << "the last item's window is not the tab shown";

  // the keyboard: Up from the open menu's start is its last item, shown, and Return opens it
  ASSERT_TRUE(CMainWindow::OpenTab("DisplayTabTwo", main, L"two", L"第二页"));
  ASSERT_TRUE(openMenu());
  ASSERT_TRUE(Xdo({"key", "--delay", "40", "Up"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return last.get_state(htmlayout::STATE_CURRENT) != 0; }, kWait));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        const win::RECT at = ParseBox(ViewBox(mh, last)), box = ParseBox(ViewBox(mh, menu));
        return at.bottom <= box.bottom && at.top >= box.top && at.bottom > at.top;
      },
      kWait))
      << "the item the keyboard is on is out of view";
  ASSERT_TRUE(Xdo({"key", "--delay", "40", "Return"}));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeLogisticsMgr" && !menu.get_state(htmlayout::STATE_POPUP);
      },
      kWait))
      << "Return on the last item";
}

// ---- the login window against the test peer on loopback ----

namespace {

std::vector<std::string> g_loginOpened;

// Stands in for the main window the login opens.
class CDisplayMainStandIn : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"main", "CDisplayMainStandIn", L"display/child.html", L"主窗口", 300, 200,
                                           0x90C80000, 0x90C80000, 0};
    return r;
  }
  void OnCreate(void*) override { g_loginOpened.push_back("main"); }
};

// Typed as a user does: a wrong password is refused with the server's message, the
// field is then selected, so the right password typed next replaces it and logs in.
TEST_F(DisplayXvfb, LoginRefusesAWrongPasswordThenTakesTheRightOne) {
  qvtest::LoginPeer server;
  server.Start({{9, "用户名或密码错误"}});
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  RegisterWindowCreator("main", CDisplayMainStandIn::Registration(), &StandardWindowCreator<CDisplayMainStandIn>,
                        typeid(CDisplayMainStandIn));
  g_loginOpened.clear();
  struct Restore {
    ~Restore() {
      RegisterWindowCreator("main", CMainWindow::Registration(), &StandardWindowCreator<CMainWindow>,
                            typeid(CMainWindow));
      CloseLocalConfigDb();
    }
  } restore;
  OpenLocalConfigDb("sqlite3://db=" + (root_ / "config.qvx").string());
  for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"LoginUser", "zhang"}, {"svr_host", "127.0.0.1"}, {"svr_port", std::to_string(server.peer->port())}})
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);

  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "LoginWindow", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  win::HWND h = w->hwnd();
  element pwd = w->root().find_first(L"#txt_password"), login = w->root().find_first(L"#btn_login");
  ASSERT_TRUE(pwd && login);
  win::RECT pwdRc = ScreenRect(h, pwd), loginRc = ScreenRect(h, login);
  ASSERT_GT(pwdRc.right, pwdRc.left);
  // the login window sits idle without touching its properties
  LetWindowsSettle();
  std::vector<std::string> changed = PropertyChangesWhileIdle(3000);
  EXPECT_TRUE(changed.empty()) << changed.size() << " changes: " << Joined(changed);
  // Measured again: a busy window manager may have placed the window only meanwhile.
  pwdRc = ScreenRect(h, pwd);
  loginRc = ScreenRect(h, login);

  ASSERT_TRUE(ClickToType(h, pwd, pwdRc, g_x.HasWindowManager()));
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "wrong"}));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(pwd) == L"wrong"; }, kWait));
  BoxAnswerer answerer;
  OnLoop([&] { return answerer.Step(); });
  ASSERT_TRUE(ClickAt(loginRc));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return answerer.sent > 0 && !g_step; }, kWait)) << "no box";
  g_step = nullptr;
  if (answerer.last > 0) Reap(answerer.last);
  EXPECT_NE(answerer.said.find("用户名或密码错误"), std::string::npos) << answerer.said;
  EXPECT_EQ(server.peer->Connections().at(0).logins.at(0).password, "wrong");
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return w->root().document()->focus() == pwd && htmlayout::ctl::WholeTextSelected(pwd); }, kWait))
      << "the refused password is not selected for the next try";

  // typing replaces the selected password, in the engine and in the view alike
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "pw"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return htmlayout::ctl::EditText(pwd) == L"pw"; }, kWait))
      << qv::WideToUtf8(htmlayout::ctl::EditText(pwd));
  std::string shown;
  qvdisplay::RunViewScript(h, "document.querySelector('[data-uid=\"" + std::to_string(pwd.uid()) + "\"]').value",
                           &shown);
  EXPECT_EQ(shown, "pw");
  // a peer that takes the login now (each connection's answers start over)
  server.Start({});
  SetCtrlTextUtf8(w, "#txt_port", std::to_string(server.peer->port()));
  ASSERT_TRUE(ClickAt(loginRc));
  // the main window opens and the login window goes
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !g_loginOpened.empty() && !win::IsWindow(h); }, kWait));
  EXPECT_EQ(server.peer->Connections().at(0).logins.at(0).password, "pw");
}

// A view of outside pages over a page element reports the top frame's finished page,
// its body's text and the session it loaded in; a frame inside it reports nothing.
TEST_F(DisplayXvfb, AuthViewReportsTheTopFramesFinishedPagesWithTheirSession) {
  qvtest::HttpTestServer peer;
  peer.ServeFile("code.html",
                 "<html><body><p>\xe6\x8e\x88\xe6\x9d\x83\xe7\xa0\x81(note)\xef\xbc\x9a ABC123</p>"
                 "<iframe src=\"/file/frame.html\"></iframe></body></html>",
                 "text/html; charset=utf-8");
  peer.ServeFile("frame.html", "<html><body>FRAME1</body></html>", "text/html; charset=utf-8");
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "DisplayMain", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  struct Page {
    std::string uri, text;
    int session;
  };
  std::vector<Page> pages;
  const int view = qvdisplay::CreateAuthView(w->hwnd(), w->root().find_first(L"body"),
                                             [&](const std::string& uri, const std::string& text, int session) {
                                               pages.push_back({uri, text, session});
                                             });
  ASSERT_GT(view, 0);
  qvdisplay::AuthViewNavigate(view, peer.Url("/file/code.html"));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return !pages.empty(); }, kWait)) << "no page finished";
  EXPECT_EQ(pages[0].uri, peer.Url("/file/code.html"));
  EXPECT_NE(pages[0].text.find("ABC123"), std::string::npos) << pages[0].text;
  EXPECT_EQ(pages[0].text.find("FRAME1"), std::string::npos) << pages[0].text;
  EXPECT_EQ(pages[0].session, 0);

  // A report of the first page's frame would come before the next page's: the second
  // report is the new session's page.
  qvdisplay::AuthViewNewSession(view);
  qvdisplay::AuthViewNavigate(view, peer.Url("/file/code.html"));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return pages.back().session == 1; }, kWait)) << "no page finished";
  ASSERT_EQ(pages.size(), 2u) << "the frame's load was reported";
  EXPECT_EQ(pages[1].uri, peer.Url("/file/code.html"));
  // A destroyed view loads nothing: a view made after it reports its own page alone.
  qvdisplay::DestroyAuthView(view);
  qvdisplay::AuthViewNavigate(view, peer.Url("/file/code.html"));
  std::vector<std::string> later;
  const int next = qvdisplay::CreateAuthView(w->hwnd(), w->root().find_first(L"body"),
                                             [&](const std::string& uri, const std::string&, int) {
                                               later.push_back(uri);
                                             });
  ASSERT_GT(next, 0);
  qvdisplay::AuthViewNavigate(next, peer.Url("/file/code.html"));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !later.empty(); }, kWait)) << "the next view finished no page";
  EXPECT_EQ(pages.size(), 2u) << "the destroyed view loaded";
  qvdisplay::DestroyAuthView(next);
}

}  // namespace
