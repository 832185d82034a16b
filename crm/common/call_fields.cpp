#include "crm/common/call_fields.h"

#include "app/elements/element_helpers.h"

using htmlayout::dom::element;

namespace call_fields {

std::wstring ShownText(const element& e) {
  if (e.get_attribute(L"type", L"") != L"select-dropdown") return ElementValueText(e, L"");
  const element caption = e.find_first(L":root > caption");
  return caption ? caption.text() : std::wstring();
}

void KeepLoadedFieldValues(const element& container) {
  if (!container) return;
  for (const element& e : container.select_all(L"[field]")) {
    const element parent = e.parent();
    const element label = parent ? parent.find_first(L":root > div") : element();
    std::wstring caption = label ? label.text() : std::wstring();
    if (!caption.empty()) caption.pop_back();
    e.set_attribute(L"ct", caption);
    e.set_attribute(L"orig_value", ShownText(e));
  }
}

bool DescribeFieldChanges(const element& container, std::wstring& out) {
  if (!container) return false;
  bool changed = false;
  for (const element& w : container.select_all(L"widget[field][ct]")) {
    const std::wstring type = w.get_attribute(L"type", L"");
    if (type != L"select-dropdown" && type != L"date") continue;
    const std::wstring now = ShownText(w);
    const std::wstring was = w.get_attribute(L"orig_value", L"");
    if (now == was) continue;
    out += w.get_attribute(L"ct", L"") + L"从\"" + was + L"\"修改为\"" + now + L"\";  ";
    changed = true;
  }
  return changed;
}

}  // namespace call_fields
