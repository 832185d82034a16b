#pragma once
// A private desktop keyring for tests: this test program runs again, filtered to
// some tests, inside its own session bus (dbus-run-session) with an unlocked
// gnome-keyring and a temporary home, so the user's own keyring is never touched.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_paths.h"

namespace qvtest {

inline bool InPrivateKeyring() {
  return std::getenv("QV_PRIVATE_KEYRING") != nullptr;
}

// Runs the tests the filter names inside the private keyring; their exit status.
inline int RunInPrivateKeyring(const std::string& filter, std::string* output) {
  TempDir home;
  std::filesystem::create_directories(home / "run");
  ::chmod((home / "run").c_str(), 0700);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string h = home.path().string();
  std::string inner = "echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec '" +
                      self + "' --gtest_filter='" + filter + "' --gtest_brief=1";
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME='" + h +
                    "' XDG_RUNTIME_DIR='" + h + "/run' XDG_DATA_HOME='" + h + "/data' XDG_CONFIG_HOME='" + h +
                    "/config' XDG_CACHE_HOME='" + h + "/cache' QV_PRIVATE_KEYRING=1 timeout 300 dbus-run-session -- sh -c \"" +
                    inner + "\" 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output->append(buf, n);
  int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Outside the private keyring no session bus is reachable, whatever the machine has.
inline void NoSessionBus() {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qv-no-bus", 1);
}

}  // namespace qvtest
