// The portable SHA-1 block function (what runs on processors without SHA extensions)
// against OpenSSL on the same terms: OpenSSL's SHA extension path is masked off, so the
// reference is its best code for such a processor (AVX2/SSSE3 where there). The mask
// must be in the environment before libcrypto initialises, so the program starts itself
// again with it.
#include <benchmark/benchmark.h>
#include <openssl/sha.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "bench/bench_ratio.h"
#include "db/support/sha1.h"

namespace {

// Bit 29 of CPUID leaf 7 EBX: the SHA extensions.
constexpr char kNoShaExtensions[] = ":~0x20000000";

void BM_Sha1PortableVsOpenSSL(benchmark::State& state) {
  std::vector<uint8_t> in(1 << 20);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 131 + 7);
  uint8_t digest[20];
  uint32_t st[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 4,
      [&] { sha1_internal::BlocksWithoutExtensions(st, in.data(), in.size() / 64), benchmark::DoNotOptimize(st); },
      [&] { SHA1(in.data(), in.size(), digest), benchmark::DoNotOptimize(digest); });
}
BENCHMARK(BM_Sha1PortableVsOpenSSL);

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("OPENSSL_ia32cap")) {
    setenv("OPENSSL_ia32cap", kNoShaExtensions, 1);
    execv("/proc/self/exe", argv);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
