#pragma once
// The LIKE pattern of a typed search text, bound as a value: the trimmed text
// anywhere, its own "%" and "_" still wildcards, the backslash (LIKE's escape
// character) taken literally. Empty for a blank text.
#include <string>

namespace settings {

std::wstring ContainsPattern(const std::wstring& typed);

}  // namespace settings
