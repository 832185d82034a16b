#pragma once
// Notification-area icons. The default service keeps the icons in the process and
// records every call, as a desktop without a tray would need; a display back-end
// installs a real indicator.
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

// Installs a service (null: the recording default); returns the previous one.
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

// The default service (for tests that look at what the program did).
RecordingTrayService& DefaultTrayService();

}  // namespace win
