#pragma once
// Unsigned big integers for the public-key steps of the dti key exchange and of
// file signatures. Only public-key operations are needed. Every buffer that held
// a value (results and temporaries alike) is wiped before its memory is freed.
// Depends on nothing but the standard library, so the launcher can build it in.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Allocator that zeroes memory before handing it back.
template <class T>
struct WipingAllocator {
  using value_type = T;
  WipingAllocator() = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept {
    WipeMemory(p, n * sizeof(T));
    ::operator delete(p);
  }
  template <class U>
  bool operator==(const WipingAllocator<U>&) const noexcept {
    return true;
  }

  static void WipeMemory(void* p, size_t n) noexcept;
};

template <class T>
void WipingAllocator<T>::WipeMemory(void* p, size_t n) noexcept {
  volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
  while (n--) *b++ = 0;
}

using BigIntWords = std::vector<uint32_t, WipingAllocator<uint32_t>>;
using BigIntBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

// 32-bit words, least significant first. Leading zero words are stripped down to
// a single word; a value read from no bytes has no words. Both mean 0.
struct BigInt {
  BigIntWords words;
};

// The bytes read big-endian (ceil(length / 4) words, then stripped).
BigInt BigIntFromBytes(const void* bytes, size_t length);
// Byte form: unsigned big-endian without leading zero bytes; 0 gives no bytes.
BigIntBytes BigIntToBytes(const BigInt& value);
// Writes the first min(limit, length) bytes of the byte form to `target` and
// returns the full length.
size_t BigIntToBytesCapped(const BigInt& value, size_t limit, uint8_t* target);
// base^exponent mod modulus. std::invalid_argument for a zero modulus.
BigInt BigIntModExp(const BigInt& base, const BigInt& exponent, const BigInt& modulus);
// value mod modulus. std::invalid_argument for a zero modulus.
BigInt BigIntMod(const BigInt& value, const BigInt& modulus);
// Wipes the value and leaves it with no words.
void BigIntFree(BigInt& value);
