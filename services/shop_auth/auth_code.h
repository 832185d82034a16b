#pragma once
// Reading an authorisation code out of the text a platform's page shows, and the
// seller account that the Paipai pages put in brackets after it.
#include <optional>
#include <string>
#include <string_view>

namespace ShopAuth {

struct PageCode {
  std::wstring code;
  // The text that follows the code, where the bracketed account is looked for.
  std::wstring rest;
};

// The first "授权码" of the text, then the first run of ASCII letters and digits after
// it; a parenthesised remark in between is skipped whole, letters and all. Nothing
// when the text has no such word or no code follows it.
std::optional<PageCode> ReadAuthCode(std::wstring_view text);

// The characters between the next "[" of `rest` and the following "]" (or the end);
// empty when there is no "[".
std::wstring ReadBracketedAccount(std::wstring_view rest);

}  // namespace ShopAuth
