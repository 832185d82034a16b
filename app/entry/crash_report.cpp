#include "app/entry/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Everything the signal handler runs is async-signal-safe: the folder and the
// local time offset are taken at installation, the handler formats into stack
// buffers with its own digit code and writes with write(2). backtrace() is
// loaded and warmed up at installation so that it does not allocate later.

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr std::size_t kFolderMax = 4096;
constexpr std::size_t kNameMax = 64;

struct HandlerState {
  bool installed = false;
  char folder[kFolderMax] = {0};  // ends with '/' when not empty
  std::size_t folderLength = 0;
  long utcOffset = 0;  // seconds east of UTC at installation
  struct sigaction previous[kSignalCount];
  ~HandlerState() { RemoveCrashHandler(); }  // never leave a handler pointing into an unloaded library
};
HandlerState g_state;

// A bounded text builder over a caller's buffer; it never allocates.
struct Text {
  char* out;
  std::size_t cap;
  std::size_t len = 0;

  void Put(const char* s) {
    while (*s) PutChar(*s++);
  }
  void PutChar(char c) {
    if (len + 1 < cap) out[len++] = c;
    out[len < cap ? len : cap - 1] = '\0';
  }
  // Decimal, at least `width` digits with leading zeros (or blanks).
  void PutDec(long long v, int width = 1, char pad = '0') {
    char digits[24];
    int n = 0;
    unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      digits[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    if (v < 0) PutChar('-');
    for (int i = n; i < width; ++i) PutChar(pad);
    while (n) PutChar(digits[--n]);
  }
  void PutHex(std::uintptr_t v) {
    Put("0x");
    char digits[2 * sizeof v];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[v & 0xF];
      v >>= 4;
    } while (v);
    while (n) PutChar(digits[--n]);
  }
};

// Calendar date of a day count since 1970-01-01.
void CivilFromDays(long long z, long long& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// "ErrorLog2024-03-03 09.05.07.dmp" for a broken-down local time.
void PutName(Text& t, long long year, int month, int day, int hour, int minute, int second) {
  t.Put("ErrorLog");
  t.PutDec(year, 4, ' ');
  t.PutChar('-');
  t.PutDec(month, 2);
  t.PutChar('-');
  t.PutDec(day, 2);
  t.PutChar(' ');
  t.PutDec(hour, 2);
  t.PutChar('.');
  t.PutDec(minute, 2);
  t.PutChar('.');
  t.PutDec(second, 2);
  t.Put(".dmp");
}

// The name for a time, local by the given offset.
void PutNameAt(Text& t, std::time_t when, long utcOffset) {
  const long long local = static_cast<long long>(when) + utcOffset;
  long long days = local / 86400, secs = local % 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  long long y;
  int m, d;
  CivilFromDays(days, y, m, d);
  PutName(t, y, m, d, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

void WriteAll(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Writes the report to `path`; false when the file cannot be made.
bool WriteReport(const char* path, int signal, const void* address) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  char head[256];
  Text t{head, sizeof head};
  t.Put("Quorvane crash report\nsignal ");
  t.PutDec(signal);
  t.Put(" (");
  t.Put(SignalName(signal));
  t.Put(")\naddress ");
  t.PutHex(reinterpret_cast<std::uintptr_t>(address));
  t.Put("\nthread ");
  t.PutDec(static_cast<long long>(::gettid()));
  t.Put("\n\n");
  WriteAll(fd, head, t.len);
  void* frames[64];
  int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, fd);
  ::close(fd);
  return true;
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  char path[kFolderMax + kNameMax];
  Text t{path, sizeof path};
  t.Put(g_state.folder);
  // The offset of installation time: a daylight-saving change since then shifts
  // the name by an hour, which is the price of not reading the zone here.
  PutNameAt(t, std::time(nullptr), g_state.utcOffset);
  WriteReport(path, sig, info ? info->si_addr : nullptr);
  errno = savedErrno;
  // Hand the signal to what was there before, so the system's own handling follows.
  RemoveCrashHandler();
  ::raise(sig);
}

long UtcOffsetAt(std::time_t when) {
  std::tm local{};
  if (!localtime_r(&when, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace

std::string CrashReportName(const std::tm& t) {
  char buf[kNameMax];
  Text text{buf, sizeof buf};
  PutName(text, t.tm_year + 1900LL, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

std::string WriteCrashReport(const std::string& folder, int signal, const void* address, std::time_t when) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  char name[kNameMax];
  Text t{name, sizeof name};
  PutNameAt(t, when, UtcOffsetAt(when));
  path += name;
  if (!WriteReport(path.c_str(), signal, address)) return {};
  return path;
}

void InstallCrashHandler(const std::string& folder) {
  // A folder too long for the prepared buffer leaves reports in the working folder.
  g_state.folderLength = 0;
  g_state.folder[0] = '\0';
  if (!folder.empty() && folder.size() + 1 < kFolderMax) {
    std::memcpy(g_state.folder, folder.data(), folder.size());
    g_state.folderLength = folder.size();
    if (g_state.folder[g_state.folderLength - 1] != '/') g_state.folder[g_state.folderLength++] = '/';
    g_state.folder[g_state.folderLength] = '\0';
  }
  g_state.utcOffset = UtcOffsetAt(std::time(nullptr));
  if (g_state.installed) return;
  // Load and resolve the backtrace machinery now; it may allocate on first use.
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
