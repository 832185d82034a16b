/*
 * Gives elements their working as controls when no handler answers for them: options, popups,
 * typed text with its selection, and values. InitControls first turns markup into states; from
 * then on a control's condition is kept on the element, as states, the `value` attribute, text and
 * expandos. get_value and set_value offer the value to the element's handlers, then fall back to
 * BuiltinValue and BuiltinSet, which use the helpers in ctl. A popup whose owner is not its parent
 * is listed in the document's `popups` while ShowPopup and HidePopupElement have it open.
 */
#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/typed_value.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace htmlayout {
namespace ctl {

bool IsTextControl(int t) {
  return t == CTL_EDIT || t == CTL_PASSWORD || t == CTL_TEXTAREA || t == CTL_PLAINTEXT || t == CTL_RICHTEXT ||
         t == CTL_NUMERIC || t == CTL_DECIMAL || t == CTL_CURRENCY || t == CTL_CAPTION;
}

// A link with `href` and a widget of an unrecognized type count too, since get_ctl_type gives them
// something other than CTL_NO.
element ControlOf(const element& e) {
  for (element p = e; p; p = p.parent())
    if (p.get_ctl_type() != CTL_NO) return p;
  return {};
}

// The walk starts at the parent, so an option nested in other options of a tree passes through
// them up to the tree.
element OptionOwner(const element& option) {
  for (element p = option.parent(); p; p = p.parent()) {
    int t = p.get_ctl_type();
    if (t == CTL_SELECT_SINGLE || t == CTL_SELECT_MULTIPLE || t == CTL_DD_SELECT || t == CTL_TREE) return p;
  }
  return {};
}

std::vector<element> Options(const element& control) {
  std::vector<element> r;
  control.select(L"option", [&](const element& o) {
    // Keeps out the options of a control nested inside this one, whose nearest owner is that inner
    // control. Returning false lets the search run on to the next match.
    if (OptionOwner(o) == control) r.push_back(o);
    return false;
  });
  return r;
}

// Three cases: without the attribute the option's text is the value, an empty attribute is an
// empty string (not the text), and anything else is parsed, so it may come back as a number rather
// than a string.
json::value OptionValue(const element& option) {
  const wchar_t* v = option.get_attribute(L"value");
  if (!v) return json::value(option.text());
  if (!*v) return json::value(std::wstring());
  return json::value::from_string(v);
}

std::wstring OwnOptionText(const element& option) {
  if (!option || !option.node()) return {};
  std::wstring text;
  bool nests = false;
  // Collects text nodes and the text of other inline children while stepping over nested options.
  // When none turn up, the collected text is dropped and option.text() is returned, so a flat
  // option reads the same here as everywhere else.
  for (const dom::Node* k : option.node()->kids()) {
    if (k->text_node) {
      text += k->text;
    } else if (element child(const_cast<dom::Node*>(k)); child.tag() == L"option") {
      nests = true;
    } else {
      text += child.text();
    }
  }
  return nests ? text : option.text();
}

bool IsMultiple(const element& control) {
  return control.get_ctl_type() == CTL_SELECT_MULTIPLE || control.has_attribute(L"multiple");
}

// The document's list of shown popups as {popup, owner} pairs, in that order; null for an element
// outside a document, where callers fall back to the tree.
static std::vector<std::pair<element, element>>* Anchored(const element& e) {
  return e.node() && e.node()->doc ? &e.node()->doc->popups : nullptr;
}

// A listed popup wins over a `popup` or `menu` child, so while a foreign popup is open for the
// owner, that one is found.
element PopupOf(const element& owner) {
  if (auto* v = Anchored(owner))
    for (auto& [popup, o] : *v)
      if (o == owner) return popup;
  for (unsigned i = 0; i < owner.children_count(); ++i)
    if (owner.child(i).tag() == L"popup" || owner.child(i).tag() == L"menu") return owner.child(i);
  return {};
}

element PopupOwner(const element& popup) {
  if (auto* v = Anchored(popup))
    for (auto& [p, o] : *v)
      if (p == popup) return o;
  // ShowPopup lists a popup just when its owner is not its parent, so an unlisted popup belongs to
  // its parent.
  return popup.parent();
}

bool PopupShown(const element& owner) {
  element p = PopupOf(owner);
  return p && p.get_state(STATE_POPUP);
}

// Reads each item's own display, with blanks and tabs taken out before the comparison. The menu
// being hidden itself does not matter, as display is not inherited. A menu without children has no
// shown item.
static bool HasShownItem(const element& menu) {
  for (unsigned i = 0; i < menu.children_count(); ++i) {
    std::wstring d;
    for (wchar_t c : menu.child(i).get_style_attribute(L"display"))
      if (c != L' ' && c != L'\t') d += c;
    if (d != L"none") return true;
  }
  return false;
}

void ShowPopup(const element& owner, const element& popup) {
  // A second call for an open popup ends here, which keeps it from being listed twice.
  if (!popup || popup.get_state(STATE_POPUP)) return;
  // Listed before POPUP_REQUEST goes out, so a handler of the request can already find the owner
  // through PopupOwner. The request in turn comes before the test for an empty menu, which gives
  // the handler the chance to fill in the items.
  if (popup.parent() != owner)
    if (auto* v = Anchored(popup)) v->push_back({popup, owner});
  owner.send_event(POPUP_REQUEST, 0, popup);
  // a menu with nothing to choose (no items, or every item hidden) stays closed
  // rather than showing an empty box
  if (popup.tag() == L"menu" && !HasShownItem(popup)) {
    // The popup never opened, so its entry has to go here: HidePopupElement returns early for a
    // popup without STATE_POPUP and would leave it listed.
    if (auto* v = Anchored(popup))
      for (auto it = v->begin(); it != v->end(); ++it)
        if (it->first == popup) {
          v->erase(it);
          break;
        }
    return;
  }
  popup.set_state(STATE_POPUP);
  owner.set_state(STATE_OWNS_POPUP | STATE_EXPANDED, STATE_COLLAPSED);
  owner.send_event(POPUP_READY, 0, popup);
}

void HidePopupElement(const element& popup) {
  // The state test also ends repeated work: a submenu two levels down is in the outer menu's list
  // as well, but has been closed by its own parent menu when its turn comes.
  if (!popup || !popup.get_state(STATE_POPUP)) return;
  // Looked up before the entry is erased below; afterwards PopupOwner would answer with the
  // parent.
  element owner = PopupOwner(popup);
  if (popup.tag() == L"menu") {
    // a menu closes with its open submenus, and opens again with no item current
    for (const element& sub : popup.select_all(L"menu:popup"))
      if (sub != popup) HidePopupElement(sub);
    for (unsigned i = 0; i < popup.children_count(); ++i) popup.child(i).set_state(0, STATE_CURRENT);
  }
  // State and entry are cleared before POPUP_DISMISSED is sent, so a handler that shows the popup
  // again finds it closed, and the entry it adds is not erased by this call.
  popup.set_state(0, STATE_POPUP);
  if (auto* v = Anchored(popup))
    for (auto it = v->begin(); it != v->end(); ++it)
      if (it->first == popup) {
        v->erase(it);
        break;
      }
  if (!owner) return;
  owner.set_state(0, STATE_OWNS_POPUP | STATE_EXPANDED);
  owner.send_event(POPUP_DISMISSED, 0, popup);
}

void HidePopup(const element& owner) {
  HidePopupElement(PopupOf(owner));
}

static element Caption(const element& control) {
  for (unsigned i = 0; i < control.children_count(); ++i)
    if (control.child(i).tag() == L"caption") return control.child(i);
  return {};
}

// With several choices allowed, the option's check is flipped, the other checks stay, and
// STATE_CURRENT moves to it; an empty option changes nothing. With a single choice, an empty
// option clears the selection and a drop-down's caption.
void ChooseOption(const element& control, const element& option) {
  auto opts = Options(control);
  if (IsMultiple(control)) {
    if (option) {
      bool on = !option.get_state(STATE_CHECKED);
      option.set_state(on ? unsigned(STATE_CHECKED) : 0u, on ? 0u : unsigned(STATE_CHECKED));
      for (auto& o : opts)
        o.set_state(o == option ? unsigned(STATE_CURRENT) : 0u, o == option ? 0u : unsigned(STATE_CURRENT));
    }
    return;
  }
  // The chosen option is left out of the clearing, so it does not lose its states and get them
  // back when it is chosen again.
  for (auto& o : opts)
    if (o != option) o.set_state(0, STATE_CHECKED | STATE_CURRENT);
  if (option) option.set_state(STATE_CHECKED | STATE_CURRENT);
  if (control.get_ctl_type() == CTL_DD_SELECT) {
    element cap = Caption(control);
    if (cap) cap.set_text(option ? option.text() : std::wstring());
  }
}

// Where the text lives depends on the tag: the `value` attribute of an input, one child per line
// in a plaintext, else the element's text. Children "a" and "b" of a plaintext give "a\nb".
// SetEditText writes to the same places, and selection offsets count in this string.
std::wstring EditText(const element& e) {
  // the tag compared in place: a list's edits are read one by one
  if (e.tag_is(L"input")) return e.get_attribute(L"value", L"");
  if (e.tag_is(L"plaintext") && e.find_first(L":root > text")) {
    std::wstring r;
    for (unsigned i = 0; i < e.children_count(); ++i) r += (i ? L"\n" : L"") + e.child(i).text();
    return r;
  }
  return e.text();
}

namespace {
// The selection of a text control; none stored means the caret at the end of the
// text, where typing without a caret model of the view goes. `end` npos marks the
// whole text, which stays whole when the program changes the text.
struct TextRange {
  size_t start = 0, end = 0;
};
int g_textRangeKey;  // address only: the expando slot of the selection

TextRange* StoredRange(const element& e) {
  return e ? static_cast<TextRange*>(e.get_expando(&g_textRangeKey)) : nullptr;
}

// The record is made on first use and handed to the expando slot with its deleter; later calls
// overwrite it in place.
void StoreRange(const element& e, size_t start, size_t end) {
  TextRange* r = StoredRange(e);
  if (!r) {
    r = new TextRange();
    e.set_expando(&g_textRangeKey, r, [](void* d) { delete static_cast<TextRange*>(d); });
  }
  *r = {start, end};
}
}  // namespace

// A stored range is dropped before the text changes, since its offsets belong to the old text.
// Whoever wants a caret elsewhere than at the end must set it after this call, as InsertAtCaret
// does.
void SetEditText(const element& e, const std::wstring& text) {
  // a text set by the program puts the caret at its end, as a browser does; the
  // whole text selected stays selected
  if (const TextRange* r = StoredRange(e); r && r->end != std::wstring::npos)
    e.set_expando(&g_textRangeKey, nullptr);
  if (!e.node()) return;
  const dom::Name& tag = e.node()->tag;
  if (tag == L"input") {
    e.set_attribute(L"value", text);
    return;
  }
  if (tag == L"plaintext") {
    e.clear_children();
    size_t b = 0;
    Document* doc = e.document();
    // Line elements are created through a document, so without one the text is set whole.
    if (!doc) return e.set_text(text);
    // One `text` child per line: "a\nb" is cut at index 1 into "a", then from index 2 to the end
    // into "b". An empty text still makes one empty line, and a trailing newline makes a last
    // empty one, so EditText reads back the same string.
    for (;;) {
      size_t nl = text.find(L'\n', b);
      e.append(element::create(*doc, L"text", text.substr(b, nl == std::wstring::npos ? nl : nl - b)));
      if (nl == std::wstring::npos) break;
      b = nl + 1;
    }
    return;
  }
  e.set_text(text);
}

bool Truthy(const json::value& v) {
  switch (v.type()) {
    case json::T_BOOL:
      return v.get(false);
    case json::T_INT:
      return v.get(0LL) != 0;
    case json::T_FLOAT:
      return v.get(0.0) != 0.0;
    case json::T_STRING: {
      // Just these two spellings are true: "TRUE", "yes" and "2" are false, though the number 2 is
      // true. Null, undefined, arrays and objects fall to the default, false.
      const std::wstring& s = v.get_chars();
      return s == L"1" || s == L"true";
    }
    default:
      return false;
  }
}

bool IsThreeState(const element& box) { return box.has_attribute(L"three-state"); }

void ClickThreeState(const element& box) {
  if (box.get_state(STATE_INCOMPLETE))
    box.set_state(STATE_CHECKED, STATE_INCOMPLETE);
  else if (box.get_state(STATE_CHECKED))
    box.set_state(0, STATE_CHECKED);
  else
    box.set_state(STATE_INCOMPLETE, STATE_CHECKED);
}

void CheckRadio(const element& radio) {
  radio.set_state(STATE_CHECKED);
  const wchar_t* name = radio.get_attribute(L"name");
  // A radio without a name belongs to no group, so nothing else is cleared.
  if (!name) return;
  // The group is the radios of one name within the nearest form, or in the whole tree when there
  // is no form. The name is quoted for the selector, as it may hold characters that mean something
  // there.
  element scope = radio.find_nearest_parent(L"form");
  if (!scope) scope = radio.root();
  scope.select(L"[name=" + dom::QuoteSelectorValue(name) + L"]", [&](const element& o) {
    // Other kinds of control may carry the same name; they keep their states.
    if (o != radio && o.get_ctl_type() == CTL_RADIO) o.set_state(0, STATE_CHECKED);
    return false;
  });
}


// The npos mark holds even for an empty text. A range with real offsets must cover a text that is
// not empty: 0 to 5 over "hello" counts, 0 to 0 over "" does not.
bool WholeTextSelected(const element& e) {
  const TextRange* r = StoredRange(e);
  if (!r) return false;
  if (r->end == std::wstring::npos) return true;
  const size_t len = EditText(e).size();
  return len > 0 && r->start == 0 && r->end >= len;
}

void SetWholeTextSelected(const element& e, bool on) {
  if (!e) return;
  if (on)
    StoreRange(e, 0, std::wstring::npos);
  else if (StoredRange(e))
    e.set_expando(&g_textRangeKey, nullptr);
}

// Gives start <= end <= length whatever is stored, as the text can get shorter without SetEditText
// being told. The whole-text mark {0, npos} over "hello" becomes {0, 5}; nothing stored gives {5,
// 5}.
std::pair<size_t, size_t> SelectionRange(const element& e) {
  const size_t len = EditText(e).size();
  const TextRange* r = StoredRange(e);
  if (!r) return {len, len};
  const size_t end = std::min(r->end, len);
  return {std::min(r->start, end), end};
}

void SetSelectionRange(const element& e, size_t start, size_t end) {
  if (!e) return;
  const size_t len = EditText(e).size();
  end = std::min(end, len);
  start = std::min(start, end);
  // A caret at the end is kept as no range at all, so it stays at the end when the text grows.
  // With a length of 5, a request for 9 to 12 is clamped to 5 to 5 and stores nothing; an empty
  // text always ends up here.
  if (start == len)
    SetWholeTextSelected(e, false);
  else
    StoreRange(e, start, end);
}

// The range is read first and the caret set last, because SetEditText may drop the selection and
// SetSelectionRange clamps to the text in place at that time. Adding "XY" to "hello" with 1 to 3
// selected gives "hXYlo" and the caret at 3.
void InsertAtCaret(const element& e, std::wstring_view added) {
  const auto [start, end] = SelectionRange(e);
  std::wstring text = EditText(e);
  text.replace(start, end - start, added);
  SetEditText(e, text);
  SetSelectionRange(e, start + added.size(), start + added.size());
}

void DeleteBeforeCaret(const element& e) {
  auto [start, end] = SelectionRange(e);
  // Without a selection the range is widened by one wide character to the left: in "abc" with the
  // caret at 3, 2 to 3 is erased and the caret lands at 2. At the start of the text there is
  // nothing to delete.
  if (start == end) {
    if (start == 0) return;
    --start;
  }
  std::wstring text = EditText(e);
  text.erase(start, end - start);
  SetEditText(e, text);
  SetSelectionRange(e, start, start);
}

bool BuiltinMethod(const element& e, METHOD_PARAMS& p) {
  // The method id decides what p really is, so it is tested before the cast to XCALL_PARAMS.
  if (p.methodID != XCALL) return false;
  auto& x = static_cast<XCALL_PARAMS&>(p);
  element text = e;
  // An editable drop-down is no text control itself: its typed text is in its caption, so the
  // methods work on that.
  if (e.get_ctl_type() == CTL_DD_SELECT && e.has_attribute(L"editable")) text = e.find_first(L":root > caption");
  if (!text || !IsTextControl(text.get_ctl_type())) return false;
  if (x.method_name == "selectAll") {
    // Called without an argument it selects; a false argument takes the selection away.
    SetWholeTextSelected(text, x.argv.empty() || Truthy(x.argv[0]));
    x.retval = json::value(true);
    return true;
  }
  if (x.method_name == "setSelection" && x.argc() >= 2) {
    // The ends may come in either order and negative ones count as 0: (4, 1) selects 1 to 4 and
    // (-3, 2) selects 0 to 2. Ends past the text are clamped by SetSelectionRange.
    const long long start = x.argv[0].get(0LL), end = x.argv[1].get(0LL);
    const auto at = [](long long v) { return v <= 0 ? size_t(0) : size_t(v); };
    SetSelectionRange(text, at(std::min(start, end)), at(std::max(start, end)));
    x.retval = json::value(true);
    return true;
  }
  if (x.method_name == "doSelectAll") {
    SetWholeTextSelected(text, true);
    x.retval = json::value(true);
    return true;
  }
  if (x.method_name == "savePlainText") {
    x.retval = json::value(EditText(text));
    return true;
  }
  // A selection is replaced as a paste would replace it; without one the text goes
  // in at the caret. "insertText" is the edits' spelling of the same.
  if ((x.method_name == "replaceBy" || x.method_name == "insertText") && x.argc() >= 1) {
    const std::wstring with = x.argv[0].is_string() ? x.argv[0].get_chars() : x.argv[0].to_string();
    InsertAtCaret(text, with);
    x.retval = json::value(true);
    return true;
  }
  return false;
}

}  // namespace ctl

namespace dom {
void element::show_popup(const element& anchor) const {
  // Without an anchor the parent is the owner, and ShowPopup then adds no entry to the document's
  // list.
  ctl::ShowPopup(anchor ? anchor : parent(), *this);
}
void element::hide_popup() const {
  ctl::HidePopupElement(*this);
}

namespace {
int g_popupPositionKey;  // address only: the expando slot of popup positions
}

// The position is stored before ShowPopup, so that handlers of the events it sends can read it
// with popup_position. Hiding the popup leaves it stored; the next call overwrites it.
void element::show_popup_at(Point screen_pos) const {
  auto* at = static_cast<Point*>(get_expando(&g_popupPositionKey));
  if (!at) {
    at = new Point();
    set_expando(&g_popupPositionKey, at, [](void* d) { delete static_cast<Point*>(d); });
  }
  *at = screen_pos;
  ctl::ShowPopup(parent(), *this);
}

bool element::popup_position(Point& screen_pos) const {
  auto* at = static_cast<Point*>(get_expando(&g_popupPositionKey));
  if (!at) return false;
  screen_pos = *at;
  return true;
}
}  // namespace dom

namespace ev {

// States from markup. A page's cells rarely carry attributes, so the walk reads nodes
// directly and keeps handles only for the widgets it comes back to.
static void InitStatesOf(dom::Node* n, std::vector<dom::element>& widgets) {
  const std::wstring& tag = n->tag;
  bool widget = tag == L"widget";
  if (widget) widgets.emplace_back(n);
  // Elements without attributes can have no state from markup, except an option, which is expanded
  // or collapsed just for having options of its own.
  if (!n->attrs.empty() || tag == L"option") {
    dom::element e(n);
    unsigned on = 0;
    bool f = false;
    // Presence is what counts, not the value: disabled="false" disables as well.
    auto has = [n, &f](const wchar_t* name) {
      dom::AttrOf(n, name, &f);
      return f;
    };
    if (has(L"disabled")) on |= STATE_DISABLED;
    if (has(L"readonly")) on |= STATE_READONLY;
    if (tag == L"option" && has(L"selected")) on |= STATE_CHECKED | STATE_CURRENT;
    if (tag == L"option" && e.find_first(L":root > option"))
      on |= has(L"expanded") ? STATE_EXPANDED : STATE_COLLAPSED;
    if ((tag == L"input" || widget) && has(L"checked")) on |= STATE_CHECKED;
    // A three-state box without `checked` starts in its third state: no choice yet.
    else if ((tag == L"input" || widget) && has(L"three-state")) on |= STATE_INCOMPLETE;
    if (tag == L"a" && has(L"href")) on |= STATE_LINK;
    if (on) e.set_state(on);
  }
}

static void InitStates(dom::Node* n, std::vector<dom::element>& widgets) {
  InitStatesOf(n, widgets);
  for (dom::Node* k : n->element_kids())
    if (!k->text_node) InitStates(k, widgets);
}

// Has to agree with what InitStatesOf looks at. `selected` and `expanded` are not in the list
// because they matter on options alone, and every option is let through by its tag; a new
// attribute read there for other tags needs its name here.
bool MayHaveMarkupState(std::wstring_view tag, const dom::AttrList& attrs) {
  using namespace std::string_view_literals;  // lengths settle most tests at once
  if (tag == L"option"sv || tag == L"widget"sv) return true;
  for (auto& [name, value] : attrs)
    if (name == L"disabled"sv || name == L"readonly"sv || name == L"checked"sv || name == L"href"sv ||
        name == L"three-state"sv)
      return true;
  return false;
}

void InitControls(dom::Node* root, const std::vector<dom::element>* marked) {
  if (root->text_node) return;
  std::vector<dom::element> widgets;
  if (!marked) {
    InitStates(root, widgets);
  } else {
    // the parser named the few elements whose markup can set a state
    InitStatesOf(root, widgets);
    // The root was done above. The marked list may name elements that have since left the tree or
    // lie outside this root, and these are skipped.
    for (const dom::element& e : *marked)
      if (e.node() != root && e.is_connected() && e.is_inside(dom::element(root))) InitStatesOf(e.node(), widgets);
  }
  DocumentImpl* doc = root->doc;
  // Runs after the states are set, so the callback sees them, and before the captions, so a
  // drop-down's type is asked for once the callback has had its turn.
  if (doc && doc->create_control)
    for (auto& e : widgets)
      if (e.get_ctl_type() == CTL_UNKNOWN) doc->create_control(e);
  // drop-down captions show the chosen option
  for (auto& e : widgets)
    if (e.get_ctl_type() == CTL_DD_SELECT) {
      dom::element chosen;
      for (auto& o : ctl::Options(e))
        if (o.get_state(STATE_CHECKED)) chosen = o;
      dom::element cap;
      for (unsigned i = 0; i < e.children_count(); ++i)
        if (e.child(i).tag() == L"caption") cap = e.child(i);
      // A caption that came with text of its own keeps it.
      if (cap && chosen && cap.text().empty()) cap.set_text(chosen.text());
    }
}

}  // namespace ev

namespace dom {

// The node whose value is being offered to its handlers on this thread. A handler that asks for or
// sets the value of its own element gets the built-in one instead of being called again without
// end. Each call saves and restores it, so handlers may use other elements' values in between.
static thread_local const Node* g_value_guard = nullptr;

static json::value BuiltinValue(const element& e) {
  int t = e.get_ctl_type();
  if (ctl::IsTextControl(t)) {
    std::wstring text = ctl::EditText(e);
    if (t == CTL_NUMERIC || t == CTL_DECIMAL || t == CTL_CURRENCY) {
      // Text that is no number gives undefined, not 0. The type follows the control and not the
      // text: "5" in a decimal or currency edit is the double 5.0, and "2.7" in a numeric one is
      // cut to the integer 2.
      json::value v = json::value::from_string(text);
      if (!v.is_number()) return json::value();
      if (t != CTL_NUMERIC && v.is_int()) return json::value(double(v.get(0LL)));
      if (t == CTL_NUMERIC && v.is_float()) return json::value((long long)v.get(0.0));
      return v;
    }
    return json::value(text);
  }
  switch (t) {
    case CTL_CHECKBOX:
      // Null stands for no choice made yet, apart from false for a cleared box.
      if (ctl::IsThreeState(e) && e.get_state(STATE_INCOMPLETE)) return json::value::null();
      return json::value(e.get_state(STATE_CHECKED));
    case CTL_RADIO:
      return json::value(e.get_state(STATE_CHECKED));
    case CTL_BUTTON: {
      const wchar_t* v = e.get_attribute(L"value");
      return v ? json::value(std::wstring(v)) : json::value();
    }
    case CTL_SELECT_SINGLE:
    case CTL_SELECT_MULTIPLE:
    case CTL_DD_SELECT: {
      auto opts = ctl::Options(e);
      // A multiple control gives an array even when nothing or a single option is checked.
      if (ctl::IsMultiple(e)) {
        json::value arr = json::value::make_array();
        for (auto& o : opts)
          if (o.get_state(STATE_CHECKED)) arr.append(ctl::OptionValue(o));
        return arr;
      }
      for (auto& o : opts)
        if (o.get_state(STATE_CHECKED)) return ctl::OptionValue(o);
      // With no option checked, what was typed into the caption is the value.
      if (t == CTL_DD_SELECT && e.has_attribute(L"editable")) {
        element cap = e.find_first(L":root > caption");
        if (cap && !cap.text().empty()) return json::value(cap.text());
      }
      return json::value();
    }
    case CTL_TREE: {
      for (auto& o : ctl::Options(e))
        if (o.get_state(STATE_CURRENT)) return ctl::OptionValue(o);
      return json::value();
    }
    case CTL_DATE:
    case CTL_TIME:
    case CTL_CALENDAR: {
      std::wstring v = e.get_attribute(L"value", L"");
      if (v.empty()) return json::value();
      return json::value::from_string(v);
    }
    case CTL_PROGRESS:
    case CTL_SLIDER:
      return json::value(e.get_attribute_int(L"value", 0));
    default:
      if (e.tag() == L"input") return json::value(e.get_attribute(L"value", L""));  // hidden inputs
      return json::value(e.text());
  }
}

// A plain element (a list's cell) takes a string value as its text, as it is.
static bool TakesTextAsItIs(const element& e, int ctl_type) {
  // A hidden input has the type CTL_NO as well, but its value belongs in the attribute, so it is
  // ruled out by its tag.
  return ctl_type == CTL_NO && e.node()->tag.str() != std::wstring_view(L"input");
}

// `t` must be the element's control type; it is passed in so that a caller who knows it already
// need not have it worked out again. Undefined and null are written as an empty text.
static void BuiltinSet(const element& e, const json::value& v, int t) {
  if (v.is_string() && TakesTextAsItIs(e, t)) return e.set_text(v.get_chars());
  std::wstring text = (v.is_undefined() || v.is_null()) ? std::wstring() : v.to_string();
  if (ctl::IsTextControl(t)) return ctl::SetEditText(e, text);
  switch (t) {
    case CTL_CHECKBOX:
      if (ctl::IsThreeState(e) && (v.is_undefined() || v.is_null())) {
        e.set_state(STATE_INCOMPLETE, STATE_CHECKED);
        return;
      }
      // Any definite value also takes the box out of its third state, whether it ends up checked
      // or cleared.
      e.set_state(ctl::Truthy(v) ? unsigned(STATE_CHECKED) : 0u,
                  (ctl::Truthy(v) ? 0u : unsigned(STATE_CHECKED)) | STATE_INCOMPLETE);
      return;
    // Checking goes through CheckRadio to clear the rest of the group; a false value clears this
    // radio alone and may leave the group without a choice.
    case CTL_RADIO:
      if (ctl::Truthy(v))
        ctl::CheckRadio(e);
      else
        e.set_state(0, STATE_CHECKED);
      return;
    case CTL_BUTTON:
      e.set_attribute(L"value", text);
      return;
    case CTL_SELECT_SINGLE:
    case CTL_SELECT_MULTIPLE:
    case CTL_DD_SELECT:
    case CTL_TREE: {
      auto opts = ctl::Options(e);
      auto same = [&](const element& o, const json::value& want) {
        json::value ov = ctl::OptionValue(o);
        // Values that differ in type still match by their text, so the string "5" finds an option
        // whose value was parsed as the number 5. Undefined is kept from matching by text.
        return ov == want || (!want.is_undefined() && ov.to_string() == want.to_string());
      };
      // Every option is written, so the new value replaces the old selection instead of adding to
      // it. An array checks the options equal to any of its items, an empty array clears them all,
      // and a single value acts like an array of one.
      if (t != CTL_TREE && ctl::IsMultiple(e)) {
        for (auto& o : opts) {
          bool on = false;
          if (v.is_array()) {
            for (int i = 0; i < v.length() && !on; ++i) on = same(o, v.get_item(i));
          } else {
            on = same(o, v);
          }
          o.set_state(on ? unsigned(STATE_CHECKED) : 0u, on ? 0u : unsigned(STATE_CHECKED));
        }
        return;
      }
      element hit;
      for (auto& o : opts)
        if (!hit && same(o, v)) hit = o;
      if (t == CTL_TREE) {
        for (auto& o : opts) o.set_state(0, STATE_CURRENT);
        // The options above the hit are expanded, so that the chosen node is not left inside a
        // collapsed branch. When nothing matches, the tree ends up without a current node.
        if (hit) {
          hit.set_state(STATE_CURRENT);
          for (element p = hit.parent(); p && p != e; p = p.parent())
            if (p.tag() == L"option") p.set_state(STATE_EXPANDED, STATE_COLLAPSED);
        }
        return;
      }
      ctl::ChooseOption(e, hit);
      // ChooseOption has just emptied the caption for want of a match, so the free text must be
      // put in after it.
      if (!hit && t == CTL_DD_SELECT && e.has_attribute(L"editable")) {
        element cap = e.find_first(L":root > caption");
        if (cap) cap.set_text(text);
      }
      return;
    }
    case CTL_DATE:
    case CTL_TIME:
    case CTL_CALENDAR:
    case CTL_PROGRESS:
    case CTL_SLIDER:
      // Without the attribute a date, time or calendar reads back as undefined and a progress bar
      // or slider as 0.
      if (text.empty())
        e.remove_attribute(L"value");
      else
        e.set_attribute(L"value", text);
      return;
    default:
      if (e.node()->tag == L"input")
        e.set_attribute(L"value", text);
      else
        e.set_text(text);
  }
}

static void BuiltinSet(const element& e, const json::value& v) { BuiltinSet(e, v, e.get_ctl_type()); }

json::value element::get_value() const {
  if (!n_) return {};
  if (g_value_guard != n_) {
    const Node* saved = g_value_guard;
    g_value_guard = n_;
    VALUE_PARAMS p;
    p.methodID = GET_VALUE;
    bool handled = ev::Direct(n_, HANDLE_METHOD_CALL, &p, false);
    g_value_guard = saved;
    if (handled) return p.val;
  }
  return BuiltinValue(*this);
}

void element::set_value(const json::value& v) const {
  if (!n_) return;
  // An element without handlers (once its behaviors are brought up to date) takes the
  // built-in value: nothing to offer the value to.
  if (g_value_guard != n_ && ev::HandlersAfterSync(n_)) {
    const Node* saved = g_value_guard;
    g_value_guard = n_;
    VALUE_PARAMS p;
    p.methodID = SET_VALUE;
    p.val = v;
    bool handled = ev::Direct(n_, HANDLE_METHOD_CALL, &p, false);
    g_value_guard = saved;
    if (handled) return;
  }
  BuiltinSet(*this, v);
}

void element::set_value_text(std::wstring_view text) const {
  if (!n_) return;
  // Takes the text directly under the same conditions in which set_value would end at the first
  // line of BuiltinSet, which saves building a JSON value. Everything else goes the full way.
  if ((g_value_guard == n_ || !ev::HandlersAfterSync(n_)) && TakesTextAsItIs(*this, get_ctl_type()))
    return set_text(text);
  set_value(json::value(std::wstring(text)));
}

// `ctl_type` must be what get_ctl_type would return for e now. It is used just when no handler is
// to be asked; otherwise set_value takes over and works the type out itself.
void set_value_text_typed(const element& e, std::wstring_view text, int ctl_type) {
  Node* n = e.node();
  if (!n) return;
  if (g_value_guard == n || !ev::HandlersAfterSync(n)) {
    if (TakesTextAsItIs(e, ctl_type)) return e.set_text(text);
    return BuiltinSet(e, json::value(std::wstring(text)), ctl_type);
  }
  e.set_value(json::value(std::wstring(text)));
}

}  // namespace dom

// InitControls calls it for widgets whose type is not recognized. It replaces the callback set
// before, and an empty function switches it off.
void Document::SetCreateControlCallback(std::function<void(const dom::element&)> cb) {
  impl_->create_control = std::move(cb);
}

std::string UrlUnescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape needs two hex digits after the sign: "%2B" is 2 * 16 + 11 = 43, a plus. A cut-off
    // or malformed one, such as "%4" at the end, is copied as it stands. Decoded bytes are not
    // looked at again, so "%2541" gives "%41", and a plain "+" stays a plus.
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace htmlayout
