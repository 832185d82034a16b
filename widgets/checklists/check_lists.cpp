#include "widgets/checklists/check_lists.h"

#include <algorithm>
#include <cwctype>
#include <set>

#include "platform/base/textfuncs.h"
#include "widgets/behaviors/behaviors.h"

namespace htmlayout {

using dom::element;

std::wstring FoldLatinCase(std::wstring s) {
  for (wchar_t& c : s) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return s;
}

namespace {

dd_checks_behavior g_ddChecks;
dd_search_factory g_ddSearch;
int g_boundOnceKey;  // address only: expando of check lists whose first bind ran

// Canonical decimal text of an integer text ("007" and "7" name one id); false for
// anything that is not a whole integer.
bool IntegerKey(const std::wstring& text, std::wstring& key) {
  const std::wstring t = ::Trim(text);
  size_t i = (!t.empty() && (t[0] == L'-' || t[0] == L'+')) ? 1 : 0;
  if (i >= t.size() || t.size() - i > 18) return false;
  for (size_t j = i; j < t.size(); ++j)
    if (t[j] < L'0' || t[j] > L'9') return false;
  key = std::to_wstring(std::stoll(t));
  return true;
}

// How an option's `value` and a wanted item are compared: integers by number, other
// texts as written.
std::wstring KeyOfText(const std::wstring& text) {
  std::wstring key;
  return IntegerKey(text, key) ? key : text;
}

std::vector<element> OptionsOf(const element& list) {
  return list ? list.select_all(L"option") : std::vector<element>();
}

// The ids a set value names; false when the value is of no kind that names ids.
bool WantedKeys(const json::value& v, std::set<std::wstring>& keys) {
  if (v.is_int()) {
    keys.insert(std::to_wstring(v.get(0LL)));
    return true;
  }
  if (v.is_string()) {
    const std::wstring& text = v.get_chars();
    if (::Trim(text).empty()) return false;
    std::set<std::wstring> parts;
    size_t start = 0;
    for (;;) {
      size_t comma = text.find(L',', start);
      std::wstring key;
      if (!IntegerKey(text.substr(start, comma == std::wstring::npos ? comma : comma - start), key)) return false;
      parts.insert(key);
      if (comma == std::wstring::npos) break;
      start = comma + 1;
    }
    keys = std::move(parts);
    return true;
  }
  if (v.is_array()) {
    for (int i = 0; i < v.length(); ++i) {
      json::value item = v.get_item(i);
      if (item.is_int())
        keys.insert(std::to_wstring(item.get(0LL)));
      else if (item.is_string() && !item.get_chars().empty())
        keys.insert(KeyOfText(item.get_chars()));
    }
    return true;
  }
  return false;
}

element CaptionOf(const element& he) {
  for (unsigned i = 0; i < he.children_count(); ++i)
    if (he.child(i).tag() == L"caption") return he.child(i);
  return he.find_first(L"caption");
}

}  // namespace

dd_checks_behavior::dd_checks_behavior() : behavior(HANDLE_BEHAVIOR_EVENT | HANDLE_METHOD_CALL, "dd-checks") {}

element dd_checks_behavior::InnerList(const element& he) {
  return he.find_first(L"widget[type=select]");
}

json::value dd_checks_behavior::GetValue(const element& he) {
  json::value out = json::value::make_array();
  int n = 0;
  for (const element& o : OptionsOf(InnerList(he))) {
    if (!o.get_state(STATE_CHECKED)) continue;
    const wchar_t* v = o.get_attribute(L"value");
    if (!v) continue;
    std::wstring key;
    if (IntegerKey(v, key))
      out.set_item(n++, json::value(std::stoll(key)));
    else
      out.set_item(n++, json::value(std::wstring(v)));
  }
  return out;
}

bool dd_checks_behavior::SetValue(const element& he, const json::value& v) {
  std::set<std::wstring> keys;
  WantedKeys(v, keys);  // a value naming no ids leaves every option unticked
  bool changed = false;
  for (const element& o : OptionsOf(InnerList(he))) {
    const wchar_t* attr = o.get_attribute(L"value");
    const bool on = attr && keys.count(KeyOfText(attr)) > 0;
    if (o.get_state(STATE_CHECKED) != on) {
      o.set_state(on ? STATE_CHECKED : 0u, on ? 0u : STATE_CHECKED);
      changed = true;
    }
  }
  RebuildCaption(he);
  return changed;
}

bool dd_checks_behavior::UnselectAll(const element& he) {
  bool changed = false;
  for (const element& o : OptionsOf(InnerList(he))) {
    if (!o.get_state(STATE_CHECKED)) continue;
    o.set_state(0, STATE_CHECKED);
    changed = true;
  }
  RebuildCaption(he);
  return changed;
}

void dd_checks_behavior::RebuildCaption(const element& he) {
  element caption = CaptionOf(he);
  if (!caption) return;
  std::wstring text;
  bool first = true;
  for (const element& o : OptionsOf(InnerList(he))) {
    if (!o.get_state(STATE_CHECKED)) continue;
    if (!first) text += L",";
    text += o.text();
    first = false;
  }
  caption.set_text(text);
}

void dd_checks_behavior::attached(element he) {
  element list = InnerList(he);
  // The rows of an automatic bind go after the options the page lists; the list keeps
  // as many leading options as its `fixedrows` says.
  if (list && he.has_attribute(L"auto_bind") && !he.has_attribute(L"fixedrows"))
    he.set_attribute(L"fixedrows", std::to_wstring(list.children_count()));
  if (list && he.has_attribute(L"unselect_all") && !he.find_first(L"[dd_unselect_all]")) {
    element holder = list.parent() ? list.parent() : he;
    if (Document* doc = he.document()) {
      element clear = element::create(*doc, L"button", L"全部不选");
      clear.set_attribute(L"dd_unselect_all", L"");
      holder.insert(clear, list.index());
    }
  }
  RebuildCaption(he);
}

bool dd_checks_behavior::handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) {
  if (p.heTarget == he || !p.heTarget || !p.heTarget.is_inside(he)) return false;
  if (p.cmd == SELECT_SELECTION_CHANGED) {
    // The inner list's own event stops here: the page hears one change, from the
    // check list itself, with the caption already matching the ticks.
    RebuildCaption(he);
    he.send_event(SELECT_SELECTION_CHANGED, 0, p.he ? p.he : p.heTarget);
    return true;
  }
  if (p.cmd == BUTTON_CLICK && p.heTarget.has_attribute(L"dd_unselect_all")) {
    if (UnselectAll(he)) he.send_event(SELECT_SELECTION_CHANGED, 0, he);
    return true;
  }
  return false;
}

bool dd_checks_behavior::handle_method_call(element he, METHOD_PARAMS& p) {
  if (p.methodID == GET_VALUE) {
    static_cast<VALUE_PARAMS&>(p).val = GetValue(he);
    return true;
  }
  if (p.methodID == SET_VALUE) {
    SetValue(he, static_cast<VALUE_PARAMS&>(p).val);
    return true;
  }
  if (p.methodID == XCALL) {
    auto& x = static_cast<XCALL_PARAMS&>(p);
    if (x.method_name == "bind_select" && he.has_attribute(L"lp_key") && !he.get_expando(&g_boundOnceKey)) {
      // The remembered ticks were restored when the page attached, before the
      // automatic bind brought the rows they may name: restore them again after it.
      const auto names = he.behaviors();
      behavior* list = behavior::find("db-list");
      if (!list || std::find(names.begin(), names.end(), L"db-list") == names.end()) return false;
      he.set_expando(&g_boundOnceKey, &g_boundOnceKey);
      const bool handled = list->handle_method_call(he, p);
      LoadPersistedValue(he);
      RebuildCaption(he);
      return handled;
    }
    if (FoldLatinCase(std::wstring(x.method_name.begin(), x.method_name.end())) != L"unselectall") return false;
    UnselectAll(he);
    x.retval = json::value(true);
    return true;
  }
  return false;
}

// ---- dd-search ----

namespace {

element ChosenOption(const element& he) {
  for (const element& o : he.select_all(L"option"))
    if (o.get_state(STATE_CHECKED)) return o;
  return element();
}

}  // namespace

void dd_search_behavior::attached(element he) {
  // Typing goes into the caption of an editable drop-down.
  if (!he.has_attribute(L"editable")) he.set_attribute(L"editable", L"");
  if (!CaptionOf(he)) {
    if (Document* doc = he.document()) he.insert(element::create(*doc, L"caption"), 0);
  }
}

int dd_search_behavior::Narrow(const element& he, const std::wstring& keyword) {
  const std::wstring key = FoldLatinCase(::Trim(keyword));
  int shown = 0;
  for (const element& o : he.select_all(L"option")) {
    const bool show = key.empty() || FoldLatinCase(o.text()).find(key) != std::wstring::npos;
    if (show) {
      if (o.has_attribute(L"hidden")) o.remove_attribute(L"hidden");
      ++shown;
    } else if (!o.has_attribute(L"hidden")) {
      o.set_attribute(L"hidden", L"");
    }
  }
  return shown;
}

bool dd_search_behavior::handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) {
  if (p.cmd == EDIT_VALUE_CHANGED && p.heTarget && p.heTarget != he && p.heTarget.tag() == L"caption" &&
      p.heTarget.parent() == he) {
    const std::wstring typed = p.heTarget.text();
    // Typed text is a search, not a choice: the option chosen before no longer holds.
    element chosen = ChosenOption(he);
    if (chosen && chosen.text() != typed) chosen.set_state(0, STATE_CHECKED | STATE_CURRENT);
    Narrow(he, typed);
    element popup;
    for (unsigned i = 0; i < he.children_count(); ++i)
      if (he.child(i).tag() == L"popup") popup = he.child(i);
    if (popup && !popup.get_state(STATE_POPUP)) popup.show_popup(he);
    return false;
  }
  if ((p.cmd == SELECT_SELECTION_CHANGED && (p.heTarget == he || p.heTarget.is_inside(he))) ||
      (p.cmd == POPUP_DISMISSED && p.heTarget == he)) {
    // the whole list again the next time it opens
    Narrow(he, std::wstring());
  }
  return false;
}

bool dd_search_behavior::handle_focus(element he, FOCUS_PARAMS& p) {
  // Coming into the field selects its text, so typing starts a new search.
  if (p.cmd == FOCUS_GOT)
    if (element caption = CaptionOf(he)) caption.xcall("selectAll", {json::value(true)});
  return false;
}

bool dd_search_behavior::handle_method_call(element he, METHOD_PARAMS& p) {
  if (p.methodID == GET_VALUE) {
    // Only a chosen option gives a value; typed text that chose nothing gives none.
    if (ChosenOption(he)) return false;
    static_cast<VALUE_PARAMS&>(p).val = json::value();
    return true;
  }
  if (p.methodID == SET_VALUE) {
    // A value chooses the option with that value (or that text); the caption is the
    // search field and never holds a value of its own.
    const json::value& v = static_cast<VALUE_PARAMS&>(p).val;
    const std::wstring want = v.is_undefined() || v.is_null() ? std::wstring() : v.to_string();
    element hit;
    for (const element& o : he.select_all(L"option")) {
      const wchar_t* attr = o.get_attribute(L"value");
      if (!hit && !want.empty() && ((attr && KeyOfText(attr) == KeyOfText(want)) || o.text() == want)) hit = o;
    }
    for (const element& o : he.select_all(L"option"))
      if (o != hit) o.set_state(0, STATE_CHECKED | STATE_CURRENT);
    if (hit) hit.set_state(STATE_CHECKED | STATE_CURRENT);
    if (element caption = CaptionOf(he)) caption.set_text(hit ? hit.text() : std::wstring());
    Narrow(he, std::wstring());
    return true;
  }
  return false;
}

}  // namespace htmlayout
