// The signature check of a downloaded library or display module: the file's last four
// bytes give the signature's length, the signature comes before them, the data before
// that. Checked from the file as the launcher and the update do.
//
// Invariants: the file check agrees with the check of the same parts in memory;
// every file too short for its stated length is refused.
#include <string>

#include "db/support/signature.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string path = qvfuzz::WriteScratchFile("signed", std::string_view(reinterpret_cast<const char*>(data), size));
  const bool fileOk = VerifyFileSignature(path);
  bool partsOk = false;
  if (size > 4) {
    const uint64_t sigLen = uint64_t{data[size - 4]} | uint64_t{data[size - 3]} << 8 |
                            uint64_t{data[size - 2]} << 16 | uint64_t{data[size - 1]} << 24;
    if (sigLen > 0 && sigLen + 4 < size) {
      const size_t dataLen = size - 4 - static_cast<size_t>(sigLen);
      partsOk = VerifySignatureBytes(data + dataLen, static_cast<size_t>(sigLen), data, dataLen);
    }
  }
  QV_FUZZ_CHECK(fileOk == partsOk);
  return 0;
}
