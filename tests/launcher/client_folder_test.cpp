// The library prepares versions where the launcher looks: both choose the client
// data folder by one rule, and the launcher loads what the update installed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/entry/launcher_info.h"
#include "launcher/entry_abi.h"
#include "launcher/launcher_tree.h"
#include "platform/base/textconv.h"
#include "shell/update/client_update.h"
#include "support/http_test_server.h"

namespace {

using launchertest::LauncherTree;
namespace fs = std::filesystem;

// The library sees the launcher through the instance block the entry gets.
class LibrarySide {
 public:
  explicit LibrarySide(const LauncherTree& t) : folder_(qv::Utf8ToWide(t.app().string())) {
    instance_.size = sizeof instance_;
    instance_.programFolder = folder_.c_str();
    SetLauncherInstance(&instance_);
    setenv("XDG_DATA_HOME", (t.root() / "local").c_str(), 1);
  }
  ~LibrarySide() {
    SetLauncherInstance(nullptr);
    unsetenv("XDG_DATA_HOME");
  }

 private:
  std::wstring folder_;
  QvLauncherInstance instance_{};
};

TEST(ClientDataFolder, LibraryAgreesWithTheLauncher) {
  struct Case {
    const char* what;
    std::function<void(LauncherTree&)> arrange;
    bool prepared;
  } cases[] = {
      {"launcher folder writable", [](LauncherTree&) {}, true},
      {"launcher folder writable, per-user folder present", [](LauncherTree& t) { t.MakeLocalFolder(); }, true},
      {"launcher folder blocked, no per-user folder", [](LauncherTree& t) { t.BlockLauncherFolder(); }, false},
      {"launcher folder blocked, per-user folder",
       [](LauncherTree& t) {
         t.BlockLauncherFolder();
         t.MakeLocalFolder();
       },
       true},
      {"both blocked",
       [](LauncherTree& t) {
         t.BlockLauncherFolder();
         t.MakeLocalFolder();
         qvtest::WriteFileBytes(t.local() / "cache", "x");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherTree t;
    c.arrange(t);
    fs::path fromLauncher;
    const bool launcherOk = launcher::PrepareCacheFolders(t.host, fromLauncher);
    LibrarySide library(t);
    const fs::path fromLibrary = GetClientDataFolder();
    EXPECT_EQ(launcherOk, c.prepared);
    EXPECT_EQ(fromLibrary, launcherOk ? fromLauncher : fs::path());
  }
  // Without the launcher (no instance), only the per-user folder qualifies.
  LauncherTree t;
  t.MakeLocalFolder();
  setenv("XDG_DATA_HOME", (t.root() / "local").c_str(), 1);
  SetLauncherInstance(nullptr);
  EXPECT_EQ(GetClientDataFolder(), t.local());
  unsetenv("XDG_DATA_HOME");
}

TEST(ClientDataFolder, LauncherLoadsTheVersionTheUpdateInstalled) {
  LauncherTree t;
  LauncherTree::PutLibrary(t.app() / "0000000005", "installed before");
  qvtest::HttpTestServer server;
  const std::string fresh = launchertest::SignBytes("fresh version");
  server.Serve("lib", launchertest::SignedUpdate("fresh version", "fresh display module"));
  LibrarySide library(t);
  ClientUpdateState state;
  ClientUpdateOutcome o = DownloadClientVersion({qv::Utf8ToWide(server.Url("/file/lib")), 7}, state, nullptr);
  state.http.reset();
  ASSERT_TRUE(o.prepared) << qv::WideToUtf8(o.message);

  fs::path chosen;
  ASSERT_TRUE(launcher::FindNewestLibrary(t.host, chosen));
  EXPECT_EQ(chosen, t.app() / "0000000007" / launcher::kLibraryFileName);
  EXPECT_EQ(qvtest::ReadFileBytes(chosen), fresh);

  // A version switch back to 5 moves it aside; preparing 7 again brings it back
  // from the preload folder.
  ASSERT_TRUE(launcher::MoveNewerVersionsAside(t.host, 5));
  ASSERT_TRUE(launcher::FindNewestLibrary(t.host, chosen));
  EXPECT_EQ(chosen, t.app() / "0000000005" / launcher::kLibraryFileName);
  EXPECT_TRUE(PrepareClientVersion(7, true));
  ASSERT_TRUE(launcher::FindNewestLibrary(t.host, chosen));
  EXPECT_EQ(chosen, t.app() / "0000000007" / launcher::kLibraryFileName);
}

}  // namespace
