// The start-up's automatic login goes through the same login as the windows.
#include "app/entry/startup_services.h"
#include "db/sql/thread_session.h"
#include "platform/keyring/secret_store.h"
#include "services/basic_tools/current_user.h"
#include "shell/login/login_server.h"
#include "shell/update/client_update.h"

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

}  // namespace
