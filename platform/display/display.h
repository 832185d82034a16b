#pragma once
// The display back-end: with a display, each top-level window of the window system
// is a real window whose web view shows its engine document, and what the user does
// there goes back into the engine as simulated input. Without one (or with
// QV_DISPLAY=headless) every call here does nothing and the program runs headless.
// Nothing here knows the application; the view layer says which document belongs to
// which window.
#include <functional>
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace qvdisplay {

enum class Choice {
  Auto,     // a display when DISPLAY or WAYLAND_DISPLAY is set and the toolkit starts
  Display,  // the same, ignoring QV_DISPLAY (a test that asks for real windows)
};

// On the UI thread. True when windows are shown from now on.
bool Start(Choice choice = Choice::Auto);
// Releases every window, handler, source and the web context made since Start; the
// library may be unloaded afterwards.
void Stop();
bool Active();

// The view layer's half: the document shown in a window (null forgets it).
void AttachDocument(win::HWND hwnd, htmlayout::Document* doc);
void DetachDocument(win::HWND hwnd);
// A top-level window not shown yet whose page is loaded: its view starts on the page
// now, while the window goes on to fill it in, rather than once it is shown.
void SendPageEarly(win::HWND hwnd);

// Raises the window's top-level window above the program's other windows and gives it
// the keyboard, through the window manager when there is one: the window system's own
// activation moves nothing on the screen.
void Present(win::HWND hwnd);

// Brings every shown window up to date with its window and document now; with
// paint, also waits until the views have painted (the redraw-now flag).
void Flush(bool paint = false);

// Writes what the window's view shows as a PNG file; false headless or on failure.
bool SaveWindowSnapshot(win::HWND hwnd, const std::wstring& pngPath);

// For tests and benchmarks: where the element is shown, in screen pixels.
bool ElementScreenRect(win::HWND hwnd, const htmlayout::dom::element& e, win::RECT* rect);
// Runs the toolkit and the window system's queue of the calling thread until cond
// is true or timeoutMs passed (a wait with a limit, never an assertion on time).
bool RunUntil(const std::function<bool()>& cond, int timeoutMs);
// Number of frames the views reported painted since Start.
unsigned long PaintedFrames();
// Runs a script in the window's view and waits for its result as text (benchmarks).
bool RunViewScript(win::HWND hwnd, const std::string& script, std::string* result);
// How many views of closed windows are kept for the next ones (default 0: none).
void SetViewPoolSize(int size);
// For tests and benchmarks: windows' views made since Start and not yet finalized
// (the spare and the pooled ones among them).
int LiveViews();

// A web view of outside pages inside a window, over the box of a page element: the
// shop authorisation's platform pages. It runs no script of the program and none
// reaches the program; each session has its own cookies and storage, kept in memory
// only. When the top frame finishes loading, the callback gets its address, the
// body's innerText (UTF-8) and the session it loaded in (0 first, then counted by
// AuthViewNewSession). 0 when there is no display.
using AuthViewPageFn = std::function<void(const std::string& uri, const std::string& text, int session)>;
int CreateAuthView(win::HWND hwnd, const htmlayout::dom::element& place, AuthViewPageFn onFinished);
void AuthViewNavigate(int view, const std::string& url);
// Drops the view's cookies and storage: the next page starts logged out.
void AuthViewNewSession(int view);
// The callback is never called again, not even for a page that is loading.
void DestroyAuthView(int view);

}  // namespace qvdisplay
