#pragma once
// A private X server for tests that show real windows: Xvfb on a free display and,
// when QV_XVFB_WM names one ("openbox"), that window manager on it, so windows get
// frames, stacking and focus rules and hints are answered as on a desktop.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace qvtest {

// Starts a program found on PATH; its fd 3 is `fd3` when given. -1 on failure.
pid_t SpawnProgram(const std::vector<std::string>& argv, int fd3 = -1);

// The argv of an xdotool run of `args`. "mousemove --sync X Y" onto the spot where
// the pointer already is waits about 15 s for a motion that never comes once a
// window is under it, so each such move is led by a one-pixel step beside it.
std::vector<std::string> XdotoolArgv(const std::vector<std::string>& args);

class XvfbServer {
 public:
  // Sets DISPLAY for the process; false when the server or the window manager
  // asked for did not come up.
  bool Start();
  // The screen's size and depth before Start ("1366x768x24").
  void SetScreen(const std::string& screen) { screen_ = screen; }
  void Stop();
  const std::string& display() const { return display_; }
  bool HasWindowManager() const { return wmPid_ > 0; }

 private:
  bool StartWindowManager(const std::string& name);
  pid_t pid_ = -1, wmPid_ = -1;
  std::string display_;
  std::string screen_ = "1280x900x24";
};

// A question to the screen's window manager, asked on a connection of its own: the
// manager takes its requests in turn, so once it has answered, what it had to say about
// the windows shown before (a place, a frame, a state) has been sent too. Without a
// window manager it is answered at once.
class WindowManagerPing {
 public:
  WindowManagerPing();
  ~WindowManagerPing();
  WindowManagerPing(const WindowManagerPing&) = delete;
  WindowManagerPing& operator=(const WindowManagerPing&) = delete;
  // Polled, without blocking.
  bool Answered();

 private:
  void* dpy_ = nullptr;
  unsigned long window_ = 0;
  unsigned long extents_ = 0;
  bool answered_ = false;
};

// What the X server would give a click at a spot, asked on a connection of its own: a
// freshly shown window is mapped, placed and on top only once the server says so, which
// can come after the program and the window manager have answered everything asked.
class WindowAtPoint {
 public:
  WindowAtPoint();
  ~WindowAtPoint();
  WindowAtPoint(const WindowAtPoint&) = delete;
  WindowAtPoint& operator=(const WindowAtPoint&) = delete;
  // Whether the deepest mapped window at (x, y) is `xid` or lies inside it.
  bool Shows(unsigned long xid, int x, int y);
  // The mapped windows at (x, y) from the top-level down, for a failure's message:
  // each as its id, name and class, "override" for a window the manager does not place.
  std::string Describe(int x, int y);

 private:
  void* dpy_ = nullptr;
};

// The X window of the top-level window `h` lies in; 0 when it has none (yet).
unsigned long XWindowOf(win::HWND h);

// Waits until what a click just sent to `h`'s window has reached the program: the
// toolkit has taken it, and the window's view has answered a few scripts after it (it
// sends a release only once the press is acknowledged, and what a click does in the page
// reaches the program before the answer); sooner once `done` holds.
void ClickTaken(win::HWND h, const std::function<bool()>& done = {});

// A click that opens something (a menu), made by `click`, until `opened` holds. A
// loaded machine can lose a click (a press and a release that land while the view lays
// its page out again make no click), so it is made again, but only once the first is
// known lost: it was taken (ClickTaken) and what it opens still did not come within
// `graceMs`. False after three clicks.
bool ClickOpens(win::HWND h, const std::function<bool()>& click, const std::function<bool()>& opened, int graceMs,
                int waitMs);

// The X windows of the calling thread's shown top-level windows (mapped only).
std::vector<unsigned long> ShownXWindows();

// WebKit's web processes working for this process (started by it, or by a sandbox it
// started), as /proc shows them now.
std::vector<pid_t> WebProcesses();
// Resident memory of the process in KiB (VmRSS); 0 when it is gone.
long ResidentKb(pid_t pid);
// The pages those web processes hold, told by the program's load filter: each page maps
// its copy until the process lets the page go.
int WebPagesHeld();

// Runs `run` and returns the names of the properties of `windows` that changed
// meanwhile, as another client of the server sees them.
std::vector<std::string> PropertyChangesDuring(const std::string& display, const std::vector<unsigned long>& windows,
                                               const std::function<void()>& run);

}  // namespace qvtest
