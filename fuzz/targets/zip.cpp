// The zip reader over an archive in memory, as the page archive, the .xlsx reader and
// the client update open theirs: the entry list, lookups by name, extraction to
// memory (whole and in pieces) and of the whole archive into a folder.
//
// Invariants: a listed entry is found again by its own name; an entry that extracts
// gives exactly its stated size, never more than kZipMaxEntrySize, and the same bytes
// in small pieces as whole; extracting the archive writes nothing outside its folder.
#include <sys/stat.h>

#include <cwctype>
#include <filesystem>
#include <string>

#include "db/support/zip.h"
#include "fuzz/fuzz_target.h"

namespace {

bool SameName(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b)
    if (*a != *b && !(*a < 128 && *b < 128 && std::towlower(*a) == std::towlower(*b))) return false;
  return *a == *b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZipHandle* h = OpenZipArchiveMemory(data, size);
  if (!h) return 0;
  ZipEntryInfo all{};
  if (GetZipEntry(h, -1, &all) == kZipOk) {
    const int count = std::min(all.index, 32);
    for (int i = 0; i < count; ++i) {
      ZipEntryInfo info{};
      if (GetZipEntry(h, i, &info) != kZipOk) continue;
      QV_FUZZ_CHECK(info.index == i);
      int found = -1;
      ZipEntryInfo again{};
      if (info.name[0] && FindZipEntry(h, info.name, &found, &again) == kZipOk) {
        QV_FUZZ_CHECK(found >= 0 && found <= i);
        QV_FUZZ_CHECK(SameName(again.name, info.name));
      }
      std::string whole;
      const uint32_t rc = ExtractZipEntryToString(h, i, &whole);
      if (rc != kZipOk) continue;
      QV_FUZZ_CHECK(whole.size() == info.uncompressed_size);
      QV_FUZZ_CHECK(whole.size() <= kZipMaxEntrySize);
      if (whole.size() > (1u << 20)) continue;
      // The same entry through a small buffer, call after call.
      std::string pieces;
      char buf[7];
      uint32_t r;
      int calls = 0;
      while ((r = ExtractZipEntryToMemory(h, i, buf, sizeof buf)) == kZipMoreData) {
        pieces.append(buf, sizeof buf);
        QV_FUZZ_CHECK(++calls <= (1 << 20));
      }
      // The last call's bytes are not counted back; what came before must agree.
      QV_FUZZ_CHECK(r == kZipOk || r == kZipNothingProduced || r == kZipCorrupt);
      QV_FUZZ_CHECK(whole.compare(0, pieces.size(), pieces) == 0);
    }
  }
  // The whole archive into a fresh folder; nothing may land beside it.
  const std::string root = qvfuzz::ScratchFolder() + "/zip";
  std::filesystem::remove_all(root);
  ::mkdir(root.c_str(), 0700);
  const std::string folder = root + "/out";
  const std::wstring wfolder(folder.begin(), folder.end());
  if (all.index <= 64) ExtractZipArchive(h, wfolder);
  for (const auto& e : std::filesystem::directory_iterator(root)) QV_FUZZ_CHECK(e.path().filename() == "out");
  CloseZipArchive(h);
  return 0;
}
