// What a platform's authorisation page hands the shop authorisation window: the
// address of each page it loads and the text a finished page shows.
//
// Invariants: a code read from the text is a run of ASCII letters and digits that the
// text holds, and the rest it reports is the text that follows it; the bracketed
// account is a piece of that rest without "]"; a parsed address has a lower-case
// origin without user info and a path that begins with "/"; a value escaped for a
// form reads back as itself from a query when it is text.
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "services/shop_auth/auth_code.h"
#include "services/shop_auth/auth_flow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  qvfuzz::Input in(data, size);
  const std::string url(in.Piece(4096));
  const std::string key(in.Piece(64));
  const std::string value(in.Piece(1024));
  const std::wstring text = qv::Utf8ToWide(in.Rest());

  if (const std::optional<ShopAuth::PageCode> code = ShopAuth::ReadAuthCode(text)) {
    QV_FUZZ_CHECK(!code->code.empty());
    for (wchar_t c : code->code)
      QV_FUZZ_CHECK((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'));
    const size_t at = text.find(code->code);
    QV_FUZZ_CHECK(at != std::wstring::npos);
    QV_FUZZ_CHECK(code->rest.size() <= text.size() &&
                  text.compare(text.size() - code->rest.size(), code->rest.size(), code->rest) == 0);
    const std::wstring account = ShopAuth::ReadBracketedAccount(code->rest);
    QV_FUZZ_CHECK(account.find(L']') == std::wstring::npos);
    QV_FUZZ_CHECK(account.empty() || code->rest.find(account) != std::wstring::npos);
  }

  if (const std::optional<ShopAuth::ParsedUrl> u = ShopAuth::ParseUrl(url)) {
    for (char c : u->origin) QV_FUZZ_CHECK(!(c >= 'A' && c <= 'Z'));
    QV_FUZZ_CHECK(u->origin.find('@') == std::string::npos);
    QV_FUZZ_CHECK(!u->path.empty() && u->path[0] == '/');
    ShopAuth::QueryValue(u->query, key);
  }

  const std::string escaped = ShopAuth::FormEscape(value);
  for (char c : escaped) QV_FUZZ_CHECK(c != '&' && c != '=' && c != '#' && c != ' ');
  if (!key.empty() && key.find_first_of("&=%+") == std::string::npos) {
    const std::optional<std::string> back = ShopAuth::QueryValue("x=1&" + key + "=" + escaped, key);
    QV_FUZZ_CHECK(back.has_value());
    // Only text is escaped (the code, the application's key and secret): bytes that
    // are no UTF-8 may come back changed.
    if (key != "x" && qv::WideToUtf8(qv::Utf8ToWide(value)) == value) QV_FUZZ_CHECK(*back == value);
  }
  return 0;
}
