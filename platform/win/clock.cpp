#include "platform/win/clock.h"

#include <atomic>
#include <chrono>
#include <map>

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

SystemClock g_system;
std::atomic<Clock*> g_clock{&g_system};

std::mutex g_listenersMu;
std::map<int, std::function<void()>> g_listeners;
int g_nextListener = 1;

void NotifyListeners() {
  std::map<int, std::function<void()>> copy;
  {
    std::lock_guard<std::mutex> lk(g_listenersMu);
    copy = g_listeners;
  }
  for (auto& [id, fn] : copy) fn();
}

}  // namespace

Clock& GetClock() { return *g_clock.load(); }

Clock* SetClock(Clock* clock) {
  Clock* previous = g_clock.exchange(clock ? clock : &g_system);
  // Waiters computed their deadlines on the old clock.
  NotifyListeners();
  return previous == &g_system ? nullptr : previous;
}

int AddClockListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> lk(g_listenersMu);
  int id = g_nextListener++;
  g_listeners[id] = std::move(listener);
  return id;
}

void RemoveClockListener(int id) {
  std::lock_guard<std::mutex> lk(g_listenersMu);
  g_listeners.erase(id);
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
  if (&GetClock() == this) NotifyListeners();
}

void FakeClock::SetUnixTimeMs(std::int64_t ms) {
  std::lock_guard<std::mutex> lk(mu_);
  unix_ = ms;
}

}  // namespace win
