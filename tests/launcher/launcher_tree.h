#pragma once
// A launcher installation in a temp tree, with the launcher's seams captured.
#include <filesystem>
#include <string>
#include <vector>

#include "db/support/signature.h"
#include "launcher/launcher_core.h"
#include "launcher/test_signing.h"
#include "support/test_paths.h"

namespace launchertest {

namespace fs = std::filesystem;

// One launcher installation in a temp tree:
//   <root>/app/quorvane            the launcher (only its path is used)
//   <root>/local/Quorvane          the per-user client data folder (when made)
class LauncherTree {
 public:
  LauncherTree() {
    fs::create_directories(app());
    fs::create_directories(root() / "local");
    host.programPath = app() / "quorvane";
    UseTestKey();
    host.verifyFile = [](const fs::path& file) { return VerifyFileSignature(file); };
    host.showError = [this](const std::wstring& text, const std::wstring& caption) {
      messages.push_back(caption + L"|" + text);
    };
    host.localAppDataFolder = [this] { return root() / "local"; };
    host.drainMessages = [this] { ++drains; };
    host.deleteFolderTree = launcher::DeleteFolderTree;
  }

  fs::path root() const { return tmp.path(); }
  fs::path app() const { return tmp.path() / "app"; }
  fs::path local() const { return tmp.path() / "local" / "Quorvane"; }

  // Puts a library into `folder` (made as needed): signed, or with a broken signature.
  static void PutLibrary(const fs::path& folder, const std::string& content, bool validSignature = true) {
    fs::create_directories(folder);
    std::string signedBytes = launchertest::SignBytes(content);
    // A broken signature leaves the data intact, so a library stays loadable.
    if (!validSignature) signedBytes[signedBytes.size() - 5] ^= 0x01;
    qvtest::WriteFileBytes(folder / launcher::kLibraryFileName, signedBytes);
    // An installed version always comes with its display module.
    qvtest::WriteFileBytes(folder / launcher::kDisplayModuleFileName, launchertest::SignBytes("module " + content));
  }
  // Blocks the launcher's folder as a client data folder without relying on
  // permissions (the tests may run as root): a file where "cache" must be a folder.
  void BlockLauncherFolder() { qvtest::WriteFileBytes(app() / "cache", "x"); }
  void MakeLocalFolder() { fs::create_directories(local()); }

  qvtest::TempDir tmp;
  launcher::LauncherHost host;
  std::vector<std::wstring> messages;
  int drains = 0;
};

}  // namespace launchertest
