#pragma once
// A step for a modal window that the next call opens: posted before that call, it runs
// once the active window is the one of that registry name. Work before the window opens
// may pump messages (a list filled, a progress window), so the step looks again on each
// turn of the message loop, for up to `waitMs` of real time. A window manager under load
// may never activate the window: after a few seconds an open window of that name will do.
// When the window never comes, the step fails and closes whatever window is active, and
// a window of the name that opens late is closed too, so the modal loop that waits for it
// ends and the test fails instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "app/core/gui_task.h"
#include "app/framework/cool_window.h"
#include "app/registry/open_windows.h"
#include "app/registry/window_registry.h"
#include "platform/win/win.h"

namespace qvtest {

inline htmlayout::CCoolWindow* ActiveCoolWindow() {
  return reinterpret_cast<htmlayout::CCoolWindow*>(
      win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
}

namespace when_window_detail {
// How long after giving up a late window of the name is still looked for, to be closed:
// its modal loop would otherwise wait for ever.
inline constexpr std::chrono::seconds kLateWindow{120};

inline void CloseWhenLate(std::string name, std::chrono::steady_clock::time_point until);

inline void Look(std::string name, std::function<void(htmlayout::CCoolWindow*)> act,
                 std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point until) {
  PostGuiTask([name = std::move(name), act = std::move(act), since, until]() mutable {
    htmlayout::CCoolWindow* w = ActiveCoolWindow();
    if (w && GetWindowRegistryName(w) == name) return act(w);
    const auto now = std::chrono::steady_clock::now();
    if (now - since > std::chrono::seconds(5))
      if (htmlayout::CCoolWindow* open = FindOpenWindowByName(name.c_str())) return act(open);
    if (now < until) return Look(std::move(name), std::move(act), since, until);
    ADD_FAILURE() << name << " did not open";
    if (w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    CloseWhenLate(std::move(name), now + kLateWindow);
  });
}

inline void CloseWhenLate(std::string name, std::chrono::steady_clock::time_point until) {
  PostGuiTask([name = std::move(name), until]() mutable {
    if (htmlayout::CCoolWindow* late = FindOpenWindowByName(name.c_str()))
      return void(win::PostMessageW(late->hwnd(), win::WM_CLOSE, 0, 0));
    if (std::chrono::steady_clock::now() < until) CloseWhenLate(std::move(name), until);
  });
}
}  // namespace when_window_detail

inline void WhenWindowOpens(std::string name, std::function<void(htmlayout::CCoolWindow*)> act, int waitMs = 60000) {
  const auto now = std::chrono::steady_clock::now();
  when_window_detail::Look(std::move(name), std::move(act), now, now + std::chrono::milliseconds(waitMs));
}

}  // namespace qvtest
