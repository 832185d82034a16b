#include "db/support/deflate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tinydeflate {

output_stream::~output_stream() = default;

bool buffer_output_stream::write(const void* bytes, size_t count) {
  if (count > capacity_ - written_) return false;
  if (count) std::memcpy(block_ + written_, bytes, count);
  written_ += count;
  return true;
}

}  // namespace tinydeflate

namespace {

constexpr uint32_t kMask = DeflateState::kWindow - 1;
constexpr uint32_t kMaxMatch = 258;
constexpr uint32_t kMinMatch = 3;
constexpr uint32_t kMaxProbes = 3;
constexpr uint32_t kCodeNowLen = 64;        // matches this long skip lazy evaluation
constexpr uint32_t kFarShortDist = 0x3000;  // a 3-byte match this far costs more than literals
constexpr uint32_t kLzFlushAt = DeflateState::kLzSize - 4;
constexpr uint16_t kNil = 0xFFFF;
static_assert(std::endian::native == std::endian::little, "match measuring reads words little-endian");

struct LengthCode {
  uint16_t symbol;
  uint8_t extra_bits;
  uint8_t extra;
};

// Indexed by match length - 3.
struct LengthTable {
  LengthCode e[256];
  constexpr LengthTable() : e() {
    for (uint32_t l = 0; l < 256; ++l) {
      if (l == 255) {
        e[l] = {285, 0, 0};
      } else if (l < 8) {
        e[l] = {static_cast<uint16_t>(257 + l), 0, 0};
      } else {
        uint32_t nbits = 31 - __builtin_clz(l);
        uint32_t eb = nbits - 2;
        e[l] = {static_cast<uint16_t>(257 + 4 * (nbits - 1) + ((l >> eb) & 3)), static_cast<uint8_t>(eb),
                static_cast<uint8_t>(l & ((1u << eb) - 1))};
      }
    }
  }
};
constexpr LengthTable kLengths;

// Distance symbols by distance - 1: below 256 directly, above by the bits from
// the eighth up (256 + (d >> 7)); and per symbol its first distance - 1 and
// number of extra bits.
struct DistanceTable {
  uint8_t sym[512];
  uint16_t base[30];
  uint8_t extra_bits[30];
  constexpr DistanceTable() : sym(), base(), extra_bits() {
    for (uint32_t s = 0; s < 30; ++s) {
      extra_bits[s] = static_cast<uint8_t>(s < 4 ? 0 : s / 2 - 1);
      base[s] = static_cast<uint16_t>(s < 4 ? s : (2 + (s & 1)) << (s / 2 - 1));
    }
    for (uint32_t i = 0; i < 512; ++i) {
      const uint32_t d = i < 256 ? i : (i - 256) << 7;
      uint32_t s = 0;
      while (s + 1 < 30 && base[s + 1] <= d) ++s;
      sym[i] = static_cast<uint8_t>(s);
    }
  }
};
constexpr DistanceTable kDistances;

inline void DistanceCode(uint32_t dist, uint32_t* symbol, uint32_t* extra_bits, uint32_t* extra) {
  const uint32_t d = dist - 1;
  const uint32_t s = kDistances.sym[d < 256 ? d : 256 + (d >> 7)];
  *symbol = s;
  *extra_bits = kDistances.extra_bits[s];
  *extra = d - kDistances.base[s];
}

const uint8_t kClOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// ---- output ----

void FlushOut(DeflateState* s) {
  if (s->out_used && s->ok && !s->out->write(s->out_buf, s->out_used)) s->ok = false;
  s->out_used = 0;
}

// Whole bytes leave the bit buffer after every Put (fewer than 8 bits stay),
// by an 8-byte store past the bytes already out, so Put has no branch on the
// bit count. The buffer goes to the stream in pieces of kOutSize, as it fills.
struct BitWriter {
  explicit BitWriter(DeflateState* st) : s(st), buf(st->bit_buf), count(st->bit_count), used(st->out_used) {}
  // n <= 56 bits.
  [[gnu::always_inline]] void Put(uint64_t value, uint32_t n) {
    buf |= value << count;
    count += n;
    std::memcpy(s->out_buf + used, &buf, 8);
    const uint32_t bytes = count >> 3;
    used += bytes;
    buf >>= bytes * 8;
    count &= 7;
    if (used >= DeflateState::kOutSize) Spill();
  }
  [[gnu::noinline]] void Spill() {
    s->out_used = DeflateState::kOutSize;
    FlushOut(s);
    used -= DeflateState::kOutSize;
    std::memcpy(s->out_buf, s->out_buf + DeflateState::kOutSize, used);
  }
  // Pads to a byte edge with zero bits and moves the last byte out.
  void Drain() {
    if (count) Put(0, 8 - count);
  }
  void Sync() {
    s->bit_buf = buf;
    s->bit_count = count;
    s->out_used = used;
  }
  DeflateState* const s;
  uint64_t buf;
  uint32_t count;
  uint32_t used;
};

// ---- Huffman codes ----

struct SymFreq {
  uint32_t key;
  uint16_t sym;
};

// Ascending by key (keys fit 16 bits), two 8-bit passes.
SymFreq* RadixSort(uint32_t n, SymFreq* a, SymFreq* tmp) {
  SymFreq* cur = a;
  SymFreq* next = tmp;
  for (uint32_t shift = 0; shift < 16; shift += 8) {
    uint32_t hist[256] = {};
    for (uint32_t i = 0; i < n; ++i) hist[(cur[i].key >> shift) & 0xFF]++;
    if (hist[0] == n && shift) continue;  // nothing to move in the high byte
    uint32_t offs[256];
    uint32_t total = 0;
    for (uint32_t i = 0; i < 256; ++i) {
      offs[i] = total;
      total += hist[i];
    }
    for (uint32_t i = 0; i < n; ++i) next[offs[(cur[i].key >> shift) & 0xFF]++] = cur[i];
    std::swap(cur, next);
  }
  return cur;
}

// Ascending by key, keeping the order of equal keys. Small keys (short blocks)
// take one counting pass over only as many buckets as the largest key needs.
SymFreq* SortByKey(uint32_t n, SymFreq* a, SymFreq* tmp, uint32_t max_key) {
  constexpr uint32_t kDirect = 1024;
  if (max_key >= kDirect) return RadixSort(n, a, tmp);
  uint32_t offs[kDirect];
  const uint32_t buckets = max_key + 1;
  std::memset(offs, 0, buckets * sizeof(uint32_t));
  for (uint32_t i = 0; i < n; ++i) offs[a[i].key]++;
  uint32_t total = 0;
  for (uint32_t i = 0; i < buckets; ++i) {
    const uint32_t c = offs[i];
    offs[i] = total;
    total += c;
  }
  for (uint32_t i = 0; i < n; ++i) tmp[offs[a[i].key]++] = a[i];
  return tmp;
}

// Minimum-redundancy code lengths in place (Moffat and Katajainen): on input
// the keys are frequencies in ascending order, on output code lengths.
void MinimumRedundancy(SymFreq* a, int n) {
  if (n == 0) return;
  if (n == 1) {
    a[0].key = 1;
    return;
  }
  a[0].key += a[1].key;
  int root = 0, leaf = 2;
  for (int next = 1; next < n - 1; ++next) {
    if (leaf >= n || a[root].key < a[leaf].key) {
      a[next].key = a[root].key;
      a[root++].key = static_cast<uint32_t>(next);
    } else {
      a[next].key = a[leaf++].key;
    }
    if (leaf >= n || (root < next && a[root].key < a[leaf].key)) {
      a[next].key += a[root].key;
      a[root++].key = static_cast<uint32_t>(next);
    } else {
      a[next].key += a[leaf++].key;
    }
  }
  a[n - 2].key = 0;
  for (int next = n - 3; next >= 0; --next) a[next].key = a[a[next].key].key + 1;
  int avbl = 1, used = 0, dpth = 0;
  root = n - 2;
  int next = n - 1;
  while (avbl > 0) {
    while (root >= 0 && static_cast<int>(a[root].key) == dpth) {
      ++used;
      --root;
    }
    while (avbl > used) {
      a[next--].key = static_cast<uint32_t>(dpth);
      --avbl;
    }
    avbl = 2 * used;
    ++dpth;
    used = 0;
  }
}

// Bytes bit-reversed, for turning codes around (deflate sends them from the
// top bit down, the bit writer from the bottom up).
struct ReverseTable {
  uint8_t r[256];
  constexpr ReverseTable() : r() {
    for (uint32_t v = 0; v < 256; ++v) {
      uint32_t x = 0;
      for (uint32_t b = 0; b < 8; ++b) x |= ((v >> b) & 1) << (7 - b);
      r[v] = static_cast<uint8_t>(x);
    }
  }
};
constexpr ReverseTable kReverse;

// The 16 low bits of v in reverse order.
inline uint32_t Reverse16(uint32_t v) { return (kReverse.r[v & 0xFF] << 8) | kReverse.r[(v >> 8) & 0xFF]; }

void BuildCode(const uint32_t* freq, uint32_t n, uint32_t limit, uint8_t* lens, uint16_t* codes) {
  SymFreq syms[288], tmp[288];
  uint16_t order[288];  // the symbols in use, ascending
  uint32_t used = 0;
  std::memset(lens, 0, n);
  uint32_t max_key = 0;
  auto take = [&](uint32_t i) {
    const uint32_t key = std::min<uint32_t>(freq[i], 0xFFFF);
    max_key = std::max(max_key, key);
    syms[used] = {key, static_cast<uint16_t>(i)};
    order[used++] = static_cast<uint16_t>(i);
  };
  uint32_t i0 = 0;
#if defined(__SSE2__)
  // Most of the alphabet is unused in a short block: four counts at a time.
  for (; i0 + 4 <= n; i0 += 4) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(freq + i0));
    uint32_t nonzero = ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(f, _mm_setzero_si128()))) & 0xF;
    while (nonzero) {
      take(i0 + std::countr_zero(nonzero));
      nonzero &= nonzero - 1;
    }
  }
#endif
  for (; i0 < n; ++i0)
    if (freq[i0]) take(i0);
  if (used == 0) return;
  // Codes per length, taken from the length assignment below rather than by
  // counting over all n symbols again.
  uint32_t bl_count[17] = {};
  if (used == 1) {
    lens[syms[0].sym] = 1;
    bl_count[1] = 1;
  } else {
    SymFreq* sorted = SortByKey(used, syms, tmp, max_key);
    MinimumRedundancy(sorted, static_cast<int>(used));
    // The lengths come out longest first: counted a run at a time.
    uint32_t count[33] = {};
    for (uint32_t i = 0; i < used;) {
      const uint32_t len = sorted[i].key;
      uint32_t j = i + 1;
      while (j < used && sorted[j].key == len) ++j;
      count[std::min(len, limit)] += j - i;
      i = j;
    }
    uint32_t total = 0;
    for (uint32_t i = 1; i <= limit; ++i) total += count[i] << (limit - i);
    while (total != (1u << limit)) {
      count[limit]--;
      for (uint32_t i = limit - 1; i > 0; --i) {
        if (count[i]) {
          count[i]--;
          count[i + 1] += 2;
          break;
        }
      }
      total--;
    }
    // The least frequent symbols (front of the sorted list) take the longest codes.
    uint32_t j = 0;
    for (uint32_t len = limit; len > 0; --len)
      for (uint32_t k = count[len]; k > 0; --k) lens[sorted[j++].sym] = static_cast<uint8_t>(len);
    for (uint32_t len = 1; len <= limit; ++len) bl_count[len] = count[len];
  }
  uint32_t next_code[17] = {};
  uint32_t code = 0;
  for (uint32_t len = 1; len <= 16; ++len) {
    code = (code + bl_count[len - 1]) << 1;
    next_code[len] = code;
  }
  // Codes of unused symbols are never read.
  for (uint32_t k = 0; k < used; ++k) {
    const uint32_t i = order[k];
    const uint32_t len = lens[i];
    const uint32_t c = next_code[len]++;
    codes[i] = static_cast<uint16_t>(Reverse16(c) >> (16 - len));
  }
}

// ---- blocks ----

void FlushBlock(DeflateState* s, bool final) {
  std::memset(s->freq_cl, 0, sizeof(s->freq_cl));
  s->freq_lit[256] = 1;

  BuildCode(s->freq_lit, 288, 15, s->len_lit, s->code_lit);
  BuildCode(s->freq_dist, 32, 15, s->len_dist, s->code_dist);

  uint32_t hlit = 286;
  while (hlit > 257 && s->len_lit[hlit - 1] == 0) --hlit;
  uint32_t hdist = 30;
  while (hdist > 1 && s->len_dist[hdist - 1] == 0) --hdist;

  uint8_t lengths[286 + 30 + 8];  // room for the 8-byte run compare
  std::memcpy(lengths, s->len_lit, hlit);
  std::memcpy(lengths + hlit, s->len_dist, hdist);
  const uint32_t total = hlit + hdist;
  std::memset(lengths + total, 0xFF, 8);  // no code length matches this

  // Run-length coded lengths: symbol, then its extra value.
  uint8_t rle[(286 + 30) * 2];
  uint32_t nrle = 0;
  auto emit = [&](uint8_t sym, uint8_t extra) {
    rle[nrle++] = sym;
    rle[nrle++] = extra;
    s->freq_cl[sym]++;
  };
  uint32_t i = 0;
  int prev = -1;
  while (i < total) {
    uint8_t len = lengths[i];
    // Run length eight bytes at a time; the end marker stops it.
    uint32_t run = 1;
    const uint64_t all = len * 0x0101010101010101ull;
    for (;;) {
      uint64_t v;
      std::memcpy(&v, lengths + i + run, 8);
      const uint64_t diff = v ^ all;
      if (diff) {
        run += static_cast<uint32_t>(std::countr_zero(diff)) / 8;
        break;
      }
      run += 8;
    }
    if (len == 0) {
      uint32_t left = run;
      while (left >= 11) {
        uint32_t r = std::min<uint32_t>(left, 138);
        emit(18, static_cast<uint8_t>(r - 11));
        left -= r;
      }
      if (left >= 3) {
        emit(17, static_cast<uint8_t>(left - 3));
        left = 0;
      }
      while (left--) emit(0, 0);
      prev = 0;
    } else {
      uint32_t left = run;
      if (prev != len) {
        emit(len, 0);
        --left;
      }
      while (left >= 3) {
        uint32_t r = std::min<uint32_t>(left, 6);
        emit(16, static_cast<uint8_t>(r - 3));
        left -= r;
      }
      while (left--) emit(len, 0);
      prev = len;
    }
    i += run;
  }

  BuildCode(s->freq_cl, 19, 7, s->len_cl, s->code_cl);
  uint32_t hclen = 19;
  while (hclen > 4 && s->len_cl[kClOrder[hclen - 1]] == 0) --hclen;

  BitWriter bits(s);
  bits.Put(final ? 1 : 0, 1);
  bits.Put(2, 2);
  bits.Put(hlit - 257, 5);
  bits.Put(hdist - 1, 5);
  bits.Put(hclen - 4, 4);
  for (uint32_t k = 0; k < hclen; ++k) bits.Put(s->len_cl[kClOrder[k]], 3);
  static constexpr uint8_t kClExtra[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
  for (uint32_t k = 0; k < nrle; k += 2) {
    const uint8_t sym = rle[k];
    const uint32_t n = s->len_cl[sym];
    bits.Put(s->code_cl[sym] | (static_cast<uint32_t>(rle[k + 1]) << n), n + kClExtra[sym]);
  }

  // A match goes out in one Put: length code and extra bits, distance code and
  // extra bits (at most 48 bits).
  const uint16_t* const code_lit = s->code_lit;
  const uint8_t* const len_lit = s->len_lit;
  const uint16_t* const code_dist = s->code_dist;
  const uint8_t* const len_dist = s->len_dist;
  const uint8_t* const lz = s->lz;
  const uint32_t lz_end = s->lz_used;
  uint32_t at = 0;
  while (at < lz_end) {
    uint32_t flags = lz[at++];
    for (int k = 0; k < 8 && at < lz_end; ++k, flags >>= 1) {
      if (!(flags & 1)) {
        const uint32_t a = lz[at++];
        // Up to three literals in a row go out together (at most 45 bits).
        uint64_t v = code_lit[a];
        uint32_t n = len_lit[a];
        if (!(flags & 2) && k < 7 && at < lz_end) {
          const uint32_t b = lz[at++];
          v |= static_cast<uint64_t>(code_lit[b]) << n;
          n += len_lit[b];
          ++k;
          flags >>= 1;
          if (!(flags & 2) && k < 7 && at < lz_end) {
            const uint32_t c = lz[at++];
            v |= static_cast<uint64_t>(code_lit[c]) << n;
            n += len_lit[c];
            ++k;
            flags >>= 1;
          }
        }
        bits.Put(v, n);
        continue;
      }
      const LengthCode& lc = kLengths.e[lz[at]];
      const uint32_t dist = (lz[at + 1] | (lz[at + 2] << 8)) + 1u;
      at += 3;
      uint64_t v = code_lit[lc.symbol];
      uint32_t n = len_lit[lc.symbol];
      v |= static_cast<uint64_t>(lc.extra) << n;
      n += lc.extra_bits;
      uint32_t sym, eb, ev;
      DistanceCode(dist, &sym, &eb, &ev);
      v |= static_cast<uint64_t>(code_dist[sym]) << n;
      n += len_dist[sym];
      v |= static_cast<uint64_t>(ev) << n;
      bits.Put(v, n + eb);
    }
  }
  bits.Put(code_lit[256], len_lit[256]);
  if (final) bits.Drain();
  bits.Sync();

  s->lz_used = 0;
  s->lz_flag_pos = 0;
  s->lz_items_in_group = 0;
  std::memset(s->freq_lit, 0, sizeof(s->freq_lit));
  std::memset(s->freq_dist, 0, sizeof(s->freq_dist));
}

// ---- LZ items ----

// The items of the current block as the block coder reads them: a flag byte
// per eight items (bit set: match), a literal as its byte, a match as length - 3
// and distance - 1 (two bytes). Symbol frequencies are counted as items come,
// so the block coder needs only one pass over them.
struct LzWriter {
  explicit LzWriter(DeflateState* st)
      : s(st), used(st->lz_used), flag_pos(st->lz_flag_pos), group(st->lz_items_in_group) {}
  [[gnu::always_inline]] void Literal(uint8_t b) {
    if (group == 0) {
      flag_pos = used;
      s->lz[used++] = 0;
    }
    s->lz[used++] = b;
    group = (group + 1) & 7;
    s->freq_lit[b]++;
    if (used > kLzFlushAt) Flush();
  }
  [[gnu::always_inline]] void Match(uint32_t len, uint32_t dist) {
    if (group == 0) {
      flag_pos = used;
      s->lz[used++] = 1;
    } else {
      s->lz[flag_pos] |= static_cast<uint8_t>(1u << group);
    }
    s->lz[used] = static_cast<uint8_t>(len - 3);
    s->lz[used + 1] = static_cast<uint8_t>(dist - 1);
    s->lz[used + 2] = static_cast<uint8_t>((dist - 1) >> 8);
    used += 3;
    group = (group + 1) & 7;
    s->freq_lit[kLengths.e[len - 3].symbol]++;
    uint32_t sym, eb, ev;
    DistanceCode(dist, &sym, &eb, &ev);
    s->freq_dist[sym]++;
    if (used > kLzFlushAt) Flush();
  }
  void Sync() {
    s->lz_used = used;
    s->lz_flag_pos = flag_pos;
    s->lz_items_in_group = group;
  }
  [[gnu::noinline]] void Flush() {
    Sync();
    FlushBlock(s, false);
    used = 0;
    flag_pos = 0;
    group = 0;
  }
  DeflateState* const s;
  uint32_t used, flag_pos, group;
};

// ---- matching ----

// Positions count all input (modulo 2^32). A byte sits in the ring at its
// position modulo kRing; the hash chains hold positions modulo kWindow, and a
// chain entry is read as the nearest position behind the current one with those
// low bits. Entries that reach too far, or do not move further back, end the
// chain (they are left over from bytes since overwritten).
constexpr uint32_t kRingMask = DeflateState::kRing - 1;
constexpr uint32_t kHashBlock = 64;
static_assert(DeflateState::kRing >= 2 * DeflateState::kWindow, "the ring holds a window behind and ahead");

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Hash of the three bytes at p: ((p[0] << 8) ^ (p[1] << 4) ^ p[2]) in 12 bits.
inline uint32_t Hash(const uint8_t* p) {
  const uint32_t v = Load32(p);  // the fourth byte is masked out
  return ((v & 0x0F) << 8) ^ ((v >> 4) & 0xFF0) ^ ((v >> 16) & 0xFF);
}

// Hashes of the kHashBlock positions from b; reads b[0] to b[kHashBlock + 2].
inline void HashBlock(const uint8_t* b, uint16_t* hb) {
#if defined(__SSE2__)
  // Sixteen-bit lanes loaded from b hold the first two bytes of every other
  // position; the lanes loaded two bytes on hold their third.
  const __m128i lo4 = _mm_set1_epi16(0x0F), mid8 = _mm_set1_epi16(0xFF0), lo8 = _mm_set1_epi16(0xFF);
  auto every_other = [&](const uint8_t* p) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
    return _mm_xor_si128(_mm_xor_si128(_mm_slli_epi16(_mm_and_si128(x, lo4), 8), _mm_and_si128(_mm_srli_epi16(x, 4), mid8)),
                         _mm_and_si128(y, lo8));
  };
  for (uint32_t k = 0; k < kHashBlock; k += 16) {
    const __m128i even = every_other(b + k), odd = every_other(b + k + 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hb + k), _mm_unpacklo_epi16(even, odd));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hb + k + 8), _mm_unpackhi_epi16(even, odd));
  }
#else
  for (uint32_t k = 0; k < kHashBlock; ++k) hb[k] = static_cast<uint16_t>(Hash(b + k));
#endif
}

// Takes in n bytes (n <= kRing - kWindow - (end - cur)): into the ring and its
// mirrored tail first, then every position whose three bytes are now known goes
// to the head of its hash chain, in position order.
[[gnu::noinline]] void TakeIn(DeflateState* s, const uint8_t* in, uint32_t n) {
  uint8_t* const w = s->window;
  const uint32_t ins = s->end & kRingMask;
  const uint32_t first = std::min(n, DeflateState::kRing - ins);
  std::memcpy(w + ins, in, first);
  if (first < n) std::memcpy(w, in + first, n - first);
  // Mirror what landed in the first 257 bytes (at most two pieces of the ring).
  if (ins < 257) std::memcpy(w + DeflateState::kRing + ins, in, std::min(first, 257 - ins));
  if (first < n) std::memcpy(w + DeflateState::kRing, in + first, std::min(n - first, 257u));

  const uint64_t before = s->total_in;
  s->total_in = before + n;
  const uint32_t end = s->end;
  s->end = end + n;
  // New byte k (0-based overall) completes position k - 2.
  const uint32_t skip = before >= 2 ? 0 : static_cast<uint32_t>(2 - before);
  if (skip >= n) return;
  uint32_t left = n - skip;
  uint32_t q = end + skip - 2;
  uint16_t* const head = s->head;
  uint16_t* const link = s->link;
  while (left) {
    const uint32_t idx = q & kRingMask;
    const uint32_t run = std::min(left, DeflateState::kRing - idx);
    uint16_t* const lk = link + idx;
    const uint8_t* const p = w + idx;
    const uint32_t q0 = q;
    uint32_t i = 0;
    // Hashes a block at a time, then chains them in position order.
    for (; i + kHashBlock <= run; i += kHashBlock) {
      uint16_t hb[kHashBlock];
      HashBlock(p + i, hb);
      // Four links leave in one store: stores, not loads, bound this loop.
      // Positions go in modulo kWindow; only a block that passes a multiple
      // of kWindow needs the reduction for each.
      auto chain = [&]<bool kWraps>(uint32_t qk) {
        auto low = [](uint32_t q) { return static_cast<uint16_t>(kWraps ? q & kMask : q); };
        for (uint32_t k = 0; k < kHashBlock; k += 4, qk += 4) {
          const uint64_t l0 = head[hb[k]];
          head[hb[k]] = low(qk);
          const uint64_t l1 = head[hb[k + 1]];
          head[hb[k + 1]] = low(qk + 1);
          const uint64_t l2 = head[hb[k + 2]];
          head[hb[k + 2]] = low(qk + 2);
          const uint64_t l3 = head[hb[k + 3]];
          head[hb[k + 3]] = low(qk + 3);
          const uint64_t four = l0 | (l1 << 16) | (l2 << 32) | (l3 << 48);
          std::memcpy(lk + i + k, &four, 8);
        }
      };
      const uint32_t qm = (q0 + i) & kMask;
      if (qm <= DeflateState::kWindow - kHashBlock)
        chain.template operator()<false>(qm);
      else
        chain.template operator()<true>(qm);
    }
    for (; i < run; ++i) {
      const uint32_t h = Hash(p + i);
      lk[i] = head[h];
      head[h] = static_cast<uint16_t>((q0 + i) & kMask);
    }
    q += run;
    left -= run;
  }
}

// Number of equal bytes, at most max_len. Eight at a time; max_len <= 258
// keeps every read inside the mirrored tail of the ring.
inline uint32_t MatchLength(const uint8_t* p, const uint8_t* q, uint32_t max_len) {
  uint32_t len = 0;
  while (len + 8 <= max_len) {
    uint64_t a, b;
    std::memcpy(&a, p + len, 8);
    std::memcpy(&b, q + len, 8);
    if (a != b) return len + static_cast<uint32_t>(__builtin_ctzll(a ^ b)) / 8;
    len += 8;
  }
  while (len < max_len && p[len] == q[len]) ++len;
  return len;
}

inline uint32_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Codes positions while enough input is ahead: a full match length while more
// input may come (the look-ahead counted as exactly kMaxMatch then), everything
// when finishing.
template <bool kFinish>
[[gnu::noinline]] void Code(DeflateState* s) {
  // The ring and links are addressed through s (fixed offsets), which leaves
  // registers for the coding state.
  const uint32_t end = s->end;
  uint32_t cur = s->cur;
  uint32_t history = s->history;
  bool has_pending = s->has_pending;
  uint32_t pending_len = s->pending_len;
  uint32_t pending_dist = s->pending_dist;
  uint8_t pending_lit = s->pending_lit;
  LzWriter lz(s);
  auto advance = [&](uint32_t n) {
    cur += n;
    history = std::min(history + n, DeflateState::kWindow);
  };

  // Looks for a match at cur longer than `best`: up to kMaxProbes chain
  // entries; the first whose bytes agree at the current best length is
  // measured, and the search ends there whether it is longer or not. dist
  // stays 0 when nothing longer is found.
  auto search = [&](uint32_t lookahead, uint32_t best, uint32_t* len, uint32_t* dist) {
    const uint32_t max_len = std::min(lookahead, kMaxMatch);
    *len = best;
    *dist = 0;
    if (max_len <= best) return;
    const uint32_t ci = cur & kRingMask;
    const uint8_t* const here_p = s->window + ci;
    const uint32_t max_dist = std::min(history, DeflateState::kWindow - lookahead);
    const uint32_t cur_low = cur & kMask;
    const uint32_t tail = Load16(here_p + best - 1);
    uint16_t* link_from = &s->link[ci];
    uint32_t prev_dist = 0;
    for (uint32_t probe = 0; probe < kMaxProbes; ++probe) {
      const uint16_t cand = *link_from;
      if (cand == kNil) return;
      const uint32_t d = (cur_low - cand) & kMask;
      if (d > max_dist || d <= prev_dist) {
        *link_from = kNil;
        return;
      }
      const uint32_t cj = (cur - d) & kRingMask;
      if (Load16(s->window + cj + best - 1) == tail) {
        const uint32_t l = MatchLength(here_p, s->window + cj, max_len);
        if (l > best) {
          *len = l;
          *dist = d;
        }
        return;
      }
      prev_dist = d;
      link_from = &s->link[cj];
    }
  };
  // Positions to code while enough is ahead (0 when not).
  auto lookahead_at = [&]() -> uint32_t {
    const uint32_t ahead = end - cur;
    if (kFinish) return ahead;
    return ahead < kMaxMatch ? 0 : kMaxMatch;
  };

  // Two loops, one per state (no match pending, a match pending), so each
  // keeps its own branch history.
  for (;;) {
    if (!has_pending) {
      for (;;) {
        const uint32_t lookahead = lookahead_at();
        if (!lookahead) goto done;
        uint32_t len, dist;
        search(lookahead, kMinMatch - 1, &len, &dist);
        const bool found = dist != 0 && !(len == kMinMatch && dist >= kFarShortDist);
        const uint8_t here = s->window[cur & kRingMask];
        if (!found) {
          lz.Literal(here);
          advance(1);
        } else if (len >= kCodeNowLen) {
          lz.Match(len, dist);
          advance(len);
        } else {
          has_pending = true;
          pending_len = len;
          pending_dist = dist;
          pending_lit = here;
          advance(1);
          break;
        }
      }
    }
    for (;;) {
      const uint32_t lookahead = lookahead_at();
      if (!lookahead) goto done;
      uint32_t len, dist;
      search(lookahead, pending_len, &len, &dist);
      const bool found = dist != 0 && !(len == kMinMatch && dist >= kFarShortDist);
      if (found) {
        lz.Literal(pending_lit);
        if (len >= kCodeNowLen) {
          has_pending = false;
          lz.Match(len, dist);
          advance(len);
          break;
        }
        pending_len = len;
        pending_dist = dist;
        pending_lit = s->window[cur & kRingMask];
        advance(1);
      } else {
        has_pending = false;
        lz.Match(pending_len, pending_dist);
        advance(pending_len - 1);
        break;
      }
    }
  }
done:
  if (kFinish && has_pending) {  // cannot remain after the loop; kept for safety
    has_pending = false;
    lz.Match(pending_len, pending_dist);
  }
  lz.Sync();
  s->cur = cur;
  s->history = history;
  s->has_pending = has_pending;
  s->pending_len = pending_len;
  s->pending_dist = pending_dist;
  s->pending_lit = pending_lit;
}

}  // namespace

bool DeflateInit(DeflateState* state, tinydeflate::output_stream* out) {
  if (!state) return false;
  state->out = nullptr;
  state->ok = false;
  if (!out) return false;
  state->out = out;
  state->ok = true;
  // Only the hash heads and counts need a start value: a ring byte is read
  // only after it was written, and a chain link only after its position was
  // taken in (a search needs three bytes ahead, whose arrival sets the link).
  std::memset(state->head, 0xFF, sizeof(state->head));
  std::memset(state->freq_lit, 0, sizeof(state->freq_lit));
  std::memset(state->freq_dist, 0, sizeof(state->freq_dist));
  state->cur = 0;
  state->end = 0;
  state->history = 0;
  state->total_in = 0;
  state->has_pending = false;
  state->pending_len = 0;
  state->pending_dist = 0;
  state->pending_lit = 0;
  state->lz_used = 0;
  state->lz_flag_pos = 0;
  state->lz_items_in_group = 0;
  state->bit_buf = 0;
  state->bit_count = 0;
  state->out_used = 0;
  return true;
}

bool DeflateCompress(DeflateState* s, const void* bytes, size_t count) {
  if (!s || !s->out) return false;
  if (count == 0) {
    if (s->ok) {
      Code<true>(s);
      FlushBlock(s, true);
      FlushOut(s);
    }
    s->out = nullptr;
    return s->ok;
  }
  if (!s->ok) return false;  // output is already lost; nothing more can be written
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  // Steps are taken at the same positions as when bytes come one at a time and
  // a step follows whenever a full match length is ahead; taking in up to a
  // window ahead first changes nothing a step sees.
  while (count) {
    const uint32_t ahead = s->end - s->cur;
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, DeflateState::kWindow - ahead));
    TakeIn(s, p, n);
    p += n;
    count -= n;
    Code<false>(s);
  }
  return s->ok;
}
