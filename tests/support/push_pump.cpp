// The UI thread's pump of the push tests; apart from the server so that programs
// without the window layer (qv-devserver) can run the server.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/core/gui_task.h"
#include "platform/win/headless.h"
#include "platform/win/win.h"
#include "support/push_test_server.h"

namespace qvtest {

namespace {
constexpr auto kPumpBound = std::chrono::seconds(20);
}

bool PumpUntil(const std::function<bool()>& pred) {
  // A watchdog wakes the wait once the bound has passed, so a message that never
  // comes fails the test.
  std::atomic<bool> expired{false}, done{false};
  std::mutex m;
  std::condition_variable cv;
  const win::DWORD ui = win::GetCurrentThreadId();
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(m);
    if (!cv.wait_for(lock, kPumpBound, [&] { return done.load(); })) {
      expired = true;
      win::PostThreadMessageW(ui, win::WM_NULL, 0, 0);
    }
  });
  bool ok = false;
  for (;;) {
    DrainGuiTasks();
    win::PumpUntilIdle();
    DrainGuiTasks();
    if (pred()) {
      ok = true;
      break;
    }
    if (expired) break;
    win::WaitMessage();
  }
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  return ok;
}

}  // namespace qvtest
