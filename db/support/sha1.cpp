#include "db/support/sha1.h"

#include <cstring>

#include "db/support/block_hash.h"

namespace {

inline uint32_t Rotl(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// Works on a copy of the block local to the call, so contexts share nothing.
void Transform(uint32_t state[5], const uint8_t block[64]) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 | uint32_t{block[4 * i + 2]} << 8 |
           block[4 * i + 3];
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  auto round = [&](int i, uint32_t f, uint32_t k) {
    uint32_t wi;
    if (i < 16) {
      wi = w[i];
    } else {
      wi = Rotl(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15], 1);
      w[i & 15] = wi;
    }
    const uint32_t t = Rotl(a, 5) + f + e + k + wi;
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = t;
  };
  for (int i = 0; i < 20; ++i) round(i, d ^ (b & (c ^ d)), 0x5a827999);
  for (int i = 20; i < 40; ++i) round(i, b ^ c ^ d, 0x6ed9eba1);
  for (int i = 40; i < 60; ++i) round(i, (b & c) | (d & (b | c)), 0x8f1bbcdc);
  for (int i = 60; i < 80; ++i) round(i, b ^ c ^ d, 0xca62c1d6);
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

void Sha1Init(Sha1Context& ctx) {
  ctx.state[0] = 0x67452301;
  ctx.state[1] = 0xefcdab89;
  ctx.state[2] = 0x98badcfe;
  ctx.state[3] = 0x10325476;
  ctx.state[4] = 0xc3d2e1f0;
  ctx.count[0] = ctx.count[1] = 0;
}

void Sha1Update(Sha1Context& ctx, const void* data, size_t length) {
  blockhash::Update(ctx, data, length, Transform);
}

void Sha1Final(Sha1Context& ctx, uint8_t digest[20]) {
  uint8_t bits[8];
  for (int i = 0; i < 4; ++i) {
    bits[i] = static_cast<uint8_t>(ctx.count[1] >> (24 - 8 * i));
    bits[4 + i] = static_cast<uint8_t>(ctx.count[0] >> (24 - 8 * i));
  }
  static const uint8_t kPad[64] = {0x80};
  const size_t index = (ctx.count[0] >> 3) & 63;
  Sha1Update(ctx, kPad, index < 56 ? 56 - index : 120 - index);
  Sha1Update(ctx, bits, 8);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(ctx.state[i] >> (24 - 8 * j));
  volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(&ctx);
  for (size_t i = 0; i < sizeof ctx; ++i) p[i] = 0;
}
