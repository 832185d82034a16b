#include "app/entry/quorv_entry.h"
#include "app/entry/after_loop_steps.h"
#include "app/entry/startup_steps.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "app/core/gui_task.h"
#include "app/core/message_loop.h"
#include "app/core/named_objects.h"
#include "app/core/thread_timers.h"
#include "app/entry/crash_report.h"
#include "app/entry/launcher_info.h"
#include "app/entry/push_client_hook.h"
#include "app/entry/server_settings.h"
#include "app/entry/startup_services.h"
#include "app/loaders/res_loader.h"
#include "app/registry/main_window_param.h"
#include "app/registry/window_registry.h"
#include "db/dti/dti_backend.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"
#include "db/support/http.h"
#include "db/support/signature.h"
#include "platform/base/textconv.h"
#include "platform/base/user_folders.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/dialogs.h"
#include "platform/display/display.h"
#include "platform/display/display_module.h"
#include "platform/win/waiter.h"

namespace fs = std::filesystem;

const char kMasterCss[] =
    "edit{\tstyle-set: \"std-edit\";\tdisplay-model: inline-inside;\tdisplay: block;\twidth: "
    "10em;\tmin-width: "
    "10em;\twhite-space: pre;}\n"
    "chkbox{\tdisplay-model: block-inside;\tdisplay: block;\tstyle-set: \"std-checkbox\";}\n"
    "btn{\tdisplay-model: inline-inside;\tdisplay: block;\twidth: max-intrinsic;\tstyle-set: "
    "\"std-button\";}\n"
    "barcode{\tdisplay-model: block-inside;\tdisplay: block;\tsize: * 6em;\tbehavior: barcode;}\n";

namespace {

EntryOptions g_options;
CQuorvaneApp g_quorvaneApp;
std::string g_dataFolder;
win::WNDPROC g_coolPanelProc = &win::DefWindowProcW;

bool IsOption(const wchar_t* arg, wchar_t letter) {
  return arg && arg[0] == L'-' && (arg[1] == letter || arg[1] == (letter - L'a' + L'A')) && arg[2] == 0;
}

// The folder exists afterwards, or false.
bool EnsureFolder(const fs::path& p) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) return true;
  fs::create_directories(p, ec);
  return fs::is_directory(p, ec);
}

// An older configuration file moves to its current place (copying when a move is
// not possible): first from the local folder, else from the roaming one.
void MoveLegacyConfig(const fs::path& target) {
  std::error_code ec;
  if (fs::exists(target, ec)) return;
  const fs::path candidates[] = {fs::path(LocalAppDataFolder()) / "Quorvane" / "config.db",
                                 fs::path(RoamingAppDataFolder()) / "Quorvane" / "config.db"};
  for (const fs::path& old : candidates) {
    if (!fs::is_regular_file(old, ec)) continue;
    fs::rename(old, target, ec);
    if (ec) {
      ec.clear();
      if (fs::copy_file(old, target, ec)) fs::remove(old, ec);
    }
    ::chmod(target.c_str(), 0600);
    return;
  }
}

bool ReadConfig(const char* sql, std::string* out) {
  soci::session& s = LocalConfigSession();
  std::string v;
  soci::indicator ind = soci::i_null;
  s << sql, soci::into(v, ind);
  if (!s.got_data() || ind != soci::i_ok) return false;
  *out = v;
  return true;
}

// The first window is the only thing that can ever end the loop; when it cannot be
// opened nothing would ever post the quit request, so the program ends at once
// instead of running without a window.
void OpenFirstWindow(const char* name, void* param = nullptr) {
  if (OpenWindowByName(nullptr, nullptr, name, param, true, nullptr)) return;
  std::fprintf(stderr, "quorvane: window \"%s\" could not be opened\n", name);
  win::PostQuitMessage(0);
}

void OpenLoginWindow() { OpenFirstWindow("LoginWindow"); }

void RunAutomaticLogin() {
  std::string sn = "admin", host, port = "30000", users, pwd;
  ReadConfig("select value from config where key='sn'", &sn);
  host = qv::WideToUtf8(GetStartupServices().DefaultServerHost());
  ReadConfig("select value from config where key='svr_host'", &host);
  ReadConfig("select value from config where key='svr_port'", &port);
  ReadConfig("select value from config where key='LoginUser'", &users);
  ReadConfig("select value from config where key='LoginPwd'", &pwd);
  std::string user = users.substr(0, users.find(','));
  std::wstring password = pwd.empty() ? std::wstring() : GetStartupServices().UnprotectPassword(pwd);
  int portNo = std::atoi(port.c_str());
  if (user.empty() || password.empty() || host.empty() || portNo <= 0) {
    OpenLoginWindow();
    return;
  }
  json::value reply = json::value::make_map();
  int result = GetStartupServices().LoginServer(qv::Utf8ToWide(host), portNo, qv::Utf8ToWide(sn),
                                                qv::Utf8ToWide(user), password, &reply);
  if (result == 0) {
    OpenFirstWindow("main", const_cast<char*>(kMainWindowAtLogin));
    return;
  }
  if (!AskClientUpdate(result, reply)) OpenLoginWindow();
}

}  // namespace

// The version prompt of login results 6 and 7. The quit code goes to the launcher:
// 1 to load the library again, or the version to switch to.
bool AskClientUpdate(int loginResult, const json::value& reply) {
  const wchar_t* text = nullptr;
  if (loginResult == 6)
    text = L"雀洛客户端版本太低，需要立即升级";
  else if (loginResult == 7)
    text = L"雀洛客户端版本与服务器端版本不一致，立即下载";
  else
    return false;
  if (win::MessageBoxW(nullptr, text, L"雀洛管理系统", win::MB_YESNO | win::MB_ICONINFORMATION) != win::IDYES)
    return false;
  std::wstring versionText = reply.get_item("version").to_string();
  auto version = static_cast<std::uint32_t>(std::wcstoul(versionText.c_str(), nullptr, 10));
  int ready = loginResult == 7 ? static_cast<int>(version) : 1;
  if (GetStartupServices().PrepareClientVersion(version, true)) {
    win::PostQuitMessage(ready);
    return true;
  }
  ClientUpdateTarget target{reply.get_item("url").to_string(), version};
  int r = RunWindowModalByName("ClientUpdateWindow", nullptr, &target, nullptr);
  win::PostQuitMessage(r == 1 ? ready : 0);
  return true;
}

bool AppendMasterStyleSheets() {
  htmlayout::AppendMasterCSS(kMasterCss);
  // Read from the embedded archive itself: the loaders are created after the sheets,
  // and no file of the working folder may stand in for it.
  htmlayout::CZipResLoader archive(L"SKIN");
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  if (!archive.Load(kSharedMasterSheet, &bytes, &size)) {
    std::fprintf(stderr, "quorvane: the master sheet %ls is missing from the page archive\n", kSharedMasterSheet);
    return false;
  }
  htmlayout::AppendMasterCSS(std::string_view(reinterpret_cast<const char*>(bytes), size));
  return true;
}

std::string PutUserFirst(const std::string& user, const std::string& list) {
  std::string out = user;
  std::size_t pos = 0;
  while (pos <= list.size()) {
    std::size_t end = list.find(',', pos);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(pos, end - pos);
    if (!entry.empty() && entry != user) out += "," + entry;
    pos = end + 1;
  }
  return out;
}

std::string LocalAppDataFolder() {
  return qv::LocalDataFolder();
}
std::string RoamingAppDataFolder() {
  return qv::ConfigFolder();
}
const std::string& UserDataFolder() {
  return g_dataFolder;
}
void SetCoolPanelProc(win::WNDPROC proc) {
  g_coolPanelProc = proc ? proc : &win::DefWindowProcW;
}

EntryOptions ParseEntryOptions(int argc, wchar_t** argv) {
  EntryOptions o;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && std::wcscmp(argv[i], L"--exit-after-start") == 0) o.exitAfterStart = true;
    const wchar_t** slot = IsOption(argv[i], L'u') ? &o.user : IsOption(argv[i], L's') ? &o.account : nullptr;
    if (!slot || i + 1 >= argc || !argv[i + 1] || argv[i + 1][0] == L'-') continue;
    *slot = argv[++i];
  }
  return o;
}

bool CQuorvaneApp::OnStart() {
  win::WNDCLASSEXW panel;
  panel.style = win::CS_DBLCLKS | win::CS_HREDRAW | win::CS_VREDRAW;
  panel.lpfnWndProc = g_coolPanelProc;
  panel.hInstance = GetLibraryModule();
  panel.hCursor = win::LoadCursorW(nullptr, win::IDC_ARROW);
  panel.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<std::uintptr_t>(win::COLOR_WINDOW + 1));
  panel.lpszClassName = L"CoolPanel";
  win::RegisterClassExW(&panel);

  InstallCrashHandler(g_dataFolder);

  soci::session& s = LocalConfigSession();
  ApplyServerSettings(s);
  if (g_options.account) {
    std::string sn = qv::WideToUtf8(g_options.account);
    s << "insert or replace into config(key, value) values('sn', ?)", soci::use(sn);
  }
  if (g_options.user) {
    std::string user = qv::WideToUtf8(g_options.user), old;
    ReadConfig("select value from config where key='LoginUser'", &old);
    std::string list = PutUserFirst(user, old);
    s << "replace into config(key,value) values('LoginUser',?)", soci::use(list);
  }
  std::string autoLogin;
  if (!ReadConfig("select value from config where key='bAutoLogin'", &autoLogin) ||
      std::atoi(autoLogin.c_str()) < 1) {
    OpenLoginWindow();
    return true;
  }
  RunAutomaticLogin();
  return true;
}

bool CQuorvaneApp::OnExit() {
  return win::UnregisterClassW(L"CoolPanel", GetLibraryModule()) != 0;
}

extern "C" int QuorvEntry(void* launcherInstance, void* libraryModule, int argc, wchar_t** argv, int showFlag) {
  g_options = ParseEntryOptions(argc, argv);
  SetLauncherInstance(launcherInstance);
  SetUiThreadId(win::GetCurrentThreadId());
  SetLibraryModule(static_cast<win::HINSTANCE>(libraryModule));
  // With a display the windows are shown from here on; everything it made goes
  // before the entry returns, so the library can be unloaded and loaded again.
  // The display module is loaded only after its file signature verified, as the
  // launcher checks the library.
  qvdisplay::SetModuleVerifier([](const std::string& path) { return VerifyFileSignature(path); });
  struct DisplayScope {
    DisplayScope() {
      win::SetTaskDrain(&DrainGuiTasks);
      qvdisplay::Start();
    }
    ~DisplayScope() {
      qvdisplay::Stop();
      win::SetTaskDrain(nullptr);
    }
  } display;
  // A display was there to use but its module is missing or damaged: running on
  // without windows would leave a programme nobody sees.
  if (qvdisplay::GetModuleState() != qvdisplay::ModuleState::NotLoaded &&
      qvdisplay::GetModuleState() != qvdisplay::ModuleState::Loaded) {
    win::MessageBoxW(nullptr, L"文件被破坏，请重新雀洛ERP", L"出错", win::MB_OK | win::MB_ICONERROR);
    std::fprintf(stderr, "出错: 文件被破坏，请重新雀洛ERP (%s)\n", qvdisplay::ModulePath().c_str());
    return -1;
  }
  if (g_options.exitAfterStart) return 0;

  // The HTML engine is part of the library: its start is a clean master sheet.
  htmlayout::ClearMasterCSS();

  try {
    RegisterDbBackends();
    fs::path folder = fs::path(LocalAppDataFolder()) / "Quorvane";
    if (!EnsureFolder(folder)) return -1;
    g_dataFolder = folder.string();
    fs::path config = folder / "config.qvx";
    MoveLegacyConfig(config);
    // The value is quoted: a blank in the folder would otherwise end it and the
    // connection would open (or create) a different file.
    OpenLocalConfigDb("sqlite3://synchronous=full timeout=10 db=\"" + config.string() + "\"");
  } catch (const std::exception& e) {
    win::MessageBoxW(nullptr, db::ErrorMessageW(e).c_str(), L"ERROR", win::MB_ICONERROR);
    return -1;
  }

  AppendMasterStyleSheets();

  std::error_code ec;
  AddResourceLoader(new htmlayout::CFileResLoader(qv::Utf8ToWide(fs::current_path(ec).string())));
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  AddResourceLoader(new CBarcodeResLoader());

  InitThreadTimers();
  // Background downloads report on the UI thread; set before anything starts them.
  SetHttpTaskPoster([](std::function<void()> f) { PostGuiTask(std::move(f)); });
  // Cell transforms and after-bind decorators, before any page binds.
  qv::RunStartupSteps();

  int result = -1;
  SetCoolApp(&g_quorvaneApp);
  bool started = false;
  try {
    started = RegisterCoolWindowClass(nullptr);
  } catch (const std::exception& e) {
    // A local configuration that cannot be read or written ends the start-up.
    win::MessageBoxW(nullptr, db::ErrorMessageW(e).c_str(), L"ERROR", win::MB_ICONERROR);
    started = false;
  }
  if (started) {
    result = RunMessageLoop();
    qv::RunAfterLoopSteps();
    ShutdownWindows();
  } else {
    // Whatever OnStart opened before it failed goes as well.
    ShutdownWindows();
  }

  ReleaseThreadTimers();
  GetStartupServices().StopClientUpdate();
  StopPushClient();
  ClearTimedObjects();
  CloseDbConnection();
  CloseLocalConfigDb();
  StopAsyncHttp();
  SetHttpTaskPoster(nullptr);
  RunExitCallbacks();
  SetCoolApp(nullptr);
  htmlayout::ClearMasterCSS();
  (void)launcherInstance;
  (void)showFlag;
  return result;
}
