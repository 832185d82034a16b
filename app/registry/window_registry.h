#pragma once
// Windows are created by registry name only. Each window class registers a creator
// under its name at load; live modeless windows are kept under a key so that
// opening the same key again shows the existing window.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/win/win.h"

namespace htmlayout {
class CCoolWindow;
}
class CBaseWindow;

// (parent or null, caption or null, parameter, modal) -> new window or null.
using WindowCreator = htmlayout::CCoolWindow* (*)(win::HWND parent, const wchar_t* caption, void* param,
                                                  bool modal);

// Returns the record unchanged so a static registration object can be initialised
// from the call. A later registration of the same name or class replaces the earlier.
template <class Record>
const Record& RegisterWindowCreator(const char* name, const Record& record, WindowCreator creator,
                                    const std::type_info& type);
void RegisterWindowCreatorImpl(const char* name, WindowCreator creator, const std::type_info& type);
template <class Record>
inline const Record& RegisterWindowCreator(const char* name, const Record& record, WindowCreator creator,
                                           const std::type_info& type) {
  RegisterWindowCreatorImpl(name, creator, type);
  return record;
}

// A window that is not registered is never opened silently: both calls below tell
// the user "此功能暂不可用" (owned by the parent's top-level window) and log the name.
CBaseWindow* OpenWindowByName(win::HWND parent, const char* key, const char* name, void* param, bool activate,
                              const wchar_t* caption);
// The modal result; 32000 when the name is not registered.
int RunWindowModalByName(const char* name, win::HWND parent, void* param, const wchar_t* caption);
inline constexpr int kUnknownWindowResult = 32000;
// The message and the log line of a window that cannot be opened; for callers that
// find out before they ask the registry.
void ShowFeatureUnavailable(win::HWND owner, const char* name);
inline constexpr wchar_t kFeatureUnavailableText[] = L"此功能暂不可用";
htmlayout::CCoolWindow* FindOpenWindow(const char* key, bool activate);
std::string GetWindowRegistryName(const htmlayout::CCoolWindow* window);
bool IsWindowRegistered(const char* name);
// Every registered name, in order (a test that walks all windows).
std::vector<std::string> RegisteredWindowNames();

// Called by a window while it is destroyed: drops its first entry.
void RemoveOpenWindow(const htmlayout::CCoolWindow* window);
// The window of the first open entry, null when none (shut-down walks these).
htmlayout::CCoolWindow* FirstOpenWindow();
std::size_t OpenWindowCount();

// The creator registered under the name, null when none.
WindowCreator FindWindowCreator(const char* name);

// Removes a registration (tests replace stand-in windows between cases).
void UnregisterWindowCreatorForTest(const char* name);
// A registration taken away whole (creator and class names), so a test can make a
// built window missing for a while and give it back as it was.
struct TakenWindowRegistration {
  std::string name;
  WindowCreator creator = nullptr;
  std::vector<std::type_index> types;
};
TakenWindowRegistration TakeWindowRegistrationForTest(const char* name);
void RestoreWindowRegistrationForTest(const TakenWindowRegistration& taken);
