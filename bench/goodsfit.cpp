// Editing one quantity of a 300-member pack: the shares recomputed, the row total
// and the footer, through the pack's member model, beside the same decimal
// arithmetic on bare arrays in the same run (time_ratio = model / bare).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "db/decimal.h"
#include "goods/common/fit_shares.h"

namespace {

constexpr int kMembers = 300;

std::vector<goods_common::FitMember> Members() {
  std::vector<goods_common::FitMember> ms(kMembers);
  for (int i = 0; i < kMembers; ++i) {
    ms[i].specId = i + 1;
    ms[i].price = decimal(std::to_string(5 + i % 17) + ".25");
    ms[i].quantity = decimal(1 + i % 3);
    ms[i].fixedPrice = i % 10 == 9;
    ms[i].packGrades = i % 4;
    ms[i].salesGrades = 1;
  }
  return ms;
}

void BM_EditOneQuantity(benchmark::State& state) {
  auto ms = Members();
  std::vector<decimal> price, qty, share;
  std::vector<bool> fixed;
  for (const auto& m : ms) {
    price.push_back(m.price);
    qty.push_back(m.quantity);
    share.push_back(m.weightRate);
    fixed.push_back(m.fixedPrice);
  }
  int step = 0;
  decimal sink;
  qvbench::CompareWithReference<qvbench::ThreadCpuClock>(
      state, 20,
      [&] {
        ms[150].quantity = decimal(1 + (++step & 3));
        goods_common::RecomputeFitShares(ms);
        sink += goods_common::FitRowTotal(ms[150]);
        auto t = goods_common::ComputeFitTotals(ms);
        benchmark::DoNotOptimize(t);
      },
      [&] {
        qty[150] = decimal(1 + (++step & 3));
        decimal base;
        int last = -1;
        for (int i = 0; i < kMembers; ++i)
          if (!fixed[i]) base += price[i] * qty[i], last = i;
        decimal sum;
        for (int i = 0; i < kMembers; ++i) {
          if (fixed[i]) continue;
          if (i == last) {
            share[i] = decimal((decimal(1) - sum).ToString(4));
          } else {
            share[i] = decimal((price[i] * qty[i] / base).ToString(4));
            sum += share[i];
          }
        }
        sink += qty[150] * price[150];
        decimal count, amount;
        int pack = 0, sales = 0;
        for (int i = 0; i < kMembers; ++i) {
          count += qty[i];
          amount += decimal((qty[i] * price[i]).ToString(4));
          pack += qty[i].Floor().ToInt() * (i % 4);
          sales += qty[i].Floor().ToInt();
        }
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(pack + sales);
      });
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_EditOneQuantity);

}  // namespace
