// An .xls (BIFF8) workbook a user imports, read from its file as every import does
// (LoadSheet): FreeXL runs in a child process, the program reads back what it sent.
//
// Invariants: as for every sheet (fuzz/sheet_checks.h); whatever FreeXL makes of the
// file, the program itself never crashes and ends every child.
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "fuzz/sheet_checks.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define QV_FUZZ_ASAN 1
#endif
#endif

namespace {

// FreeXL crashing in its child is what the child is for: the program sees a damaged
// file. The fuzzer's own handlers, inherited by the child, would count it as a
// fault of the program; in the child a fatal error just ends it.
void InChild() {
#ifdef QV_FUZZ_ASAN
  __sanitizer_set_death_callback([] { ::_exit(3); });
#endif
  for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE}) ::signal(sig, SIG_DFL);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = (::pthread_atfork(nullptr, nullptr, &InChild), true);
  (void)once;
  const std::string path =
      qvfuzz::WriteScratchFile("import.xls", std::string_view(reinterpret_cast<const char*>(data), size));
  ListImport::Sheet sheet;
  const auto err = ListImport::LoadSheet(std::wstring(path.begin(), path.end()), 0, &sheet);
  qvfuzz::CheckSheet(err, sheet);
  // No child is left behind.
  QV_FUZZ_CHECK(::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
  return 0;
}
