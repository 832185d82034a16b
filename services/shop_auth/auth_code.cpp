#include "services/shop_auth/auth_code.h"

namespace ShopAuth {
namespace {

bool IsAsciiAlnum(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

std::optional<PageCode> ReadAuthCode(std::wstring_view text) {
  const size_t at = text.find(L"授权码");
  if (at == std::wstring_view::npos) return std::nullopt;
  size_t i = at;
  while (i < text.size() && !IsAsciiAlnum(text[i])) {
    if (text[i] == L'(') {
      const size_t close = text.find(L')', i + 1);
      if (close == std::wstring_view::npos) return std::nullopt;
      i = close + 1;
      continue;
    }
    ++i;
  }
  size_t end = i;
  while (end < text.size() && IsAsciiAlnum(text[end])) ++end;
  if (end == i) return std::nullopt;
  return PageCode{std::wstring(text.substr(i, end - i)), std::wstring(text.substr(end))};
}

std::wstring ReadBracketedAccount(std::wstring_view rest) {
  const size_t open = rest.find(L'[');
  if (open == std::wstring_view::npos) return {};
  const size_t close = rest.find(L']', open + 1);
  return std::wstring(rest.substr(open + 1, close == std::wstring_view::npos ? std::wstring_view::npos
                                                                               : close - open - 1));
}

}  // namespace ShopAuth
