// Execute requests and replies of a dti session: compression of requests,
// deciphering and inflation of replies, and the result set.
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

void dti_session_backend::DtiInflateReply() {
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

namespace {

template <typename T>
T FromLE(const unsigned char* p) {
  using U = std::make_unsigned_t<T>;
  U v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<U>(p[i]) << (8 * i);
  return static_cast<T>(v);
}

}  // namespace

// Fixed-size fields read in place: a call and a copy for each field cost more
// than decoding it.
inline const unsigned char* dti_session_backend::TakeReplyBytes(int n) {
  if (n > received_length_ - read_position_) FailReply(24, "left data not enough");
  const unsigned char* p = receive_buffer_.get() + read_position_;
  read_position_ += n;
  return p;
}

void dti_session_backend::ReadCell(dti::DtiCell& cell, int type, dti::CellRows& rows) {
  if (*TakeReplyBytes(1)) {
    cell.null = 1;
    return;
  }
  switch (type) {
    default:
      // Without its encoding the cell's length is unknown: the rest of the reply cannot be read.
      FailReply(41, "invalid type");
    case db::dt_string: {
      // The same limits as DtiReadString; the bytes go straight into the text block,
      // which was reserved for every byte the reply has left.
      const int32_t count = FromLE<int32_t>(TakeReplyBytes(4));
      const size_t at = rows.text.size();
      if (count > 0) {
        if (count > dti::kMaxStringSize) FailReply(25, "too big string");
        const unsigned char* from = TakeReplyBytes(count);
        rows.text.insert(rows.text.end(), from, from + count);
        cell.size = static_cast<uint32_t>(count);
      }
      cell.value.text = rows.text.data() + at;
      break;
    }
    case db::dt_date: {
      std::tm t{};
      t.tm_year = FromLE<int32_t>(TakeReplyBytes(4));
      const unsigned char* b = TakeReplyBytes(5);
      t.tm_mon = b[0];
      t.tm_mday = b[1];
      t.tm_hour = b[2];
      t.tm_min = b[3];
      t.tm_sec = b[4];
      t.tm_isdst = -1;
      // The zero date (0000-00-00) is no calendar day: normalising would make it one,
      // and the pages could no longer show it as "无".
      if (t.tm_year == -1900 && t.tm_mday == 0) {
        t.tm_mon = -1;
      } else {
        dti::NormaliseTm(t);
      }
      cell.value.index = rows.dates.size();
      rows.dates.push_back(t);
      break;
    }
    case db::dt_double: {
      const uint64_t bits = FromLE<uint64_t>(TakeReplyBytes(8));
      std::memcpy(&cell.value.f64, &bits, 8);
      break;
    }
    case db::dt_decimal:
      cell.value.index = rows.decimals.size();
      rows.decimals.emplace_back(DtiReadString(false));
      break;
    case db::dt_integer:
      cell.value.i32 = FromLE<int32_t>(TakeReplyBytes(4));
      break;
    case db::dt_unsigned_long:
      cell.value.u32 = FromLE<uint32_t>(TakeReplyBytes(4));
      break;
    case db::dt_long_long:
      cell.value.i64 = FromLE<int64_t>(TakeReplyBytes(8));
      break;
    case db::dt_unsigned_long_long:
      cell.value.u64 = FromLE<uint64_t>(TakeReplyBytes(8));
      break;
  }
  cell.type = type;
}

void dti_session_backend::DtiReadExecuteReply(dti::ExecuteResult& out) {
  DtiReceiveFrame();
  cipher_.Crypt(receive_buffer_.get(), static_cast<size_t>(received_length_));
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
  out.row_count = FromLE<int64_t>(b);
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
  dti::CellRows& rows = out.rows;
  rows.columns = static_cast<size_t>(column_count);
  rows.cells.resize(static_cast<size_t>(out.row_count) * rows.columns);
  rows.text.reserve(static_cast<size_t>(received_length_ - read_position_));
  dti::DtiCell* cell = rows.cells.data();
  for (int64_t r = 0; r < out.row_count; ++r)
    for (int32_t c = 0; c < column_count; ++c) ReadCell(*cell++, out.columns[static_cast<size_t>(c)].type, rows);
  // Dates and decimals are in their final blocks only now.
  for (dti::DtiCell& x : rows.cells) {
    if (x.null) continue;
    if (x.type == db::dt_date) x.value.tm = &rows.dates[x.value.index];
    if (x.type == db::dt_decimal) x.value.dec = &rows.decimals[x.value.index];
  }
}

}  // namespace soci
