#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/support/signature.h"
#include "support/test_paths.h"

namespace {

std::filesystem::path Fixture(const std::string& name) {
  return qvtest::DataDir() / "signature" / name;
}

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

std::vector<uint8_t> ParseHex(const std::string& hex) {
  std::vector<uint8_t> out(hex.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return out;
}

// Public modulus of a test key from test_keys.txt.
std::vector<uint8_t> TestModulus(const std::string& which) {
  std::ifstream in(Fixture("test_keys.txt"));
  std::string name, hex, e;
  while (in >> name) {
    if (name == "#") {
      std::getline(in, name);
      continue;
    }
    in >> hex >> e;
    if (name == which) return ParseHex(hex);
  }
  ADD_FAILURE() << "no key " << which;
  return {};
}

struct KeyGuard {
  ~KeyGuard() { ResetFileSigningKey(); }
};

}  // namespace

// Fixtures and expected results come from tests/data/signature/make_fixtures.py.
TEST(FileSignature, FixtureTable) {
  std::ifstream in(Fixture("expected.txt"));
  ASSERT_TRUE(in);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string name;
    int expected = -1;
    ls >> name >> expected;
    EXPECT_EQ(VerifyFileSignature(Fixture(name)), expected == 1) << line;
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

TEST(FileSignature, WhatIsNoSignedFile) {
  qvtest::TempDir dir;
  EXPECT_FALSE(VerifyFileSignature(dir / "missing.bin"));
  EXPECT_FALSE(VerifyFileSignature(dir.path()));
  EXPECT_FALSE(VerifyFileSignature(""));
  // A FIFO without writer must neither block nor pass.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(VerifyFileSignature(dir / "fifo"));
  // An unreadable copy of a valid file.
  qvtest::WriteFileBytes(dir / "locked.bin", qvtest::ReadFileBytes(Fixture("valid.bin")));
  chmod((dir / "locked.bin").c_str(), 0);
  if (geteuid() != 0) {
    EXPECT_FALSE(VerifyFileSignature(dir / "locked.bin"));
  }
}

TEST(FileSignature, GarbageNeverVerifies) {
  qvtest::TempDir dir;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int size = 0; size < 400; size += 7) {
    std::string bytes(size, '\0');
    for (auto& c : bytes) c = static_cast<char>(next() >> 16);
    if (size >= 4 && size % 2) {  // a plausible length field
      const uint32_t len = next() % size;
      for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<char>(len >> (8 * i));
    }
    qvtest::WriteFileBytes(dir / "g.bin", bytes);
    EXPECT_FALSE(VerifyFileSignature(dir / "g.bin")) << size;
  }
  const std::vector<uint8_t> huge(5000, 0xFF), data(3, 1);
  EXPECT_FALSE(VerifySignatureBytes(huge.data(), huge.size(), data.data(), data.size()));
}

TEST(FileSignature, DataLongerThanOneReadChunk) {
  std::string data(150000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 31 + 7) & 0xFF);
  const std::string block = qvtest::ReadFileBytes(Fixture("large_block.bin"));
  qvtest::TempDir dir;
  qvtest::WriteFileBytes(dir / "large.bin", data + block);
  EXPECT_TRUE(VerifyFileSignature(dir / "large.bin"));
  data[140000] ^= 1;
  qvtest::WriteFileBytes(dir / "large.bin", data + block);
  EXPECT_FALSE(VerifyFileSignature(dir / "large.bin"));
}

TEST(FileSignature, SignatureBytesOverData) {
  const std::string file = qvtest::ReadFileBytes(Fixture("valid.bin"));
  const uint32_t len =
      static_cast<uint8_t>(file[file.size() - 4]) | static_cast<uint8_t>(file[file.size() - 3]) << 8;
  const std::vector<uint8_t> sig = Bytes(file.substr(file.size() - 4 - len, len));
  std::vector<uint8_t> data = Bytes(file.substr(0, file.size() - 4 - len));
  EXPECT_TRUE(VerifySignatureBytes(sig.data(), sig.size(), data.data(), data.size()));
  data.back() ^= 0x80;
  EXPECT_FALSE(VerifySignatureBytes(sig.data(), sig.size(), data.data(), data.size()));
  data.back() ^= 0x80;
  EXPECT_FALSE(VerifySignatureBytes(sig.data(), 0, data.data(), data.size()));
  EXPECT_FALSE(VerifySignatureBytes(nullptr, 5, data.data(), data.size()));
}

TEST(FileSignature, KeySetAtRunTime) {
  KeyGuard guard;
  EXPECT_EQ(BigIntToBytes(GetFileSigningKey().modulus).size(), 128u);
  EXPECT_FALSE(VerifyFileSignature(Fixture("other_key.bin")));

  const std::vector<uint8_t> other = TestModulus("other");
  ASSERT_TRUE(SetFileSigningKey(other.data(), other.size(), 65537));
  EXPECT_TRUE(VerifyFileSignature(Fixture("other_key.bin")));
  EXPECT_FALSE(VerifyFileSignature(Fixture("valid.bin")));

  // Unusable keys are refused and the key in force stays.
  const uint8_t one[] = {0, 1};
  EXPECT_FALSE(SetFileSigningKey(one, sizeof one, 65537));
  EXPECT_FALSE(SetFileSigningKey(nullptr, 0, 65537));
  EXPECT_FALSE(SetFileSigningKey(other.data(), other.size(), 0));
  EXPECT_TRUE(VerifyFileSignature(Fixture("other_key.bin")));

  ResetFileSigningKey();
  EXPECT_TRUE(VerifyFileSignature(Fixture("valid.bin")));
  const std::vector<uint8_t> build = TestModulus("build");
  EXPECT_EQ(BigIntToBytes(GetFileSigningKey().modulus), BigIntBytes(build.begin(), build.end()));
}
