#include "services/shop_auth/auth_state.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "db/support/random.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"

namespace ShopAuth {
namespace {

std::string Hex(const unsigned char* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out;
}

}  // namespace

std::optional<std::string> MakeSign() {
  unsigned char bytes[16];
  if (!GenerateRandomBytes(bytes, sizeof bytes)) return std::nullopt;
  return Hex(bytes, sizeof bytes);
}

std::string StateDigest(const std::string& sign, const std::string& text) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), sign.data(), static_cast<int>(sign.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), mac, &len);
  return Hex(mac, len);
}

AuthState BuildAuthState(const std::string& nonce, int shopId, int shopType, const std::string& sign,
                         std::optional<int> subType) {
  const std::string prefix = nonce + "-" + std::to_string(shopId) + "-" + std::to_string(shopType);
  std::string tail = "-" + StateDigest(sign, prefix);
  if (subType) tail += "-" + std::to_string(*subType);
  tail += "-jd_new";
  return AuthState{prefix + tail, qv::WideToUtf8(UrlEscapeUtf8(prefix)) + tail};
}

bool IsUsableNonce(const std::string& nonce) {
  if (nonce.empty() || nonce.size() > 128) return false;
  for (char c : nonce)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

}  // namespace ShopAuth
