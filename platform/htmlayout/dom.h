#pragma once
// Headless HTML engine: documents, elements and the selector/cascade queries on them.
// Elements are reached through counted handles (dom::element); a node lives while it
// is in a document tree or while any handle refers to it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace json {
class value;
}

namespace htmlayout {

// A name or selector argument. A literal's length comes from its type: GCC calls wcslen
// for every literal made into a wstring_view, and the look-ups of a bind name their
// attributes by literal. An array whose text ends before its last place is measured.
class wname : public std::wstring_view {
 public:
  template <std::size_t N>
  constexpr wname(const wchar_t (&s)[N]) noexcept
      : std::wstring_view(s, s[N - 1] == 0 && (N == 1 || s[N - 2] != 0) ? N - 1 : std::char_traits<wchar_t>::length(s)) {}
  template <std::size_t N>
  constexpr wname(wchar_t (&s)[N]) noexcept : std::wstring_view(s) {}
  template <class P>
    requires(std::is_same_v<P, const wchar_t*> || std::is_same_v<P, wchar_t*>)
  constexpr wname(P s) noexcept : std::wstring_view(s) {}
  constexpr wname(std::wstring_view s) noexcept : std::wstring_view(s) {}
  wname(const std::wstring& s) noexcept : std::wstring_view(s) {}
};

class event_handler;
struct BEHAVIOR_EVENT_PARAMS;
struct METHOD_PARAMS;
struct Rect;
struct Point;

// Boxes of an element (get_box) and the coordinates they are given in.
enum BoxKind : unsigned {
  CONTENT_BOX = 0,
  PADDING_BOX = 1,
  BORDER_BOX = 2,
  MARGIN_BOX = 3,
  ICON_BOX = 4,     // its foreground image; empty without one
  SCROLL_AREA = 5,  // the part of it where scrolled content shows (its content box)
};
enum CoordBase : unsigned {
  DOCUMENT_COORDS = 0,   // the laid-out document, nothing scrolled
  SELF_COORDS = 1,       // from its own border box's top left
  CONTAINER_COORDS = 2,  // from its parent's content origin, the parent's scrolling left out
  ROOT_COORDS = 3,       // from the root, after the scrolling of every ancestor below the root
  VIEW_COORDS = 4,       // as shown in the view: root coordinates less the root's own scroll
};

// The rows of a list table that lie in view: element children [first, end) of the table,
// with the heights a display back-end puts above and below them instead of the others.
struct RowWindow {
  unsigned first = 0, end = 0;
  int space_before = 0, space_after = 0;
  bool operator==(const RowWindow&) const = default;
};

// What the engine did, for checking that work grows with the size of a page, not faster.
struct EngineWork {
  unsigned long long styled = 0;     // cascades computed (full, or what layout reads)
  unsigned long long behaviors = 0;  // behavior-only cascades computed
  unsigned long long synced = 0;     // elements looked at by behavior updates
  unsigned long long laid_out = 0;   // elements laid out
  unsigned long long scanned = 0;    // sibling positions walked to find a place in a child list
  unsigned long long total() const { return styled + behaviors + synced + laid_out + scanned; }
};

// Element state bits. Values used by page code are fixed; see PAGES.md for the list.
// Plain numbers, so a state and 0 or another kind of flag go together in one expression.
inline constexpr unsigned STATE_LINK = 0x1;
inline constexpr unsigned STATE_HOVER = 0x2;
inline constexpr unsigned STATE_ACTIVE = 0x4;
inline constexpr unsigned STATE_FOCUS = 0x8;
inline constexpr unsigned STATE_VISITED = 0x10;
inline constexpr unsigned STATE_CURRENT = 0x20;
inline constexpr unsigned STATE_CHECKED = 0x40;
inline constexpr unsigned STATE_DISABLED = 0x80;
inline constexpr unsigned STATE_READONLY = 0x100;
inline constexpr unsigned STATE_EXPANDED = 0x200;
inline constexpr unsigned STATE_COLLAPSED = 0x400;
inline constexpr unsigned STATE_INCOMPLETE = 0x800;
inline constexpr unsigned STATE_FOCUSABLE = 0x2000;
inline constexpr unsigned STATE_ANCHOR = 0x4000;
inline constexpr unsigned STATE_OWNS_POPUP = 0x10000;
inline constexpr unsigned STATE_EMPTY = 0x40000;
inline constexpr unsigned STATE_BUSY = 0x80000;
inline constexpr unsigned STATE_PRESSED = 0x4000000;
inline constexpr unsigned STATE_POPUP = 0x8000000;

// Control types of elements. The numbering is part of the engine's contract: record
// binding maps 5/6, 3/17, 13/15 and 22/23/24 to its control kinds 1 to 4.
enum CtlType : int {
  CTL_NO = 0,                // not a control
  CTL_UNKNOWN = 1,           // behaves as a control but of no known type
  CTL_EDIT = 2,              // single-line text: input[type=text], edit, widget[type=edit]
  CTL_SELECT_SINGLE = 3,     // list box: select, widget[type=select]
  CTL_TEXTAREA = 4,          // textarea
  CTL_CHECKBOX = 5,          // input[type=checkbox], chkbox, widget[type=checkbox]
  CTL_RADIO = 6,             // input[type=radio], widget[type=radio]
  CTL_BUTTON = 7,            // button, input[type=button|submit|reset], btn
  CTL_PASSWORD = 8,          // input[type=password]
  CTL_PLAINTEXT = 9,         // plaintext (multi-line editor)
  CTL_RICHTEXT = 10,         // richtext / htmlarea
  CTL_PROGRESS = 11,         // widget[type=progress], progress
  CTL_SLIDER = 12,           // input[type=hslider|vslider]
  CTL_DATE = 13,             // input[type=date], widget[type=date]
  CTL_CALENDAR = 14,         // widget[type=calendar]
  CTL_TIME = 15,             // input[type=time], widget[type=time]
  CTL_SCROLLBAR = 16,        // scrollbar
  CTL_DD_SELECT = 17,        // drop-down select: widget[type=select-dropdown], select[type=select-dropdown]
  CTL_SELECT_MULTIPLE = 18,  // select[multiple], widget[type=select][multiple]
  CTL_HYPERLINK = 19,        // a[href]
  CTL_FRAME = 20,            // frame / iframe
  CTL_MENU = 21,             // menu, popup menus
  CTL_NUMERIC = 22,          // input[type=number], widget[type=number]
  CTL_DECIMAL = 23,          // input[type=decimal], widget[type=decimal]
  CTL_CURRENCY = 24,         // input[type=currency], widget[type=currency]
  CTL_TREE = 25,             // widget[type=tree]
  CTL_CAPTION = 26,          // caption of an editable drop-down select
  CTL_IMAGE = 27,            // img
};

class Document;

namespace dom {

struct Node;  // engine-internal
class element;

// Values a list's rows carry as data that no rule, index or behavior reads, given to a
// row's attributes only when something reads them: a page of rows of many data columns
// is made without a block per value. Counted by the rows that wait for it.
class attr_tail {
 public:
  virtual ~attr_tail() = default;
  // Calls put(name, value) for each name (lower case, as attribute_key keeps it) whose
  // value row `row` waits for, in the order they were written.
  virtual void each(unsigned row,
                    const std::function<void(const std::wstring* name, std::wstring_view value)>& put) const = 0;

 private:
  friend struct TailCount;
  mutable std::atomic<long> refs_{0};
};

// The kids of an element made when they are first read: a list keeps its rows out of
// view as data. make appends them to e with element calls and runs no handler, since
// it may run in the middle of any read of the tree (a search, a style, a layout).
class kid_maker {
 public:
  virtual ~kid_maker() = default;
  virtual void make(const element& e) = 0;
  // Whether a kid or a deeper element make makes could have this tag (lower case) or,
  // for an empty tag, this attribute (lower case): a search for neither passes e by.
  virtual bool may_hold(std::wstring_view tag, std::wstring_view attr) const = 0;
  // Whether an element make makes could have every one of these state bits as it is
  // made: a search for a state that none has (an open popup) passes e by.
  virtual bool may_have_state(unsigned) const { return true; }
  // The element kid at `index` as make would make it, told without making any: `like`
  // is the element it is a copy of and, when make writes it a text of its own
  // (`written`), `text` is all it then holds. False where the maker cannot tell; a
  // reader then makes the kids. For readers of many rows' texts (a view measuring its
  // columns) that would otherwise make every row they read.
  virtual bool peek_kid(unsigned /*index*/, element& /*like*/, bool& /*written*/, std::wstring& /*text*/) const {
    return false;
  }
  // The kids from the first on, as peek_kid tells them, each given to `each` (its text
  // only where written) until it returns false or no kid is left; false where the first
  // cannot be told. A maker that reads its data once for all of them tells them at once.
  using peeked = std::function<bool(unsigned index, const element& like, bool written, const std::wstring& text)>;
  virtual bool peek_kids(const peeked& each) const;
};

class element {
 public:
  element() = default;
  explicit element(Node* n);
  element(const element& o);
  element(element&& o) noexcept;
  element& operator=(const element& o);
  element& operator=(element&& o) noexcept;
  ~element();

  bool is_valid() const { return n_ != nullptr; }
  explicit operator bool() const { return n_ != nullptr; }
  bool operator==(const element& o) const { return n_ == o.n_; }
  bool operator!=(const element& o) const { return n_ != o.n_; }
  Node* node() const { return n_; }
  Document* document() const;

  // Tree. Children and indexes count elements only (text nodes are not elements).
  std::wstring tag() const;
  // Whether tag() is `lower` (a tag in lower case), with no copy of the tag made.
  bool tag_is(std::wstring_view lower) const;
  element parent() const;
  element root() const;  // the document's root element
  unsigned children_count() const;
  element child(unsigned i) const;
  unsigned index() const;  // among the parent's element children
  element next_sibling() const;
  element prev_sibling() const;
  bool is_inside(const element& ancestor) const;  // ancestor-or-self
  bool is_connected() const;                      // attached to its document's root
  unsigned uid() const;

  // Attributes, in source order. Names are case-insensitive.
  unsigned attribute_count() const;
  std::wstring attribute_name(unsigned i) const;
  std::wstring attribute_value(unsigned i) const;
  const wchar_t* get_attribute(wname name) const;  // null when absent
  std::wstring get_attribute(wname name, std::wstring_view def) const;
  bool has_attribute(wname name) const;
  // Whether the class attribute holds `name` as a whole word, as ".name" matches it.
  bool has_class(std::wstring_view name) const;
  // Leading decimal integer of the attribute (0 without digits); def when absent.
  int get_attribute_int(wname name, int def) const;
  void set_attribute(wname name, const wchar_t* value) const;  // null removes
  void set_attribute(wname name, std::wstring_view value) const;
  // The same, looking first at the attribute at `at`, where rows alike keep it; `name`
  // in lower case.
  void set_attribute_at(unsigned at, wname name, std::wstring_view value) const;
  // Adds an attribute the caller knows the element lacks (a fill that checked its
  // template's names once), without looking through the others; `name` in lower case.
  void append_new_attribute(wname name, std::wstring_view value) const;
  void remove_attribute(wname name) const;
  // Room for `more` attributes to come, set without a move of the others each.
  void reserve_attributes(unsigned more) const;
  void clear_attributes() const;

  // Styles: computed value of a property after the cascade (custom "-x" properties
  // included); empty when unset. set_style_attribute overrides for this element.
  std::wstring get_style_attribute(wname name) const;
  // Elements of one document with the same non-zero key have the same computed style
  // while it stays theirs; 0 for an element that shares its style with none.
  unsigned long long style_class_key() const;
  void set_style_attribute(wname name, const wchar_t* value) const;  // null clears
  // The value its own style or a matching rule declares (margin-top read from margin
  // too); empty when the value is only inherited or initial.
  std::wstring get_declared_style(wname name) const;
  std::vector<std::wstring> behaviors() const;  // the cascaded `behavior` list
  bool is_visible() const;                      // display and visibility of itself and every ancestor
  int get_ctl_type() const;

  // State bits.
  unsigned get_state() const;
  bool get_state(unsigned bits) const { return (get_state() & bits) != 0; }
  void set_state(unsigned bits_to_set, unsigned bits_to_clear = 0) const;
  // The element children from element index `from` on that hold a state of `state_bits`
  // or carry attribute `attr` (lower case), in order: what clearing a list's choice
  // must touch, found in one pass over the nodes without a handle per row.
  std::vector<element> kids_marked(unsigned from, unsigned state_bits, std::wstring_view attr) const;

  // Content.
  std::wstring text() const;  // inner text
  void set_text(std::wstring_view text) const;
  std::wstring html(bool outer = true) const;
  void set_html(std::wstring_view html) const;  // replaces the children

  // Creation and structure changes.
  static element create(Document& doc, std::wstring_view tag, std::wstring_view text = {});
  element clone() const;                                // deep; fresh UIDs, no expandos
  // Makes this free element (no parent) what templ.clone() would make, keeping its nodes:
  // fresh UIDs in the same order, templ's attributes, states, runtime styles and texts,
  // no cached style or layout. Refused (false, nothing changed) unless its tree is
  // templ's shape (an element of templ without children may have gained one text, one
  // with a lone text may have lost it) and no node of it is held elsewhere or carries
  // handlers or expandos.
  bool reuse_as_clone_of(const element& templ) const;
  // A free copy of this element's tag, attributes, states and runtime styles whose kids
  // `maker` makes when anything reads them (layout gives it the size of the row laid
  // out before it until then).
  element clone_without_kids(std::unique_ptr<kid_maker> maker) const;
  bool kids_pending() const;
  // Makes this free element what templ.clone_without_kids(maker) would make, but for
  // the attributes named `then`, which follow templ's and keep their room for the
  // caller to write again: fresh UID, templ's states and runtime styles, its kids gone
  // unmade. Refused (false, nothing changed, maker kept) unless its attributes are
  // templ's followed by those, nothing outside holds it, and it has no handler or expando.
  bool reuse_without_kids(const element& templ, std::unique_ptr<kid_maker>& maker,
                          const std::vector<std::wstring>& then) const;
  // Whether a rule in force could ever give this element the property, whatever its
  // ancestors, siblings, states and texts: the rules' last parts against its own tag and
  // attributes only. An element of the same tag and attributes anywhere gets the same answer.
  bool may_ever_have_property(const std::wstring& name) const;
  void insert(const element& e, unsigned index) const;  // moves e when it has a parent
  void append(const element& e) const;
  void detach() const;                    // leaves the tree; the node lives on while handles exist
  void destroy() const;                   // detach and drop handlers/expandos
  void swap(const element& other) const;  // exchange places in the tree
  // Sorts element children [start, end) with cmp returning <0, 0, >0 (stable).
  void sort(unsigned start, unsigned end,
            const std::function<int(const element&, const element&)>& cmp) const;
  void clear_children() const;

  // Expandos: per-element data with an optional finalizer run when the node dies or
  // the slot is replaced. Keyed by an address so several owners can coexist.
  void set_expando(const void* key, void* data, void (*finalizer)(void*) = nullptr) const;
  void* get_expando(const void* key = nullptr) const;

  // Selectors (first match in document order under this element, not itself).
  element find_first(wname selector) const;
  // Calls cb for every match in document order; cb returns true to stop.
  void select(wname selector, const std::function<bool(const element&)>& cb) const;
  std::vector<element> select_all(wname selector) const;
  // Closest ancestor-or-self matching the selector.
  element find_nearest_parent(wname selector) const;
  bool test(wname selector) const;  // matches itself (with :root = document root)

  // Events (events.h). Handlers are not owned; they get attach and detach notices.
  void attach_event_handler(event_handler* h) const;
  void detach_event_handler(event_handler* h) const;
  // Sends a behavior event now (sinking, bubbling); true when handled.
  bool send_event(unsigned cmd, uintptr_t reason = 0) const;
  bool send_event(unsigned cmd, uintptr_t reason, const element& source) const;
  bool send_event(BEHAVIOR_EVENT_PARAMS& p) const;
  // Queues a behavior event; Document::DoPostedEvents delivers it.
  void post_event(unsigned cmd, uintptr_t reason = 0) const;
  void post_event(unsigned cmd, uintptr_t reason, const element& source) const;
  void post_event(const BEHAVIOR_EVENT_PARAMS& p) const;
  // Method call to the element's own handlers (in attach order), then to the
  // document's handlers.
  bool call_behavior_method(METHOD_PARAMS& p) const;
  // Call by name; false when no handler took it.
  bool xcall(const char* name, const std::vector<json::value>& argv, json::value* retval = nullptr) const;
  // Timers through the document's clock; id 0 is a valid id.
  void start_timer(unsigned ms, uintptr_t id = 0) const;
  void stop_timer(uintptr_t id = 0) const;
  void set_focus() const;
  // Shows this element as a popup for the anchor (its parent when null): POPUP_REQUEST,
  // POPUP_READY, states 0x8000000 on it and 0x10000 on the anchor; hiding sends
  // POPUP_DISMISSED from the anchor.
  void show_popup(const element& anchor) const;
  void hide_popup() const;
  // Shows it as a popup of its parent at a point of the screen, as a picture preview
  // does; a shown popup only moves. The display back-end places it from popup_position.
  void show_popup_at(Point screen_pos) const;
  // Where show_popup_at last put it; false when it never did.
  bool popup_position(Point& screen_pos) const;

  // Values of controls (see PAGES.md); plain elements hold their text.
  json::value get_value() const;
  void set_value(const json::value& v) const;
  // set_value of that text as a string, without making the value where nothing but
  // the element's own text takes it (the cells of a list).
  void set_value_text(std::wstring_view text) const;

  // Geometry of the simple block model, in document coordinates.
  Rect get_location() const;
  void set_location(const Rect& r) const;  // fixes the rectangle (tests, display back-end)
  void clear_location() const;
  // A box in one coordinate base (see PAGES.md, Geometry); empty for an element that
  // is not in a document.
  Rect get_box(BoxKind kind, CoordBase base) const;
  // Scrolling: position, the view rectangle (in the element's content coordinates) and
  // the size of its content. false when the element does not scroll at all.
  bool get_scroll_info(Point& pos, Rect& view, Point& content_size) const;
  // Clamped to the content; raises SCROLL_POS for each axis that moved. Smooth
  // scrolling is accepted and, headless, done at once.
  void set_scroll_pos(Point pos, bool smooth = false) const;
  // Scrolls every scrollable ancestor so the element shows: at the top of each, or by
  // the least amount (nearest). Nothing for a hidden element.
  void scroll_to_view(bool to_top = false, bool smooth = false) const;
  // Rows in view of a list table (table.listview), from the current layout.
  RowWindow row_window() const;
  // The view is drawn by a display back-end when there is one; headless this only
  // keeps the calls of page code valid. With render_now a display paints the change
  // before the call returns (a long loop on the UI thread showing progress).
  void update(bool render_now = false) const;

 private:
  Node* n_ = nullptr;
};

// Quotes a value for use inside an attribute selector: [name=QUOTED]. The result is
// one string token whatever the value contains.
std::wstring QuoteSelectorValue(std::wstring_view value);

}  // namespace dom

using ClockFn = std::function<uint64_t()>;
using BehaviorResolver = std::function<event_handler*(const std::string& name, dom::element he)>;
// A resolver that also tells whether the handler it gives is the engine's to delete
// after its detach notice (one made for the element by a factory behavior).
using OwningBehaviorResolver =
    std::function<event_handler*(const std::string& name, dom::element he, bool* owned)>;

// Resource loader callback: url (already resolved against the base url) -> bytes.
using LoadCallback = std::function<bool(const std::wstring& url, std::string& bytes)>;

struct DocumentImpl;

class Document {
 public:
  explicit Document(LoadCallback loader = {});
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Replaces the document with the page. Bytes are UTF-8 (a BOM is skipped).
  void LoadHtml(std::string_view utf8, const std::wstring& base_url = L"");
  void LoadHtmlW(std::wstring_view html, const std::wstring& base_url = L"");
  dom::element root() const;
  dom::element GetElementByUID(unsigned uid) const;
  const std::wstring& base_url() const;
  std::wstring ResolveUrl(std::wstring_view url) const;  // against the page's base url
  static std::wstring ResolveUrl(std::wstring_view url, const std::wstring& base);
  void SetLoader(LoadCallback loader);
  bool LoadResource(const std::wstring& url, std::string& bytes) const;

  // Style sheets of this document (after those found in the page).
  void AppendStyleSheet(std::string_view css_utf8, const std::wstring& base_url = L"");
  void SetMediaType(std::wstring_view media);  // "screen" (default) or "print"
  const std::wstring& media_type() const;
  unsigned style_generation() const;

  // Events.
  dom::element focus() const;
  void SetFocus(const dom::element& e, bool by_mouse = false);
  // Handlers that see every event after the elements (a window's own handler).
  void AttachWindowEventHandler(event_handler* h);
  void DetachWindowEventHandler(event_handler* h);
  // Delivers queued posted events; returns how many ran.
  int DoPostedEvents();
  bool HasPostedEvents() const;
  void SetClock(ClockFn clock);  // milliseconds; defaults to a steady clock
  uint64_t Now() const;
  // Fires due element timers; returns how many fired.
  int DoTimers();
  // Milliseconds until the next timer is due (-1: none).
  long long NextTimerDelay() const;
  // Attaches and detaches behaviors so every element has those its style names.
  // Runs by itself after loading and before each dispatch.
  void UpdateBehaviors();
  void SetBehaviorResolver(BehaviorResolver resolver);  // default: the behavior registry
  void SetOwningBehaviorResolver(OwningBehaviorResolver resolver);
  void SetViewSize(int width, int height);
  // Smallest width the page needs (widest `min-width`/`width` in px), and the height
  // of its content at a width.
  int GetMinWidth() const;
  int GetMinHeight(int width) const;
  // Called for every `widget` of a type the engine does not know ("wnd", "activex"...)
  // when it enters the page, so the window can create the control.
  void SetCreateControlCallback(std::function<void(const dom::element&)> cb);
  dom::element capture() const;
  void SetCapture(const dom::element& e);  // mouse events go to it until released (null)
  // The innermost visible element at a point of the block model (the root when none).
  dom::element ElementAt(int x, int y) const;
  // The element being dragged (null when no drag is under way).
  dom::element dragging() const;
  // Compares each list table's row window with what was last reported and raises
  // ROW_WINDOW_CHANGED where it moved. Runs by itself after scrolling and in
  // DoPostedEvents; a display back-end may call it after its own changes.
  void UpdateRowWindows();
  const EngineWork& work() const;
  void ResetWork();

  DocumentImpl* impl() const { return impl_.get(); }

 private:
  // The page as wide text, or as UTF-8 when `html` is empty: a page parsed before is
  // found by its bytes, which need no conversion.
  void Load(std::wstring_view html, std::string_view utf8, const std::wstring& base_url);
  std::unique_ptr<DocumentImpl> impl_;
};

// Removes %XX escapes (a bad escape stays as written).
std::string UrlUnescape(std::string_view s);

// Process-wide master style sheet, applied to every document below page sheets.
void AppendMasterCSS(std::string_view css_utf8);
void ClearMasterCSS();

}  // namespace htmlayout
