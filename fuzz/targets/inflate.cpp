// Raw deflate both ways. Bytes the server sends compressed are inflated by the dti
// backend (a reply whose first byte is not 0); bytes the client sends are compressed
// by its own compressor, which the server inflates.
//
// Invariants: the input as a compressed reply inflates within the session buffer or
// is refused with the protocol's error; the compressor's output, fed in the pieces
// the input's first byte chooses, inflates back to exactly the input.
#include <zlib.h>

#include <memory>
#include <string>

#include "db/dti/dti_backend.h"
#include "db/support/deflate.h"
#include "fuzz/fuzz_target.h"

namespace {

bool RawInflate(const std::string& in, std::string* out, size_t cap) {
  z_stream zs{};
  if (inflateInit2(&zs, -15) != Z_OK) return false;
  out->assign(cap, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(out->data());
  zs.avail_out = static_cast<uInt>(cap);
  const int r = inflate(&zs, Z_FINISH);
  out->resize(cap - zs.avail_out);
  inflateEnd(&zs);
  return r == Z_STREAM_END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static soci::dti_session_backend* session = new soci::dti_session_backend();
  static DeflateState* state = new DeflateState();
  if (size > (1u << 20)) return 0;

  // The input as the body of a compressed reply.
  std::string reply(1, '\x01');
  reply.append(reinterpret_cast<const char*>(data), size);
  try {
    session->DtiLoadReply(reinterpret_cast<const unsigned char*>(reply.data()), static_cast<int>(reply.size()));
    soci::dti::ExecuteResult res;
    session->DtiDecodeExecuteReply(res);
    QV_FUZZ_CHECK(session->received_length() <= soci::dti::kBufferSize);
  } catch (const db::DbError&) {
  }

  // The input through the compressor, in pieces, and back.
  const size_t piece = 1 + (size ? data[0] : 0) * 97;
  std::string packed(size + size / 8 + 1024, '\0');
  tinydeflate::buffer_output_stream sink(packed.data(), packed.size());
  QV_FUZZ_CHECK(DeflateInit(state, &sink));
  for (size_t at = 0; at < size; at += piece)
    QV_FUZZ_CHECK(DeflateCompress(state, data + at, std::min(piece, size - at)));
  QV_FUZZ_CHECK(DeflateCompress(state, nullptr, 0));
  packed.resize(sink.size());
  std::string back;
  QV_FUZZ_CHECK(RawInflate(packed, &back, size + 1));
  QV_FUZZ_CHECK(back.size() == size);
  QV_FUZZ_CHECK(size == 0 || std::memcmp(back.data(), data, size) == 0);
  // A finished state takes nothing more.
  QV_FUZZ_CHECK(!DeflateCompress(state, data, size));
  return 0;
}
