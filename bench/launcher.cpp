// What the launcher does before it can call the library: check the signature of
// the library file, load it and look up its entry; beside reading the same file
// once, with the ratio. QV_BENCH_LIBRARY names another signed library to measure.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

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

}  // namespace
