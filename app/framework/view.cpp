#include "app/framework/view.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/display.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/handler_running.h"
#include "platform/win/clock.h"

namespace qvview {
namespace {

// Window timer that drives the page's element timers.
constexpr win::UINT_PTR kElementTimerId = 0x7FFFFF01;

struct View {
  win::HWND hwnd = nullptr;
  std::unique_ptr<htmlayout::Document> doc;
  notification_handler* notify = nullptr;
  std::map<unsigned, unsigned> options;
  long long scheduled = -1;  // delay the element timer was last set for
  // Child windows standing for widgets (embedded windows, hosted controls), by the
  // widget's uid: placed over the widget's box, shown only while it is.
  struct Control {
    win::HWND hwnd = nullptr;
    win::RECT placed{-1, -1, -1, -1};
    bool shown = false;
  };
  std::map<unsigned, Control> controls;
  std::uint64_t born = 0;  // serial at creation, against the modal loops' starts
};

struct Views {
  std::map<win::HWND, std::unique_ptr<View>> live;
  std::vector<std::unique_ptr<View>> dead;
};

Views& All() {
  static Views v;
  return v;
}

// Window procedures and the page's calls into its window under way: a page they may be
// walking is not freed before they return.
int g_delivering = 0;  // WindowProcedure
// Whether no delivery, Pump or modal loop is under way (below).
bool QuietForDeadViews();

// Views and modal loops take serials from one counter: a view made after a loop began
// cannot be under any handler outside that loop.
std::uint64_t g_serial = 0;

View* Find(win::HWND hwnd) {
  auto it = All().live.find(hwnd);
  return it == All().live.end() ? nullptr : it->second.get();
}

View* FindByDocument(const htmlayout::Document* d) {
  if (!d) return nullptr;
  for (auto& [h, v] : All().live)
    if (v->doc.get() == d) return v.get();
  return nullptr;
}

int PixelsOf(const std::wstring& s) {
  if (s.empty()) return 0;
  wchar_t* end = nullptr;
  long n = std::wcstol(s.c_str(), &end, 10);
  if (end == s.c_str() || n < 0) return 0;
  std::wstring unit(end);
  if (!unit.empty() && unit != L"px") return 0;
  return static_cast<int>(std::min<long>(n, 100000));
}

void ScheduleTimers(View* v) {
  long long delay = v->doc->NextTimerDelay();
  if (delay == v->scheduled) return;
  v->scheduled = delay;
  if (delay < 0)
    win::KillTimer(v->hwnd, kElementTimerId);
  else
    win::SetTimer(v->hwnd, kElementTimerId, static_cast<win::UINT>(std::min<long long>(delay, 0x7FFFFFFF)),
                  nullptr);
}

// The engine keeps the windows of its widgets on their boxes: at the widget's place
// and size, hidden while the widget is not shown (a tab not selected), and destroyed
// with the widget. Only what changed is sent, so an idle page moves nothing.
void PlaceControls(View* v) {
  for (auto it = v->controls.begin(); it != v->controls.end();) {
    View::Control& c = it->second;
    if (!win::IsWindow(c.hwnd)) {
      it = v->controls.erase(it);
      continue;
    }
    htmlayout::dom::element e = v->doc->GetElementByUID(it->first);
    if (!e || !e.is_connected()) {
      win::HWND gone = c.hwnd;
      it = v->controls.erase(it);
      win::DestroyWindow(gone);
      continue;
    }
    ++it;
    bool visible = e.is_visible();
    if (visible) {
      htmlayout::Rect r = e.get_box(htmlayout::CONTENT_BOX, htmlayout::VIEW_COORDS);
      win::RECT rc{r.left, r.top, std::max(r.left, r.right), std::max(r.top, r.bottom)};
      if (!(rc == c.placed)) {
        c.placed = rc;
        win::SetWindowPos(c.hwnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                          win::SWP_NOZORDER | win::SWP_NOACTIVATE);
      }
    }
    if (visible != c.shown) {
      c.shown = visible;
      win::ShowWindow(c.hwnd, visible ? win::SW_SHOWNA : win::SW_HIDE);
    }
  }
}

}  // namespace

bool CreateView(win::HWND hwnd) {
  if (!hwnd) return false;
  auto v = std::make_unique<View>();
  v->hwnd = hwnd;
  v->born = ++g_serial;
  View* raw = v.get();
  v->doc = std::make_unique<htmlayout::Document>([raw](const std::wstring& url, std::string& bytes) {
    const WindowProcedure delivering;
    if (!raw->notify) return false;
    NMHL_LOAD_DATA rq;
    rq.hwnd = raw->hwnd;
    rq.uri = url;
    rq.out = &bytes;
    raw->notify->on_notification(HLN_LOAD_DATA, &rq);
    return rq.delivered;
  });
  v->doc->SetClock([] { return static_cast<std::uint64_t>(win::GetClock().NowMs()); });
  win::RECT rc;
  if (win::GetClientRect(hwnd, &rc)) v->doc->SetViewSize(rc.right - rc.left, rc.bottom - rc.top);
  v->doc->SetOwningBehaviorResolver(
      [raw](const std::string& name, element he, bool* owned) -> htmlayout::event_handler* {
        const WindowProcedure delivering;
        if (raw->notify) {
          NMHL_ATTACH_BEHAVIOR rq;
          rq.he = he;
          rq.behaviorName = name;
          raw->notify->on_notification(HLN_ATTACH_BEHAVIOR, &rq);
          if (rq.elementProc) return rq.elementProc;  // the window's own
        }
        htmlayout::behavior* b = htmlayout::behavior::find(name);
        htmlayout::event_handler* h = b ? b->attach_to(he) : nullptr;
        // a factory's handler made for this element goes with it
        *owned = h && h != b;
        return h;
      });
  // Widgets the engine cannot draw itself (embedded windows, hosted controls) are
  // the window's to create as they enter the page.
  v->doc->SetCreateControlCallback([raw](const element& he) {
    const WindowProcedure delivering;
    if (!raw->notify) return;
    NMHL_CREATE_CONTROL rq;
    rq.he = he;
    raw->notify->on_notification(HLN_CREATE_CONTROL, &rq);
    if (rq.outControlHwnd) raw->controls[he.uid()] = View::Control{rq.outControlHwnd};
  });
  qvdisplay::AttachDocument(hwnd, v->doc.get());
  All().live[hwnd] = std::move(v);
  return true;
}

void DestroyView(win::HWND hwnd) {
  auto it = All().live.find(hwnd);
  if (it == All().live.end()) return;
  qvdisplay::DetachDocument(hwnd);
  it->second->notify = nullptr;
  All().dead.push_back(std::move(it->second));
  All().live.erase(it);
  // A window destroyed by a caller outside every delivery (its own WM_NCDESTROY
  // aside) leaves nothing that still walks a page: a program that closes windows
  // without a message loop would otherwise keep every page it closed.
  if (!QuietForDeadViews()) return;
  std::vector<std::unique_ptr<View>> gone;  // taken out first: a page's detach may close windows
  gone.swap(All().dead);
}

bool HasView(win::HWND hwnd) {
  return Find(hwnd) != nullptr;
}

htmlayout::Document* GetViewDocument(win::HWND hwnd) {
  View* v = Find(hwnd);
  return v ? v->doc.get() : nullptr;
}

win::HWND GetViewWindow(const element& he) {
  View* v = he ? FindByDocument(he.document()) : nullptr;
  return v ? v->hwnd : nullptr;
}

void SetCallback(win::HWND hwnd, notification_handler* handler) {
  if (View* v = Find(hwnd)) v->notify = handler;
}

void SetOption(win::HWND hwnd, unsigned option, unsigned value) {
  if (View* v = Find(hwnd)) v->options[option] = value;
}

unsigned GetOption(win::HWND hwnd, unsigned option) {
  View* v = Find(hwnd);
  if (!v) return 0;
  auto it = v->options.find(option);
  return it == v->options.end() ? 0 : it->second;
}

bool ProcND(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT* result) {
  View* v = Find(hwnd);
  if (!v) return false;
  if (msg == win::WM_TIMER && wParam == kElementTimerId) {
    v->scheduled = -2;  // forces a new schedule
    v->doc->DoTimers();
    if (Find(hwnd) == v) ScheduleTimers(v);
    *result = 0;
    return true;
  }
  if (msg == win::WM_SIZE)
    v->doc->SetViewSize(win::LOWORD(static_cast<std::uintptr_t>(lParam)),
                        win::HIWORD(static_cast<std::uintptr_t>(lParam)));
  return false;
}

bool LoadHtmlEx(win::HWND hwnd, const std::string& bytes, const std::wstring& baseUrl) {
  View* v = Find(hwnd);
  if (!v) return false;
  v->doc->LoadHtml(bytes, baseUrl);
  if (!v->doc->root()) return false;
  // the view lays the page out while the window reads what fills it
  qvdisplay::SendPageEarly(hwnd);
  if (v->notify) v->notify->on_notification(HLN_DOCUMENT_COMPLETE, nullptr);
  return true;
}

void DataReady(NMHL_LOAD_DATA* request, const char* data, std::size_t size) {
  if (!request || !request->out) return;
  request->out->assign(data, size);
  request->delivered = true;
}

element GetRootElement(win::HWND hwnd) {
  View* v = Find(hwnd);
  return v ? v->doc->root() : element();
}

int GetMinWidth(win::HWND hwnd) {
  element r = GetRootElement(hwnd);
  return r ? PixelsOf(r.get_style_attribute(L"min-width")) : 0;
}

int GetMinHeight(win::HWND hwnd, int) {
  element r = GetRootElement(hwnd);
  return r ? PixelsOf(r.get_style_attribute(L"min-height")) : 0;
}

bool WindowAttachEventHandler(win::HWND hwnd, htmlayout::event_handler* h) {
  View* v = Find(hwnd);
  if (!v || !h) return false;
  v->doc->AttachWindowEventHandler(h);
  return true;
}

void WindowDetachEventHandler(win::HWND hwnd, htmlayout::event_handler* h) {
  if (View* v = Find(hwnd)) v->doc->DetachWindowEventHandler(h);
}

namespace {
int g_pumping = 0;
struct LoopStart {
  std::uint64_t serial;
  int pumping;  // Pump depth when the loop began
};
std::vector<LoopStart> g_loops;

bool QuietForDeadViews() {
  return g_delivering <= 1 && g_pumping == 0 && g_loops.empty() && !htmlayout::HandlerRunning();
}

// Dead views no handler can still walk: at the outermost Pump of the innermost loop
// (or of no loop), those made since that loop began. Older ones wait for their own
// loop, as a handler outside it may be delivering to their page.
void FreeDeadViews() {
  const int base = g_loops.empty() ? 0 : g_loops.back().pumping;
  if (g_pumping != base + 1) return;
  auto& dead = All().dead;
  if (g_loops.empty()) {
    dead.clear();
    return;
  }
  const std::uint64_t since = g_loops.back().serial;
  std::erase_if(dead, [since](const std::unique_ptr<View>& v) { return v->born > since; });
}
}  // namespace

WindowProcedure::WindowProcedure() { ++g_delivering; }
WindowProcedure::~WindowProcedure() { --g_delivering; }

NestedLoop::NestedLoop() { g_loops.push_back({++g_serial, g_pumping}); }
NestedLoop::~NestedLoop() { g_loops.pop_back(); }

size_t PendingDeadViewsForTest() { return All().dead.size(); }

void Pump() {
  struct Depth {
    Depth() { ++g_pumping; }
    ~Depth() { --g_pumping; }
  } depth;
  std::vector<win::HWND> windows;
  for (auto& [h, v] : All().live) windows.push_back(h);
  for (win::HWND h : windows) {
    View* v = Find(h);
    if (v && v->doc->HasPostedEvents()) v->doc->DoPostedEvents();
    if ((v = Find(h)) != nullptr) ScheduleTimers(v);
    if ((v = Find(h)) != nullptr && !v->controls.empty()) PlaceControls(v);
  }
  FreeDeadViews();
}

bool CallScriptMethod(const element& he, const std::string& name, const std::vector<json::value>& args,
                      json::value* result) {
  if (!he) return false;
  return he.xcall(name.c_str(), args, result);
}

void ResetViewsForTest() {
  for (auto& [h, v] : All().live) qvdisplay::DetachDocument(h);
  All().live.clear();
  All().dead.clear();
}

}  // namespace qvview
