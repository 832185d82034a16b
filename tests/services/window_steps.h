#pragma once
// What the user does in the modal windows of exports and imports: posted before the
// call that opens the window, run once it is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/core/gui_task.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/input.h"
#include "tests/app/app_fixture.h"

namespace qvtest {

using WindowStep = std::function<void(htmlayout::CCoolWindow*)>;

namespace window_steps_detail {
inline void RunIn(const std::string& name, WindowStep act, bool byHandle) {
  PostGuiTask([name, act, byHandle] {
    htmlayout::CCoolWindow* w = FirstOpenWindow();
    if (!w || GetWindowRegistryName(w) != name) {
      ADD_FAILURE() << name << " is not open";
      return;
    }
    const win::HWND h = w->hwnd();
    act(w);
    if (byHandle ? win::IsWindow(h) : FirstOpenWindow() == w) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  });
}
}  // namespace window_steps_detail

// Runs `act` in the next window of that registry name; a window the step left open is
// closed, so a failed step cannot hang the modal loop.
inline void InWindow(const char* name, WindowStep act) { window_steps_detail::RunIn(name, std::move(act), false); }

// The same for a window that opens others beside it (refused-order lists): it is
// closed by its own handle, whichever window is first then.
inline void InWindowClosedByHandle(const char* name, WindowStep act) {
  window_steps_detail::RunIn(name, std::move(act), true);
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
