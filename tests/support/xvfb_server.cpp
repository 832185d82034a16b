#include "support/xvfb_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/display/display.h"
#include "platform/display/gtk_internal.h"
#include "platform/win/headless.h"
#include "platform/win/win.h"

// Last: the X headers define short macro names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

extern char** environ;

namespace qvtest {

std::vector<std::string> XdotoolArgv(const std::vector<std::string>& args) {
  auto whole = [](const std::string& s, long* v) {
    char* end = nullptr;
    *v = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
  };
  std::vector<std::string> out{"xdotool"};
  for (std::size_t i = 0; i < args.size(); ++i) {
    long x = 0, y = 0;
    if (args[i] == "mousemove" && i + 3 < args.size() && args[i + 1] == "--sync" && whole(args[i + 2], &x) &&
        whole(args[i + 3], &y)) {
      out.insert(out.end(), {"mousemove", std::to_string(x > 0 ? x - 1 : x + 1), args[i + 3]});
    }
    out.push_back(args[i]);
  }
  return out;
}

// The screen's programs end with the test process, however it ends: one left behind by
// a crash would keep the test runner's output pipe open, and the runner would wait for
// it for ever instead of reporting the crash.
pid_t SpawnProgram(const std::vector<std::string>& argv, int fd3) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);  // the parent is gone already
    if (fd3 >= 0 && fd3 != 3) dup2(fd3, 3);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid > 0 ? pid : -1;
}

// The screen's programs and the views' processes run on the real clock: no case reads
// theirs, and the test clock's library, handed down through LD_PRELOAD, once deadlocked
// a view's process in its own lock (a script then waited for it past the case's time).
// This process keeps it: it was loaded at start.
static void KeepTestClockToThisProcess() {
  const char* preload = std::getenv("LD_PRELOAD");
  if (!preload) return;
  std::string kept, entry;
  const std::string all = std::string(preload) + ":";
  for (char c : all) {
    if (c != ':' && c != ' ') {
      entry += c;
      continue;
    }
    if (!entry.empty() && entry.find("libfaketime") == std::string::npos) kept += (kept.empty() ? "" : ":") + entry;
    entry.clear();
  }
  if (kept.empty())
    unsetenv("LD_PRELOAD");
  else
    setenv("LD_PRELOAD", kept.c_str(), 1);
}

// Xvfb picks a free display itself and writes its number to fd 3.
bool XvfbServer::Start() {
  KeepTestClockToThisProcess();
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_ = SpawnProgram({"Xvfb", "-displayfd", "3", "-screen", "0", screen_, "-nolisten", "tcp", "-noreset"},
                      fds[1]);
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return false;
  }
  std::string num;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') num += c;
  close(fds[0]);
  if (num.empty()) return false;
  display_ = ":" + num;
  setenv("DISPLAY", display_.c_str(), 1);
  const char* wm = std::getenv("QV_XVFB_WM");
  return !wm || !*wm || StartWindowManager(wm);
}

bool XvfbServer::StartWindowManager(const std::string& name) {
  std::vector<std::string> argv{name};
  if (name == "openbox") argv.push_back("--sm-disable");
  wmPid_ = SpawnProgram(argv);
  if (wmPid_ < 0) return false;
  Display* dpy = XOpenDisplay(display_.c_str());
  if (!dpy) return false;
  // the manager announces itself on the root window once it manages the screen
  Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
  bool up = false;
  for (int i = 0; i < 500 && !up; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, AnyPropertyType, &type, &format, &n,
                           &left, &data) == Success &&
        data) {
      up = n > 0;
      XFree(data);
    }
    if (!up) usleep(20000);
  }
  XCloseDisplay(dpy);
  return up;
}

namespace {
// Asked to end, then made to: a window manager was seen to outlive its SIGTERM, and the
// run then hung after its last case.
void EndProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}
}  // namespace

void XvfbServer::Stop() {
  for (pid_t* p : {&wmPid_, &pid_}) {
    if (*p > 0) EndProgram(*p);
    *p = -1;
  }
}

WindowManagerPing::WindowManagerPing() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    answered_ = true;
    return;
  }
  dpy_ = dpy;
  const Window root = DefaultRootWindow(dpy);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, left = 0;
  unsigned char* data = nullptr;
  const bool managed =
      XGetWindowProperty(dpy, root, XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, AnyPropertyType,
                         &type, &format, &n, &left, &data) == Success &&
      data && n > 0;
  if (data) XFree(data);
  if (!managed) {
    answered_ = true;
    return;
  }
  // a window of its own, never mapped, whose frame's size the manager is asked for: it
  // answers with a property on the window
  window_ = XCreateSimpleWindow(dpy, root, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(dpy, window_, PropertyChangeMask);
  extents_ = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window_;
  e.xclient.message_type = XInternAtom(dpy, "_NET_REQUEST_FRAME_EXTENTS", False);
  e.xclient.format = 32;
  XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(dpy);
}

WindowManagerPing::~WindowManagerPing() {
  if (!dpy_) return;
  Display* dpy = static_cast<Display*>(dpy_);
  if (window_) XDestroyWindow(dpy, window_);
  XCloseDisplay(dpy);
}

bool WindowManagerPing::Answered() {
  if (answered_ || !dpy_) return answered_;
  Display* dpy = static_cast<Display*>(dpy_);
  while (!answered_ && XPending(dpy)) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    answered_ = ev.type == PropertyNotify && ev.xproperty.atom == extents_;
  }
  return answered_;
}

WindowAtPoint::WindowAtPoint() : dpy_(XOpenDisplay(nullptr)) {}

WindowAtPoint::~WindowAtPoint() {
  if (dpy_) XCloseDisplay(static_cast<Display*>(dpy_));
}

bool WindowAtPoint::Shows(unsigned long xid, int x, int y) {
  if (!dpy_) return true;  // nothing to ask: the click decides
  Display* dpy = static_cast<Display*>(dpy_);
  const Window root = DefaultRootWindow(dpy);
  Window at = root;
  // down the stack of mapped windows at the spot: the manager's frame, then the client
  for (int depth = 0; depth < 32; ++depth) {
    Window child = None;
    int dx = 0, dy = 0;
    if (!XTranslateCoordinates(dpy, root, at, x, y, &dx, &dy, &child) || child == None) break;
    at = child;
    if (at == xid) return true;
  }
  return at == xid;
}

std::string WindowAtPoint::Describe(int x, int y) {
  if (!dpy_) return "no connection to the X server";
  Display* dpy = static_cast<Display*>(dpy_);
  const Window root = DefaultRootWindow(dpy);
  Window at = root;
  std::string out;
  for (int depth = 0; depth < 32; ++depth) {
    Window child = None;
    int dx = 0, dy = 0;
    if (!XTranslateCoordinates(dpy, root, at, x, y, &dx, &dy, &child) || child == None) break;
    at = child;
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(at));
    out += (out.empty() ? "" : " > ") + std::string(id);
    char* name = nullptr;
    if (XFetchName(dpy, at, &name) && name) {
      out += std::string(" \"") + name + "\"";
      XFree(name);
    }
    XClassHint hint{};
    if (XGetClassHint(dpy, at, &hint)) {
      if (hint.res_class) out += std::string(" (") + hint.res_class + ")";
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(dpy, at, &attrs) && attrs.override_redirect) out += " override";
  }
  return out.empty() ? "the root window" : out;
}

unsigned long XWindowOf(win::HWND h) {
  GtkWindow* gw = qvdisplay::gtk::WindowOf(win::GetAncestor(h, win::GA_ROOT));
  GdkWindow* g = gw ? gtk_widget_get_window(GTK_WIDGET(gw)) : nullptr;
  return g ? gdk_x11_window_get_xid(g) : 0;
}

void ClickTaken(win::HWND h, const std::function<bool()>& done) {
  qvdisplay::Flush(false);
  // an embedded window's page is shown by its top-level window's view
  win::HWND viewed = h;
  std::string answer;
  if (!qvdisplay::RunViewScript(viewed, "1", &answer)) viewed = win::GetAncestor(h, win::GA_ROOT);
  for (int i = 0; i < 4 && !(done && done()); ++i)
    if (!qvdisplay::RunViewScript(viewed, "1", &answer)) return;  // the click closed the window
}

bool ClickOpens(win::HWND h, const std::function<bool()>& click, const std::function<bool()>& opened, int graceMs,
                int waitMs) {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    if (!click()) return false;
    ClickTaken(h, opened);
    if (qvdisplay::RunUntil(opened, attempt < 3 ? graceMs : waitMs)) return true;
  }
  return false;
}

std::vector<unsigned long> ShownXWindows() {
  std::vector<unsigned long> out;
  for (win::HWND t : win::GetThreadTopLevelWindows())
    if (GtkWindow* gw = qvdisplay::gtk::WindowOf(t))
      if (GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw)))
        if (gtk_widget_get_mapped(GTK_WIDGET(gw))) out.push_back(gdk_x11_window_get_xid(g));
  return out;
}

std::vector<pid_t> WebProcesses() {
  struct Proc {
    pid_t parent = 0;
    std::string name;
  };
  std::map<pid_t, Proc> all;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string dir = entry.path().filename().string();
    if (dir.empty() || dir.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");  // a process may end meanwhile
    std::string stat;
    std::getline(in, stat);
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 > stat.size()) continue;
    Proc p;
    p.name = stat.substr(open + 1, close - open - 1);
    p.parent = static_cast<pid_t>(std::atoi(stat.c_str() + close + 4));  // after ") S "
    all[static_cast<pid_t>(std::atoi(dir.c_str()))] = p;
  }
  std::vector<pid_t> ours;
  for (const auto& [pid, p] : all) {
    if (p.name.rfind("WebKitWebProces", 0) != 0) continue;  // the kernel keeps 15 characters
    for (pid_t up = p.parent; up > 1 && all.count(up); up = all[up].parent)
      if (up == getpid()) {
        ours.push_back(pid);
        break;
      }
  }
  return ours;
}

long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

int WebPagesHeld() {
  int pages = 0;
  for (pid_t p : WebProcesses()) {
    std::ifstream maps("/proc/" + std::to_string(p) + "/maps");
    for (std::string line; std::getline(maps, line);)
      if (line.find("/ContentRuleList-") != std::string::npos) ++pages;
  }
  return pages;
}

std::vector<std::string> PropertyChangesDuring(const std::string& display, const std::vector<unsigned long>& windows,
                                               const std::function<void()>& run) {
  std::vector<std::string> changed;
  Display* dpy = XOpenDisplay(display.c_str());
  if (!dpy) return {"(no display)"};
  if (windows.empty()) changed.push_back("(no window)");
  for (unsigned long w : windows) XSelectInput(dpy, w, PropertyChangeMask);
  XSync(dpy, False);
  run();
  XSync(dpy, False);
  while (XPending(dpy)) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type != PropertyNotify) continue;
    char* name = XGetAtomName(dpy, ev.xproperty.atom);
    changed.push_back(name ? name : "?");
    if (name) XFree(name);
  }
  XCloseDisplay(dpy);
  return changed;
}

}  // namespace qvtest
