#pragma once
// The library's one export and the application object behind it.
#include <string>

#include "app/framework/cool_window.h"

// Everything else in the library is built with hidden visibility.
extern "C" __attribute__((visibility("default"))) int QuorvEntry(void* launcherInstance, void* libraryModule,
                                                                 int argc, wchar_t** argv, int showFlag);

class CQuorvaneApp : public htmlayout::CCoolApp {
 public:
  bool OnStart() override;
  bool OnExit() override;
};

// Command-line options as the entry reads them (null when absent).
struct EntryOptions {
  const wchar_t* user = nullptr;     // -u
  const wchar_t* account = nullptr;  // -s
  // --exit-after-start: the entry returns 0 once the display is decided (and, with
  // one, its module loaded), before anything else: fresh-process start-up is timed
  // and checked with it.
  bool exitAfterStart = false;
};
EntryOptions ParseEntryOptions(int argc, wchar_t** argv);

// Folders of the user: local application data ($XDG_DATA_HOME or ~/.local/share)
// and roaming application data ($XDG_CONFIG_HOME or ~/.config).
std::string LocalAppDataFolder();
std::string RoamingAppDataFolder();
// The per-user data folder of the running entry ("Quorvane" below local app data).
const std::string& UserDataFolder();

// The window procedure of "CoolPanel" windows; the embedding windows install theirs.
void SetCoolPanelProc(win::WNDPROC proc);

// The master style sheet every page gets.
extern const char kMasterCss[];
// The archive entry of the second master sheet: the rules every page on screen shares
// (page initialisation, field behaviors, in-page search, the field style sets).
inline constexpr wchar_t kSharedMasterSheet[] = L"common/master.css";
// Appends both master sheets to the engine, as the entry does at start-up. False when
// the second one is missing from the page archive (the first is appended regardless).
bool AppendMasterStyleSheets();
