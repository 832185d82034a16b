// Cost of the decimal type's common operations beside the same operations on
// double, in one run; add and multiply of everyday money values (two to four
// decimals, under 10^9) also beside a 128-bit fixed-point integer doing the same
// work (four decimals; the product keeps its eight, as the decimal's does), with
// the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "db/decimal.h"

namespace {

const char* const kTexts[] = {"12.50", "1999.99", "0.3333", "-45.125", "100", "7.0001", "123456.78", "0.05"};
constexpr size_t kCount = sizeof(kTexts) / sizeof(kTexts[0]);

std::vector<decimal> Decimals() {
  std::vector<decimal> v;
  for (const char* t : kTexts) v.emplace_back(t);
  return v;
}

std::vector<double> Doubles() {
  std::vector<double> v;
  for (const char* t : kTexts) v.push_back(std::atof(t));
  return v;
}

void BM_DecimalAdd(benchmark::State& state) {
  auto v = Decimals();
  size_t i = 0;
  for (auto _ : state) {
    decimal r = v[i % kCount] + v[(i + 3) % kCount];
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_DecimalAdd);

void BM_DoubleAdd(benchmark::State& state) {
  auto v = Doubles();
  size_t i = 0;
  for (auto _ : state) {
    double r = v[i % kCount] + v[(i + 3) % kCount];
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_DoubleAdd);

void BM_DecimalMultiply(benchmark::State& state) {
  auto v = Decimals();
  size_t i = 0;
  for (auto _ : state) {
    decimal r = v[i % kCount] * v[(i + 3) % kCount];
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_DecimalMultiply);

void BM_DoubleMultiply(benchmark::State& state) {
  auto v = Doubles();
  size_t i = 0;
  for (auto _ : state) {
    double r = v[i % kCount] * v[(i + 3) % kCount];
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_DoubleMultiply);

void BM_DecimalDivide(benchmark::State& state) {
  auto v = Decimals();
  size_t i = 0;
  for (auto _ : state) {
    decimal r = v[i % kCount] / v[(i + 3) % kCount];
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_DecimalDivide);

void BM_DoubleDivide(benchmark::State& state) {
  auto v = Doubles();
  size_t i = 0;
  for (auto _ : state) {
    double r = v[i % kCount] / v[(i + 3) % kCount];
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_DoubleDivide);

void BM_DecimalParse(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    decimal r(kTexts[i % kCount]);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_DecimalParse);

void BM_DoubleParse(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    double r = std::strtod(kTexts[i % kCount], nullptr);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}
BENCHMARK(BM_DoubleParse);

void BM_DecimalToString2(benchmark::State& state) {
  auto v = Decimals();
  size_t i = 0;
  for (auto _ : state) {
    std::string s = v[i % kCount].ToString(2);
    benchmark::DoNotOptimize(s);
    ++i;
  }
}
BENCHMARK(BM_DecimalToString2);

void BM_DoubleToString2(benchmark::State& state) {
  auto v = Doubles();
  size_t i = 0;
  for (auto _ : state) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%.2f", v[i % kCount]);
    std::string s(buf, static_cast<size_t>(n));
    benchmark::DoNotOptimize(s);
    ++i;
  }
}
BENCHMARK(BM_DoubleToString2);

// Everyday money values: two to four decimals, under 10^9, both signs.
const char* const kMoney[] = {"12.50",   "1999.99",    "0.3333",    "-45.125", "100.00",  "7.0001",
                              "123456.78", "0.05",     "999999999.99", "-3.1416", "58.80", "-0.01",
                              "2500.000", "19.9900",   "-700.25",   "88888.8888"};
constexpr size_t kMoneyCount = sizeof(kMoney) / sizeof(kMoney[0]);
static_assert((kMoneyCount & (kMoneyCount - 1)) == 0, "the index is masked");

using Fixed = __int128;

std::vector<decimal> MoneyDecimals() {
  std::vector<decimal> v;
  for (const char* t : kMoney) v.emplace_back(t);
  return v;
}

// The same values at four decimals.
std::vector<Fixed> MoneyFixeds() {
  std::vector<Fixed> v;
  for (const char* t : kMoney) v.push_back(static_cast<Fixed>(std::llround(std::atof(t) * 10000.0)));
  return v;
}

// Operand pairs in the same order for both sides, and room for the results:
// each call of a side works through every pair.
struct MoneyPairs {
  static constexpr size_t kPairs = 1024;
  std::vector<decimal> da, db, dr;
  std::vector<Fixed> fa, fb, fr;
  MoneyPairs() : dr(kPairs), fr(kPairs) {
    const auto d = MoneyDecimals();
    const auto f = MoneyFixeds();
    for (size_t k = 0; k < kPairs; ++k) {
      const size_t i = k % kMoneyCount, j = (k * 7 + 5) % kMoneyCount;
      da.push_back(d[i]), db.push_back(d[j]), fa.push_back(f[i]), fb.push_back(f[j]);
    }
  }
};

void BM_DecimalAddVsInt128(benchmark::State& state) {
  MoneyPairs p;
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 20,
      [&] {
        for (size_t k = 0; k < MoneyPairs::kPairs; ++k) p.dr[k] = p.da[k] + p.db[k];
        benchmark::ClobberMemory();
      },
      [&] {
        for (size_t k = 0; k < MoneyPairs::kPairs; ++k) p.fr[k] = p.fa[k] + p.fb[k];
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_DecimalAddVsInt128);

// The decimal product keeps every digit (up to eight decimals here) and rounds
// nothing, so the fixed-point product stays at eight decimals as well.
void BM_DecimalMultiplyVsInt128(benchmark::State& state) {
  MoneyPairs p;
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 20,
      [&] {
        for (size_t k = 0; k < MoneyPairs::kPairs; ++k) p.dr[k] = p.da[k] * p.db[k];
        benchmark::ClobberMemory();
      },
      [&] {
        for (size_t k = 0; k < MoneyPairs::kPairs; ++k) p.fr[k] = p.fa[k] * p.fb[k];
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_DecimalMultiplyVsInt128);

}  // namespace
