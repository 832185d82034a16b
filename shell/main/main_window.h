#pragma once
// The main window: the menu that opens every business window as a tab, a dialog or
// a free window, the tab workspace, the tray icon and the logout back to the login
// window.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/win/tray.h"

// The tray icon of the main window; one object for the process, with no icon
// until the main window shows it.
class CSystemTray {
 public:
  // Message the icon sends to its window for mouse actions.
  static constexpr win::UINT kCallbackMessage = win::WM_USER + 0x100;

  bool Show(win::HWND owner, const std::wstring& tip);
  void Remove();
  // After the desktop's panel restarted: its icons are gone and are added again.
  bool Readd();
  bool IsShown() const { return shown_; }

 private:
  win::NotifyIconData data_;
  bool shown_ = false;
};
CSystemTray& GetSystemTray();

// Called at logout, before the server connection closes (the pushed-message client
// and other per-user services register here).
using LogoutHook = void (*)();
void RegisterLogoutHook(LogoutHook hook);
void UnregisterLogoutHook(LogoutHook hook);

class CMainWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  // The one main window; null before it exists and after it is gone.
  static CMainWindow* Instance();

  // Selects the tab `tabId`, or opens the registered window `name` modeless as a
  // child in a new tab with that id and caption. Null `main` means the one main
  // window. False when there is no main window or the window cannot be made.
  static bool OpenTab(const char* name, CMainWindow* main, const std::wstring& tabId, const std::wstring& caption);

  ~CMainWindow() override;
  void OnCreate(void* param) override;
  void OnDestroy() override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool OnMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

  // Opens what a menu item names, after checking the user's right to it in code:
  // the page only hides items, and other windows post clicks on items too.
  bool OpenMenuItem(const htmlayout::dom::element& item);
  // The right check OpenMenuItem makes: may the current user open the item's window?
  static bool MayOpenMenuItem(const htmlayout::dom::element& item);
  // Back to the login window with nothing of this user's session left.
  void Logout();
  // The window in the selected tab, null when none.
  CBaseWindow* ActiveTabWindow() const;
  // Closes the tab's window as the system close command does and removes the tab;
  // false when the window refused to close.
  bool CloseTab(const htmlayout::dom::element& tab);

 private:
  bool OnMenuItemClick(const htmlayout::dom::element& he, void* params);
  void OnRestore();
  void OnTabClose(const htmlayout::dom::element& button);
  // Removes the tabs whose windows are gone.
  void RemoveClosedTabs();
  CBaseWindow* TabWindow(const htmlayout::dom::element& tab) const;
  void OnExit();
  void HideForbiddenItems();

  bool loggingOff_ = false;
  win::UINT taskbarCreated_ = 0;
};
