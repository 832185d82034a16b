/*
 * Keeps two tables: how to create a window by registry name, and which windows are open under
 * which key. Opening finds the creator by name, runs it and files the new window under its key; a
 * modal run does the same under a generated key, then waits for the result and takes the entry out
 * again. Name lookups on a live window go by its C++ type through the class table, so registration
 * fills both maps together. The open table holds plain pointers and owns no window, so an entry
 * has to be removed when its window goes away.
 */
#include "app/registry/window_registry.h"

#include "app/registry/open_windows.h"

#include <cstdio>
#include <map>
#include <typeindex>

#include "app/common/dialogs.h"
#include "app/framework/base_window.h"
#include "platform/display/display.h"

namespace {

struct Registry {
  std::map<std::string, WindowCreator> creators;
  // class -> registry name; by type, not by type name: window classes in anonymous
  // namespaces of two files may share a name
  std::map<std::type_index, std::string> names;
};

// Built on first use so registrations from any translation unit find it.
Registry& R() {
  static Registry r;
  return r;
}

// Ordered by key, which decides what FirstOpenWindow and FindOpenWindowByName meet first.
std::map<std::string, htmlayout::CCoolWindow*> g_openWindows;
unsigned g_modalCounter = 0;

}  // namespace

// A class registered under two names can be created by either, but the class table keeps only the
// later name.
void RegisterWindowCreatorImpl(const char* name, WindowCreator creator, const std::type_info& type) {
  R().creators[name] = creator;
  R().names[std::type_index(type)] = name;
}

WindowCreator FindWindowCreator(const char* name) {
  if (!name) return nullptr;
  auto it = R().creators.find(name);
  return it == R().creators.end() ? nullptr : it->second;
}

void UnregisterWindowCreatorForTest(const char* name) {
  R().creators.erase(name);
  for (auto it = R().names.begin(); it != R().names.end();) {
    if (it->second == name)
      it = R().names.erase(it);
    else
      ++it;
  }
}

TakenWindowRegistration TakeWindowRegistrationForTest(const char* name) {
  TakenWindowRegistration taken;
  taken.name = name ? name : "";
  taken.creator = FindWindowCreator(name);
  // The types must be collected before the unregister call below, which erases the entries they
  // are read from.
  for (const auto& [type, registered] : R().names)
    if (registered == taken.name) taken.types.push_back(type);
  UnregisterWindowCreatorForTest(taken.name.c_str());
  return taken;
}

void RestoreWindowRegistrationForTest(const TakenWindowRegistration& taken) {
  // A null creator means the name was not registered when it was taken, so there is nothing to
  // give back.
  if (!taken.creator) return;
  R().creators[taken.name] = taken.creator;
  for (const std::type_index& type : taken.types) R().names[type] = taken.name;
}

void ShowFeatureUnavailable(win::HWND owner, const char* name) {
  std::fprintf(stderr, "quorvane: window \"%s\" is not available\n", name ? name : "");
  // A tab's panel is no owner a box can stand over; its top-level window is.
  win::HWND top = owner ? win::GetAncestor(owner, win::GA_ROOT) : nullptr;
  ShowMessage(false, kFeatureUnavailableText, top ? top : owner);
}

std::vector<std::string> RegisteredWindowNames() {
  std::vector<std::string> out;
  for (const auto& [name, creator] : R().creators) out.push_back(name);
  return out;
}

bool IsWindowRegistered(const char* name) {
  return name && R().creators.count(name) != 0;
}

htmlayout::CCoolWindow* FindOpenWindow(const char* key, bool activate) {
  if (!key) return nullptr;
  auto it = g_openWindows.find(key);
  if (it == g_openWindows.end()) return nullptr;
  htmlayout::CCoolWindow* w = it->second;
  if (activate) {
    win::ShowWindow(w->hwnd(), win::SW_SHOWNORMAL);
    win::BringWindowToTop(w->hwnd());
    win::SetActiveWindow(w->hwnd());
    // on a screen the window may lie under another program window (the maximised main
    // window the user clicked last): the window manager raises it
    qvdisplay::Present(w->hwnd());
  }
  return w;
}

CBaseWindow* OpenWindowByName(win::HWND parent, const char* key, const char* name, void* param, bool activate,
                              const wchar_t* caption) {
  if (!name) return nullptr;
  auto it = R().creators.find(name);
  if (it == R().creators.end()) {
    ShowFeatureUnavailable(parent, name);
    return nullptr;
  }
  // A null or empty key falls back to the name, which allows one such window per name; distinct
  // keys allow several of the same name.
  std::string k = (key && *key) ? key : name;
  // When the key is already open, that window is returned as it is: the parameter and caption of
  // this call are not used.
  if (htmlayout::CCoolWindow* open = FindOpenWindow(k.c_str(), activate))
    return dynamic_cast<CBaseWindow*>(open);
  htmlayout::CCoolWindow* w = it->second(parent, caption, param, false);
  if (!w) return nullptr;
  g_openWindows[k] = w;
  if (activate) win::BringWindowToTop(w->hwnd());
  return dynamic_cast<CBaseWindow*>(w);
}

int RunWindowModalByName(const char* name, win::HWND parent, void* param, const wchar_t* caption) {
  if (!name) return kUnknownWindowResult;
  auto it = R().creators.find(name);
  if (it == R().creators.end()) {
    ShowFeatureUnavailable(parent, name);
    return kUnknownWindowResult;
  }
  // A counter, not a random number: two live modal runs must never share a key.
  std::string key = "dlgx_" + std::to_string(++g_modalCounter);
  htmlayout::CCoolWindow* w = it->second(parent, caption, param, true);
  // A creator that yields no window gives 2, which keeps this case apart from kUnknownWindowResult
  // for an unregistered name.
  if (!w) return 2;
  g_openWindows[key] = w;
  int result = RunModalLoop(w);
  // The entry goes before the delete, because FindOpenWindowByName dereferences the windows in the
  // table.
  RemoveOpenWindow(w);
  delete w;
  return result;
}

std::string GetWindowRegistryName(const htmlayout::CCoolWindow* window) {
  if (!window) return {};
  // The lookup takes the object's exact class; a class derived from a registered one has no name
  // unless it is registered itself.
  auto it = R().names.find(std::type_index(typeid(*window)));
  return it == R().names.end() ? std::string() : it->second;
}

htmlayout::CCoolWindow* FindOpenWindowByName(const char* name) {
  if (!name) return nullptr;
  for (const auto& [key, w] : g_openWindows)
    if (GetWindowRegistryName(w) == name) return w;
  return nullptr;
}

void RemoveOpenWindow(const htmlayout::CCoolWindow* window) {
  for (auto it = g_openWindows.begin(); it != g_openWindows.end(); ++it) {
    if (it->second == window) {
      g_openWindows.erase(it);
      // Returning at once is needed, as the erase has made the iterator invalid.
      return;
    }
  }
}

htmlayout::CCoolWindow* FirstOpenWindow() {
  return g_openWindows.empty() ? nullptr : g_openWindows.begin()->second;
}

std::size_t OpenWindowCount() {
  return g_openWindows.size();
}
