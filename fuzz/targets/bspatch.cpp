// A binary patch of the client update against the running file, applied from files
// as the update does (ApplyBsdiffPatch) and in memory.
//
// Invariants: both forms agree; a patch that applies gives exactly the new size its
// header states, which is never more than its diff and extra blocks hold; a refused
// patch leaves no file at the target, and an applied one leaves exactly the result.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "db/support/bspatch.h"
#include "fuzz/fuzz_target.h"

namespace {

std::string ReadBack(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

int64_t HeaderNumber(std::string_view p, size_t at) {
  uint64_t mag = 0;
  for (int i = 6; i >= 0; --i) mag = (mag << 8) | static_cast<unsigned char>(p[at + i]);
  mag |= static_cast<uint64_t>(static_cast<unsigned char>(p[at + 7]) & 0x7F) << 56;
  return (static_cast<unsigned char>(p[at + 7]) & 0x80) ? -static_cast<int64_t>(mag) : static_cast<int64_t>(mag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::Input in(data, size);
  const std::string_view old = in.Piece(4096);
  const std::string_view patch = in.Rest();
  std::string out;
  const bool ok = ApplyBsdiffPatchBytes(old, patch, &out);
  if (ok) {
    QV_FUZZ_CHECK(patch.size() >= 32);
    const int64_t newLen = HeaderNumber(patch, 24);
    QV_FUZZ_CHECK(newLen > 0 && static_cast<uint64_t>(newLen) == out.size());
    QV_FUZZ_CHECK(out.size() <= patch.size() - 32);
  } else {
    QV_FUZZ_CHECK(out.empty());
  }

  const std::string oldPath = qvfuzz::WriteScratchFile("old", old);
  const std::string patchPath = qvfuzz::WriteScratchFile("patch", patch);
  const std::string newPath = qvfuzz::ScratchFolder() + "/new";
  ::unlink(newPath.c_str());
  const auto wide = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
  const bool fileOk = ApplyBsdiffPatch(wide(newPath), wide(patchPath), wide(oldPath));
  QV_FUZZ_CHECK(fileOk == ok);
  struct stat st;
  if (ok)
    QV_FUZZ_CHECK(ReadBack(newPath) == out);
  else
    QV_FUZZ_CHECK(::stat(newPath.c_str(), &st) != 0);
  return 0;
}
