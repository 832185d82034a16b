#include "db/support/md5.h"

#include <bit>
#include <cstring>

#include "db/support/block_hash.h"
#include "platform/base/textconv.h"

namespace {

inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

#define MD5_STEP(f, a, b, c, d, x, t, s) a = b + std::rotl(a + f(b, c, d) + x + t, s)
#define MD5_F(b, c, d) (d ^ (b & (c ^ d)))
#define MD5_G(b, c, d) (c ^ (d & (b ^ c)))
#define MD5_H(b, c, d) (b ^ c ^ d)
#define MD5_I(b, c, d) (c ^ (b | ~d))

void Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLe32(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 16; i += 4) {
    MD5_STEP(MD5_F, a, b, c, d, x[i], kT[i], 7);
    MD5_STEP(MD5_F, d, a, b, c, x[i + 1], kT[i + 1], 12);
    MD5_STEP(MD5_F, c, d, a, b, x[i + 2], kT[i + 2], 17);
    MD5_STEP(MD5_F, b, c, d, a, x[i + 3], kT[i + 3], 22);
  }
  for (int i = 16; i < 32; i += 4) {
    MD5_STEP(MD5_G, a, b, c, d, x[(5 * i + 1) & 15], kT[i], 5);
    MD5_STEP(MD5_G, d, a, b, c, x[(5 * i + 6) & 15], kT[i + 1], 9);
    MD5_STEP(MD5_G, c, d, a, b, x[(5 * i + 11) & 15], kT[i + 2], 14);
    MD5_STEP(MD5_G, b, c, d, a, x[(5 * i + 16) & 15], kT[i + 3], 20);
  }
  for (int i = 32; i < 48; i += 4) {
    MD5_STEP(MD5_H, a, b, c, d, x[(3 * i + 5) & 15], kT[i], 4);
    MD5_STEP(MD5_H, d, a, b, c, x[(3 * i + 8) & 15], kT[i + 1], 11);
    MD5_STEP(MD5_H, c, d, a, b, x[(3 * i + 11) & 15], kT[i + 2], 16);
    MD5_STEP(MD5_H, b, c, d, a, x[(3 * i + 14) & 15], kT[i + 3], 23);
  }
  for (int i = 48; i < 64; i += 4) {
    MD5_STEP(MD5_I, a, b, c, d, x[(7 * i) & 15], kT[i], 6);
    MD5_STEP(MD5_I, d, a, b, c, x[(7 * i + 7) & 15], kT[i + 1], 10);
    MD5_STEP(MD5_I, c, d, a, b, x[(7 * i + 14) & 15], kT[i + 2], 15);
    MD5_STEP(MD5_I, b, c, d, a, x[(7 * i + 21) & 15], kT[i + 3], 21);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void Md5Init(Md5Context& ctx) {
  ctx.state[0] = 0x67452301;
  ctx.state[1] = 0xefcdab89;
  ctx.state[2] = 0x98badcfe;
  ctx.state[3] = 0x10325476;
  ctx.count[0] = ctx.count[1] = 0;
}

void Md5Update(Md5Context& ctx, const void* data, size_t length) {
  blockhash::Update(ctx, data, length, [](uint32_t* state, const uint8_t* block, size_t blocks) {
    for (; blocks; --blocks, block += 64) Transform(state, block);
  });
}

void Md5Final(uint8_t digest[16], Md5Context& ctx) {
  uint8_t bits[8];
  for (int i = 0; i < 4; ++i) {
    bits[i] = static_cast<uint8_t>(ctx.count[0] >> (8 * i));
    bits[4 + i] = static_cast<uint8_t>(ctx.count[1] >> (8 * i));
  }
  static const uint8_t kPad[64] = {0x80};
  const size_t index = (ctx.count[0] >> 3) & 63;
  Md5Update(ctx, kPad, index < 56 ? 56 - index : 120 - index);
  Md5Update(ctx, bits, 8);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(ctx.state[i] >> (8 * j));
  ctx.state[0] = 0;
}

void Md5DigestToHex(char out[32], const uint8_t digest[16]) {
  static const char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
}

void ComputeMd5Hex(char out[33], const void* data, size_t length) {
  Md5Context ctx;
  uint8_t digest[16];
  Md5Init(ctx);
  Md5Update(ctx, data, length);
  Md5Final(digest, ctx);
  Md5DigestToHex(out, digest);
  out[32] = '\0';
}

std::string Utf16Md5Hex(std::wstring_view text) {
  const std::u16string u16 = qv::WideToUtf16(text);
  std::string bytes;
  bytes.reserve(u16.size() * 2);
  for (char16_t c : u16) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>((c >> 8) & 0xFF);
  }
  char hex[33];
  ComputeMd5Hex(hex, bytes.data(), bytes.size());
  return std::string(hex, 32);
}
