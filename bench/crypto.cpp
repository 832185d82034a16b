// Throughput of the own MD5, SHA-1 and RC4 over 1 MiB, beside OpenSSL's
// implementations of the same algorithms as a reference; the *VsOpenSSL runs
// alternate the two and give the speed ratio (own speed / OpenSSL's).
#include <benchmark/benchmark.h>
#include <openssl/md5.h>
#include <openssl/rc4.h>
#include <openssl/sha.h>

#include <cstdint>
#include <vector>

#include "bench/bench_ratio.h"
#include "db/support/md5.h"
#include "db/support/rc4.h"
#include "db/support/sha1.h"

namespace {

// Runs each algorithm over the same 1 MiB of input, first alone with a bytes-per-second figure,
// then own and OpenSSL code against each other in one benchmark. Input() supplies the shared
// buffer: the hash runs read it directly, the cipher runs copy it because they encrypt in place.
// Hash contexts are set up anew inside the timed work, while RC4 keys are scheduled before it, so
// key setup stays out of the figures.
constexpr size_t kSize = 1 << 20;

// The lambda fills the buffer once, on the first call; later calls return the same vector. Callers
// fetch it before their timing loop, so filling is not measured. Byte i is (i * 131 + 7) mod 256:
// i = 2 gives 269, stored as 13.
const std::vector<uint8_t>& Input() {
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> d(kSize);
    for (size_t i = 0; i < d.size(); ++i) d[i] = static_cast<uint8_t>(i * 131 + 7);
    return d;
  }();
  return data;
}

const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void BM_Md5(benchmark::State& state) {
  const auto& in = Input();
  uint8_t digest[16];
  for (auto _ : state) {
    Md5Context ctx;
    Md5Init(ctx);
    Md5Update(ctx, in.data(), in.size());
    // Md5Final takes the digest first and the context second, the reverse of Sha1Final.
    Md5Final(digest, ctx);
    // Makes the digest count as used; otherwise the compiler could drop hashing whose result
    // nobody reads.
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_Md5_OpenSSL(benchmark::State& state) {
  const auto& in = Input();
  uint8_t digest[16];
  for (auto _ : state) {
    MD5(in.data(), in.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_Sha1(benchmark::State& state) {
  const auto& in = Input();
  uint8_t digest[20];
  for (auto _ : state) {
    Sha1Context ctx;
    Sha1Init(ctx);
    Sha1Update(ctx, in.data(), in.size());
    Sha1Final(ctx, digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_Sha1_OpenSSL(benchmark::State& state) {
  const auto& in = Input();
  uint8_t digest[20];
  for (auto _ : state) {
    SHA1(in.data(), in.size(), digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_Rc4(benchmark::State& state) {
  // A private copy, since the shared input is const and the cipher overwrites its buffer. Each
  // iteration encrypts what the previous one left, and st carries the keystream on.
  std::vector<uint8_t> buf = Input();
  Rc4State st;
  Rc4Init(st, kKey, sizeof kKey);
  for (auto _ : state) {
    Rc4Crypt(st, buf.data(), buf.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_Rc4_OpenSSL(benchmark::State& state) {
  std::vector<uint8_t> buf = Input();
  RC4_KEY key;
  RC4_set_key(&key, sizeof kKey, kKey);
  for (auto _ : state) {
    RC4(&key, buf.size(), buf.data(), buf.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void OwnSha1(const std::vector<uint8_t>& in, uint8_t digest[20]) {
  Sha1Context ctx;
  Sha1Init(ctx);
  Sha1Update(ctx, in.data(), in.size());
  Sha1Final(ctx, digest);
}

void BM_Sha1VsOpenSSL(benchmark::State& state) {
  const auto& in = Input();
  uint8_t digest[20];
  // The own code goes first and the reference second; swapping the lambdas would invert the ratio.
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 4, [&] { OwnSha1(in, digest), benchmark::DoNotOptimize(digest); },
      [&] { SHA1(in.data(), in.size(), digest), benchmark::DoNotOptimize(digest); });
}

void BM_Md5VsOpenSSL(benchmark::State& state) {
  const auto& in = Input();
  uint8_t digest[16];
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 4,
      [&] {
        Md5Context ctx;
        Md5Init(ctx);
        Md5Update(ctx, in.data(), in.size());
        Md5Final(digest, ctx);
        benchmark::DoNotOptimize(digest);
      },
      [&] { MD5(in.data(), in.size(), digest), benchmark::DoNotOptimize(digest); });
}

// Each side has its own buffer and key state, both starting from the same bytes and key, so
// neither call advances the other's keystream.
void BM_Rc4VsOpenSSL(benchmark::State& state) {
  std::vector<uint8_t> own = Input(), ref = Input();
  Rc4State st;
  Rc4Init(st, kKey, sizeof kKey);
  RC4_KEY key;
  RC4_set_key(&key, sizeof kKey, kKey);
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 4, [&] { Rc4Crypt(st, own.data(), own.size()), benchmark::ClobberMemory(); },
      [&] { RC4(&key, ref.size(), ref.data(), ref.data()), benchmark::ClobberMemory(); });
}

}  // namespace

BENCHMARK(BM_Md5);
BENCHMARK(BM_Md5_OpenSSL);
BENCHMARK(BM_Sha1);
BENCHMARK(BM_Sha1_OpenSSL);
BENCHMARK(BM_Rc4);
BENCHMARK(BM_Rc4_OpenSSL);
BENCHMARK(BM_Sha1VsOpenSSL);
BENCHMARK(BM_Md5VsOpenSSL);
BENCHMARK(BM_Rc4VsOpenSSL);
