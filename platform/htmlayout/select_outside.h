#pragma once
// A selector search that leaves out part of the page: a list's bound rows, which no
// status label, pager button or cascaded view lies in, so a look-up for those does not
// walk every cell of a long page.
#include <string>
#include <string_view>
#include <vector>

#include "platform/htmlayout/dom.h"

namespace htmlayout::dom {

// The elements below `root` (root itself not), in document order, that match `selector`
// as element::test reads it, leaving out the element children of `cut` from index
// `cut_from` on, with all below them; only the first with `first_only`.
std::vector<element> select_outside(const element& root, std::wstring_view selector, const element& cut,
                                    unsigned cut_from, bool first_only);
// For each selector, what select_outside with `first_only` gives first (an empty element
// for an empty entry, an invalid selector or no match), in one walk that ends once each
// found one.
std::vector<element> select_outside_first_each(const element& root, const std::vector<std::wstring>& selectors,
                                               const element& cut, unsigned cut_from);

}  // namespace htmlayout::dom
