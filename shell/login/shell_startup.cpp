// The start-up's automatic login goes through the same login as the windows.
#include "app/entry/startup_services.h"
#include "platform/keyring/secret_store.h"
#include "shell/login/login_server.h"

namespace {

class ShellStartupServices : public StartupServices {
 public:
  int LoginServer(const std::wstring& host, int port, const std::wstring& account, const std::wstring& user,
                  const std::wstring& password, json::value* reply) override {
    return BasicTools::LoginServer(host, port, account, user, password, reply);
  }
  std::wstring UnprotectPassword(const std::string& stored) override { return keyring::LookupPassword(stored); }
};

ShellStartupServices g_services;
// Installed at load, before the entry can run.
const bool g_installed = (SetStartupServices(&g_services), true);

}  // namespace
