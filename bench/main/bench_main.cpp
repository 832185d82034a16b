// The main of the benchmark programs: Google Benchmark's own, then what the programs
// hold for their run is undone while everything it leans on still exists.
#include <benchmark/benchmark.h>

#include "bench/bench_end.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  qvbench::RunBenchEnd();
  return 0;
}
