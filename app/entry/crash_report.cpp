#include "app/entry/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

struct HandlerState {
  bool installed = false;
  char folder[4096] = {0};
  struct sigaction previous[kSignalCount];
  ~HandlerState() { RemoveCrashHandler(); }  // never leave a handler pointing into an unloaded library
};
HandlerState g_state;

void WriteAll(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

std::string ReportInto(const char* folder, int signal, const void* address, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += CrashReportName(local);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  char line[256];
  int n =
      std::snprintf(line, sizeof line, "Quorvane crash report\nsignal %d (%s)\naddress %p\nthread %ld\n\n",
                    signal, strsignal(signal), address, static_cast<long>(::gettid()));
  if (n > 0) WriteAll(fd, line, static_cast<std::size_t>(n));
  void* frames[64];
  int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, fd);
  ::close(fd);
  return path;
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  ReportInto(g_state.folder, sig, info ? info->si_addr : nullptr, std::time(nullptr));
  // Hand the signal to what was there before, so the system's own handling follows.
  RemoveCrashHandler();
  ::raise(sig);
}

}  // namespace

std::string CrashReportName(const std::tm& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "ErrorLog%4d-%02d-%02d %02d.%02d.%02d.dmp", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

std::string WriteCrashReport(const std::string& folder, int signal, const void* address, std::time_t when) {
  return ReportInto(folder.c_str(), signal, address, when);
}

void InstallCrashHandler(const std::string& folder) {
  std::snprintf(g_state.folder, sizeof g_state.folder, "%s", folder.c_str());
  if (g_state.installed) return;
  // Resolve the backtrace machinery now; it may allocate on first use.
  void* probe[1];
  ::backtrace(probe, 1);
  struct sigaction sa {};
  sa.sa_sigaction = &OnFatalSignal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &sa, &g_state.previous[i]);
  g_state.installed = true;
}

void RemoveCrashHandler() {
  if (!g_state.installed) return;
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_state.previous[i], nullptr);
  g_state.installed = false;
}

bool IsCrashHandlerInstalled() {
  return g_state.installed;
}
