#include "launcher/launcher_core.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "db/support/signature.h"
#include "launcher/entry_abi.h"
#include "platform/base/client_data_folder.h"
#include "platform/base/textconv.h"
#include "platform/base/user_folders.h"
#include "platform/win/dialogs.h"

namespace fs = std::filesystem;

namespace launcher {
namespace {

constexpr uint32_t kNoUpperBound = 4294967295u;

bool IsRegularFile(const fs::path& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Names of the entries of `folder`, in the order the file system lists them.
bool ListFolder(const fs::path& folder, std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  return true;
}

bool SyncFolder(const fs::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// Moves `from` to `to` unless `to` already exists, and puts the change on disk.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without RENAME_NOREPLACE: check, then move.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
    if (rename(from.c_str(), to.c_str()) != 0) return false;
  }
  SyncFolder(to.parent_path());
  SyncFolder(from.parent_path());
  return true;
}

void ShowError(const LauncherHost& host, const wchar_t* text) {
  if (host.showError)
    host.showError(text, kErrorCaption);
  else
    StderrMessage(text, kErrorCaption);
}

bool Verify(const LauncherHost& host, const fs::path& file) {
  return host.verifyFile && host.verifyFile(file);
}

}  // namespace

void StderrMessage(const std::wstring& text, const std::wstring& caption) {
  std::string line = qv::WideToUtf8(caption) + ": " + qv::WideToUtf8(text) + "\n";
  fputs(line.c_str(), stderr);
  fflush(stderr);
}

// The window system's message box (which a display back-end answers), with the
// same text on stderr: headless, the box shows nothing.
void DesktopMessage(const std::wstring& text, const std::wstring& caption) {
  win::MessageBoxW(nullptr, text.c_str(), caption.c_str(), win::MB_OK | win::MB_ICONERROR);
  StderrMessage(text, caption);
}

fs::path XdgLocalDataFolder() {
  return fs::path(qv::LocalDataFolder());
}

std::optional<uint32_t> ParseVersionFolderName(const std::string& name) {
  return qv::ParseVersionFolderName(name);
}

bool PrepareCacheFolders(const LauncherHost& host, fs::path& dataFolder) {
  // The library asks the same rule where to put the versions it prepares.
  return qv::PrepareClientDataFolder(host.ProgramFolder(),
                                     host.localAppDataFolder ? host.localAppDataFolder() : fs::path(), dataFolder);
}

bool FindNewestLibrary(const LauncherHost& host, fs::path& libraryPath) {
  fs::path data;
  if (PrepareCacheFolders(host, data)) {
    uint32_t upperBound = kNoUpperBound;
    std::vector<std::string> names;
    // Each pass lists afresh and takes the newest candidate below the bound; a candidate
    // that fails the signature check lowers the bound to itself.
    while (ListFolder(data, names)) {
      uint32_t best = 0;
      for (const std::string& name : names) {
        std::optional<uint32_t> n = ParseVersionFolderName(name);
        if (!n || *n >= upperBound || *n <= best) continue;
        if (!IsRegularFile(data / name / kLibraryFileName)) continue;
        if (!IsRegularFile(data / name / kDisplayModuleFileName)) continue;
        best = *n;
        libraryPath = data / name / kLibraryFileName;
      }
      if (best == 0) break;
      if (Verify(host, libraryPath)) return true;
      upperBound = best;
    }
  }
  // The library shipped beside the launcher, always by full path: loading through a
  // search path could pick up a different file than the one checked.
  if (!host.ProgramFolder().is_absolute()) return false;
  libraryPath = host.ProgramFolder() / kLibraryFileName;
  return Verify(host, libraryPath);
}

bool MoveNewerVersionsAside(const LauncherHost& host, uint32_t version) {
  fs::path data;
  if (!PrepareCacheFolders(host, data)) return true;
  std::vector<std::string> names;
  if (!ListFolder(data, names)) return true;
  const fs::path preload = data / "cache" / "preload";
  for (const std::string& name : names) {
    std::optional<uint32_t> n = ParseVersionFolderName(name);
    if (!n || *n <= version) continue;
    if (MoveWithoutReplacing(data / name, preload / name)) continue;
    const fs::path folder = data / name;
    if (!(host.deleteFolderTree ? host.deleteFolderTree(folder) : DeleteFolderTree(folder))) return false;
  }
  return true;
}

bool DeleteFolderTree(const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  return !ec;
}

int LauncherMain(const LauncherHost& host, int argc, wchar_t** argv) {
  const fs::path folder = host.ProgramFolder();
  const std::wstring programPathW = qv::Utf8ToWide(host.programPath.string());
  const std::wstring programFolderW = qv::Utf8ToWide(folder.string());
  QvLauncherInstance instance{};
  instance.size = sizeof instance;
  instance.programPath = programPathW.c_str();
  instance.programFolder = programFolderW.c_str();
  for (int i = 0; i < 4; ++i) instance.fileVersion[i] = instance.productVersion[i] = kLauncherFileVersion[i];

  for (;;) {
    // Every cycle starts from the launcher's folder; the library may have moved away.
    if (chdir(folder.c_str()) != 0) {
      // Not fatal: every path below is absolute.
    }
    fs::path libraryPath;
    if (!FindNewestLibrary(host, libraryPath)) {
      ShowError(host, kDamagedFileText);
      return -1;
    }
    void* module = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = dlerror();
      fprintf(stderr, "quorvane: cannot load %s: %s\n", libraryPath.c_str(), why ? why : "");
      ShowError(host, kDamagedFileText);
      return -1;
    }
    auto entry = reinterpret_cast<QuorvEntryFn>(dlsym(module, QV_ENTRY_NAME));
    if (!entry) {
      dlclose(module);
      ShowError(host, kDamagedFileText);
      return -1;
    }
    const int result = entry(&instance, module, argc, argv, QV_SHOW_NORMAL);
    dlclose(module);

    if (result == QV_ENTRY_EXIT) return 0;
    if (result < 0) {
      // The library failed to start and, as a rule, has said why. Loading it again
      // would fail the same way at once.
      fprintf(stderr, "quorvane: the library's start-up failed (%d)\n", result);
      return -1;
    }
    if (host.drainMessages) host.drainMessages();
    if (result > QV_ENTRY_RELOAD && !MoveNewerVersionsAside(host, static_cast<uint32_t>(result))) {
      ShowError(host, kRollbackFailedText);
      return -1;
    }
  }
}

LauncherHost DefaultHost() {
  LauncherHost host;
  std::error_code ec;
  host.programPath = fs::read_symlink("/proc/self/exe", ec);
  host.verifyFile = [](const fs::path& file) { return VerifyFileSignature(file); };
  host.showError = DesktopMessage;
  host.localAppDataFolder = XdgLocalDataFolder;
  // The window layer and its queue live in the library and go away with it.
  host.drainMessages = [] {};
  host.deleteFolderTree = DeleteFolderTree;
  return host;
}

}  // namespace launcher
