#include "db/support/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "db/support/sha1.h"
#include "support/test_paths.h"

namespace {

std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

std::string SqlText(size_t n, uint32_t seed = 7) {
  static const char* const kCols[] = {"trade_id",    "shop_id",      "receiver_name", "receiver_mobile",
                                      "goods_count", "warehouse_id", "logistics_no",  "created",
                                      "modified",    "remark"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    s += "INSERT INTO g_trade_order (";
    for (int i = 0; i < 6; ++i) s += std::string(i ? "," : "") + kCols[rng() % 10];
    s += ") VALUES (" + std::to_string(rng() % 1000000) + "," + std::to_string(rng() % 50) + ",'收件人" +
         std::to_string(rng() % 997) + "','138" + std::to_string(10000000 + rng() % 89999999) + "'," +
         std::to_string(rng() % 9) + ",'2026-12-" + std::to_string(10 + rng() % 18) +
         " 08:" + std::to_string(10 + rng() % 50) + ":00');\n";
    if (rng() % 4 == 0)
      s += "SELECT trade_id,trade_no FROM g_trade_order WHERE trade_status=30 AND shop_id=" +
           std::to_string(rng() % 50) + " ORDER BY trade_id DESC LIMIT 100;\n";
  }
  s.resize(n);
  return s;
}

// Compresses in chunks of `chunk` bytes (0: one call).
struct Compressed {
  bool ok_data, ok_finish;
  std::string bytes;
};
Compressed Compress(const std::string& in, size_t capacity, size_t chunk = 0) {
  std::vector<uint8_t> block(capacity);
  tinydeflate::buffer_output_stream out(block.data(), capacity);
  auto st = std::make_unique<DeflateState>();
  EXPECT_TRUE(DeflateInit(st.get(), &out));
  bool ok = true;
  if (!in.empty()) {
    if (chunk == 0) chunk = in.size();
    for (size_t i = 0; i < in.size(); i += chunk)
      ok = DeflateCompress(st.get(), in.data() + i, std::min(chunk, in.size() - i)) && ok;
  }
  bool fin = DeflateCompress(st.get(), nullptr, 0);
  EXPECT_FALSE(DeflateCompress(st.get(), "x", 1)) << "a finished state refuses more input";
  return {ok, fin, std::string(reinterpret_cast<char*>(block.data()), out.size())};
}

// Inflates raw deflate; also records, for each block, whether it carried the
// final-block bit.
struct Inflated {
  bool ok = false;
  std::string bytes;
  std::vector<bool> final_bits;
  bool OnlyLastFinal() const {
    for (size_t i = 0; i + 1 < final_bits.size(); ++i)
      if (final_bits[i]) return false;
    return !final_bits.empty() && final_bits.back();
  }
};
Inflated Inflate(const std::string& raw, size_t expected) {
  Inflated r;
  z_stream zs{};
  if (inflateInit2(&zs, -15) != Z_OK) return r;
  r.bytes.resize(expected + 16);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  zs.avail_in = static_cast<uInt>(raw.size());
  zs.next_out = reinterpret_cast<Bytef*>(r.bytes.data());
  zs.avail_out = static_cast<uInt>(r.bytes.size());
  for (;;) {
    int rc = inflate(&zs, Z_BLOCK);
    if (rc == Z_STREAM_END) {
      r.ok = zs.avail_in == 0;
      break;
    }
    if (rc != Z_OK) break;
    if (zs.data_type & 128) r.final_bits.push_back((zs.data_type & 64) != 0);  // a block just ended
  }
  r.bytes.resize(zs.total_out);
  inflateEnd(&zs);
  return r;
}

TEST(Deflate, CorpusInflatesBackWithZlib) {
  struct Case {
    const char* name;
    std::string data;
  };
  std::string pattern;
  for (int i = 0; i < 20000; ++i) pattern += "abcabd"[i % 6];
  const Case cases[] = {
      {"empty", ""},
      {"one byte", "Q"},
      {"two bytes", "QQ"},
      {"random 100k", RandomBytes(100000, 1)},
      {"zeros 1M", std::string(1 << 20, '\0')},
      {"short period", pattern},
      {"sql 300k", SqlText(300000)},
      {"sql then random then sql", SqlText(50000, 2) + RandomBytes(70000, 3) + SqlText(50000, 2)},
      {"all byte values",
       [] {
         std::string s;
         for (int r = 0; r < 300; ++r)
           for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>((b * 7 + r) & 0xFF));
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Compressed z = Compress(c.data, c.data.size() * 2 + 1024);
    ASSERT_TRUE(z.ok_data);
    ASSERT_TRUE(z.ok_finish);
    Inflated back = Inflate(z.bytes, c.data.size());
    ASSERT_TRUE(back.ok);
    EXPECT_TRUE(back.bytes == c.data);
    EXPECT_TRUE(back.OnlyLastFinal());
    // The same bytes fed in odd pieces give the same stream.
    if (c.data.size() > 1) {
      EXPECT_TRUE(Compress(c.data, c.data.size() * 2 + 1024, 997).bytes == z.bytes);
    }
  }
}

TEST(Deflate, EmptyInputIsOneFinalDynamicBlock) {
  Compressed z = Compress("", 64);
  ASSERT_TRUE(z.ok_finish);
  ASSERT_FALSE(z.bytes.empty());
  EXPECT_EQ(static_cast<uint8_t>(z.bytes[0]) & 7, 0b101);  // BFINAL=1, BTYPE=2
  Inflated back = Inflate(z.bytes, 0);
  EXPECT_TRUE(back.ok);
  EXPECT_EQ(back.final_bits, std::vector<bool>{true});
  EXPECT_TRUE(back.bytes.empty());
}

TEST(Deflate, LargeInputIsSplitIntoBlocks) {
  std::string data = SqlText(1 << 20, 11) + RandomBytes(200000, 12);
  Compressed z = Compress(data, data.size() * 2);
  ASSERT_TRUE(z.ok_finish);
  Inflated back = Inflate(z.bytes, data.size());
  ASSERT_TRUE(back.ok);
  EXPECT_TRUE(back.bytes == data);
  EXPECT_GE(back.final_bits.size(), 3u);
  EXPECT_TRUE(back.OnlyLastFinal());
}

TEST(Deflate, CompressesRepetitiveInputWell) {
  std::string sql = SqlText(1 << 20, 5);
  Compressed z = Compress(sql, sql.size());
  ASSERT_TRUE(z.ok_finish);
  // zlib's fastest level as the yardstick: same class of compressor.
  uLongf zlen = compressBound(sql.size());
  std::string zbuf(zlen, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zbuf.data()), &zlen,
                      reinterpret_cast<const Bytef*>(sql.data()), sql.size(), 1),
            Z_OK);
  EXPECT_LT(z.bytes.size(), zlen * 13 / 10) << "tinydeflate " << z.bytes.size() << " zlib -1 " << zlen;

  Compressed zeros = Compress(std::string(1 << 20, 'a'), 1 << 20);
  EXPECT_LT(zeros.bytes.size(), 12000u);  // 258-byte matches: about 2 bits per match
}

TEST(Deflate, OutputBufferTooSmallReportsFalse) {
  const std::string data = SqlText(100000, 9);
  Compressed full = Compress(data, data.size());
  ASSERT_TRUE(full.ok_finish);
  const size_t n = full.bytes.size();
  for (size_t cap : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, n / 2, n - 1}) {
    SCOPED_TRACE(cap);
    Compressed z = Compress(data, cap);
    EXPECT_FALSE(z.ok_finish);
    EXPECT_LE(z.bytes.size(), cap);
  }
  Compressed exact = Compress(data, n);
  EXPECT_TRUE(exact.ok_finish);
  EXPECT_TRUE(exact.bytes == full.bytes);
  // Even the empty stream needs a few bytes.
  EXPECT_FALSE(Compress("", 1).ok_finish);
}

TEST(Deflate, RefusesMissingStreamAndFinishedState) {
  auto st = std::make_unique<DeflateState>();
  EXPECT_FALSE(DeflateInit(st.get(), nullptr));
  EXPECT_FALSE(DeflateCompress(st.get(), "abc", 3));
  EXPECT_FALSE(DeflateCompress(st.get(), nullptr, 0));
  EXPECT_FALSE(DeflateInit(nullptr, nullptr));
}

// The items coded so far in the current block: literal (dist 0) or match.
struct Item {
  uint32_t len_or_byte, dist;
  bool operator==(const Item&) const = default;
};
std::vector<Item> PendingItems(const DeflateState& st) {
  std::vector<Item> items;
  uint32_t i = 0;
  while (i < st.lz_used) {
    uint8_t flags = st.lz[i++];
    for (int k = 0; k < 8 && i < st.lz_used; ++k, flags >>= 1) {
      if (flags & 1) {
        items.push_back({st.lz[i] + 3u, (st.lz[i + 1] | (st.lz[i + 2] << 8)) + 1u});
        i += 3;
      } else {
        items.push_back({st.lz[i++], 0});
      }
    }
  }
  return items;
}

// Feeds `text` followed by 300 bytes that match nothing before, so every byte
// of `text` gets coded, and returns the items.
std::vector<Item> ItemsFor(const std::string& text) {
  std::vector<uint8_t> block(1 << 20);
  tinydeflate::buffer_output_stream out(block.data(), block.size());
  auto st = std::make_unique<DeflateState>();
  EXPECT_TRUE(DeflateInit(st.get(), &out));
  std::string tail;
  for (int i = 0; i < 300; ++i)
    tail.push_back(static_cast<char>(0x80 + (i * 37 % 128)));  // no repeated 3-gram
  std::string all = text + tail;
  EXPECT_TRUE(DeflateCompress(st.get(), all.data(), all.size()));
  auto items = PendingItems(*st);
  // Keep only the items that cover `text`.
  std::vector<Item> r;
  size_t covered = 0;
  for (const auto& it : items) {
    if (covered >= text.size()) break;
    r.push_back(it);
    covered += it.dist ? it.len_or_byte : 1;
  }
  return r;
}

std::vector<Item> Literals(const std::string& s) {
  std::vector<Item> r;
  for (unsigned char c : s) r.push_back({c, 0});
  return r;
}

std::vector<Item> Concat(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Deflate, MatchingRules) {
  // Lazy evaluation: "abc" matches at 'a', but "bcdefgh" matches longer one byte later.
  EXPECT_EQ(ItemsFor("abcQQ"
                     "bcdefghRR"
                     "abcdefgh"),
            Concat(Literals("abcQQbcdefghRR"
                            "a"),
                   {{7, 10}}));
  // No longer match at the next byte: the pending match is coded.
  EXPECT_EQ(ItemsFor("abcdeQQ"
                     "abcdeRR"),
            Concat(Literals("abcdeQQ"), {{5, 7}, {'R', 0}, {'R', 0}}));

  // A match of 64 or more is coded at once, even though a longer one starts a byte later.
  std::mt19937 rng(5);
  std::string q;
  for (int i = 0; i < 200; ++i) q.push_back(static_cast<char>(0x21 + rng() % 90));
  // ("$" differs from "A" in its low four bits, so "$q0q1" does not share the hash of "Aq0q1".)
  std::string text = "A" + q.substr(0, 70) + "$" + q + "#" + "A" + q;
  auto items = ItemsFor(text);
  ASSERT_GE(items.size(), 2u);
  const size_t second_a = 1 + 70 + 1 + q.size() + 1;
  // Find the item that starts at the second "A".
  size_t at = 0, idx = 0;
  while (at < second_a && idx < items.size()) at += items[idx].dist ? items[idx++].len_or_byte : (idx++, 1);
  ASSERT_EQ(at, second_a);
  ASSERT_LT(idx, items.size());
  EXPECT_EQ(items[idx], (Item{71, static_cast<uint32_t>(second_a)}));
}

TEST(Deflate, ShortMatchesFarBackAreDropped) {
  // The filler's 3-byte groups never share the hash of "#$%", so the chain holds only the first one.
  auto filler = [](size_t n) {
    std::string f;
    while (f.size() < n) f.push_back("ab"[f.size() % 2]);
    return f;
  };
  // "#$%" recurs at a distance of 0x3000 + 3: coded as literals. Closer, as a match.
  for (size_t gap : {size_t{0x3000}, size_t{0x2FF0}}) {
    SCOPED_TRACE(gap);
    std::string text = "#$%" + filler(gap) + "#$%";
    auto items = ItemsFor(text);
    bool far_match = false, any_short = false;
    size_t pos = 0;
    for (const auto& it : items) {
      if (it.dist && pos == gap + 3) far_match = true;
      if (it.dist && it.len_or_byte == 3 && it.dist >= 0x3000) any_short = true;
      pos += it.dist ? it.len_or_byte : 1;
    }
    EXPECT_FALSE(any_short);
    EXPECT_EQ(far_match, gap < 0x3000);
  }
}

}  // namespace

namespace {

std::string DeflatedSha1Hex(const std::string& bytes) {
  Sha1Context ctx;
  Sha1Init(ctx);
  Sha1Update(ctx, bytes.data(), bytes.size());
  uint8_t d[20];
  Sha1Final(ctx, d);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : d) hex += {kHex[b >> 4], kHex[b & 15]};
  return hex;
}

// Inputs whose compressed bytes are pinned: request texts of every size class,
// window and block edges, incompressible and degenerate data, and the same text
// fed in awkward pieces.
struct FixtureInput {
  std::string name;
  std::string bytes;
  size_t chunk;
};

std::vector<FixtureInput> FixtureInputs() {
  std::vector<FixtureInput> v;
  for (size_t n : {0, 1, 2, 3, 4, 100, 257, 258, 259, 1000, 4096, 10240, 32767, 32768, 32769, 65536 + 300,
                   102400, 300000})
    v.push_back({"sql" + std::to_string(n), SqlText(n, 11), 0});
  v.push_back({"random50000", RandomBytes(50000, 3), 0});
  v.push_back({"zeros70000", std::string(70000, '\0'), 0});
  std::string pattern;
  for (int i = 0; pattern.size() < 90000; ++i) pattern += std::string(1 + i % 300, static_cast<char>('a' + i % 26));
  v.push_back({"runs90000", pattern, 0});
  std::string mixed = SqlText(40000, 5);
  mixed.insert(20000, RandomBytes(3000, 9));
  mixed += SqlText(40000, 5);  // a repeat far back
  v.push_back({"mixed", mixed, 0});
  for (size_t chunk : {1, 7, 258, 1000})
    v.push_back({"sql20000_by" + std::to_string(chunk), SqlText(20000, 13), chunk});
  // A long text in pieces shorter and longer than the window: piece edges fall
  // all over the buffered input, on both sides of its wrap-around.
  for (size_t chunk : {4093, 40000})
    v.push_back({"sql300000_by" + std::to_string(chunk), SqlText(300000, 11), chunk});
  return v;
}

std::map<std::string, std::string> PinnedDigests() {
  std::map<std::string, std::string> m;
  std::ifstream in(qvtest::DataDir() / "deflate" / "output_digests.txt");
  std::string name, digest;
  while (in >> name >> digest) m[name] = digest;
  return m;
}

// The compressed bytes are part of what peers and stored files see: any change
// to the compressor must leave them exactly as pinned here. The state is used
// fresh, full of garbage and after another compression, since nothing of an
// earlier use may leak into the output.
TEST(Deflate, OutputBytesStayAsPinned) {
  const auto pinned = PinnedDigests();
  const bool print = std::getenv("QV_DEFLATE_PRINT_DIGESTS") != nullptr;
  ASSERT_TRUE(print || !pinned.empty());
  auto dirty = std::make_unique<DeflateState>();
  std::memset(static_cast<void*>(dirty.get()), 0xA5, sizeof(DeflateState));
  const std::string other = RandomBytes(40000, 21) + SqlText(40000, 22);
  for (const auto& f : FixtureInputs()) {
    SCOPED_TRACE(f.name);
    const Compressed fresh = Compress(f.bytes, f.bytes.size() + 1024, f.chunk);
    ASSERT_TRUE(fresh.ok_data && fresh.ok_finish);
    if (print) std::cout << f.name << " " << DeflatedSha1Hex(fresh.bytes) << "\n";
    const auto it = pinned.find(f.name);
    if (!print) {
      ASSERT_NE(it, pinned.end());
      EXPECT_EQ(DeflatedSha1Hex(fresh.bytes), it->second);
    }
    for (int reuse = 0; reuse < 2; ++reuse) {
      std::vector<uint8_t> block(f.bytes.size() + 1024);
      if (reuse) {
        std::vector<uint8_t> scratch(other.size() + 1024);
        tinydeflate::buffer_output_stream sink(scratch.data(), scratch.size());
        ASSERT_TRUE(DeflateInit(dirty.get(), &sink));
        DeflateCompress(dirty.get(), other.data(), other.size());
        ASSERT_TRUE(DeflateCompress(dirty.get(), nullptr, 0));
      }
      tinydeflate::buffer_output_stream out(block.data(), block.size());
      ASSERT_TRUE(DeflateInit(dirty.get(), &out));
      if (!f.bytes.empty()) DeflateCompress(dirty.get(), f.bytes.data(), f.bytes.size());
      ASSERT_TRUE(DeflateCompress(dirty.get(), nullptr, 0));
      EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data()), out.size()), fresh.bytes) << reuse;
    }
    const Inflated back = Inflate(fresh.bytes, f.bytes.size());
    EXPECT_TRUE(back.ok && back.bytes == f.bytes);
  }
}

}  // namespace
