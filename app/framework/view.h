#pragma once
// The window half of the HTML engine as the framework uses it: one document per
// window, the engine's notifications (resource requests, controls, behaviors),
// and the pumping of posted events and element timers from the window's own
// message loop. Events themselves are the engine's (platform/htmlayout/events.h).
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace qvview {

using htmlayout::dom::element;

// Engine notifications 0xB00 + n.
enum : unsigned {
  HLN_CREATE_CONTROL = 0xB00,
  HLN_LOAD_DATA = 0xB01,
  HLN_CONTROL_CREATED = 0xB02,
  HLN_DATA_LOADED = 0xB03,
  HLN_DOCUMENT_COMPLETE = 0xB04,
  HLN_DESTROY_CONTROL = 0xB06,
  HLN_ATTACH_BEHAVIOR = 0xB07,
  HLN_DIALOG_CLOSE_RQ = 0xB09,
  HLN_DOCUMENT_LOADED = 0xB0A,
  HLN_DIALOG_CREATED = 0xB0F,
};

struct NMHL_LOAD_DATA {
  win::HWND hwnd = nullptr;
  std::wstring uri;
  std::string* out = nullptr;  // filled through DataReady
  bool delivered = false;
};
struct NMHL_ATTACH_BEHAVIOR {
  element he;
  std::string behaviorName;
  htmlayout::event_handler* elementProc = nullptr;  // set by the handler
};
struct NMHL_CREATE_CONTROL {
  element he;
  win::HWND outControlHwnd = nullptr;
};

class notification_handler {
 public:
  virtual ~notification_handler() = default;
  virtual win::LRESULT on_notification(unsigned code, void* params) = 0;
};

// ---- views ----
bool CreateView(win::HWND hwnd);
// The document goes once the current dispatch has unwound (the next Pump).
void DestroyView(win::HWND hwnd);
bool HasView(win::HWND hwnd);
htmlayout::Document* GetViewDocument(win::HWND hwnd);
win::HWND GetViewWindow(const element& he);
void SetCallback(win::HWND hwnd, notification_handler* handler);
// Engine options; only recorded headless.
void SetOption(win::HWND hwnd, unsigned option, unsigned value);
unsigned GetOption(win::HWND hwnd, unsigned option);
// The engine's own message handling: element timers and view size; true when handled.
bool ProcND(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT* result);
// Loads a page from bytes; resources it names are asked for through HLN_LOAD_DATA.
bool LoadHtmlEx(win::HWND hwnd, const std::string& bytes, const std::wstring& baseUrl);
// Hands requested bytes over inside HLN_LOAD_DATA.
void DataReady(NMHL_LOAD_DATA* request, const char* data, std::size_t size);
element GetRootElement(win::HWND hwnd);
// Minimum sizes of the laid-out page. Headless pages report what the root element's
// "min-width"/"min-height" styles ask in pixels, 0 otherwise.
int GetMinWidth(win::HWND hwnd);
int GetMinHeight(win::HWND hwnd, int width);

bool WindowAttachEventHandler(win::HWND hwnd, htmlayout::event_handler* h);
void WindowDetachEventHandler(win::HWND hwnd, htmlayout::event_handler* h);

// Delivers posted events of every view, reschedules element timers and frees
// destroyed views. The message loops call it after each message.
void Pump();
// Held by a modal loop: a handler of some page is still running below it, and its
// page may be the one whose window the loop sees destroyed. The loop's Pump frees
// only the destroyed views made since it began; older ones wait for an outer loop.
struct NestedLoop {
  NestedLoop();
  ~NestedLoop();
  NestedLoop(const NestedLoop&) = delete;
  NestedLoop& operator=(const NestedLoop&) = delete;
};
// Held by the window procedure of the views' windows, and by a page's calls into its
// window, while they run: a handler of the window's page may be on the stack below a
// window it destroys.
struct WindowProcedure {
  WindowProcedure();
  ~WindowProcedure();
  WindowProcedure(const WindowProcedure&) = delete;
  WindowProcedure& operator=(const WindowProcedure&) = delete;
};
// Destroyed views not freed yet (tests).
size_t PendingDeadViewsForTest();

// A script call of method `name` on `he`; true when a handler answered.
bool CallScriptMethod(const element& he, const std::string& name, const std::vector<json::value>& args,
                      json::value* result);

// Frees every view (test isolation).
void ResetViewsForTest();

}  // namespace qvview
