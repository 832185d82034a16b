/*
 * Checks the launcher's steps one at a time on real folders, without loading a library.
 * PrepareCacheFolders settles the client data folder, the launcher's own or else the per-user one;
 * FindNewestLibrary searches the version folders there and falls back to the library beside the
 * launcher; MoveNewerVersionsAside clears versions above a limit out of the way into
 * cache/preload. A LauncherTree supplies the folders together with a host, whose paths and
 * functions some tests replace to force a failure. The tests that change the current folder or the
 * environment put them back at their end, since the whole process shares both.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/entry/quorv_entry.h"
#include "launcher/launcher_core.h"
#include "launcher/launcher_tree.h"
#include "launcher/test_signing.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;
using launchertest::LauncherTree;

namespace {

// ---- Choice of the library ------------------------------------------------------------

enum class Lib { None, Valid, BadSignature, Folder, NoModule };

// One arrangement of folders and the library it must lead to. launcherFolder says whether the
// launcher's folder can be used for data; localFolders has an effect only with localExists.
struct ChoiceCase {
  const char* title;
  std::map<std::string, Lib> launcherFolders;  // version folders beside the launcher
  std::map<std::string, Lib> localFolders;     // version folders in the per-user folder
  Lib besideLauncher;
  enum { Writable, CacheIsFile, TestFileIsFolder } launcherFolder;
  bool localExists;
  const char* expected;  // "app/<name>", "local/<name>", "beside" or "" for none
};

// The highest number wins only with a library that verifies and a display module; otherwise the
// search goes down version by version: with 10 and 9 badly signed and 3 empty, 2 is chosen.
// 4294967295 and above do not count, nor does 0, so 4294967294 is the highest usable version. When
// the launcher's folder cannot be used for data, its version folders are out of the choice, even 9
// against a per-user 3, but the library beside the launcher remains the last resort.
const ChoiceCase kChoiceCases[] = {
    {"newest of two valid",
     {{"0000000005", Lib::Valid}, {"0000000007", Lib::Valid}},
     {},
     Lib::Valid,
     ChoiceCase::Writable,
     false,
     "app/0000000007"},
    {"newest has a bad signature",
     {{"0000000005", Lib::Valid}, {"0000000007", Lib::BadSignature}},
     {},
     Lib::Valid,
     ChoiceCase::Writable,
     false,
     "app/0000000005"},
    {"newest has no display module (left by an older client)",
     {{"0000000005", Lib::Valid}, {"0000000007", Lib::NoModule}},
     {},
     Lib::Valid,
     ChoiceCase::Writable,
     false,
     "app/0000000005"},
    {"newest has no library file",
     {{"0000000005", Lib::Valid}, {"0000000007", Lib::None}},
     {},
     Lib::None,
     ChoiceCase::Writable,
     false,
     "app/0000000005"},
    {"library name is a folder",
     {{"0000000005", Lib::Valid}, {"0000000007", Lib::Folder}},
     {},
     Lib::None,
     ChoiceCase::Writable,
     false,
     "app/0000000005"},
    {"several bad ones before a good one",
     {{"0000000010", Lib::BadSignature},
      {"0000000009", Lib::BadSignature},
      {"0000000003", Lib::None},
      {"0000000002", Lib::Valid}},
     {},
     Lib::Valid,
     ChoiceCase::Writable,
     false,
     "app/0000000002"},
    {"no valid version: library beside the launcher",
     {{"0000000007", Lib::BadSignature}, {"0000000005", Lib::None}},
     {},
     Lib::Valid,
     ChoiceCase::Writable,
     false,
     "beside"},
    {"nothing valid anywhere",
     {{"0000000007", Lib::BadSignature}},
     {},
     Lib::BadSignature,
     ChoiceCase::Writable,
     false,
     ""},
    {"nothing at all", {}, {}, Lib::None, ChoiceCase::Writable, false, ""},
    {"badly named folders never count",
     {{"123456789", Lib::Valid},
      {"12345678901", Lib::Valid},
      {"00000000x1", Lib::Valid},
      {"+000000009", Lib::Valid},
      {" 000000009", Lib::Valid},
      {"-000000009", Lib::Valid},
      {"0000000002", Lib::Valid}},
     {},
     Lib::Valid,
     ChoiceCase::Writable,
     false,
     "app/0000000002"},
    {"out-of-range numbers never count",
     {{"0000000000", Lib::Valid}, {"4294967295", Lib::Valid}, {"9999999999", Lib::Valid}},
     {},
     Lib::Valid,
     ChoiceCase::Writable,
     false,
     "beside"},
    {"highest usable number",
     {{"4294967294", Lib::Valid}, {"9999999999", Lib::Valid}, {"0000000001", Lib::Valid}},
     {},
     Lib::None,
     ChoiceCase::Writable,
     false,
     "app/4294967294"},
    {"unwritable launcher folder: per-user folder",
     {{"0000000009", Lib::Valid}},
     {{"0000000003", Lib::Valid}, {"0000000002", Lib::Valid}},
     Lib::Valid,
     ChoiceCase::CacheIsFile,
     true,
     "local/0000000003"},
    {"test file cannot be written: per-user folder",
     {{"0000000009", Lib::Valid}},
     {{"0000000003", Lib::Valid}},
     Lib::Valid,
     ChoiceCase::TestFileIsFolder,
     true,
     "local/0000000003"},
    {"per-user versions all invalid: beside the launcher",
     {},
     {{"0000000003", Lib::BadSignature}},
     Lib::Valid,
     ChoiceCase::CacheIsFile,
     true,
     "beside"},
    {"unwritable launcher folder, no per-user folder: beside the launcher",
     {{"0000000009", Lib::Valid}},
     {},
     Lib::Valid,
     ChoiceCase::CacheIsFile,
     false,
     "beside"},
    {"unwritable launcher folder, no per-user folder, nothing beside",
     {{"0000000009", Lib::Valid}},
     {},
     Lib::None,
     ChoiceCase::CacheIsFile,
     false,
     ""},
    {"per-user folder is ignored when the launcher folder works",
     {{"0000000004", Lib::Valid}},
     {{"0000000008", Lib::Valid}},
     Lib::Valid,
     ChoiceCase::Writable,
     true,
     "app/0000000004"},
};

// Lib::None leaves an empty version folder, so the search has to cope with a folder that lacks the
// library. The map hands the names over in ascending order, whatever order a case lists them in.
void Populate(const fs::path& data, const std::map<std::string, Lib>& folders) {
  for (const auto& [name, lib] : folders) {
    fs::create_directories(data / name);
    if (lib == Lib::Valid || lib == Lib::BadSignature)
      LauncherTree::PutLibrary(data / name, "library " + name, lib == Lib::Valid);
    else if (lib == Lib::Folder)
      fs::create_directories(data / name / launcher::kLibraryFileName);
    else if (lib == Lib::NoModule) {
      // PutLibrary also places the display module; taking it away again leaves a validly signed
      // library that must still be passed over.
      LauncherTree::PutLibrary(data / name, "library " + name);
      fs::remove(data / name / launcher::kDisplayModuleFileName);
    }
  }
}

TEST(LauncherChoice, ChoosesTheNewestValidLibrary) {
  for (const ChoiceCase& c : kChoiceCases) {
    SCOPED_TRACE(c.title);
    LauncherTree t;
    Populate(t.app(), c.launcherFolders);
    if (c.localExists) {
      t.MakeLocalFolder();
      Populate(t.local(), c.localFolders);
    }
    if (c.besideLauncher != Lib::None)
      LauncherTree::PutLibrary(t.app(), "beside", c.besideLauncher == Lib::Valid);
    if (c.launcherFolder == ChoiceCase::CacheIsFile) t.BlockLauncherFolder();
    // A folder in the place of the test file lets cache and its subfolders be made and fails only
    // the last step, the writing.
    if (c.launcherFolder == ChoiceCase::TestFileIsFolder)
      fs::create_directories(t.app() / "cache" / "temp" / ".data");

    fs::path chosen;
    bool found = launcher::FindNewestLibrary(t.host, chosen);
    std::string expected = c.expected;
    if (expected.empty()) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    // Turns the short form into a path: "app/0000000007" loses 4 characters and "local/0000000003"
    // loses 6, which leaves the version folder's name.
    fs::path want = expected == "beside" ? t.app() / launcher::kLibraryFileName
                    : expected.rfind("app/", 0) == 0
                        ? t.app() / expected.substr(4) / launcher::kLibraryFileName
                        : t.local() / expected.substr(6) / launcher::kLibraryFileName;
    EXPECT_EQ(chosen, want);
    // dlopen searches the system's library folders for a name without a slash, so the path handed
    // on must be absolute.
    EXPECT_TRUE(chosen.is_absolute());
    // The per-user product folder is never made by the launcher.
    EXPECT_EQ(fs::exists(t.local()), c.localExists);
  }
}

TEST(LauncherChoice, NeverALibraryByBareName) {
  // Without an absolute launcher path there is no folder to look in; a file of the
  // library's name in the current folder must not be picked up instead.
  LauncherTree t;
  LauncherTree::PutLibrary(t.app(), "beside");
  t.host.programPath = "quorvane";
  t.host.localAppDataFolder = [] { return fs::path("relative/share"); };
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // From here a relative lookup would find the signed library placed above, which makes the
  // failure expected below telling.
  ASSERT_EQ(chdir(t.app().c_str()), 0);
  fs::path chosen;
  EXPECT_FALSE(launcher::FindNewestLibrary(t.host, chosen));
  EXPECT_FALSE(fs::exists(t.app() / "cache"));
  // The checks since the folder change are EXPECTs, which do not return early, so the old folder
  // is restored even when one of them fails.
  ASSERT_EQ(chdir(cwd), 0);
}

TEST(LauncherChoice, VersionFolderNames) {
  EXPECT_EQ(launcher::ParseVersionFolderName("0000000005"), 5u);
  EXPECT_EQ(launcher::ParseVersionFolderName("4294967294"), 4294967294u);
  // Numbers that do not fit are held at 4294967295 instead of wrapping: 4294967296 would otherwise
  // become version 0. The search ignores that value, while MoveNewerVersionsAside still treats it
  // as newer than a lower limit.
  EXPECT_EQ(launcher::ParseVersionFolderName("4294967296"), 4294967295u);  // beyond 32 bits
  EXPECT_EQ(launcher::ParseVersionFolderName("9999999999"), 4294967295u);
  // Exactly ten digits make a version. Common number parsers skip a leading space and take a sign,
  // and "0x00000005" is ten characters long too, so the characters themselves must be checked.
  for (const char* bad : {"", "123456789", "12345678901", "00000000x1", "+000000005", " 000000005",
                          "-000000005", "000000005 ", "0x00000005"})
    EXPECT_FALSE(launcher::ParseVersionFolderName(bad)) << bad;
}

TEST(LauncherFolders, LauncherFolderGetsTheCacheAndTheTestFile) {
  LauncherTree t;
  fs::path data;
  ASSERT_TRUE(launcher::PrepareCacheFolders(t.host, data));
  EXPECT_EQ(data, t.app());
  for (const char* sub : {"cache", "cache/preload", "cache/temp"})
    EXPECT_TRUE(fs::is_directory(t.app() / sub)) << sub;
  EXPECT_EQ(qvtest::ReadFileBytes(t.app() / "cache" / "temp" / ".data"), "test");
  // A second cycle truncates the old test file.
  qvtest::WriteFileBytes(t.app() / "cache" / "temp" / ".data", "something longer");
  ASSERT_TRUE(launcher::PrepareCacheFolders(t.host, data));
  EXPECT_EQ(qvtest::ReadFileBytes(t.app() / "cache" / "temp" / ".data"), "test");
}

TEST(LauncherFolders, PerUserFolderWhenTheLauncherFolderIsBlocked) {
  LauncherTree t;
  t.BlockLauncherFolder();
  fs::path data;
  EXPECT_FALSE(launcher::PrepareCacheFolders(t.host, data)) << "the per-user folder does not exist yet";
  EXPECT_FALSE(fs::exists(t.local()));

  t.MakeLocalFolder();
  ASSERT_TRUE(launcher::PrepareCacheFolders(t.host, data));
  EXPECT_EQ(data, t.local());
  for (const char* sub : {"cache", "cache/preload", "cache/temp"})
    EXPECT_TRUE(fs::is_directory(t.local() / sub)) << sub;
  // The test file is a probe for the launcher's folder alone; the per-user folder gets the cache
  // folders but no .data.
  EXPECT_FALSE(fs::exists(t.local() / "cache" / "temp" / ".data"));

  // A file in the way in the per-user folder too: no client data folder at all.
  LauncherTree u;
  u.BlockLauncherFolder();
  u.MakeLocalFolder();
  fs::create_directories(u.local() / "cache");
  // cache itself is usable here and only preload cannot be made, so a failure at a subfolder must
  // count as well.
  qvtest::WriteFileBytes(u.local() / "cache" / "preload", "x");
  EXPECT_FALSE(launcher::PrepareCacheFolders(u.host, data));

  // No per-user folder known at all.
  LauncherTree v;
  v.BlockLauncherFolder();
  v.host.localAppDataFolder = [] { return fs::path(); };
  EXPECT_FALSE(launcher::PrepareCacheFolders(v.host, data));
}

// The launcher and the library choose the per-user data folder by one rule.
TEST(LauncherFolders, LauncherAndLibraryAgreeOnTheDataFolder) {
  const char* savedXdg = getenv("XDG_DATA_HOME");
  const char* savedHome = getenv("HOME");
  // Copied because setenv and unsetenv may invalidate what getenv returned. The two pointers serve
  // afterwards only to tell an unset variable from an empty one.
  const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  std::string accountHome = pw->pw_dir;
  // Keeps a double slash out of the expected value, as the string comparison with
  // LocalAppDataFolder below is exact.
  if (!accountHome.empty() && accountHome.back() == '/') accountHome.pop_back();
  // Unset and empty are separate inputs: a null pointer removes the variable, "" sets it to
  // nothing. Both lead on to the next source, from XDG_DATA_HOME to HOME and then to the account's
  // home folder, as does a relative value.
  const char* kUnset = nullptr;
  const struct {
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/somewhere/data", "/home/someone", "/somewhere/data"},
      {"relative/data", "/home/someone", "/home/someone/.local/share"},  // relative: ignored
      {"", "/home/someone", "/home/someone/.local/share"},
      {kUnset, "/home/someone/", "/home/someone/.local/share"},
      {kUnset, kUnset, accountHome + "/.local/share"},  // no HOME: the account's home
      {kUnset, "", accountHome + "/.local/share"},
      {kUnset, "relative-home", accountHome + "/.local/share"},
      {"/x", kUnset, "/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "<unset>") + " / " + (c.home ? c.home : "<unset>"));
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(launcher::XdgLocalDataFolder(), fs::path(c.expected));
    EXPECT_EQ(LocalAppDataFolder(), c.expected);
  }
  savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

// ---- Moving newer versions aside ------------------------------------------------------

TEST(LauncherMoveAside, MovesEveryNewerVersionFolder) {
  LauncherTree t;
  for (const char* name :
       {"0000000005", "0000000006", "0000000007", "0000000008", "9999999999", "0000000000"})
    LauncherTree::PutLibrary(t.app() / name, name);
  fs::create_directories(t.app() / "other");
  fs::create_directories(t.app() / "123456789");
  // A folder of the same name already set aside: the newer one is deleted instead.
  fs::create_directories(t.app() / "cache" / "preload" / "0000000008");
  qvtest::WriteFileBytes(t.app() / "cache" / "preload" / "0000000008" / "old", "kept");

  // With limit 6, folders 7 and 8 go, and 9999999999 too, since its number is held at 4294967295.
  // 5, 6 and 0 stay; "123456789" stays although its number is above 6, because nine digits are no
  // version name.
  ASSERT_TRUE(launcher::MoveNewerVersionsAside(t.host, 6));

  const fs::path preload = t.app() / "cache" / "preload";
  for (const char* stays : {"0000000005", "0000000006", "0000000000", "other", "123456789"})
    EXPECT_TRUE(fs::exists(t.app() / stays)) << stays;
  for (const char* moved : {"0000000007", "0000000008", "9999999999"})
    EXPECT_FALSE(fs::exists(t.app() / moved)) << moved;
  EXPECT_EQ(qvtest::ReadFileBytes(preload / "0000000007" / launcher::kLibraryFileName),
            launchertest::SignBytes("0000000007"));
  EXPECT_EQ(qvtest::ReadFileBytes(preload / "9999999999" / launcher::kLibraryFileName),
            launchertest::SignBytes("9999999999"));
  EXPECT_EQ(qvtest::ReadFileBytes(preload / "0000000008" / "old"), "kept");
  EXPECT_FALSE(fs::exists(preload / "0000000008" / launcher::kLibraryFileName));
}

TEST(LauncherMoveAside, VersionsAreComparedUnsigned) {
  LauncherTree t;
  for (const char* name : {"2147483647", "2147483648", "4294967294"})
    LauncherTree::PutLibrary(t.app() / name, name);
  // A signed 32-bit comparison would take 2147483648 and 4294967294 for negative numbers and leave
  // them in place.
  ASSERT_TRUE(launcher::MoveNewerVersionsAside(t.host, 2147483647u));
  EXPECT_TRUE(fs::exists(t.app() / "2147483647"));
  EXPECT_FALSE(fs::exists(t.app() / "2147483648"));
  EXPECT_FALSE(fs::exists(t.app() / "4294967294"));
}

TEST(LauncherMoveAside, StopsWhenAFolderCanBeNeitherMovedNorDeleted) {
  LauncherTree t;
  for (const char* name : {"0000000007", "0000000008"}) LauncherTree::PutLibrary(t.app() / name, name);
  for (const char* name : {"0000000007", "0000000008"})
    fs::create_directories(t.app() / "cache" / "preload" / name);
  std::vector<fs::path> attempts;
  t.host.deleteFolderTree = [&](const fs::path& p) {
    attempts.push_back(p);
    return false;
  };
  EXPECT_FALSE(launcher::MoveNewerVersionsAside(t.host, 6));
  // Counts the attempts without naming the folder, because the order in which a directory is
  // listed is not fixed.
  EXPECT_EQ(attempts.size(), 1u) << "the remaining entries are not processed";
  EXPECT_TRUE(fs::exists(t.app() / "0000000007"));
  EXPECT_TRUE(fs::exists(t.app() / "0000000008"));
}

TEST(LauncherMoveAside, NothingToDoIsSuccess) {
  LauncherTree t;
  LauncherTree::PutLibrary(t.app() / "0000000003", "3");
  // A version equal to the limit is not newer: 3 stays with limit 3.
  EXPECT_TRUE(launcher::MoveNewerVersionsAside(t.host, 3));
  EXPECT_TRUE(fs::exists(t.app() / "0000000003"));
  // No client data folder at all: nothing is moved, and that is no failure.
  LauncherTree u;
  u.BlockLauncherFolder();
  LauncherTree::PutLibrary(u.app() / "0000000009", "9");
  // 9 is above 3, but with the launcher's folder blocked and no per-user folder there is no data
  // folder to move from, so the call succeeds without touching it.
  EXPECT_TRUE(launcher::MoveNewerVersionsAside(u.host, 3));
  EXPECT_TRUE(fs::exists(u.app() / "0000000009"));
}

TEST(LauncherMoveAside, DeleteFolderTreeRemovesLinksNotTheirTargets) {
  qvtest::TempDir tmp;
  fs::create_directories(tmp / "tree" / "a" / "b");
  qvtest::WriteFileBytes(tmp / "tree" / "a" / "b" / "f", "x");
  fs::create_directories(tmp / "outside");
  qvtest::WriteFileBytes(tmp / "outside" / "keep", "x");
  // A deletion that followed this link would reach outside/keep; only the link itself may go with
  // the tree.
  fs::create_directory_symlink(tmp / "outside", tmp / "tree" / "link");
  EXPECT_TRUE(launcher::DeleteFolderTree(tmp / "tree"));
  EXPECT_FALSE(fs::exists(tmp / "tree"));
  EXPECT_TRUE(fs::exists(tmp / "outside" / "keep"));
}

}  // namespace
