#include "db/support/deflate.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

inline void DistanceCode(uint32_t dist, uint32_t* symbol, uint32_t* extra_bits, uint32_t* extra) {
  uint32_t d = dist - 1;
  if (d < 4) {
    *symbol = d;
    *extra_bits = 0;
    *extra = 0;
    return;
  }
  uint32_t nbits = 31 - __builtin_clz(d);
  *symbol = 2 * nbits + ((d >> (nbits - 1)) & 1);
  *extra_bits = nbits - 1;
  *extra = d & ((1u << (nbits - 1)) - 1);
}

const uint8_t kClOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// ---- output ----

void FlushOut(DeflateState* s) {
  if (s->out_used && s->ok && !s->out->write(s->out_buf, s->out_used)) s->ok = false;
  s->out_used = 0;
}

// Bits leave the bit buffer four bytes at a time (n <= 16, so the buffer never
// holds more than 48); out_used stays a multiple of four until the final drain,
// so the buffer fills and goes to the stream at the same points as byte by byte.
static_assert(DeflateState::kOutSize % 4 == 0);
inline void PutBits(DeflateState* s, uint32_t value, uint32_t n) {
  s->bit_buf |= static_cast<uint64_t>(value) << s->bit_count;
  s->bit_count += n;
  if (s->bit_count >= 32) {
    const uint32_t word = static_cast<uint32_t>(s->bit_buf);
    std::memcpy(s->out_buf + s->out_used, &word, 4);
    s->out_used += 4;
    s->bit_buf >>= 32;
    s->bit_count -= 32;
    if (s->out_used == DeflateState::kOutSize) FlushOut(s);
  }
}

// PutBits with the bit buffer in registers, for coding a whole block; Sync hands
// the buffer back to the state.
struct BitWriter {
  explicit BitWriter(DeflateState* st) : s(st), buf(st->bit_buf), count(st->bit_count), used(st->out_used) {}
  void Put(uint32_t value, uint32_t n) {
    buf |= static_cast<uint64_t>(value) << count;
    count += n;
    if (count >= 32) {
      const uint32_t word = static_cast<uint32_t>(buf);
      std::memcpy(s->out_buf + used, &word, 4);
      used += 4;
      buf >>= 32;
      count -= 32;
      if (used == DeflateState::kOutSize) {
        s->out_used = used;
        FlushOut(s);
        used = 0;
      }
    }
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

// Pads to a byte edge with zero bits and moves every whole byte out.
void DrainBits(DeflateState* s) {
  if (s->bit_count & 7) s->bit_count += 8 - (s->bit_count & 7);
  while (s->bit_count >= 8) {
    s->out_buf[s->out_used++] = static_cast<uint8_t>(s->bit_buf);
    s->bit_buf >>= 8;
    s->bit_count -= 8;
    if (s->out_used == DeflateState::kOutSize) FlushOut(s);
  }
}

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

// The 16 low bits of v in reverse order.
inline uint32_t Reverse16(uint32_t v) {
  v = ((v >> 1) & 0x5555) | ((v & 0x5555) << 1);
  v = ((v >> 2) & 0x3333) | ((v & 0x3333) << 2);
  v = ((v >> 4) & 0x0F0F) | ((v & 0x0F0F) << 4);
  return ((v >> 8) & 0x00FF) | ((v & 0x00FF) << 8);
}

void BuildCode(const uint32_t* freq, uint32_t n, uint32_t limit, uint8_t* lens, uint16_t* codes) {
  SymFreq syms[288], tmp[288];
  uint32_t used = 0;
  std::memset(lens, 0, n);
  std::memset(codes, 0, n * sizeof(uint16_t));
  for (uint32_t i = 0; i < n; ++i)
    if (freq[i]) syms[used++] = {std::min<uint32_t>(freq[i], 0xFFFF), static_cast<uint16_t>(i)};
  if (used == 0) return;
  // Codes per length, taken from the length assignment below rather than by
  // counting over all n symbols again.
  uint32_t bl_count[17] = {};
  if (used == 1) {
    lens[syms[0].sym] = 1;
    bl_count[1] = 1;
  } else {
    SymFreq* sorted = RadixSort(used, syms, tmp);
    MinimumRedundancy(sorted, static_cast<int>(used));
    uint32_t count[33] = {};
    for (uint32_t i = 0; i < used; ++i) count[std::min(sorted[i].key, limit)]++;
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
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t len = lens[i];
    if (!len) continue;
    const uint32_t c = next_code[len]++;
    codes[i] = static_cast<uint16_t>(Reverse16(c) >> (16 - len));
  }
}

// ---- blocks ----

template <typename F>
void ForEachItem(const DeflateState* s, F&& f) {
  uint32_t i = 0;
  while (i < s->lz_used) {
    uint8_t flags = s->lz[i++];
    for (int k = 0; k < 8 && i < s->lz_used; ++k, flags >>= 1) {
      if (flags & 1) {
        uint32_t len = s->lz[i] + 3u;
        uint32_t dist = (s->lz[i + 1] | (s->lz[i + 2] << 8)) + 1u;
        i += 3;
        f(true, len, dist);
      } else {
        f(false, s->lz[i++], 0);
      }
    }
  }
}

void FlushBlock(DeflateState* s, bool final) {
  std::memset(s->freq_lit, 0, sizeof(s->freq_lit));
  std::memset(s->freq_dist, 0, sizeof(s->freq_dist));
  std::memset(s->freq_cl, 0, sizeof(s->freq_cl));
  ForEachItem(s, [s](bool match, uint32_t a, uint32_t dist) {
    if (!match) {
      s->freq_lit[a]++;
      return;
    }
    s->freq_lit[kLengths.e[a - 3].symbol]++;
    uint32_t sym, eb, ev;
    DistanceCode(dist, &sym, &eb, &ev);
    s->freq_dist[sym]++;
  });
  s->freq_lit[256] = 1;

  BuildCode(s->freq_lit, 288, 15, s->len_lit, s->code_lit);
  BuildCode(s->freq_dist, 32, 15, s->len_dist, s->code_dist);

  uint32_t hlit = 286;
  while (hlit > 257 && s->len_lit[hlit - 1] == 0) --hlit;
  uint32_t hdist = 30;
  while (hdist > 1 && s->len_dist[hdist - 1] == 0) --hdist;

  uint8_t lengths[286 + 30];
  std::memcpy(lengths, s->len_lit, hlit);
  std::memcpy(lengths + hlit, s->len_dist, hdist);
  const uint32_t total = hlit + hdist;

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
    uint32_t run = 1;
    while (i + run < total && lengths[i + run] == len) ++run;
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

  PutBits(s, final ? 1 : 0, 1);
  PutBits(s, 2, 2);
  PutBits(s, hlit - 257, 5);
  PutBits(s, hdist - 1, 5);
  PutBits(s, hclen - 4, 4);
  for (uint32_t k = 0; k < hclen; ++k) PutBits(s, s->len_cl[kClOrder[k]], 3);
  for (uint32_t k = 0; k < nrle; k += 2) {
    uint8_t sym = rle[k];
    PutBits(s, s->code_cl[sym], s->len_cl[sym]);
    if (sym == 16)
      PutBits(s, rle[k + 1], 2);
    else if (sym == 17)
      PutBits(s, rle[k + 1], 3);
    else if (sym == 18)
      PutBits(s, rle[k + 1], 7);
  }

  BitWriter bits(s);
  ForEachItem(s, [s, &bits](bool match, uint32_t a, uint32_t dist) {
    if (!match) {
      bits.Put(s->code_lit[a], s->len_lit[a]);
      return;
    }
    const LengthCode& lc = kLengths.e[a - 3];
    bits.Put(s->code_lit[lc.symbol], s->len_lit[lc.symbol]);
    if (lc.extra_bits) bits.Put(lc.extra, lc.extra_bits);
    uint32_t sym, eb, ev;
    DistanceCode(dist, &sym, &eb, &ev);
    bits.Put(s->code_dist[sym], s->len_dist[sym]);
    if (eb) bits.Put(ev, eb);
  });
  bits.Put(s->code_lit[256], s->len_lit[256]);
  bits.Sync();

  s->lz_used = 0;
  s->lz_flag_pos = 0;
  s->lz_items_in_group = 0;
}

// ---- LZ items ----

inline uint8_t* NextItemSlot(DeflateState* s, bool match) {
  if (s->lz_items_in_group == 0) {
    s->lz_flag_pos = s->lz_used;
    s->lz[s->lz_used++] = 0;
  }
  if (match) s->lz[s->lz_flag_pos] |= static_cast<uint8_t>(1u << s->lz_items_in_group);
  s->lz_items_in_group = (s->lz_items_in_group + 1) & 7;
  return s->lz + s->lz_used;
}

inline void AfterItem(DeflateState* s) {
  if (s->lz_used > kLzFlushAt) FlushBlock(s, false);
}

void EmitLiteral(DeflateState* s, uint8_t b) {
  NextItemSlot(s, false)[0] = b;
  s->lz_used += 1;
  AfterItem(s);
}

void EmitMatch(DeflateState* s, uint32_t len, uint32_t dist) {
  uint8_t* p = NextItemSlot(s, true);
  p[0] = static_cast<uint8_t>(len - 3);
  p[1] = static_cast<uint8_t>(dist - 1);
  p[2] = static_cast<uint8_t>((dist - 1) >> 8);
  s->lz_used += 3;
  AfterItem(s);
}

// ---- matching ----

inline uint32_t Hash(const uint8_t* p) {
  return ((((p[0] << 4) ^ p[1]) << 4) ^ p[2]) & (DeflateState::kHashSize - 1);
}

// InsertByte for n bytes (n <= kMaxMatch): the bytes go into the window and its
// mirrored tail first, then every position whose three bytes are now known is
// put at the head of its hash chain, in position order.
void InsertBytes(DeflateState* s, const uint8_t* in, uint32_t n) {
  uint8_t* const window = s->window;
  uint16_t* const head = s->head;
  uint16_t* const link = s->link;
  const uint32_t ins = (s->pos + s->lookahead) & kMask;
  const uint32_t first = std::min(n, DeflateState::kWindow - ins);
  std::memcpy(window + ins, in, first);
  if (first < n) std::memcpy(window, in + first, n - first);
  // Mirror what landed in the first 257 bytes (at most two pieces of the ring).
  if (ins < 257) std::memcpy(window + DeflateState::kWindow + ins, in, std::min(first, 257 - ins));
  if (first < n) std::memcpy(window + DeflateState::kWindow, in + first, std::min(n - first, 257u));

  const uint64_t before = s->total_in;
  s->total_in = before + n;
  s->lookahead += n;
  // New byte k (0-based overall) completes position k - 2.
  const uint64_t skip = before >= 2 ? 0 : 2 - before;
  if (skip >= n) return;
  uint32_t p = (ins + static_cast<uint32_t>(skip) - 2) & kMask;
  uint32_t h = Hash(window + p);
  for (uint32_t i = static_cast<uint32_t>(skip);;) {
    link[p] = head[h];
    head[h] = static_cast<uint16_t>(p);
    if (++i == n) break;
    // Hash of the next position from this one: the oldest byte shifts out
    // above the 12 bits kept.
    h = ((h << 4) ^ window[p + 3]) & (DeflateState::kHashSize - 1);
    p = (p + 1) & kMask;
  }
}

[[maybe_unused]] void InsertByte(DeflateState* s, uint8_t b) {
  uint32_t ins = (s->pos + s->lookahead) & kMask;
  s->window[ins] = b;
  if (ins < 257) s->window[DeflateState::kWindow + ins] = b;
  s->lookahead++;
  s->total_in++;
  if (s->total_in >= 3) {
    uint32_t p = (ins - 2) & kMask;
    uint32_t h = Hash(s->window + p);
    s->link[p] = s->head[h];
    s->head[h] = static_cast<uint16_t>(p);
  }
}

// Number of equal bytes, at most max_len. Eight at a time; max_len <= 258
// keeps every read inside the mirrored tail of the window.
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

// Looks for a match longer than *best_len at the current position; on
// success updates *best_len and *best_dist.
void FindMatch(DeflateState* s, uint32_t max_len, uint32_t* best_len, uint32_t* best_dist) {
  const uint32_t cur = s->pos;
  uint32_t best = *best_len;
  if (max_len <= best) return;
  const uint32_t max_dist = std::min(s->history, DeflateState::kWindow - s->lookahead);
  const uint8_t* w = s->window;
  uint16_t* link_from = &s->link[cur];
  uint32_t prev_dist = 0;
  for (uint32_t probe = 0; probe < kMaxProbes; ++probe) {
    uint16_t cand = *link_from;
    if (cand == kNil) return;
    uint32_t dist = (cur - cand) & kMask;
    if (dist > max_dist || dist <= prev_dist) {
      *link_from = kNil;
      return;
    }
    if (w[cand + best] == w[cur + best] && w[cand + best - 1] == w[cur + best - 1]) {
      const uint32_t len = MatchLength(w + cur, w + cand, max_len);
      if (len > best) {
        *best_len = len;
        *best_dist = dist;
      }
      return;
    }
    prev_dist = dist;
    link_from = &s->link[cand];
  }
}

inline void Advance(DeflateState* s, uint32_t n) {
  s->pos = (s->pos + n) & kMask;
  s->lookahead -= n;
  s->history = std::min(s->history + n, DeflateState::kWindow);
}

// Codes the byte at the current position (or a match starting there).
void Step(DeflateState* s) {
  const uint32_t max_len = std::min(s->lookahead, kMaxMatch);
  uint32_t len = s->has_pending ? s->pending_len : kMinMatch - 1;
  uint32_t dist = 0;
  FindMatch(s, max_len, &len, &dist);
  bool found = dist != 0;
  if (found && len == kMinMatch && dist >= kFarShortDist) found = false;
  const uint8_t here = s->window[s->pos];

  if (!s->has_pending) {
    if (!found) {
      EmitLiteral(s, here);
      Advance(s, 1);
    } else if (len >= kCodeNowLen) {
      EmitMatch(s, len, dist);
      Advance(s, len);
    } else {
      s->has_pending = true;
      s->pending_len = len;
      s->pending_dist = dist;
      s->pending_lit = here;
      Advance(s, 1);
    }
    return;
  }
  if (found) {
    EmitLiteral(s, s->pending_lit);
    if (len >= kCodeNowLen) {
      s->has_pending = false;
      EmitMatch(s, len, dist);
      Advance(s, len);
    } else {
      s->pending_len = len;
      s->pending_dist = dist;
      s->pending_lit = here;
      Advance(s, 1);
    }
  } else {
    s->has_pending = false;
    EmitMatch(s, s->pending_len, s->pending_dist);
    Advance(s, s->pending_len - 1);
  }
}

}  // namespace

bool DeflateInit(DeflateState* state, tinydeflate::output_stream* out) {
  if (!state) return false;
  state->out = nullptr;
  state->ok = false;
  if (!out) return false;
  state->out = out;
  state->ok = true;
  // Only the hash heads need a start value: a window byte is read only after it
  // was written, and a chain link only after its position was inserted (a
  // search needs three bytes ahead, whose insertion sets the link).
  std::memset(state->head, 0xFF, sizeof(state->head));
  state->lookahead = 0;
  state->pos = 0;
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
      while (s->lookahead > 0) Step(s);
      if (s->has_pending) {  // cannot remain after the loop; kept for safety
        s->has_pending = false;
        EmitMatch(s, s->pending_len, s->pending_dist);
      }
      FlushBlock(s, true);
      DrainBits(s);
      FlushOut(s);
    }
    s->out = nullptr;
    return s->ok;
  }
  if (!s->ok) return false;  // output is already lost; nothing more can be written
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  // As many bytes as bring the look-ahead to a full match length, then one step:
  // the same order as inserting byte by byte and stepping whenever it is full.
  while (count) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, kMaxMatch - s->lookahead));
    InsertBytes(s, p, n);
    p += n;
    count -= n;
    if (s->lookahead == kMaxMatch) Step(s);
  }
  return s->ok;
}
