// The launcher's cycle in one process: load the built library, call its entry,
// unload it and load it again; the second load starts with fresh globals.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/elf_symbols.h"
#include "support/test_paths.h"

#include <string>
#include <vector>

namespace {

using EntryFn = int (*)(void*, void*, int, wchar_t**, int);
using RegisterFn = bool (*)(const std::string&, void (*)(const void*, const std::string&, void*));
using FindFn = void (*(*)(const char*))(const void*, const std::string&, void*);
using QuitFn = void (*)(int);

void Probe(const void*, const std::string&, void*) {}

// A task of the library's queue, built here: it calls the library's own quit.
struct QuitTask {
  virtual ~QuitTask() = default;
  virtual void run() { quit(code); }
  void* next = nullptr;
  QuitFn quit = nullptr;
  int code = 0;
};

// The library exports its entry only; the test reaches its hidden functions
// through the file's full symbol table and the load address.
struct Library {
  void* handle = nullptr;
  template <class F>
  F Sym(const char* name) {
    return reinterpret_cast<F>(qvtest::FindLibrarySymbol(handle, QV_LIBRARY_PATH, name));
  }
};

void LoadCallUnloadTwice();

// The cycle runs in a fresh process of this test program, as in the launcher: other
// tests here use the database layer's process-wide backend registry themselves.
TEST(LibraryReload, CallUnloadReloadStartsFresh) {
  if (std::getenv("QV_RELOAD_CHILD")) {
    LoadCallUnloadTwice();
    return;
  }
  EXPECT_EQ(qvtest::RunCaseInFreshProcess("LibraryReload.CallUnloadReloadStartsFresh", "QV_RELOAD_CHILD=1"), 0);
}

// The C runtime keeps a library loaded for as long as a thread that touched one of
// its thread_local objects with a destructor lives, and the UI thread lives for the
// whole process: such an object would silently turn every reload into a no-op.
TEST(LibraryReload, NoThreadLocalDestructorsPinTheLibrary) {
  std::string cmd = std::string("nm -D --undefined-only '") + QV_LIBRARY_PATH + "'";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ASSERT_EQ(pclose(p), 0) << "nm failed";
  EXPECT_NE(out.find("_Unwind_Resume"), std::string::npos) << "no symbol table read";
  EXPECT_EQ(out.find("__cxa_thread_atexit"), std::string::npos)
      << "a thread_local with a destructor in the library";
}

TEST(LibraryReload, ExportsTheEntryAndNothingElse) {
  std::vector<std::string> exported;
  for (const auto& s : qvtest::ReadElfSymbols(QV_LIBRARY_PATH, true)) exported.push_back(s.name);
  EXPECT_EQ(exported, std::vector<std::string>{"QuorvEntry"});
  // The full table still names the rest, which the reload test relies on.
  bool found = false;
  for (const auto& s : qvtest::ReadElfSymbols(QV_LIBRARY_PATH, false)) found |= s.name == "_ZN3win15PostQuitMessageEi";
  EXPECT_TRUE(found);
}

void LoadCallUnloadTwice() {
  qvtest::TempDir home;
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Library lib{dlopen(QV_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)};
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<EntryFn>(dlsym(lib.handle, "QuorvEntry"));
    auto reg = lib.Sym<RegisterFn>(
        "_Z21RegisterNamedFunctionRKNSt7__cxx1112basic_stringIcSt11char_"
        "traitsIcESaIcEEEPFvRKN9htmlayout3dom7elementES6_PvE");
    auto find = lib.Sym<FindFn>("_Z17FindNamedFunctionB5cxx11PKc");
    auto push = lib.Sym<void (*)(void*)>("_Z11PostGuiTaskPN9htmlayout8gui_taskE");
    auto quit = lib.Sym<QuitFn>("_ZN3win15PostQuitMessageEi");
    ASSERT_TRUE(entry && reg && find && push && quit);

    // Globals of a fresh load: nothing registered by name yet.
    EXPECT_NE(reinterpret_cast<void*>(find("probe")), reinterpret_cast<void*>(&Probe));
    reg("probe", &Probe);
    EXPECT_EQ(reinterpret_cast<void*>(find("probe")), reinterpret_cast<void*>(&Probe));

    // No login window is registered in the bare library: a queued task ends the run.
    auto* task = new QuitTask;
    task->quit = quit;
    task->code = 1;
    push(task);
    std::wstring arg0 = L"quorvane";
    wchar_t* argv[] = {arg0.data(), nullptr};
    EXPECT_EQ(entry(nullptr, lib.handle, 1, argv, 1), 1);

    ASSERT_EQ(dlclose(lib.handle), 0);
    EXPECT_EQ(dlopen(QV_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
  }
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
