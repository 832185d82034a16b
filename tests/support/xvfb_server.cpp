#include "support/xvfb_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/display/gtk_internal.h"
#include "platform/win/headless.h"
#include "platform/win/win.h"

// Last: the X headers define short macro names.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

extern char** environ;

namespace qvtest {

pid_t SpawnProgram(const std::vector<std::string>& argv, int fd3) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (fd3 >= 0) posix_spawn_file_actions_adddup2(&fa, fd3, 3);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0].c_str(), &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// Xvfb picks a free display itself and writes its number to fd 3.
bool XvfbServer::Start() {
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

void XvfbServer::Stop() {
  for (pid_t* p : {&wmPid_, &pid_}) {
    if (*p > 0) {
      kill(*p, SIGTERM);
      waitpid(*p, nullptr, 0);
    }
    *p = -1;
  }
}

std::vector<unsigned long> ShownXWindows() {
  std::vector<unsigned long> out;
  for (win::HWND t : win::GetThreadTopLevelWindows())
    if (GtkWindow* gw = qvdisplay::gtk::WindowOf(t))
      if (GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(gw)))
        if (gtk_widget_get_mapped(GTK_WIDGET(gw))) out.push_back(gdk_x11_window_get_xid(g));
  return out;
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
