#pragma once
// The LIKE pattern of a search by net name, shared by the customer lists.
#include <string>

namespace customer_search {

// A prefix match on the trimmed text: its own "%", "_" and "\" taken literally (net
// names hold them often), every blank a "%" between the words. Bound as a value.
std::wstring NetNamePattern(const std::wstring& text);

}  // namespace customer_search
