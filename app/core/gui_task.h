#pragma once
// Work handed to the UI thread. Any thread may push or post; only the UI thread
// drains. The queue is intrusive: the link lives in the task, so posting never
// allocates.
#include <functional>

#include "platform/win/win.h"

namespace htmlayout {

class gui_task {
 public:
  virtual ~gui_task() = default;
  virtual void run() = 0;

 private:
  friend struct GuiTaskQueueAccess;
  gui_task* next_ = nullptr;
};

// A function object as a task.
class function_task : public gui_task {
 public:
  explicit function_task(std::function<void()> f) : f_(std::move(f)) {}
  void run() override {
    if (f_) f_();
  }

 private:
  std::function<void()> f_;
};

}  // namespace htmlayout

// Appends at the tail; the queue owns the task from here. No wake-up.
void PushGuiTask(htmlayout::gui_task* task);
// PushGuiTask, then a null message to the UI thread so a waiting loop wakes.
void PostGuiTask(htmlayout::gui_task* task);
inline void PostGuiTask(std::function<void()> f) {
  PostGuiTask(new htmlayout::function_task(std::move(f)));
}
// Runs every queued task, oldest first, including those queued meanwhile.
void DrainGuiTasks();

// The thread that loaded the library; QuorvEntry runs on it.
win::DWORD GetUiThreadId();
// The entry function makes its calling thread the UI thread.
void SetUiThreadId(win::DWORD id);

// Clean-up callbacks run at the very end of the entry function, newest first.
using ExitCallback = void (*)();
void RegisterExitCallback(ExitCallback cb);
void RunExitCallbacks();
