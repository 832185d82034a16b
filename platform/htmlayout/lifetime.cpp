#include "platform/htmlayout/lifetime.h"

#include <atomic>

namespace htmlayout {

namespace {

// Constructed before, so destroyed after, every other static object of the library.
struct LastReleases {
  static constexpr int kMax = 16;
  std::atomic<int> count{0};
  void (*calls[kMax])() = {};
  ~LastReleases() {
    for (int i = count.load() < kMax ? count.load() : kMax; i-- > 0;) calls[i]();
  }
};
LastReleases gLastReleases __attribute__((init_priority(101)));

}  // namespace

void ReleaseAtUnload(void (*release)()) {
  const int i = gLastReleases.count.fetch_add(1);
  if (i < LastReleases::kMax) gLastReleases.calls[i] = release;
}

}  // namespace htmlayout
