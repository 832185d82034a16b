/*
 * Starts external programs on a target and answers questions about the process's surroundings:
 * folders, its own location, random bytes. ShellOpen filters the target, then hands it to the
 * installed opener or, when none is set, to a shared xdg-open one. That opener resolves the
 * program, forks and runs it directly, so no shell ever parses the target.
 */
#include "platform/win/shell.h"

#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/base/textconv.h"
#include "platform/base/user_folders.h"

namespace win {
namespace {

// Empty PATH entries are skipped, not taken as the current directory. For "/a::/b" the scan tries
// /a, passes over the empty middle entry, tries /b, then stops as start (7) exceeds the size (6).
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

CommandUrlOpener& Xdg() {
  static CommandUrlOpener x("xdg-open", false);
  return x;
}
std::atomic<UrlOpener*> g_opener{nullptr};  // null: xdg-open

}  // namespace

bool CommandUrlOpener::Open(const std::wstring& target) {
  // Everything that allocates happens before the fork.
  std::string exe = program_.find('/') == std::string::npos ? FindOnPath(program_) : program_;
  // Checked before forking because in detached mode a failed execv happens in the grandchild,
  // where its exit code 127 reaches nobody.
  if (exe.empty() || access(exe.c_str(), X_OK) != 0) return false;
  std::string arg = qv::WideToUtf8(target);
  // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole name is kept.
  std::string name = program_.substr(program_.find_last_of('/') + 1);
  char* argv[] = {name.data(), arg.data(), nullptr};
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close_range(3, ~0U, 0);  // the handler gets none of the program's files or sockets
    if (wait_) {
      execv(exe.c_str(), argv);
      _exit(127);
    }
    // A grandchild runs the handler so that nothing is left to reap.
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execv(exe.c_str(), argv);
      _exit(127);
    }
    // Detached success means only that the second fork worked.
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // A signal can interrupt the wait; retrying keeps the child from being left unreaped.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

UrlOpener* SetUrlOpener(UrlOpener* opener) {
  return g_opener.exchange(opener);
}

bool ShellOpen(const std::wstring& target) {
  if (target.empty() || target[0] == L'-') return false;
  // Loaded once, so the null test and the call use the same pointer even if another thread swaps
  // the opener.
  UrlOpener* o = g_opener.load();
  return (o ? *o : Xdg()).Open(target);
}

std::wstring GetKnownFolder(int csidl) {
  switch (csidl) {
    case CSIDL_APPDATA:
      return qv::Utf8ToWide(qv::ConfigFolder());
    case CSIDL_LOCAL_APPDATA:
      return qv::Utf8ToWide(qv::LocalDataFolder());
  }
  return {};
}

std::wstring GetProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return qv::Utf8ToWide(exe.parent_path().string());
}

bool RandomBytes(void* buffer, std::size_t size) {
  auto* p = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    // The kernel may deliver fewer bytes than asked, so the loop advances and asks for the rest. A
    // size of zero succeeds without a call.
    ssize_t n = getrandom(p, size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace win
