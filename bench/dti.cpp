// Fetching 100,000 rows of 10 mixed columns from the in-process dti peer
// (compressed replies of 25,000 rows each, the largest that fit a reply), and
// zlib inflating the same reply bytes alone: the ratio of the two shows what
// deciphering, parsing, holders and SOCI's rows cost beyond the inflation.
// BM_DtiFetchVsInflate alternates the two and gives the ratio as a counter.
// BM_DtiDecodeVsInflate takes the loopback transfer and the peer's enciphering
// out: it decodes replies captured once off the socket (deciphered) from memory
// into fetched values, against inflating the same compressed bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <ctime>
#include <string>

#include "bench/bench_ratio.h"
#include "db/dti/dti_backend.h"
#include "db/soci/type_codes.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"

using qvtest::DtiBytes;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

namespace {

constexpr int kRows = 100000;
constexpr int kPage = 25000;

DtiResultSet Page(int first) {
  DtiResultSet r;
  r.columns = {{"TradeID", 4}, {"TradeNo", 0}, {"Created", 1}, {"Amount", 3}, {"Weight", 2},
               {"Flags", 5},   {"SpecID", 6}, {"Remark", 0},  {"Qty", 4},    {"GoodsName", 0}};
  for (int i = first; i < first + kPage; ++i) {
    r.rows.push_back({DtiValue::Int(i, 4), DtiValue::Str("T2026121" + std::to_string(1000000 + i)),
                      DtiValue::Date(2026, 12, 1 + i % 28, i % 24, i % 60, i % 60, 1),
                      DtiValue::Str(std::to_string(i % 997) + "." + std::to_string(10 + i % 90), 3),
                      DtiValue::Dbl(0.125 * (i % 400), 2), DtiValue::Int(i % 7, 5),
                      DtiValue::Int(5000000000LL + i, 6),
                      i % 3 ? DtiValue::Null(0) : DtiValue::Str("加急"), DtiValue::Int(1 + i % 5, 4),
                      DtiValue::Str("商品" + std::to_string(i % 5000))});
  }
  r.compress = true;
  return r;
}

struct Fixture {
  std::vector<DtiBytes> replies;  // compressed reply bodies, one per page
  std::unique_ptr<qvtest::DtiPeer> peer;
  size_t next = 0;

  Fixture() {
    for (int p = 0; p < kRows / kPage; ++p) replies.push_back(qvtest::EncodeDtiReply(Page(p * kPage)));
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    qvtest::DtiPeer::Options o;
    o.on_request = [this](const DtiBytes&) { return replies[next++ % replies.size()]; };
    peer = std::make_unique<qvtest::DtiPeer>(o);
  }
  size_t CompressedBytes() const {
    size_t n = 0;
    for (const auto& r : replies) n += r.size();
    return n;
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_DtiFetch100kRows(benchmark::State& state) {
  Fixture& f = Shared();
  soci::session sql;
  soci::dti::OpenSession(sql, f.peer->Parameters());
  sql.uppercase_column_names(true);
  long long checksum = 0;
  for (auto _ : state) {
    for (int p = 0; p < kRows / kPage; ++p) {
      soci::rowset<soci::row> rs = (sql.prepare << "select * from trade limit " + std::to_string(kPage));
      for (const soci::row& r : rs) {
        checksum += r.get<int>(0);
        checksum += static_cast<long long>(r.get<std::string>(1).size());
        checksum += r.get<std::tm>(2).tm_mday;
        checksum += static_cast<long long>(r.get<std::string>(3).size());
        checksum += static_cast<long long>(r.get<double>(4));
        checksum += r.get<long long>(5) + r.get<long long>(6);
        checksum += r.get_indicator(7) == soci::i_null ? 0 : 1;
        checksum += r.get<int>(8);
        checksum += static_cast<long long>(r.get<std::string>(9).size());
      }
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.CompressedBytes()));
}
BENCHMARK(BM_DtiFetch100kRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows with every cell read as text by db::CellText, as most of the
// client's code reads cells: from SOCI's rows (cursor:0) or from the row cursor.
void BM_DtiCellText100kRows(benchmark::State& state) {
  Fixture& f = Shared();
  soci::session sql;
  soci::dti::OpenSession(sql, f.peer->Parameters());
  sql.uppercase_column_names(true);
  long long checksum = 0;
  const auto read = [&](const auto& r) {
    for (std::size_t c = 0; c < 10; ++c) checksum += static_cast<long long>(db::CellText(r, c).size());
  };
  for (auto _ : state) {
    for (int p = 0; p < kRows / kPage; ++p) {
      const std::string sql_text = "select * from trade limit " + std::to_string(kPage);
      if (state.range(0)) {
        db::RowCursor c(sql, (sql.prepare << sql_text));
        while (c.Next()) read(c);
      } else {
        soci::rowset<soci::row> rs = (sql.prepare << sql_text);
        for (const soci::row& r : rs) read(r);
      }
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_DtiCellText100kRows)->ArgName("cursor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: bare inflation of the same compressed reply bodies (the first
// byte is the reply's own flag). False when a body does not inflate whole.
bool InflateAll(const std::vector<DtiBytes>& replies, std::vector<unsigned char>& out) {
  bool ok = true;
  for (const auto& r : replies) {
    z_stream zs{};
    inflateInit2(&zs, -15);
    zs.next_in = const_cast<unsigned char*>(r.data() + 1);
    zs.avail_in = static_cast<uInt>(r.size() - 1);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    ok = inflate(&zs, Z_FINISH) == Z_STREAM_END && ok;
    inflateEnd(&zs);
    benchmark::DoNotOptimize(out.data());
  }
  return ok;
}

void BM_InflateSameReplyBytes(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<unsigned char> out(0x300000);
  for (auto _ : state) {
    if (!InflateAll(f.replies, out)) state.SkipWithError("inflate failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.CompressedBytes()));
}
BENCHMARK(BM_InflateSameReplyBytes)->Unit(benchmark::kMillisecond);

void BM_DtiFetchVsInflate(benchmark::State& state) {
  Fixture& f = Shared();
  soci::session sql;
  soci::dti::OpenSession(sql, f.peer->Parameters());
  sql.uppercase_column_names(true);
  std::vector<unsigned char> out(0x300000);
  long long checksum = 0;
  qvbench::CompareWithReference(
      state, 1,
      [&] {
        for (int p = 0; p < kRows / kPage; ++p) {
          soci::rowset<soci::row> rs = (sql.prepare << "select * from trade limit " + std::to_string(kPage));
          for (const soci::row& r : rs) {
            checksum += r.get<int>(0) + static_cast<long long>(r.get<std::string>(1).size());
            checksum += r.get<std::tm>(2).tm_mday + static_cast<long long>(r.get<std::string>(3).size());
            checksum += static_cast<long long>(r.get<double>(4)) + r.get<long long>(5) + r.get<long long>(6);
            checksum += (r.get_indicator(7) == soci::i_null ? 0 : 1) + r.get<int>(8);
            checksum += static_cast<long long>(r.get<std::string>(9).size());
          }
        }
      },
      [&] { InflateAll(f.replies, out); });
  benchmark::DoNotOptimize(checksum);
}
BENCHMARK(BM_DtiFetchVsInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The deciphered reply bodies as the client received them, one per page.
const std::vector<DtiBytes>& CapturedReplies() {
  static const std::vector<DtiBytes> captured = [] {
    Fixture& f = Shared();
    f.next = 0;  // the pages in order, whatever the benchmarks before asked for
    soci::dti_session_backend session;
    session.open(f.peer->Parameters(), false);
    std::vector<DtiBytes> out;
    for (int p = 0; p < kRows / kPage; ++p) {
      session.DtiBeginRequest(4);
      session.DtiWriteString("select * from trade", 0);
      session.DtiSendFrame(true);
      session.DtiReceiveFrame();
      session.cipher().Crypt(session.receive_buffer(), static_cast<size_t>(session.received_length()));
      out.emplace_back(session.receive_buffer(), session.receive_buffer() + session.received_length());
    }
    return out;
  }();
  return captured;
}

// Decodes every captured page and converts each cell, as the statement's
// bindings do, into the variable the fetch loop above reads it as.
long long DecodeAll(soci::dti_session_backend& decoder, const std::vector<DtiBytes>& replies) {
  long long checksum = 0;
  int i32 = 0;
  long long i64 = 0;
  double f64 = 0;
  std::tm tm{};
  std::string text;
  for (const DtiBytes& body : replies) {
    soci::dti::ExecuteResult res;
    decoder.DtiLoadReply(body.data(), static_cast<int>(body.size()));
    decoder.DtiDecodeExecuteReply(res);
    const soci::dti::CellRows& rows = res.rows;
    for (size_t r = 0; r < rows.size(); ++r) {
      auto get = [&](size_t c, int target, void* into) {
        if (rows.null(r, c)) return false;
        soci::dti::ConvertCell(rows, r, c, target, into);
        return true;
      };
      get(0, db::x_integer, &i32), checksum += i32;
      get(1, db::x_stdstring, &text), checksum += static_cast<long long>(text.size());
      get(2, db::x_stdtm, &tm), checksum += tm.tm_mday;
      get(3, db::x_stdstring, &text), checksum += static_cast<long long>(text.size());
      get(4, db::x_double, &f64), checksum += static_cast<long long>(f64);
      get(5, db::x_long_long, &i64), checksum += i64;
      get(6, db::x_long_long, &i64), checksum += i64;
      checksum += get(7, db::x_stdstring, &text) ? 1 : 0;
      get(8, db::x_integer, &i32), checksum += i32;
      get(9, db::x_stdstring, &text), checksum += static_cast<long long>(text.size());
    }
  }
  return checksum;
}

void BM_DtiDecodeFromMemory(benchmark::State& state) {
  const std::vector<DtiBytes>& replies = CapturedReplies();
  soci::dti_session_backend decoder;
  long long checksum = 0;
  for (auto _ : state) checksum += DecodeAll(decoder, replies);
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_DtiDecodeFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DtiDecodeVsInflate(benchmark::State& state) {
  const std::vector<DtiBytes>& replies = CapturedReplies();
  if (replies != Shared().replies) {
    state.SkipWithError("captured replies differ from what the peer sent");
    return;
  }
  soci::dti_session_backend decoder;
  std::vector<unsigned char> out(0x300000);
  long long checksum = 0;
  qvbench::CompareWithReference(
      state, 1, [&] { checksum += DecodeAll(decoder, replies); }, [&] { InflateAll(replies, out); });
  benchmark::DoNotOptimize(checksum);
}
BENCHMARK(BM_DtiDecodeVsInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
