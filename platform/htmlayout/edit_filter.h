#pragma once
// The `filter` attribute of an edit: the characters it lets in, as single characters
// and ranges "a~b" ("0~9", "-.0~9", "0~9a~zA~Z-_*"). Typing, pasting and a display's
// own field are held to it; an empty filter lets in anything.
#include <string>
#include <string_view>

#include "platform/htmlayout/dom.h"

namespace htmlayout {

bool FilterLetsIn(std::wstring_view filter, wchar_t c);
// Whether every character of `text` is one the filter lets in.
bool FilterPasses(std::wstring_view filter, std::wstring_view text);
// The filter that holds for text typed into `e`: its own, or that of the editable
// drop-down whose caption it is; empty when none.
std::wstring EditFilter(const dom::element& e);
// Whether `after` brings in no character the filter refuses beyond those `before`
// already held (a loaded text the filter would not take can still be corrected).
bool FilterTakesChange(std::wstring_view filter, std::wstring_view before, std::wstring_view after);

}  // namespace htmlayout
