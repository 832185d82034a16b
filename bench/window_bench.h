#pragma once
// The window side of the benchmarks that drive real windows: a clean window system,
// timers, the page archive, the registered window classes, a local configuration in
// a folder of its own and a responder answering every box with its first button;
// all undone with the object.
#include <string>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/core/named_objects.h"
#include "app/core/thread_timers.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless.h"
#include "support/test_paths.h"

namespace qvbench {

struct OkResponder : win::Responder {
  int OnMessageBox(const win::MessageBoxRequest&) override { return win::IDOK; }
  bool OnFileDialog(const win::FileDialogRequest&, std::wstring*) override { return false; }
};

class WindowBench {
 public:
  WindowBench() {
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    InitThreadTimers();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    RegisterCoolWindowClasses(nullptr);
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
    previous_ = win::SetResponder(&ok_);
  }
  ~WindowBench() {
    win::SetResponder(previous_);
    CloseLocalConfigDb();
    ShutdownWindows();
    DrainGuiTasks();
    ReleaseThreadTimers();
  }
  WindowBench(const WindowBench&) = delete;
  WindowBench& operator=(const WindowBench&) = delete;

 private:
  qvtest::TempDir config_;
  OkResponder ok_;
  win::Responder* previous_ = nullptr;
};

}  // namespace qvbench
