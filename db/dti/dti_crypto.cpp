#include "db/dti/dti_crypto.h"

#include <stdexcept>

#include "db/support/bigint.h"
#include "db/support/md5.h"
#include "db/support/random.h"
#include "db/support/rc4.h"

namespace soci::dti {

void Md5Of(std::initializer_list<std::string_view> pieces, unsigned char digest[16]) {
  Md5Context ctx;
  Md5Init(ctx);
  for (auto p : pieces) Md5Update(ctx, p.data(), p.size());
  Md5Final(digest, ctx);
  Wipe(&ctx, sizeof ctx);
}

struct Rc4::State {
  Rc4State key{};
};

Rc4::Rc4() : state_(new State) {}

Rc4::~Rc4() {
  Clear();
  delete state_;
}

void Rc4::Init(const unsigned char* key, size_t len) {
  if (!key || len == 0 || len > 256) throw std::invalid_argument("RC4 key of 1 to 256 bytes");
  Rc4Init(state_->key, key, len);
}

void Rc4::Crypt(unsigned char* buf, size_t len) {
  if (len > 0) Rc4Crypt(state_->key, buf, len);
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
