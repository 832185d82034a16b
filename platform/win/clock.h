#pragma once
// The one clock that everything waiting or timing out reads. Tests install a
// FakeClock and move time by hand; waiters are woken when it moves.
#include <cstdint>
#include <functional>
#include <mutex>

namespace win {

class Clock {
public:
  virtual ~Clock() = default;
  // Monotonic milliseconds (timers, time-outs).
  virtual std::int64_t NowMs() const = 0;
  // Wall time, milliseconds since 1970-01-01 UTC (dates shown to the user).
  virtual std::int64_t UnixTimeMs() const = 0;
  // False for a clock that moves only when told (waiters then need no time-out:
  // they are woken through the clock listeners).
  virtual bool Runs() const = 0;
};

// The current clock: the system clock unless a test installed another.
Clock& GetClock();
// Installs a clock (null: the system clock again); returns the previous one.
Clock* SetClock(Clock* clock);

// Called, on the thread that moved it, each time a non-running clock moves.
int AddClockListener(std::function<void()> listener);
void RemoveClockListener(int id);

class FakeClock : public Clock {
public:
  explicit FakeClock(std::int64_t nowMs = 1'000'000, std::int64_t unixTimeMs = 1'700'000'000'000);
  std::int64_t NowMs() const override;
  std::int64_t UnixTimeMs() const override;
  bool Runs() const override { return false; }
  void Advance(std::int64_t ms);
  void SetUnixTimeMs(std::int64_t ms);

private:
  mutable std::mutex mu_;
  std::int64_t now_;
  std::int64_t unix_;
};

// Blocks the calling thread until the clock has moved on by `ms`: a running clock
// sleeps, a clock moved by hand is waited on until someone moves it far enough.
void SleepOnClock(std::int64_t ms);

// Installs a clock for the life of the object.
class ScopedClock {
public:
  explicit ScopedClock(Clock* clock) : previous_(SetClock(clock)) {}
  ~ScopedClock() { SetClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

private:
  Clock* previous_;
};

}  // namespace win
