#pragma once
// The buffering shared by the 64-byte-block hashes (MD5, SHA-1): counts the bits,
// fills the partial block and hands full blocks to the hash's transform, the
// caller's whole blocks in one call straight from its memory.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace blockhash {

template <typename Context, typename Transform>
void Update(Context& ctx, const void* data, size_t length, Transform transform) {
  if (length == 0) return;
  const uint8_t* in = static_cast<const uint8_t*>(data);
  size_t index = (ctx.count[0] >> 3) & 63;
  const uint64_t bits = (uint64_t{ctx.count[1]} << 32 | ctx.count[0]) + (uint64_t{length} << 3);
  ctx.count[0] = static_cast<uint32_t>(bits);
  ctx.count[1] = static_cast<uint32_t>(bits >> 32);
  if (index) {
    const size_t take = 64 - index;
    if (length < take) {
      std::memcpy(ctx.buffer + index, in, length);
      return;
    }
    std::memcpy(ctx.buffer + index, in, take);
    transform(ctx.state, ctx.buffer, size_t{1});
    in += take;
    length -= take;
  }
  if (length >= 64) {
    transform(ctx.state, in, length / 64);
    in += length & ~size_t{63};
    length &= 63;
  }
  if (length) std::memcpy(ctx.buffer, in, length);
}

}  // namespace blockhash
