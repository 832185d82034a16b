#pragma once
// Notification-area icons. Without a service installed there is no tray: adding an
// icon fails, as it must on a desktop that offers none. The display back-end installs
// a real status icon service where the desktop has one; tests install the recording
// service to see what the program did.
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace win {

inline constexpr DWORD NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2;

struct NotifyIconData {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;  // sent to hwnd for mouse actions on the icon
  std::wstring tip;
};

class TrayService {
public:
  virtual ~TrayService() = default;
  virtual bool NotifyIcon(DWORD action, const NotifyIconData& data) = 0;
};

// Installs a service (null: none, every icon fails); returns the previous one.
TrayService* SetTrayService(TrayService* service);
TrayService& GetTrayService();

// Adding an icon that is shown fails, as do changing or removing one that is not.
BOOL Shell_NotifyIconW(DWORD action, const NotifyIconData& data);

// The same id for the same name (case ignored) in the whole process, from 0xC000 on.
UINT RegisterWindowMessageW(const wchar_t* name);

class RecordingTrayService : public TrayService {
public:
  struct Call {
    DWORD action;
    NotifyIconData data;
    bool ok;
  };
  bool NotifyIcon(DWORD action, const NotifyIconData& data) override;
  std::vector<Call> Calls() const;
  // Icons shown now, in the order they were added.
  std::vector<NotifyIconData> Shown() const;
  void Clear();
  // The desktop's panel restarted: every icon is gone (calls stay recorded).
  void PanelRestarted();

private:
  mutable std::mutex mu_;
  std::vector<Call> calls_;
  std::vector<NotifyIconData> shown_;
};

// A process-wide recording service for tests (installed by them, never by default).
RecordingTrayService& RecordingTray();

}  // namespace win
