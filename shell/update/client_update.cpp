#include "shell/update/client_update.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <system_error>
#include <vector>

#include "app/entry/launcher_info.h"
#include "app/registry/window_registry.h"
#include "db/support/bspatch.h"
#include "db/support/signature.h"
#include "platform/base/client_data_folder.h"
#include "platform/base/textconv.h"
#include "platform/base/user_folders.h"

namespace fs = std::filesystem;

namespace {

constexpr char kLibraryFileName[] = "libQuorvane.so";
constexpr char kPatchMagic[] = "BSDIFF40";

std::mutex g_limitsMutex;
ClientUpdateLimits g_limits;
ClientUpdateState g_state;

fs::path LibraryIn(const fs::path& folder) {
  return folder / kLibraryFileName;
}

void SyncFolder(const fs::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool IsDirectory(const fs::path& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Puts the checked library `file` at <folder>/libQuorvane.so in one rename, so the
// launcher never sees half a file. A folder made here goes again when that fails.
bool InstallLibrary(const fs::path& file, const fs::path& folder) {
  bool made = false;
  if (!IsDirectory(folder)) {
    if (mkdir(folder.c_str(), 0755) != 0) return false;
    made = true;
  }
  if (rename(file.c_str(), LibraryIn(folder).c_str()) != 0) {
    if (made) rmdir(folder.c_str());
    return false;
  }
  SyncFolder(folder);
  SyncFolder(folder.parent_path());
  return true;
}

// The file of the running library: what a patch was made against.
fs::path RunningLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&RunningLibrary), &info) && info.dli_fname) return info.dli_fname;
  return {};
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  return s.size() > n && strncasecmp(s.c_str(), prefix, n) == 0;
}

// Reads up to `n` bytes from the start of a file.
std::string ReadHead(const fs::path& file, size_t n) {
  std::string out(n, '\0');
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  ssize_t got = pread(fd, out.data(), n, 0);
  close(fd);
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

// The new file's length in a patch header (sign-magnitude, 31 bits); -1 when the
// header is short or the length is no valid number.
std::int64_t PatchNewLength(const std::string& head) {
  if (head.size() < 32) return -1;
  const auto* p = reinterpret_cast<const unsigned char*>(head.data()) + 24;
  if (p[7] & 0x80) return -1;
  std::uint64_t mag = 0;
  for (int i = 6; i >= 0; --i) mag = (mag << 8) | p[i];
  mag |= static_cast<std::uint64_t>(p[7] & 0x7F) << 56;
  return mag > 0x7FFFFFFF ? -1 : static_cast<std::int64_t>(mag);
}

ClientUpdateOutcome Failed(const wchar_t* message) {
  ClientUpdateOutcome o;
  o.message = message;
  return o;
}

// Files of one update in cache/temp; every one of them goes when the update ends.
struct TempFiles {
  std::vector<fs::path> files;
  ~TempFiles() {
    for (const fs::path& f : files) unlink(f.c_str());
  }
};

}  // namespace

fs::path GetClientDataFolder() {
  fs::path data;
  if (!qv::PrepareClientDataFolder(LauncherFolder(), fs::path(qv::LocalDataFolder()), data)) return {};
  return data;
}

bool PrepareClientVersion(std::uint32_t version, bool move) {
  if (!qv::IsLoadableVersion(version)) return false;
  const fs::path data = GetClientDataFolder();
  if (data.empty()) return false;
  const std::string name = qv::VersionFolderName(version);
  const fs::path folder = data / name;
  if (VerifyFileSignature(LibraryIn(folder))) return true;
  if (!move) return false;
  const fs::path preload = data / "cache" / "preload" / name;
  if (!VerifyFileSignature(LibraryIn(preload))) return false;
  if (IsDirectory(folder)) {
    // The folder holds no valid library: only the library is replaced.
    if (rename(LibraryIn(preload).c_str(), LibraryIn(folder).c_str()) != 0) return false;
    std::error_code ec;
    fs::remove_all(preload, ec);
  } else if (renameat2(AT_FDCWD, preload.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) != 0) {
    return false;
  }
  SyncFolder(data);
  // Checked again where the launcher will read it.
  return VerifyFileSignature(LibraryIn(folder));
}

void SetClientUpdateLimits(const ClientUpdateLimits& limits) {
  std::lock_guard<std::mutex> l(g_limitsMutex);
  g_limits = limits;
}

ClientUpdateLimits GetClientUpdateLimits() {
  std::lock_guard<std::mutex> l(g_limitsMutex);
  return g_limits;
}

void ClientUpdateState::Signal() {
  stopEvent = true;
  if (http) http->Stop();
}

void ClientUpdateState::StopWorker() {
  if (!worker.joinable()) return;
  Signal();
  worker.join();
  worker = std::thread();
  http.reset();
}

ClientUpdateState& GetClientUpdateState() {
  return g_state;
}

ClientUpdateOutcome DownloadClientVersion(const ClientUpdateTarget& target, ClientUpdateState& state,
                                          const ClientUpdateProgress& progress) {
  // What the update installs is only as safe as the key that checks it.
  WarnIfTestSigningKey();
  const ClientUpdateLimits limits = GetClientUpdateLimits();
  const std::string url = qv::WideToUtf8(target.url);
  // Plain http is accepted: the signature check, not the transport, decides what is
  // installed. Any other scheme (file:, ftp:) is refused.
  if (!qv::IsLoadableVersion(target.version) ||
      !(StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://")))
    return Failed(kUpdateBadTarget);
  const fs::path data = GetClientDataFolder();
  if (data.empty()) return Failed(kUpdateNoFolder);
  if (!state.http) state.http = std::make_unique<SimpleHttpClient>();

  TempFiles temp;
  std::string download = (data / "cache" / "temp" / "update-XXXXXX").string();
  int fd = mkstemp(download.data());
  if (fd < 0) return Failed(kUpdateWriteFailed);
  close(fd);
  temp.files.push_back(download);

  ClientUpdateOutcome cancelled;
  cancelled.cancelled = true;
  if (state.stopEvent) return cancelled;

  bool tooLarge = false;
  SimpleHttpClient* http = state.http.get();
  auto onChunk = [&](bool ok, std::int64_t received, std::int64_t total) {
    if (!ok || received == 0) return;  // the end or the failure: told by the result
    if (total > limits.maxBytes || received > limits.maxBytes) {
      tooLarge = true;
      http->Stop();
      return;
    }
    // A stop that came before the transfer began is not lost.
    if (state.stopEvent) {
      http->Stop();
      return;
    }
    if (progress) progress(received, total);
  };
  HttpFailure why = HttpFailure::None;
  const bool ok = SimpleHttpClient::Download(download, onChunk, http, url, limits.maxBytes, &why);
  if (state.stopEvent) return cancelled;
  if (tooLarge || why == HttpFailure::TooLarge) return Failed(kUpdateTooLarge);
  if (why == HttpFailure::Empty) return Failed(kUpdateEmpty);
  if (!ok) return Failed(kUpdateDownloadFailed);

  std::error_code ec;
  const auto size = fs::file_size(download, ec);
  if (ec) return Failed(kUpdateDownloadFailed);
  if (size == 0) return Failed(kUpdateEmpty);
  if (static_cast<std::int64_t>(size) > limits.maxBytes) return Failed(kUpdateTooLarge);

  fs::path library = download;
  const std::string head = ReadHead(download, 32);
  if (head.compare(0, 8, kPatchMagic) == 0) {
    // The patch says how large the library becomes; it is refused before the
    // memory for it is taken.
    std::int64_t newLength = PatchNewLength(head);
    if (newLength < 0) return Failed(kUpdatePatchFailed);
    if (newLength > limits.maxBytes) return Failed(kUpdateTooLarge);
    const fs::path old = limits.oldLibrary.empty() ? RunningLibrary() : limits.oldLibrary;
    library = download + ".lib";
    temp.files.push_back(library);
    if (old.empty() || !ApplyBsdiffPatch(qv::Utf8ToWide(library.string()), qv::Utf8ToWide(download),
                                         qv::Utf8ToWide(old.string())))
      return Failed(kUpdatePatchFailed);
  }
  if (state.stopEvent) return cancelled;
  if (!VerifyFileSignature(library)) return Failed(kUpdateBadSignature);
  chmod(library.c_str(), 0644);
  if (!InstallLibrary(library, data / qv::VersionFolderName(target.version))) return Failed(kUpdateWriteFailed);
  if (!PrepareClientVersion(target.version, false)) return Failed(kUpdateBadSignature);
  ClientUpdateOutcome done;
  done.prepared = true;
  return done;
}

bool StartClientUpdate(std::uint32_t version, const std::wstring& url, win::HWND parent) {
  if (PrepareClientVersion(version, true)) return true;
  ClientUpdateTarget target{url, version};
  return RunWindowModalByName("ClientUpdateWindow", parent, &target, nullptr) == 1;
}
