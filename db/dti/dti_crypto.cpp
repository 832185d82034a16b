// Interim implementation over OpenSSL until the project's support library is in place.
#include "db/dti/dti_crypto.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rc4.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace soci::dti {

void Md5Of(std::initializer_list<std::string_view> pieces, unsigned char digest[16]) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
  for (auto p : pieces) EVP_DigestUpdate(ctx, p.data(), p.size());
  unsigned int n = 16;
  EVP_DigestFinal_ex(ctx, digest, &n);
  EVP_MD_CTX_free(ctx);
}

static_assert(sizeof(RC4_KEY) <= 1040, "RC4_KEY");

void Rc4::Init(const unsigned char* key, size_t len) {
  // Plain key schedule, state kept as permutation + i + j.
  unsigned char* s = state_;
  for (int n = 0; n < 256; ++n) s[n] = static_cast<unsigned char>(n);
  unsigned char j = 0;
  for (int n = 0; n < 256; ++n) {
    j = static_cast<unsigned char>(j + s[n] + key[n % len]);
    std::swap(s[n], s[j]);
  }
  state_[256] = state_[257] = 0;
}

void Rc4::Crypt(unsigned char* buf, size_t len) {
  RC4_KEY k;
  for (int n = 0; n < 256; ++n) k.data[n] = state_[n];
  k.x = state_[256];
  k.y = state_[257];
  RC4(&k, len, buf, buf);
  for (int n = 0; n < 256; ++n) state_[n] = static_cast<unsigned char>(k.data[n]);
  state_[256] = static_cast<unsigned char>(k.x);
  state_[257] = static_cast<unsigned char>(k.y);
  OPENSSL_cleanse(&k, sizeof k);
}

void Rc4::Clear() { Wipe(state_, sizeof state_); }

Bytes ModExp(const Bytes& base, const Bytes& exponent, const Bytes& modulus) {
  BN_CTX* ctx = BN_CTX_new();
  BIGNUM* b = BN_bin2bn(base.data(), static_cast<int>(base.size()), nullptr);
  BIGNUM* e = BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr);
  BIGNUM* m = BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr);
  BIGNUM* r = BN_new();
  Bytes out;
  if (!BN_is_zero(m) && BN_mod_exp(r, b, e, m, ctx)) {
    out.resize(BN_num_bytes(r));
    BN_bn2bin(r, out.data());
  }
  BN_clear_free(b);
  BN_clear_free(e);
  BN_free(m);
  BN_clear_free(r);
  BN_CTX_free(ctx);
  return out;
}

bool SystemRandomBytes(unsigned char* buf, size_t len) {
  while (len > 0) {
    ssize_t n = getrandom(buf, len, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    buf += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

void Wipe(void* p, size_t n) { OPENSSL_cleanse(p, n); }

}  // namespace soci::dti
