#include "widgets/fields/field_widgets.h"

#include "app/framework/cool_window.h"

using htmlayout::dom::element;

namespace {

bool g_valueHookEnabled = true;

}  // namespace

void SetValueHookEnabled(bool enabled) {
  g_valueHookEnabled = enabled;
}
bool IsValueHookEnabled() {
  return g_valueHookEnabled;
}

namespace htmlayout {

namespace {

edit_with_btn_behavior g_editWithBtn;
select_field_behavior g_selectField;
edit_field_behavior g_editField;
set_value_hook_behavior g_setValueHook;

element NewElement(const element& owner, const wchar_t* tag, const std::wstring& text = {}) {
  return element::create(*owner.document(), tag, text);
}

// The outer element's value is the inner widget's.
bool InnerValueCall(const element& he, METHOD_PARAMS& p) {
  if (p.methodID != GET_VALUE && p.methodID != SET_VALUE) return false;
  auto& v = static_cast<VALUE_PARAMS&>(p);
  element inner = he.find_first(L"widget");
  if (p.methodID == GET_VALUE)
    v.val = inner ? inner.get_value() : json::value();
  else if (inner)
    inner.set_value(v.val);
  return true;
}

// Back to plain text holding the edited value.
void RestoreText(const element& he, const wchar_t* mark) {
  element inner = he.find_first(L"widget");
  const std::wstring value = inner ? inner.get_value().to_string() : std::wstring();
  he.clear_children();
  he.set_text(value);
  if (mark) he.remove_attribute(mark);
}

}  // namespace

edit_with_btn_behavior::edit_with_btn_behavior() : behavior(HANDLE_METHOD_CALL, "edit-with-btn") {}

void edit_with_btn_behavior::attached(dom::element he) {
  if (!he.document() || he.find_first(L"div")) return;  // built already
  const std::wstring text = he.text();
  if (!text.empty()) he.set_text(L"");
  element div = NewElement(he, L"div");
  div.append(NewElement(he, L"widget", text));
  div.append(NewElement(he, L"btn", L"..."));
  he.append(div);
  he.set_attribute(L"ewb", L"");
  if (he.has_attribute(L"readonly")) {
    he.set_attribute(L"readonly", L"");
    if (element inner = he.find_first(L"widget")) inner.set_attribute(L"readonly", L"");
  }
}

void edit_with_btn_behavior::detached(dom::element he) {
  RestoreText(he, L"ewb");
}

bool edit_with_btn_behavior::handle_method_call(dom::element he, METHOD_PARAMS& p) {
  return InnerValueCall(he, p);
}

select_field_behavior::select_field_behavior() : behavior(HANDLE_METHOD_CALL, "select-field") {}

// The list a select-field made: a sheet that gives every element the behavior would
// give it to the list too, and each list would make one more without end.
static bool IsSelectFieldList(const element& he) {
  element parent = he.parent();
  return parent && parent.has_attribute(L"sf") && he.tag() == L"widget" &&
         he.get_attribute(L"type", L"") == L"select-dropdown";
}

// No place for a list: the root and the head hold no content of the page (a list
// appended there is read into the body once the page is written out and read again),
// and the content of the others is read as text, never as elements.
static bool NoPlaceForList(const element& he) {
  const std::wstring tag = he.tag();
  for (const wchar_t* t : {L"html", L"head", L"style", L"script", L"title", L"textarea", L"xmp", L"plaintext"})
    if (tag == t) return true;
  return false;
}

void select_field_behavior::attached(dom::element he) {
  if (!he.document() || IsSelectFieldList(he) || NoPlaceForList(he)) return;
  // Built already: a page written out with its list and read again (the mark is read
  // with the element, its list may follow later) holds one list only.
  if (he.has_attribute(L"sf")) return;
  element list = NewElement(he, L"widget", he.text());
  list.set_attribute(L"type", L"select-dropdown");
  he.append(list);
  he.set_attribute(L"sf", L"");
}

void select_field_behavior::detached(dom::element he) {
  RestoreText(he, L"sf");
}

bool select_field_behavior::handle_method_call(dom::element he, METHOD_PARAMS& p) {
  return InnerValueCall(he, p);
}

edit_field_behavior::edit_field_behavior() : behavior(HANDLE_METHOD_CALL, "edit-field") {}

void edit_field_behavior::attached(dom::element he) {
  if (!he.document()) return;
  const std::wstring text = he.text();
  he.set_text(L"");
  element edit = NewElement(he, L"widget", text);
  he.append(edit);
  edit.set_style_attribute(L"size", L"* *");
  edit.set_style_attribute(L"behavior", L"edit");
}

void edit_field_behavior::detached(dom::element he) {
  RestoreText(he, nullptr);
}

bool edit_field_behavior::handle_method_call(dom::element he, METHOD_PARAMS& p) {
  return InnerValueCall(he, p);
}

set_value_hook_behavior::set_value_hook_behavior() : behavior(HANDLE_METHOD_CALL, "svhook") {}

bool set_value_hook_behavior::handle_method_call(dom::element he, METHOD_PARAMS& p) {
  if (p.methodID != SET_VALUE || !g_valueHookEnabled) return false;
  const std::wstring next = static_cast<VALUE_PARAMS&>(p).val.to_string();
  // The value the element reports, its other behaviors included (inside a set the
  // engine would otherwise give only its built-in value).
  VALUE_PARAMS current;
  current.methodID = GET_VALUE;
  const json::value now = he.call_behavior_method(current) ? current.val : he.get_value();
  if (next == now.to_string()) return false;
  BEHAVIOR_EVENT_PARAMS e;
  e.cmd = SetValueChangedEvent;
  e.heTarget = he;
  e.he = he;
  e.data = json::value(next);
  he.send_event(e);
  // Every option child is compared, the first one included.
  for (unsigned i = 0; i < he.children_count(); ++i) {
    element child = he.child(i);
    if (child.tag() == L"option" && child.text() == next) {
      child.set_state(STATE_CURRENT | STATE_CHECKED);
      break;
    }
  }
  // Not handled: the element's own value setting goes on as usual.
  return false;
}

}  // namespace htmlayout
