#pragma once
// The client update: a new version (the library and its display module) is
// downloaded, each file whole or as a patch against the running one, checked against
// the file-signing key and put into its version folder, where the launcher finds it
// after the entry returns.
//
// Package form (scripts/make_update_package.py writes it): "QVUPDATE", then entries
// to the end of the file, each a 2-byte little-endian name length, the name, an
// 8-byte little-endian body length and the body. The names are exactly
// "libQuorvane.so" and "libQuorvaneDisplay.so", each once. A body is a signed file
// (data, signature, 4-byte little-endian signature length) or a "BSDIFF40" patch
// with uncompressed blocks against the running file of that name whose result is
// such a signed file. Nothing reaches a version folder without passing
// VerifyFileSignature, and a version lands only with both files: a library without
// its module cannot open a window.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/entry/launcher_info.h"
#include "app/entry/startup_services.h"
#include "db/support/http.h"
#include "platform/win/win.h"

// The package's two files, each copied out beside it (their paths added to `written`
// as they are made, for the caller to remove). nullptr when both are there, else the
// user's message: a short or unknown entry, a name twice or a missing library make it
// malformed; a missing module has its own text. `size` is the package's length.
const wchar_t* SplitPackage(const std::filesystem::path& package, std::uint64_t size,
                            std::vector<std::filesystem::path>& written, std::filesystem::path& library,
                            std::filesystem::path& module);


// True when <data>/<%010u>/libQuorvane.so and libQuorvaneDisplay.so of that version
// both pass the signature check. With `move`, a copy in cache/preload/<%010u> is
// moved into place first, and only when both its files pass the same check. Versions the launcher never loads (0, 4294967295)
// give false.
bool PrepareClientVersion(std::uint32_t version, bool move);

// What a download may cost and what a patch applies to.
struct ClientUpdateLimits {
  // Bytes of a download and of a patched library; beyond it the update fails.
  std::int64_t maxBytes = 256ll * 1024 * 1024;
  // The library a patch is made against; empty: the running library.
  std::filesystem::path oldLibrary;
  // The display module a patch is made against; empty: the one beside the running library.
  std::filesystem::path oldModule;
};
void SetClientUpdateLimits(const ClientUpdateLimits& limits);
ClientUpdateLimits GetClientUpdateLimits();

// The updater's process-wide state: empty at load, a worker while a download runs.
struct ClientUpdateState {
  std::unique_ptr<SimpleHttpClient> http;
  std::thread worker;
  std::atomic<bool> stopEvent{false};

  ClientUpdateState() = default;
  // A worker still running at unload is stopped rather than left to end the process.
  ~ClientUpdateState() { StopWorker(); }
  ClientUpdateState(const ClientUpdateState&) = delete;
  ClientUpdateState& operator=(const ClientUpdateState&) = delete;

  // Asks a running download to end; it cleans up after itself.
  void Signal();
  // Signals, waits for the worker without limit and forgets it and its client.
  void StopWorker();
};
ClientUpdateState& GetClientUpdateState();

struct ClientUpdateOutcome {
  bool prepared = false;
  bool cancelled = false;
  std::wstring message;  // why not, for the user
};

// Texts the update shows.
inline constexpr wchar_t kUpdateBadTarget[] = L"升级地址或版本无效";
inline constexpr wchar_t kUpdateNoFolder[] = L"无法准备客户端数据目录";
inline constexpr wchar_t kUpdateDownloadFailed[] = L"下载升级文件失败，请检查网络后重试";
inline constexpr wchar_t kUpdateTooLarge[] = L"升级文件过大";
inline constexpr wchar_t kUpdateEmpty[] = L"升级文件为空";
inline constexpr wchar_t kUpdatePatchFailed[] = L"升级补丁无法应用到当前版本";
inline constexpr wchar_t kUpdateBadSignature[] = L"升级文件签名无效，已删除";
inline constexpr wchar_t kUpdateBadPackage[] = L"升级文件格式无效";
inline constexpr wchar_t kUpdateNoDisplayModule[] = L"升级文件缺少显示模块，无法升级";
inline constexpr wchar_t kUpdateWriteFailed[] = L"无法写入升级文件，请检查磁盘空间和写入权限";

// (bytes received, bytes announced or 0)
using ClientUpdateProgress = std::function<void(std::int64_t, std::int64_t)>;

// The worker's whole job, on the calling thread: download into cache/temp, split the
// package, apply patches, check the signatures, move both files into their version
// folder. Whatever
// fails leaves no file behind. Ends early when `state.stopEvent` is set.
ClientUpdateOutcome DownloadClientVersion(const ClientUpdateTarget& target, ClientUpdateState& state,
                                          const ClientUpdateProgress& progress);

// Makes `version` from `url` ready for the launcher: the version already present
// and valid, or else downloaded through "ClientUpdateWindow" run modally over
// `parent`. True when it is prepared; the caller then ends the run with the quit
// code the launcher needs (1 to load the newest, or the version to switch to).
// The login's version prompt takes this path through StartupServices; a pushed
// update notice calls it directly, so no other way installs a library.
bool StartClientUpdate(std::uint32_t version, const std::wstring& url, win::HWND parent);
