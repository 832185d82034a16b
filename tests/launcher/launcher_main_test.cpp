// The launcher's cycle with real libraries: signed copies of a small test library are
// loaded with dlopen, called, and act on their scripted results.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "db/support/signature.h"
#include "launcher/launcher_core.h"
#include "launcher/launcher_tree.h"
#include "launcher/test_signing.h"
#include "platform/base/textconv.h"
#include "support/test_paths.h"
#include "support/win_responder.h"

namespace fs = std::filesystem;
using launchertest::LauncherTree;

namespace {

// One line of the call log, as Calls reads it back: its seven fields, split at '|', fill these
// members by position, so their order must match the log's.
struct Call {
  fs::path library;
  int callsSinceLoad = 0;
  int argc = 0;
  std::string args, programFolder, handover, cwd;
};

// A signed copy of a test library in `folder`, with the results it is to return.
void Install(const fs::path& folder, const std::vector<std::string>& script,
             const char* source = QV_LAUNCHER_TESTLIB) {
  LauncherTree::PutLibrary(folder, qvtest::ReadFileBytes(source));
  std::string text;
  // Each entry is the result of one call, in order: 0 ends the launcher, 1 asks for a reload, a
  // greater number names the version to go back to, and a negative one is a failed start. "1
  // install <folder>" also puts a newer copy into that folder.
  for (const std::string& line : script) text += line + "\n";
  qvtest::WriteFileBytes(folder / "script", text);
}

// Restores the test's current folder, which every launcher cycle changes.
class LauncherCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    savedCwd_ = cwd;
  }
  // Runs before t is destroyed, so the process has left the tree's folders by then. The variable
  // goes too, so that a later test does not inherit a log path into this tree.
  void TearDown() override {
    unsetenv("QV_LAUNCHER_TEST_LOG");
    if (chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot restore the current folder";
  }

  static fs::path LogOf(const LauncherTree& tree) { return tree.root() / "calls.log"; }

  // Runs whole launcher cycles in this process and returns the launcher's result. Some tests pass
  // a tree of their own instead of t, so the log variable is set anew for each run.
  static int Run(LauncherTree& tree, const std::vector<std::string>& args = {}) {
    setenv("QV_LAUNCHER_TEST_LOG", LogOf(tree).c_str(), 1);
    std::vector<std::wstring> wide{qv::Utf8ToWide(tree.host.programPath.string())};
    for (const std::string& a : args) wide.push_back(qv::Utf8ToWide(a));
    std::vector<wchar_t*> argv;
    // Pointers are taken only once wide is complete: another push_back could move the strings and
    // leave the earlier pointers dangling.
    for (std::wstring& w : wide) argv.push_back(w.data());
    argv.push_back(nullptr);
    return launcher::LauncherMain(tree.host, static_cast<int>(wide.size()), argv.data());
  }

  static std::vector<Call> Calls(const LauncherTree& tree) {
    std::vector<Call> calls;
    if (!fs::exists(LogOf(tree))) return calls;
    std::istringstream in(qvtest::ReadFileBytes(LogOf(tree)));
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> f;
      std::istringstream fields(line);
      // Empty fields between two separators are kept, but getline yields nothing after a closing
      // '|', so an empty last field gives six fields. Such a line is reported and then skipped,
      // because f[6] would not exist.
      for (std::string x; std::getline(fields, x, '|');) f.push_back(x);
      EXPECT_EQ(f.size(), 7u) << line;
      if (f.size() != 7) continue;
      calls.push_back({f[0], std::stoi(f[1]), std::stoi(f[2]), f[3], f[4], f[5], f[6]});
    }
    return calls;
  }

  fs::path Lib(const std::string& version) const {
    return (version.empty() ? t.app() : t.app() / version) / launcher::kLibraryFileName;
  }

  LauncherTree t;
  std::string savedCwd_;
};

// The tree records a message as caption, '|' and text, so comparing its list with a list of one
// checks both parts and that the message was shown once.
const std::wstring kDamaged = std::wstring(launcher::kErrorCaption) + L"|" + launcher::kDamagedFileText;
const std::wstring kRollbackFailed =
    std::wstring(launcher::kErrorCaption) + L"|" + launcher::kRollbackFailedText;

TEST_F(LauncherCycle, ResultZeroEndsAfterOneCall) {
  Install(t.app() / "0000000003", {"0"});
  Install(t.app(), {"0"});  // the library beside the launcher is only a fallback
  ASSERT_EQ(chdir("/"), 0);

  EXPECT_EQ(Run(t, {"-u", "boss"}), 0);

  std::vector<Call> calls = Calls(t);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].library, Lib("0000000003"));
  EXPECT_EQ(calls[0].argc, 3);
  EXPECT_EQ(calls[0].args, t.host.programPath.string() + " -u boss");
  EXPECT_EQ(calls[0].programFolder, t.app().string());
  EXPECT_EQ(calls[0].handover, "ok") << "module handle, argv terminator, show flag or instance size";
  EXPECT_EQ(calls[0].cwd, t.app().string()) << "the launcher's folder is the current folder";
  EXPECT_TRUE(t.messages.empty());
  // Drains are counted between cycles: one call gives 0, two calls give 1, three calls give 2.
  EXPECT_EQ(t.drains, 0);
}

TEST_F(LauncherCycle, ReloadLoadsTheNewestVersionAgain) {
  // The running version installs a newer one meanwhile, then asks for a reload.
  Install(t.app() / "0000000005", {"1 install " + (t.app() / "0000000009").string()});
  EXPECT_EQ(Run(t), 0);
  std::vector<Call> calls = Calls(t);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].library, Lib("0000000005"));
  EXPECT_EQ(calls[1].library, Lib("0000000009"));
  EXPECT_EQ(t.drains, 1);
}

// The script advances across loads (1, 1, 0) while the library's own counter starts over each
// time, so all three calls must report 1.
TEST_F(LauncherCycle, ReloadStartsTheLibraryAfresh) {
  Install(t.app() / "0000000005", {"1", "1", "0"});
  EXPECT_EQ(Run(t), 0);
  std::vector<Call> calls = Calls(t);
  ASSERT_EQ(calls.size(), 3u);
  for (const Call& c : calls) {
    EXPECT_EQ(c.library, Lib("0000000005"));
    EXPECT_EQ(c.callsSinceLoad, 1) << "the library was not unloaded between cycles";
  }
  EXPECT_EQ(t.drains, 2);
}

TEST_F(LauncherCycle, VersionResultMovesNewerVersionsAsideAndLoadsAgain) {
  for (const char* v : {"0000000005", "0000000006", "0000000007"}) Install(t.app() / v, {"0"});
  Install(t.app() / "0000000008", {"6"});
  // A folder of that name already set aside: the newer one is deleted instead.
  fs::create_directories(t.app() / "cache" / "preload" / "0000000007");

  // Result 6 means that 0000000007 and 0000000008 are newer and must go. 0000000008 moves to
  // cache/preload, 0000000007 is deleted because its name is taken there, and 0000000006 is then
  // the newest left and returns 0.
  EXPECT_EQ(Run(t), 0);

  std::vector<Call> calls = Calls(t);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].library, Lib("0000000008"));
  EXPECT_EQ(calls[1].library, Lib("0000000006"));
  const fs::path preload = t.app() / "cache" / "preload";
  EXPECT_TRUE(fs::exists(preload / "0000000008" / launcher::kLibraryFileName));
  EXPECT_FALSE(fs::exists(preload / "0000000007" / launcher::kLibraryFileName));
  EXPECT_FALSE(fs::exists(t.app() / "0000000007"));
  EXPECT_TRUE(fs::exists(t.app() / "0000000005"));
  EXPECT_EQ(t.drains, 1);
}

TEST_F(LauncherCycle, VersionSwitchNeverGoesBelowTheSignedLibraries) {
  // A version below every folder moves all of them aside: what loads next is still a
  // signed library, here the one beside the launcher.
  Install(t.app() / "0000000005", {"0"});
  Install(t.app() / "0000000008", {"2"});
  Install(t.app(), {"0"});
  EXPECT_EQ(Run(t), 0);
  std::vector<Call> calls = Calls(t);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].library, Lib(""));
}

TEST_F(LauncherCycle, VersionSwitchWithNothingSignedLeftStops) {
  Install(t.app() / "0000000008", {"2"});
  LauncherTree::PutLibrary(t.app(), "unsigned beside", /*validSignature=*/false);
  EXPECT_EQ(Run(t), -1);
  EXPECT_EQ(t.messages, std::vector<std::wstring>{kDamaged});
  EXPECT_EQ(Calls(t).size(), 1u);
}

TEST_F(LauncherCycle, NewerThanEverythingMovesNothing) {
  // 100 is above 8, so nothing moves, yet the launcher still loads again. The second script line
  // is needed to end the run, as the same version is chosen twice.
  Install(t.app() / "0000000008", {"100", "0"});
  EXPECT_EQ(Run(t), 0);
  std::vector<Call> calls = Calls(t);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].library, Lib("0000000008"));
}

TEST_F(LauncherCycle, NegativeResultEndsWithoutReloading) {
  // A negative result must be told apart before it is used as a version: taken as unsigned 32
  // bits, -1 would be 4294967295 and INT_MIN 2147483648, and both would look like an ordinary
  // switch to a high version.
  for (int result : {-1, -7, INT_MIN}) {
    SCOPED_TRACE(result);
    LauncherTree u;
    // The closing "0" and the valid version 4 would let a wrong reload end well, so it would show
    // as result 0 and a second call.
    Install(u.app() / "0000000005", {std::to_string(result), "0"});
    Install(u.app() / "0000000004", {"0"});
    EXPECT_EQ(Run(u), -1);
    EXPECT_EQ(Calls(u).size(), 1u);
    EXPECT_TRUE(u.messages.empty()) << "the library reports its own start-up failure";
    EXPECT_TRUE(fs::exists(u.app() / "0000000005")) << "nothing is moved aside";
  }
}

TEST_F(LauncherCycle, FailedVersionSwitchStops) {
  Install(t.app() / "0000000005", {"0"});
  Install(t.app() / "0000000008", {"5"});
  // The taken name rules out the move and the replaced deleteFolderTree rules out the deletion, so
  // 0000000008 stays in place. Loading again would only pick it once more; the launcher stops
  // instead, without trying 0000000005.
  fs::create_directories(t.app() / "cache" / "preload" / "0000000008");
  t.host.deleteFolderTree = [](const fs::path&) { return false; };
  EXPECT_EQ(Run(t), -1);
  EXPECT_EQ(t.messages, std::vector<std::wstring>{kRollbackFailed});
  EXPECT_EQ(Calls(t).size(), 1u);
}

struct DamagedCase {
  const char* title;
  enum { Nothing, UnsignedOnly, NotALibrary, NoEntry, ReloadFindsNothing } setup;
};

TEST_F(LauncherCycle, DamagedOrMissingLibrary) {
  const DamagedCase cases[] = {
      {"no library anywhere", DamagedCase::Nothing},
      {"only libraries with bad signatures", DamagedCase::UnsignedOnly},
      {"a signed file that is no library", DamagedCase::NotALibrary},
      {"a library without the entry", DamagedCase::NoEntry},
      {"the reload finds no valid library", DamagedCase::ReloadFindsNothing},
  };
  // The cases must all end alike, with -1 and a single damaged-file message, whichever step fails:
  // the search, the loading, the lookup of the entry, or the search after a reload.
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.title);
    LauncherTree u;
    switch (c.setup) {
      case DamagedCase::Nothing:
        break;
      case DamagedCase::UnsignedOnly:
        LauncherTree::PutLibrary(u.app() / "0000000005", qvtest::ReadFileBytes(QV_LAUNCHER_TESTLIB), false);
        LauncherTree::PutLibrary(u.app(), qvtest::ReadFileBytes(QV_LAUNCHER_TESTLIB), false);
        break;
      case DamagedCase::NotALibrary:
        LauncherTree::PutLibrary(u.app() / "0000000005", "not an ELF file at all");
        Install(u.app() / "0000000004", {"0"});  // a lower version is no excuse to go on
        break;
      case DamagedCase::NoEntry:
        Install(u.app() / "0000000005", {"0"}, QV_LAUNCHER_TESTLIB_NOENTRY);
        break;
      case DamagedCase::ReloadFindsNothing:
        // The library removes its own signature validity before asking for a reload.
        Install(u.app() / "0000000005", {"1"});
        // The first check is the real one and later ones fail, so the first cycle finds its
        // library and the second finds none. The counter lives in the lambda, hence mutable.
        u.host.verifyFile = [calls = 0](const fs::path& p) mutable {
          return ++calls == 1 && VerifyFileSignature(p);
        };
        break;
    }
    EXPECT_EQ(Run(u), -1);
    EXPECT_EQ(u.messages, std::vector<std::wstring>{kDamaged});
  }
}

// The program itself, copied into a fresh folder, which becomes its client data folder.
class LauncherProgram : public ::testing::Test {
 protected:
  LauncherProgram() {
    fs::create_directories(tmp / "app");
    fs::copy_file(QV_LAUNCHER_EXE, tmp / "app" / "quorvane");
  }
  // Runs it from another folder; returns the exit code.
  // Every start of a build that trusts the test key says so first.
  static std::string KeyWarning() { return launchertest::BuildKeyIsTestKey() ? kTestSigningKeyWarning : ""; }
  // args goes through the shell, so "-u boss" arrives as two arguments. XDG_DATA_HOME points into
  // the test's folder to keep the run away from the real per-user data, and standard error goes to
  // a file for the tests to compare.
  int Run(const std::string& args) {
    const std::string command = "cd / && QV_LAUNCHER_TEST_LOG=" + (tmp / "calls.log").string() +
                                " XDG_DATA_HOME=" + (tmp / "local").string() + " " +
                                (tmp / "app" / "quorvane").string() + " " + args + " 2>" +
                                (tmp / "err").string();
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status);
  }
  qvtest::TempDir tmp;
};

TEST_F(LauncherProgram, EndsWithTheDamagedFileMessage) {
  LauncherTree::PutLibrary(tmp / "app", "not signed by the built-in key", /*validSignature=*/false);
  // 255 is -1 as the parent sees it: only the low eight bits of an exit code are passed on.
  EXPECT_EQ(Run(""), 255);
  EXPECT_EQ(qvtest::ReadFileBytes(tmp / "err"), KeyWarning() + "出错: 文件被破坏，请重新雀洛ERP\n");
  EXPECT_EQ(qvtest::ReadFileBytes(tmp / "app" / "cache" / "temp" / ".data"), "test");
  EXPECT_FALSE(fs::exists(tmp / "calls.log"));
}

TEST_F(LauncherProgram, LoadsASignedLibraryAndFollowsItsResults) {
  if (!launchertest::BuildKeyIsTestKey())
    GTEST_SKIP() << "built with a file-signing key other than the test key";
  const fs::path app = tmp / "app";
  Install(app / "0000000003", {"1 install " + (app / "0000000004").string()});
  Install(app / "0000000009", {"0"});
  // Overwrites the valid library just installed, leaving the highest version with a bad signature;
  // both cycles must pass over it.
  LauncherTree::PutLibrary(app / "0000000009", qvtest::ReadFileBytes(QV_LAUNCHER_TESTLIB),
                           /*validSignature=*/false);

  EXPECT_EQ(Run("-u boss"), 0);

  std::istringstream log(qvtest::ReadFileBytes(tmp / "calls.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  const std::string tail =
      "|1|3|" + (app / "quorvane").string() + " -u boss|" + app.string() + "|ok|" + app.string();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (app / "0000000003" / launcher::kLibraryFileName).string() + tail);
  EXPECT_EQ(lines[1], (app / "0000000004" / launcher::kLibraryFileName).string() + tail);
  EXPECT_EQ(qvtest::ReadFileBytes(tmp / "err"), KeyWarning());
}

// A build with the test key places a signed copy of the library beside the launcher.
TEST(LauncherBuild, LibraryBesideTheLauncherIsSignedWithTheTestKey) {
  if (!launchertest::BuildKeyIsTestKey())
    GTEST_SKIP() << "built with a file-signing key other than the test key";
  const fs::path copy = fs::path(QV_LAUNCHER_EXE).parent_path() / launcher::kLibraryFileName;
  ASSERT_TRUE(fs::exists(copy));
  launchertest::UseTestKey();
  EXPECT_TRUE(VerifyFileSignature(copy));
  const std::string signedBytes = qvtest::ReadFileBytes(copy);
  const std::string library = qvtest::ReadFileBytes(fs::path(QV_BINARY_DIR) / launcher::kLibraryFileName);
  // Signing leaves the library's bytes as they are and adds to the end, so the signed copy must
  // begin with the unsigned build result.
  EXPECT_EQ(signedBytes.substr(0, library.size()), library);
}

// Section names and contents of an ELF file (64-bit, little-endian); empty when
// the bytes are no such file.
std::map<std::string, std::string> ElfSections(const std::string& bytes) {
  std::map<std::string, std::string> sections;
  if (bytes.size() < sizeof(Elf64_Ehdr) || bytes.compare(0, 4, ELFMAG) != 0 || bytes[EI_CLASS] != ELFCLASS64)
    return sections;
  Elf64_Ehdr eh;
  std::memcpy(&eh, bytes.data(), sizeof eh);
  // Copies header i out of the file, as the bytes need not be aligned for the struct. A header
  // beyond the end comes back zeroed, which reads as a section of size 0.
  auto header = [&](size_t i) {
    Elf64_Shdr sh{};
    const size_t at = eh.e_shoff + i * sizeof(Elf64_Shdr);
    if (at + sizeof sh <= bytes.size()) std::memcpy(&sh, bytes.data() + at, sizeof sh);
    return sh;
  };
  const Elf64_Shdr names = header(eh.e_shstrndx);
  // Index 0 is the reserved null section.
  for (size_t i = 1; i < eh.e_shnum; ++i) {
    const Elf64_Shdr sh = header(i);
    if (names.sh_offset + sh.sh_name >= bytes.size()) continue;
    const std::string name = bytes.c_str() + names.sh_offset + sh.sh_name;
    // Sections such as .bss take no space in the file, so their offset and size must not be read
    // as contents. They are still listed, with empty data, so that count finds them.
    const bool inFile = sh.sh_type != SHT_NOBITS && sh.sh_offset + sh.sh_size <= bytes.size();
    sections[name] = inFile ? bytes.substr(sh.sh_offset, sh.sh_size) : std::string();
  }
  return sections;
}

// The library is loaded and signed without its debug data; the debug link names
// the file beside it that holds that data, with the checksum debuggers compare.
TEST(LauncherBuild, LibraryIsStrippedAndLinksItsDebugDataBesideIt) {
  if (!launchertest::BuildKeyIsTestKey())
    GTEST_SKIP() << "built with a file-signing key other than the test key";
  const fs::path folder = fs::path(QV_LAUNCHER_EXE).parent_path();
  const std::string library = qvtest::ReadFileBytes(fs::path(QV_BINARY_DIR) / launcher::kLibraryFileName);
  const auto sections = ElfSections(library);
  ASSERT_TRUE(sections.count(".text")) << "no ELF file";
  // rfind at position 0 returns 0 only when the name starts with ".debug"; .gnu_debuglink does not
  // and is allowed.
  for (const auto& [name, data] : sections) EXPECT_NE(name.rfind(".debug", 0), 0u) << name;
  ASSERT_TRUE(sections.count(".gnu_debuglink"));
  const std::string link = sections.at(".gnu_debuglink");
  // The section holds the file name, a zero byte, padding to a multiple of four and the checksum.
  // c_str stops at the zero. A name of 21 bytes takes 22 with its zero and is padded to 24, and
  // the checksum fills bytes 24 to 27.
  const std::string debugName = link.c_str();
  EXPECT_EQ(debugName, std::string(launcher::kLibraryFileName) + ".debug");
  ASSERT_GE(link.size(), 4u);
  uint32_t crc = 0;
  std::memcpy(&crc, link.data() + link.size() - 4, 4);

  // The debug file must lie beside both copies of the library, and both must match the checksum,
  // which covers the whole file.
  for (const fs::path& dir : {fs::path(QV_BINARY_DIR), folder}) {
    SCOPED_TRACE(dir.string());
    const std::string debug = qvtest::ReadFileBytes(dir / debugName);
    EXPECT_EQ(crc, static_cast<uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(debug.data()), static_cast<uInt>(debug.size()))));
    EXPECT_TRUE(ElfSections(debug).count(".debug_info"));
  }
  // What the launcher loads is that same stripped file, signed.
  EXPECT_EQ(qvtest::ReadFileBytes(folder / launcher::kLibraryFileName).substr(0, library.size()), library);
}

}  // namespace

// The launcher's own messages go through the window system's message box, as the
// library's do: no owner, caption "出错", error icon, one OK button.
TEST(LauncherMessages, ShownThroughTheWindowSystemMessageBox) {
  qvtest::ScriptedResponder responder;
  responder.ExpectMessageBox(win::IDOK)
      .Caption(L"出错")
      .Text(L"文件被破坏，请重新雀洛ERP")
      .Icon(win::MB_ICONERROR)
      .Buttons(win::MB_OK)
      .Owner(nullptr);
  launcher::DefaultHost().showError(L"文件被破坏，请重新雀洛ERP", L"出错");
  // A message shown by another route would leave the scripted step pending.
  EXPECT_EQ(responder.PendingSteps(), 0u);
}
