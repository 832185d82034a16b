#pragma once
// What the user does in the modal windows of exports and imports: posted before the
// call that opens the window, run once it is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/core/gui_task.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/input.h"
#include "tests/app/app_fixture.h"

namespace qvtest {

using WindowStep = std::function<void(htmlayout::CCoolWindow*)>;

// Runs `act` in the next window of that registry name; a window the step left open is
// closed, so a failed step cannot hang the modal loop.
inline void InWindow(const char* name, WindowStep act) {
  PostGuiTask([n = std::string(name), act] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w || GetWindowRegistryName(w) != n) {
      ADD_FAILURE() << n << " is not open";
      return;
    }
    act(w);
    if (FirstOpenWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
}

// The same for a window that opens others beside it (refused-order lists): it is
// closed by its own handle, whichever window is first then.
inline void InWindowClosedByHandle(const char* name, WindowStep act) {
  PostGuiTask([n = std::string(name), act] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w || GetWindowRegistryName(w) != n) {
      ADD_FAILURE() << n << " is not open";
      return;
    }
    const win::HWND h = w->hwnd();
    act(w);
    if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
}

// The column choice of an export: `act` (untick columns, pick the kind), then OK.
inline void AnswerExportFields(WindowStep act = {}) {
  InWindow("ExportFieldWindow", [act](htmlayout::CCoolWindow* w) {
    if (act) act(w);
    htmlayout::input::Click(Find(w, L"#btn_ok"));
  });
}

// Unticks the column whose caption is `caption`.
inline void Untick(htmlayout::CCoolWindow* w, const std::wstring& caption) {
  htmlayout::input::ChooseOption(Find(w, L"#fields"), json::value(caption));
}

}  // namespace qvtest
