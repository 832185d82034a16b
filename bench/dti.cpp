// Fetching 100,000 rows of 10 mixed columns from the in-process dti peer
// (compressed replies of 25,000 rows each, the largest that fit a reply), and
// zlib inflating the same reply bytes alone: the ratio of the two shows what
// deciphering, parsing, holders and SOCI's rows cost beyond the inflation.
// BM_DtiFetchVsInflate alternates the two and gives the ratio as a counter.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <string>

#include "bench/bench_ratio.h"
#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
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

void BM_InflateSameReplyBytes(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<unsigned char> out(0x300000);
  for (auto _ : state) {
    for (const auto& r : f.replies) {
      z_stream zs{};
      inflateInit2(&zs, -15);
      zs.next_in = const_cast<unsigned char*>(r.data() + 1);
      zs.avail_in = static_cast<uInt>(r.size() - 1);
      zs.next_out = out.data();
      zs.avail_out = static_cast<uInt>(out.size());
      if (inflate(&zs, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate failed");
      inflateEnd(&zs);
      benchmark::DoNotOptimize(out.data());
    }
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
      [&] {
        for (const auto& r : f.replies) {
          z_stream zs{};
          inflateInit2(&zs, -15);
          zs.next_in = const_cast<unsigned char*>(r.data() + 1);
          zs.avail_in = static_cast<uInt>(r.size() - 1);
          zs.next_out = out.data();
          zs.avail_out = static_cast<uInt>(out.size());
          inflate(&zs, Z_FINISH);
          inflateEnd(&zs);
          benchmark::DoNotOptimize(out.data());
        }
      });
  benchmark::DoNotOptimize(checksum);
}
BENCHMARK(BM_DtiFetchVsInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
