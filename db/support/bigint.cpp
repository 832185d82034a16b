/*
 * Does unsigned arithmetic on arrays of 32-bit words: conversion from and to big-endian bytes,
 * remainder and modular exponentiation. Both modular functions first pass the modulus through
 * Normalise, which shifts it until its top bit is set, because ReduceWords needs such a divisor.
 * To get a remainder for the true modulus, a value is shifted by the same amount, reduced and
 * shifted back. The functions share no state; scratch buffers belong to each call.
 */
#include "db/support/bigint.h"

#include <stdexcept>

namespace {

using Words = BigIntWords;

// Gives 0 for both forms of zero, no words and all-zero words, so callers need not tell them
// apart.
size_t SignificantWords(const Words& w) {
  size_t n = w.size();
  while (n > 0 && w[n - 1] == 0) --n;
  return n;
}

void Strip(Words& w) {
  while (w.size() > 1 && w.back() == 0) w.pop_back();
}

int LeadingZeroBits(uint32_t x) {
  // __builtin_clz is undefined for 0.
  return x ? __builtin_clz(x) : 32;
}

// dst (len + 1 words) = src << s, 0 <= s < 32.
void ShiftLeft(const uint32_t* src, size_t len, int s, uint32_t* dst) {
  uint32_t carry = 0;
  for (size_t i = 0; i < len; ++i) {
    const uint32_t w = src[i];
    // s == 0 is handled apart because a 32-bit shift by 32 is undefined. Example: {0x80000001}
    // with s = 4 gives {0x00000010, 0x00000008}.
    dst[i] = s ? (w << s) | carry : w;
    carry = s ? w >> (32 - s) : 0;
  }
  dst[len] = carry;
}

// In place w >>= s, 0 <= s < 32.
void ShiftRight(uint32_t* w, size_t len, int s) {
  if (!s) return;
  // Goes upwards so that w[i + 1] is still unshifted when its low bits are taken.
  for (size_t i = 0; i < len; ++i) w[i] = (w[i] >> s) | (i + 1 < len ? w[i + 1] << (32 - s) : 0);
}

// prod (2n words) = a * b, both n words (schoolbook).
void MulWords(const uint32_t* a, const uint32_t* b, size_t n, uint32_t* prod) {
  for (size_t i = 0; i < 2 * n; ++i) prod[i] = 0;
  for (size_t i = 0; i < n; ++i) {
    uint64_t carry = 0;
    const uint64_t ai = a[i];
    // prod[i + n] is already 0 from the clearing loop, so a zero word can be skipped.
    if (!ai) continue;
    for (size_t j = 0; j < n; ++j) {
      // Cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
      const uint64_t t = ai * b[j] + prod[i + j] + carry;
      prod[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    prod[i + n] = static_cast<uint32_t>(carry);
  }
}

// rem (n words) = u (ulen words) mod v, where v has n words and its top bit set
// (Knuth, TAOCP vol. 2, 4.3.1, Algorithm D, remainder only). `un` is scratch.
void ReduceWords(const uint32_t* u, size_t ulen, const uint32_t* v, size_t n, uint32_t* rem, Words& un) {
  if (ulen < n) {
    for (size_t i = 0; i < n; ++i) rem[i] = i < ulen ? u[i] : 0;
    return;
  }
  // A one-word divisor has no v[n - 2] for the estimate below, so it is divided word by word.
  if (n == 1) {
    uint64_t r = 0;
    for (size_t i = ulen; i-- > 0;) r = ((r << 32) | u[i]) % v[0];
    rem[0] = static_cast<uint32_t>(r);
    return;
  }
  un.assign(u, u + ulen);
  un.push_back(0);
  const uint64_t vTop = v[n - 1], vNext = v[n - 2];
  for (size_t j = ulen - n + 1; j-- > 0;) {
    const uint64_t num = (uint64_t{un[j + n]} << 32) | un[j + n - 1];
    uint64_t qhat = num / vTop;
    uint64_t rhat = num % vTop;
    // Corrects the estimate with the divisor's second word, leaving it at most one too large. Once
    // rhat needs more than 32 bits the test can no longer hold, and rhat << 32 would lose bits.
    while (qhat >> 32 || qhat * vNext > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vTop;
      if (rhat >> 32) break;
    }
    int64_t k = 0, t;
    for (size_t i = 0; i < n; ++i) {
      const uint64_t p = qhat * v[i];
      t = static_cast<int64_t>(un[i + j]) - k - static_cast<int64_t>(p & 0xFFFFFFFFu);
      un[i + j] = static_cast<uint32_t>(t);
      // k carries the product's high half plus the borrow; t >> 32 is negative when the word went
      // below zero.
      k = static_cast<int64_t>(p >> 32) - (t >> 32);
    }
    t = static_cast<int64_t>(un[j + n]) - k;
    un[j + n] = static_cast<uint32_t>(t);
    if (t < 0) {  // qhat was one too large: add the divisor back
      uint64_t c = 0;
      for (size_t i = 0; i < n; ++i) {
        const uint64_t s = uint64_t{un[i + j]} + v[i] + c;
        un[i + j] = static_cast<uint32_t>(s);
        c = s >> 32;
      }
      // The carry out of the addition cancels the borrow, so the wrap here is intended.
      un[j + n] = static_cast<uint32_t>(un[j + n] + c);
    }
  }
  for (size_t i = 0; i < n; ++i) rem[i] = un[i];
}

// The modulus shifted left so that its top word has its top bit set.
struct NormalisedModulus {
  Words v;
  size_t n = 0;
  int shift = 0;
};

// A modulus of 5 gives shift 29 and v = {0xA0000000}.
NormalisedModulus Normalise(const BigInt& modulus) {
  NormalisedModulus m;
  m.n = SignificantWords(modulus.words);
  if (m.n == 0) throw std::invalid_argument("big integer modulus is zero");
  m.shift = LeadingZeroBits(modulus.words[m.n - 1]);
  // ShiftLeft writes one word more than it reads.
  m.v.resize(m.n + 1);
  ShiftLeft(modulus.words.data(), m.n, m.shift, m.v.data());
  m.v.resize(m.n);  // the carried-out word is zero by construction
  return m;
}

// value mod the modulus behind m, as m.n words.
Words ModWords(const Words& value, const NormalisedModulus& m) {
  const size_t len = SignificantWords(value);
  Words shifted(len + 1), rem(m.n), scratch;
  // (value << s) mod (m << s) equals (value mod m) << s, so shifting back gives the answer. For 7
  // mod 5: 0xE0000000 mod 0xA0000000 is 0x40000000, and >> 29 gives 2.
  ShiftLeft(value.data(), len, m.shift, shifted.data());
  ReduceWords(shifted.data(), len + 1, m.v.data(), m.n, rem.data(), scratch);
  ShiftRight(rem.data(), m.n, m.shift);
  return rem;
}

}  // namespace

BigInt BigIntFromBytes(const void* bytes, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  BigInt r;
  r.words.assign((length + 3) / 4, 0);
  for (size_t i = 0; i < length; ++i) {
    // Counts from the last byte, the least significant: 01 02 03 04 05 becomes {0x02030405,
    // 0x00000001}.
    const size_t bit = 8 * (length - 1 - i);
    r.words[bit / 32] |= uint32_t{p[i]} << (bit % 32);
  }
  Strip(r.words);
  return r;
}

BigIntBytes BigIntToBytes(const BigInt& value) {
  BigIntBytes out;
  // With limit 0 nothing is written, so the null target is never touched.
  const size_t len = BigIntToBytesCapped(value, 0, nullptr);
  out.resize(len);
  BigIntToBytesCapped(value, len, out.data());
  return out;
}

size_t BigIntToBytesCapped(const BigInt& value, size_t limit, uint8_t* target) {
  const size_t words = SignificantWords(value.words);
  if (!words) return 0;
  // Full lower words plus the bytes the top word needs: {0, 1} takes 4 + 1 = 5. A smaller limit
  // keeps the most significant bytes.
  const size_t len = 4 * (words - 1) + (32 - LeadingZeroBits(value.words[words - 1]) + 7) / 8;
  const size_t n = limit < len ? limit : len;
  for (size_t i = 0; i < n; ++i) {
    const size_t bit = 8 * (len - 1 - i);
    target[i] = static_cast<uint8_t>(value.words[bit / 32] >> (bit % 32));
  }
  return len;
}

BigInt BigIntMod(const BigInt& value, const BigInt& modulus) {
  const NormalisedModulus m = Normalise(modulus);
  BigInt r{ModWords(value.words, m)};
  Strip(r.words);
  return r;
}

BigInt BigIntModExp(const BigInt& base, const BigInt& exponent, const BigInt& modulus) {
  const NormalisedModulus m = Normalise(modulus);
  const size_t n = m.n;
  // Work modulo the shifted modulus; it is a multiple of the modulus, so every
  // value stays congruent and one last reduction corrects the result.
  const Words b = ModWords(base.words, m);
  Words acc(n, 0), prod(2 * n), scratch;
  acc[0] = 1;
  const size_t ew = SignificantWords(exponent.words);
  // Square and multiply from the exponent's highest set bit down. 3^5 mod 7 (bits 101) goes 1, 3,
  // 9, 243, and the last reduction makes it 5. A zero exponent skips the loop and leaves 1.
  for (size_t w = ew; w-- > 0;) {
    const uint32_t word = exponent.words[w];
    const int top = w + 1 == ew ? 31 - LeadingZeroBits(word) : 31;
    for (int bit = top; bit >= 0; --bit) {
      MulWords(acc.data(), acc.data(), n, prod.data());
      ReduceWords(prod.data(), 2 * n, m.v.data(), n, acc.data(), scratch);
      if ((word >> bit) & 1) {
        MulWords(acc.data(), b.data(), n, prod.data());
        ReduceWords(prod.data(), 2 * n, m.v.data(), n, acc.data(), scratch);
      }
    }
  }
  // acc is below the shifted modulus but may still exceed the real one. With shift 0 the two are
  // the same and acc is final.
  if (m.shift) {
    Words shifted(n + 1);
    ShiftLeft(acc.data(), n, m.shift, shifted.data());
    ReduceWords(shifted.data(), n + 1, m.v.data(), n, acc.data(), scratch);
    ShiftRight(acc.data(), n, m.shift);
  }
  BigInt r{std::move(acc)};
  Strip(r.words);
  return r;
}

void BigIntFree(BigInt& value) {
  // shrink_to_fit is only a request, so the words are wiped here and not left to the allocator.
  WipingAllocator<uint32_t>::WipeMemory(value.words.data(), value.words.size() * sizeof(uint32_t));
  value.words.clear();
  value.words.shrink_to_fit();
}
