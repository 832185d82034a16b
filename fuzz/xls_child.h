#pragma once
// The .xls reader runs FreeXL in a child process: FreeXL crashing there is what the
// child is for, and the program sees a damaged file. The fuzzer's own handlers,
// inherited by the child, would count it as a fault of the program; in the child a
// fatal error just ends it. Targets that read .xls files call this before they read.
#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define QV_FUZZ_ASAN 1
#endif
#endif

namespace qvfuzz {

inline void QuietXlsChildren() {
  static const bool once = (::pthread_atfork(nullptr, nullptr,
                                             [] {
#ifdef QV_FUZZ_ASAN
                                               __sanitizer_set_death_callback([] { ::_exit(3); });
#endif
                                               for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE})
                                                 ::signal(sig, SIG_DFL);
                                             }),
                            true);
  (void)once;
}

inline std::string CommOf(const std::string& proc) {
  std::ifstream f(proc + "/comm");
  std::string name;
  std::getline(f, name);
  return name;
}

// Children of the process, running or not yet waited for, that are forks of it (the
// .xls reader's); another program it runs, as the sanitizer runs its symbolizer, is
// none of the reader's. A fork keeps its parent's name, a program its own.
inline int OwnForksLeft() {
  const std::string self = CommOf("/proc/self");
  int n = 0;
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return 0;
  while (const dirent* t = ::readdir(tasks)) {
    if (t->d_name[0] == '.') continue;
    std::ifstream f(std::string("/proc/self/task/") + t->d_name + "/children");
    long pid;
    while (f >> pid)
      if (CommOf("/proc/" + std::to_string(pid)) == self) ++n;
  }
  ::closedir(tasks);
  return n;
}

}  // namespace qvfuzz
