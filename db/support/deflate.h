#pragma once
// tinydeflate: a small, allocation-free raw deflate (RFC 1951) compressor for
// request bodies. Output has no zlib header and no checksum; any raw inflater
// reads it.
#include <cstddef>
#include <cstdint>

namespace tinydeflate {

class output_stream {
 public:
  virtual ~output_stream();
  // True when the sink took all `count` bytes.
  virtual bool write(const void* bytes, size_t count) = 0;
};

// Writes into a caller's fixed block; a write that would pass the capacity
// takes nothing and fails.
class buffer_output_stream : public output_stream {
 public:
  buffer_output_stream(void* block, size_t capacity)
      : block_(static_cast<uint8_t*>(block)), capacity_(capacity) {}
  bool write(const void* bytes, size_t count) override;
  size_t size() const { return written_; }

 private:
  size_t written_ = 0;
  uint8_t* block_;
  size_t capacity_;
};

}  // namespace tinydeflate

// One compression. Fixed size (about 230 KiB), meant to be kept and reused by
// the sending side (or to live on a large enough stack); fields are private to
// the compressor.
struct DeflateState {
  static constexpr uint32_t kWindow = 32768;  // farthest match distance
  // Bytes kept: the window behind the coding position and up to a window of
  // input ahead of it, so a whole piece of input is hashed in one pass.
  static constexpr uint32_t kRing = 2 * kWindow;
  static constexpr uint32_t kHashSize = 4096;
  static constexpr uint32_t kLzSize = 24576;
  static constexpr uint32_t kOutSize = 4096;

  tinydeflate::output_stream* out;
  bool ok;

  uint8_t window[kRing + 257];  // first 257 bytes mirrored behind the end
  uint16_t head[kHashSize];     // hash chains hold positions modulo kWindow
  uint16_t link[kRing];
  uint32_t cur;      // position of the next byte to code (counts all input, wraps)
  uint32_t end;      // position after the last byte taken in
  uint32_t history;  // bytes behind cur a match may reach, at most kWindow
  uint64_t total_in;

  bool has_pending;
  uint32_t pending_len;
  uint32_t pending_dist;
  uint8_t pending_lit;

  uint8_t lz[kLzSize];
  uint32_t lz_used;
  uint32_t lz_flag_pos;
  uint32_t lz_items_in_group;

  uint32_t freq_lit[288], freq_dist[32], freq_cl[19];  // of the items in lz
  uint8_t len_lit[288], len_dist[32], len_cl[19];
  uint16_t code_lit[288], code_dist[32], code_cl[19];

  uint64_t bit_buf;
  uint32_t bit_count;
  uint8_t out_buf[kOutSize + 8];  // bits are stored eight bytes at a time
  uint32_t out_used;
};

// Resets the state to write raw deflate into `out`; false without a stream.
bool DeflateInit(DeflateState* state, tinydeflate::output_stream* out);
// Compresses `count` bytes. With no bytes (count 0) it finishes the stream:
// codes what is left, writes the final block, flushes and detaches the
// stream. Returns false once any write to the stream failed, and for a
// finished or uninitialised state.
bool DeflateCompress(DeflateState* state, const void* bytes, size_t count);
