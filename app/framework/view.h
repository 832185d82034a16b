#pragma once
// The window half of the HTML engine as the framework uses it: one document per
// window, element event handlers, behavior events, script method calls and the
// engine's notifications. The engine's document half lives in platform/htmlayout;
// this layer binds a document to a window and dispatches events through it. When
// the engine gains its own event dispatch, these calls forward to it.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace qvview {

using htmlayout::dom::element;

// Event groups of element event handlers.
enum : unsigned {
  HANDLE_INITIALIZATION = 0x0000,
  HANDLE_MOUSE = 0x0001,
  HANDLE_KEY = 0x0002,
  HANDLE_FOCUS = 0x0004,
  HANDLE_TIMER = 0x0010,
  HANDLE_BEHAVIOR_EVENT = 0x0100,
  HANDLE_METHOD_CALL = 0x0200,
  HANDLE_EXCHANGE = 0x1000,
  HANDLE_ALL = 0xFFFF,
};

// Behavior event codes; application events start at 0x100.
enum : unsigned {
  BUTTON_CLICK = 0,
  BUTTON_PRESS = 1,
  BUTTON_STATE_CHANGED = 2,
  EDIT_VALUE_CHANGING = 3,
  EDIT_VALUE_CHANGED = 4,
  SELECT_SELECTION_CHANGED = 5,
  SELECT_STATE_CHANGED = 6,
  FIRST_APPLICATION_EVENT_CODE = 0x100,
};
// Bit of `cmd` while the event sinks from the root to the target.
inline constexpr unsigned SINKING = 0x8000;

struct BEHAVIOR_EVENT_PARAMS {
  unsigned cmd = 0;
  element heTarget;  // where the event arose
  element he;        // the element whose handler sees it now
  unsigned reason = 0;
};

// Method ids of HANDLE_METHOD_CALL.
inline constexpr unsigned XCALL = 0xFF;

struct METHOD_PARAMS {
  unsigned methodID = 0;
};
struct XCALL_PARAMS : METHOD_PARAMS {
  XCALL_PARAMS() { methodID = XCALL; }
  std::string method_name;
  std::vector<json::value> argv;
  json::value retval;
};

class event_handler {
public:
  virtual ~event_handler() = default;
  // True when the event is handled; dispatch then stops.
  virtual bool handle_event(const element& he, unsigned group, void* params) = 0;
};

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
  // Filled through DataReady.
  std::string* out = nullptr;
  bool delivered = false;
};
struct NMHL_ATTACH_BEHAVIOR {
  element he;
  std::string behaviorName;
  event_handler* elementProc = nullptr;
  unsigned elementEvents = 0;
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
void DestroyView(win::HWND hwnd);
bool HasView(win::HWND hwnd);
htmlayout::Document* GetViewDocument(win::HWND hwnd);
win::HWND GetViewWindow(const element& he);
void SetCallback(win::HWND hwnd, notification_handler* handler);
// Engine options; only recorded headless.
void SetOption(win::HWND hwnd, unsigned option, unsigned value);
unsigned GetOption(win::HWND hwnd, unsigned option);
// The engine's own message handling; headless it handles nothing.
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

// ---- handlers and events ----
bool AttachEventHandler(const element& he, event_handler* h, unsigned groups);
void DetachEventHandler(const element& he, event_handler* h);
bool WindowAttachEventHandler(win::HWND hwnd, event_handler* h, unsigned groups);
void WindowDetachEventHandler(win::HWND hwnd, event_handler* h);

// A behavior event raised at `target`: window handlers, then sinking from the root,
// then bubbling from the target to the root. True when a handler handled it.
bool SendEvent(const element& target, unsigned code, const element& source, unsigned reason);
// A script call of method `name` on `he`; true when a handler answered.
bool CallScriptMethod(const element& he, const std::string& name, const std::vector<json::value>& args,
                      json::value* result);
// The events a button click raises.
bool ClickElement(const element& he);

// Frees every view (test isolation).
void ResetViewsForTest();

}  // namespace qvview
