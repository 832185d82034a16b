#include "db/support/rc4.h"

#include <stdexcept>
#include <utility>

void Rc4Init(Rc4State& state, const void* key, size_t keyLength) {
  if (!key || keyLength == 0) throw std::invalid_argument("RC4 key is empty");
  const uint8_t* k = static_cast<const uint8_t*>(key);
  for (int n = 0; n < 256; ++n) state.S[n] = static_cast<uint8_t>(n);
  uint8_t j = 0;
  for (int n = 0; n < 256; ++n) {
    j = static_cast<uint8_t>(j + state.S[n] + k[n % keyLength]);
    std::swap(state.S[n], state.S[j]);
  }
  state.i = state.j = 0;
}

void Rc4Crypt(Rc4State& state, void* buffer, size_t length) {
  uint8_t* p = static_cast<uint8_t*>(buffer);
  uint8_t i = state.i, j = state.j;
  uint8_t* S = state.S;
  for (size_t n = 0; n < length; ++n) {
    i = static_cast<uint8_t>(i + 1);
    const uint8_t si = S[i];
    j = static_cast<uint8_t>(j + si);
    const uint8_t sj = S[j];
    S[i] = sj;
    S[j] = si;
    p[n] ^= S[static_cast<uint8_t>(si + sj)];
  }
  state.i = i;
  state.j = j;
}
