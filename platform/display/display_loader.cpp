// The library's half of display.h: loads the toolkit module when a display is used
// and forwards to it. The definitions are weak: a programme that links the toolkit
// objects itself (the display tests) gets theirs instead.
#include <dlfcn.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/display/display_module.h"

// The library's functions the module calls, in the module's order (generated).
extern "C" const void* const qv_display_host_functions[];
// Handed to the module's entry along with the table: the functions are found by position, so a
// module built for another order must refuse to start.
extern "C" const std::uint64_t qv_display_host_hash;

namespace qvdisplay {
namespace {

std::function<bool(const std::string&)> g_verify;
// Outcome of the last load attempt, not a sign that the module is mapped now: it stays Loaded
// after Stop and after a toolkit that failed to start. Loaded() answers that.
ModuleState g_state = ModuleState::NotLoaded;
void* g_module = nullptr;
QvDisplayModuleApi g_api{};
bool Loaded() { return g_module != nullptr; }

// Clears the table with the handle, as its pointers lead into code that dlclose may unmap.
// Harmless when nothing is loaded.
void Unload() {
  if (g_module) dlclose(g_module);
  g_module = nullptr;
  g_api = QvDisplayModuleApi{};
}

ModuleState Load() {
  const std::string path = ModulePath();
  struct stat st;
  // A directory or other non-regular file of that name counts as Missing, not Refused.
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ModuleState::Missing;
  // Checked, then loaded by the same full path: never through a search path.
  if (!g_verify || !g_verify(path)) return ModuleState::Refused;
  // RTLD_NOW makes an unresolved function fail here, where headless is still possible, rather than
  // at a later call; RTLD_LOCAL keeps the module's symbols out of other libraries' lookups.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    std::fprintf(stderr, "quorvane: cannot load %s: %s\n", path.c_str(), why ? why : "");
    return ModuleState::Broken;
  }
  auto entry = reinterpret_cast<QvDisplayModuleEntryFn>(dlsym(module, QV_DISPLAY_MODULE_ENTRY));
  QvDisplayModuleApi api{};
  // A table shorter than this one is refused, because its last pointers, such as present, would
  // stay null.
  if (!entry || !entry(qv_display_host_functions, qv_display_host_hash, &api) || api.size < sizeof api) {
    std::fprintf(stderr, "quorvane: %s was built with another library\n", path.c_str());
    dlclose(module);
    return ModuleState::Broken;
  }
  // Set only after every check passed, so Loaded() implies a filled table.
  g_module = module;
  g_api = api;
  return ModuleState::Loaded;
}

}  // namespace

// Must be set before the Start that loads the module; an empty function makes Load answer Refused.
void SetModuleVerifier(std::function<bool(const std::string& path)> verify) {
  g_verify = std::move(verify);
}

ModuleState GetModuleState() {
  return g_state;
}

std::string ModulePath() {
  Dl_info info{};
  // Without an absolute path the result is empty, which Load reports as Missing.
  if (!dladdr(reinterpret_cast<void*>(&ModulePath), &info) || !info.dli_fname || info.dli_fname[0] != '/')
    return {};
  std::string path = info.dli_fname;
  // Keeps the last slash: /opt/app/libX.so gives /opt/app/ plus the module's name.
  return path.substr(0, path.rfind('/') + 1) + kModuleFileName;
}

bool DisplayWanted(Choice choice) {
  const char* mode = std::getenv("QV_DISPLAY");
  if (choice == Choice::Auto && mode && std::strcmp(mode, "headless") == 0) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // A variable set to an empty string counts as unset.
  return (x && *x) || (wl && *wl);
}

__attribute__((weak)) bool Start(Choice choice) {
  // A repeated Start goes straight to the loaded module, without looking at the environment or
  // verifying the file again.
  if (Loaded()) return g_api.start(choice);
  if (!DisplayWanted(choice)) {
    g_state = ModuleState::NotLoaded;
    return false;
  }
  g_state = Load();
  if (g_state != ModuleState::Loaded) return false;
  if (g_api.start(choice)) return true;
  // No toolkit here after all (no server behind DISPLAY): headless, as without one.
  Unload();
  return false;
}

__attribute__((weak)) void Stop() {
  if (!Loaded()) return;
  // The toolkit must let go of its windows and handlers while its code is still mapped, so this
  // comes before Unload.
  g_api.stop();
  Unload();
}

__attribute__((weak)) bool Active() {
  return Loaded() && g_api.active();
}

__attribute__((weak)) void AttachDocument(win::HWND hwnd, htmlayout::Document* doc) {
  if (Loaded()) g_api.attachDocument(hwnd, doc);
}

__attribute__((weak)) void DetachDocument(win::HWND hwnd) {
  if (Loaded()) g_api.detachDocument(hwnd);
}

__attribute__((weak)) void SendPageEarly(win::HWND hwnd) {
  if (Loaded()) g_api.sendPageEarly(hwnd);
}

__attribute__((weak)) void Present(win::HWND hwnd) {
  if (Loaded()) g_api.present(hwnd);
}

__attribute__((weak)) void Flush(bool paint) {
  if (Loaded()) g_api.flush(paint);
}

__attribute__((weak)) bool SaveWindowSnapshot(win::HWND hwnd, const std::wstring& pngPath) {
  return Loaded() && g_api.saveWindowSnapshot(hwnd, pngPath);
}

__attribute__((weak)) bool ElementScreenRect(win::HWND hwnd, const htmlayout::dom::element& e, win::RECT* rect) {
  return Loaded() && g_api.elementScreenRect(hwnd, e, rect);
}

// Without the module this doesn't sleep: with an empty queue and a false cond, a timeout of 1000
// returns false at once. cond is tested before the deadline, so a timeout of 0 still succeeds if
// it already holds.
__attribute__((weak)) bool RunUntil(const std::function<bool()>& cond, int timeoutMs) {
  if (Loaded()) return g_api.runUntil(cond, timeoutMs);
  // Headless: the window system's queue alone, as the toolkit half does without a view.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    win::MSG m;
    if (!win::PeekMessageW(&m, nullptr, 0, 0, win::PM_REMOVE)) return cond();
    if (m.message == win::WM_QUIT) {
      // The peek removed the quit message, so it is posted again for the caller's own loop;
      // returning at once keeps this loop from fetching it over and over.
      win::PostQuitMessage(static_cast<int>(m.wParam));
      return cond();
    }
    win::DispatchMessageW(&m);
  }
}

__attribute__((weak)) unsigned long PaintedFrames() {
  return Loaded() ? g_api.paintedFrames() : 0;
}

__attribute__((weak)) bool RunViewScript(win::HWND hwnd, const std::string& script, std::string* result) {
  return Loaded() && g_api.runViewScript(hwnd, script, result);
}

__attribute__((weak)) void SetViewPoolSize(int size) {
  if (Loaded()) g_api.setViewPoolSize(size);
}

__attribute__((weak)) int LiveViews() {
  return Loaded() ? g_api.liveViews() : 0;
}

__attribute__((weak)) int CreateAuthView(win::HWND hwnd, const htmlayout::dom::element& place,
                                         AuthViewPageFn onFinished) {
  return Loaded() ? g_api.createAuthView(hwnd, place, std::move(onFinished)) : 0;
}

__attribute__((weak)) void AuthViewNavigate(int view, const std::string& url) {
  if (Loaded()) g_api.authViewNavigate(view, url);
}

__attribute__((weak)) void AuthViewNewSession(int view) {
  if (Loaded()) g_api.authViewNewSession(view);
}

__attribute__((weak)) void DestroyAuthView(int view) {
  if (Loaded()) g_api.destroyAuthView(view);
}

}  // namespace qvdisplay
