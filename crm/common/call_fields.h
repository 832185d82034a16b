#pragma once
// The call attributes' loaded values and what the operator changed in them, for the
// call desk and the call history: one description format for both.
#include <string>

#include "platform/htmlayout/dom.h"

namespace call_fields {

// Every [field] element of the container remembers its caption (its row's first div,
// without the closing colon) in `ct` and its current value in `orig_value`.
void KeepLoadedFieldValues(const htmlayout::dom::element& container);
// Appends `caption从"old"修改为"new";  ` for each remembered drop-down or date widget
// whose shown text differs now; true when any did.
bool DescribeFieldChanges(const htmlayout::dom::element& container, std::wstring& out);

}  // namespace call_fields
