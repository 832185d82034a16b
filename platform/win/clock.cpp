/*
 * Supplies the current clock, either the system's or an installed one, and runs registered
 * listeners when the clock is swapped or the installed fake one advances. SleepOnClock uses both
 * parts: on a running clock it really sleeps, otherwise it waits on a condition variable that its
 * own listener signals.
 */
#include "platform/win/clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <thread>

namespace win {
namespace {

class SystemClock : public Clock {
public:
  std::int64_t NowMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  std::int64_t UnixTimeMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
  bool Runs() const override { return true; }
};

// Function-local statics: other modules may reach the clock during static initialisation.
SystemClock& System() {
  static SystemClock clock;
  return clock;
}
std::atomic<Clock*> g_clock{nullptr};  // null: the system clock

struct Listeners {
  std::mutex mu;
  std::map<int, std::function<void()>> map;
  int next = 1;
};
Listeners& L() {
  static Listeners l;
  return l;
}

void NotifyListeners() {
  std::map<int, std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> lk(L().mu);
    copy = L().map;
  }
  // Runs on a copy without the lock, so a listener may add or remove listeners without
  // deadlocking.
  for (auto& [id, fn] : copy) fn();
}

}  // namespace

Clock& GetClock() {
  Clock* c = g_clock.load();
  return c ? *c : System();
}

Clock* SetClock(Clock* clock) {
  Clock* previous = g_clock.exchange(clock);
  // Waiters computed their deadlines on the old clock.
  NotifyListeners();
  return previous;
}

int AddClockListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> lk(L().mu);
  int id = L().next++;
  L().map[id] = std::move(listener);
  return id;
}

void RemoveClockListener(int id) {
  std::lock_guard<std::mutex> lk(L().mu);
  L().map.erase(id);
}

FakeClock::FakeClock(std::int64_t nowMs, std::int64_t unixTimeMs) : now_(nowMs), unix_(unixTimeMs) {}

std::int64_t FakeClock::NowMs() const {
  std::lock_guard<std::mutex> lk(mu_);
  return now_;
}

std::int64_t FakeClock::UnixTimeMs() const {
  std::lock_guard<std::mutex> lk(mu_);
  return unix_;
}

void FakeClock::Advance(std::int64_t ms) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    now_ += ms;
    unix_ += ms;
  }
  // Must come after mu_ is released: the window system's listener takes its own lock, and a thread
  // holding that lock may be waiting for mu_ in NowMs.
  if (&GetClock() == this) NotifyListeners();
}

void FakeClock::SetUnixTimeMs(std::int64_t ms) {
  std::lock_guard<std::mutex> lk(mu_);
  // Deadlines use NowMs, so a change of wall time wakes nobody.
  unix_ = ms;
}

void SleepOnClock(std::int64_t ms) {
  if (ms <= 0) return;
  Clock& clock = GetClock();
  if (clock.Runs()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  // From 1,000,000 with ms 50 the target is 1,000,050; advances of 20 and 30 together reach it.
  const std::int64_t until = clock.NowMs() + ms;
  std::mutex mu;
  std::condition_variable moved;
  const int id = AddClockListener([&] {
    // Taking the mutex keeps the signal from falling between the waiter's check and its sleep.
    std::lock_guard<std::mutex> lk(mu);
    moved.notify_all();
  });
  {
    std::unique_lock<std::mutex> lk(mu);
    // A clock swapped for a running one mid-wait ends the wait on its next check.
    moved.wait(lk, [&] { return !GetClock().Runs() ? GetClock().NowMs() >= until : true; });
  }
  RemoveClockListener(id);
}

}  // namespace win
