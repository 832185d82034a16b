// Decoding execute replies held in memory, apart from the socket: the same cells
// as the reply read off the loopback peer, and the same faults.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <memory>

#include "db/decimal.h"
#include "db/dti/dti_backend.h"
#include "db/soci/db_error.h"
#include "db/soci/type_codes.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_test_util.h"

using qvtest::DtiBytes;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

namespace {

// Builds a reply with one column for each cell type 0 to 7 and 302 rows: one of telling values,
// one of nulls and 300 fillers.
DtiResultSet Mixed(bool compress) {
  DtiResultSet r;
  r.columns = {{"S", 0}, {"D", 1}, {"F", 2}, {"DEC", 3}, {"I", 4}, {"U", 5}, {"L", 6}, {"UL", 7}};
  // The values sit where a wrong width or sign would show: 4000000000 is above the signed 32-bit
  // limit of 2147483647, -(1LL << 40) needs more than 32 bits, and -1 in the unsigned 64-bit
  // column must read back as 18446744073709551615.
  r.rows.push_back({DtiValue::Str("订单甲"), DtiValue::Date(2026, 12, 17, 8, 9, 10, 1), DtiValue::Dbl(-2.5, 2),
                    DtiValue::Str("12.3400", 3), DtiValue::Int(-7, 4), DtiValue::Int(4000000000LL, 5),
                    DtiValue::Int(-(1LL << 40), 6), DtiValue::Int(-1, 7)});
  r.rows.push_back({DtiValue::Null(0), DtiValue::Null(1), DtiValue::Null(2), DtiValue::Null(3),
                    DtiValue::Null(4), DtiValue::Null(5), DtiValue::Null(6), DtiValue::Null(7)});
  for (int i = 0; i < 300; ++i)  // enough for deflate to pay off
    r.rows.push_back({DtiValue::Str("行" + std::to_string(i)), DtiValue::Date(2026, 1, 1 + i % 28, 0, 0, 0, 1),
                      DtiValue::Dbl(i * 0.5, 2), DtiValue::Str(std::to_string(i) + ".5", 3), DtiValue::Int(i, 4),
                      DtiValue::Int(i, 5), DtiValue::Int(i, 6), DtiValue::Int(i, 7)});
  r.compress = compress;
  return r;
}

// Every cell as text, so two results compare in one assertion.
std::vector<std::string> Cells(const soci::dti::ExecuteResult& res) {
  // The order is fixed and tests index into it: the row count, one "name:type" entry per column,
  // then the cells row by row. With eight columns the first cell is therefore entry 1 + 8 = 9.
  std::vector<std::string> out;
  out.push_back(std::to_string(res.row_count));
  for (const auto& c : res.columns) out.push_back(c.name + ":" + std::to_string(c.type));
  const size_t n = res.columns.size();
  // One index runs over all cells: with eight columns, i = 10 is row 1, column 2. A result without
  // columns makes the bound 0, so the division by n is not reached.
  for (size_t i = 0; i < res.rows.size() * n; ++i) {
    const soci::dti::DtiCell c = res.rows.at(i / n, i % n);
    if (c.null) {
      out.push_back("null");
      continue;
    }
    // The cell type decides which member of the value may be read; text, dates and decimals go
    // through the helpers that decode the reply's bytes.
    switch (c.type) {
      case 0: out.push_back(std::string(soci::dti::CellText(c))); break;
      case 1: {
        const std::tm t = soci::dti::CellValue<std::tm>(c);
        out.push_back(std::to_string(t.tm_year) + "-" + std::to_string(t.tm_mon) + "-" + std::to_string(t.tm_mday) +
                      " " + std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min) + ":" +
                      std::to_string(t.tm_sec));
        break;
      }
      case 2: out.push_back(std::to_string(c.value.f64)); break;
      case 3: out.push_back(soci::dti::CellValue<decimal>(c).ToString(0)); break;
      case 4: out.push_back(std::to_string(c.value.i32)); break;
      case 5: out.push_back(std::to_string(c.value.u32)); break;
      case 6: out.push_back(std::to_string(c.value.i64)); break;
      default: out.push_back(std::to_string(c.value.u64)); break;
    }
  }
  return out;
}

// Fixture for decoding with the test settings in place. The socket test needs them to log in to
// its loopback peer, since a login without configured keys fails.
class DtiReplyDecode : public ::testing::Test {
 protected:
  void SetUp() override { soci::dti::SetSettings(qvtest::DtiTestSettings()); }
  void TearDown() override { soci::dti::SetSettings(soci::dti::Settings()); }
};

TEST_F(DtiReplyDecode, MemoryAndSocketGiveTheSameCellsPlainAndCompressed) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const DtiBytes reply = qvtest::EncodeDtiReply(Mixed(compress));
    // The first byte is the compression flag. Checking it makes sure that the encoder really
    // compressed; otherwise the second round could repeat the plain one unnoticed.
    ASSERT_EQ(reply[0] != 0, compress);
    qvtest::DtiPeer::Options o;
    // The reply is captured by reference, which holds because it is declared before the peer and
    // so outlives it.
    o.on_request = [&](const DtiBytes&) { return reply; };
    qvtest::DtiPeer peer(o);
    soci::dti_session_backend session;
    session.open(peer.Parameters(), false);
    // A request written by hand, in the order the protocol calls need: begin, contents, send. The
    // text does not matter, since the peer gives the same reply to any request.
    session.DtiBeginRequest(4);
    session.DtiWriteString("select", 0);
    session.DtiSendFrame(true);
    soci::dti::ExecuteResult wire;
    session.DtiReadExecuteReply(wire);

    // A closed backend allocates its buffers; a second load reuses them.
    soci::dti_session_backend memory;
    for (int pass = 0; pass < 2; ++pass) {
      soci::dti::ExecuteResult decoded;
      memory.DtiLoadReply(reply.data(), static_cast<int>(reply.size()));
      memory.DtiDecodeExecuteReply(decoded);
      EXPECT_EQ(Cells(decoded), Cells(wire));
    }
    // The count is 302: the value row, the null row and 300 fillers.
    EXPECT_EQ(Cells(wire)[0], "302");
    EXPECT_EQ(Cells(wire)[9], "订单甲");
  }
}

TEST_F(DtiReplyDecode, FaultsRaiseTheirCodesAndLeaveTheDecoderUsable) {
  const DtiBytes good = qvtest::EncodeDtiReply(Mixed(false));
  const DtiBytes refused = qvtest::EncodeDtiReply(DtiResultSet::Error(1146, "no such table"));
  // The header still announces all 302 rows, but the bytes end partway through them.
  const DtiBytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  // In 0x07 the lowest bit marks the last block and the next two bits, both set, give block type
  // 3, which deflate reserves, so inflating must fail.
  const DtiBytes zipped = {1, 0x07, 0, 0};  // compressed flag, then a block of the reserved type
  // One byte more than a buffer holds. It is refused for its length, with 25 and not 24, so its
  // contents do not matter.
  const DtiBytes oversized(static_cast<size_t>(soci::dti::kBufferSize) + 1, 0);
  // A reply that cannot be decoded raises ReplyError, while an error the server reported in a
  // sound reply raises db::DbError with the server's code and text; reply_error says which of the
  // two a case expects.
  struct Case {
    const char* what;
    const DtiBytes* body;
    int code;
    bool reply_error;
  } cases[] = {{"server status", &refused, 1146, false},
               {"cut short", &cut, 24, true},
               {"bad deflate", &zipped, 24, true},
               {"empty", nullptr, 24, true},
               {"over a frame", &oversized, 25, true}};
  soci::dti_session_backend memory;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    soci::dti::ExecuteResult out;
    try {
      memory.DtiLoadReply(c.body ? c.body->data() : nullptr, c.body ? static_cast<int>(c.body->size()) : 0);
      memory.DtiDecodeExecuteReply(out);
      // Reached when nothing was thrown. Without it, a fault that decoded quietly would pass.
      ADD_FAILURE() << "no error";
    } catch (const soci::dti::ReplyError& e) {
      EXPECT_TRUE(c.reply_error);
      EXPECT_EQ(e.code(), c.code);
    } catch (const db::DbError& e) {
      EXPECT_FALSE(c.reply_error);
      EXPECT_EQ(e.code(), c.code);
      EXPECT_NE(std::string(e.what()).find("no such table"), std::string::npos);
    }
    // The same decoder then reads a sound reply, so state left half finished by the fault, such as
    // a read position or an inflate stream, would show up here.
    soci::dti::ExecuteResult after;
    memory.DtiLoadReply(good.data(), static_cast<int>(good.size()));
    memory.DtiDecodeExecuteReply(after);
    EXPECT_EQ(after.rows.size(), 302u);
  }
}

// Cells are converted when fetched, from the reply's own bytes: the same cell
// read again, or as another type, gives what converting it once gave.
TEST_F(DtiReplyDecode, CellsConvertOnEveryFetchIntoAnyTarget) {
  DtiResultSet r;
  r.columns = {{"Amount", 3}, {"At", 1}, {"Name", 0}};
  r.rows.push_back({DtiValue::Str("12.3400", 3), DtiValue::Date(2024, 2, 30, 10, 0, 0, 1), DtiValue::Str("")});
  r.rows.push_back({DtiValue::Str("007.50", 3), DtiValue::Date(0, 1, 0, 0, 0, 0, 1), DtiValue::Null(0)});
  r.rows.push_back({DtiValue::Str("", 3), DtiValue::Null(1), DtiValue::Str("货品")});
  const DtiBytes body = qvtest::EncodeDtiReply(r);
  soci::dti_session_backend memory;
  soci::dti::ExecuteResult res;
  memory.DtiLoadReply(body.data(), static_cast<int>(body.size()));
  memory.DtiDecodeExecuteReply(res);
  ASSERT_EQ(res.rows.size(), 3u);
  // Fetches the cell from the rows anew on each call and converts it into the local variable that
  // fits the target. Nulls are answered before the conversion, and the "d" in front of decimals
  // keeps them apart from plain text.
  auto as = [&](size_t row, size_t col, int target) {
    const soci::dti::DtiCell cell = res.rows.at(row, col);
    if (cell.null) return std::string("null");
    std::string text;
    decimal dec;
    double d = 0;
    long long ll = 0;
    std::tm tm{};
    switch (target) {
      case db::x_stdstring: soci::dti::ConvertCell(cell, cell.type, target, &text); return text;
      case db::x_decimal: soci::dti::ConvertCell(cell, cell.type, target, &dec); return "d" + dec.ToString(2);
      case db::x_double: soci::dti::ConvertCell(cell, cell.type, target, &d); return std::to_string(d);
      case db::x_long_long: soci::dti::ConvertCell(cell, cell.type, target, &ll); return std::to_string(ll);
      default:
        soci::dti::ConvertCell(cell, cell.type, target, &tm);
        return std::to_string(tm.tm_year) + "/" + std::to_string(tm.tm_mon) + "/" + std::to_string(tm.tm_mday) +
               " wday " + std::to_string(tm.tm_wday);
    }
  };
  // By the second pass every cell has already been converted, some to several types, so a
  // conversion that altered the stored bytes would give itself away.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(as(0, 0, db::x_stdstring), "12.3400");
    EXPECT_EQ(as(0, 0, db::x_decimal), "d12.34");
    EXPECT_EQ(as(0, 0, db::x_double), "12.340000");
    // Leading zeros go, as "007.50" becomes "7.50", while the trailing zeros of "12.3400" stay in
    // the text.
    EXPECT_EQ(as(1, 0, db::x_stdstring), "7.50");
    EXPECT_EQ(as(1, 0, db::x_decimal), "d7.50");
    // An empty decimal that is not null counts as zero, whereas an empty text cell stays empty and
    // a null cell stays null.
    EXPECT_EQ(as(2, 0, db::x_stdstring), "0");
    EXPECT_EQ(as(2, 0, db::x_double), "0.000000");
    EXPECT_EQ(as(0, 1, db::x_stdtm), "124/2/1 wday 5");  // 2024-02-30 is Friday 2024-03-01
    EXPECT_EQ(as(0, 1, db::x_stdstring), "2024-03-01 10:00:00");
    // Rolling day 0 over as in the February case would give a day in the December before; the
    // fields come back as year 0, month 0, day 0 instead.
    EXPECT_EQ(as(1, 1, db::x_stdtm), "-1900/-1/0 wday 0");  // the zero date stays no day
    EXPECT_EQ(as(2, 1, db::x_stdtm), "null");
    EXPECT_EQ(as(0, 2, db::x_stdstring), "");
    EXPECT_EQ(as(1, 2, db::x_stdstring), "null");
    EXPECT_EQ(as(2, 2, db::x_stdstring), "货品");
  }
}

// A column's converter, picked once for its cell type and target, gives every cell
// what the general conversion gives it, into a variable reused from row to row as a
// row's holders are (a shorter text after a longer one among them).
TEST_F(DtiReplyDecode, PickedConvertersGiveWhatTheGeneralConversionGives) {
  DtiResultSet r = Mixed(false);
  // Inserted as the second row so that the reused variable first holds a longer text and a full
  // date. 1e300 fits no integer type, so both ways of converting must also agree on how they treat
  // such a value.
  r.rows.insert(r.rows.begin() + 1, {DtiValue::Str("x"), DtiValue::Date(0, 1, 0, 0, 0, 0, 1), DtiValue::Dbl(1e300, 2),
                                     DtiValue::Str("-0.5", 3), DtiValue::Int(2147483647, 4),
                                     DtiValue::Int(0, 5), DtiValue::Int(1LL << 62, 6), DtiValue::Int(0, 7)});
  const DtiBytes body = qvtest::EncodeDtiReply(r);
  soci::dti_session_backend memory;
  soci::dti::ExecuteResult res;
  memory.DtiLoadReply(body.data(), static_cast<int>(body.size()));
  memory.DtiDecodeExecuteReply(res);
  // The value bytes of a non-null cell (after its null byte), and a target's value as text.
  const auto value = [&](size_t row, size_t col) { return res.rows.bytes + res.rows.starts[row * res.rows.columns + col] + 1; };
  // Holds one variable for each target type. The two switches must stay in step: of gives the
  // address a converter writes to, and shown reads the same member back.
  struct Target {
    std::string text;
    std::tm tm{};
    double d = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    long long i64 = 0;
    unsigned long long u64 = 0;
    void* of(int type) {
      switch (type) {
        case db::x_stdstring: return &text;
        case db::x_stdtm: return &tm;
        case db::x_double: return &d;
        case db::x_integer: return &i32;
        // For this library's converters x_unsigned_long means a 32-bit variable, whatever the
        // width of unsigned long on the platform.
        case db::x_unsigned_long: return &u32;
        case db::x_long_long: return &i64;
        default: return &u64;
      }
    }
    std::string shown(int type) const {
      switch (type) {
        case db::x_stdstring: return text;
        // The weekday, day of year and daylight flag are shown too, so a converter that fills just
        // the visible date fields is caught.
        case db::x_stdtm:
          return std::to_string(tm.tm_year) + "/" + std::to_string(tm.tm_mon) + "/" + std::to_string(tm.tm_mday) + " " +
                 std::to_string(tm.tm_hour) + ":" + std::to_string(tm.tm_min) + ":" + std::to_string(tm.tm_sec) +
                 " " + std::to_string(tm.tm_wday) + "/" + std::to_string(tm.tm_yday) + "/" + std::to_string(tm.tm_isdst);
        case db::x_double: return std::to_string(d);
        case db::x_integer: return std::to_string(i32);
        case db::x_unsigned_long: return std::to_string(u32);
        case db::x_long_long: return std::to_string(i64);
        default: return std::to_string(u64);
      }
    }
  };
  int pairs = 0;
  for (size_t col = 0; col < res.columns.size(); ++col) {
    const int cellType = res.rows.types[col];
    for (int target : {db::x_stdstring, db::x_stdtm, db::x_double, db::x_integer, db::x_unsigned_long,
                       db::x_long_long, db::x_unsigned_long_long}) {
      const soci::dti::CellConverter picked = soci::dti::PickCellConverter(cellType, target);
      // Not every pair of cell type and target has a converter of its own; an empty result means
      // there is none to compare.
      if (!picked) continue;
      ++pairs;
      // Lives across the rows, while fresh is made anew for each, so a remnant of the previous row
      // in reused makes the two differ.
      Target reused;
      for (size_t row = 0; row < res.rows.size(); ++row) {
        // The converters get a pointer to the value bytes, past the null byte, and so cannot tell
        // a null themselves.
        if (res.rows.null(row, col)) continue;
        SCOPED_TRACE(testing::Message() << "column " << col << " target " << target << " row " << row);
        Target fresh;
        const auto general = qvtest::DtiErrorOf([&] {
          soci::dti::ConvertCellValue(value(row, col), cellType, target, fresh.of(target));
        });
        const auto own = qvtest::DtiErrorOf([&] { picked(value(row, col), reused.of(target)); });
        EXPECT_EQ(own, general);
        // A code of 0 means nothing was thrown. After an error the contents of the target are not
        // compared, just the code and text of the error.
        if (general.first == 0) {
          EXPECT_EQ(reused.shown(target), fresh.shown(target));
        }
      }
    }
  }
  // Pairs without a converter are skipped, so without this lower bound the test would pass even if
  // none were picked.
  EXPECT_GE(pairs, 8);
}

// A date's wire year field is a 32-bit number of years after 1900: at its limit the
// year still comes out whole as text.
TEST_F(DtiReplyDecode, DateAtTheYearFieldLimitConvertsToText) {
  // The leading zero byte is the compression flag, here for a plain reply. Numbers follow with the
  // least significant byte first, so put(1, 4) writes 01 00 00 00, the reverse of the frame length
  // on the wire.
  std::string b(1, '\0');
  auto put = [&](uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  put(0, 4), put(0, 4), put(1, 8), put(1, 4);  // status, message, one row, one column
  // Type 1, a name length of 1 in four bytes, then the name. The literal is split because "\x00d"
  // would be read as the single byte 0x0d, and the size is given because of the zero bytes.
  b += std::string("\x01\x01\x00\x00\x00" "d", 6);  // a date column "d"
  // A zero null byte marks a value. The year takes four bytes, then month, day, hour, minute and
  // second take one each; the month counts from 0, so 0 is January.
  b += '\0', put(0x7fffffff, 4), b += std::string("\x00\x01\x00\x00\x00", 5);
  soci::dti_session_backend memory;
  soci::dti::ExecuteResult res;
  memory.DtiLoadReply(reinterpret_cast<const unsigned char*>(b.data()), static_cast<int>(b.size()));
  memory.DtiDecodeExecuteReply(res);
  ASSERT_EQ(res.rows.size(), 1u);
  std::string text;
  soci::dti::ConvertCell(res.rows, 0, 0, db::x_stdstring, &text);
  // 2147483647 + 1900 = 2147485547, which no longer fits a signed 32-bit int, so the sum has to be
  // made in a wider type.
  EXPECT_EQ(text, "2147485547-01-01 00:00:00");
}

// A reply's rows keep their own bytes, whether copied (a few rows) or in the
// buffer they were inflated into (rows filling most of it): the decoder's
// buffers serve the next reply while a statement still holds the last rows.
TEST_F(DtiReplyDecode, RowsOutliveTheNextReply) {
  // Replies of equal count differ in the tag of the first column alone, so a cell with the wrong
  // tag shows that one reply's bytes replaced another's.
  auto rows = [](int count, const std::string& tag) {
    DtiResultSet r;
    r.columns = {{"S", 0}, {"D", 1}, {"F", 2}, {"DEC", 3}, {"I", 4}, {"U", 5}, {"L", 6}, {"UL", 7}};
    for (int i = 0; i < count; ++i)
      r.rows.push_back({DtiValue::Str(tag + std::to_string(i * 7)), DtiValue::Date(2020, 6, 1 + i % 30, 1, 2, 3, 1),
                        DtiValue::Dbl(-i, 2), DtiValue::Str("-" + std::to_string(i) + ".25", 3),
                        DtiValue::Int(-i, 4), DtiValue::Int(i * 3, 5), DtiValue::Int(i * 5, 6),
                        DtiValue::Int(i * 11, 7)});
    r.compress = true;
    return qvtest::EncodeDtiReply(r);
  };
  // About 70 bytes a row: 30,000 rows fill two thirds of a buffer.
  for (int count : {300, 30000}) {
    SCOPED_TRACE(count);
    const DtiBytes first = rows(count, "甲"), second = rows(count, "乙");
    soci::dti_session_backend memory;
    soci::dti::ExecuteResult kept, next, fresh;
    memory.DtiLoadReply(first.data(), static_cast<int>(first.size()));
    memory.DtiDecodeExecuteReply(kept);
    // Loaded while kept still holds the first reply; if its rows pointed into a buffer that is
    // reused here, they would now show the second tag.
    memory.DtiLoadReply(second.data(), static_cast<int>(second.size()));
    memory.DtiDecodeExecuteReply(next);
    // A decoder of its own reads the first reply again, which gives a reference that no later load
    // has touched.
    soci::dti_session_backend other_decoder;
    other_decoder.DtiLoadReply(first.data(), static_cast<int>(first.size()));
    other_decoder.DtiDecodeExecuteReply(fresh);
    ASSERT_EQ(kept.rows.size(), static_cast<size_t>(count));
    EXPECT_EQ(Cells(kept), Cells(fresh));
    EXPECT_EQ(Cells(kept)[9], "甲0");
    EXPECT_EQ(Cells(next)[9], "乙0");

    // Rows that end lend their buffer to a later reply, never rows still held;
    // and rows may outlive their session.
    const unsigned char* lent = kept.rows.storage.get();
    kept = soci::dti::ExecuteResult();
    const DtiBytes third = rows(count, "丙");
    soci::dti::ExecuteResult later, survivor;
    memory.DtiLoadReply(third.data(), static_cast<int>(third.size()));
    memory.DtiDecodeExecuteReply(later);
    EXPECT_EQ(Cells(later)[9], "丙0");
    EXPECT_EQ(Cells(next)[9], "乙0");
    // Few rows are copied out, so their storage is no decoder buffer and cannot come back as one.
    // Checked for the large reply, whose rows lived in the buffer itself.
    if (count == 30000) {
      EXPECT_EQ(memory.receive_buffer(), lent);
    }
    {
      // This session is destroyed at the end of the block, before survivor is read, so the rows
      // must own their storage and not borrow it from the session.
      soci::dti_session_backend brief;
      brief.DtiLoadReply(third.data(), static_cast<int>(third.size()));
      brief.DtiDecodeExecuteReply(survivor);
    }
    EXPECT_EQ(Cells(survivor), Cells(later));
  }
}

// What a date's fields must become: the C library's calendar round trip.
std::tm ReferenceTm(std::tm t) {
  // timegm reads the fields as UTC, which keeps the result free of the machine's time zone, and
  // gmtime_r then fills in the weekday and day of year. The argument is taken by value because
  // timegm normalises the struct it is given. The flag ends as -1, the value NormaliseTm has to
  // leave.
  t.tm_isdst = 0;
  const time_t s = timegm(&t);
  std::tm out{};
  gmtime_r(&s, &out);
  out.tm_isdst = -1;
  return out;
}

std::string TmFields(const std::tm& t) {
  char b[160];
  // The offset and zone name are compared as well, so NormaliseTm must set them as gmtime_r does.
  // A null zone is replaced because passing null for %s is undefined.
  std::snprintf(b, sizeof b, "%d-%d-%d %d:%d:%d wday %d yday %d dst %d off %ld zone %s", t.tm_year, t.tm_mon,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, t.tm_yday, t.tm_isdst, t.tm_gmtoff,
                t.tm_zone ? t.tm_zone : "(none)");
  return b;
}

TEST(DtiDates, NormalisedLikeTheCalendarRoundTripInAndOutOfRange) {
  // Every day (and the day after each month's last) of years around the
  // century and epoch boundaries, the ends of the range and beyond them.
  for (int year : {1, 1600, 1899, 1900, 1969, 1970, 1999, 2000, 2024, 2026, 2100, 9999, 10000}) {
    for (int mon = 0; mon < 12; ++mon) {
      for (int day = 1; day <= 32; ++day) {
        // The first and last second of each day, where a slip of one second changes the date.
        for (auto hms : {std::array<int, 3>{0, 0, 0}, std::array<int, 3>{23, 59, 59}}) {
          std::tm t{};
          t.tm_year = year - 1900;
          t.tm_mon = mon;
          t.tm_mday = day;
          t.tm_hour = hms[0];
          t.tm_min = hms[1];
          t.tm_sec = hms[2];
          t.tm_isdst = -1;
          // Worked out before the next call, because NormaliseTm changes t in place.
          const std::tm want = ReferenceTm(t);
          soci::dti::NormaliseTm(t);
          // ASSERT stops at the first mismatch; with 13 years, 12 months, 32 days and 2 times
          // there are 9984 combinations, and one mistake could otherwise fill the log.
          ASSERT_EQ(TmFields(t), TmFields(want)) << year << "/" << mon << "/" << day;
        }
      }
    }
  }
  // Months count from 0 and the year is 2023. Month 12 is January 2024, day 0 of January is
  // 2022-12-31, and February 29 at hour 24 is March 2. The last entry goes back a minute and a
  // second from New Year, to 2022-12-31 23:58:59.
  struct Odd {
    int mon, day, hour, min, sec;
  } odd[] = {{12, 1, 0, 0, 0},  {-1, 1, 0, 0, 0}, {0, 0, 0, 0, 0},  {1, 29, 24, 0, 0},
             {5, 30, 23, 60, 0}, {5, 30, 23, 59, 60}, {5, 30, -1, 0, 0}, {0, 1, 0, -1, -1}};
  for (const Odd& o : odd) {
    // The daylight flag starts at 0 here and at -1 in the loop above; both must end as -1.
    std::tm t{};
    t.tm_year = 2023 - 1900;
    t.tm_mon = o.mon;
    t.tm_mday = o.day;
    t.tm_hour = o.hour;
    t.tm_min = o.min;
    t.tm_sec = o.sec;
    const std::tm want = ReferenceTm(t);
    soci::dti::NormaliseTm(t);
    EXPECT_EQ(TmFields(t), TmFields(want));
  }
}

}  // namespace
