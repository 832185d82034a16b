/*
 * One scan cuts typed dotted text into four numbers; from these one function packs a value for
 * comparing and the other writes plain text back.
 */
#include "settings/login_iplist_detail/ip_text.h"

#include <vector>

namespace settings {

namespace {

bool Parts(const std::wstring& text, std::vector<unsigned>& out) {
  out.clear();
  unsigned part = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The end of the text closes a part as a dot does, so empty text gives one part and fails the
    // count.
    if (i == text.size() || text[i] == L'.') {
      out.push_back(part);
      part = 0;
      continue;
    }
    const wchar_t c = text[i];
    if (c < L'0' || c > L'9') return false;
    // Leading zeros are allowed; the value is what must stay within 255.
    part = part * 10 + static_cast<unsigned>(c - L'0');
    // Tested after each digit, so part never passes 2559 and a long run of digits cannot overflow.
    if (part > 255) return false;
  }
  return out.size() == 4;
}

}  // namespace

std::optional<std::uint32_t> IpAddressValue(const std::wstring& text) {
  std::vector<unsigned> p;
  if (!Parts(text, p)) return std::nullopt;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::wstring NormalIpAddress(const std::wstring& text) {
  std::vector<unsigned> p;
  if (!Parts(text, p)) return {};
  return std::to_wstring(p[0]) + L"." + std::to_wstring(p[1]) + L"." + std::to_wstring(p[2]) + L"." +
         std::to_wstring(p[3]);
}

}  // namespace settings
