#pragma once
// Where a goods class or brand sits in a nested drop-down: its own text and the value
// of the option it hangs under, "name<father" ("name<" at the top, "-" when absent).
#include <string>

#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"

namespace qvtest {

inline std::string OptionPlace(const htmlayout::dom::element& dropdown, int id) {
  using htmlayout::dom::element;
  const element o = dropdown ? dropdown.find_first((L"option[value='" + std::to_wstring(id) + L"']").c_str())
                             : element();
  if (!o) return "-";
  // An option's text holds its sub-options' texts after its own.
  std::wstring own = o.text(), kids;
  for (unsigned i = 0; i < o.children_count(); ++i) kids += o.child(i).text();
  if (!kids.empty() && own.size() >= kids.size() && own.compare(own.size() - kids.size(), kids.size(), kids) == 0)
    own.resize(own.size() - kids.size());
  const element up = o.parent();
  const std::wstring father = up && up.tag() == L"option" ? up.get_attribute(L"value", L"") : L"";
  return qv::WideToUtf8(own) + "<" + qv::WideToUtf8(father);
}

}  // namespace qvtest
