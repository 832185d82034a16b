/*
 * Makes and checks salted PBKDF2 password texts, and compares two secret texts through their
 * digests. Making a hash writes the iteration count, salt and hash into one text. Checking takes
 * these parts out again and repeats the derivation with them, so hashes made with another
 * iteration count still check after the default changes.
 */
#include "services/basic_tools/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace BasicTools {

namespace {

constexpr int kSaltBytes = 16, kHashBytes = 32;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two digits make one byte: "a3" gives 10 * 16 + 3 = 163. After false, `out` may hold the bytes
// read before the bad digit, so it is usable only after true.
bool FromHex(const std::string& hex, std::vector<unsigned char>& out) {
  if (hex.empty() || hex.size() % 2 != 0) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

std::string ToHex(const unsigned char* data, std::size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

}  // namespace

std::string MakePasswordHash(const std::string& password, int iterations) {
  unsigned char salt[kSaltBytes], hash[kHashBytes];
  // RAND_bytes returns 1 only on success; going on without it would hash with an uninitialised
  // salt.
  if (iterations < 1 || RAND_bytes(salt, sizeof salt) != 1) return {};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, sizeof salt, iterations,
                        EVP_sha256(), sizeof hash, hash) != 1)
    return {};
  std::string out = kPasswordHashPrefix + std::to_string(iterations) + "$" + ToHex(salt, sizeof salt) + "$" +
                    ToHex(hash, sizeof hash);
  OPENSSL_cleanse(hash, sizeof hash);
  return out;
}

bool IsPasswordHash(const std::string& stored) {
  return stored.compare(0, sizeof kPasswordHashPrefix - 1, kPasswordHashPrefix) == 0;
}

bool CheckPasswordHash(const std::string& typed, const std::string& stored) {
  if (!IsPasswordHash(stored)) return false;
  const std::string rest = stored.substr(sizeof kPasswordHashPrefix - 1);
  const std::size_t a = rest.find('$');
  const std::size_t b = a == std::string::npos ? a : rest.find('$', a + 1);
  // Exactly two separators must remain after the prefix: in "10000$ab$cd" a is 5 and b is 8, and a
  // third '$' refuses the value.
  if (b == std::string::npos || rest.find('$', b + 1) != std::string::npos) return false;
  const std::string iterText = rest.substr(0, a);
  // With digits only and at most seven of them, the largest count is 9999999, so std::stoi can
  // neither throw nor overflow.
  if (iterText.empty() || iterText.size() > 7 ||
      iterText.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int iterations = std::stoi(iterText);
  std::vector<unsigned char> salt, hash;
  if (iterations < 1 || !FromHex(rest.substr(a + 1, b - a - 1), salt) || !FromHex(rest.substr(b + 1), hash) ||
      hash.size() > 64)
    return false;
  // The derived length follows the stored hash, so both buffers given to CRYPTO_memcmp have the
  // same size.
  std::vector<unsigned char> computed(hash.size());
  const bool ok = PKCS5_PBKDF2_HMAC(typed.data(), static_cast<int>(typed.size()), salt.data(),
                                    static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                    static_cast<int>(computed.size()), computed.data()) == 1 &&
                  CRYPTO_memcmp(computed.data(), hash.data(), hash.size()) == 0;
  OPENSSL_cleanse(computed.data(), computed.size());
  return ok;
}

// Digests of equal length, so the comparison takes the same time whatever the
// texts' lengths and contents.
bool SameSecretText(const std::string& a, const std::string& b) {
  // The buffers fit the longest digest, but SHA-256 fills only 32 bytes; the comparison must stop
  // at `na`, as the rest is uninitialised.
  unsigned char da[EVP_MAX_MD_SIZE], db_[EVP_MAX_MD_SIZE];
  unsigned int na = 0, nb = 0;
  if (!EVP_Digest(a.data(), a.size(), da, &na, EVP_sha256(), nullptr) ||
      !EVP_Digest(b.data(), b.size(), db_, &nb, EVP_sha256(), nullptr) || na != nb)
    return false;
  const bool same = CRYPTO_memcmp(da, db_, na) == 0;
  OPENSSL_cleanse(da, sizeof da);
  OPENSSL_cleanse(db_, sizeof db_);
  return same;
}

}  // namespace BasicTools
