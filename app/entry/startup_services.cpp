/*
 * Supplies the fallback behavior of the start-up services and the pointer that chooses between it
 * and an installed replacement.
 */
#include "app/entry/startup_services.h"

#ifndef QV_DEFAULT_SERVER_HOST
#define QV_DEFAULT_SERVER_HOST ""
#endif

namespace {
StartupServices g_defaults;
StartupServices* g_services = nullptr;
}  // namespace

int StartupServices::LoginServer(const std::wstring&, int, const std::wstring&, const std::wstring&,
                                 const std::wstring&, json::value*) {
  return -1;
}

std::wstring StartupServices::UnprotectPassword(const std::string&) {
  return {};
}

bool StartupServices::PrepareClientVersion(std::uint32_t, bool) {
  return false;
}

std::wstring StartupServices::DefaultServerHost() {
  const char* host = QV_DEFAULT_SERVER_HOST;
  return std::wstring(host, host + std::char_traits<char>::length(host));
}

void StartupServices::StopClientUpdate() {}

StartupServices& GetStartupServices() {
  return g_services ? *g_services : g_defaults;
}

// Hands back the previous pointer, possibly null, so the caller can restore it. The object is not
// owned here and must outlive its installation.
StartupServices* SetStartupServices(StartupServices* services) {
  StartupServices* old = g_services;
  g_services = services;
  return old;
}
