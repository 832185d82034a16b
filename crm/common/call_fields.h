#pragma once
// The call attributes' loaded values and what the operator changed in them, for the
// call desk and the call history: one description format for both.
#include <string>

#include "platform/htmlayout/dom.h"

namespace call_fields {

// What a field shows: a drop-down's caption text (its value would be an option's id),
// any other field's value as text. Stored and compared as such.
std::wstring ShownText(const htmlayout::dom::element& field);

// Every [field] element of the container remembers its caption (its row's first div,
// without the closing colon) in `ct` and its current value in `orig_value`.
void KeepLoadedFieldValues(const htmlayout::dom::element& container);
// Appends `caption从"old"修改为"new";  ` for each remembered drop-down or date widget
// whose shown text differs now; true when any did.
bool DescribeFieldChanges(const htmlayout::dom::element& container, std::wstring& out);

}  // namespace call_fields
