#pragma once
// How the library reaches the display back-end. The toolkit half (platform/display/
// gtk_*.cpp, with GTK and WebKitGTK behind it) is a module of its own,
// libQuorvaneDisplay.so beside the library: a start without a display never maps the
// toolkit. The module is loaded by full path only after its file signature verified,
// like the library itself, and only when Start finds a display to use.
//
// The module calls back into the library through a table of the library's functions
// it uses, generated at build time (cmake/display_module_imports.py): the library
// keeps exporting its entry only. A programme that links the toolkit objects itself
// (the display tests) uses them directly and never loads the module.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/display/display.h"

namespace qvdisplay {

inline constexpr char kModuleFileName[] = "libQuorvaneDisplay.so";

// What became of the module at the last Start.
enum class ModuleState {
  NotLoaded,  // no display was asked for (or Start was not called): nothing loaded
  Loaded,     // the module is loaded and verified
  Missing,    // a display was asked for, but no module file is beside the library
  Refused,    // the file is there but its signature does not verify (or no check is set)
  Broken,     // verified, but it does not load or was built with another library
};

// The check a module file must pass before it is loaded; without one, none is.
void SetModuleVerifier(std::function<bool(const std::string& path)> verify);
ModuleState GetModuleState();
// Full path of the module file Start loads: beside the file that holds this code.
std::string ModulePath();
// Whether Start, asked with this choice, would look for a display at all (the
// environment names one and QV_DISPLAY does not say headless).
bool DisplayWanted(Choice choice);

}  // namespace qvdisplay

// The table the module hands the library: its half of display.h.
extern "C" {
struct QvDisplayModuleApi {
  std::uint32_t size;
  bool (*start)(qvdisplay::Choice);
  void (*stop)();
  bool (*active)();
  void (*attachDocument)(win::HWND, htmlayout::Document*);
  void (*detachDocument)(win::HWND);
  void (*flush)(bool);
  bool (*saveWindowSnapshot)(win::HWND, const std::wstring&);
  bool (*elementScreenRect)(win::HWND, const htmlayout::dom::element&, win::RECT*);
  bool (*runUntil)(const std::function<bool()>&, int);
  unsigned long (*paintedFrames)();
  bool (*runViewScript)(win::HWND, const std::string&, std::string*);
  void (*setViewPoolSize)(int);
  int (*createAuthView)(win::HWND, const htmlayout::dom::element&, qvdisplay::AuthViewPageFn);
  void (*authViewNavigate)(int, const std::string&);
  void (*authViewNewSession)(int);
  void (*destroyAuthView)(int);
  void (*sendPageEarly)(win::HWND);
  int (*liveViews)();
  void (*present)(win::HWND);
};

// The module's one export. `host` is the library's function table and `hostHash` the
// hash of its layout; false (and nothing filled) when the module was built for
// another layout.
typedef bool (*QvDisplayModuleEntryFn)(const void* const* host, std::uint64_t hostHash, QvDisplayModuleApi* api);
#define QV_DISPLAY_MODULE_ENTRY "QvDisplayModuleEntry"
}

namespace qvdisplay {
// Fills the table with the toolkit's functions (defined with them).
void FillModuleApi(QvDisplayModuleApi* api);
}  // namespace qvdisplay
