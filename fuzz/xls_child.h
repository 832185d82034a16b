#pragma once
// The .xls reader runs FreeXL in a child process: FreeXL crashing there is what the
// child is for, and the program sees a damaged file. The fuzzer's own handlers,
// inherited by the child, would count it as a fault of the program; in the child a
// fatal error just ends it. Targets that read .xls files call this before they read.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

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

}  // namespace qvfuzz
