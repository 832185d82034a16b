#pragma once
// What a benchmark program holds for its whole run (windows, peers, private
// databases) is made on first use and undone at the end of main, before static
// destruction: by then the window system, the timers and the sessions the objects
// lean on may already be gone. bench/main/bench_main.cpp is the programs' main.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace qvbench {

inline std::vector<std::function<void()>>& BenchEndSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

// `step` runs at the end of main; steps run newest first.
inline void AtBenchEnd(std::function<void()> step) { BenchEndSteps().push_back(std::move(step)); }

inline void RunBenchEnd() {
  std::vector<std::function<void()>>& steps = BenchEndSteps();
  while (!steps.empty()) {
    std::function<void()> step = std::move(steps.back());
    steps.pop_back();
    step();
  }
}

// The texts joined by appending: GCC 12 reports a chain of `std::string + literal` as
// writing past the string's bounds (a false report), which appending does not draw.
template <class... Parts>
std::string Joined(const Parts&... parts) {
  std::string s;
  (s.append(parts), ...);
  return s;
}

template <class S>
std::unique_ptr<S>& SharedSlot() {
  static std::unique_ptr<S> slot;
  return slot;
}

// The one S of the program, made on first use and destroyed at the end of main. A
// constructor that throws is tried again on the next use.
template <class S>
S& Shared() {
  std::unique_ptr<S>& slot = SharedSlot<S>();
  if (!slot) {
    slot = std::make_unique<S>();
    AtBenchEnd([] { SharedSlot<S>().reset(); });
  }
  return *slot;
}

// A folder of this run's own for what a benchmark writes (sheets, caches), under the
// temporary folder and removed at the end of main: nothing is left in the build folder.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/qvbench-XXXXXX";
    if (!::mkdtemp(name.data())) throw std::runtime_error("no scratch folder for the benchmark");
    AtBenchEnd([name] {
      std::error_code ec;
      std::filesystem::remove_all(name, ec);
    });
    return name;
  }();
  return folder;
}

// As Shared, but null (tried once) when S cannot be made here, such as when no
// private database can be started.
template <class S>
S* SharedServer() {
  static bool tried = false;
  if (!tried) {
    tried = true;
    try {
      Shared<S>();
    } catch (const std::exception&) {
    }
  }
  return SharedSlot<S>().get();
}

// Runs a stop command once this process is gone, however it ends (a crash, a kill),
// unless the owner stopped the server itself and disarmed it. The watchdog is a shell
// in a process group of its own (an interrupt of the terminal's group spares it)
// that waits on a pipe only this process holds open: the pipe's end closes with the
// process.
class ServerWatchdog {
 public:
  explicit ServerWatchdog(const std::string& stopCommand) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the server's watchdog");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, fds[0], 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    std::string script = "read -r word; [ \"$word\" = done ] || { " + stopCommand + "; } >/dev/null 2>&1";
    char sh[] = "/bin/sh", dashC[] = "-c";
    char* argv[] = {sh, dashC, script.data(), nullptr};
    const int rc = ::posix_spawn(&pid_, "/bin/sh", &files, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    ::close(fds[0]);
    if (rc != 0) {
      ::close(fds[1]);
      throw std::runtime_error("the server's watchdog did not start");
    }
    write_ = fds[1];
  }
  // The server was stopped by its owner: the watchdog ends without a stop.
  void Disarm() { Finish(true); }
  // Not disarmed: the watchdog stops the server now.
  ~ServerWatchdog() { Finish(false); }
  ServerWatchdog(const ServerWatchdog&) = delete;
  ServerWatchdog& operator=(const ServerWatchdog&) = delete;

 private:
  void Finish(bool stopped) {
    if (write_ < 0) return;
    if (stopped) (void)!::write(write_, "done\n", 5);
    ::close(write_);
    write_ = -1;
    ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid_ = -1;
  int write_ = -1;
};

}  // namespace qvbench
