#include "db/support/rc4.h"

#include <cstring>
#include <stdexcept>
#include <utility>

void Rc4Init(Rc4State& state, const void* key, size_t keyLength) {
  if (!key || keyLength == 0) throw std::invalid_argument("RC4 key is empty");
  const uint8_t* k = static_cast<const uint8_t*>(key);
  for (uint32_t n = 0; n < 256; ++n) state.S[n] = n;
  uint32_t j = 0;
  for (uint32_t n = 0; n < 256; ++n) {
    j = (j + state.S[n] + k[n % keyLength]) & 255;
    std::swap(state.S[n], state.S[j]);
  }
  state.i = state.j = 0;
}

namespace {

// One keystream byte at index i, `next` being i + 1 mod 256; si holds S[i] on
// entry and S[next] on return. S[next] is read before this step's stores so
// that the next step need not wait for them. When the swap wrote that very
// entry (j was next) the value read is replaced by the one written: on a branch,
// taken once in 256 bytes, and not on a conditional move, which would put a
// compare into the j + S[i] chain that every byte waits for. The empty asm
// keeps the compiler from turning the branch into that move.
inline uint32_t Step(uint32_t* S, uint32_t i, uint32_t next, uint32_t& j, uint32_t& si) {
  j = (j + si) & 255;
  const uint32_t sj = S[j];
  uint32_t sn = S[next];
  S[j] = si;
  S[i] = sj;
  if (next == j) [[unlikely]] {
    __asm__ volatile("" ::: "memory");
    sn = si;
  }
  const uint32_t k = S[(si + sj) & 255];
  si = sn;
  return k;
}

}  // namespace

void Rc4Crypt(Rc4State& state, void* buffer, size_t length) {
  uint8_t* p = static_cast<uint8_t*>(buffer);
  uint32_t i = state.i, j = state.j;
  uint32_t* S = state.S;
  uint32_t si = S[(i + 1) & 255];
  size_t n = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Single bytes until the next index starts a run of eight that does not wrap,
  // so that within a run the indices are constant offsets.
  for (; n < length && ((i + 1) & 7) != 0; ++n) {
    i = (i + 1) & 255;
    p[n] ^= static_cast<uint8_t>(Step(S, i, (i + 1) & 255, j, si));
  }
  // Eight keystream bytes gathered into a word, XORed over eight bytes at once.
  for (; n + 8 <= length; n += 8) {
    const uint32_t base = (i + 1) & 255;
    uint64_t ks = 0;
#pragma GCC unroll 8
    for (uint32_t b = 0; b < 7; ++b) ks |= uint64_t{Step(S, base + b, base + b + 1, j, si)} << (8 * b);
    ks |= uint64_t{Step(S, base + 7, (base + 8) & 255, j, si)} << 56;
    i = base + 7;
    uint64_t w;
    std::memcpy(&w, p + n, 8);
    w ^= ks;
    std::memcpy(p + n, &w, 8);
  }
#endif
  for (; n < length; ++n) {
    i = (i + 1) & 255;
    p[n] ^= static_cast<uint8_t>(Step(S, i, (i + 1) & 255, j, si));
  }
  state.i = i;
  state.j = j;
}
