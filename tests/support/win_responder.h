#pragma once
// A responder that answers message boxes and file dialogs from a script. Every box
// must be expected, in order; an unexpected one fails the test (and is declined).
// A step may run an action first, while the box is open (for example pump the
// queue so that a task a worker posted runs under the box).
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/dialogs.h"

namespace qvtest {

class ScriptedResponder : public win::Responder {
public:
  struct Step {
    bool fileDialog = false;
    // message box
    int answer = win::IDOK;
    std::optional<std::wstring> caption, text;
    std::optional<win::UINT> icon, buttons;
    // file dialog
    win::FileDialogKind kind = win::FileDialogKind::Open;
    std::wstring path;  // empty: the user cancels
    std::function<void(const win::FileDialogRequest&)> check;
    // both
    std::optional<win::HWND> owner;
    std::function<void()> before;

    Step& Caption(std::wstring c) { caption = std::move(c); return *this; }
    Step& Text(std::wstring t) { text = std::move(t); return *this; }
    Step& Icon(win::UINT i) { icon = i; return *this; }
    Step& Buttons(win::UINT b) { buttons = b; return *this; }
    Step& Owner(win::HWND h) { owner = h; return *this; }
    Step& Before(std::function<void()> f) { before = std::move(f); return *this; }
    Step& Check(std::function<void(const win::FileDialogRequest&)> f) { check = std::move(f); return *this; }
  };

  ScriptedResponder();
  ~ScriptedResponder() override;
  ScriptedResponder(const ScriptedResponder&) = delete;
  ScriptedResponder& operator=(const ScriptedResponder&) = delete;

  Step& ExpectMessageBox(int answer);
  // An empty path makes the user cancel.
  Step& ExpectFileDialog(win::FileDialogKind kind, std::wstring path);

  std::vector<win::MessageBoxRequest> Boxes() const;
  std::vector<win::FileDialogRequest> FileDialogs() const;
  std::size_t PendingSteps() const;

  int OnMessageBox(const win::MessageBoxRequest& request) override;
  bool OnFileDialog(const win::FileDialogRequest& request, std::wstring* path) override;

private:
  std::optional<Step> Next(bool fileDialog, const std::wstring& what);

  mutable std::mutex mu_;
  std::deque<Step> steps_;
  std::vector<win::MessageBoxRequest> boxes_;
  std::vector<win::FileDialogRequest> files_;
  win::Responder* previous_;
};

}  // namespace qvtest
