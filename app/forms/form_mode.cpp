/*
 * Changes form controls through the element tree of a window's page: one function switches the
 * whole form between editing and viewing, the other two put options into a drop-down's popup. A
 * missing root, control or popup ends the work early instead of raising an error.
 */
#include "app/forms/form_mode.h"

#include <exception>

#include "platform/base/textfuncs.h"
#include "platform/htmlayout/value.h"

using htmlayout::dom::element;

void SetFormEditable(const CtrlWindow& w, bool editable) {
  const element& root = w.root();
  if (!root) return;
  root.select(L"fieldset", [&](const element& f) {
    const unsigned off = htmlayout::STATE_DISABLED;
    f.set_state(editable ? 0u : off, editable ? off : 0u);
    return false;
  });
  // The root may itself be the body, which a search below it would not find.
  element body = root.tag() == L"body" ? root : root.find_first(L"body");
  if (body) body.set_attribute(L"show_mode", editable ? L"save" : L"new");
  if (element reset = root.find_first(L"#btn_reset")) {
    if (editable)
      reset.set_state(0, htmlayout::STATE_DISABLED);
    else
      reset.set_state(htmlayout::STATE_DISABLED, htmlayout::STATE_READONLY);
  }
}

bool AddSelectOptionIfMissing(const CtrlWindow& w, const Selector& dropdown, int value, const wchar_t* text,
                              bool selectFirst) {
  element select = FindCtrl(w, dropdown);
  if (!select || !select.document()) return false;
  // Only a popup directly under the control counts, not one nested deeper.
  element popup = select.find_first(L":root > popup");
  if (!popup) return false;
  const std::wstring wanted = text ? text : L"";
  // The text decides, not the value: with "All" present, adding "ALL" with value 5 returns false
  // and changes nothing.
  for (unsigned i = 0; i < popup.children_count(); ++i)
    if (SameTextIgnoringCase(popup.child(i).text(), wanted)) return false;
  element option = element::create(*select.document(), L"option", wanted);
  option.set_attribute(L"value", std::wstring_view(std::to_wstring(value)));
  popup.append(option);
  if (selectFirst) {
    // If the popup was empty, the first option is the one just added.
    element first = popup.find_first(L"option");
    if (first) select.set_value(json::value(first.get_attribute(L"value", L"")));
  }
  return true;
}

bool FillSelectOptions(const CtrlWindow& w, const Selector& dropdown, const std::vector<std::wstring>& texts,
                       bool clear) {
  try {
    const element select = FindCtrl(w, dropdown);
    if (!select || !select.document()) return false;
    const element popup = select.find_first(L":root > popup");
    if (!popup) return false;
    if (clear) popup.clear_children();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      element option = element::create(*select.document(), L"option", texts[i]);
      if (!option) return false;
      // Values count from 0 even when old options were kept.
      option.set_attribute(L"value", std::wstring_view(std::to_wstring(i)));
      popup.append(option);
    }
    SetCtrlInt(w, dropdown, 0);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
