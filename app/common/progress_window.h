#pragma once
// The one progress window: stepwise from the UI thread, or modal while a worker
// thread runs a function.
#include <chrono>
#include <functional>
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

// The work run with progress: gets the progress window's handle (for posting or as an
// owner; it must not touch page elements) and answers its verdict.
using ProgressWork = std::function<bool(win::HWND progressWindow)>;

struct ProgressWindowParams;

class CProgressWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  void OnDestroy() override;
  bool PreCreate(htmlayout::WindowCreateParams& params, void* param) override;
  void SetPercent(int percent);
  win::HWND Parent() const { return parent_; }
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
  // The work shown goes on to its end: Escape does not close its window.
  void OnEscapeKey() override {}

 private:
  win::HWND parent_ = nullptr;
  win::HWND disabledOwner_ = nullptr;  // the top-level window this one disabled
};

// Stepwise use, UI thread only. The owner's top-level window is disabled while the
// window is shown.
void ShowProgress(const std::wstring& title, win::HWND parent);
void UpdateProgress(int percent);
void CloseProgress();

// Runs `work` on a worker thread under a modal progress window; true when it answered
// true. The worker is joined and its server session closed before this returns.
bool RunWithProgress(const ProgressWork& work, const std::wstring& title, win::HWND parent);

// The processor time the workers of RunWithProgress spent, summed since the start: the
// benches count it with the calling thread's as the client's own share.
std::chrono::nanoseconds ProgressWorkersCpuTime();

// From a work of RunWithProgress that knows how far it is: its window shows `percent`
// (0-100) in place of the running bar. Any thread; handed to the UI thread in the
// order of the calls, and dropped when the window is gone.
void PostProgressPercent(win::HWND progressWindow, int percent);
