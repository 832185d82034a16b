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
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_test_util.h"

using qvtest::DtiBytes;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

namespace {

DtiResultSet Mixed(bool compress) {
  DtiResultSet r;
  r.columns = {{"S", 0}, {"D", 1}, {"F", 2}, {"DEC", 3}, {"I", 4}, {"U", 5}, {"L", 6}, {"UL", 7}};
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
  std::vector<std::string> out;
  out.push_back(std::to_string(res.row_count));
  for (const auto& c : res.columns) out.push_back(c.name + ":" + std::to_string(c.type));
  for (const auto& c : res.rows.cells) {
    if (c.null) {
      out.push_back("null");
      continue;
    }
    switch (c.type) {
      case 0: out.push_back(std::string(soci::dti::CellText(c))); break;
      case 1: {
        const std::tm& t = *c.value.tm;
        out.push_back(std::to_string(t.tm_year) + "-" + std::to_string(t.tm_mon) + "-" + std::to_string(t.tm_mday) +
                      " " + std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min) + ":" +
                      std::to_string(t.tm_sec));
        break;
      }
      case 2: out.push_back(std::to_string(c.value.f64)); break;
      case 3: out.push_back(c.value.dec->ToString(0)); break;
      case 4: out.push_back(std::to_string(c.value.i32)); break;
      case 5: out.push_back(std::to_string(c.value.u32)); break;
      case 6: out.push_back(std::to_string(c.value.i64)); break;
      default: out.push_back(std::to_string(c.value.u64)); break;
    }
  }
  return out;
}

class DtiReplyDecode : public ::testing::Test {
 protected:
  void SetUp() override { soci::dti::SetSettings(qvtest::DtiTestSettings()); }
  void TearDown() override { soci::dti::SetSettings(soci::dti::Settings()); }
};

TEST_F(DtiReplyDecode, MemoryAndSocketGiveTheSameCellsPlainAndCompressed) {
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const DtiBytes reply = qvtest::EncodeDtiReply(Mixed(compress));
    ASSERT_EQ(reply[0] != 0, compress);
    qvtest::DtiPeer::Options o;
    o.on_request = [&](const DtiBytes&) { return reply; };
    qvtest::DtiPeer peer(o);
    soci::dti_session_backend session;
    session.open(peer.Parameters(), false);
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
    EXPECT_EQ(Cells(wire)[0], "302");
    EXPECT_EQ(Cells(wire)[9], "订单甲");
  }
}

TEST_F(DtiReplyDecode, FaultsRaiseTheirCodesAndLeaveTheDecoderUsable) {
  const DtiBytes good = qvtest::EncodeDtiReply(Mixed(false));
  const DtiBytes refused = qvtest::EncodeDtiReply(DtiResultSet::Error(1146, "no such table"));
  const DtiBytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const DtiBytes zipped = {1, 0x07, 0, 0};  // compressed flag, then a block of the reserved type
  const DtiBytes oversized(static_cast<size_t>(soci::dti::kBufferSize) + 1, 0);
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
      ADD_FAILURE() << "no error";
    } catch (const soci::dti::ReplyError& e) {
      EXPECT_TRUE(c.reply_error);
      EXPECT_EQ(e.code(), c.code);
    } catch (const db::DbError& e) {
      EXPECT_FALSE(c.reply_error);
      EXPECT_EQ(e.code(), c.code);
      EXPECT_NE(std::string(e.what()).find("no such table"), std::string::npos);
    }
    soci::dti::ExecuteResult after;
    memory.DtiLoadReply(good.data(), static_cast<int>(good.size()));
    memory.DtiDecodeExecuteReply(after);
    EXPECT_EQ(after.rows.size(), 302u);
  }
}

// What a date's fields must become: the C library's calendar round trip.
std::tm ReferenceTm(std::tm t) {
  t.tm_isdst = 0;
  const time_t s = timegm(&t);
  std::tm out{};
  gmtime_r(&s, &out);
  out.tm_isdst = -1;
  return out;
}

std::string TmFields(const std::tm& t) {
  char b[160];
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
        for (auto hms : {std::array<int, 3>{0, 0, 0}, std::array<int, 3>{23, 59, 59}}) {
          std::tm t{};
          t.tm_year = year - 1900;
          t.tm_mon = mon;
          t.tm_mday = day;
          t.tm_hour = hms[0];
          t.tm_min = hms[1];
          t.tm_sec = hms[2];
          t.tm_isdst = -1;
          const std::tm want = ReferenceTm(t);
          soci::dti::NormaliseTm(t);
          ASSERT_EQ(TmFields(t), TmFields(want)) << year << "/" << mon << "/" << day;
        }
      }
    }
  }
  struct Odd {
    int mon, day, hour, min, sec;
  } odd[] = {{12, 1, 0, 0, 0},  {-1, 1, 0, 0, 0}, {0, 0, 0, 0, 0},  {1, 29, 24, 0, 0},
             {5, 30, 23, 60, 0}, {5, 30, 23, 59, 60}, {5, 30, -1, 0, 0}, {0, 1, 0, -1, -1}};
  for (const Odd& o : odd) {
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
