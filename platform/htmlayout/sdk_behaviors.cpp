// The sample behaviors pages use as they come: accesskeys, popup, dropdown, tabs,
// splitter. Their state lives in the page (states, attributes, expandos).
#include <cwctype>
#include <string_view>

#include "platform/htmlayout/controls.h"
#include "platform/htmlayout/input.h"

namespace htmlayout {
namespace {

using dom::element;

bool IsMain(const MOUSE_PARAMS& p) {
  return (p.cmd & SINKING) == 0 && (p.button_state & MAIN_MOUSE_BUTTON);
}

// The function key an accesskey names ("F6", or "!F2" as menus write it), 0 for none.
unsigned FunctionKeyOf(std::wstring_view k) {
  if (!k.empty() && k[0] == L'!') k.remove_prefix(1);
  if (k.size() < 2 || k.size() > 3 || std::towupper(k[0]) != L'F') return 0;
  unsigned n = 0;
  for (wchar_t c : k.substr(1)) {
    if (c < L'0' || c > L'9') return 0;
    n = n * 10 + unsigned(c - L'0');
  }
  return n >= 1 && n <= 24 ? 0x6F + n : 0;
}

// Ctrl with a letter or digit ("^G"), told apart from the function keys by this bit.
constexpr unsigned kCtrlKey = 0x10000;

// The page-wide key an accesskey names: a function key, or kCtrlKey with the upper-case
// letter or digit of "^G"; 0 for none (a plain letter is an Alt key of the focus path).
unsigned PageKeyOf(std::wstring_view k) {
  if (k.size() == 2 && k[0] == L'^' && k[1] < 0x80 && std::iswalnum(k[1]))
    return kCtrlKey | unsigned(std::towupper(k[1]));
  return FunctionKeyOf(k);
}

std::wstring StyleWord(const element& e, const wchar_t* name) {
  std::wstring v;
  for (wchar_t c : e.get_style_attribute(name))
    if (c != L' ' && c != L'\t') v += wchar_t(std::towlower(c));
  return v;
}

// An item of a closed menu is hidden with its menu only: it still answers its key
// unless it is hidden itself (a right the user lacks) or disabled.
bool Reachable(const element& e) {
  if (!e.is_connected()) return false;
  for (element p = e; p; p = p.parent()) {
    if (p.get_state(STATE_DISABLED)) return false;
    const std::wstring tag = p.tag();
    if (tag == L"menu" || tag == L"popup") continue;
    if (StyleWord(p, L"display") == L"none") return false;
    const std::wstring v = StyleWord(p, L"visibility");
    if (v == L"hidden" || v == L"collapse") return false;
  }
  return true;
}

class accesskeys : public behavior {
 public:
  accesskeys() : behavior(HANDLE_KEY, "accesskeys") {}
  bool handle_key(element he, KEY_PARAMS& p) override {
    if (p.cmd != KEY_DOWN) return false;
    if (p.key_code >= 0x70 && p.key_code <= 0x87 && !(p.alt_state & (ALT_KEY_PRESSED | CONTROL_KEY_PRESSED)))
      return PageKey(he, p.key_code);
    const bool ctrl = (p.alt_state & CONTROL_KEY_PRESSED) && !(p.alt_state & ALT_KEY_PRESSED);
    // Key codes are virtual keys: F1-F11 share their codes with 'p'-'z', so Ctrl+F2 is
    // never Ctrl+Q.
    const bool functionKey = p.key_code >= 0x70 && p.key_code <= 0x87;
    if (ctrl && !functionKey && p.key_code < 0x80 && std::iswalnum(wchar_t(p.key_code))) {
      if (PageKey(he, kCtrlKey | unsigned(std::towupper(wchar_t(p.key_code))))) return true;
      // a letter key answers Ctrl as well as Alt (the desks' captions say "ctrl+n"),
      // but never takes a text field's own editing keys
      if (EditingKey(he, p.key_code)) return false;
    } else if (!(p.alt_state & ALT_KEY_PRESSED)) {
      return false;
    }
    wchar_t ch = wchar_t(p.key_code);
    if (!std::iswalnum(ch) || ch > 0x7F) return false;
    element hit;
    he.select(L"[accesskey]", [&](const element& e) {
      std::wstring k = e.get_attribute(L"accesskey", L"");
      if (k.size() == 1 && std::towupper(k[0]) == std::towupper(ch) && e.is_visible() &&
          !e.get_state(STATE_DISABLED)) {
        hit = e;
        return true;
      }
      return false;
    });
    if (!hit) return false;
    int t = hit.get_ctl_type();
    if (ctl::IsTextControl(t) || t == CTL_SELECT_SINGLE || t == CTL_SELECT_MULTIPLE || t == CTL_TREE ||
        t == CTL_DATE || t == CTL_TIME)
      hit.set_focus();
    else
      input::Click(hit);
    return true;
  }

 private:
  // Select all, copy, paste, cut, undo and redo, with the focus in a text field.
  static bool EditingKey(const element& he, unsigned code) {
    const unsigned k = unsigned(std::towupper(wchar_t(code)));
    if (k != 'A' && k != 'C' && k != 'V' && k != 'X' && k != 'Y' && k != 'Z') return false;
    Document* doc = he.document();
    const element f = doc ? doc->focus() : element();
    if (!f) return false;
    const int t = f.get_ctl_type();
    return ctl::IsTextControl(t) || (t == CTL_DD_SELECT && f.has_attribute(L"editable"));
  }
  // A function key or a Ctrl key works wherever the focus is, also on an item of a
  // closed menu, which is then chosen as a click on it would.
  static bool PageKey(const element& he, unsigned code) {
    element hit;
    he.select(L"[accesskey]", [&](const element& e) {
      if (PageKeyOf(e.get_attribute(L"accesskey", L"")) != code || !Reachable(e)) return false;
      hit = e;
      return true;
    });
    if (!hit) return false;
    element menu = hit.parent();
    if (menu && menu.tag() == L"menu" && hit.tag() == L"li") {
      for (auto& popup : he.root().select_all(L":popup")) ctl::HidePopupElement(popup);
      hit.send_event(MENU_ITEM_CLICK, 0, hit);
      return true;
    }
    input::Click(hit);
    return true;
  }
} g_accesskeys;

// Closes the popup when an item or button inside it was clicked.
bool CloseOnItem(const element& he, const BEHAVIOR_EVENT_PARAMS& p) {
  if (p.cmd != MENU_ITEM_CLICK && p.cmd != BUTTON_CLICK) return false;
  element popup = ctl::PopupOf(he);
  if (popup && p.heTarget.is_inside(popup)) ctl::HidePopup(he);
  return false;
}

class popup_behavior : public behavior {
 public:
  popup_behavior() : behavior(HANDLE_MOUSE | HANDLE_FOCUS | HANDLE_BEHAVIOR_EVENT, "popup") {}
  bool handle_mouse(element he, MOUSE_PARAMS& p) override {
    if (p.cmd != MOUSE_DOWN || !IsMain(p)) return false;
    element popup = ctl::PopupOf(he);
    if (!popup || p.target.is_inside(popup)) return false;
    if (popup.get_state(STATE_POPUP))
      ctl::HidePopup(he);
    else
      ctl::ShowPopup(he, popup);
    return true;
  }
  bool handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) override { return CloseOnItem(he, p); }
} g_popup;

class dropdown_behavior : public behavior {
 public:
  dropdown_behavior() : behavior(HANDLE_MOUSE | HANDLE_BEHAVIOR_EVENT, "dropdown") {}
  bool handle_mouse(element he, MOUSE_PARAMS& p) override {
    element menu = ctl::PopupOf(he);
    if (!menu || p.target.is_inside(menu) || (p.cmd & SINKING)) return false;
    if (p.cmd == MOUSE_DOWN && (p.button_state & MAIN_MOUSE_BUTTON)) {
      if (menu.get_state(STATE_POPUP))
        ctl::HidePopup(he);
      else
        ctl::ShowPopup(he, menu);
      return true;
    }
    if (p.cmd == MOUSE_ENTER && !menu.get_state(STATE_POPUP)) {
      // a menu bar: moving onto a sibling while another menu is open switches to it
      element parent = he.parent();
      for (unsigned i = 0; parent && i < parent.children_count(); ++i) {
        element sib = parent.child(i);
        if (sib != he && ctl::PopupShown(sib)) {
          ctl::HidePopup(sib);
          ctl::ShowPopup(he, menu);
          return true;
        }
      }
    }
    return false;
  }
  bool handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) override { return CloseOnItem(he, p); }
} g_dropdown;

class tabs_behavior : public behavior {
 public:
  tabs_behavior()
      : behavior(HANDLE_MOUSE | HANDLE_KEY | HANDLE_FOCUS | HANDLE_BEHAVIOR_EVENT | HANDLE_METHOD_CALL,
                 "tabs") {}

  void attached(element he) override {
    auto all = Tabs(he);
    if (all.empty()) return;
    element sel;
    for (auto& t : all)
      if (!sel && t.has_attribute(L"selected")) sel = t;
    Select(he, sel ? sel : all[0], false);
  }

  bool handle_mouse(element he, MOUSE_PARAMS& p) override {
    if (p.cmd != MOUSE_DOWN || !IsMain(p)) return false;
    element tab = p.target.find_nearest_parent(L"[panel]");
    if (!tab || Owner(tab) != he || tab.get_state(STATE_DISABLED)) return false;
    Select(he, tab, true);
    // a button on the tab (its close button) still gets its press
    for (element e = p.target; e && e != tab; e = e.parent())
      if (e.tag() == L"button") return false;
    return true;
  }

  bool handle_key(element he, KEY_PARAMS& p) override {
    if (p.cmd != KEY_DOWN || p.key_code != VK_TAB || !(p.alt_state & CONTROL_KEY_PRESSED)) return false;
    auto all = Tabs(he);
    if (all.empty()) return false;
    int at = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].has_attribute(L"selected")) at = int(i);
    int n = int(all.size());
    for (int step = 1; step <= n; ++step) {
      int k = (p.alt_state & SHIFT_KEY_PRESSED) ? (at - step + n * 2) % n : (at + step) % n;
      if (!all[k].get_state(STATE_DISABLED)) {
        Select(he, all[k], true);
        break;
      }
    }
    return true;
  }

  bool handle_method_call(element he, METHOD_PARAMS& p) override {
    if (p.methodID == GET_VALUE) {
      for (auto& t : Tabs(he))
        if (t.has_attribute(L"selected")) {
          static_cast<VALUE_PARAMS&>(p).val = json::value(t.get_attribute(L"panel", L""));
          return true;
        }
      static_cast<VALUE_PARAMS&>(p).val = json::value();
      return true;
    }
    if (p.methodID == SET_VALUE) {
      std::wstring name = static_cast<VALUE_PARAMS&>(p).val.to_string();
      for (auto& t : Tabs(he))
        if (t.get_attribute(L"panel", L"") == name) Select(he, t, false);
      return true;
    }
    return false;
  }

 private:
  static element Owner(const element& tab) {
    for (element p = tab.parent(); p; p = p.parent())
      for (auto& b : p.behaviors())
        if (b == L"tabs") return p;
    return {};
  }
  static std::vector<element> Tabs(const element& he) {
    std::vector<element> r;
    he.select(L"[panel]", [&](const element& t) {
      if (Owner(t) == he) r.push_back(t);
      return false;
    });
    return r;
  }
  static void Select(const element& he, const element& tab, bool notify) {
    for (auto& t : Tabs(he))
      if (t != tab) {
        t.remove_attribute(L"selected");
        t.set_state(0, STATE_CURRENT);
      }
    tab.set_attribute(L"selected", L"");
    tab.set_state(STATE_CURRENT);
    std::wstring name = tab.get_attribute(L"panel", L"");
    he.select(L"[name]", [&](const element& panel) {
      if (panel.has_attribute(L"panel") || Owner(panel) != he) return false;
      if (panel.get_attribute(L"name", L"") == name)
        panel.set_attribute(L"selected", L"");
      else
        panel.remove_attribute(L"selected");
      return false;
    });
    if (notify) he.send_event(ACTIVATE_CHILD, 0, tab);
  }
} g_tabs;

class splitter_behavior : public behavior {
  struct Drag {
    Point start;
    int before = 0, after = 0;
    bool vertical = false;
  };

 public:
  splitter_behavior() : behavior(HANDLE_MOUSE, "splitter") {}

  bool handle_mouse(element he, MOUSE_PARAMS& p) override {
    if (p.cmd & SINKING) return false;
    if (p.cmd == MOUSE_DOWN && (p.button_state & MAIN_MOUSE_BUTTON) && p.target == he) {
      element prev = he.prev_sibling(), next = he.next_sibling();
      if (!prev) return false;
      Rect r = he.get_location();
      auto* d = new Drag;
      d->start = p.pos_document;
      d->vertical = r.width() > r.height();
      d->before = Size(prev, d->vertical);
      d->after = next ? Size(next, d->vertical) : 0;
      he.set_expando(this, d, [](void* x) { delete static_cast<Drag*>(x); });
      he.set_state(STATE_PRESSED);
      if (Document* doc = he.document()) doc->SetCapture(he);
      return true;
    }
    auto* d = static_cast<Drag*>(he.get_expando(this));
    if (!d) return false;
    if (p.cmd == MOUSE_MOVE && (p.button_state & MAIN_MOUSE_BUTTON)) {
      int delta = d->vertical ? p.pos_document.y - d->start.y : p.pos_document.x - d->start.x;
      int total = d->before + d->after;
      element next = he.next_sibling();
      int size = std::max(0, d->before + delta);
      if (next) size = std::min(size, total);
      const wchar_t* prop = d->vertical ? L"height" : L"width";
      he.prev_sibling().set_style_attribute(prop, (std::to_wstring(size) + L"px").c_str());
      if (next) next.set_style_attribute(prop, (std::to_wstring(total - size) + L"px").c_str());
      return true;
    }
    if (p.cmd == MOUSE_UP) {
      he.set_expando(this, nullptr);
      he.set_state(0, STATE_PRESSED);
      if (Document* doc = he.document())
        if (doc->capture() == he) doc->SetCapture(element());
      return true;
    }
    return false;
  }

 private:
  static int Size(const element& e, bool vertical) {
    std::wstring v = e.get_style_attribute(vertical ? L"height" : L"width");
    if (!v.empty() && std::iswdigit(v[0])) return int(std::wcstol(v.c_str(), nullptr, 10));
    Rect r = e.get_location();
    return vertical ? r.height() : r.width();
  }
} g_splitter;

}  // namespace
}  // namespace htmlayout
