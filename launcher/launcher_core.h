#pragma once
// The launcher: chooses the newest signed library version in the client data folder,
// loads it, calls its entry and exits, reloads or switches version as the entry says.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace launcher {

// File name of the library in a version folder and beside the launcher.
inline constexpr char kLibraryFileName[] = "libQuorvane.so";
// The display module the library loads from beside itself (qvdisplay::kModuleFileName).
// A client update places it before the library, so a version folder without it was
// left by an older client and cannot show a window.
inline constexpr char kDisplayModuleFileName[] = "libQuorvaneDisplay.so";

inline constexpr wchar_t kDamagedFileText[] = L"文件被破坏，请重新雀洛ERP";
inline constexpr wchar_t kRollbackFailedText[] = L"版本回退失败";
inline constexpr wchar_t kErrorCaption[] = L"出错";

// Everything the launcher takes from its surroundings. It stands in for the module
// instance: the launcher's own path, and the seams tests (and the window layer) replace.
struct LauncherHost {
  // Absolute path of the launcher executable; its folder is the launcher's folder.
  std::filesystem::path programPath;
  // True only for a file that ends with a valid signature block by the file-signing key.
  std::function<bool(const std::filesystem::path&)> verifyFile;
  // An error message box (error icon, one OK button, no owner window).
  std::function<void(const std::wstring& text, const std::wstring& caption)> showError;
  // The per-user local application data folder; empty when it cannot be told.
  std::function<std::filesystem::path()> localAppDataFolder;
  // Drops every message waiting in the thread's queue without dispatching it.
  std::function<void()> drainMessages;
  // Deletes a folder with all its contents; DeleteFolderTree unless replaced.
  std::function<bool(const std::filesystem::path&)> deleteFolderTree;

  std::filesystem::path ProgramFolder() const { return programPath.parent_path(); }
};

// The launcher's file and product version handed to the library.
inline constexpr uint16_t kLauncherFileVersion[4] = {0, 1, 1, 0};

// Host of the real program: /proc/self/exe, VerifyFileSignature with the build's key,
// messages on stderr, $XDG_DATA_HOME (or ~/.local/share), no message queue of its own.
LauncherHost DefaultHost();
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share (the passwd
// entry's home when HOME is unset); empty when neither is known.
std::filesystem::path XdgLocalDataFolder();
// Writes "<caption>: <text>" to stderr.
void StderrMessage(const std::wstring& text, const std::wstring& caption);

// The number of a version folder name: exactly 10 decimal digits. A number beyond
// 32 bits counts as 4294967295. Anything else is no version folder.
std::optional<uint32_t> ParseVersionFolderName(const std::string& name);

// Chooses the client data folder: the launcher's folder when cache/, cache/preload/,
// cache/temp/ can be made there and cache/temp/.data written; else the existing
// per-user folder "<local app data>/Quorvane" with the same three folders.
bool PrepareCacheFolders(const LauncherHost& host, std::filesystem::path& dataFolder);

// Full path of the newest version folder's library that passes the signature check,
// else of the library beside the launcher when that one passes. False when none does.
bool FindNewestLibrary(const LauncherHost& host, std::filesystem::path& libraryPath);

// Moves every version folder numbered above `version` into cache/preload (deleting it
// when that fails). False only when a folder could be neither moved nor deleted.
bool MoveNewerVersionsAside(const LauncherHost& host, uint32_t version);

// Deletes a folder (or file) with all its contents; symbolic links are removed, never
// followed.
bool DeleteFolderTree(const std::filesystem::path& folder);

// The launcher's main loop. argv holds argc wide strings and a null pointer. Returns
// the process exit code: 0, or -1 after a failure.
int LauncherMain(const LauncherHost& host, int argc, wchar_t** argv);

}  // namespace launcher
