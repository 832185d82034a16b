#pragma once
// Writing a value's text where the caller knows the element's control type already: the
// cells of one column of lines made from one template share it, so a sheet of thousands
// of lines need not work it out for every cell.
#include <string_view>

#include "platform/htmlayout/dom.h"

namespace htmlayout::dom {

// element::set_value_text for an element whose get_ctl_type() is `ctl_type`.
void set_value_text_typed(const element& e, std::wstring_view text, int ctl_type);

}  // namespace htmlayout::dom
