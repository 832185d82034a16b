/*
 * Leads window messages of a scripted class back to the object that made it. The object enters
 * itself in a map under its class name, and the static window procedure looks it up there, logs
 * the message and asks the test's handler for an answer. g_mu guards the map, and each object's
 * mu_ guards its handler and log; neither is held while a handler or the default procedure runs.
 */
#include "support/win_fixture.h"

#include <algorithm>
#include <map>

namespace qvtest {
namespace {

std::mutex g_mu;
std::map<std::wstring, ScriptedWindowClass*>& Classes() {
  static std::map<std::wstring, ScriptedWindowClass*> m;
  return m;
}

}  // namespace

ScriptedWindowClass::ScriptedWindowClass(std::wstring name) : name_(std::move(name)) {
  {
    std::lock_guard<std::mutex> lk(g_mu);
    Classes()[name_] = this;
  }
  win::WNDCLASSEXW wc;
  wc.lpfnWndProc = &ScriptedWindowClass::Proc;
  wc.lpszClassName = name_.c_str();
  EXPECT_NE(win::RegisterClassExW(&wc), 0) << "class already registered";
}

ScriptedWindowClass::~ScriptedWindowClass() {
  // The windows go first, while the map still leads to this object, so that their last messages
  // are logged and handled; a class with live windows cannot be unregistered.
  for (win::HWND h : win::GetThreadTopLevelWindows()) {
    wchar_t buf[64];
    if (win::GetClassNameW(h, buf, 64) && name_ == buf) win::DestroyWindow(h);
  }
  win::UnregisterClassW(name_.c_str(), nullptr);
  std::lock_guard<std::mutex> lk(g_mu);
  Classes().erase(name_);
}

void ScriptedWindowClass::SetHandler(Handler h) {
  std::lock_guard<std::mutex> lk(mu_);
  handler_ = std::move(h);
}

win::HWND ScriptedWindowClass::Create(win::HWND parent, win::DWORD style, win::RECT r, const wchar_t* text,
                                      void* param, win::DWORD exStyle) {
  // The edges in r become a size: the default {100, 100, 500, 400} gives 400 by 300 at (100, 100).
  return win::CreateWindowExW(exStyle, name_.c_str(), text, style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, parent, nullptr, nullptr, param);
}

std::vector<WinMsgRecord> ScriptedWindowClass::Log() const {
  std::lock_guard<std::mutex> lk(mu_);
  return log_;
}

std::vector<win::UINT> ScriptedWindowClass::MessagesOf(win::HWND h, const std::vector<win::UINT>& only) const {
  std::lock_guard<std::mutex> lk(mu_);
  std::vector<win::UINT> out;
  for (auto& r : log_) {
    if (r.hwnd != h) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), r.msg) == only.end()) continue;
    out.push_back(r.msg);
  }
  return out;
}

void ScriptedWindowClass::ClearLog() {
  std::lock_guard<std::mutex> lk(mu_);
  log_.clear();
}

win::LRESULT ScriptedWindowClass::Proc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  wchar_t buf[64];
  win::GetClassNameW(h, buf, 64);
  ScriptedWindowClass* self = nullptr;
  {
    std::lock_guard<std::mutex> lk(g_mu);
    auto it = Classes().find(buf);
    if (it != Classes().end()) self = it->second;
  }
  if (!self) return win::DefWindowProcW(h, m, w, l);
  // A copy is called with no lock held: mu_ is not recursive, and a handler may call SetHandler or
  // Log, or send a message that comes back here.
  Handler handler;
  {
    std::lock_guard<std::mutex> lk(self->mu_);
    self->log_.push_back(WinMsgRecord{h, m, w, l, win::GetCurrentThreadId()});
    handler = self->handler_;
  }
  if (handler) {
    // A result of 0 is still an answer; only nullopt goes on to default processing.
    if (auto r = handler(h, m, w, l)) return *r;
  }
  return win::DefWindowProcW(h, m, w, l);
}

}  // namespace qvtest
