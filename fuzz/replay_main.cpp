// Replays fuzz inputs through the targets built with the normal compiler: every file
// of a target's corpus and every fuzz/regressions/<target>-* file. Fails on a crash or
// a broken invariant (the target aborts), on an input that runs longer than the time
// limit and when the process grows beyond the memory limit.
//
//   fuzz_replay [--time-limit-s N] [--rss-limit-mb N] <target> <file or folder>...
//   fuzz_replay --list
// A folder named "regressions" gives only the files named after the target.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"

namespace fs = std::filesystem;

namespace qvfuzz {

std::map<std::string, TargetFn>& Targets() {
  static std::map<std::string, TargetFn> targets;
  return targets;
}

bool RegisterTarget(const char* name, TargetFn fn) {
  Targets()[name] = fn;
  return true;
}

}  // namespace qvfuzz

namespace {

char g_current[4096] = "";

void Say(const char* s) {
  ssize_t r = ::write(2, s, std::strlen(s));
  (void)r;
}

void OnFatal(int sig) {
  Say("fuzz replay: ");
  Say(sig == SIGALRM ? "time limit passed" : strsignal(sig));
  Say(" on input ");
  Say(g_current);
  Say("\n");
  if (sig == SIGALRM) ::_exit(3);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

long PeakRssMb() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  unsigned timeLimit = 10;
  long rssLimit = 2048;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (!std::strcmp(argv[i], "--list")) {
      for (const auto& [name, fn] : qvfuzz::Targets()) std::printf("%s\n", name.c_str());
      return 0;
    }
    if (i + 1 >= argc) break;
    if (!std::strcmp(argv[i], "--time-limit-s")) timeLimit = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--rss-limit-mb")) rssLimit = std::atol(argv[++i]);
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: fuzz_replay [--time-limit-s N] [--rss-limit-mb N] <target> <file or folder>...\n");
    return 2;
  }
  const std::string target = argv[i++];
  auto found = qvfuzz::Targets().find(target);
  if (found == qvfuzz::Targets().end()) {
    std::fprintf(stderr, "fuzz replay: no target %s\n", target.c_str());
    return 2;
  }
  std::vector<fs::path> inputs;
  for (; i < argc; ++i) {
    const fs::path p = argv[i];
    if (fs::is_directory(p)) {
      const bool regressions = p.filename() == "regressions" || p.parent_path().filename() == "regressions";
      for (const auto& e : fs::recursive_directory_iterator(p)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        if (regressions && name.rfind(target + "-", 0) != 0) continue;
        if (name == "README.md" || name == ".gitkeep") continue;
        inputs.push_back(e.path());
      }
    } else if (fs::is_regular_file(p)) {
      inputs.push_back(p);
    } else {
      std::fprintf(stderr, "fuzz replay: no input at %s\n", p.c_str());
      return 2;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGALRM}) ::signal(sig, OnFatal);

  int failures = 0;
  double slowest = 0;
  for (const auto& p : inputs) {
    std::snprintf(g_current, sizeof g_current, "%s", p.c_str());
    const std::string bytes = ReadAll(p);
    const auto start = std::chrono::steady_clock::now();
    ::alarm(timeLimit);
    found->second(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ::alarm(0);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, s);
    if (PeakRssMb() > rssLimit) {
      std::fprintf(stderr, "fuzz replay: memory above %ld MB after input %s\n", rssLimit, p.c_str());
      ++failures;
      break;
    }
  }
  std::printf("%s: %zu inputs, slowest %.3f s, peak %ld MB\n", target.c_str(), inputs.size(), slowest,
              PeakRssMb());
  return failures ? 1 : 0;
}
