#include "db/support/zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace fs = std::filesystem;
using qvtest::ReadFileBytes;
using qvtest::TempDir;

namespace {

constexpr uint32_t kPageSize = 10365;
constexpr uint32_t kPageCrc = 0x5c5de0da;  // as zipfile and unzip report it

std::string ZipFixture(const std::string& name) {
  return ReadFileBytes(qvtest::DataDir() / "zip" / name);
}

uint64_t FileTime(int64_t unix_seconds) {
  return static_cast<uint64_t>(unix_seconds + 11644473600LL) * 10000000ULL;
}
int64_t Utc(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return timegm(&tm);
}

uint32_t Crc(const std::string& s) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

void ExpectPage(const std::string& page) {
  EXPECT_EQ(page.size(), kPageSize);
  EXPECT_EQ(Crc(page), kPageCrc);
  EXPECT_EQ(page.rfind("<html><head><title>错误列表</title>", 0), 0u);
}

// An archive opened over bytes kept alive with it.
struct MemZip {
  std::string bytes;
  ZipHandle* h = nullptr;
  explicit MemZip(std::string b) : bytes(std::move(b)) {
    h = OpenZipArchive(bytes.data(), bytes.size(), kZipSourceMemory);
  }
  ~MemZip() {
    if (h) CloseZipArchive(h);
  }
  MemZip(const MemZip&) = delete;
  MemZip& operator=(const MemZip&) = delete;
  int Count() {
    ZipEntryInfo info;
    EXPECT_EQ(GetZipEntry(h, -1, &info), kZipOk);
    return info.index;
  }
  // Whole entry by name; rc receives the result code.
  std::string Read(const wchar_t* name, uint32_t* rc) {
    int index;
    std::string out;
    *rc = FindZipEntry(h, name, &index, nullptr);
    if (*rc == kZipOk) *rc = ExtractZipEntryToString(h, index, &out);
    return out;
  }
  std::string Read(const wchar_t* name) {
    uint32_t rc;
    std::string out = Read(name, &rc);
    EXPECT_EQ(rc, kZipOk) << fs::path(name).string();
    return out;
  }
};

// Makes a fresh folder the current one for the test, restoring the old one after.
class InTempFolder {
 public:
  InTempFolder() : old_(fs::current_path()) { fs::current_path(dir_.path()); }
  ~InTempFolder() { fs::current_path(old_); }
  const fs::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  fs::path old_;
};

int64_t MtimeOf(const fs::path& p) {
  struct stat st;
  EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
  return st.st_mtime;
}

// Offset of the central header of the entry named `name`.
size_t CentralHeaderOf(const std::string& zip, const std::string& name) {
  size_t at = zip.rfind(name);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(zip.compare(at - 46, 4, "PK\x01\x02"), 0);
  return at - 46;
}
uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

TEST(ZipReader, ReadsEntriesOfEveryKindAndSource) {
  struct Case {
    const char* file;
    const wchar_t* page;  // the shared page text under this name
    int count;
  };
  const Case cases[] = {
      {"py_mixed.zip", L"common/error_list.html", 7},  // zipfile: stored, deflated, folder, empty
      {"py_descriptor.zip", L"dd/deflated.html", 2},   // zipfile: data descriptors
      {"py_prefix.zip", L"page.html", 2},              // bytes in front, offsets not adjusted
      {"zip_program.zip", L"pages/index.html", 5},     // zip: folders, UT and ux fields, stored by suffix
      {"zip_stream.zip", L"pages/index.html", 2},      // zip to a pipe: data descriptors
      {"zip_sfx.zip", L"pages/index.html", 5},         // stub in front, offsets adjusted by zip -A
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    MemZip z(ZipFixture(c.file));
    ASSERT_NE(z.h, nullptr);
    EXPECT_EQ(z.Count(), c.count);
    ExpectPage(z.Read(c.page));
    // Every entry extracts without a fault.
    for (int i = 0; i < c.count; ++i) {
      std::string out;
      EXPECT_EQ(ExtractZipEntryToString(z.h, i, &out), kZipOk) << i;
    }

    // The same archive from a file name and from a descriptor.
    const fs::path path = qvtest::DataDir() / "zip" / c.file;
    ZipHandle* hf = OpenZipArchive(path.wstring().c_str(), 0, kZipSourceFile);
    ASSERT_NE(hf, nullptr);
    int index;
    ASSERT_EQ(FindZipEntry(hf, c.page, &index, nullptr), kZipOk);
    std::string page;
    EXPECT_EQ(ExtractZipEntryToString(hf, index, &page), kZipOk);
    ExpectPage(page);
    EXPECT_EQ(CloseZipArchive(hf), kZipOk);
  }

  MemZip mixed(ZipFixture("py_mixed.zip"));
  const std::string blob = mixed.Read(L"common/logo.bin");
  EXPECT_EQ(blob.size(), 3000u);
  EXPECT_EQ(Crc(blob), 0xfdbbe5a6u);
  EXPECT_EQ(mixed.Read(L"readme.txt"),
            std::string("Quorvane test archive\n") + "Quorvane test archive\n" + "Quorvane test archive\n");
  EXPECT_EQ(mixed.Read(L"empty.txt"), "");
}

TEST(ZipReader, DescriptorSourceStartsAtItsOffset) {
  TempDir tmp;
  const std::string zip = ZipFixture("py_mixed.zip");
  qvtest::WriteFileBytes(tmp / "wrapped.bin", std::string(777, 'x') + zip + "trailing");
  int fd = open((tmp / "wrapped.bin").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(lseek(fd, 777, SEEK_SET), 777);
  ZipHandle* h = OpenZipArchive(ZipFdArg(fd), 0, kZipSourceHandle);
  ASSERT_NE(h, nullptr);
  int index;
  ASSERT_EQ(FindZipEntry(h, L"common/error_list.html", &index, nullptr), kZipOk);
  std::string page;
  EXPECT_EQ(ExtractZipEntryToString(h, index, &page), kZipOk);
  ExpectPage(page);
  EXPECT_EQ(CloseZipArchive(h), kZipOk);
  // The caller's descriptor stays open.
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 777);
  close(fd);

  // Only disk files: a pipe is refused.
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  EXPECT_EQ(OpenZipArchiveFd(p[0]), nullptr);
  close(p[0]);
  close(p[1]);
}

TEST(ZipReader, RefusesSourcesThatAreNoArchive) {
  const std::string good = ZipFixture("py_mixed.zip");
  const size_t end = good.rfind("PK\x05\x06");
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string z = good;
    z.replace(at, bytes.size(), bytes);
    return z;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"no end record", good.substr(0, end)},
      {"plain text", std::string(5000, 'a')},
      {"second disk", patched(end + 4, std::string("\x01\x00", 2))},
      {"directory on another disk", patched(end + 6, std::string("\x01\x00", 2))},
      {"entry counts differ", patched(end + 8, std::string("\x06\x00", 2))},
      {"directory past the end record", patched(end + 16, std::string("\xff\xff\x00\x00", 4))},
      {"directory larger than the archive", patched(end + 12, std::string("\xff\xff\x00\x00", 4))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OpenZipArchive(c.bytes.data(), c.bytes.size(), kZipSourceMemory), nullptr);
  }
  EXPECT_EQ(OpenZipArchive(good.data(), good.size(), 4), nullptr);
  EXPECT_EQ(OpenZipArchive(L"/nonexistent/archive.zip", 0, kZipSourceFile), nullptr);
  EXPECT_EQ(OpenZipArchive(nullptr, 0, kZipSourceFile), nullptr);
}

TEST(ZipReader, EmptyArchiveListsNothing) {
  MemZip z(ZipFixture("py_empty.zip"));
  ASSERT_EQ(z.bytes.size(), 22u);
  ASSERT_NE(z.h, nullptr);
  EXPECT_EQ(z.Count(), 0);
  ZipEntryInfo info;
  EXPECT_EQ(GetZipEntry(z.h, 0, &info), kZipBadArgument);
  int index = 5;
  EXPECT_EQ(FindZipEntry(z.h, L"a.txt", &index, &info), kZipNotFound);
  EXPECT_EQ(index, -1);
}

TEST(ZipReader, EntryInformation) {
  MemZip z(ZipFixture("py_mixed.zip"));
  ASSERT_NE(z.h, nullptr);
  const uint64_t dos = FileTime(Utc(2024, 5, 6, 7, 8, 10));
  struct Expect {
    const wchar_t* name;
    uint32_t attributes;
    uint32_t csize, usize;
  };
  const Expect expected[] = {
      {L"common/", 0x90, 0, 0},  // Unix folder, owner may write
      {L"common/error_list.html", 0x80, 1418, kPageSize},
      {L"common/logo.bin", 0x80, 3000, 3000},
      {L"readme.txt", 0x80, 27, 66},
      {L"empty.txt", 0x80, 0, 0},
      {L"win_attr.txt", 0x81, 33, 31},  // no attributes at all: read-only
      {L"ut_mtime.txt", 0x80, 8, 6},
  };
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    ZipEntryInfo info;
    ASSERT_EQ(GetZipEntry(z.h, i, &info), kZipOk);
    EXPECT_EQ(info.index, i);
    EXPECT_STREQ(info.name, expected[i].name);
    EXPECT_EQ(info.attributes, expected[i].attributes);
    EXPECT_EQ(info.compressed_size, expected[i].csize);
    EXPECT_EQ(info.uncompressed_size, expected[i].usize);
    EXPECT_EQ(info.access_time, dos);
    EXPECT_EQ(info.creation_time, dos);
    EXPECT_EQ(info.modification_time, i == 6 ? FileTime(1700000001) : dos);  // "UT" with flags 1
  }
  // Out of order access walks back correctly; -1 gives the count.
  ZipEntryInfo info;
  ASSERT_EQ(GetZipEntry(z.h, 2, &info), kZipOk);
  EXPECT_STREQ(info.name, L"common/logo.bin");
  ASSERT_EQ(GetZipEntry(z.h, -1, &info), kZipOk);
  EXPECT_EQ(info.index, 7);
  EXPECT_EQ(info.name[0], L'\0');
  EXPECT_EQ(GetZipEntry(z.h, 7, &info), kZipBadArgument);
  EXPECT_EQ(GetZipEntry(z.h, -2, &info), kZipBadArgument);
  EXPECT_EQ(GetZipEntry(nullptr, 0, &info), kZipBadArgument);

  // The zip program's extended timestamps: modification and access time to the second.
  MemZip p(ZipFixture("zip_program.zip"));
  int index;
  ASSERT_EQ(FindZipEntry(p.h, L"pages/index.html", &index, &info), kZipOk);
  EXPECT_EQ(info.modification_time, FileTime(1709296497));
  EXPECT_EQ(info.access_time, FileTime(1709300000));
  EXPECT_EQ(info.creation_time,
            FileTime(Utc(2024, 3, 1, 12, 34, 58)));  // DOS time: zip rounds odd seconds up
  ASSERT_EQ(FindZipEntry(p.h, L"pages/sub/", &index, &info), kZipOk);
  EXPECT_EQ(info.attributes, 0x90u);
}

TEST(ZipReader, FindsNamesInAnyAsciiCase) {
  MemZip z(ZipFixture("py_mixed.zip"));
  int index = -7;
  ZipEntryInfo info;
  ASSERT_EQ(FindZipEntry(z.h, L"common/error_list.html", &index, &info), kZipOk);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(info.index, 1);
  EXPECT_EQ(info.uncompressed_size, kPageSize);
  ASSERT_EQ(FindZipEntry(z.h, L"COMMON/Error_List.HTML", &index, nullptr), kZipOk);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(FindZipEntry(z.h, L"README.TXT", nullptr, nullptr), kZipOk);

  // Slashes are not interchangeable; partial names do not match.
  for (const wchar_t* miss :
       {L"common\\error_list.html", L"common/error_list.htm", L"error_list.html", L""}) {
    index = 3;
    std::memset(&info, 0x5a, sizeof info);
    EXPECT_EQ(FindZipEntry(z.h, miss, &index, &info), kZipNotFound);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(info.index, -1);
    EXPECT_EQ(info.name[0], L'\0');
    EXPECT_EQ(info.uncompressed_size, 0u);
  }
  EXPECT_EQ(FindZipEntry(z.h, std::wstring(256, L'a').c_str(), &index, nullptr), kZipNotFound);
  // A failed search leaves the archive usable where it was.
  ASSERT_EQ(GetZipEntry(z.h, 4, &info), kZipOk);
  EXPECT_EQ(FindZipEntry(z.h, L"nope", nullptr, nullptr), kZipNotFound);
  ASSERT_EQ(GetZipEntry(z.h, 5, &info), kZipOk);
  EXPECT_STREQ(info.name, L"win_attr.txt");
}

TEST(ZipReader, NamesAreReadInTheSystemCodePage) {
  MemZip z(ZipFixture("py_gbk.zip"));
  ASSERT_NE(z.h, nullptr);
  ZipEntryInfo info;
  ASSERT_EQ(GetZipEntry(z.h, 0, &info), kZipOk);
  EXPECT_STREQ(info.name, L"订单/打印模板.html");
  int index;
  ASSERT_EQ(FindZipEntry(z.h, L"商品列表.txt", &index, nullptr), kZipOk);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(z.Read(L"订单/打印模板.html"), "\xb4\xf2\xd3\xa1\xc4\xa3\xb0\xe5");  // GBK content, kept as bytes

  TempDir tmp;
  EXPECT_EQ(ExtractZipArchive(z.h, (tmp.path() / "out").wstring()), kZipOk);
  EXPECT_EQ(ReadFileBytes(tmp.path() / "out" / "订单" / "打印模板.html").size(), 8u);
  EXPECT_EQ(ReadFileBytes(tmp.path() / "out" / "商品列表.txt"), "goods\n");
}

TEST(ZipReader, MemoryExtractionInPieces) {
  MemZip z(ZipFixture("py_mixed.zip"));
  for (const wchar_t* name : {L"common/error_list.html", L"common/logo.bin"}) {
    SCOPED_TRACE(fs::path(name).string());
    int index;
    ZipEntryInfo info;
    ASSERT_EQ(FindZipEntry(z.h, name, &index, &info), kZipOk);
    const size_t n = info.uncompressed_size;
    std::string whole;
    ASSERT_EQ(ExtractZipEntryToString(z.h, index, &whole), kZipOk);

    // N + 1 bytes: in one call.
    std::string buf(n + 1, '\0');
    EXPECT_EQ(ExtractZipEntry(z.h, index, buf.data(), buf.size(), kZipTargetMemory), kZipOk);
    EXPECT_EQ(buf.substr(0, n), whole);
    // Exactly N: the buffer is full, the entry stays open, the next call finds nothing more.
    std::string exact(n, '\0');
    EXPECT_EQ(ExtractZipEntry(z.h, index, exact.data(), n, kZipTargetMemory), kZipMoreData);
    EXPECT_EQ(exact, whole);
    std::string after(16, '#');
    EXPECT_EQ(ExtractZipEntry(z.h, index, after.data(), after.size(), kZipTargetMemory), kZipNothingProduced);
    EXPECT_EQ(after, std::string(16, '#'));
    // Pieces of 1000 bytes continue where the last call stopped.
    std::string joined;
    char piece[1000];
    uint32_t rc;
    int calls = 0;
    while ((rc = ExtractZipEntry(z.h, index, piece, sizeof piece, kZipTargetMemory)) == kZipMoreData) {
      joined.append(piece, sizeof piece);
      ASSERT_LT(++calls, 100);
    }
    if (rc == kZipOk)
      joined.append(piece, n % sizeof piece);
    else
      EXPECT_EQ(rc, kZipNothingProduced);
    EXPECT_EQ(joined, whole);
  }
  // Information in between closes the open entry: the next call starts over.
  int index;
  ASSERT_EQ(FindZipEntry(z.h, L"common/error_list.html", &index, nullptr), kZipOk);
  char first[100], again[100];
  ASSERT_EQ(ExtractZipEntry(z.h, index, first, sizeof first, kZipTargetMemory), kZipMoreData);
  ZipEntryInfo info;
  ASSERT_EQ(GetZipEntry(z.h, 0, &info), kZipOk);
  ASSERT_EQ(ExtractZipEntry(z.h, index, again, sizeof again, kZipTargetMemory), kZipMoreData);
  EXPECT_EQ(std::memcmp(first, again, sizeof first), 0);

  char b[8];
  EXPECT_EQ(ExtractZipEntry(z.h, 7, b, sizeof b, kZipTargetMemory), kZipBadArgument);
  EXPECT_EQ(ExtractZipEntry(z.h, 0, b, sizeof b, 9), kZipBadArgument);
  EXPECT_EQ(ExtractZipEntry(nullptr, 0, b, sizeof b, kZipTargetMemory), kZipBadArgument);
}

TEST(ZipReader, DamageIsReportedNotIgnored) {
  const std::string good = ZipFixture("py_mixed.zip");
  const size_t logo = CentralHeaderOf(good, "common/logo.bin");
  const size_t page = CentralHeaderOf(good, "common/error_list.html");
  const size_t logo_local = Le32(good, logo + 42);
  const size_t page_local = Le32(good, page + 42);
  auto with = [&](size_t at, const std::string& bytes) {
    std::string z = good;
    z.replace(at, bytes.size(), bytes);
    return z;
  };
  auto flip = [&](size_t at) {
    std::string z = good;
    z[at] = static_cast<char>(z[at] ^ 0x55);
    return z;
  };
  struct Case {
    const char* what;
    std::string zip;
    const wchar_t* name;
    uint32_t info_rc, extract_rc;
    uint32_t memory_rc = extract_rc;  // memory extraction skips the entry information
  };
  const Case cases[] = {
      {"stored byte changed", flip(logo_local + 30 + 15 + 100), L"common/logo.bin", kZipOk, kZipCorrupt},
      {"deflated byte changed", flip(page_local + 30 + 22 + 700), L"common/error_list.html", kZipOk,
       kZipCorrupt},
      {"central CRC wrong", with(logo + 16, std::string(4, '\0')), L"common/logo.bin", kZipBadHeader,
       kZipBadHeader},
      {"local signature", with(logo_local, "PK\x07\x08"), L"common/logo.bin", kZipBadHeader, kZipBadHeader},
      {"local method differs", with(logo_local + 8, std::string("\x08\x00", 2)), L"common/logo.bin",
       kZipBadHeader, kZipBadHeader},
      {"unknown method", with(logo + 10, std::string("\x0c\x00", 2)), L"common/logo.bin", kZipBadHeader,
       kZipBadHeader},
      {"local name length differs", with(logo_local + 26, std::string("\x0e\x00", 2)), L"common/logo.bin",
       kZipBadHeader, kZipBadHeader},
      {"data runs into the directory", with(logo + 20, "\xff\xff\x00\x00"), L"common/logo.bin", kZipBadHeader,
       kZipBadHeader},
      {"local extra past the end", with(logo_local + 28, "\xff\xff"), L"common/logo.bin", kZipBadExtra,
       kZipBadExtra, kZipBadHeader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemZip z(c.zip);
    ASSERT_NE(z.h, nullptr);
    int index;
    ZipEntryInfo info;
    uint32_t rc = FindZipEntry(z.h, c.name, &index, &info);
    EXPECT_EQ(rc, c.info_rc);
    if (rc != kZipOk) index = c.name == std::wstring(L"common/logo.bin") ? 2 : 1;
    std::string out;
    EXPECT_EQ(ExtractZipEntryToString(z.h, index, &out), c.extract_rc);
    std::vector<char> buf(20000);
    EXPECT_EQ(ExtractZipEntry(z.h, index, buf.data(), buf.size(), kZipTargetMemory), c.memory_rc);
    TempDir tmp;
    EXPECT_EQ(ExtractZipEntry(z.h, index, const_cast<wchar_t*>((tmp.path() / "x").wstring().c_str()), 0,
                              kZipTargetFile),
              c.extract_rc);
    // The rest of the archive is still readable.
    EXPECT_EQ(z.Read(L"readme.txt").size(), 66u);
  }

  // A stored name holding a zero byte would be listed under a shorter name that is not
  // its own: its headers count as unreadable, the other entries stay readable.
  {
    std::string z = good;
    z[logo + 46 + 7] = '\0';
    z[logo_local + 30 + 7] = '\0';
    MemZip nul(z);
    ASSERT_NE(nul.h, nullptr);
    ZipEntryInfo info;
    EXPECT_EQ(GetZipEntry(nul.h, 2, &info), kZipBadHeader);
    EXPECT_EQ(nul.Read(L"readme.txt").size(), 66u);
  }

  // With a data descriptor the local header has no CRC to compare: the bytes are checked as they come.
  std::string dd = ZipFixture("py_descriptor.zip");
  const size_t stored = CentralHeaderOf(dd, "dd/stored.bin");
  dd[stored + 16] = static_cast<char>(dd[stored + 16] ^ 1);
  MemZip ddz(dd);
  uint32_t dd_rc;
  ddz.Read(L"dd/stored.bin", &dd_rc);
  EXPECT_EQ(dd_rc, kZipCorrupt);
  ExpectPage(ddz.Read(L"dd/deflated.html"));

  // A damaged central header: the entries in front of it still work.
  MemZip cd(ZipFixture("py_corrupt_cd.zip"));
  ASSERT_NE(cd.h, nullptr);
  EXPECT_EQ(cd.Count(), 3);
  EXPECT_EQ(cd.Read(L"two.txt"), "2\n");
  ZipEntryInfo info;
  EXPECT_EQ(GetZipEntry(cd.h, 2, &info), kZipBadHeader);
  uint32_t rc;
  cd.Read(L"three.txt", &rc);
  EXPECT_EQ(rc, kZipNotFound);
  EXPECT_EQ(cd.Read(L"one.txt"), "1\n");
}

// How a zip64 writer may lay an archive out, entry by entry and at its end.
struct Zip64Layout {
  bool localMarks = true;     // local sizes marked, given in the local zip64 field
  bool centralMarks = true;   // central sizes and offset marked, given in the central zip64 field
  bool endMarks = true;       // end record fields marked, given in the zip64 end record
  bool end64 = true;          // a zip64 end record and its locator
  std::string prefix;         // bytes in front, offsets not adjusted
  uint64_t claimedSize = 0;   // else the uncompressed size written for the first entry
  bool centralField = true;   // the central zip64 field is written
};

// An archive of stored entries (name, data) in that layout, made byte by byte.
std::string Zip64Of(const std::vector<std::pair<std::string, std::string>>& entries, const Zip64Layout& l) {
  std::string zip, dir;
  auto u16 = [](std::string& o, uint32_t v) { o.append({char(v & 0xFF), char(v >> 8 & 0xFF)}); };
  auto u32 = [&](std::string& o, uint32_t v) {
    u16(o, v & 0xFFFF);
    u16(o, v >> 16);
  };
  auto u64 = [&](std::string& o, uint64_t v) {
    u32(o, static_cast<uint32_t>(v));
    u32(o, static_cast<uint32_t>(v >> 32));
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& [name, data] = entries[i];
    const uint64_t at = zip.size();
    const uint64_t usize = i == 0 && l.claimedSize ? l.claimedSize : data.size();
    u32(zip, 0x04034b50);
    u16(zip, 45), u16(zip, 0), u16(zip, 0), u16(zip, 0), u16(zip, 0x5821);
    u32(zip, Crc(data));
    if (l.localMarks) {
      u32(zip, 0xFFFFFFFF), u32(zip, 0xFFFFFFFF);
      u16(zip, static_cast<uint32_t>(name.size())), u16(zip, 20);
      zip += name;
      u16(zip, 1), u16(zip, 16), u64(zip, usize), u64(zip, data.size());
    } else {
      u32(zip, static_cast<uint32_t>(data.size())), u32(zip, static_cast<uint32_t>(usize));
      u16(zip, static_cast<uint32_t>(name.size())), u16(zip, 0);
      zip += name;
    }
    zip += data;
    u32(dir, 0x02014b50);
    u16(dir, 45), u16(dir, 45), u16(dir, 0), u16(dir, 0), u16(dir, 0), u16(dir, 0x5821);
    u32(dir, Crc(data));
    const bool marks = l.centralMarks;
    u32(dir, marks ? 0xFFFFFFFF : static_cast<uint32_t>(data.size()));
    u32(dir, marks ? 0xFFFFFFFF : static_cast<uint32_t>(usize));
    u16(dir, static_cast<uint32_t>(name.size())), u16(dir, marks && l.centralField ? 28 : 0);
    u16(dir, 0), u16(dir, 0), u16(dir, 0), u32(dir, 0);
    u32(dir, marks ? 0xFFFFFFFF : static_cast<uint32_t>(at));
    dir += name;
    if (marks && l.centralField) u16(dir, 1), u16(dir, 24), u64(dir, usize), u64(dir, data.size()), u64(dir, at);
  }
  const uint64_t dirAt = zip.size();
  zip += dir;
  const uint64_t end64At = zip.size();
  if (l.end64) {
    u32(zip, 0x06064b50), u64(zip, 44), u16(zip, 45), u16(zip, 45), u32(zip, 0), u32(zip, 0);
    u64(zip, entries.size()), u64(zip, entries.size()), u64(zip, dir.size()), u64(zip, dirAt);
    u32(zip, 0x07064b50), u32(zip, 0), u64(zip, end64At), u32(zip, 1);
  }
  u32(zip, 0x06054b50);
  const uint32_t n = l.endMarks ? 0xFFFF : static_cast<uint32_t>(entries.size());
  u16(zip, 0), u16(zip, 0), u16(zip, n), u16(zip, n);
  u32(zip, l.endMarks ? 0xFFFFFFFF : static_cast<uint32_t>(dir.size()));
  u32(zip, l.endMarks ? 0xFFFFFFFF : static_cast<uint32_t>(dirAt));
  u16(zip, 0);
  return l.prefix + zip;
}

// Writers put zip64 records in archives far below 4 GiB: each place they may use is
// read, alone or together, also behind bytes in front of the archive.
TEST(ZipReader, ReadsZip64RecordsWhereverAWriterPutsThem) {
  const std::string sheet(70000, 'r');
  const std::vector<std::pair<std::string, std::string>> entries = {{"xl/workbook.xml", "<workbook/>"},
                                                                    {"xl/worksheets/sheet1.xml", sheet}};
  struct Case {
    const char* what;
    Zip64Layout layout;
  };
  Zip64Layout localOnly;
  localOnly.centralMarks = localOnly.endMarks = localOnly.end64 = false;
  Zip64Layout endRecordOnly;
  endRecordOnly.localMarks = endRecordOnly.centralMarks = endRecordOnly.endMarks = false;
  Zip64Layout unmarkedEnd;
  unmarkedEnd.endMarks = false;
  Zip64Layout prefixed;
  prefixed.prefix = std::string(333, 'x');
  const Case cases[] = {
      {"every field marked", {}},
      {"local sizes only (the central header plain)", localOnly},
      {"a zip64 end record with plain fields", endRecordOnly},
      {"marked entries, plain end record", unmarkedEnd},
      {"bytes in front", prefixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemZip z(Zip64Of(entries, c.layout));
    ASSERT_NE(z.h, nullptr);
    EXPECT_EQ(z.Count(), 2);
    EXPECT_EQ(z.Read(L"xl/workbook.xml"), "<workbook/>");
    EXPECT_EQ(z.Read(L"xl/worksheets/sheet1.xml"), sheet);
    ZipEntryInfo info;
    ASSERT_EQ(GetZipEntry(z.h, 1, &info), kZipOk);
    EXPECT_EQ(info.uncompressed_size, sheet.size());
    EXPECT_EQ(info.compressed_size, sheet.size());
  }

  // Marks without their values, and values that disagree, are damage.
  Zip64Layout noEnd64;
  noEnd64.end64 = false;
  EXPECT_EQ(MemZip(Zip64Of(entries, noEnd64)).h, nullptr) << "marked end record without a zip64 one";
  Zip64Layout noField;
  noField.centralField = false;
  {
    MemZip z(Zip64Of(entries, noField));
    ASSERT_NE(z.h, nullptr);
    ZipEntryInfo info;
    EXPECT_EQ(GetZipEntry(z.h, 0, &info), kZipBadHeader) << "marked central sizes without a zip64 field";
  }
  {
    std::string zip = Zip64Of(entries, {});
    const size_t local = zip.find("xl/workbook.xml") + 15 + 4;
    zip[local] = static_cast<char>(zip[local] + 1);  // the local zip64 uncompressed size
    MemZip z(zip);
    ASSERT_NE(z.h, nullptr);
    uint32_t rc;
    z.Read(L"xl/workbook.xml", &rc);
    EXPECT_EQ(rc, kZipBadHeader) << "local and central zip64 sizes differ";
    EXPECT_EQ(z.Read(L"xl/worksheets/sheet1.xml"), sheet);
  }
  // An entry of 5 GiB is listed at the largest size the information holds and refused.
  Zip64Layout huge;
  huge.claimedSize = 5ull << 30;
  MemZip z(Zip64Of(entries, huge));
  ASSERT_NE(z.h, nullptr);
  ZipEntryInfo info;
  ASSERT_EQ(GetZipEntry(z.h, 0, &info), kZipOk);
  EXPECT_EQ(info.uncompressed_size, 0xFFFFFFFFu);
  std::string out;
  EXPECT_EQ(ExtractZipEntryToString(z.h, 0, &out), kZipTooLarge);
}

TEST(ZipReader, ExtractsToFilesUnderTheOpeningFolder) {
  InTempFolder cwd;
  const std::string zip = ZipFixture("zip_program.zip");
  ZipHandle* h = OpenZipArchive(zip.data(), zip.size(), kZipSourceMemory);
  ASSERT_NE(h, nullptr);
  int index;
  ASSERT_EQ(FindZipEntry(h, L"pages/index.html", &index, nullptr), kZipOk);

  // A relative target: both folder levels are made, outer first, under the folder current at opening.
  fs::create_directory(cwd.path() / "elsewhere");
  fs::current_path(cwd.path() / "elsewhere");
  EXPECT_EQ(ExtractZipEntryToFile(h, index, L"one/two/page.html"), kZipOk);
  ExpectPage(ReadFileBytes(cwd.path() / "one/two/page.html"));
  EXPECT_EQ(MtimeOf(cwd.path() / "one/two/page.html"), 1709296497);
  EXPECT_EQ(ExtractZipEntryToFile(h, index, L"back\\slash.html"), kZipOk);
  EXPECT_TRUE(fs::exists(cwd.path() / "back/slash.html"));

  // A target from the calling code may hold ".." or a drive letter: no folders are
  // made for it, and the file is written where the path leads when that folder exists.
  struct Target {
    const wchar_t* path;
    uint32_t rc;
    const char* written;  // relative to the opening folder; null: nothing
  };
  fs::create_directories(cwd.path() / "one/three");
  const Target targets[] = {
      {L"one/../up.html", kZipOk, "up.html"},
      {L"one\\..\\one\\three\\side.html", kZipOk, "one/three/side.html"},
      {L"one/three/../../one/back.html", kZipOk, "one/back.html"},
      {L"none/../x.html", kZipCannotCreate, nullptr},
      {L"C:/up.html", kZipCannotCreate, nullptr},
      {L"..", kZipCannotCreate, nullptr},
      {L"", kZipCannotCreate, nullptr},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(fs::path(t.path).string());
    EXPECT_EQ(ExtractZipEntryToFile(h, index, t.path), t.rc);
    if (t.written) ExpectPage(ReadFileBytes(cwd.path() / t.written));
  }
  EXPECT_FALSE(fs::exists(cwd.path() / "none"));
  EXPECT_FALSE(fs::exists(cwd.path() / "C:"));

  // An absolute target is the caller's choice; its folder is not made.
  const fs::path abs = cwd.path() / "abs.html";
  EXPECT_EQ(ExtractZipEntryToFile(h, index, abs.wstring().c_str()), kZipOk);
  ExpectPage(ReadFileBytes(abs));
  const fs::path missing = cwd.path() / "missing" / "abs.html";
  EXPECT_EQ(ExtractZipEntryToFile(h, index, missing.wstring().c_str()), kZipCannotCreate);

  // A folder entry makes its folders.
  ASSERT_EQ(FindZipEntry(h, L"pages/sub/", &index, nullptr), kZipOk);
  EXPECT_EQ(ExtractZipEntryToFile(h, index, L"ignored"), kZipOk);
  EXPECT_TRUE(fs::is_directory(cwd.path() / "pages/sub"));

  // To an open descriptor, which stays open.
  ASSERT_EQ(FindZipEntry(h, L"pages/sub/note.txt", &index, nullptr), kZipOk);
  const fs::path via_fd = cwd.path() / "fd.txt";
  int fd = open(via_fd.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "head:", 5), 5);
  EXPECT_EQ(ExtractZipEntryToFd(h, index, fd), kZipOk);
  EXPECT_EQ(write(fd, ":tail", 5), 5);
  close(fd);
  std::string note;
  for (int i = 0; i < 50; ++i) note += "note\n";
  EXPECT_EQ(ReadFileBytes(via_fd), "head:" + note + ":tail");
  EXPECT_EQ(CloseZipArchive(h), kZipOk);
}

// A folder entry whose name leaves the root makes nothing and is no error:
// it carries no data, so extracting an archive entry by entry goes on.
TEST(ZipReader, EscapingFolderEntryMakesNothing) {
  std::string zip = ZipFixture("py_mixed.zip");
  const size_t at = zip.find("PK\x01\x02");  // the first central header: "common/"
  ASSERT_EQ(zip.compare(at + 46, 7, "common/"), 0);
  for (const std::string name : {"../qz1/", "..\\qz2/", "/qz3/x/"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(name.size(), 7u);
    std::string mutated = zip;
    mutated.replace(at + 46, 7, name);
    InTempFolder cwd;
    MemZip z(mutated);
    ASSERT_NE(z.h, nullptr);
    EXPECT_EQ(ExtractZipEntryToFile(z.h, 0, L"ignored"), kZipOk);
    EXPECT_TRUE(fs::is_empty(cwd.path()));
    EXPECT_FALSE(fs::exists(cwd.path().parent_path() / "qz1"));
    EXPECT_FALSE(fs::exists(cwd.path().parent_path() / "qz2"));
    EXPECT_FALSE(fs::exists("/qz3"));
  }
}

TEST(ZipReader, ExtractsWholeArchiveAndRefusesEscapingNames) {
  TempDir tmp;
  {
    MemZip z(ZipFixture("zip_program.zip"));
    ASSERT_EQ(ExtractZipArchive(z.h, (tmp.path() / "v1").wstring()), kZipOk);
    ExpectPage(ReadFileBytes(tmp.path() / "v1/pages/index.html"));
    EXPECT_EQ(ReadFileBytes(tmp.path() / "v1/pages/sub/logo.bin").size(), 5000u);
    EXPECT_EQ(MtimeOf(tmp.path() / "v1/pages/sub/note.txt"), 1709296497);
  }
  for (const char* file : {"py_traversal.zip", "py_traversal_abs.zip", "py_traversal_drive.zip",
                           "py_traversal_backslash.zip", "py_traversal_inner.zip"}) {
    SCOPED_TRACE(file);
    MemZip z(ZipFixture(file));
    ASSERT_NE(z.h, nullptr);
    const fs::path out = tmp.path() / "bad" / file;
    fs::create_directories(out);
    EXPECT_EQ(ExtractZipArchive(z.h, out.wstring()), kZipUnsafeName);
    // Nothing was written, not even the harmless entry in front.
    EXPECT_TRUE(fs::is_empty(out));
    // The evil entry under its own name is refused too; the good one extracts by name.
    ZipEntryInfo info;
    ASSERT_EQ(GetZipEntry(z.h, 1, &info), kZipOk);
    InTempFolder cwd;
    ZipHandle* h = OpenZipArchive(z.bytes.data(), z.bytes.size(), kZipSourceMemory);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ExtractZipEntry(h, 1, info.name, 0, kZipTargetFile), kZipUnsafeName);
    EXPECT_EQ(ExtractZipEntryToFile(h, 0, L"good.txt"), kZipOk);
    EXPECT_EQ(ReadFileBytes(cwd.path() / "good.txt"), "fine\n");
    CloseZipArchive(h);
  }
  EXPECT_FALSE(fs::exists(tmp.path() / "bad" / "evil.txt"));
  EXPECT_FALSE(fs::exists(tmp.path() / "evil.txt"));
}

// Mutated archives must never crash the reader or make it read out of bounds.
TEST(ZipReader, SurvivesMutatedArchives) {
  const char* files[] = {"py_mixed.zip",   "py_descriptor.zip", "zip_program.zip",
                         "zip_stream.zip", "py_gbk.zip",        "py_prefix.zip"};
  std::mt19937 rng(20261217);
  int opened = 0, extracted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string z = ZipFixture(files[round % 6]);
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      // Headers sit mostly at the end of small archives: aim half the edits there.
      size_t at = (rng() % 2) ? rng() % z.size() : z.size() - 1 - rng() % std::min<size_t>(z.size(), 400);
      switch (rng() % 4) {
        case 0:
          z[at] = static_cast<char>(rng());
          break;
        case 1:
          z[at] = static_cast<char>(0xff);
          break;
        case 2:
          z[at] = 0;
          break;
        case 3:
          z.resize(at);
          break;
      }
      if (z.empty()) break;
    }
    // Memory block copied to the heap at its exact size so stray reads are caught by the sanitizer.
    std::unique_ptr<char[]> mem(new char[z.size() + 1]);
    std::memcpy(mem.get(), z.data(), z.size());
    ZipHandle* h = OpenZipArchive(mem.get(), z.size(), kZipSourceMemory);
    if (!h) continue;
    ++opened;
    ZipEntryInfo info;
    ASSERT_EQ(GetZipEntry(h, -1, &info), kZipOk);
    const int count = std::min(info.index, 64);
    for (int i = 0; i < count; ++i) {
      if (GetZipEntry(h, i, &info) != kZipOk) continue;
      char buf[4096];
      int pieces = 0;
      uint32_t rc;
      while ((rc = ExtractZipEntry(h, i, buf, sizeof buf, kZipTargetMemory)) == kZipMoreData &&
             ++pieces < 64) {
      }
      if (rc == kZipOk) ++extracted;
      if (info.uncompressed_size < (1u << 20)) {
        std::string out;
        ExtractZipEntryToString(h, i, &out);
      }
    }
    FindZipEntry(h, L"pages/index.html", nullptr, nullptr);
    if (round % 10 == 0) {
      // Whatever the damage, extraction writes only below its folder.
      TempDir tmp;
      ExtractZipArchive(h, (tmp.path() / "out").wstring());
      for (const auto& e : fs::recursive_directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().string().rfind((tmp.path() / "out").string(), 0), 0u) << e.path();
    }
    EXPECT_EQ(CloseZipArchive(h), kZipOk);
  }
  // The mutations must leave enough intact to reach the deeper code.
  EXPECT_GT(opened, 500);
  EXPECT_GT(extracted, 500);
}

}  // namespace
