#include "platform/base/client_data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace fs = std::filesystem;

namespace qv {
namespace {

// Makes `path` a directory unless it already is one. Exactly one level: a missing
// parent is a failure, as is a file in the way.
bool EnsureDirectory(const fs::path& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (mkdir(path.c_str(), 0755) == 0) return true;
  // Someone else may have made it meanwhile.
  return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EnsureCacheTree(const fs::path& data) {
  const fs::path cache = data / "cache";
  return EnsureDirectory(cache) && EnsureDirectory(cache / "preload") && EnsureDirectory(cache / "temp");
}

// The launcher's folder only counts as writable when a file really lands there.
bool WriteTestFile(const fs::path& data) {
  const fs::path file = data / "cache" / "temp" / ".data";
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  static const char kTest[4] = {'t', 'e', 's', 't'};
  ssize_t written = write(fd, kTest, sizeof kTest);
  bool closed = close(fd) == 0;
  return written == static_cast<ssize_t>(sizeof kTest) && closed;
}

}  // namespace

bool PrepareClientDataFolder(const fs::path& launcherFolder, const fs::path& localData, fs::path& dataFolder) {
  if (launcherFolder.is_absolute() && EnsureCacheTree(launcherFolder) && WriteTestFile(launcherFolder)) {
    dataFolder = launcherFolder;
    return true;
  }
  // The per-user product folder is the library's to create; without it there is no
  // client data folder.
  if (!localData.is_absolute()) return false;
  const fs::path local = localData / "Quorvane";
  if (!EnsureCacheTree(local)) return false;
  dataFolder = local;
  return true;
}

std::optional<uint32_t> ParseVersionFolderName(const std::string& name) {
  if (name.size() != 10) return std::nullopt;
  uint64_t n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  return n > 4294967295u ? 4294967295u : static_cast<uint32_t>(n);
}

std::string VersionFolderName(uint32_t version) {
  char name[16];
  std::snprintf(name, sizeof name, "%010u", version);
  return name;
}

}  // namespace qv
