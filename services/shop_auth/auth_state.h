#pragma once
// The OAuth state that ties a platform's answer to one shop and one flow. The relay
// pages split it at its dashes; a flow recognises its own answer by it.
#include <optional>
#include <string>

namespace ShopAuth {

// 32 lower-case hex digits of 16 random bytes; nothing when no random bytes can be had.
std::optional<std::string> MakeSign();
// HMAC-SHA256 of the text keyed with the shop's Sign, lower-case hex.
std::string StateDigest(const std::string& sign, const std::string& text);

struct AuthState {
  std::string text;   // as the relay page gives it back
  std::string inUrl;  // the same with its first part URL-escaped, to append to an address
};

// nonce-ShopID-ShopType-digest[-SubType]-jd_new. The built-in pages carry SubType;
// the dictionary addresses do not.
AuthState BuildAuthState(const std::string& nonce, int shopId, int shopType, const std::string& sign,
                         std::optional<int> subType);

// Whether a nonce can stand in the dashed state at all (letters and digits only).
bool IsUsableNonce(const std::string& nonce);

}  // namespace ShopAuth
