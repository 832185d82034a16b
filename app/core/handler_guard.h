#pragma once
// The one guard around everything the framework calls on the UI thread for a user or a
// clock: page events, window messages, script calls, timers and posted tasks. What a
// handler throws ends there: it is logged on stderr and told in a message box, and the
// program goes on. A lost connection is reopened first, so the next press finds a
// session instead of the same failure.
#include <exception>

#include "platform/win/win.h"

// Logs and tells the failure `e` of the handler named by `where` (a short ASCII word),
// with `owner` as the message box's owner.
void ReportHandlerFailure(win::HWND owner, const char* where, const std::exception_ptr& e) noexcept;

// Runs `f`; what it throws is reported.
template <class F>
void RunGuarded(win::HWND owner, const char* where, F&& f) {
  try {
    f();
  } catch (...) {
    ReportHandlerFailure(owner, where, std::current_exception());
  }
}

// The same for a handler with a result: `failed` when it threw (for an event, "handled",
// so nothing else acts on an event whose handler failed half way).
template <class R, class F>
R RunGuardedOr(win::HWND owner, const char* where, R failed, F&& f) {
  try {
    return f();
  } catch (...) {
    ReportHandlerFailure(owner, where, std::current_exception());
    return failed;
  }
}
