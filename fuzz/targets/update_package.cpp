// The framing of a downloaded client update package: "QVUPDATE" and its entries, taken
// apart into the library and the display module beside the package, as the update
// does before it unpatches and verifies them.
//
// Invariants: a package is taken only with both files, each written once under its
// own name beside the package and no larger than the package; a failure says why;
// every file made is reported, so the update can remove it.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "shell/update/client_update.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const fs::path folder = fs::path(qvfuzz::ScratchFolder()) / "update";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path package = folder / "client.pkg";
  const std::string bytes = "QVUPDATE" + std::string(reinterpret_cast<const char*>(data), size);
  { std::ofstream(package, std::ios::binary) << bytes; }

  std::vector<fs::path> written;
  fs::path library, module;
  const wchar_t* why = SplitPackage(package, bytes.size(), written, library, module);
  std::error_code ec;
  for (const fs::path& f : written) {
    QV_FUZZ_CHECK(f.parent_path() == folder);
    QV_FUZZ_CHECK(fs::file_size(f, ec) <= bytes.size());
  }
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(folder)) files += e.path() != package;
  QV_FUZZ_CHECK(files == written.size());
  if (!why) {
    QV_FUZZ_CHECK(library == package.string() + ".libQuorvane.so");
    QV_FUZZ_CHECK(module == package.string() + ".libQuorvaneDisplay.so");
    QV_FUZZ_CHECK(written.size() == 2 && fs::exists(library) && fs::exists(module));
    // the magic and two entry heads (length, name, body length) come on top of the bodies
    const size_t heads = 8 + (2 + 14 + 8) + (2 + 21 + 8);
    QV_FUZZ_CHECK(fs::file_size(library) + fs::file_size(module) + heads <= bytes.size());
  } else {
    QV_FUZZ_CHECK(*why != 0);
  }
  fs::remove_all(folder, ec);
  return 0;
}
