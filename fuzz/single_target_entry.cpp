// The entry of a libFuzzer program of the replay-only build: the program holds one
// target's replay unit, which registers its renamed entry here at start-up.
#include "fuzz/fuzz_target.h"

namespace {
qvfuzz::TargetFn g_target = nullptr;
}  // namespace

bool qvfuzz::RegisterTarget(const char*, TargetFn fn) {
  g_target = fn;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return g_target(data, size); }
