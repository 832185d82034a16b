/*
 * Routes icon requests to the installed tray service and hands out process-wide message ids by
 * name. With no service set, a fallback refuses every request. The recording service keeps two
 * lists under one mutex: the icons now shown, which decide whether a request succeeds, and a log
 * of the requests with their outcome.
 */
#include "platform/win/tray.h"

#include <cwctype>
#include <map>

namespace win {

namespace {

// No tray: nothing is shown, so nothing is reported as shown.
class NoTrayService : public TrayService {
 public:
  bool NotifyIcon(DWORD, const NotifyIconData&) override { return false; }
};

NoTrayService g_none;
RecordingTrayService g_recording;
TrayService* g_trayService = nullptr;
std::mutex g_messagesMu;

}  // namespace

TrayService* SetTrayService(TrayService* service) {
  TrayService* previous = g_trayService;
  // The fallback is stored as null but returned as a real object, so a caller can pass back
  // whatever it received and restore the earlier state.
  g_trayService = service == &g_none ? nullptr : service;
  return previous ? previous : &g_none;
}

TrayService& GetTrayService() {
  return g_trayService ? *g_trayService : g_none;
}

RecordingTrayService& RecordingTray() {
  return g_recording;
}

BOOL Shell_NotifyIconW(DWORD action, const NotifyIconData& data) {
  if (action != NIM_ADD && action != NIM_MODIFY && action != NIM_DELETE) return 0;
  return GetTrayService().NotifyIcon(action, data) ? 1 : 0;
}

UINT RegisterWindowMessageW(const wchar_t* name) {
  if (!name || !*name) return 0;
  std::wstring key(name);
  for (auto& c : key) c = static_cast<wchar_t>(std::towlower(c));
  std::lock_guard<std::mutex> lock(g_messagesMu);
  static std::map<std::wstring, UINT> messages;
  auto it = messages.find(key);
  if (it != messages.end()) return it->second;
  // Names are never removed, so the map's size yields the next unused id: 0xC000 for the first
  // name, 0xC001 for the second. After 16384 names new ones get 0 and are not stored, while known
  // names still resolve.
  UINT id = 0xC000 + static_cast<UINT>(messages.size());
  if (id > 0xFFFF) return 0;
  messages.emplace(key, id);
  return id;
}

bool RecordingTrayService::NotifyIcon(DWORD action, const NotifyIconData& data) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = shown_.begin();
  // An icon's identity is the pair of window and id, so two windows may use the same id. Reaching
  // the end means it is not shown.
  for (; it != shown_.end(); ++it)
    if (it->hwnd == data.hwnd && it->id == data.id) break;
  bool ok = false;
  if (action == NIM_ADD && it == shown_.end()) {
    shown_.push_back(data);
    ok = true;
  } else if (action == NIM_MODIFY && it != shown_.end()) {
    *it = data;
    ok = true;
  } else if (action == NIM_DELETE && it != shown_.end()) {
    shown_.erase(it);
    ok = true;
  }
  // Refused requests are logged too, with ok false.
  calls_.push_back(Call{action, data, ok});
  return ok;
}

std::vector<RecordingTrayService::Call> RecordingTrayService::Calls() const {
  std::lock_guard<std::mutex> lock(mu_);
  return calls_;
}

std::vector<NotifyIconData> RecordingTrayService::Shown() const {
  std::lock_guard<std::mutex> lock(mu_);
  return shown_;
}

void RecordingTrayService::Clear() {
  std::lock_guard<std::mutex> lock(mu_);
  calls_.clear();
  shown_.clear();
}

}  // namespace win

namespace win {

// Afterwards a modify or delete of an earlier icon fails until it is added again.
void RecordingTrayService::PanelRestarted() {
  std::lock_guard<std::mutex> lock(mu_);
  shown_.clear();
}

}  // namespace win
