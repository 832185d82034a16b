#pragma once
// Change texts of the stock editors that log what a user changed: the header
// controls' shown values kept at loading (`orig_value`) and compared at saving, and
// the split of a long log text into rows of the log column.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"

namespace change_log {

// What the user sees: a dropdown's shown option text, "是"/"否" for a checkbox, an
// edit's text.
std::wstring ShownValue(const htmlayout::dom::element& control);
// Keeps each control's shown value in its `orig_value`.
void KeepShownValues(const std::vector<htmlayout::dom::element>& controls);
// Appends, per control whose shown value differs from its `orig_value`, its caption
// `ct` + 从"old"修改为"new";  (two blanks). True when anything was appended.
bool AppendHeaderChanges(const std::vector<htmlayout::dom::element>& controls, std::wstring& text);

// Pieces of at most `limit` characters, the second and later prefixed "续<n-1>: ".
// Characters are code points: a surrogate pair is never cut.
std::vector<std::wstring> SplitLogText(const std::wstring& text, std::size_t limit = 2000);

}  // namespace change_log
