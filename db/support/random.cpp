#include "db/support/random.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>

namespace {
std::atomic<RandomSourceFn> g_source{nullptr};
}

void SetRandomSourceForTesting(RandomSourceFn source) {
  g_source.store(source);
}

bool GenerateRandomBytes(void* buffer, size_t length) {
  if (!buffer && length) return false;
  RandomSourceFn source = g_source.load();
  if (!source) source = &::getrandom;
  unsigned char* p = static_cast<unsigned char*>(buffer);
  while (length > 0) {
    const ssize_t n = source(p, length, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}
