#include "shell/update/client_update.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include "platform/display/display_module.h"

namespace fs = std::filesystem;

namespace {

constexpr char kLibraryFileName[] = "libQuorvane.so";
constexpr char kPatchMagic[] = "BSDIFF40";
constexpr char kPackageMagic[] = "QVUPDATE";
constexpr std::size_t kMaxEntryName = 255;

std::mutex g_limitsMutex;
ClientUpdateLimits g_limits;
ClientUpdateState g_state;

fs::path LibraryIn(const fs::path& folder) {
  return folder / kLibraryFileName;
}
fs::path ModuleIn(const fs::path& folder) {
  return folder / qvdisplay::kModuleFileName;
}

// Both files of a version, each passing the signature check.
bool VersionVerifies(const fs::path& folder) {
  return VerifyFileSignature(LibraryIn(folder)) && VerifyFileSignature(ModuleIn(folder));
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

// Puts the checked files at <folder>/libQuorvaneDisplay.so and <folder>/libQuorvane.so,
// the library last: the launcher only looks at a folder that holds a library, so it
// never finds one without its module. A folder made here goes again when that fails.
bool InstallVersion(const fs::path& library, const fs::path& module, const fs::path& folder) {
  bool made = false;
  if (!IsDirectory(folder)) {
    if (mkdir(folder.c_str(), 0755) != 0) return false;
    made = true;
  }
  if (rename(module.c_str(), ModuleIn(folder).c_str()) != 0) {
    if (made) rmdir(folder.c_str());
    return false;
  }
  if (rename(library.c_str(), LibraryIn(folder).c_str()) != 0) {
    unlink(ModuleIn(folder).c_str());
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


std::uint64_t LittleEndian(const unsigned char* p, int n) {
  std::uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool ReadAt(int fd, void* buf, std::size_t n, std::uint64_t offset) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t got = pread(fd, p, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

// Copies `length` bytes from `offset` of `in` into the new file `out`.
bool CopyRange(int in, std::uint64_t offset, std::uint64_t length, const fs::path& out) {
  int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::vector<char> buf(1 << 16);
  bool ok = true;
  while (ok && length > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, buf.size()));
    ok = ReadAt(in, buf.data(), n, offset);
    for (std::size_t done = 0; ok && done < n;) {
      ssize_t put = write(fd, buf.data() + done, n - done);
      if (put < 0 && errno == EINTR) continue;
      ok = put > 0;
      if (ok) done += static_cast<std::size_t>(put);
    }
    offset += n;
    length -= n;
  }
  if (close(fd) != 0) ok = false;
  return ok;
}

// The signed file a package entry stands for: the entry itself, or what its patch
// makes of `old`. nullptr on success, else the user's message.
const wchar_t* Unpatch(const fs::path entry, const fs::path& old, std::int64_t maxBytes, TempFiles& temp,
                       fs::path& result) {
  result = entry;
  const std::string head = ReadHead(entry, 32);
  if (head.compare(0, 8, kPatchMagic) != 0) return nullptr;
  // The patch says how large the file becomes; it is refused before the memory for
  // it is taken.
  const std::int64_t newLength = PatchNewLength(head);
  if (newLength < 0) return kUpdatePatchFailed;
  if (newLength > maxBytes) return kUpdateTooLarge;
  result = entry.string() + ".patched";
  temp.files.push_back(result);
  if (old.empty() || !ApplyBsdiffPatch(qv::Utf8ToWide(result.string()), qv::Utf8ToWide(entry.string()),
                                       qv::Utf8ToWide(old.string())))
    return kUpdatePatchFailed;
  return nullptr;
}

}  // namespace

const wchar_t* SplitPackage(const fs::path& package, std::uint64_t size, std::vector<fs::path>& written,
                            fs::path& library, fs::path& module) {
  int fd = open(package.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kUpdateWriteFailed;
  const wchar_t* failure = nullptr;
  std::uint64_t at = sizeof kPackageMagic - 1;
  while (!failure && at < size) {
    unsigned char field[8];
    if (size - at < 2 || !ReadAt(fd, field, 2, at)) {
      failure = kUpdateBadPackage;
      break;
    }
    const std::size_t nameLength = static_cast<std::size_t>(LittleEndian(field, 2));
    at += 2;
    std::string name(nameLength, '\0');
    if (nameLength == 0 || nameLength > kMaxEntryName || size - at < nameLength + 8 ||
        !ReadAt(fd, name.data(), nameLength, at) || !ReadAt(fd, field, 8, at + nameLength)) {
      failure = kUpdateBadPackage;
      break;
    }
    at += nameLength + 8;
    const std::uint64_t length = LittleEndian(field, 8);
    // Only the two known names: an entry never chooses where it is written.
    fs::path* slot = name == kLibraryFileName ? &library : name == qvdisplay::kModuleFileName ? &module : nullptr;
    if (length > size - at || !slot || !slot->empty()) {
      failure = kUpdateBadPackage;
      break;
    }
    const fs::path out = package.string() + "." + name;
    written.push_back(out);
    if (!CopyRange(fd, at, length, out)) failure = kUpdateWriteFailed;
    *slot = out;
    at += length;
  }
  close(fd);
  if (failure) return failure;
  if (library.empty()) return kUpdateBadPackage;
  if (module.empty()) return kUpdateNoDisplayModule;
  return nullptr;
}

bool PrepareClientVersion(std::uint32_t version, bool move) {
  if (!qv::IsLoadableVersion(version)) return false;
  const fs::path data = GetClientDataFolder();
  if (data.empty()) return false;
  const std::string name = qv::VersionFolderName(version);
  const fs::path folder = data / name;
  if (VersionVerifies(folder)) return true;
  if (!move) return false;
  const fs::path preload = data / "cache" / "preload" / name;
  if (!VersionVerifies(preload)) return false;
  if (IsDirectory(folder)) {
    // The folder holds no valid version: its two files are replaced, the library last.
    if (rename(ModuleIn(preload).c_str(), ModuleIn(folder).c_str()) != 0 ||
        rename(LibraryIn(preload).c_str(), LibraryIn(folder).c_str()) != 0)
      return false;
    std::error_code ec;
    fs::remove_all(preload, ec);
  } else if (renameat2(AT_FDCWD, preload.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) != 0) {
    return false;
  }
  SyncFolder(folder);
  SyncFolder(data);
  // Checked again where the launcher will read it.
  return VersionVerifies(folder);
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

  if (ReadHead(download, 8) != kPackageMagic) {
    // A library alone (the form before the display module moved out of it) would
    // land a version that cannot open a window.
    if (ReadHead(download, 8) == kPatchMagic || VerifyFileSignature(download)) return Failed(kUpdateNoDisplayModule);
    return Failed(kUpdateBadPackage);
  }
  fs::path library, module;
  if (const wchar_t* why = SplitPackage(download, size, temp.files, library, module)) return Failed(why);
  // The package's copy is no longer needed: only its two files count from here.
  unlink(download.c_str());
  if (state.stopEvent) return cancelled;

  const fs::path running = RunningLibrary();
  const fs::path oldLibrary = !limits.oldLibrary.empty() ? limits.oldLibrary : running;
  const fs::path oldModule = !limits.oldModule.empty() ? limits.oldModule
                             : running.empty()          ? fs::path()
                                                        : running.parent_path() / qvdisplay::kModuleFileName;
  if (const wchar_t* why = Unpatch(library, oldLibrary, limits.maxBytes, temp, library)) return Failed(why);
  if (const wchar_t* why = Unpatch(module, oldModule, limits.maxBytes, temp, module)) return Failed(why);
  if (state.stopEvent) return cancelled;
  if (!VerifyFileSignature(library) || !VerifyFileSignature(module)) return Failed(kUpdateBadSignature);
  chmod(library.c_str(), 0644);
  chmod(module.c_str(), 0644);
  if (!InstallVersion(library, module, data / qv::VersionFolderName(target.version)))
    return Failed(kUpdateWriteFailed);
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
