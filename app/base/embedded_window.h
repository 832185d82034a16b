#pragma once
// Windows that live in the tabs of the main window: maximized inside their panel,
// or restored to a framed window within it.
#include "app/base/base_window.h"

class CEmbeddedWindow : public CBaseWindow {
 public:
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;
  // True when it switched to framed.
  bool Restore();
  void Maximize();
  bool IsFramed() const { return framed_; }
  // The tab's system-menu element in the main window's page: named by the "sys_menu"
  // selector of the widget that hosts this window's panel.
  htmlayout::dom::element TabSysMenuElement() const;

 private:
  void SetMaxedMark(bool on) const;

  win::DWORD savedStyle_ = 0;
  win::DWORD savedExStyle_ = 0;
  bool framed_ = false;
  bool busy_ = false;
};
