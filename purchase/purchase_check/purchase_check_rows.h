#pragma once
// How the arrival check reads the numbers of its cells.
#include <cwchar>
#include <string>

#include "db/decimal.h"
#include "platform/base/textfuncs.h"

namespace purchase_check {

// A count or price text as a decimal: an empty text reads "0.0", one that is no
// number reads 0.
inline decimal CellDecimal(const std::wstring& text) {
  const std::wstring t = ::Trim(text);
  return decimal(t.empty() ? std::wstring(L"0.0") : t);
}
// The whole part of a count text (a fraction cut, an empty text 0).
inline int CellInt(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

}  // namespace purchase_check
