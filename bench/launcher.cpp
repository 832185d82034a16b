// Start-up against reading the library file once, with the ratio:
// - a fresh process: the launcher started with --exit-after-start, which checks and
//   loads the library and returns from its entry as soon as the display is decided
//   (headless; with a display too when DISPLAY is set, e.g. under xvfb-run -a);
// - in this process, with everything already loaded: the signature check, dlopen and
//   the entry's look-up, and the signature check alone.
// QV_BENCH_LIBRARY names another signed library for the in-process benchmark.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_end.h"
#include "bench/bench_ratio.h"
#include "db/support/signature.h"
#include "launcher/entry_abi.h"

namespace {

std::string LibraryPath() {
  if (const char* p = std::getenv("QV_BENCH_LIBRARY")) return p;
  return QV_BENCH_SIGNED_LIBRARY;
}

bool StartToEntry(const std::string& path) {
  if (!VerifyFileSignature(path)) return false;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return false;
  const bool found = dlsym(module, QV_ENTRY_NAME) != nullptr;
  dlclose(module);
  return found;
}

size_t ReadOnce(const std::string& path, std::vector<char>& buffer) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  size_t total = 0;
  for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) total += static_cast<size_t>(n);
  close(fd);
  return total;
}

void BM_LauncherStartVsReadingTheLibrary(benchmark::State& state) {
  const std::string path = LibraryPath();
  if (!StartToEntry(path)) {
    state.SkipWithError("the library does not verify or has no entry");
    return;
  }
  std::vector<char> buffer(1 << 20);
  size_t bytes = 0;
  qvbench::CompareWithReference(
      state, 1, [&] { benchmark::DoNotOptimize(StartToEntry(path)); },
      [&] { bytes = ReadOnce(path, buffer), benchmark::DoNotOptimize(bytes); });
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LauncherStartVsReadingTheLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

// The signature check alone: the part of a start that reads and hashes the whole file.
void BM_SignatureCheckVsReadingTheLibrary(benchmark::State& state) {
  const std::string path = LibraryPath();
  if (!VerifyFileSignature(path)) {
    state.SkipWithError("the library does not verify");
    return;
  }
  std::vector<char> buffer(1 << 20);
  size_t bytes = 0;
  bool ok = true;
  qvbench::CompareWithReference(
      state, 1, [&] { ok = ok && VerifyFileSignature(path); },
      [&] { bytes = ReadOnce(path, buffer), benchmark::DoNotOptimize(bytes); });
  if (!ok) state.SkipWithError("a check failed");
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SignatureCheckVsReadingTheLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

// The launcher keeps its cache folders beside itself: it runs from a copy in the
// run's scratch folder (hard links where the file system allows), so the build folder
// stays as it was. The images folder comes along for the display start.
std::filesystem::path ScratchLauncher() {
  namespace fs = std::filesystem;
  const fs::path from = fs::path(QV_BENCH_SIGNED_LIBRARY).parent_path();
  const fs::path to = fs::path(qvbench::ScratchFolder()) / "launcher";
  if (!fs::exists(to / "quorvane")) {
    fs::create_directories(to);
    for (const char* name : {"quorvane", "libQuorvane.so", "libQuorvaneDisplay.so"}) {
      std::error_code ec;
      fs::create_hard_link(from / name, to / name, ec);
      if (ec) fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
    }
    if (fs::exists(from / "images")) fs::copy(from / "images", to / "images", fs::copy_options::recursive);
  }
  return to / "quorvane";
}

// The launcher in a fresh process, as the user starts it, up to the library's entry.
// The environment is this one's, with QV_DISPLAY as given (null: unset).
class FreshLauncher {
 public:
  explicit FreshLauncher(const char* qvDisplay) {
    launcher_ = ScratchLauncher();
    args_ = {launcher_.string(), "--exit-after-start"};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("QV_DISPLAY=", 0) != 0) env_.push_back(*e);
    if (qvDisplay) env_.push_back(std::string("QV_DISPLAY=") + qvDisplay);
  }
  // The exit code, or -1 when it did not run to the end.
  int Run() {
    std::vector<char*> argv, envp;
    for (auto& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, launcher_.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

 private:
  std::filesystem::path launcher_;
  std::vector<std::string> args_, env_;
};

void FreshProcessStart(benchmark::State& state, const char* qvDisplay) {
  const std::string path = QV_BENCH_SIGNED_LIBRARY;
  FreshLauncher launcher(qvDisplay);
  if (launcher.Run() != 0) {
    state.SkipWithError("the launcher did not start the library (built with the test key?)");
    return;
  }
  std::vector<char> buffer(1 << 20);
  size_t bytes = 0;
  int failures = 0;
  qvbench::CompareWithReference(
      state, 1, [&] { failures += launcher.Run() != 0; },
      [&] { bytes = ReadOnce(path, buffer), benchmark::DoNotOptimize(bytes); });
  if (failures) state.SkipWithError("a start failed");
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_FreshProcessHeadlessStartVsReadingTheLibrary(benchmark::State& state) {
  FreshProcessStart(state, "headless");
}
BENCHMARK(BM_FreshProcessHeadlessStartVsReadingTheLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

// With a display: the display module checked and loaded, the toolkit started and the
// web context made, which every window then uses.
void BM_FreshProcessDisplayStartVsReadingTheLibrary(benchmark::State& state) {
  const char* x = std::getenv("DISPLAY");
  if (!x || !*x) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  FreshProcessStart(state, nullptr);
}
BENCHMARK(BM_FreshProcessDisplayStartVsReadingTheLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
