// The style-sheet script `value-changed!`: pages mark a form as changed from their
// style sheet, e.g. `#form edit { value-changed!: $p(#form)@changed = "true"; }`.
#include <cwctype>

#include "platform/htmlayout/controls.h"

namespace htmlayout::ctl {

namespace {

std::wstring_view TrimView(std::wstring_view s) {
  while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
  while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
  return s;
}

// `self`, `$1(selector)` (first match in the page) or `$p(selector)` (nearest
// ancestor-or-self that matches).
element Target(const element& e, std::wstring_view t) {
  t = TrimView(t);
  if (t == L"self") return e;
  if (t.size() < 5 || t[0] != L'$' || t[2] != L'(' || t.back() != L')') return element();
  const std::wstring selector(TrimView(t.substr(3, t.size() - 4)));
  if (selector.empty()) return element();
  if (t[1] == L'1') return e.root().test(selector) ? e.root() : e.root().find_first(selector);
  if (t[1] == L'p') return e.find_nearest_parent(selector);
  return element();
}

// A quoted text, a number or a word; `null` removes the attribute.
bool Value(std::wstring_view v, std::wstring& out, bool& remove) {
  v = TrimView(v);
  remove = false;
  if (v.empty()) return false;
  if (v.front() == L'"' || v.front() == L'\'') {
    if (v.size() < 2 || v.back() != v.front()) return false;
    out.assign(v.substr(1, v.size() - 2));
    return true;
  }
  if (v == L"null") {
    remove = true;
    return true;
  }
  for (wchar_t c : v)
    if (!std::iswalnum(c) && c != L'.' && c != L'-' && c != L'_') return false;
  out.assign(v);
  return true;
}

}  // namespace

void RunValueChangedScript(const element& e, unsigned event_code) {
  if (event_code != BUTTON_STATE_CHANGED && event_code != EDIT_VALUE_CHANGED &&
      event_code != SELECT_SELECTION_CHANGED)
    return;
  if (!e || !e.is_connected()) return;
  const std::wstring script = e.get_style_attribute(L"value-changed!");
  if (script.empty()) return;
  // One statement: target@attribute = value. Anything else does nothing.
  const size_t at = script.find(L'@');
  const size_t eq = script.find(L'=', at == std::wstring::npos ? 0 : at);
  if (at == std::wstring::npos || eq == std::wstring::npos) return;
  element target = Target(e, std::wstring_view(script).substr(0, at));
  const std::wstring name(TrimView(std::wstring_view(script).substr(at + 1, eq - at - 1)));
  std::wstring value;
  bool remove = false;
  if (!target || name.empty() || !Value(std::wstring_view(script).substr(eq + 1), value, remove)) return;
  for (wchar_t c : name)
    if (!std::iswalnum(c) && c != L'-' && c != L'_') return;
  if (remove)
    target.remove_attribute(name);
  else if (target.get_attribute(name, L"\x1") != value)
    target.set_attribute(name, value);
}

}  // namespace htmlayout::ctl
