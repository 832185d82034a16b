/*
 * Turns data given in pieces into a 20-byte SHA-1 digest. The calls must run Sha1Init, any number
 * of Sha1Update, then Sha1Final, which pads through Sha1Update itself and leaves the context
 * zeroed, so a context needs Sha1Init again before reuse. Sha1Update leaves the splitting into
 * blocks to blockhash::Update and passes it Blocks, which forwards to the portable or the
 * processor-assisted block function. Both take the same five state words and whole 64-byte blocks,
 * so either may continue what the other began.
 */
#include "db/support/sha1.h"

#include "db/support/block_hash.h"
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define QV_SHA1_X86 1
#endif

namespace {

// Reads byte by byte, so p needs no alignment. The bytes are widened before the shift because p[0]
// << 24 as an int could reach the sign bit. Bytes 12 34 56 78 (hex) give 0x12345678.
inline uint32_t LoadBE(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// One round with the working variables renamed instead of moved: v, w, x, y, z are
// a, b, c, d, e of this round; b is rotated in place.
#define QV_SHA1_ROUND(v, w, x, y, z, f, k, wi) \
  do {                                         \
    z += std::rotl(v, 5) + (f) + (k) + (wi);        \
    w = std::rotl(w, 30);                           \
  } while (0)
// Picks the bit of x where w is 1 and of y where w is 0, without needing a NOT.
#define QV_SHA1_F1(w, x, y) ((y) ^ ((w) & ((x) ^ (y))))
#define QV_SHA1_F2(w, x, y) ((w) ^ (x) ^ (y))
// The majority of the three bits: w=1, x=0, y=1 gives 1.
#define QV_SHA1_F3(w, x, y) (((w) & (x)) | ((y) & ((w) | (x))))
// Message word i >= 16, kept in a ring of 16.
#define QV_SHA1_W(i) \
  (m[(i) & 15] = std::rotl(m[((i) + 13) & 15] ^ m[((i) + 8) & 15] ^ m[((i) + 2) & 15] ^ m[(i) & 15], 1))

// Five rounds shift the variable names by five places, which brings them back to where they began,
// so groups can be chained. W must be evaluated once per round and in rising order, because
// QV_SHA1_W overwrites a ring slot: word 19 reads slot 0, which word 16 has just filled.
#define QV_SHA1_FIVE(i, F, k, W)                        \
  QV_SHA1_ROUND(a, b, c, d, e, F(b, c, d), k, W(i));    \
  QV_SHA1_ROUND(e, a, b, c, d, F(a, b, c), k, W(i + 1)); \
  QV_SHA1_ROUND(d, e, a, b, c, F(e, a, b), k, W(i + 2)); \
  QV_SHA1_ROUND(c, d, e, a, b, F(d, e, a), k, W(i + 3)); \
  QV_SHA1_ROUND(b, c, d, e, a, F(c, d, e), k, W(i + 4))
#define QV_SHA1_M(i) m[i]

void BlocksPortable(uint32_t state[5], const uint8_t* data, size_t blocks) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (; blocks; --blocks, data += 64) {
    uint32_t m[16];
    // The ring starts as the block's own 16 words; from word 16 on, a new word replaces the one 16
    // places back.
    for (int i = 0; i < 16; ++i) m[i] = LoadBE(data + 4 * i);
    const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e;
    QV_SHA1_FIVE(0, QV_SHA1_F1, 0x5a827999u, QV_SHA1_M);
    QV_SHA1_FIVE(5, QV_SHA1_F1, 0x5a827999u, QV_SHA1_M);
    QV_SHA1_FIVE(10, QV_SHA1_F1, 0x5a827999u, QV_SHA1_M);
    // This group is written out because it straddles the change of word source: word 15 is the
    // last one loaded, and words 16 to 19 are computed.
    QV_SHA1_ROUND(a, b, c, d, e, QV_SHA1_F1(b, c, d), 0x5a827999u, m[15]);
    QV_SHA1_ROUND(e, a, b, c, d, QV_SHA1_F1(a, b, c), 0x5a827999u, QV_SHA1_W(16));
    QV_SHA1_ROUND(d, e, a, b, c, QV_SHA1_F1(e, a, b), 0x5a827999u, QV_SHA1_W(17));
    QV_SHA1_ROUND(c, d, e, a, b, QV_SHA1_F1(d, e, a), 0x5a827999u, QV_SHA1_W(18));
    QV_SHA1_ROUND(b, c, d, e, a, QV_SHA1_F1(c, d, e), 0x5a827999u, QV_SHA1_W(19));
    QV_SHA1_FIVE(20, QV_SHA1_F2, 0x6ed9eba1u, QV_SHA1_W);
    QV_SHA1_FIVE(25, QV_SHA1_F2, 0x6ed9eba1u, QV_SHA1_W);
    QV_SHA1_FIVE(30, QV_SHA1_F2, 0x6ed9eba1u, QV_SHA1_W);
    QV_SHA1_FIVE(35, QV_SHA1_F2, 0x6ed9eba1u, QV_SHA1_W);
    QV_SHA1_FIVE(40, QV_SHA1_F3, 0x8f1bbcdcu, QV_SHA1_W);
    QV_SHA1_FIVE(45, QV_SHA1_F3, 0x8f1bbcdcu, QV_SHA1_W);
    QV_SHA1_FIVE(50, QV_SHA1_F3, 0x8f1bbcdcu, QV_SHA1_W);
    QV_SHA1_FIVE(55, QV_SHA1_F3, 0x8f1bbcdcu, QV_SHA1_W);
    QV_SHA1_FIVE(60, QV_SHA1_F2, 0xca62c1d6u, QV_SHA1_W);
    QV_SHA1_FIVE(65, QV_SHA1_F2, 0xca62c1d6u, QV_SHA1_W);
    QV_SHA1_FIVE(70, QV_SHA1_F2, 0xca62c1d6u, QV_SHA1_W);
    QV_SHA1_FIVE(75, QV_SHA1_F2, 0xca62c1d6u, QV_SHA1_W);
    // Eighty rounds are 16 groups of five, so the names line up again and a belongs with a0. The
    // sums are also the starting values of the next block.
    a += a0;
    b += b0;
    c += c0;
    d += d0;
    e += e0;
  }
  state[0] = a;
  state[1] = b;
  state[2] = c;
  state[3] = d;
  state[4] = e;
}

#undef QV_SHA1_M
#undef QV_SHA1_FIVE
#undef QV_SHA1_W
#undef QV_SHA1_F3
#undef QV_SHA1_F2
#undef QV_SHA1_F1
#undef QV_SHA1_ROUND

#ifdef QV_SHA1_X86

bool CpuHasShaExtensions() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  // The bits of leaf 1 must be taken here, since the next query overwrites c. SSSE3 is needed for
  // the byte shuffle and SSE4.1 for the lane extract in BlocksShaExtensions.
  const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && (b & (1u << 29));
}

// Four rounds g (0..19) with the SHA extensions. The message vectors rotate
// through m0..m3; e-values alternate between ex (input) and ey (saved a).
#define QV_SHA1_NI_GROUP(g, cur, next, prev, nn, ex, ey)                   \
  do {                                                                     \
    if ((g) == 0)                                                          \
      ex = _mm_add_epi32(ex, cur);                                         \
    else                                                                   \
      ex = _mm_sha1nexte_epu32(ex, cur);                                   \
    ey = abcd;                                                             \
    if ((g) >= 3 && (g) <= 18) next = _mm_sha1msg2_epu32(next, cur);      \
    abcd = _mm_sha1rnds4_epu32(abcd, ex, (g) / 5);                         \
    if ((g) >= 1 && (g) <= 16) prev = _mm_sha1msg1_epu32(prev, cur);      \
    if ((g) >= 2 && (g) <= 17) nn = _mm_xor_si128(nn, cur);               \
  } while (0)

// The target attribute allows these instructions in this one function without build flags for the
// whole file. Call it only after CpuHasShaExtensions has returned true; elsewhere it would stop on
// an illegal instruction.
__attribute__((target("sha,sse4.1,ssse3"))) void BlocksShaExtensions(uint32_t state[5], const uint8_t* data,
                                                                       size_t blocks) {
  // Reverses all 16 bytes, which makes the words host-ordered and also puts the first word in the
  // top lane, where the SHA instructions expect it.
  const __m128i mask = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
  __m128i abcd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  // e sits in the top lane and the lower three must be zero, because group 0 adds this whole
  // vector to the message words. The sha1nexte at the end of a block keeps those lanes zero.
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  abcd = _mm_shuffle_epi32(abcd, 0x1B);
  for (; blocks; --blocks, data += 64) {
    const __m128i abcdSaved = abcd, e0Saved = e0;
    __m128i e1;
    __m128i m0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), mask);
    __m128i m1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16)), mask);
    __m128i m2 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 32)), mask);
    __m128i m3 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 48)), mask);
    // The group number must be a literal: g / 5 becomes the instruction's immediate and selects
    // the round function, so groups 0 to 4 cover rounds 0 to 19. A message vector is renewed in
    // three steps: m0 gets msg1 in group 1, the xor in group 2 and msg2 in group 3, ready as words
    // 16 to 19 for group 4.
    QV_SHA1_NI_GROUP(0, m0, m1, m3, m2, e0, e1);
    QV_SHA1_NI_GROUP(1, m1, m2, m0, m3, e1, e0);
    QV_SHA1_NI_GROUP(2, m2, m3, m1, m0, e0, e1);
    QV_SHA1_NI_GROUP(3, m3, m0, m2, m1, e1, e0);
    QV_SHA1_NI_GROUP(4, m0, m1, m3, m2, e0, e1);
    QV_SHA1_NI_GROUP(5, m1, m2, m0, m3, e1, e0);
    QV_SHA1_NI_GROUP(6, m2, m3, m1, m0, e0, e1);
    QV_SHA1_NI_GROUP(7, m3, m0, m2, m1, e1, e0);
    QV_SHA1_NI_GROUP(8, m0, m1, m3, m2, e0, e1);
    QV_SHA1_NI_GROUP(9, m1, m2, m0, m3, e1, e0);
    QV_SHA1_NI_GROUP(10, m2, m3, m1, m0, e0, e1);
    QV_SHA1_NI_GROUP(11, m3, m0, m2, m1, e1, e0);
    QV_SHA1_NI_GROUP(12, m0, m1, m3, m2, e0, e1);
    QV_SHA1_NI_GROUP(13, m1, m2, m0, m3, e1, e0);
    QV_SHA1_NI_GROUP(14, m2, m3, m1, m0, e0, e1);
    QV_SHA1_NI_GROUP(15, m3, m0, m2, m1, e1, e0);
    QV_SHA1_NI_GROUP(16, m0, m1, m3, m2, e0, e1);
    QV_SHA1_NI_GROUP(17, m1, m2, m0, m3, e1, e0);
    QV_SHA1_NI_GROUP(18, m2, m3, m1, m0, e0, e1);
    QV_SHA1_NI_GROUP(19, m3, m0, m2, m1, e1, e0);
    // Here e0 holds abcd from before the last four rounds; sha1nexte rotates its a into the final
    // e and adds the saved e.
    e0 = _mm_sha1nexte_epu32(e0, e0Saved);
    abcd = _mm_add_epi32(abcd, abcdSaved);
  }
  abcd = _mm_shuffle_epi32(abcd, 0x1B);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
  state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

#undef QV_SHA1_NI_GROUP

#endif

using BlocksFn = void (*)(uint32_t*, const uint8_t*, size_t);

BlocksFn ChooseBlocks() {
#ifdef QV_SHA1_X86
  if (CpuHasShaExtensions()) return &BlocksShaExtensions;
#endif
  return &BlocksPortable;
}

void Blocks(uint32_t state[5], const uint8_t* data, size_t blocks) {
  // A function-local static is set once, even with several threads, so the processor is queried a
  // single time on this path.
  static const BlocksFn fn = ChooseBlocks();
  fn(state, data, blocks);
}

}  // namespace

namespace sha1_internal {

void BlocksWithoutExtensions(uint32_t state[5], const uint8_t* data, size_t blocks) {
  BlocksPortable(state, data, blocks);
}

bool BlocksWithExtensions(uint32_t state[5], const uint8_t* data, size_t blocks) {
#ifdef QV_SHA1_X86
  if (!CpuHasShaExtensions()) return false;
  BlocksShaExtensions(state, data, blocks);
  return true;
#else
  return false;
#endif
}

}  // namespace sha1_internal

void Sha1Init(Sha1Context& ctx) {
  ctx.state[0] = 0x67452301;
  ctx.state[1] = 0xefcdab89;
  ctx.state[2] = 0x98badcfe;
  ctx.state[3] = 0x10325476;
  ctx.state[4] = 0xc3d2e1f0;
  ctx.count[0] = ctx.count[1] = 0;
}

void Sha1Update(Sha1Context& ctx, const void* data, size_t length) {
  blockhash::Update(ctx, data, length, Blocks);
}

void Sha1Final(Sha1Context& ctx, uint8_t digest[20]) {
  // The bit count is saved before padding, since the padding goes through Sha1Update and would
  // change it.
  uint8_t bits[8];
  for (int i = 0; i < 4; ++i) {
    bits[i] = static_cast<uint8_t>(ctx.count[1] >> (24 - 8 * i));
    bits[4 + i] = static_cast<uint8_t>(ctx.count[0] >> (24 - 8 * i));
  }
  static const uint8_t kPad[64] = {0x80};
  const size_t index = (ctx.count[0] >> 3) & 63;
  // Pads to 56 bytes past a block boundary, leaving 8 for the count. With 3 bytes pending it adds
  // 53 (3+53+8=64); with 60 pending the count no longer fits, so it adds 60 (60+60+8=128). The
  // longest case, 56 pending, uses all 64 bytes of kPad.
  Sha1Update(ctx, kPad, index < 56 ? 56 - index : 120 - index);
  Sha1Update(ctx, bits, 8);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(ctx.state[i] >> (24 - 8 * j));
  // Writing through a volatile pointer keeps the compiler from dropping these stores as dead.
  volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(&ctx);
  for (size_t i = 0; i < sizeof ctx; ++i) p[i] = 0;
}
