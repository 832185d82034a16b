#include "app/core/thread_timers.h"

#include "app/core/handler_guard.h"

namespace {
thread_local ThreadTimerMap* t_timers = nullptr;
}

void InitThreadTimers() {
  if (!t_timers) t_timers = new ThreadTimerMap;
}

void ReleaseThreadTimers() {
  if (!t_timers) return;
  for (auto& [id, f] : *t_timers) win::KillTimer(nullptr, id);
  delete t_timers;
  t_timers = nullptr;
}

ThreadTimerMap* GetThreadTimerMap() {
  return t_timers;
}

void OnceTimerProc(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  win::KillTimer(nullptr, id);
  if (!t_timers) return;
  auto it = t_timers->find(static_cast<win::UINT>(id));
  if (it == t_timers->end()) return;
  // The call may set or kill timers; it runs from a copy with its entry gone.
  std::function<void()> f = std::move(it->second);
  t_timers->erase(it);
  if (f) RunGuarded(nullptr, "timer", f);
}

void RepeatTimerProc(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  if (!t_timers) return;
  auto it = t_timers->find(static_cast<win::UINT>(id));
  if (it == t_timers->end()) return;
  std::function<void()> f = it->second;
  if (f) RunGuarded(nullptr, "timer", f);
}

static win::UINT StartTimer(win::UINT ms, std::function<void()> f, win::TIMERPROC proc) {
  if (!t_timers) return 0;
  win::UINT id = static_cast<win::UINT>(win::SetTimer(nullptr, 0, ms, proc));
  if (id == 0) return 0;
  (*t_timers)[id] = std::move(f);
  return id;
}

win::UINT SetTimeout(win::UINT delayMs, std::function<void()> f) {
  return StartTimer(delayMs, std::move(f), &OnceTimerProc);
}

win::UINT SetRepeatTimer(win::UINT periodMs, std::function<void()> f) {
  return StartTimer(periodMs, std::move(f), &RepeatTimerProc);
}

void KillThreadTimer(win::UINT& holder) {
  if (holder == 0) return;
  win::KillTimer(nullptr, holder);
  if (t_timers) t_timers->erase(holder);
  holder = 0;
}

win::UINT& ResetThreadTimer(win::UINT& holder, win::UINT id) {
  KillThreadTimer(holder);
  holder = id;
  return holder;
}

std::thread StartComThread(std::function<void()> f) {
  // The worker's copy lives in its closure, made before it starts: no handshake whose
  // notice could reach a condition the caller has already left and destroyed.
  return std::thread([own = std::move(f)] {
    own();  // an empty function raises std::bad_function_call, as a call of one does
  });
}
