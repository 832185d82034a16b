#include "widgets/fields/input_filter.h"

namespace field_filter {

bool PassesInputFilter(const std::wstring& filter, const std::wstring& text) {
  if (filter.empty()) return true;
  for (wchar_t c : text) {
    bool in = false;
    for (std::size_t i = 0; i < filter.size() && !in; ++i) {
      if (i + 2 < filter.size() && filter[i + 1] == L'~') {
        in = c >= filter[i] && c <= filter[i + 2];
        i += 2;
      } else {
        in = c == filter[i];
      }
    }
    if (!in) return false;
  }
  return true;
}

}  // namespace field_filter
