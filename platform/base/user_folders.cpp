/*
 * Works out the per-user data and config folders from the environment, falling back on the
 * account's home. Both public functions go through XdgFolder, which asks HomeFolder only when its
 * own variable is unset or not absolute; the folders are neither created nor checked on disk.
 */
#include "platform/base/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace qv {

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // HOME may be unset (services, sudo -i variants): the account knows its home.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit, and 16384 bytes are used then. The buffer
  // holds the strings entry points to, so it must live until pw_dir has been copied into the
  // result.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

std::string XdgFolder(const char* variable, const char* underHome) {
  const char* v = std::getenv(variable);
  if (v && v[0] == '/') return v;
  std::string home = HomeFolder();
  if (home.empty()) return {};
  // A home of "/" gives "/.config", not "//.config".
  if (home.back() != '/') home += '/';
  return home + underHome;
}

}  // namespace

std::string LocalDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string ConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

}  // namespace qv
