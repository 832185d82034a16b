// The start-up's automatic login goes through the same login as the windows.
#include "app/entry/startup_services.h"
#include "db/sql/thread_session.h"
#include "platform/keyring/secret_store.h"
#include "services/basic_tools/current_user.h"
#include "shell/login/login_server.h"
#include "shell/push/push_service.h"
#include "shell/update/client_update.h"
#include "platform/win/dialogs.h"

namespace {

class ShellStartupServices : public StartupServices {
 public:
  int LoginServer(const std::wstring& host, int port, const std::wstring& account, const std::wstring& user,
                  const std::wstring& password, json::value* reply) override {
    // The start-up shows no error of its own: any failure sends the user to the
    // login window.
    try {
      return BasicTools::LoginServer(host, port, account, user, password, reply);
    } catch (const std::exception&) {
      CloseDbConnection();
      BasicTools::ResetLoginState();
      return BasicTools::kLoginSessionFailed;
    }
  }
  std::wstring UnprotectPassword(const std::string& stored) override { return keyring::LookupPassword(stored); }
  bool PrepareClientVersion(std::uint32_t version, bool move) override {
    return ::PrepareClientVersion(version, move);
  }
  void StopClientUpdate() override { GetClientUpdateState().StopWorker(); }
};

ShellStartupServices g_services;
// Installed at load, before the entry can run.
const bool g_installed = (SetStartupServices(&g_services), true);

// A pushed update notice asks like a login that found another server version and then
// takes the same update path; the run ends with the version for the launcher.
bool g_askingUpdate = false;
void OnClientUpdateNotice(const ClientUpdateNotice& notice) {
  if (g_askingUpdate) return;  // notices repeat while the question is open
  g_askingUpdate = true;
  const bool yes = win::MessageBoxW(nullptr, L"雀洛客户端版本与服务器端版本不一致，立即下载", L"雀洛管理系统",
                                    win::MB_YESNO | win::MB_ICONINFORMATION) == win::IDYES;
  if (yes && StartClientUpdate(notice.version, notice.url, nullptr))
    win::PostQuitMessage(static_cast<int>(notice.version));
  g_askingUpdate = false;
}
const bool g_noticeInstalled = (SetClientUpdateNoticeHandler(&OnClientUpdateNotice), true);

}  // namespace
