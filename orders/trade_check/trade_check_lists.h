#pragma once
// The review desk's filters by a pasted list of platform order numbers or nicknames.
#include <string>
#include <vector>

namespace trade_check {

// The values of a confirmed list text: line breaks removed (so lines run together),
// split at ",", each piece trimmed, empty pieces skipped, each value once in the
// order first typed.
std::vector<std::wstring> TypedListValues(const std::wstring& text);

}  // namespace trade_check
