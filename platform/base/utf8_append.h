#pragma once
// Wide text appended to a UTF-8 buffer as qv::WideToUtf8 converts it: a writer that
// reuses one buffer allocates no text per cell.
#include <string>
#include <string_view>

namespace qv {

void AppendWideAsUtf8(std::string& out, std::wstring_view s);

}  // namespace qv
