// tinydeflate against zlib on request-like text, and the zip reader's
// extraction against inflating with zlib directly. BM_TinyDeflateVsZlib1 gives
// the speed ratio against zlib level 1 per request size, set-up included on
// both sides (a state on the stack for tinydeflate, deflateInit2/End for zlib).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "db/support/deflate.h"
#include "db/support/zip.h"

namespace {

// Builds one request-like text of 1 MiB and uses it throughout: both compressors run over it or a
// slice of it, and its deflated form feeds the two decompression benchmarks, once wrapped in a zip
// archive and once bare. ZlibRaw does all the zlib compression and yields raw deflate data, which
// serves as the reference and as the zip entry's content. Text and archive are built once on first
// use and then shared; the generator's seed is fixed, so repeated runs of one binary compress the
// same bytes.
const std::string& SqlText() {
  static const std::string text = [] {
    std::mt19937 rng(1);
    std::string s;
    while (s.size() < (1u << 20)) {
      s += "CALL SP_CHECK_TRADES(" + std::to_string(rng() % 1000000) + ",'" + std::to_string(rng() % 50) +
           "','收件人" + std::to_string(rng() % 997) + "');\n";
      s += "SELECT t.trade_id,t.trade_no,t.receiver_name,t.receiver_mobile FROM g_trade_order t WHERE "
           "t.shop_id=" +
           std::to_string(rng() % 50) + " AND t.trade_status IN (30,35) AND t.created>'2026-12-" +
           std::to_string(10 + rng() % 18) + "' ORDER BY t.trade_id DESC LIMIT " +
           std::to_string(rng() % 500) + ";\n";
      s += "UPDATE g_stock_spec SET stock_num=stock_num-" + std::to_string(rng() % 9) +
           " WHERE spec_id=" + std::to_string(rng() % 100000) +
           " AND warehouse_id=" + std::to_string(rng() % 7) + ";\n";
    }
    // The loop stops only after a whole group of three statements, so the text is cut back to
    // exactly 1,048,576 bytes, possibly in mid-statement.
    s.resize(1u << 20);
    return s;
  }();
  return text;
}

std::string ZlibRaw(const std::string& in, int level) {
  z_stream zs{};
  // Negative window bits make zlib write raw deflate data without its header and checksum trailer,
  // the form a zip entry holds. BM_ZlibInflateDirect has to pass the same negative value to read
  // it.
  deflateInit2(&zs, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size for the chosen settings, so it has to follow
  // deflateInit2; with that much room a single Z_FINISH call can complete the stream. Allocating
  // and zeroing this string is part of the time measured for zlib.
  std::string out(deflateBound(&zs, in.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

void BM_TinyDeflate(benchmark::State& state) {
  const std::string& in = SqlText();
  std::vector<uint8_t> block(in.size() + 1024);
  // Allocated once, outside the timing; DeflateInit starts a new stream on it in each iteration.
  auto st = std::make_unique<DeflateState>();
  size_t out_size = 0;
  for (auto _ : state) {
    tinydeflate::buffer_output_stream out(block.data(), block.size());
    DeflateInit(st.get(), &out);
    DeflateCompress(st.get(), in.data(), in.size());
    // The empty call ends the input, so out.size() is read only after it.
    DeflateCompress(st.get(), nullptr, 0);
    out_size = out.size();
    benchmark::DoNotOptimize(block.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
  state.counters["out_bytes"] = static_cast<double>(out_size);
  // Compressed size over input size: 0.25 would mean a quarter of the input, so lower is better.
  state.counters["ratio"] = static_cast<double>(out_size) / static_cast<double>(in.size());
}
BENCHMARK(BM_TinyDeflate)->Unit(benchmark::kMillisecond);

void BM_ZlibDeflate(benchmark::State& state) {
  const std::string& in = SqlText();
  const int level = static_cast<int>(state.range(0));
  size_t out_size = 0;
  for (auto _ : state) {
    std::string out = ZlibRaw(in, level);
    out_size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
  state.counters["out_bytes"] = static_cast<double>(out_size);
  state.counters["ratio"] = static_cast<double>(out_size) / static_cast<double>(in.size());
}
BENCHMARK(BM_ZlibDeflate)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_TinyDeflateVsZlib1(benchmark::State& state) {
  // The slice starts 4 KiB into the text. The largest one ends at 4096 + 102400 = 106496, well
  // inside the 1 MiB, so substr does not return fewer bytes than asked for.
  const std::string in = SqlText().substr(4096, static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> block(in.size() + 1024);
  size_t ownBytes = 0, refBytes = 0;
  qvbench::CompareWithReference(
      state, in.size() < 10000 ? 50 : 2,
      [&] {
        // A new state per call, unlike the reused one in BM_TinyDeflate, because ZlibRaw also sets
        // up and tears down its stream per call.
        DeflateState st;
        tinydeflate::buffer_output_stream out(block.data(), block.size());
        DeflateInit(&st, &out);
        DeflateCompress(&st, in.data(), in.size());
        DeflateCompress(&st, nullptr, 0);
        ownBytes = out.size();
        benchmark::DoNotOptimize(block.data());
      },
      [&] {
        std::string out = ZlibRaw(in, 1);
        refBytes = out.size();
        benchmark::DoNotOptimize(out.data());
      });
  state.counters["own_bytes"] = static_cast<double>(ownBytes);
  state.counters["zlib1_bytes"] = static_cast<double>(refBytes);
}
BENCHMARK(BM_TinyDeflateVsZlib1)->Arg(100)->Arg(1024)->Arg(10 * 1024)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);

// Appends the low 16 bits, low byte first as the zip format requires: 0x5821 becomes 0x21, 0x58.
void Put16(std::string& s, uint32_t v) {
  s.append({static_cast<char>(v), static_cast<char>(v >> 8)});
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// One deflated entry "page.txt" holding the text.
const std::string& ZipWithText() {
  static const std::string zip = [] {
    const std::string& text = SqlText();
    const std::string data = ZlibRaw(text, 6);
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    const std::string name = "page.txt";
    std::string z;
    // These 26 bytes have the same layout in the local header and in the central directory record,
    // so one lambda writes both. The CRC and the second size describe the uncompressed text, the
    // first size the deflated data.
    auto fields = [&](std::string& s) {
      Put16(s, 20), Put16(s, 0), Put16(s, 8), Put16(s, 0), Put16(s, 0x5821);
      Put32(s, crc), Put32(s, static_cast<uint32_t>(data.size())),
          Put32(s, static_cast<uint32_t>(text.size()));
      Put16(s, static_cast<uint32_t>(name.size())), Put16(s, 0);
    };
    Put32(z, 0x04034b50);
    fields(z);
    z += name + data;
    // Offset of the central directory, taken before its signature is appended: 4 + 26 + 8 +
    // data.size().
    const uint32_t cd = static_cast<uint32_t>(z.size());
    Put32(z, 0x02014b50);
    Put16(z, 20);
    fields(z);
    // The last zero is the offset of the entry's local header, which is right because the archive
    // begins with it.
    Put16(z, 0), Put16(z, 0), Put16(z, 0), Put32(z, 0), Put32(z, 0);
    z += name;
    const uint32_t cd_size = static_cast<uint32_t>(z.size()) - cd;
    Put32(z, 0x06054b50);
    Put16(z, 0), Put16(z, 0), Put16(z, 1), Put16(z, 1), Put32(z, cd_size), Put32(z, cd), Put16(z, 0);
    return z;
  }();
  return zip;
}

void BM_ZipExtractToMemory(benchmark::State& state) {
  const std::string& zip = ZipWithText();
  // Opening and closing stay outside the timing loop. The archive string is static, so its bytes
  // outlive the handle.
  ZipHandle* h = OpenZipArchive(zip.data(), zip.size(), kZipSourceMemory);
  std::string out(SqlText().size() + 1, '\0');
  for (auto _ : state) {
    if (ExtractZipEntry(h, 0, out.data(), out.size(), kZipTargetMemory) != kZipOk)
      state.SkipWithError("extract");
    benchmark::DoNotOptimize(out.data());
  }
  CloseZipArchive(h);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SqlText().size()));
}
BENCHMARK(BM_ZipExtractToMemory)->Unit(benchmark::kMillisecond);

void BM_ZlibInflateDirect(benchmark::State& state) {
  const std::string data = ZlibRaw(SqlText(), 6);
  std::string out(SqlText().size(), '\0');
  for (auto _ : state) {
    // Zeroing the struct selects zlib's default allocators and gives inflateInit2 a defined
    // next_in, which it requires.
    z_stream zs{};
    inflateInit2(&zs, -MAX_WBITS);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    inflate(&zs, Z_FINISH);
    // The checksum over the inflated bytes is inside the loop, so this baseline measures inflating
    // plus CRC-32, not inflating alone.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(zs.total_out));
    benchmark::DoNotOptimize(crc);
    inflateEnd(&zs);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SqlText().size()));
}
BENCHMARK(BM_ZlibInflateDirect)->Unit(benchmark::kMillisecond);

}  // namespace
