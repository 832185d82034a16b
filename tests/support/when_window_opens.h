#pragma once
// A step for a modal window that the next call opens: armed before that call, it runs
// once the active window is the one of that registry name. Work before the window opens
// may pump messages (a list filled, a progress window), so the step looks again on each
// turn of whatever loop runs, for up to `waitMs` of real time. A window manager under
// load may be slow to activate the window: after a few seconds an open window of that
// name will do. When the window never comes, the step fails and closes whatever window
// is active, and a window of the name that opens late is closed too (until the next case
// has ended, or a new step for that name is armed: a late window's modal loop would
// otherwise wait for ever), so the modal loop that waits for it ends and the test fails
// instead of hanging. A step still waiting when its case ends fails then, and never
// runs (what it holds belongs to the case).
//
// On a running clock the step looks again from a thread timer, never by posting itself
// again as a task: a drain runs the tasks posted while it drains, so a task that posts
// itself holds the loop inside the drain, and the click, the window manager's answer
// or the view's report that would open or activate the window is never read.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/registry/open_windows.h"
#include "app/registry/window_registry.h"
#include "platform/win/clock.h"
#include "platform/win/win.h"

namespace qvtest {

inline htmlayout::CCoolWindow* ActiveCoolWindow() {
  return reinterpret_cast<htmlayout::CCoolWindow*>(
      win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
}

namespace when_window_detail {

using Clock = std::chrono::steady_clock;

// How often a waiting step looks (not a wait: it runs on every turn of the loop that
// comes after it).
inline constexpr unsigned kLookEveryMs = 15;

struct Watch {
  std::string name;
  std::function<void(htmlayout::CCoolWindow*)> act;
  Clock::time_point since, until;
  unsigned long generation = 0;  // of its name: a newer step of the name ends a late close
  bool late = false;             // given up: only closes a late window of the name
  unsigned long lateAt = 0;      // the cases ended when it gave up
};

struct Watches {
  std::map<unsigned long, std::shared_ptr<Watch>> armed;  // by serial
  std::map<std::string, unsigned long> generation;        // the newest step of each name
  std::map<win::UINT_PTR, std::shared_ptr<Watch>> timers;
  unsigned long serial = 0;
  unsigned long casesEnded = 0;
};

inline Watches& All() {
  static Watches w;
  return w;
}

inline void Schedule(std::shared_ptr<Watch> w);

inline void GiveUp(const std::shared_ptr<Watch>& w, bool closeActive) {
  for (auto it = All().armed.begin(); it != All().armed.end(); ++it)
    if (it->second == w) {
      All().armed.erase(it);
      break;
    }
  w->act = nullptr;
  w->late = true;
  w->lateAt = All().casesEnded;
  if (closeActive)
    if (htmlayout::CCoolWindow* a = ActiveCoolWindow()) win::PostMessageW(a->hwnd(), win::WM_CLOSE, 0, 0);
}

// One look: true when the step is done with (it acted, was given up or superseded).
inline bool LookOnce(const std::shared_ptr<Watch>& w) {
  if (w->late) {
    if (All().generation[w->name] != w->generation) return true;  // a newer step of the name
    if (All().casesEnded > w->lateAt + 1) return true;               // the next case has ended
    // (as a task, on a clock that stands still, it would hold the drain: there it ends)
    if (!win::GetClock().Runs() && Clock::now() > w->until + std::chrono::seconds(120)) return true;
    if (htmlayout::CCoolWindow* late = FindOpenWindowByName(w->name.c_str()))
      win::PostMessageW(late->hwnd(), win::WM_CLOSE, 0, 0);
    return false;
  }
  if (!w->act) return true;  // ended with its case
  htmlayout::CCoolWindow* a = ActiveCoolWindow();
  htmlayout::CCoolWindow* found = a && GetWindowRegistryName(a) == w->name ? a : nullptr;
  const auto now = Clock::now();
  if (!found && now - w->since > std::chrono::seconds(5)) found = FindOpenWindowByName(w->name.c_str());
  if (found) {
    auto act = std::move(w->act);
    w->act = nullptr;
    for (auto it = All().armed.begin(); it != All().armed.end(); ++it)
      if (it->second == w) {
        All().armed.erase(it);
        break;
      }
    act(found);
    return true;
  }
  if (now < w->until) return false;
  ADD_FAILURE() << w->name << " did not open";
  GiveUp(w, true);
  return false;
}

inline void OnTimer(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
  win::KillTimer(nullptr, id);
  auto it = All().timers.find(id);
  if (it == All().timers.end()) return;
  std::shared_ptr<Watch> w = std::move(it->second);
  All().timers.erase(it);
  if (!LookOnce(w)) Schedule(std::move(w));
}

inline void Schedule(std::shared_ptr<Watch> w) {
  // A test's own clock that stands still fires no timer: there the step is a task again
  // (nothing there waits on the window system).
  if (win::GetClock().Runs()) {
    const win::UINT_PTR id = win::SetTimer(nullptr, 0, kLookEveryMs, &OnTimer);
    if (id) {
      All().timers[id] = std::move(w);
      return;
    }
  }
  PostGuiTask([w = std::move(w)]() mutable {
    if (!LookOnce(w)) Schedule(std::move(w));
  });
}

// The steps of the case that ended: they never run; one still waiting fails (when asked)
// and closes its window should it open late.
inline void EndCase(bool failWaiting) {
  auto armed = std::move(All().armed);
  All().armed.clear();
  for (auto& [serial, w] : armed) {
    if (failWaiting && w->act) ADD_FAILURE() << w->name << " did not open before the case ended";
    GiveUp(w, false);
  }
}

class CaseEnd : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    EndCase(false);
    ++All().casesEnded;
  }
};

inline const bool kCaseEndListened = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CaseEnd);
  return true;
}();

}  // namespace when_window_detail

inline void WhenWindowOpens(std::string name, std::function<void(htmlayout::CCoolWindow*)> act, int waitMs = 60000) {
  using namespace when_window_detail;
  (void)kCaseEndListened;
  auto w = std::make_shared<Watch>();
  w->since = Clock::now();
  w->until = w->since + std::chrono::milliseconds(waitMs);
  w->generation = ++All().generation[name];
  w->name = std::move(name);
  w->act = std::move(act);
  All().armed[++All().serial] = w;
  // the first look as a task, as before: a window the next call opens at once is found
  // by the first drain of its modal loop
  PostGuiTask([w]() mutable {
    if (!LookOnce(w)) Schedule(std::move(w));
  });
}

// At the end of a case's body (a fixture's TearDown): a step still waiting fails, since
// the window it waits for can no longer come from this case.
inline void EndWindowWatches() { when_window_detail::EndCase(true); }

}  // namespace qvtest
