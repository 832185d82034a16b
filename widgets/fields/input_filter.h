#pragma once
// The `filter` attribute of an edit: which characters it lets in, as single characters
// and ranges "a~b" ("0~9", "-0~9", "0~9."). Forms check typed text against it before a
// save, since the engine does not enforce it while typing.
#include <string>

namespace field_filter {

// Whether every character of `text` is one the filter lets in; an empty filter lets in
// anything.
bool PassesInputFilter(const std::wstring& filter, const std::wstring& text);

}  // namespace field_filter
