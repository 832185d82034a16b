#pragma once
// Times an own implementation and its reference in alternating batches within one
// benchmark, so that both see the same machine load, and reports the ratio.
//
// Counters: own_ns and ref_ns per call of each, and
//   time_ratio  = own time / reference time   (goals of the form "at most N x")
//   speed_ratio = reference time / own time   (goals of the form "at least N x")
//
// The wall clock counts by default. Work that never waits (arithmetic, hashing)
// may count ThreadCpuClock instead: on a loaded machine the wall time of a batch
// is mostly the time the thread waited for a processor, which neither side caused.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace qvbench {

// The calling thread's CPU time, as a std::chrono clock.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;
  static time_point now() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<rep>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};

// The counters above from the summed times of `calls` calls of each.
template <typename Duration>
void SetRatioCounters(benchmark::State& state, Duration ownTime, Duration refTime, int64_t calls) {
  const double o = std::chrono::duration<double, std::nano>(ownTime).count();
  const double r = std::chrono::duration<double, std::nano>(refTime).count();
  if (calls == 0 || o <= 0 || r <= 0) return;
  state.counters["own_ns"] = o / static_cast<double>(calls);
  state.counters["ref_ns"] = r / static_cast<double>(calls);
  state.counters["time_ratio"] = o / r;
  state.counters["speed_ratio"] = r / o;
}

// cpu_ratio = own / reference on the calling thread's CPU, with own_cpu_ns and
// ref_cpu_ns per call: a reference of a few statements moves the ratio on a busy
// machine by more than a change of the own side does, so each side is shown too.
template <typename Duration>
void SetCpuCounters(benchmark::State& state, Duration ownCpu, Duration refCpu, int64_t calls) {
  const double o = std::chrono::duration<double, std::nano>(ownCpu).count();
  const double r = std::chrono::duration<double, std::nano>(refCpu).count();
  if (calls == 0 || r <= 0) return;
  state.counters["cpu_ratio"] = o / r;
  state.counters["own_cpu_ns"] = o / static_cast<double>(calls);
  state.counters["ref_cpu_ns"] = r / static_cast<double>(calls);
}

template <typename Clock = std::chrono::steady_clock, typename Own, typename Ref>
void CompareWithReference(benchmark::State& state, int batch, Own&& own, Ref&& ref) {
  typename Clock::duration ownTime{}, refTime{};
  int64_t calls = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < batch; ++i) own();
    auto t1 = Clock::now();
    for (int i = 0; i < batch; ++i) ref();
    auto t2 = Clock::now();
    ownTime += t1 - t0;
    refTime += t2 - t1;
    calls += batch;
  }
  SetRatioCounters(state, ownTime, refTime, calls);
}

// The same with `check` called after each call of own, outside both times: what
// proves the call did its work (a page's rows counted) is no part of that work.
template <typename Clock = std::chrono::steady_clock, typename Own, typename Ref, typename Check>
void CompareWithReferenceAndCheck(benchmark::State& state, int batch, Own&& own, Ref&& ref, Check&& check) {
  typename Clock::duration ownTime{}, refTime{};
  int64_t calls = 0;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) {
      const auto t0 = Clock::now();
      own();
      ownTime += Clock::now() - t0;
      check();
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < batch; ++i) ref();
    refTime += Clock::now() - t1;
    calls += batch;
  }
  SetRatioCounters(state, ownTime, refTime, calls);
}

// The same, one call each per round, for work that changes what it is measured on:
// `reset` puts it back after each call, outside both times.
template <typename Clock = std::chrono::steady_clock, typename Own, typename Ref, typename Reset>
void CompareWithReferenceAndReset(benchmark::State& state, Own&& own, Ref&& ref, Reset&& reset) {
  typename Clock::duration ownTime{}, refTime{};
  int64_t calls = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    own();
    ownTime += Clock::now() - t0;
    reset();
    t0 = Clock::now();
    ref();
    refTime += Clock::now() - t0;
    reset();
    ++calls;
  }
  SetRatioCounters(state, ownTime, refTime, calls);
}

// One call of each per round, timed on the wall clock (time_ratio) and on the calling
// thread's CPU (cpu_ratio, for a reference whose server works on other threads);
// `between` runs after own, outside both clocks, to put back what own changed.
template <typename Own, typename Ref, typename Between>
void CompareOnBothClocks(benchmark::State& state, Own&& own, Ref&& ref, Between&& between) {
  using Wall = std::chrono::steady_clock;
  Wall::duration ownTime{}, refTime{};
  ThreadCpuClock::duration ownCpu{}, refCpu{};
  int64_t calls = 0;
  for (auto _ : state) {
    auto t0 = Wall::now();
    auto c0 = ThreadCpuClock::now();
    own();
    ownTime += Wall::now() - t0;
    ownCpu += ThreadCpuClock::now() - c0;
    state.PauseTiming();
    between();
    state.ResumeTiming();
    t0 = Wall::now();
    c0 = ThreadCpuClock::now();
    ref();
    refTime += Wall::now() - t0;
    refCpu += ThreadCpuClock::now() - c0;
    ++calls;
  }
  SetRatioCounters(state, ownTime, refTime, calls);
  SetCpuCounters(state, ownCpu, refCpu, calls);
}

// For a case whose one iteration is long and noisy (a fetch of 100,000 rows over a
// socket): run it `reps` times and report min, median and max of the time and of every
// counter (the ratios included) beside the runs, so that no single slow run decides.
inline benchmark::internal::Benchmark* MinMedianMax(benchmark::internal::Benchmark* b, int reps) {
  return b->Repetitions(reps)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace qvbench
