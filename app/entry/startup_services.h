#pragma once
// What the start-up needs from services that live elsewhere (the server login, the
// protected remembered password, the client update). Each has a default that keeps
// the program usable without it; the owning modules and tests install their own.
#include <cstdint>
#include <string>

#include "platform/htmlayout/value.h"

class StartupServices {
 public:
  virtual ~StartupServices() = default;
  // Logs in to the application server; the result is the reply's LoginResult (0 is
  // success) and `reply` the reply map. Default: no server, result -1.
  virtual int LoginServer(const std::wstring& host, int port, const std::wstring& account,
                          const std::wstring& user, const std::wstring& password, json::value* reply);
  // The remembered password from its stored (protected) form; empty when it cannot
  // be recovered. Default: empty, so no automatic login without a keeper.
  virtual std::wstring UnprotectPassword(const std::string& stored);
  // True when the library of that version is ready to load. Default: false.
  virtual bool PrepareClientVersion(std::uint32_t version, bool move);
  // The deployment's server host for the automatic login.
  virtual std::wstring DefaultServerHost();
  // Shut-down: stops a running client-update download and waits for it. Default: none runs.
  virtual void StopClientUpdate();
};

// The installed services (never null); null restores the defaults.
StartupServices& GetStartupServices();
StartupServices* SetStartupServices(StartupServices* services);

// Handed to "ClientUpdateWindow": what to download and which version it is.
struct ClientUpdateTarget {
  std::wstring url;
  std::uint32_t version = 0;
};

// The prompt of login results 6 (client too old) and 7 (versions differ) and what
// follows a yes: the library of the server's version is prepared or downloaded and
// the quit request tells the launcher to load it. False for other results and for
// "no" (the caller goes on as after a failed login).
bool AskClientUpdate(int loginResult, const json::value& reply);

// The remembered-users list (comma-separated) with `user` first and only once.
std::string PutUserFirst(const std::string& user, const std::string& list);
