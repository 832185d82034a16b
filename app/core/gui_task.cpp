#include "app/core/gui_task.h"

#include "app/core/handler_guard.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace htmlayout {
struct GuiTaskQueueAccess {
  static gui_task*& next(gui_task* t) { return t->next_; }
};
}  // namespace htmlayout

namespace {

using htmlayout::gui_task;
using htmlayout::GuiTaskQueueAccess;

struct GuiTaskQueue {
  gui_task* head = nullptr;
  gui_task* tail = nullptr;
  std::mutex lock;
  ~GuiTaskQueue() {
    // Tasks posted after the last loop are destroyed with the library.
    while (head) {
      gui_task* t = head;
      head = GuiTaskQueueAccess::next(t);
      delete t;
    }
  }
};

GuiTaskQueue& Queue() {
  static GuiTaskQueue q;
  return q;
}

// Read by posting threads; set on the loading thread and again by the entry.
std::atomic<win::DWORD> g_uiThreadId{win::GetCurrentThreadId()};

struct ExitNode {
  ExitNode* next;
  ExitCallback cb;
};
ExitNode* g_exitCallbacks = nullptr;

}  // namespace

void PushGuiTask(gui_task* task) {
  if (!task) return;
  GuiTaskQueue& q = Queue();
  std::lock_guard<std::mutex> lk(q.lock);
  GuiTaskQueueAccess::next(task) = nullptr;
  if (q.tail)
    GuiTaskQueueAccess::next(q.tail) = task;
  else
    q.head = task;
  q.tail = task;
}

void PostGuiTask(gui_task* task) {
  PushGuiTask(task);
  win::PostThreadMessageW(g_uiThreadId, win::WM_NULL, 0, 0);
}

void DrainGuiTasks() {
  GuiTaskQueue& q = Queue();
  for (;;) {
    gui_task* t;
    {
      std::lock_guard<std::mutex> lk(q.lock);
      t = q.head;
      if (!t) return;
      q.head = GuiTaskQueueAccess::next(t);
      if (!q.head) q.tail = nullptr;
    }
    std::unique_ptr<gui_task> owned(t);
    RunGuarded(nullptr, "task", [&] { owned->run(); });
  }
}

win::DWORD GetUiThreadId() {
  return g_uiThreadId;
}
void SetUiThreadId(win::DWORD id) {
  g_uiThreadId = id;
}

void RegisterExitCallback(ExitCallback cb) {
  g_exitCallbacks = new ExitNode{g_exitCallbacks, cb};
}

void RunExitCallbacks() {
  while (ExitNode* n = g_exitCallbacks) {
    n->cb();
    g_exitCallbacks = n->next;
    delete n;
  }
}
