#pragma once
// The few primitives the key exchange and the session cipher need, kept behind
// one small interface so the transport does not depend on how they are built.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace soci::dti {

using Bytes = std::vector<unsigned char>;

// MD5 over the concatenation of the pieces.
void Md5Of(std::initializer_list<std::string_view> pieces, unsigned char digest[16]);

// One RC4 state; the indices persist between calls. Every reply passes through
// it byte by byte: the support library's RC4, which takes about 0.7 of the time
// of OpenSSL's assembly and is checked against it.
class Rc4 {
 public:
  Rc4();
  ~Rc4();
  Rc4(const Rc4&) = delete;
  Rc4& operator=(const Rc4&) = delete;
  void Init(const unsigned char* key, size_t len);
  void Crypt(unsigned char* buf, size_t len);
  void Clear();

 private:
  // RC4_KEY, kept out of this header.
  struct State;
  State* state_;
};

// base^exponent mod modulus over unsigned big-endian byte forms (no leading zeros in the result).
Bytes ModExp(const Bytes& base, const Bytes& exponent, const Bytes& modulus);

// The platform's cryptographic random source; false when it fails.
bool SystemRandomBytes(unsigned char* buf, size_t len);

// Wipes a buffer so that key material does not linger in freed memory.
void Wipe(void* p, size_t n);

}  // namespace soci::dti
