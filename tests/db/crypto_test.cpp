#include <gtest/gtest.h>
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "db/support/md5.h"
#include "db/support/random.h"
#include "db/support/rc4.h"
#include "db/support/sha1.h"

namespace {

std::string Hex(const uint8_t* p, size_t n) {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(kHex[p[i] >> 4]);
    s.push_back(kHex[p[i] & 15]);
  }
  return s;
}

std::string Md5Hex(const std::string& s) {
  char out[33];
  std::memset(out, 'x', sizeof out);
  ComputeMd5Hex(out, s.data(), s.size());
  EXPECT_EQ(out[32], '\0');
  return out;
}

std::string Sha1Hex(const std::string& s) {
  Sha1Context ctx;
  uint8_t d[20];
  Sha1Init(ctx);
  Sha1Update(ctx, s.data(), s.size());
  Sha1Final(ctx, d);
  return Hex(d, 20);
}

const std::string kMillionA(1000000, 'a');

}  // namespace

TEST(Md5, Rfc1321TestSuite) {
  const struct {
    std::string in, hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {kMillionA, "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.in), c.hex) << c.in.substr(0, 20);
}

TEST(Md5, PiecewiseUpdateMatchesOneShotAndFinalSpendsContext) {
  std::string msg;
  for (int i = 0; i < 300; ++i) msg.push_back(static_cast<char>(i * 7));
  const std::string whole = Md5Hex(msg);
  // Split points around the 56- and 64-byte block boundaries.
  for (size_t cut : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 299, 300}) {
    Md5Context ctx;
    Md5Init(ctx);
    Md5Update(ctx, msg.data(), cut);
    Md5Update(ctx, msg.data() + cut, msg.size() - cut);
    uint8_t d[16];
    Md5Final(d, ctx);
    char hex[32];
    Md5DigestToHex(hex, d);
    EXPECT_EQ(std::string(hex, 32), whole) << cut;
    EXPECT_EQ(ctx.state[0], 0u);
  }
}

TEST(Sha1, Fips180Vectors) {
  EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(Sha1Hex(kMillionA), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
  EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Sha1, PiecewiseUpdateMatchesOneShotAndFinalWipesContext) {
  std::string msg;
  for (int i = 0; i < 300; ++i) msg.push_back(static_cast<char>(i * 13));
  const std::string whole = Sha1Hex(msg);
  for (size_t cut : {1, 55, 56, 64, 65, 120, 299}) {
    Sha1Context ctx;
    Sha1Init(ctx);
    Sha1Update(ctx, msg.data(), cut);
    Sha1Update(ctx, msg.data() + cut, msg.size() - cut);
    uint8_t d[20];
    Sha1Final(ctx, d);
    EXPECT_EQ(Hex(d, 20), whole) << cut;
    const auto* raw = reinterpret_cast<const uint8_t*>(&ctx);
    EXPECT_TRUE(std::all_of(raw, raw + sizeof ctx, [](uint8_t b) { return b == 0; }));
  }
}

// The block function with the processor's SHA extensions and the portable one
// keep the same state over many blocks, and both digest like OpenSSL does at
// lengths around the block and padding edges.
TEST(Sha1, BlockFunctionsAgreeWithEachOtherAndWithOpenSsl) {
  std::vector<uint8_t> data(64 * 37);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  for (size_t blocks : {1, 2, 7, 37}) {
    uint32_t portable[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    uint32_t extended[5];
    std::memcpy(extended, portable, sizeof portable);
    sha1_internal::BlocksWithoutExtensions(portable, data.data(), blocks);
    if (!sha1_internal::BlocksWithExtensions(extended, data.data(), blocks)) {
      std::cout << "[ note     ] this processor has no SHA extensions\n";
      break;
    }
    EXPECT_TRUE(std::equal(portable, portable + 5, extended)) << blocks;
  }
  for (size_t n : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 1000, 64 * 37}) {
    uint8_t expected[SHA_DIGEST_LENGTH];
    SHA1(data.data(), n, expected);
    EXPECT_EQ(Sha1Hex(std::string(data.begin(), data.begin() + static_cast<long>(n))),
              Hex(expected, sizeof expected))
        << n;
  }
}

TEST(Rc4, Rfc6229KeystreamVectors) {
  const struct {
    std::vector<uint8_t> key;
    size_t offset;
    std::string stream;
  } cases[] = {
      {{1, 2, 3, 4, 5}, 0, "b2396305f03dc027ccc3524a0a1118a8"},
      {{1, 2, 3, 4, 5}, 16, "6982944f18fc82d589c403a47a0d0919"},
      {{1, 2, 3, 4, 5}, 240, "28cb1132c96ce286421dcaadb8b69eae"},
      {{1, 2, 3, 4, 5}, 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
      {{1, 2, 3, 4, 5}, 4096, "ff25b58995996707e51fbdf08b34d875"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 16, "5248c4959014126a6e8a84f11d1a9e1c"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 4096, "a36a4c301ae8ac13610ccbc12256cacc"},
  };
  for (const auto& c : cases) {
    Rc4State st;
    Rc4Init(st, c.key.data(), c.key.size());
    std::vector<uint8_t> buf(c.offset + 16, 0);
    Rc4Crypt(st, buf.data(), buf.size());
    EXPECT_EQ(Hex(buf.data() + c.offset, 16), c.stream) << c.key.size() << "@" << c.offset;
  }
}

TEST(Rc4, PiecesAndRoundTrip) {
  const uint8_t key[] = {'s', 'e', 's', 's', 'i', 'o', 'n'};
  std::vector<uint8_t> plain(1000);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 3);

  Rc4State one, pieces, back;
  Rc4Init(one, key, sizeof key);
  Rc4Init(pieces, key, sizeof key);
  Rc4Init(back, key, sizeof key);
  std::vector<uint8_t> a = plain, b = plain;
  Rc4Crypt(one, a.data(), a.size());
  Rc4Crypt(pieces, b.data(), 1);
  Rc4Crypt(pieces, b.data() + 1, 300);
  Rc4Crypt(pieces, b.data() + 301, 0);
  Rc4Crypt(pieces, b.data() + 301, 699);
  EXPECT_EQ(a, b);
  EXPECT_EQ(one.i, pieces.i);
  EXPECT_EQ(one.j, pieces.j);
  EXPECT_NE(a, plain);
  Rc4Crypt(back, a.data(), a.size());
  EXPECT_EQ(a, plain);

  Rc4State st;
  EXPECT_THROW(Rc4Init(st, key, 0), std::invalid_argument);
}

// Random keys and random piece lengths (short pieces, pieces across the eight-byte
// steps, long runs) give OpenSSL's keystream byte for byte.
TEST(Rc4, MatchesOpenSslOverRandomPieces) {
  std::mt19937 rng(4747);
  for (int round = 0; round < 40; ++round) {
    std::vector<uint8_t> key(1 + rng() % 64);
    for (auto& b : key) b = static_cast<uint8_t>(rng());
    Rc4State own;
    Rc4Init(own, key.data(), key.size());
    RC4_KEY ref;
    RC4_set_key(&ref, static_cast<int>(key.size()), key.data());
    std::vector<uint8_t> data(20000);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> expected = data;
    RC4(&ref, expected.size(), expected.data(), expected.data());
    for (size_t at = 0; at < data.size();) {
      const size_t piece = std::min(data.size() - at, static_cast<size_t>(rng() % 4 == 0 ? rng() % 3000 : rng() % 20));
      Rc4Crypt(own, data.data() + at, piece);
      at += piece;
    }
    ASSERT_EQ(Hex(data.data(), data.size()), Hex(expected.data(), expected.size())) << "round " << round;
  }
}

namespace {
int g_calls = 0;
ssize_t FailingSource(void*, size_t, unsigned) {
  errno = ENOSYS;
  return -1;
}
ssize_t ExhaustedSource(void*, size_t, unsigned) {
  return 0;
}
// Interrupted once, then hands out at most 5 bytes per call.
ssize_t SlowSource(void* buf, size_t len, unsigned) {
  if (g_calls++ == 0) {
    errno = EINTR;
    return -1;
  }
  const size_t n = len < 5 ? len : 5;
  std::memset(buf, 0xAB, n);
  return static_cast<ssize_t>(n);
}
struct RestoreSource {
  ~RestoreSource() { SetRandomSourceForTesting(nullptr); }
};
}  // namespace

TEST(Random, FillsFromKernel) {
  uint8_t a[64] = {}, b[64] = {};
  ASSERT_TRUE(GenerateRandomBytes(a, sizeof a));
  ASSERT_TRUE(GenerateRandomBytes(b, sizeof b));
  EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
  EXPECT_TRUE(GenerateRandomBytes(a, 0));
}

TEST(Random, SourceFailureIsReported) {
  RestoreSource restore;
  uint8_t buf[32];
  SetRandomSourceForTesting(&FailingSource);
  EXPECT_FALSE(GenerateRandomBytes(buf, sizeof buf));
  SetRandomSourceForTesting(&ExhaustedSource);
  EXPECT_FALSE(GenerateRandomBytes(buf, sizeof buf));
  g_calls = 0;
  SetRandomSourceForTesting(&SlowSource);
  std::memset(buf, 0, sizeof buf);
  EXPECT_TRUE(GenerateRandomBytes(buf, sizeof buf));
  EXPECT_TRUE(std::all_of(buf, buf + sizeof buf, [](uint8_t x) { return x == 0xAB; }));
}
