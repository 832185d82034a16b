#pragma once
// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput, calls its
// reader the way the program does (same entry, same limits) and checks the reader's
// own promises with QV_FUZZ_CHECK; a broken promise aborts, so libFuzzer keeps the
// input and the replay driver fails on it.
//
// Built two ways: with clang and libFuzzer, one program per target (scripts/fuzz.sh),
// and with the normal compiler, every target in the one replay program that ctest
// runs over the corpora and fuzz/regressions/ (fuzz/replay_main.cpp). For the replay
// program each target's LLVMFuzzerTestOneInput is renamed by a compile definition and
// registered under QV_FUZZ_NAME.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace qvfuzz {

using TargetFn = int (*)(const uint8_t*, size_t);
// Replay program only: the registry the driver looks targets up in.
bool RegisterTarget(const char* name, TargetFn fn);

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz invariant broken at %s:%d: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

// Takes the input apart: fixed-size numbers and length-prefixed pieces from the
// front, the rest as one piece. Reads past the end give zeros and empty pieces, so
// every input is usable.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), left_(size) {}
  uint8_t Byte() {
    if (!left_) return 0;
    --left_;
    return *p_++;
  }
  uint16_t U16() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  // A piece of at most `max` bytes, its length in the leading 16-bit number.
  std::string_view Piece(size_t max) {
    size_t n = U16() % (max + 1);
    if (n > left_) n = left_;
    std::string_view s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    left_ -= n;
    return s;
  }
  std::string_view Rest() {
    std::string_view s(reinterpret_cast<const char*>(p_), left_);
    p_ += left_;
    left_ = 0;
    return s;
  }
  size_t left() const { return left_; }

 private:
  const uint8_t* p_;
  size_t left_;
};

// A scratch folder of this process under /dev/shm (or $TMPDIR), made once.
const std::string& ScratchFolder();
// Writes the bytes to a file in the scratch folder; the same name is reused per call.
std::string WriteScratchFile(const char* name, std::string_view bytes);

}  // namespace qvfuzz

#define QV_FUZZ_CHECK(cond) \
  do {                      \
    if (!(cond)) ::qvfuzz::Fail(#cond, __FILE__, __LINE__); \
  } while (0)

#ifdef QV_FUZZ_NAME
namespace {
[[maybe_unused]] const bool qv_fuzz_registered = ::qvfuzz::RegisterTarget(QV_FUZZ_NAME, &LLVMFuzzerTestOneInput);
}
#endif
