// Start-up of the real library in a fresh process: the
// display's toolkit is mapped only when a display is used, and its module only when
// its signature verifies.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "db/support/signature.h"
#include "launcher/entry_abi.h"
#include "launcher/launcher_core.h"
#include "launcher/test_signing.h"
#include "platform/display/display_module.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;

// The launcher checks for the module by its own copy of the name.
static_assert(std::string_view(launcher::kDisplayModuleFileName) == qvdisplay::kModuleFileName);

namespace {

enum class Module { Signed, Tampered, Absent };

struct StartCase {
  const char* name;
  const char* qvDisplay;  // null: unset
  const char* display;    // null: unset
  Module module;
  int exitCode;
  bool toolkitMapped;
};

struct StartResult {
  int exitCode = -1;
  std::string maps;
};

// What the launcher does, in a child of this test (which links no toolkit itself):
// check the library's signature, load it by full path and call its entry with
// --exit-after-start; the child's mapped files are read while the library is loaded.
StartResult StartInChild(const fs::path& library, const StartCase& c) {
  const fs::path mapsFile = library.parent_path() / "maps";
  const pid_t pid = fork();
  if (pid == 0) {
    auto set = [](const char* name, const char* value) {
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    };
    set("QV_DISPLAY", c.qvDisplay);
    set("DISPLAY", c.display);
    set("WAYLAND_DISPLAY", nullptr);
    set("XDG_DATA_HOME", (library.parent_path() / "local").c_str());
    launchertest::UseTestKey();
    if (!VerifyFileSignature(library)) _exit(100);
    void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = module ? reinterpret_cast<QuorvEntryFn>(dlsym(module, QV_ENTRY_NAME)) : nullptr;
    if (!entry) _exit(101);
    std::wstring program = (library.parent_path() / "quorvane").wstring(), flag = L"--exit-after-start";
    wchar_t* argv[] = {program.data(), flag.data(), nullptr};
    const int result = entry(nullptr, module, 2, argv, QV_SHOW_NORMAL);
    qvtest::WriteFileBytes(mapsFile, qvtest::ReadFileBytes("/proc/self/maps"));
    dlclose(module);
    _exit(result & 0xff);
  }
  StartResult r;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return r;
  r.exitCode = WEXITSTATUS(status);
  r.maps = qvtest::ReadFileBytes(mapsFile);
  return r;
}

TEST(LauncherStartup, TheDisplayToolkitIsMappedOnlyWithAVerifiedModuleAndADisplay) {
  if (!launchertest::BuildKeyIsTestKey())
    GTEST_SKIP() << "built with a file-signing key other than the test key";
  const fs::path built = fs::path(QV_LAUNCHER_EXE).parent_path();
  // No X server answers on this display: with a verified module the toolkit is loaded,
  // fails to start, and the programme goes on headless.
  const char* kNoServer = ":4711";
  const StartCase cases[] = {
      {"headless asked for", "headless", kNoServer, Module::Signed, 0, false},
      {"no display in the environment", nullptr, nullptr, Module::Signed, 0, false},
      {"a display and a verified module", nullptr, kNoServer, Module::Signed, 0, true},
      {"a display and a tampered module", nullptr, kNoServer, Module::Tampered, 255, false},
      {"a display and no module", nullptr, kNoServer, Module::Absent, 255, false},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::TempDir tmp;
    const fs::path library = tmp / launcher::kLibraryFileName;
    fs::copy_file(built / launcher::kLibraryFileName, library);
    if (c.module != Module::Absent) {
      std::string bytes = qvtest::ReadFileBytes(built / qvdisplay::kModuleFileName);
      ASSERT_GT(bytes.size(), 4096u);
      // One bit in the code: the file still loads, but its signature no longer holds.
      if (c.module == Module::Tampered) bytes[bytes.size() / 2] ^= 0x01;
      qvtest::WriteFileBytes(tmp / qvdisplay::kModuleFileName, bytes);
    }
    const StartResult r = StartInChild(library, c);
    EXPECT_EQ(r.exitCode, c.exitCode);
    ASSERT_NE(r.maps.find(launcher::kLibraryFileName), std::string::npos) << "the library was not loaded";
    for (const char* toolkit : {"libgtk-3.so", "libwebkit2gtk-4.1.so", "libjavascriptcoregtk-4.1.so"})
      EXPECT_EQ(r.maps.find(toolkit) != std::string::npos, c.toolkitMapped) << toolkit;
    // A module that was refused is never mapped, not even briefly kept.
    if (c.module == Module::Tampered) {
      EXPECT_EQ(r.maps.find(qvdisplay::kModuleFileName), std::string::npos);
    }
  }
}

}  // namespace
