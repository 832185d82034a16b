#pragma once
#include <string>

#include "platform/htmlayout/dom.h"

namespace qvtest {

// The direct items of a menu or a drop-down's list as "value:text", blank-separated;
// an item holding a submenu shows "value:>" and its own items are left out.
inline std::wstring BoundItems(const htmlayout::dom::element& list) {
  std::wstring out;
  if (!list) return L"(none)";
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const htmlayout::dom::element item = list.child(i);
    if (!out.empty()) out += L' ';
    out += item.get_attribute(L"value", L"") + L":";
    out += item.find_first(L":root > menu") ? std::wstring(L">") : item.text();
  }
  return out;
}

}  // namespace qvtest
