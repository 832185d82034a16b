// An execute reply of the dti server after the session cipher: the compression flag,
// status and message, row count, columns and cells. Decoded through the backend's own
// entry (DtiLoadReply + DtiDecodeExecuteReply), each cell then converted into every
// kind of variable a caller binds.
//
// Invariants: a reply either decodes or raises the protocol's own error (DbError);
// every cell lies inside the kept bytes; the decoded reply written out again
// uncompressed decodes to the same columns and cells; a text cell converts to a text
// of its own bytes.
#include <ctime>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/dti/dti_backend.h"
#include "db/soci/type_codes.h"
#include "fuzz/fuzz_target.h"

namespace {

using soci::dti::CellRows;
using soci::dti::ExecuteResult;

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

size_t CellBytes(const CellRows& rows, size_t r, size_t c) {
  if (rows.null(r, c)) return 1;
  switch (rows.types[c]) {
    case db::dt_string:
    case db::dt_decimal: return 5 + rows.at(r, c).size;
    case db::dt_date: return 1 + soci::dti::kWireDateSize;
    case db::dt_integer:
    case db::dt_unsigned_long: return 5;
    default: return 9;
  }
}

// The reply as the server would have sent it uncompressed.
std::string Encode(const ExecuteResult& res) {
  std::string out(1, '\0');
  PutU32(out, 0);
  PutU32(out, 0);  // empty message
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(static_cast<uint64_t>(res.row_count) >> (8 * i)));
  PutU32(out, static_cast<uint32_t>(res.columns.size()));
  for (const auto& c : res.columns) {
    out.push_back(static_cast<char>(c.type));
    PutU32(out, static_cast<uint32_t>(c.name.size()));
    out += c.name;
  }
  const CellRows& rows = res.rows;
  for (size_t r = 0; r < rows.rows; ++r)
    for (size_t c = 0; c < rows.columns; ++c) {
      const unsigned char* p = rows.bytes + rows.starts[r * rows.columns + c];
      out.append(reinterpret_cast<const char*>(p), CellBytes(rows, r, c));
    }
  return out;
}

bool Decode(soci::dti_session_backend& b, const std::string_view body, ExecuteResult* res) {
  try {
    b.DtiLoadReply(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
    b.DtiDecodeExecuteReply(*res);
    return true;
  } catch (const db::DbError&) {
    return false;
  }
}

void ConvertEvery(const CellRows& rows, size_t r, size_t c) {
  std::string s;
  char ch;
  int16_t i16;
  int32_t i32;
  uint32_t u32;
  int64_t i64;
  uint64_t u64;
  double d;
  decimal dec;
  std::tm tm{};
  void* targets[] = {&ch, &s, &i16, &i32, &u32, &i64, &u64, &d, &dec, &tm};
  for (int t = db::x_char; t <= db::x_stdtm; ++t) {
    try {
      soci::dti::ConvertCell(rows, r, c, t, targets[t]);
    } catch (const db::DbError&) {
    }
  }
  if (rows.types[c] == db::dt_string) {
    std::string text;
    soci::dti::ConvertCell(rows, r, c, db::x_stdstring, &text);
    QV_FUZZ_CHECK(text == soci::dti::CellText(rows.at(r, c)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One session for every input, as a program keeps its connection's buffers.
  static soci::dti_session_backend* session = new soci::dti_session_backend();
  if (size > static_cast<size_t>(soci::dti::kBufferSize)) return 0;
  ExecuteResult res;
  if (!Decode(*session, std::string_view(reinterpret_cast<const char*>(data), size), &res)) return 0;
  const CellRows& rows = res.rows;
  QV_FUZZ_CHECK(rows.rows == 0 || rows.columns == res.columns.size());
  QV_FUZZ_CHECK(rows.rows == 0 || static_cast<int64_t>(rows.rows) == res.row_count);
  for (size_t r = 0; r < rows.rows; ++r)
    for (size_t c = 0; c < rows.columns; ++c) {
      if (rows.null(r, c)) continue;
      ConvertEvery(rows, r, c);
    }

  const std::string again = Encode(res);
  ExecuteResult res2;
  QV_FUZZ_CHECK(Decode(*session, again, &res2));
  QV_FUZZ_CHECK(res2.columns.size() == res.columns.size());
  for (size_t c = 0; c < res.columns.size(); ++c) {
    QV_FUZZ_CHECK(res2.columns[c].type == res.columns[c].type);
    QV_FUZZ_CHECK(res2.columns[c].name == res.columns[c].name);
  }
  QV_FUZZ_CHECK(res2.rows.rows == rows.rows);
  for (size_t r = 0; r < rows.rows; ++r)
    for (size_t c = 0; c < rows.columns; ++c) {
      const size_t n = CellBytes(rows, r, c);
      QV_FUZZ_CHECK(CellBytes(res2.rows, r, c) == n);
      QV_FUZZ_CHECK(std::memcmp(rows.bytes + rows.starts[r * rows.columns + c],
                                res2.rows.bytes + res2.rows.starts[r * rows.columns + c], n) == 0);
    }
  return 0;
}
