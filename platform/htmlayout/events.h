#pragma once
// Events of the headless engine: groups, codes, parameter records, handlers and the
// registry of named behaviors. Dispatch: sinking from the root to the target (command
// flagged SINKING), then bubbling from the target to the root; the first handler that
// returns true ends it. Method calls, timers, size and attach/detach notices go to the
// element's own handlers only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

namespace win {
struct HDC__;
using HDC = HDC__*;
}  // namespace win

namespace htmlayout {

enum EVENT_GROUPS : unsigned {
  HANDLE_INITIALIZATION = 0x0000,
  HANDLE_MOUSE = 0x0001,
  HANDLE_KEY = 0x0002,
  HANDLE_FOCUS = 0x0004,
  HANDLE_SCROLL = 0x0008,
  HANDLE_TIMER = 0x0010,
  HANDLE_SIZE = 0x0020,
  HANDLE_DRAW = 0x0040,
  HANDLE_BEHAVIOR_EVENT = 0x0100,
  HANDLE_METHOD_CALL = 0x0200,
  HANDLE_EXCHANGE = 0x1000,
  HANDLE_ALL = 0xFFFF,
};

// Flags that go together with an event code (`MOUSE_DOWN | SINKING`, a click with
// `CONTROL_KEY_PRESSED`) are plain numbers: the code and the flag are of two kinds.
inline constexpr unsigned BUBBLING = 0;
inline constexpr unsigned SINKING = 0x8000;

enum INITIALIZATION_EVENTS : unsigned { BEHAVIOR_DETACH = 0, BEHAVIOR_ATTACH = 1 };

enum MOUSE_EVENTS : unsigned {
  MOUSE_ENTER = 0,
  MOUSE_LEAVE = 1,
  MOUSE_MOVE = 2,
  MOUSE_UP = 3,
  MOUSE_DOWN = 4,
  MOUSE_DCLICK = 5,
  MOUSE_WHEEL = 6,
  DROP = 9,  // an element placed by a drag (page rules `-drag` / `-drop`), at the placed element
  MOUSE_CLICK = 0xFF,
};

enum MOUSE_BUTTONS : unsigned { MAIN_MOUSE_BUTTON = 1, PROP_MOUSE_BUTTON = 2, MIDDLE_MOUSE_BUTTON = 4 };
inline constexpr unsigned CONTROL_KEY_PRESSED = 1;
inline constexpr unsigned SHIFT_KEY_PRESSED = 2;
inline constexpr unsigned ALT_KEY_PRESSED = 4;
enum KEY_EVENTS : unsigned { KEY_DOWN = 0, KEY_UP = 1, KEY_CHAR = 2 };
enum FOCUS_EVENTS : unsigned { FOCUS_LOST = 0, FOCUS_GOT = 1 };
enum SCROLL_EVENTS : unsigned { SCROLL_STEP_PLUS = 2, SCROLL_STEP_MINUS = 3, SCROLL_POS = 6 };

// Virtual key codes used by the built-in controls and the sample behaviors.
enum KEY_CODES : unsigned {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_DELETE = 46,
  VK_F5 = 116,
};

enum BEHAVIOR_EVENTS : unsigned {
  BUTTON_CLICK = 0,
  BUTTON_PRESS = 1,
  BUTTON_STATE_CHANGED = 2,
  EDIT_VALUE_CHANGING = 3,
  EDIT_VALUE_CHANGED = 4,
  SELECT_SELECTION_CHANGED = 5,
  SELECT_STATE_CHANGED = 6,
  POPUP_REQUEST = 7,
  POPUP_READY = 8,
  POPUP_DISMISSED = 9,
  MENU_ITEM_ACTIVE = 0xA,
  MENU_ITEM_CLICK = 0xB,
  CONTEXT_MENU_REQUEST = 0x10,
  HYPERLINK_CLICK = 0x80,
  TABLE_HEADER_CLICK = 0x81,
  TABLE_ROW_CLICK = 0x82,
  TABLE_ROW_DBL_CLICK = 0x83,
  ELEMENT_COLLAPSED = 0x90,
  ELEMENT_EXPANDED = 0x91,
  ACTIVATE_CHILD = 0x92,
  ROW_WINDOW_CHANGED = 0xA0,  // a list table's rows in view changed (element::row_window)
  FIRST_APPLICATION_EVENT_CODE = 0x100,
};

enum BEHAVIOR_METHOD_IDENTIFIERS : unsigned {
  DO_CLICK = 0,
  GET_TEXT_VALUE = 1,
  SET_TEXT_VALUE = 2,
  IS_EMPTY = 0xFC,
  GET_VALUE = 0xFD,
  SET_VALUE = 0xFE,
  XCALL = 0xFF,  // call by name (scripts, windows, other behaviors)
  FIRST_APPLICATION_METHOD_ID = 0x100,
};

enum EXCHANGE_EVENTS : unsigned { X_DRAG_ENTER = 0, X_DRAG_LEAVE = 1, X_DRAG = 2, X_DROP = 3, X_PASTE = 4 };

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Point center() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

struct INITIALIZATION_PARAMS {
  unsigned cmd = 0;
};

struct MOUSE_PARAMS {
  unsigned cmd = 0;
  dom::element target;
  Point pos;           // relative to the target
  Point pos_document;  // in document coordinates
  unsigned button_state = 0;
  unsigned alt_state = 0;
  int wheel_delta = 0;
  bool is_on_icon = false;   // the pointer is on the target's icon (ICON_BOX)
  dom::element dragging;     // the element being dragged, during a drag
  dom::element drop_target;  // during a drag: the element under the pointer, the dragged one aside
};

// A release that acts as a click: the primary button's, in either phase. A context click
// releases the other button and must not act as one.
inline bool IsPrimaryClick(const MOUSE_PARAMS& p) {
  return (p.cmd & ~static_cast<unsigned>(SINKING) & 0xFFFFu) == MOUSE_UP &&
         (p.button_state & MAIN_MOUSE_BUTTON) != 0;
}

struct KEY_PARAMS {
  unsigned cmd = 0;
  dom::element target;
  unsigned key_code = 0;  // virtual key for KEY_DOWN/KEY_UP, character for KEY_CHAR
  unsigned alt_state = 0;
};

struct FOCUS_PARAMS {
  unsigned cmd = 0;
  dom::element target;
  bool by_mouse_click = false;
  bool cancel = false;  // a FOCUS_GOT handler may refuse the focus
};

struct SCROLL_PARAMS {
  unsigned cmd = 0;
  dom::element target;
  int pos = 0;
  bool vertical = true;
};

struct TIMER_PARAMS {
  uintptr_t timer_id = 0;
};

struct BEHAVIOR_EVENT_PARAMS {
  unsigned cmd = 0;
  dom::element heTarget;  // the element that raised the event
  dom::element he;        // the source (the chosen option, the clicked item...)
  uintptr_t reason = 0;
  json::value data;
};

struct METHOD_PARAMS {
  unsigned methodID = 0;
};

struct VALUE_PARAMS : METHOD_PARAMS {
  json::value val;
};

struct IS_EMPTY_PARAMS : METHOD_PARAMS {
  bool is_empty = false;
};

// A call by name; argv ends at its first undefined value.
struct XCALL_PARAMS : METHOD_PARAMS {
  std::string method_name;
  std::vector<json::value> argv;
  json::value retval;
  int argc() const { return int(argv.size()); }
};

struct EXCHANGE_PARAMS {
  unsigned cmd = 0;
  dom::element target;
  dom::element source;
  Point pos;
  std::wstring data;
};

class event_handler {
 public:
  explicit event_handler(unsigned subscription = HANDLE_ALL) : subscribed_to(subscription) {}
  virtual ~event_handler() = default;

  unsigned subscribed_to;

  virtual void attached(dom::element he) {}
  virtual void detached(dom::element he) {}
  virtual bool handle_mouse(dom::element he, MOUSE_PARAMS& p) { return false; }
  virtual bool handle_key(dom::element he, KEY_PARAMS& p) { return false; }
  virtual bool handle_focus(dom::element he, FOCUS_PARAMS& p) { return false; }
  virtual bool handle_scroll(dom::element he, SCROLL_PARAMS& p) { return false; }
  // true keeps the timer running; false stops it
  virtual bool handle_timer(dom::element he, TIMER_PARAMS& p) { return false; }
  virtual void handle_size(dom::element he) {}
  virtual bool handle_event(dom::element he, BEHAVIOR_EVENT_PARAMS& p) { return false; }
  virtual bool handle_method_call(dom::element he, METHOD_PARAMS& p) { return false; }
  virtual bool handle_exchange(dom::element he, EXCHANGE_PARAMS& p) { return false; }

  // The one entry the engine calls; routes to the handlers above. prm points to the
  // record of the group (INITIALIZATION_PARAMS for group 0).
  virtual bool handle(dom::element he, unsigned group, void* prm);
};

// A named behavior, registered by constructing it (static objects). One object serves
// every element, unless attach_to is overridden to make one handler per element; such
// handlers are deleted by the engine after their detach notice.
class behavior : public event_handler {
 public:
  behavior(unsigned subscription, const char* name);
  ~behavior() override;
  const char* name() const { return name_; }
  virtual event_handler* attach_to(dom::element he) { return this; }
  static behavior* find(std::string_view name);  // the latest registration wins

 private:
  const char* name_;
};

// Handler that calls a function object for one behavior event code (bubbling only).
event_handler* MakeEventFunction(unsigned code, std::function<bool(dom::element, BEHAVIOR_EVENT_PARAMS&)> fn);

// Clock of element timers, in milliseconds; tests install a manual one.
using ClockFn = std::function<uint64_t()>;

// Resolves a behavior name of the cascade to a handler (null: none).
using BehaviorResolver = std::function<event_handler*(const std::string& name, dom::element he)>;

// The printed form of pages: a document laid out for print media and rendered page by
// page onto a printer DC. RecordingPrintDocument keeps every call for tests;
// CreatePrintDocument gives the one that draws.
class PrintDocument {
 public:
  virtual ~PrintDocument() = default;
  virtual void SetLoader(LoadCallback loader) = 0;
  virtual void SetMediaType(std::wstring_view media) = 0;
  virtual bool LoadHtml(std::string_view utf8, const std::wstring& base_url) = 0;
  // Lays the document out for pages of the layout size (px at 96 dpi) printed on a
  // device area of the given size; the number of pages (0 on failure).
  virtual int Measure(win::HDC dc, int layout_width, int layout_height, int device_width, int device_height) = 0;
  // Renders one page at the device position; false for a page that does not exist.
  virtual bool RenderPage(win::HDC dc, int left, int top, int page_no) = 0;
  virtual Document& document() = 0;
};

// Pages laid out with litehtml, text drawn with pango and everything with cairo into
// the DC's page. Only resources the loader gives are used (no network, no files).
std::unique_ptr<PrintDocument> CreatePrintDocument();

class RecordingPrintDocument : public PrintDocument {
 public:
  RecordingPrintDocument();
  ~RecordingPrintDocument() override;
  void SetLoader(LoadCallback loader) override;
  void SetMediaType(std::wstring_view media) override;
  bool LoadHtml(std::string_view utf8, const std::wstring& base_url) override;
  int Measure(win::HDC dc, int layout_width, int layout_height, int device_width, int device_height) override;
  bool RenderPage(win::HDC dc, int left, int top, int page_no) override;
  Document& document() override { return *doc_; }
  const std::vector<std::string>& calls() const { return calls_; }
  // Text of the visible content of a page as rendered (for assertions).
  const std::vector<std::wstring>& rendered() const { return rendered_; }

 private:
  std::unique_ptr<Document> doc_;
  std::vector<std::string> calls_;
  std::vector<std::wstring> rendered_;
  std::vector<std::vector<dom::element>> pages_;
};

}  // namespace htmlayout
