#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_target.h"

namespace qvfuzz {

const std::string& ScratchFolder() {
  // Never freed: the exit handler below reads it after static objects are gone.
  static const std::string& folder = *[] {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    std::string f = std::string(base && *base ? base : "/tmp") + "/qvfuzz-" + std::to_string(::getpid());
    ::mkdir(f.c_str(), 0700);
    // The folder goes with the process however it ends, short of a kill.
    std::atexit([] { std::system(("rm -rf '" + ScratchFolder() + "'").c_str()); });
    return new std::string(f);
  }();
  return folder;
}

std::string WriteScratchFile(const char* name, std::string_view bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot write the scratch file", __FILE__, __LINE__);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    Fail("cannot write the scratch file", __FILE__, __LINE__);
  std::fclose(f);
  return path;
}

}  // namespace qvfuzz
