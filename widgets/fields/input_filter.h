#pragma once
// The `filter` attribute of an edit: which characters it lets in, as single characters
// and ranges "a~b" ("0~9", "-0~9", "0~9."). The engine holds typing and pasting to it;
// forms still check before a save what reached a field otherwise (a program's text).
#include <string>

namespace field_filter {

// Whether every character of `text` is one the filter lets in; an empty filter lets in
// anything.
bool PassesInputFilter(const std::wstring& filter, const std::wstring& text);

}  // namespace field_filter
