/*
 * Carries pointer, keyboard, paste and scroll input to a document's elements and supplies what the
 * built-in controls do when no handler takes the event. Click, RightClick, Key, Paste and Scroll
 * fill a parameter struct, route it, and fall back to a default action only if it comes back
 * unhandled; SetEditValue and SetDateValue write the value directly and then announce the change.
 * A drag spans several calls: Press notes a candidate, MoveTo turns it into a drag, Release drops
 * it, all through the drag state in the document's impl. Handlers may remove elements or move the
 * focus, which is why is_connected() and doc.focus() are read again after events.
 */
#include "platform/htmlayout/input.h"

#include <cstdlib>
#include <cwctype>

#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/edit_filter.h"
#include "platform/htmlayout/impl.h"

namespace htmlayout::input {

using dom::element;

namespace {

// Disabling is inherited: the walk starts at the element itself and climbs to the root, so a
// control in a disabled container is refused just like a disabled control. Most public actions
// return false at once when this fails.
bool Usable(const element& e) {
  if (!e || !e.is_connected() || !e.is_visible()) return false;
  for (element p = e; p; p = p.parent())
    if (p.get_state(STATE_DISABLED)) return false;
  return true;
}

// Builds and routes one mouse event; the result is true when a handler took it. `pos` is relative
// to the target's top left corner: a document point (50, 30) on a target at left 40, top 10
// becomes (10, 20).
bool Mouse(const element& target, unsigned cmd, unsigned buttons, unsigned alt, Point doc_pos) {
  if (!target) return false;
  MOUSE_PARAMS p;
  p.cmd = cmd;
  p.target = target;
  p.button_state = buttons;
  p.alt_state = alt;
  p.pos_document = doc_pos;
  Rect r = target.get_location();
  p.pos = {doc_pos.x - r.left, doc_pos.y - r.top};
  p.is_on_icon = target.get_box(ICON_BOX, DOCUMENT_COORDS).contains(doc_pos);
  // The event reports the drag as it stands in the document at this moment, so callers decide what
  // handlers see by updating or clearing that state before or after calling Mouse.
  if (Document* doc = target.document()) {
    p.dragging = doc->impl()->drag.dragging;
    if (p.dragging) p.drop_target = doc->impl()->drag.over;
  }
  return ev::Route(target.node(), HANDLE_MOUSE, &p.cmd, &p);
}

// A press on it may start a drag: the nearest element with `draggable` (not "false")
// or the style `-draggable: true`.
element DraggableOf(const element& e) {
  for (element p = e; p; p = p.parent()) {
    if (const wchar_t* a = p.get_attribute(L"draggable")) {
      // An explicit "false" ends the search rather than moving on to the parent, so an element can
      // opt out of a draggable ancestor.
      if (std::wstring_view(a) == L"false") return {};
      return p;
    }
    if (css::ComputedBox(p.node()).draggable) return p;
  }
  return {};
}

// The innermost visible element under the pointer other than the dragged one and its content.
element DropTargetAt(Document& doc, Point at, const element& dragged) {
  // Starts from the root without testing its box, so the result is the root itself when no child
  // contains the point.
  element cur = doc.root();
  // Goes down one level per round, 512 at most. Only children of the element already chosen are
  // looked at, so a child lying outside its parent's box is not found through that parent.
  for (int depth = 0; depth < 512; ++depth) {
    element next;
    for (unsigned i = 0, n = cur.children_count(); i < n; ++i) {
      element c = cur.child(i);
      // There is no break after a match: where siblings overlap, the last one in page order wins.
      // Skipping the dragged element here also skips its whole content, since the descent never
      // enters it.
      if (c == dragged || !c.get_location().contains(at) || !c.is_visible()) continue;
      next = c;
    }
    if (!next) break;
    cur = next;
  }
  return cur;
}

// Routes one drag or drop notice with the dragged element as `source`. Release depends on the
// result: a handled X_DROP keeps the default placement from running.
bool Exchange(const element& target, unsigned cmd, const element& source, Point at) {
  EXCHANGE_PARAMS x;
  x.cmd = cmd;
  x.target = target;
  x.source = source;
  x.pos = at;
  return ev::Route(target.node(), HANDLE_EXCHANGE, &x.cmd, &x);
}

// The multiple select an option belongs to, or nothing.
element MultipleSelectOf(const element& option) {
  // The select is sought at any height above the option, so options inside a group still find
  // their list.
  if (!option || option.tag() != L"option") return {};
  for (element p = option.parent(); p; p = p.parent())
    if (p.get_ctl_type() == CTL_SELECT_MULTIPLE) return p;
  return {};
}

// A check list lets its options be put in another order: an option dropped on another
// option of the same list takes that option's place (the others move up or down);
// dropped on the list itself it goes to the end.
void ReorderDroppedOption(const element& dragged, const element& over) {
  element list = MultipleSelectOf(dragged);
  if (!list) return;
  element target;
  // Each option met on the way up replaces the one before, so `target` ends as the outermost
  // option between the drop point and the list. If `over` lies outside the list the climb runs to
  // the root, and the membership test below rejects an option of another list.
  for (element p = over; p && p != list; p = p.parent())
    if (p.tag() == L"option") target = p;
  if (target && MultipleSelectOf(target) != list) return;
  if (!target) {
    // No option was hit, so the drop counts only if `over` is the list or lies within it. The
    // option then goes to the end of its own parent, which is a group when the option sits in one.
    bool inside = false;
    for (element p = over; p; p = p.parent()) inside = inside || p == list;
    if (!inside) return;
    dragged.parent().append(dragged);
    return;
  }
  // Reordering works among siblings only; an option is not moved from one group to another.
  if (target == dragged || target.parent() != dragged.parent()) return;
  element parent = target.parent();
  // Taking the option out moves a later target up by one, so the target's old position
  // puts it after a target below and before a target above.
  unsigned to = target.index();
  // The index was read before this detach. With A B C D, dropping A on C gives to = 2, and B C D
  // becomes B C A D; dropping D on B gives to = 1, and A B C becomes A D B C.
  dragged.detach();
  parent.insert(dragged, to);
}

// Page rules place a drop nobody handled: the dragged element's `-drag` ("copy" puts a
// deep copy with fresh UIDs, "move" the element itself) and the nearest container at or
// above the drop target whose `-drop` selector matches the dragged element. The element
// goes before the first child that the pointer is above, or left of on the same line.
element PlaceDropped(const element& dragged, const element& over, Point at) {
  // An element without a `-drag` of "copy" or "move" is not placed here; the empty result lets
  // Release try the option reordering instead.
  const std::wstring mode = dragged.get_style_attribute(L"-drag");
  if (mode != L"copy" && mode != L"move") return {};
  element box;
  for (element p = over; p && !box; p = p.parent()) {
    const std::wstring accepts = p.get_style_attribute(L"-drop");
    // The dragged element and its descendants are ruled out as containers, because a move would
    // otherwise insert the element into itself. The loop ends at the first match, so the nearest
    // container wins.
    if (!accepts.empty() && dragged.test(accepts) && !p.is_inside(dragged) && p != dragged) box = p;
  }
  if (!box) return {};
  unsigned pos = 0;
  for (unsigned i = 0, n = box.children_count(); i < n; ++i) {
    element c = box.child(i);
    // Leaving the dragged element out of the count makes `pos` the right index once a move has
    // detached it.
    if (c == dragged) continue;
    const Rect r = c.get_location();
    // For a child spanning x 0 to 100 and y 20 to 40, a pointer at (30, 25) is left of the middle
    // at 50 and stops before it; (70, 25) passes it and goes on to the next child.
    if (at.y < r.top || (at.y < r.bottom && at.x < (r.left + r.right) / 2)) break;
    ++pos;
  }
  element placed = mode == L"copy" ? dragged.clone() : dragged;
  // Detach comes before insert, since `pos` was counted as if the element were already gone.
  if (mode == L"move") dragged.detach();
  box.insert(placed, pos);
  return placed;
}

constexpr int kDragThreshold = 4;  // px the pointer moves before a press becomes a drag

// A connected capture element gets the pointer wherever it is, which keeps moves and the release
// with the element that grabbed it. A capture that has left the page is ignored in favour of the
// element under the point.
element Receiver(Document& doc, Point at) {
  element c = doc.capture();
  if (c && c.is_connected()) return c;
  return doc.ElementAt(at.x, at.y);
}

bool Press(Document& doc, const element& target, Point at, unsigned buttons, unsigned alt) {
  auto& dr = doc.impl()->drag;
  // State left from an earlier press is wiped before MOUSE_DOWN goes out, so that event never
  // reports an old drag.
  dr = DocumentImpl::DragState();
  dr.pressed = (buttons & MAIN_MOUSE_BUTTON) != 0;
  dr.press_at = at;
  // Only the main button can start a drag. The candidate is merely remembered here; it becomes
  // `dragging` in MoveTo once the pointer has gone far enough.
  if (dr.pressed) dr.candidate = DraggableOf(target);
  return Mouse(target, MOUSE_DOWN, buttons, alt, at);
}

bool MoveTo(Document& doc, Point at, unsigned buttons, unsigned alt) {
  auto& dr = doc.impl()->drag;
  // Either axis alone must reach the threshold: a move of (3, 3) from the press point starts
  // nothing, (4, 0) does. Once set, `dragging` stays even if the pointer comes back to the start.
  if (dr.pressed && dr.candidate && !dr.dragging && dr.candidate.is_connected() &&
      (std::abs(at.x - dr.press_at.x) >= kDragThreshold || std::abs(at.y - dr.press_at.y) >= kDragThreshold))
    dr.dragging = dr.candidate;
  element over;
  if (dr.dragging) {
    over = DropTargetAt(doc, at, dr.dragging);
    if (over != dr.over) {
      element old = dr.over;
      // The new target is stored before the leave and enter notices, so handlers that look at the
      // drag state, and the MOUSE_MOVE below, already see it. The old target may have left the
      // page since, hence the connection test.
      dr.over = over;
      if (old && old.is_connected()) Exchange(old, X_DRAG_LEAVE, dr.dragging, at);
      if (over) Exchange(over, X_DRAG_ENTER, dr.dragging, at);
    }
  }
  bool handled = Mouse(Receiver(doc, at), MOUSE_MOVE, buttons, alt, at);
  // `dr` refers to the document's live state, so this condition is tested again after the handlers
  // of the move have run. X_DRAG is sent on every move over a target, not only when the target
  // changes.
  if (dr.dragging && dr.over) Exchange(dr.over, X_DRAG, dr.dragging, at);
  return handled;
}

bool Release(Document& doc, Point at, unsigned buttons, unsigned alt) {
  auto& dr = doc.impl()->drag;
  // MOUSE_UP goes out while the drag is still recorded, so its handlers can read `dragging` and
  // `drop_target`.
  bool handled = Mouse(Receiver(doc, at), MOUSE_UP, buttons, alt, at);
  // The state is copied and cleared before the drop is delivered. Handlers of X_DROP and DROP
  // therefore run with no drag in progress, and the work below uses the copy.
  DocumentImpl::DragState done = dr;
  dr = DocumentImpl::DragState();
  // Default placement needs a target still in the page, a drop no handler took, and a dragged
  // element that the drop handlers did not remove.
  if (done.dragging && done.over && done.over.is_connected() &&
      !Exchange(done.over, X_DROP, done.dragging, at) && done.dragging.is_connected()) {
    if (element placed = PlaceDropped(done.dragging, done.over, at)) {
      Rect r = placed.get_location();
      // The point given is the placed element's own corner, so DROP arrives with a relative
      // position of (0, 0) instead of the pointer's place.
      Mouse(placed, DROP, buttons, alt, {r.left, r.top});
    } else {
      ReorderDroppedOption(done.dragging, done.over);
    }
  }
  // Reports on MOUSE_UP alone; what became of the drop is not part of the result.
  return handled;
}

bool Focusable(const element& e) {
  int t = e.get_ctl_type();
  // Built-in controls take the focus by their type, except menus, images and frames. Anything else
  // needs the focusable state or a `tabindex`, whose value is not read here.
  if (t != CTL_NO && t != CTL_MENU && t != CTL_IMAGE && t != CTL_FRAME) return true;
  return e.has_attribute(L"tabindex") || e.get_state(STATE_FOCUSABLE);
}

// Climbs from the clicked element, so a press on the text or icon inside a button focuses the
// button.
element FocusTarget(const element& e) {
  for (element p = e; p; p = p.parent())
    if (Focusable(p)) return p;
  return {};
}

void CloseForeignPopups(const element& target) {
  // A cheap way out for the common case: with no popup state in the document, the whole-page
  // selector search is skipped.
  if (const Document* d = target.document(); d && d->impl()->popup_states == 0) return;
  // an open popup closes when the user presses the mouse outside it and its owner
  for (auto& popup : target.root().select_all(L":popup")) {
    element owner = ctl::PopupOwner(popup);
    // The owner is spared as well because DefaultClick toggles a drop-down: closing its popup here
    // would make the click on the select open it again instead of closing it.
    if (target.is_inside(popup) || (owner && target.is_inside(owner))) continue;
    ctl::HidePopupElement(popup);
  }
}

element MenuItem(const element& target) {
  for (element p = target; p; p = p.parent()) {
    // The element must be a direct child of the menu, so a click deep inside an item's content
    // still resolves to the item.
    element q = p.parent();
    if (q && q.tag() == L"menu" && (p.tag() == L"li" || p.tag() == L"option")) return p;
  }
  return {};
}

// Announces a change on a control; without a `source` the control names itself as the origin.
void Changed(const element& control, unsigned cmd, const element& source = element()) {
  control.send_event(cmd, 0, source ? source : control);
}

// What the built-in controls do with a click nobody handled.
void DefaultClick(const element& target) {
  // Order matters here: an option that is a direct child of a menu counts as a menu item and never
  // reaches the option handling below.
  if (element item = MenuItem(target)) {
    // The menu is fetched before the event, since a handler may take the item out of it. Only a
    // menu shown as a popup is hidden; one laid out in the page stays.
    element menu = item.parent();
    item.send_event(MENU_ITEM_CLICK, 0, item);
    if (menu.get_state(STATE_POPUP)) ctl::HidePopupElement(menu);
    return;
  }
  element option = target.find_nearest_parent(L"option");
  element owner = option ? ctl::OptionOwner(option) : element();
  if (option && owner) {
    if (option.get_state(STATE_DISABLED)) return;
    int t = owner.get_ctl_type();
    if (t == CTL_TREE) {
      // A tree keeps one current option, so setting it on the clicked one and clearing it on the
      // others happens in one pass. An option with child options also toggles, and its expand or
      // collapse event precedes the selection event.
      for (auto& o : ctl::Options(owner))
        o.set_state(o == option ? unsigned(STATE_CURRENT) : 0u, o == option ? 0u : unsigned(STATE_CURRENT));
      if (option.find_first(L":root > option")) {
        bool open = option.get_state(STATE_EXPANDED);
        option.set_state(open ? STATE_COLLAPSED : STATE_EXPANDED, open ? STATE_EXPANDED : STATE_COLLAPSED);
        option.send_event(open ? ELEMENT_COLLAPSED : ELEMENT_EXPANDED, 0, option);
      }
      Changed(owner, SELECT_SELECTION_CHANGED, option);
      return;
    }
    ctl::ChooseOption(owner, option);
    // The drop-down is closed before the selection event, so its handlers run with the popup
    // already gone.
    if (t == CTL_DD_SELECT) ctl::HidePopup(owner);
    Changed(owner, SELECT_SELECTION_CHANGED, option);
    return;
  }
  element c = ctl::ControlOf(target);
  if (!c) return;
  switch (c.get_ctl_type()) {
    case CTL_CHECKBOX: {
      if (ctl::IsThreeState(c)) {
        ctl::ClickThreeState(c);
      } else {
        // The state is flipped before either event, so handlers read the new value;
        // BUTTON_STATE_CHANGED comes before BUTTON_CLICK.
        bool on = !c.get_state(STATE_CHECKED);
        c.set_state(on ? unsigned(STATE_CHECKED) : 0u, on ? 0u : unsigned(STATE_CHECKED));
      }
      Changed(c, BUTTON_STATE_CHANGED);
      Changed(c, BUTTON_CLICK);
      return;
    }
    case CTL_RADIO:
      // Clicking a radio that is already checked changes nothing and sends only BUTTON_CLICK.
      if (!c.get_state(STATE_CHECKED)) {
        ctl::CheckRadio(c);
        Changed(c, BUTTON_STATE_CHANGED);
      }
      Changed(c, BUTTON_CLICK);
      return;
    case CTL_BUTTON:
      Changed(c, BUTTON_CLICK);
      return;
    case CTL_HYPERLINK:
      Changed(c, HYPERLINK_CLICK);
      return;
    case CTL_CAPTION:
      return;  // typing place of an editable drop-down
    case CTL_DD_SELECT:
      if (ctl::PopupShown(c))
        ctl::HidePopup(c);
      else
        ctl::ShowPopup(c, ctl::PopupOf(c));
      return;
    default:
      return;
  }
}

// Looks at the control's own state only; disabled ancestors are the business of Usable. An empty
// element gives false, so callers may pass the result of TextTarget unchecked.
bool Editable(const element& c) {
  return c && ctl::IsTextControl(c.get_ctl_type()) && !c.get_state(STATE_READONLY) &&
         !c.get_state(STATE_DISABLED);
}

// The control that receives typed text: the focus itself, or the caption of an
// editable drop-down.
element TextTarget(const element& focus) {
  if (!focus) return {};
  if (focus.get_ctl_type() == CTL_DD_SELECT && focus.has_attribute(L"editable"))
    return focus.find_first(L":root > caption");
  return focus;
}

void DefaultKey(Document& doc, const element& focus, unsigned code, unsigned alt) {
  // Two views of the focus: `c` is where text goes, which may be the caption inside an editable
  // drop-down, while `t` is the type of the focused control itself and picks the non-text
  // branches.
  element c = TextTarget(focus);
  int t = focus ? focus.get_ctl_type() : CTL_NO;
  if (code == VK_BACK && Editable(c)) {
    const std::wstring before = ctl::EditText(c);
    ctl::DeleteBeforeCaret(c);
    // Comparing the text before and after keeps Backspace in an empty field from announcing a
    // change.
    if (ctl::EditText(c) != before) Changed(c, EDIT_VALUE_CHANGED);
  } else if (code == 'A' && (alt & CONTROL_KEY_PRESSED) && !(alt & ALT_KEY_PRESSED) && Editable(c)) {
    ctl::SetWholeTextSelected(c, !ctl::EditText(c).empty());
  } else if (code == VK_ESCAPE) {
    for (auto& popup : doc.root().select_all(L":popup")) ctl::HidePopupElement(popup);
  } else if (code == VK_SPACE && (t == CTL_CHECKBOX || t == CTL_RADIO || t == CTL_BUTTON)) {
    DefaultClick(focus);
  } else if (code == VK_RETURN && t == CTL_BUTTON && !(alt & (CONTROL_KEY_PRESSED | ALT_KEY_PRESSED))) {
    // a focused button answers Enter as it answers Space: a page's default button
    // (def-button on its fields) has had its chance before
    DefaultClick(focus);
  } else if ((code == VK_UP || code == VK_DOWN) && (t == CTL_SELECT_SINGLE || t == CTL_DD_SELECT)) {
    auto opts = ctl::Options(focus);
    int cur = -1;
    for (size_t i = 0; i < opts.size(); ++i)
      if (opts[i].get_state(STATE_CHECKED)) cur = int(i);
    int next = code == VK_DOWN ? cur + 1 : cur - 1;
    // With nothing checked, both arrows choose the first option. Otherwise the choice stops at the
    // ends: Down on the last of three gives next = 3, which the range test drops.
    if (cur < 0) next = 0;
    if (next >= 0 && next < int(opts.size())) {
      ctl::ChooseOption(focus, opts[next]);
      Changed(focus, SELECT_SELECTION_CHANGED, opts[next]);
    }
  } else if (code == VK_TAB) {
    std::vector<element> order;
    // Tab follows page order. Captions are left out because their drop-down takes the focus and
    // TextTarget passes the typing on.
    for (auto& e : doc.root().select_all(L"*"))
      if (Focusable(e) && e.get_ctl_type() != CTL_CAPTION && Usable(e)) order.push_back(e);
    if (order.empty()) return;
    int at = -1;
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == focus) at = int(i);
    int n = int(order.size());
    // Wraps at both ends: with three stops, Tab from 2 goes to 0 and Shift+Tab from 0 goes to 2.
    // If the focus is not in the list, `at` is -1, so Tab takes the first stop and Shift+Tab the
    // last.
    int next = (alt & SHIFT_KEY_PRESSED) ? (at <= 0 ? n - 1 : at - 1) : (at + 1) % n;
    doc.SetFocus(order[next]);
  }
}

// ---- the keyboard in an open menu ----

// The innermost open menu (a submenu opens inside its menu, after it in the page).
element OpenMenu(Document& doc) {
  if (doc.impl()->popup_states == 0) return {};
  element inner;
  for (auto& m : doc.root().select_all(L"menu:popup")) inner = m;
  return inner;
}

// Collects the items the arrows may land on. `*current` is an index into the returned list, not
// among the menu's children: with a disabled first item and the second one current it is 0. It is
// -1 when none is current.
std::vector<element> MenuItems(const element& menu, int* current) {
  std::vector<element> items;
  *current = -1;
  for (unsigned i = 0; i < menu.children_count(); ++i) {
    element li = menu.child(i);
    if (li.tag() != L"li" || !li.is_visible() || li.get_state(STATE_DISABLED)) continue;
    if (li.get_state(STATE_CURRENT)) *current = static_cast<int>(items.size());
    items.push_back(li);
  }
  return items;
}

void MakeCurrent(const element& menu, const element& item) {
  // Clears every child, including those MenuItems leaves out, so a current mark on an item since
  // disabled does not linger. An empty `item` leaves the menu with none current.
  for (unsigned i = 0; i < menu.children_count(); ++i) menu.child(i).set_state(0, STATE_CURRENT);
  if (item) item.set_state(STATE_CURRENT);
}

// Opens a menu with its first item current.
void OpenMenuAt(const element& owner, const element& menu) {
  ctl::ShowPopup(owner, menu);
  int at = -1;
  std::vector<element> items = MenuItems(menu, &at);
  MakeCurrent(menu, items.empty() ? element() : items.front());
}

// From a menu of a menu bar to its neighbour's (`step` +1 or -1).
bool SwitchTitle(const element& menu, int step) {
  element title = menu.parent();
  element bar = title ? title.parent() : element();
  if (!bar) return false;
  std::vector<element> titles;
  int at = -1;
  for (unsigned i = 0; i < bar.children_count(); ++i) {
    element t = bar.child(i);
    // Only titles that can be opened count: visible, enabled and with a menu as a direct child.
    if (!t.is_visible() || t.get_state(STATE_DISABLED) || !t.find_first(L":root > menu")) continue;
    if (t == title) at = static_cast<int>(titles.size());
    titles.push_back(t);
  }
  // With no neighbour to go to, the key is still reported as used, so it does not fall through to
  // the focused control.
  if (at < 0 || titles.size() < 2) return true;
  const int n = static_cast<int>(titles.size());
  // Adding n keeps the remainder from going negative: from title 0 with step -1 and n = 3 this
  // gives 2.
  element next = titles[(at + step + n) % n];
  // The old menu closes first, because OpenMenu takes the last open menu in the page and could
  // otherwise go on finding the old one.
  ctl::HidePopup(title);
  OpenMenuAt(next, next.find_first(L":root > menu"));
  return true;
}

// Arrows walk an open menu, Right and Enter open an item's submenu, Left closes it (or
// goes to the neighbouring menu of a bar), Enter and Space choose the item. True when
// the key was the menu's.
bool MenuKey(Document& doc, unsigned code, unsigned alt) {
  if (alt & (CONTROL_KEY_PRESSED | ALT_KEY_PRESSED)) return false;
  if (code != VK_UP && code != VK_DOWN && code != VK_LEFT && code != VK_RIGHT && code != VK_RETURN &&
      code != VK_SPACE)
    return false;
  element menu = OpenMenu(doc);
  if (!menu) return false;
  int at = -1;
  std::vector<element> items = MenuItems(menu, &at);
  element item = at >= 0 ? items[at] : element();
  element sub = item ? item.find_first(L":root > menu") : element();
  element owner = menu.parent();
  // A submenu hangs in an `li` that is itself inside a menu. This tells Left whether to close one
  // level or to move along the bar.
  const bool nested = owner && owner.tag() == L"li" && owner.parent() && owner.parent().tag() == L"menu";
  switch (code) {
    case VK_DOWN:
    case VK_UP: {
      if (items.empty()) return true;
      const int n = static_cast<int>(items.size());
      const int next = code == VK_DOWN ? (at + 1) % n : (at <= 0 ? n - 1 : at - 1);
      MakeCurrent(menu, items[next]);
      return true;
    }
    case VK_RIGHT:
      if (sub) {
        OpenMenuAt(item, sub);
        return true;
      }
      // In a submenu, Right on an item without a menu of its own is swallowed; at the top level it
      // moves to the next title.
      return nested || SwitchTitle(menu, 1);
    case VK_LEFT:
      if (nested) {
        ctl::HidePopupElement(menu);
        return true;
      }
      return SwitchTitle(menu, -1);
    default:  // Enter, Space
      // Enter or Space with no current item is used up without effect, so it does not press a
      // button that has the focus behind the menu.
      if (!item) return true;
      if (sub)
        OpenMenuAt(item, sub);
      else
        DefaultClick(item);
      return true;
  }
}

}  // namespace

bool Click(const element& e, unsigned alt) {
  if (!Usable(e)) return false;
  return ClickAt(e, e.get_location().center(), alt);
}

bool ClickAt(const element& e, Point at, unsigned alt) {
  if (!Usable(e)) return false;
  Document* doc = e.document();
  // A point outside the element's box is replaced by the centre, so handlers get a position inside
  // the target.
  if (!e.get_location().contains(at)) at = e.get_location().center();
  // Handlers run several times below and may take the element out of the page; this second handle
  // lasts until the function returns.
  element keep(e);
  CloseForeignPopups(e);
  bool handled = Mouse(e, MOUSE_DOWN, MAIN_MOUSE_BUTTON, alt, at);
  e.set_state(STATE_PRESSED | STATE_ACTIVE);
  // Focus moves between the press and the release, after the MOUSE_DOWN handlers and while the
  // element is shown as pressed. It happens whether or not the press was handled.
  if (element f = FocusTarget(e)) doc->SetFocus(f, true);
  e.set_state(0, STATE_PRESSED | STATE_ACTIVE);
  // The call stands before `|| handled` so that short-circuiting cannot skip the event when an
  // earlier one was handled.
  handled = Mouse(e, MOUSE_UP, MAIN_MOUSE_BUTTON, alt, at) || handled;
  handled = Mouse(e, MOUSE_CLICK, 0, alt, at) || handled;
  // One handler taking any of the three events suppresses the default, and so does removal from
  // the page. The function returns true either way, since the click was delivered.
  if (!handled && e.is_connected()) DefaultClick(e);
  return true;
}

bool DoubleClick(const element& e, unsigned alt) {
  if (!Click(e, alt)) return false;
  // The first click may have removed the element; the result is still true because that click took
  // place.
  if (!e.is_connected()) return true;
  Point at = e.get_location().center();
  // The second press is sent as MOUSE_DCLICK in place of MOUSE_DOWN, followed by its release. The
  // built-in click action ran once, in Click.
  Mouse(e, MOUSE_DCLICK, MAIN_MOUSE_BUTTON, alt, at);
  Mouse(e, MOUSE_UP, MAIN_MOUSE_BUTTON, alt, at);
  return true;
}

bool RightClick(const element& e, unsigned alt) {
  if (!Usable(e)) return false;
  Point at = e.get_location().center();
  element keep(e);
  CloseForeignPopups(e);
  Mouse(e, MOUSE_DOWN, PROP_MOUSE_BUTTON, alt, at);
  Mouse(e, MOUSE_UP, PROP_MOUSE_BUTTON, alt, at);
  BEHAVIOR_EVENT_PARAMS p;
  p.cmd = CONTEXT_MENU_REQUEST;
  p.heTarget = e;
  p.he = e;
  if (e.send_event(p)) return true;
  for (element q = e; q; q = q.parent()) {
    std::wstring cm = q.get_style_attribute(L"context-menu");
    // Accepts only a non-empty `selector(...)`. "selector(#m)" has 12 characters, so substr(9, 2)
    // yields "#m". Other values are passed over and the search goes on with the parent.
    if (cm.rfind(L"selector(", 0) == 0 && cm.size() > 10 && cm.back() == L')') {
      element menu = e.root().find_first(cm.substr(9, cm.size() - 10));
      if (menu) ctl::ShowPopup(q, menu);
      // The nearest element with a well-formed rule decides: if its selector finds no menu,
      // ancestors are not tried.
      break;
    }
  }
  return true;
}

bool Hover(const element& e) {
  if (!e || !e.is_connected()) return false;
  Document* doc = e.document();
  // the previously hovered chain loses its state
  element old = doc->impl()->hover;
  Point at = e.get_location().center();
  if (old && old != e) {
    // The old chain is cleared in full before the new one is set. Ancestors common to both lose
    // the state here and get it back below; in the reverse order they would end up without it.
    for (element p = old; p; p = p.parent()) p.set_state(0, STATE_HOVER);
    if (old.is_connected()) Mouse(old, MOUSE_LEAVE, 0, 0, at);
  }
  for (element p = e; p; p = p.parent()) p.set_state(STATE_HOVER);
  doc->impl()->hover = e;
  Mouse(e, MOUSE_ENTER, 0, 0, at);
  return true;
}

bool Key(Document& doc, unsigned code, unsigned alt, wchar_t ch) {
  // an open menu has the keyboard, as a menu of the window system would
  if (MenuKey(doc, code, alt)) return true;
  element target = doc.focus();
  // Recorded before `target` falls back to the root, so the later comparison also holds when
  // nothing had the focus.
  const element focusAtDown = target;
  if (!target || !target.is_connected()) target = doc.root();
  KEY_PARAMS k;
  k.cmd = KEY_DOWN;
  k.target = target;
  k.key_code = code;
  k.alt_state = alt;
  // The focus is read afresh for the default action, because a KEY_DOWN handler may have moved it
  // without taking the key.
  if (!ev::Route(target.node(), HANDLE_KEY, &k.cmd, &k)) DefaultKey(doc, doc.focus(), code, alt);
  // The character belongs to what had the key: a key down that moved the focus (a
  // button whose box put the keyboard into a field) must not type into the new one.
  if (ch && doc.focus() == focusAtDown) {
    KEY_PARAMS c;
    c.cmd = KEY_CHAR;
    c.target = target;
    c.key_code = ch;
    c.alt_state = alt;
    if (!ev::Route(target.node(), HANDLE_KEY, &c.cmd, &c)) {
      element tt = TextTarget(doc.focus());
      bool multi = tt && (tt.get_ctl_type() == CTL_TEXTAREA || tt.get_ctl_type() == CTL_PLAINTEXT);
      // Control characters below 0x20 are not typed, except a newline in a multi-line field. The
      // control's edit filter has the last word on the rest.
      if (Editable(tt) && (ch >= 0x20 || (ch == L'\n' && multi)) && FilterLetsIn(EditFilter(tt), ch)) {
        ctl::InsertAtCaret(tt, std::wstring(1, ch));
        Changed(tt, EDIT_VALUE_CHANGED);
      }
    }
  }
  KEY_PARAMS u;
  u.cmd = KEY_UP;
  u.target = target;
  u.key_code = code;
  u.alt_state = alt;
  // The key up goes to the element that had the key down, even if the focus has moved on, or to
  // the root if that element was removed meanwhile.
  element t2 = target.is_connected() ? target : doc.root();
  ev::Route(t2.node(), HANDLE_KEY, &u.cmd, &u);
  return true;
}

bool TypeText(const element& e, std::wstring_view text) {
  if (!Usable(e)) return false;
  Document* doc = e.document();
  doc->SetFocus(e);
  for (wchar_t ch : text) {
    // Characters without a mapping, such as '-', go out with key code 0 and still arrive through
    // `ch`. "aB" sends code 65 without Shift, then 66 with Shift.
    unsigned code = 0;
    if (ch >= L'a' && ch <= L'z')
      code = ch - 32;
    else if ((ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L' ')
      code = ch;
    else if (ch == L'\n')
      code = VK_RETURN;
    // The focus is set once before the loop, and Key looks it up each time, so if a handler moves
    // it midway the remaining characters go to the new place.
    Key(*doc, code, (ch >= L'A' && ch <= L'Z') ? unsigned(SHIFT_KEY_PRESSED) : 0u, ch);
  }
  return true;
}

bool PickOption(const element& option) {
  element owner = option ? ctl::OptionOwner(option) : element();
  if (!owner) return false;
  // A reachable option gets a real click, so the page's mouse handlers see it. The path further
  // down chooses the option directly and sends only the selection event.
  if (Usable(option)) return Click(option);
  // hidden only because the engine's popup of a usable select is closed: an option the
  // page hides itself (display: none, as for a choice not offered) stays out of reach
  if (!Usable(owner) || option.get_state(STATE_DISABLED)) return false;
  // Every element from the option up to its owner must be enabled and not hidden by style. The
  // popup element is passed over because a closed popup is hidden anyway.
  for (element p = option; p && p != owner; p = p.parent()) {
    if (p != option && p.get_state(STATE_DISABLED)) return false;
    if (p.tag() == L"popup") continue;
    if (p.get_style_attribute(L"display") == L"none" || p.get_style_attribute(L"visibility") == L"hidden") return false;
  }
  element keep(option);
  ctl::ChooseOption(owner, option);
  Changed(owner, SELECT_SELECTION_CHANGED, option);
  return true;
}

bool ChooseOption(const element& control, const json::value& value) {
  if (!Usable(control)) return false;
  element hit;
  for (auto& o : ctl::Options(control)) {
    json::value ov = ctl::OptionValue(o);
    // An option matches by value, by the value's string form or by its visible text. The first
    // match in list order wins, so an earlier option's text beats a later option's value.
    if (ov == value || ov.to_string() == value.to_string() || o.text() == value.to_string()) {
      hit = o;
      break;
    }
  }
  if (!hit) return false;
  // Opening the list first lets PickOption click the option as a user would; if it stays closed,
  // PickOption falls back to choosing directly.
  if (control.get_ctl_type() == CTL_DD_SELECT && !ctl::PopupShown(control)) Click(control);
  return PickOption(hit);
}

bool Check(const element& e, bool on) {
  if (!Usable(e)) return false;
  if (e.get_state(STATE_CHECKED) != on) Click(e);
  // The state is read back instead of assumed: a handler may have taken the click, and a checked
  // radio stays checked when clicked, so Check(radio, false) returns false.
  return e.get_state(STATE_CHECKED) == on;
}

bool Drag(const element& e, int dx, int dy, int steps) {
  if (!Usable(e)) return false;
  Document* doc = e.document();
  element keep(e);
  Point start = e.get_location().center();
  CloseForeignPopups(e);
  Press(*doc, e, start, MAIN_MOUSE_BUTTON, 0);
  // With fewer than one step the loop would send no move at all and the release would happen at
  // the start point.
  if (steps < 1) steps = 1;
  Point at = start;
  for (int i = 1; i <= steps; ++i) {
    // Computed from the start each time, so rounding does not add up and the last step lands
    // exactly on dx, dy. With dx = 10 and four steps, x moves by 2, 5, 7, 10, and the drag starts
    // at the second.
    at = {start.x + dx * i / steps, start.y + dy * i / steps};
    MoveTo(*doc, at, MAIN_MOUSE_BUTTON, 0);
  }
  Release(*doc, at, 0, 0);
  // Ends any capture a handler took during the drag, so later pointer input goes by position
  // again.
  doc->SetCapture(element());
  return true;
}

bool MouseDown(Document& doc, Point at, unsigned buttons, unsigned alt) {
  element target = Receiver(doc, at);
  CloseForeignPopups(target);
  bool handled = Press(doc, target, at, buttons, alt);
  // Unlike ClickAt, the press handlers have run before this test, so a target they removed does
  // not receive the focus.
  if (target.is_connected())
    if (element f = FocusTarget(target)) doc.SetFocus(f, true);
  return handled;
}

bool MouseMove(Document& doc, Point at, unsigned buttons, unsigned alt) {
  return MoveTo(doc, at, buttons, alt);
}

// Takes `alt` before `buttons`, the reverse of MouseMove and Release. Both are unsigned, so the
// compiler accepts them either way round.
bool MouseUp(Document& doc, Point at, unsigned alt, unsigned buttons) {
  return Release(doc, at, buttons, alt);
}

bool Paste(const element& e, std::wstring_view text) {
  if (!Usable(e)) return false;
  Document* doc = e.document();
  doc->SetFocus(e);
  EXCHANGE_PARAMS x;
  x.cmd = X_PASTE;
  x.target = e;
  x.data.assign(text);
  if (ev::Route(e.node(), HANDLE_EXCHANGE, &x.cmd, &x)) return true;
  element tt = TextTarget(doc->focus());
  // a paste with a character the filter refuses goes in not at all: a number with a
  // letter dropped from it would be another number
  if (!FilterPasses(EditFilter(tt), text)) return false;
  if (Editable(tt) && !text.empty()) {
    ctl::InsertAtCaret(tt, text);
    Changed(tt, EDIT_VALUE_CHANGED);
  }
  return true;
}

bool SetEditValue(const element& e, std::wstring_view text) {
  if (!Usable(e)) return false;
  Document* doc = e.document();
  if (doc->focus() != e) doc->SetFocus(e);
  element tt = TextTarget(e);
  if (!Editable(tt)) return false;
  // The filter is asked only about a real change, so setting the text a field already holds
  // succeeds even where the filter would refuse it.
  if (ctl::EditText(tt) != text && !FilterTakesChange(EditFilter(tt), ctl::EditText(tt), text)) return false;
  ctl::SetWholeTextSelected(tt, false);
  if (ctl::EditText(tt) == text) return true;
  ctl::SetEditText(tt, std::wstring(text));
  Changed(tt, EDIT_VALUE_CHANGED);
  return true;
}

namespace {

bool DateDigits(std::wstring_view s, size_t at, size_t n) {
  // The length test comes first, so a short string gives false instead of being read past its end.
  if (at + n > s.size()) return false;
  for (size_t i = at; i < at + n; ++i)
    if (s[i] < L'0' || s[i] > L'9') return false;
  return true;
}

// Expects a range DateDigits has already accepted. Callers pass at most four digits, far from
// overflowing an int.
int DateNumber(std::wstring_view s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - L'0');
  return v;
}

// The value as the control keeps it ("yyyy-MM-dd", "HH:mm:ss"), or empty when the text
// is no whole date (time). A clerk types a date with its dashes or as its eight digits,
// a time with its colons or as its four or six digits.
std::wstring DateOrTimeValue(int type, std::wstring_view t) {
  while (!t.empty() && (t.front() == L' ' || t.front() == L'\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == L' ' || t.back() == L'\t')) t.remove_suffix(1);
  // Both spellings are reduced to bare digits, checked once, and put together again with their
  // separators.
  std::wstring digits;
  if (type == CTL_DATE) {
    if (t.size() == 10 && DateDigits(t, 0, 4) && t[4] == L'-' && DateDigits(t, 5, 2) && t[7] == L'-' && DateDigits(t, 8, 2))
      digits = std::wstring(t.substr(0, 4)) + std::wstring(t.substr(5, 2)) + std::wstring(t.substr(8, 2));
    else if (t.size() == 8 && DateDigits(t, 0, 8))
      digits = std::wstring(t);
    else
      return {};
    const int y = DateNumber(digits, 0, 4), m = DateNumber(digits, 4, 2), d = DateNumber(digits, 6, 2);
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes kDays. The table allows 29 days in February, and the
    // next line refuses that day outside leap years: "20000229" becomes "2000-02-29", while
    // "19000229" gives empty.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return {};
    if (m == 2 && d == 29 && !(y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))) return {};
    return digits.substr(0, 4) + L"-" + digits.substr(4, 2) + L"-" + digits.substr(6, 2);
  }
  // Missing seconds become "00", so "09:30" and "0930" both end as "09:30:00". Three digits such
  // as "930" are refused, as are 24 hours or 60 seconds.
  if ((t.size() == 5 || t.size() == 8) && DateDigits(t, 0, 2) && t[2] == L':' && DateDigits(t, 3, 2) &&
      (t.size() == 5 || (t[5] == L':' && DateDigits(t, 6, 2))))
    digits = std::wstring(t.substr(0, 2)) + std::wstring(t.substr(3, 2)) + (t.size() == 8 ? std::wstring(t.substr(6, 2)) : L"00");
  else if ((t.size() == 4 || t.size() == 6) && DateDigits(t, 0, t.size()))
    digits = std::wstring(t) + (t.size() == 4 ? L"00" : L"");
  else
    return {};
  if (DateNumber(digits, 0, 2) > 23 || DateNumber(digits, 2, 2) > 59 || DateNumber(digits, 4, 2) > 59) return {};
  return digits.substr(0, 2) + L":" + digits.substr(2, 2) + L":" + digits.substr(4, 2);
}

}  // namespace

bool SetDateValue(const element& e, std::wstring_view text) {
  if (!Usable(e) || e.get_state(STATE_READONLY)) return false;
  const int type = e.get_ctl_type();
  if (type != CTL_DATE && type != CTL_TIME) return false;
  const std::wstring value = DateOrTimeValue(type, text);
  // An empty result has two meanings, told apart here: blank text is a request to clear the value,
  // anything else was not a valid date or time and changes nothing.
  if (value.empty() && text.find_first_not_of(L" \t") != std::wstring_view::npos) return false;
  Document* doc = e.document();
  if (doc->focus() != e) doc->SetFocus(e);
  // A missing attribute reads as an empty string, so clearing a control that has no value succeeds
  // without a change event.
  if (e.get_attribute(L"value", L"") == value) return true;
  if (value.empty())
    e.remove_attribute(L"value");
  else
    e.set_attribute(L"value", value);
  Changed(e, EDIT_VALUE_CHANGED);
  return true;
}

bool Scroll(const element& e, int lines) {
  if (!Usable(e)) return false;
  Point at = e.get_location().center();
  MOUSE_PARAMS w;
  w.cmd = MOUSE_WHEEL;
  w.target = e;
  w.pos_document = at;
  // Positive `lines` scroll down, while the wheel event carries the opposite sign: lines = 3 gives
  // a delta of -3.
  w.wheel_delta = -lines;
  if (ev::Route(e.node(), HANDLE_MOUSE, &w.cmd, &w)) return true;
  // One step event goes out per line, so lines = -3 sends up to three SCROLL_STEP_MINUS; the first
  // one handled ends the call.
  for (int i = 0; i < (lines < 0 ? -lines : lines); ++i) {
    SCROLL_PARAMS s;
    s.cmd = lines < 0 ? SCROLL_STEP_MINUS : SCROLL_STEP_PLUS;
    s.target = e;
    if (ev::Route(e.node(), HANDLE_SCROLL, &s.cmd, &s)) return true;
  }
  // unhandled steps scroll the nearest element that can scroll, a line at a time
  constexpr int kLine = 20;
  for (element a = e; a; a = a.parent()) {
    Point pos, size;
    Rect view;
    // Elements whose content fits their view are passed over, so the scroll reaches an outer
    // container that has somewhere to go.
    if (!a.get_scroll_info(pos, view, size) || size.y <= view.height()) continue;
    // `lines` keeps its sign: -3 moves the position up by 60 pixels, and the horizontal position
    // stays as it was.
    a.set_scroll_pos({pos.x, pos.y + kLine * lines});
    break;
  }
  return true;
}

}  // namespace htmlayout::input
