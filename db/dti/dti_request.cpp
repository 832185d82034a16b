// Execute requests and replies of a dti session: compression of requests,
// deciphering and inflation of replies, and the result set.
#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <new>

#include "db/decimal.h"
#include "db/dti/dti_backend.h"
#include "db/soci/type_codes.h"
#include "db/support/deflate.h"

namespace soci {

namespace dti {

bool RequestMayHaveRun(const std::exception& e) noexcept {
  if (dynamic_cast<const ReplyError*>(&e)) return true;
  auto* t = dynamic_cast<const TransportError*>(&e);
  return t && t->request_may_have_run();
}

}  // namespace dti

void dti_session_backend::DtiCompressRequest() {
  const int n = send_length_ - 5;
  if (n < dti::kCompressFrom) return;
  if (!deflate_) deflate_ = std::make_unique<DeflateState>();
  unsigned char* out = spare_buffer_.get();
  tinydeflate::buffer_output_stream sink(out + 5, dti::kBufferSize - 5);
  bool ok = DeflateInit(deflate_.get(), &sink) && DeflateCompress(deflate_.get(), send_buffer_.get() + 5, n) &&
            DeflateCompress(deflate_.get(), nullptr, 0);
  if (!ok || sink.size() >= static_cast<size_t>(n)) return;
  out[4] = 6;
  SwapSendAndSpare(static_cast<int>(sink.size()) + 5);
}

void dti_session_backend::InflaterDeleter::operator()(libdeflate_decompressor* d) const {
  libdeflate_free_decompressor(d);
}

void dti_session_backend::DtiInflateReply() {
  // Decoding the whole buffer at once takes half zlib's time. A stream it does
  // not take (one ended by a flush instead of a final block, or a faulty one)
  // goes through zlib, which accepts the first and tells the faults apart.
  if (!inflater_) inflater_.reset(libdeflate_alloc_decompressor());
  size_t in_used = 0, out_made = 0;
  if (inflater_ &&
      libdeflate_deflate_decompress_ex(inflater_.get(), receive_buffer_.get() + 1,
                                       static_cast<size_t>(received_length_ - 1), spare_buffer_.get(),
                                       static_cast<size_t>(dti::kBufferSize), &in_used,
                                       &out_made) == LIBDEFLATE_SUCCESS) {
    SwapReceiveAndSpare(static_cast<int>(out_made));
    return;
  }
  z_stream zs{};
  if (inflateInit2(&zs, -15) != Z_OK) FailReply(24, "init gzip");
  zs.next_in = receive_buffer_.get() + 1;
  zs.avail_in = static_cast<uInt>(received_length_ - 1);
  zs.next_out = spare_buffer_.get();
  zs.avail_out = static_cast<uInt>(dti::kBufferSize);
  const char* failure = nullptr;
  int code = 24;
  for (;;) {
    const int r = inflate(&zs, Z_NO_FLUSH);
    if (r == Z_STREAM_END) break;
    if (r != Z_OK && r != Z_BUF_ERROR) {
      failure = "unzip packet failed";
      break;
    }
    // A server may end a reply with a flush instead of a final block. A stream
    // cut inside a block leaves the reply short, which reading it then finds.
    if (zs.avail_in == 0) break;
    if (zs.avail_out == 0) {
      failure = "out of memory";
      code = 25;
      break;
    }
  }
  const int produced = static_cast<int>(dti::kBufferSize - zs.avail_out);
  inflateEnd(&zs);
  if (failure) FailReply(code, failure);
  SwapReceiveAndSpare(produced);
}

// Reading a reply only finds where each cell starts and checks that it is whole;
// the cells are converted when fetched. One pass over the bytes with the width
// of each column looked up once keeps this close to the cost of inflating them.
void dti_session_backend::ReadRows(const std::vector<dti::DtiColumn>& columns, int64_t row_count,
                                   dti::CellRows& rows) {
  const size_t column_count = columns.size();
  // Bytes after the null byte of a non-null cell: fixed, kCounted (a 32-bit
  // count, then that many bytes) or kUnknown (the reply cannot be read on).
  constexpr int kCounted = 0, kUnknown = -1;
  std::vector<int> widths(column_count);
  rows.types.resize(column_count);
  for (size_t c = 0; c < column_count; ++c) {
    const int type = columns[c].type;
    rows.types[c] = type;
    switch (type) {
      case db::dt_string:
      case db::dt_decimal: widths[c] = kCounted; break;
      case db::dt_date: widths[c] = static_cast<int>(dti::kWireDateSize); break;
      case db::dt_integer:
      case db::dt_unsigned_long: widths[c] = 4; break;
      case db::dt_double:
      case db::dt_long_long:
      case db::dt_unsigned_long_long: widths[c] = 8; break;
      default: widths[c] = kUnknown; break;
    }
  }
  const size_t cell_count = static_cast<size_t>(row_count) * column_count;
  std::unique_ptr<uint32_t[]> starts(new uint32_t[cell_count]);
  const unsigned char* const buf = receive_buffer_.get();
  const size_t first = static_cast<size_t>(read_position_);
  const size_t end = static_cast<size_t>(received_length_);
  size_t pos = first;
  uint32_t* start = starts.get();
  for (int64_t r = 0; r < row_count; ++r) {
    for (size_t c = 0; c < column_count; ++c) {
      if (pos >= end) FailReply(24, "left data not enough");
      *start++ = static_cast<uint32_t>(pos - first);
      if (buf[pos++]) continue;
      const int width = widths[c];
      if (width > 0) {
        if (static_cast<size_t>(width) > end - pos) FailReply(24, "left data not enough");
        pos += static_cast<size_t>(width);
      } else if (width == kCounted) {
        // The same limits as DtiReadString.
        if (end - pos < 4) FailReply(24, "left data not enough");
        const int32_t count = dti::cell_detail::FromLE<int32_t>(buf + pos);
        pos += 4;
        if (count > 0) {
          if (count > dti::kMaxStringSize) FailReply(25, "too big string");
          if (static_cast<size_t>(count) > end - pos) FailReply(24, "left data not enough");
          pos += static_cast<size_t>(count);
        }
      } else {
        // Without its encoding the cell's length is unknown: the rest of the reply cannot be read.
        FailReply(41, "invalid type");
      }
    }
  }
  read_position_ = static_cast<int32_t>(pos);
  // The receive buffer serves the next request, so the rows keep their bytes:
  // rows that fill most of it take the buffer itself and one they gave back
  // before (or a new one) takes its place: copying megabytes would cost a good
  // part of reading them, and so would the page faults of a fresh buffer each
  // time. Fewer rows take a copy, so that a small result holds no more than it
  // needs.
  const size_t used = pos - first;
  if (used >= static_cast<size_t>(dti::kBufferSize) / 2) {
    std::unique_ptr<unsigned char[]> next = frame_pool_->Take();
    if (!next) next.reset(new unsigned char[dti::kBufferSize]);
    rows.storage = std::move(receive_buffer_);
    rows.pool = frame_pool_;
    receive_buffer_ = std::move(next);
    rows.bytes = rows.storage.get() + first;
    read_position_ = received_length_ = 0;
  } else {
    rows.storage.reset(new unsigned char[used]);
    std::memcpy(rows.storage.get(), buf + first, used);
    rows.bytes = rows.storage.get();
  }
  rows.columns = column_count;
  rows.rows = static_cast<size_t>(row_count);
  rows.starts = std::move(starts);
}

void dti_session_backend::DtiReadExecuteReply(dti::ExecuteResult& out) {
  ReceiveFrame(true);
  // From here on the frame is whole and the cipher in step: a faulty reply
  // leaves the session open for the next request.
  reply_in_step_ = true;
  DtiDecodeExecuteReply(out);
}

void dti_session_backend::DtiLoadReply(const unsigned char* body, int n) {
  if (n < 0 || n > dti::kBufferSize) throw dti::ReplyError("too big packet", 25);
  if (!receive_buffer_ || !spare_buffer_) {
    try {
      if (!receive_buffer_) receive_buffer_.reset(new unsigned char[dti::kBufferSize]);
      if (!spare_buffer_) spare_buffer_.reset(new unsigned char[dti::kBufferSize]);
    } catch (const std::bad_alloc&) {
      throw dti::ReplyError("out of memory", 25);
    }
  }
  if (n > 0) std::memcpy(receive_buffer_.get(), body, static_cast<size_t>(n));
  read_position_ = 0;
  received_length_ = n;
  // Bytes handed in whole are as good as a frame received and deciphered.
  reply_in_step_ = true;
}

void dti_session_backend::DtiDecodeExecuteReply(dti::ExecuteResult& out) {
  if (received_length_ < 1) FailReply(24, "left data not enough");
  const bool compressed = receive_buffer_[0] != 0;
  if (compressed)
    DtiInflateReply();
  else
    read_position_ = 1;

  const int32_t status = DtiReadInt32(false);
  std::string message = DtiReadString(false);
  if (status != 0) db::ThrowDbError(status, message);

  unsigned char b[8];
  DtiReadBytes(b, 8, false);
  out.row_count = dti::cell_detail::FromLE<int64_t>(b);
  const int32_t column_count = DtiReadInt32(false);
  if (column_count <= 0) return;
  // Every column needs at least its type byte and name count.
  if (column_count > (received_length_ - read_position_) / 5) FailReply(24, "left data not enough");
  out.columns.resize(static_cast<size_t>(column_count));
  for (auto& c : out.columns) {
    unsigned char type;
    DtiReadBytes(&type, 1, false);
    // A column of a type this client does not know is described all the
    // same; only a non-null cell of it fails the reply (ReadCell).
    c.type = type;
    c.name = DtiReadString(false);
  }
  if (out.row_count <= 0) return;
  // Every cell needs at least its null byte.
  if (out.row_count > (received_length_ - read_position_) / column_count) FailReply(24, "left data not enough");
  ReadRows(out.columns, out.row_count, out.rows);
}

}  // namespace soci
