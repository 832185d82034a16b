#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/support/bigint.h"
#include "support/test_paths.h"

namespace {

BigInt FromHex(const std::string& hex) {
  std::string h = hex.size() % 2 ? "0" + hex : hex;
  std::vector<uint8_t> bytes(h.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(std::stoi(h.substr(2 * i, 2), nullptr, 16));
  return BigIntFromBytes(bytes.data(), bytes.size());
}

std::string ToHex(const BigInt& v) {
  const BigIntBytes b = BigIntToBytes(v);
  if (b.empty()) return "0";
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (uint8_t x : b) {
    s.push_back(kHex[x >> 4]);
    s.push_back(kHex[x & 15]);
  }
  return s[0] == '0' ? s.substr(1) : s;
}

}  // namespace

// Golden values from Python's pow and % (tests/data/bigint/make_golden.py).
TEST(BigInt, MatchesGoldenFile) {
  std::ifstream in(qvtest::DataDir() / "bigint" / "golden.txt");
  ASSERT_TRUE(in);
  std::string line;
  int modexp = 0, mod = 0, big = 0;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string op, a, b, c, r;
    ls >> op;
    if (op == "modexp") {
      ls >> a >> b >> c >> r;
      const BigInt result = BigIntModExp(FromHex(a), FromHex(b), FromHex(c));
      EXPECT_EQ(ToHex(result), r) << line.substr(0, 120);
      EXPECT_TRUE(result.words.size() == 1 || result.words.back() != 0) << "leading zero word";
      ++modexp;
      if (c.size() >= 256) ++big;
    } else if (op == "mod") {
      ls >> a >> b >> r;
      EXPECT_EQ(ToHex(BigIntMod(FromHex(a), FromHex(b))), r) << line.substr(0, 120);
      ++mod;
    }
  }
  EXPECT_GT(modexp, 0);
  EXPECT_GT(mod, 0);
  EXPECT_GT(big, 0);  // 1024- and 2048-bit operands are in the file
}

TEST(BigInt, ByteForms) {
  const uint8_t six[] = {0, 0, 0, 0, 0, 1};
  BigInt one = BigIntFromBytes(six, sizeof six);
  ASSERT_EQ(one.words.size(), 1u);
  EXPECT_EQ(one.words[0], 1u);
  EXPECT_EQ(BigIntToBytes(one), BigIntBytes{1});

  BigInt none = BigIntFromBytes(nullptr, 0);
  EXPECT_TRUE(none.words.empty());
  EXPECT_TRUE(BigIntToBytes(none).empty());
  EXPECT_TRUE(BigIntToBytes(FromHex("00000000")).empty());

  const uint8_t five[] = {0x01, 0x02, 0x03, 0x04, 0x05};
  BigInt v = BigIntFromBytes(five, sizeof five);
  EXPECT_EQ(v.words, (BigIntWords{0x02030405, 0x01}));
  uint8_t out[3] = {0, 0, 0xEE};
  EXPECT_EQ(BigIntToBytesCapped(v, 2, out), 5u);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 0xEE);  // nothing beyond the limit

  BigIntFree(v);
  EXPECT_TRUE(v.words.empty());
}

TEST(BigInt, ZeroModulusIsRejected) {
  EXPECT_THROW(BigIntModExp(FromHex("5"), FromHex("3"), FromHex("0")), std::invalid_argument);
  EXPECT_THROW(BigIntMod(FromHex("5"), BigIntFromBytes(nullptr, 0)), std::invalid_argument);
  // An empty exponent is 0: the result is 1 for any modulus above 1.
  EXPECT_EQ(ToHex(BigIntModExp(FromHex("1234"), BigIntFromBytes(nullptr, 0), FromHex("ffffffffffff"))), "1");
}
