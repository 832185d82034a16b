#pragma once
// Lets a display back-end take over the wait of a thread's message queue: where
// GetMessage would block, the thread waits in the back-end's own loop instead, and
// anything that would have woken the queue wakes that loop.
#include "platform/win/win.h"

namespace win {

class ThreadWaiter {
 public:
  virtual ~ThreadWaiter() = default;
  // On the waiting thread, without the window system's lock: returns when woken,
  // after timeoutMs (-1: no limit) or earlier; spurious returns are fine.
  virtual void Wait(int timeoutMs) = 0;
  // From any thread, possibly under the window system's lock: must not block.
  virtual void Wake() = 0;
  // On the waiting thread, without the lock, before a due timer is handed out: takes
  // in what the back-end's side has ready, without blocking. Input and painting go
  // before timers, so a timer that is always due cannot starve them.
  virtual void Poll() {}
  // SC_MOVE or SC_SIZE (full wParam) reached default processing for a window of this
  // thread: the display starts the user's drag of the window.
  virtual void BeginMoveSize(HWND hwnd, UINT command) {}
};

// Installs the waiter of the calling thread; null goes back to the plain wait.
// Returns the previous one.
ThreadWaiter* SetThreadWaiter(ThreadWaiter* waiter);

// The application's queue of work for the UI thread. Loops that platform code runs
// itself (a toolkit's dialog) drain it before each message, as the program's own do.
void SetTaskDrain(void (*drain)());
void DrainTasks();

}  // namespace win
