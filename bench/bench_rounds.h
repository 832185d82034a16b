#pragma once
// A case's fixed number of rounds, or one in the test command's smoke pass
// (QV_BENCH_SMOKE set, bench/checks/bench_runs.sh): the pass checks that the case runs
// to its end, and a fixed count would override its shortest form.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qvbench {

inline benchmark::IterationCount Rounds(benchmark::IterationCount n) {
  static const bool smoke = std::getenv("QV_BENCH_SMOKE") != nullptr;
  return smoke ? 1 : n;
}

}  // namespace qvbench
