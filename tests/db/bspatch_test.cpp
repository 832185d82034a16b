#include "db/support/bspatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "platform/base/textconv.h"
#include "support/test_paths.h"

namespace fs = std::filesystem;
using qvtest::ReadFileBytes;
using qvtest::TempDir;
using qvtest::WriteFileBytes;

namespace {

std::wstring W(const fs::path& p) {
  return qv::Utf8ToWide(p.string());
}

std::string Data(const std::string& name) {
  return ReadFileBytes(qvtest::DataDir() / "bspatch" / name);
}

// 8-byte sign-magnitude number as the patch stores it.
std::string Num(int64_t v, uint8_t high_bytes = 0) {
  uint64_t mag = static_cast<uint64_t>(v < 0 ? -v : v);
  std::string s(8, '\0');
  for (int i = 0; i < 8; ++i) s[i] = static_cast<char>(mag >> (8 * i));
  if (high_bytes) s[4] = static_cast<char>(high_bytes);  // bits beyond the 31-bit range
  if (v < 0) s[7] = static_cast<char>(s[7] | 0x80);
  return s;
}

std::string Patch(const std::string& ctrl, const std::string& diff, const std::string& extra,
                  int64_t new_len) {
  return "BSDIFF40" + Num(static_cast<int64_t>(ctrl.size())) + Num(static_cast<int64_t>(diff.size())) +
         Num(new_len) + ctrl + diff + extra;
}

std::string Triple(int64_t x, int64_t y, int64_t z) {
  return Num(x) + Num(y) + Num(z);
}

TEST(Bspatch, PatchesFromTheWriterRebuildTheNewFile) {
  TempDir tmp;
  for (const char* name : {"text", "bin", "edge"}) {
    SCOPED_TRACE(name);
    const std::string ext = std::string(name) == "text" ? ".txt" : ".bin";
    const fs::path dir = tmp.path() / "新版本" / name;  // a folder name outside ASCII
    fs::create_directories(dir);
    WriteFileBytes(dir / ("old" + ext), Data(std::string(name) + "_old" + ext));
    WriteFileBytes(dir / "p.patch", Data(std::string(name) + ".patch"));
    WriteFileBytes(dir / "new.bin", "stale content that must be replaced");
    ASSERT_TRUE(ApplyBsdiffPatch(W(dir / "new.bin"), W(dir / "p.patch"), W(dir / ("old" + ext))));
    EXPECT_TRUE(ReadFileBytes(dir / "new.bin") == Data(std::string(name) + "_new" + ext));
    // Only the three files: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
  }
}

TEST(Bspatch, OldPositionOutsideTheOldFileAddsNothing) {
  std::string out;
  // Before the start, past the end, and an entry with nothing from the diff block.
  const std::string p = Patch(Triple(2, 0, -5) + Triple(0, 1, 0) + Triple(2, 0, 100) + Triple(2, 0, 0),
                              std::string("\x01\x01"
                                          "ab"
                                          "cd",
                                          6),
                              "!", 7);
  ASSERT_TRUE(ApplyBsdiffPatchBytes("ABCD", p, &out));
  EXPECT_EQ(out, "BC!abcd");
  EXPECT_EQ(Data("edge_new.bin"), std::string("BCDE!wxyz++\0\1\2", 14));
}

TEST(Bspatch, MalformedPatchesFailAndWriteNothing) {
  const std::string old = Data("bin_old.bin");
  const std::string good = Data("bin.patch");
  const std::string small_ctrl = Triple(3, 1, 0);
  auto small = [&](const std::string& ctrl, const std::string& diff, const std::string& extra, int64_t n) {
    return Patch(ctrl, diff, extra, n);
  };
  struct Case {
    const char* what;
    std::string patch;
  };
  const Case cases[] = {
      {"empty", ""},
      {"header cut", good.substr(0, 31)},
      {"wrong magic", "BSDIFF41" + good.substr(8)},
      {"compressed kind", "BSDIFF40" + Num(40, 0) + good.substr(16, 16) + "BZh91AY&SY"},
      {"control cut", good.substr(0, 32 + 30)},
      {"diff cut", good.substr(0, 32 + 72 + 500)},
      {"extra cut", good.substr(0, good.size() - 1)},
      {"negative control length", small(small_ctrl, "abc", "d", 4).replace(8, 8, Num(-24))},
      {"negative diff length", small(small_ctrl, "abc", "d", 4).replace(16, 8, Num(-3))},
      {"negative new length", small(small_ctrl, "abc", "d", 4).replace(24, 8, Num(-4))},
      {"negative x", small(Triple(-3, 1, 0), "abc", "d", 4)},
      {"negative y", small(Triple(3, -1, 0), "abc", "d", 4)},
      {"x past the new length", small(Triple(5, 0, 0), "abcde", "", 4)},
      {"y past the new length", small(Triple(3, 2, 0), "abc", "de", 4)},
      {"control runs into the diff block", small(Triple(3, 0, 0), "abc", "d", 4)},
      {"diff runs into the extra block", small(Triple(4, 0, 0), "abc", "d", 4)},
      {"new length beyond both blocks", small(small_ctrl, "abc", "d", 1 << 30)},
      {"control length beyond the file", small(small_ctrl, "abc", "d", 4).replace(8, 8, Num(1 << 20))},
      // 2^32 + 24 read from its low four bytes alone would pass as 24.
      {"magnitude beyond 31 bits", small(small_ctrl, "abc", "d", 4).replace(8, 8, Num(24, 1))},
      {"x beyond 31 bits", small(Num(3, 1) + Num(1) + Num(0), "abc", "d", 4)},
      {"new length zero", small("", "", "", 0)},
  };
  TempDir tmp;
  WriteFileBytes(tmp / "old.bin", old);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "x";
    EXPECT_FALSE(ApplyBsdiffPatchBytes(old, c.patch, &out));
    EXPECT_TRUE(out.empty());

    WriteFileBytes(tmp / "p.patch", c.patch);
    fs::remove(tmp / "new.bin");
    EXPECT_FALSE(ApplyBsdiffPatch(W(tmp / "new.bin"), W(tmp / "p.patch"), W(tmp / "old.bin")));
    EXPECT_FALSE(fs::exists(tmp / "new.bin"));
    WriteFileBytes(tmp / "new.bin", "previous");
    EXPECT_FALSE(ApplyBsdiffPatch(W(tmp / "new.bin"), W(tmp / "p.patch"), W(tmp / "old.bin")));
    EXPECT_EQ(ReadFileBytes(tmp / "new.bin"), "previous");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 3);

  // Missing or empty inputs.
  WriteFileBytes(tmp / "p.patch", good);
  WriteFileBytes(tmp / "empty.bin", "");
  EXPECT_FALSE(ApplyBsdiffPatch(W(tmp / "n1"), W(tmp / "p.patch"), W(tmp / "empty.bin")));
  EXPECT_FALSE(ApplyBsdiffPatch(W(tmp / "n2"), W(tmp / "p.patch"), W(tmp / "nope.bin")));
  EXPECT_FALSE(ApplyBsdiffPatch(W(tmp / "n3"), W(tmp / "nope.patch"), W(tmp / "old.bin")));
  EXPECT_FALSE(ApplyBsdiffPatch(W(tmp / "no/such/folder/n4"), W(tmp / "p.patch"), W(tmp / "old.bin")));
  for (const char* n : {"n1", "n2", "n3"}) EXPECT_FALSE(fs::exists(tmp / n));
}

TEST(Bspatch, SurvivesMutatedPatches) {
  const std::string old = Data("text_old.txt");
  const std::string good = Data("text.patch");
  std::mt19937 rng(4242);
  int rebuilt = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string p = good;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !p.empty(); ++e) {
      // Numbers sit in the header and control block: aim most edits there.
      size_t at = (rng() % 4) ? rng() % std::min<size_t>(p.size(), 32 + 648) : rng() % p.size();
      switch (rng() % 4) {
        case 0:
          p[at] = static_cast<char>(rng());
          break;
        case 1:
          p[at] = static_cast<char>(p[at] ^ 0x80);
          break;
        case 2:
          p[at] = static_cast<char>(0xff);
          break;
        case 3:
          p.resize(at);
          break;
      }
    }
    std::string out;
    if (ApplyBsdiffPatchBytes(old, p, &out)) {
      ++rebuilt;
      EXPECT_LE(out.size(), p.size());  // every new byte came out of the patch's blocks
    }
  }
  EXPECT_GT(rebuilt, 100);  // some edits only change data bytes
}

}  // namespace
