#pragma once
// Test helpers for code on the window-system layer: a fixture with a fake clock and
// a clean window system, and a window class whose procedure records messages and
// hands them to a handler the test sets.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/headless.h"
#include "platform/win/win.h"
#include "support/win_responder.h"

namespace qvtest {

// A fake clock, a clean window system before and after each test, and a responder
// with an empty script underneath: a box the test does not script fails it.
class WinTest : public ::testing::Test {
protected:
  WinTest() : scoped_(&clock) {}
  void SetUp() override { win::ResetWindowSystemForTest(); }
  void TearDown() override { win::ResetWindowSystemForTest(); }

  win::FakeClock clock;

private:
  win::ScopedClock scoped_;
  ScriptedResponder noUnexpectedBoxes_;
};

struct WinMsgRecord {
  win::HWND hwnd;
  win::UINT msg;
  win::WPARAM wParam;
  win::LPARAM lParam;
  win::DWORD thread;
};

class ScriptedWindowClass {
public:
  // Returns a result to answer the message, or nothing for default processing.
  using Handler = std::function<std::optional<win::LRESULT>(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;

  explicit ScriptedWindowClass(std::wstring name = L"QvTestWindow");
  ~ScriptedWindowClass();
  ScriptedWindowClass(const ScriptedWindowClass&) = delete;
  ScriptedWindowClass& operator=(const ScriptedWindowClass&) = delete;

  const std::wstring& name() const { return name_; }
  void SetHandler(Handler h);
  win::HWND Create(win::HWND parent = nullptr, win::DWORD style = win::WS_POPUP,
                   win::RECT r = win::RECT{100, 100, 500, 400}, const wchar_t* text = L"",
                   void* param = nullptr, win::DWORD exStyle = 0);

  std::vector<WinMsgRecord> Log() const;
  // Messages of one window in the order they arrived, optionally only those in `only`.
  std::vector<win::UINT> MessagesOf(win::HWND h, const std::vector<win::UINT>& only = {}) const;
  void ClearLog();

private:
  static win::LRESULT Proc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);

  std::wstring name_;
  mutable std::mutex mu_;
  Handler handler_;
  std::vector<WinMsgRecord> log_;
};

}  // namespace qvtest
