#pragma once
// SHA-1 (FIPS 180-1), the digest of file signatures. Depends on nothing but the
// standard library, so the launcher can build it in too.
#include <cstddef>
#include <cstdint>

struct Sha1Context {
  uint32_t state[5];
  uint32_t count[2];  // bits hashed so far, low word first
  uint8_t buffer[64];
};

// Sets the five standard words and a zero count.
void Sha1Init(Sha1Context& ctx);
void Sha1Update(Sha1Context& ctx, const void* data, size_t length);
// Writes the digest (big-endian) and wipes the context.
void Sha1Final(Sha1Context& ctx, uint8_t digest[20]);

// The two block functions, for tests that hold them against each other: both add
// `blocks` whole 64-byte blocks to `state`. The one with the processor's SHA
// extensions returns false, doing nothing, where the processor lacks them.
namespace sha1_internal {
void BlocksWithoutExtensions(uint32_t state[5], const uint8_t* data, size_t blocks);
bool BlocksWithExtensions(uint32_t state[5], const uint8_t* data, size_t blocks);
}  // namespace sha1_internal
