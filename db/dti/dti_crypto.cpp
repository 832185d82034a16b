#include "db/dti/dti_crypto.h"

// The low-level RC4 functions are deprecated in OpenSSL 3 but kept, and they
// need no provider (RC4 is in the legacy one for the EVP interface).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include <stdexcept>

#include "db/support/bigint.h"
#include "db/support/md5.h"
#include "db/support/random.h"

namespace soci::dti {

void Md5Of(std::initializer_list<std::string_view> pieces, unsigned char digest[16]) {
  Md5Context ctx;
  Md5Init(ctx);
  for (auto p : pieces) Md5Update(ctx, p.data(), p.size());
  Md5Final(digest, ctx);
  Wipe(&ctx, sizeof ctx);
}

struct Rc4::State {
  RC4_KEY key{};
};

Rc4::Rc4() : state_(new State) {}

Rc4::~Rc4() {
  Clear();
  delete state_;
}

void Rc4::Init(const unsigned char* key, size_t len) {
  if (!key || len == 0 || len > 256) throw std::invalid_argument("RC4 key of 1 to 256 bytes");
  RC4_set_key(&state_->key, static_cast<int>(len), key);
}

void Rc4::Crypt(unsigned char* buf, size_t len) {
  if (len > 0) RC4(&state_->key, len, buf, buf);
}

void Rc4::Clear() {
  Wipe(&state_->key, sizeof state_->key);
}

Bytes ModExp(const Bytes& base, const Bytes& exponent, const Bytes& modulus) {
  BigInt b = BigIntFromBytes(base.data(), base.size());
  BigInt e = BigIntFromBytes(exponent.data(), exponent.size());
  BigInt m = BigIntFromBytes(modulus.data(), modulus.size());
  BigInt r = BigIntModExp(b, e, m);
  BigIntBytes bytes = BigIntToBytes(r);
  BigIntFree(b);
  BigIntFree(e);
  BigIntFree(r);
  return Bytes(bytes.begin(), bytes.end());
}

bool SystemRandomBytes(unsigned char* buf, size_t len) {
  return GenerateRandomBytes(buf, len);
}

void Wipe(void* p, size_t n) {
  volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
  while (n--) *b++ = 0;
}

}  // namespace soci::dti
