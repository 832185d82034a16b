/*
 * Turns typed text into a LIKE pattern that matches it anywhere; blank input gives an empty
 * string, not "%%".
 */
#include "settings/common/like_pattern.h"

#include "platform/base/textfuncs.h"

namespace settings {

std::wstring ContainsPattern(const std::wstring& typed) {
  const std::wstring text = Trim(typed);
  if (text.empty()) return {};
  std::wstring body;
  for (wchar_t c : text) {
    // Backslash is the escape character in MySQL's LIKE, so a typed one is doubled.
    if (c == L'\\') body += L'\\';
    body += c;
  }
  return L"%" + body + L"%";
}

}  // namespace settings
