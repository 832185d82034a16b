#include "platform/htmlayout/edit_filter.h"


namespace htmlayout {

bool FilterLetsIn(std::wstring_view filter, wchar_t c) {
  if (filter.empty()) return true;
  for (std::size_t i = 0; i < filter.size(); ++i) {
    if (i + 2 < filter.size() && filter[i + 1] == L'~') {
      if (c >= filter[i] && c <= filter[i + 2]) return true;
      i += 2;
    } else if (c == filter[i]) {
      return true;
    }
  }
  return false;
}

bool FilterPasses(std::wstring_view filter, std::wstring_view text) {
  for (wchar_t c : text)
    if (!FilterLetsIn(filter, c)) return false;
  return true;
}

std::wstring EditFilter(const dom::element& e) {
  if (!e) return {};
  if (const wchar_t* f = e.get_attribute(L"filter")) return f;
  const dom::element p = e.parent();
  if (e.get_ctl_type() == CTL_CAPTION && p && p.get_ctl_type() == CTL_DD_SELECT && p.has_attribute(L"editable"))
    if (const wchar_t* f = p.get_attribute(L"filter")) return f;
  return {};
}

bool FilterTakesChange(std::wstring_view filter, std::wstring_view before, std::wstring_view after) {
  if (filter.empty()) return true;
  const auto refused = [&](std::wstring_view s) {
    std::size_t n = 0;
    for (wchar_t c : s) n += !FilterLetsIn(filter, c);
    return n;
  };
  return refused(after) <= refused(before);
}

}  // namespace htmlayout
