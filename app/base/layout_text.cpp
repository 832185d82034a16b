#include "app/base/layout_text.h"

#include <regex>

std::vector<LayoutGroup> ParseLayoutText(std::wstring_view text) {
  static const std::wregex kGroup(LR"(^\((.+?),(.+?)\))");
  std::vector<LayoutGroup> groups;
  bool hidden = false;
  auto it = text.begin();
  std::match_results<std::wstring_view::const_iterator> m;
  while (it != text.end() &&
         std::regex_search(it, text.end(), m, kGroup, std::regex_constants::match_continuous)) {
    groups.push_back({m[1].str(), m[2].str(), hidden});
    it = m[0].second;
    if (it != text.end() && *it == L',' && !hidden) {
      hidden = true;
      ++it;
    }
  }
  return groups;
}
