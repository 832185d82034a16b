// Cost of the decimal type's common operations beside the same operations on
// double, in one run; add and multiply also beside a 128-bit fixed-point integer
// (four decimals, the product rounded back half away from zero), with the ratio.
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

using Fixed = __int128;
constexpr Fixed kScale = 10000;

std::vector<Fixed> Fixeds() {
  std::vector<Fixed> v;
  for (const char* t : kTexts) v.push_back(static_cast<Fixed>(std::llround(std::atof(t) * 10000.0)));
  return v;
}

Fixed FixedMultiply(Fixed a, Fixed b) {
  const Fixed p = a * b;
  return (p + (p < 0 ? -kScale / 2 : kScale / 2)) / kScale;
}

// i and j walk the inputs in the same order for both sides.
void BM_DecimalAddVsInt128(benchmark::State& state) {
  const auto d = Decimals();
  const auto f = Fixeds();
  size_t i = 0, j = 0;
  qvbench::CompareWithReference(
      state, 1000,
      [&] {
        decimal r = d[i % kCount] + d[(i + 3) % kCount];
        benchmark::DoNotOptimize(r);
        ++i;
      },
      [&] {
        Fixed r = f[j % kCount] + f[(j + 3) % kCount];
        benchmark::DoNotOptimize(r);
        ++j;
      });
}
BENCHMARK(BM_DecimalAddVsInt128);

void BM_DecimalMultiplyVsInt128(benchmark::State& state) {
  const auto d = Decimals();
  const auto f = Fixeds();
  size_t i = 0, j = 0;
  qvbench::CompareWithReference(
      state, 1000,
      [&] {
        decimal r = d[i % kCount] * d[(i + 3) % kCount];
        benchmark::DoNotOptimize(r);
        ++i;
      },
      [&] {
        Fixed r = FixedMultiply(f[j % kCount], f[(j + 3) % kCount]);
        benchmark::DoNotOptimize(r);
        ++j;
      });
}
BENCHMARK(BM_DecimalMultiplyVsInt128);

}  // namespace
