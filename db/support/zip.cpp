/*
 * Reads zip archives from a descriptor, a file or a memory block, and lists, finds and extracts
 * their entries. OpenZipArchive locates the end record and from it the central directory; a cursor
 * then walks the directory, and the local header, name and data of an entry are reached from the
 * cursor's position. Extraction opens the entry under the cursor, streams it through ReadEntry and
 * gets the checksum verdict from CloseEntry. A read into memory may stay open between calls, and
 * other extractions drop it first. Nothing here locks, so a handle must not be used by two threads
 * at once.
 */
#include "db/support/zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/textconv.h"

namespace {

constexpr int kModeRead = 1;
constexpr size_t kInBufSize = 16384;
constexpr uint32_t kEndSig = 0x06054b50;
constexpr uint32_t kCentralSig = 0x02014b50;
constexpr uint32_t kLocalSig = 0x04034b50;
constexpr uint32_t kEnd64Sig = 0x06064b50;
constexpr uint32_t kEnd64LocatorSig = 0x07064b50;
constexpr uint16_t kZip64ExtraId = 0x0001;
// The fixed sizes count a record without the variable parts behind it, such as name, extra field
// and comment.
constexpr size_t kCentralFixed = 46;
constexpr size_t kLocalFixed = 30;
constexpr size_t kEndFixed = 22;
constexpr size_t kEndSearch = 65535;
constexpr size_t kEnd64Fixed = 56;
constexpr size_t kEnd64LocatorFixed = 20;
// A 32-bit field holding this stands for the value in the zip64 extra field or record.
constexpr uint32_t kZip64Mark32 = 0xFFFFFFFFu;
// The 16-bit counterpart, for disk numbers and entry counts.
constexpr uint16_t kZip64Mark16 = 0xFFFF;

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Built from single bytes, so it works at any alignment and on any host byte order.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) {
  return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

// The 64-bit values of a zip64 extra field (id 1) in `extra`, for each field that holds
// the mark, in the order the format gives them. A field whose value is missing keeps
// its mark, which no later check lets through.
void ApplyZip64Extra(const uint8_t* extra, size_t len, uint64_t* usize, uint64_t* csize, uint64_t* offset) {
  size_t i = 0;
  while (len - i >= 4) {
    const uint16_t id = Le16(extra + i);
    // The claimed length is capped at what is left, so i never passes len and len - i cannot wrap.
    const size_t n = std::min<size_t>(Le16(extra + i + 2), len - i - 4);
    const uint8_t* p = extra + i + 4;
    if (id == kZip64ExtraId) {
      // Only marked fields consume a value. With usize and offset marked and csize 100, the first
      // 8 bytes go to usize and the next 8 to offset.
      size_t at = 0;
      for (uint64_t* v : {usize, csize, offset}) {
        if (!v || *v != kZip64Mark32) continue;
        if (n - at < 8) return;
        *v = Le64(p + at);
        at += 8;
      }
      return;
    }
    i += 4 + n;
  }
}

// ZipEntryInfo gets 32-bit sizes; anything larger shows as 0xFFFFFFFF.
uint32_t Saturated32(uint64_t v) {
  return v > kZip64Mark32 ? kZip64Mark32 : static_cast<uint32_t>(v);
}

}  // namespace

// Named, not file-local: a type of a field of the class this file defines.
namespace zip_detail {
// The bytes of the archive, whatever they come from. Offsets given to ReadAt count from the start
// of the archive, not of the file.
struct Source {
  int kind = 0;
  int fd = -1;  // owned (a duplicate or a file we opened)
  // Where the archive begins in the file; it differs from zero only for a handle whose position
  // was not at the start.
  uint64_t start = 0;
  uint64_t size = 0;
  bool seekable = false;
  // Borrowed: the caller's memory must outlive the archive.
  const uint8_t* mem = nullptr;

  ~Source() {
    if (fd >= 0) ::close(fd);
  }

  // Reads up to n bytes at archive offset off; fewer at the end of the
  // source, -1 on error.
  long long ReadAt(uint64_t off, void* buf, size_t n) const {
    if (kind == kZipSourceMemory) {
      // Has to precede size - off, which would wrap for an offset past the end.
      if (off >= size) return 0;
      size_t k = static_cast<size_t>(std::min<uint64_t>(n, size - off));
      std::memcpy(buf, mem + off, k);
      return static_cast<long long>(k);
    }
    // A source that is not a regular file fails here on any read, so opening it ends in a null
    // handle.
    if (!seekable) return -1;
    size_t done = 0;
    while (done < n) {
      ssize_t r =
          ::pread(fd, static_cast<uint8_t*>(buf) + done, n - done, static_cast<off_t>(start + off + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      // The file ended early; the short count becomes a failure in ReadExact.
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    return static_cast<long long>(done);
  }

  bool ReadExact(uint64_t off, void* buf, size_t n) const {
    return ReadAt(off, buf, n) == static_cast<long long>(n);
  }
};
struct CentralHeader {
  uint16_t version_made, version_needed, flags, method, dos_time, dos_date;
  uint32_t crc;
  uint64_t csize, usize;
  uint16_t name_len, extra_len, comment_len, disk_start, internal_attr;
  uint32_t external_attr;
  uint64_t local_offset;
};
// Progress of one entry being read. comp_left counts compressed bytes not yet fetched from the
// source, uncomp_left the bytes still owed to the caller. in_pos serves stored entries only; for
// deflated ones zlib keeps its own place in the buffer. zlib's state refers back to zs, so the
// object must stay at its address; only the pointer to it is moved.
struct OpenEntry {
  std::vector<uint8_t> in = std::vector<uint8_t>(kInBufSize);
  size_t in_pos = 0, in_len = 0;
  z_stream zs{};
  bool zinit = false;
  uint64_t src_pos = 0;
  uint64_t comp_left = 0;
  uint64_t uncomp_left = 0;
  uint32_t crc = 0;
  uint32_t want_crc = 0;
  int method = 0;
  bool broken = false;  // the data ended or failed before all bytes were produced

  ~OpenEntry() {
    // Only a stream that inflateInit2 accepted may be ended.
    if (zinit) inflateEnd(&zs);
  }
};
}  // namespace zip_detail
using zip_detail::Source;
using zip_detail::CentralHeader;
using zip_detail::OpenEntry;

struct ZipArchive {
  Source src;
  uint32_t count = 0;
  uint64_t cd_offset = 0;
  uint64_t cd_size = 0;
  // Bytes in front of the archive proper, such as a program stub. It is added to every offset the
  // archive stores.
  uint64_t shift = 0;

  // -1 means no current entry, and cur must not be used then.
  int cur_index = -1;
  uint64_t cur_pos = 0;  // relative to the central directory's offset
  CentralHeader cur{};
  // Filled in order without gaps, so entry n is known exactly when n is below the size.
  std::vector<uint64_t> known_pos;  // directory position of each entry reached so far

  std::unique_ptr<OpenEntry> entry;
  // The entry ExtractToMemory has left half read, or -1.
  int mem_index = -1;
  // The last result of FillInfo, valid for cache_index alone.
  ZipEntryInfo cache{};
  int cache_index = -1;
  std::string root;  // folder current at open time, with a trailing '/'
};

struct ZipHandle {
  int mode;
  ZipArchive* archive;
};

namespace {

// Loads the header at pos, counted from the start of the directory, into cur. It leaves cur_index
// and cur_pos alone; the caller sets them once this has succeeded.
bool DecodeCentral(ZipArchive* a, uint64_t pos) {
  uint8_t b[kCentralFixed];
  if (!a->src.ReadExact(a->shift + a->cd_offset + pos, b, sizeof b)) return false;
  if (Le32(b) != kCentralSig) return false;
  CentralHeader& h = a->cur;
  h.version_made = Le16(b + 4);
  h.version_needed = Le16(b + 6);
  h.flags = Le16(b + 8);
  h.method = Le16(b + 10);
  h.dos_time = Le16(b + 12);
  h.dos_date = Le16(b + 14);
  h.crc = Le32(b + 16);
  h.csize = Le32(b + 20);
  h.usize = Le32(b + 24);
  h.name_len = Le16(b + 28);
  h.extra_len = Le16(b + 30);
  h.comment_len = Le16(b + 32);
  h.disk_start = Le16(b + 34);
  h.internal_attr = Le16(b + 36);
  h.external_attr = Le32(b + 38);
  h.local_offset = Le32(b + 42);
  // The extra field follows the name and is fetched only when a field is marked, which spares a
  // second read for ordinary entries.
  if (h.extra_len && (h.csize == kZip64Mark32 || h.usize == kZip64Mark32 || h.local_offset == kZip64Mark32)) {
    std::vector<uint8_t> extra(h.extra_len);
    if (!a->src.ReadExact(a->shift + a->cd_offset + pos + kCentralFixed + h.name_len, extra.data(), extra.size()))
      return false;
    ApplyZip64Extra(extra.data(), extra.size(), &h.usize, &h.csize, &h.local_offset);
  }
  return true;
}

bool GoToFirst(ZipArchive* a) {
  a->cur_index = -1;
  a->cur_pos = 0;
  if (a->count == 0 || !DecodeCentral(a, 0)) return false;
  a->cur_index = 0;
  if (a->known_pos.empty()) a->known_pos.push_back(0);
  return true;
}

bool GoToNext(ZipArchive* a) {
  if (a->cur_index < 0 || static_cast<uint32_t>(a->cur_index) + 1 >= a->count) return false;
  // Headers have no link to the next one; its place follows from the lengths. A first entry with a
  // 9-byte name and neither extra field nor comment puts the second at 46 + 9 = 55.
  uint64_t next = a->cur_pos + kCentralFixed + a->cur.name_len + a->cur.extra_len + a->cur.comment_len;
  if (next + kCentralFixed > a->cd_size || !DecodeCentral(a, next)) {
    // The cursor is given up rather than left on a doubtful header; a later GoTo starts from a
    // known position or the first entry.
    a->cur_index = -1;
    return false;
  }
  a->cur_pos = next;
  a->cur_index++;
  // Appends only when an entry is reached for the first time; walking over known entries adds
  // nothing.
  if (a->known_pos.size() == static_cast<size_t>(a->cur_index)) a->known_pos.push_back(next);
  return true;
}

// Stays put, jumps to a remembered position, or walks forward header by header, in that order of
// preference. The first visit to a far entry therefore reads the headers on the way, and later
// visits read one.
bool GoTo(ZipArchive* a, int n) {
  if (n < 0 || static_cast<uint32_t>(n) >= a->count) return false;
  if (a->cur_index == n) return true;
  if (static_cast<size_t>(n) < a->known_pos.size()) {
    if (!DecodeCentral(a, a->known_pos[n])) return false;
    a->cur_index = n;
    a->cur_pos = a->known_pos[n];
    return true;
  }
  if (a->cur_index < 0 || n < a->cur_index) {
    if (!GoToFirst(a)) return false;
  }
  while (a->cur_index < n)
    if (!GoToNext(a)) return false;
  return true;
}

// Gives the raw stored bytes at full length, unconverted, whereas ZipEntryInfo holds a shortened
// wide name.
bool ReadCurrentName(const ZipArchive* a, std::string* name) {
  name->assign(a->cur.name_len, '\0');
  return a->src.ReadExact(a->shift + a->cd_offset + a->cur_pos + kCentralFixed, name->data(), name->size());
}

// Checks the current entry's local header; gives the archive offset of its
// data and of its local extra field.
uint32_t CheckLocalHeader(const ZipArchive* a, uint64_t* data_pos, uint64_t* extra_pos, uint16_t* extra_len) {
  const CentralHeader& c = a->cur;
  uint8_t b[kLocalFixed];
  if (c.local_offset > a->src.size) return kZipBadHeader;
  uint64_t at = a->shift + c.local_offset;
  if (!a->src.ReadExact(at, b, sizeof b)) return kZipBadHeader;
  if (Le32(b) != kLocalSig) return kZipBadHeader;
  uint16_t method = Le16(b + 8);
  // Both headers must agree on the method, and only 0 (stored) and 8 (deflate) can be read.
  if (method != c.method || (method != 0 && method != 8)) return kZipBadHeader;
  if (Le16(b + 26) != c.name_len) return kZipBadHeader;
  *extra_len = Le16(b + 28);
  *extra_pos = at + kLocalFixed + c.name_len;
  *data_pos = *extra_pos + *extra_len;
  // With flag bit 3 set, sizes and checksum follow the data and the local fields need not hold
  // them, so the central header's values stand alone.
  if (!(Le16(b + 6) & 0x8)) {
    uint64_t csize = Le32(b + 18), usize = Le32(b + 22);
    // A zip64 writer may mark the sizes here and give them in the local extra field,
    // whatever the central header says.
    if (*extra_len && (csize == kZip64Mark32 || usize == kZip64Mark32)) {
      std::vector<uint8_t> extra(*extra_len);
      if (!a->src.ReadExact(*extra_pos, extra.data(), extra.size())) return kZipBadExtra;
      ApplyZip64Extra(extra.data(), extra.size(), &usize, &csize, nullptr);
    }
    if (Le32(b + 14) != c.crc || csize != c.csize || usize != c.usize) return kZipBadHeader;
  }
  return kZipOk;
}

// The entry's data must lie in front of the central directory.
bool DataInRange(const ZipArchive* a, uint64_t data_pos) {
  // Compares by subtraction because data_pos + csize could overflow. With the directory at 1000
  // and csize 300, the data may start at 700 at the latest.
  const uint64_t end = a->shift + a->cd_offset;
  return a->cur.csize <= end && data_pos <= end - a->cur.csize;
}

// Days since 1970-01-01. Years are counted from March so that the leap day comes last, in eras of
// 400 years with 146097 days. For 1980-01-01 the year becomes 1979, era 4, year of era 379, day of
// year 306; that gives 584388 + 138732 - 719468 = 3652.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr uint64_t kEpochDiffSeconds = 11644473600ull;  // 1601-01-01 to 1970-01-01

// Converts to 100-nanosecond steps since 1601; earlier moments become 0. Unix time 0 gives
// 116444736000000000.
uint64_t UnixToFileTime(int64_t t) {
  int64_t s = t + static_cast<int64_t>(kEpochDiffSeconds);
  return s < 0 ? 0 : static_cast<uint64_t>(s) * 10000000ull;
}

// The DOS fields are taken as they are (no time-zone shift); invalid fields give 0.
uint64_t DosToFileTime(uint16_t date, uint16_t time) {
  // Date 0x0021 is day 1, month 1, year 1980. Seconds are stored halved, so the field can reach 62
  // and has to be range-checked.
  unsigned day = date & 31, month = (date >> 5) & 15, year = 1980 + (date >> 9);
  unsigned sec = (time & 31) * 2, min = (time >> 5) & 63, hour = time >> 11;
  if (day < 1 || month < 1 || month > 12 || hour > 23 || min > 59 || sec > 59) return 0;
  int64_t days = DaysFromCivil(year, month, day);
  return UnixToFileTime(days * 86400 + hour * 3600 + min * 60 + sec);
}

// The low byte holds DOS attributes and the upper 16 bits a Unix mode: bit 30 is the directory
// type, bit 23 the owner's write permission. 0x81A40000, a regular file with mode 0644, gives just
// the normal attribute. Without a Unix mode bit 23 is clear, so 0x20 comes out as archive and
// read-only.
uint32_t AttributesFrom(uint32_t a) {
  uint32_t r = kZipAttrNormal;
  if ((a & (1u << 30)) || (a & (1u << 4))) r |= kZipAttrDirectory;
  if (a & (1u << 5)) r |= kZipAttrArchive;
  if (a & (1u << 1)) r |= kZipAttrHidden;
  if (!(a & (1u << 23)) || (a & 1u)) r |= kZipAttrReadOnly;
  if (a & (1u << 2)) r |= kZipAttrSystem;
  return r;
}

void ApplyExtendedTimes(const std::vector<uint8_t>& extra, ZipEntryInfo* info) {
  size_t i = 0;
  while (extra.size() - i > 4) {
    uint16_t id = Le16(&extra[i]);
    uint16_t len = Le16(&extra[i + 2]);
    i += 4;
    // Capped at the end of the buffer, so a field claiming too much ends the loop instead of
    // leading past it.
    size_t end = std::min(extra.size(), i + len);
    if (id == 0x5455) {
      if (i >= end) return;
      uint8_t flags = extra[i];
      // Times are present only for set flag bits, packed in the order modification, access,
      // creation. Flags 5 means modification followed directly by creation, while access keeps the
      // value from the DOS fields. A time cut off by the end of the field is passed over in the
      // same way.
      size_t p = i + 1;
      auto take = [&](uint64_t* out) {
        if (p + 4 > end) return;
        *out = UnixToFileTime(static_cast<int32_t>(Le32(&extra[p])));
        p += 4;
      };
      if (flags & 1) take(&info->modification_time);
      if (flags & 2) take(&info->access_time);
      if (flags & 4) take(&info->creation_time);
      return;
    }
    i = end;
  }
}

// Abandons a half-done memory read without a checksum verdict; the next ExtractToMemory for that
// entry starts from its beginning.
void CloseMemEntry(ZipArchive* a) {
  if (a->mem_index >= 0) {
    a->entry.reset();
    a->mem_index = -1;
  }
}

uint32_t Check(ZipHandle* h) {
  if (!h || !h->archive) return kZipBadArgument;
  if (h->mode != kModeRead) return kZipNotReading;
  return kZipOk;
}

// Goes to entry `index` and fills its information.
uint32_t FillInfo(ZipArchive* a, int index, ZipEntryInfo* info) {
  if (a->cache_index == index) {
    // Even a cached answer must move the cursor, since callers go on to read the name or data of
    // the current entry.
    if (!GoTo(a, index)) return kZipBadHeader;
    *info = a->cache;
    return kZipOk;
  }
  if (!GoTo(a, index)) return kZipBadHeader;
  ZipEntryInfo r{};
  r.index = index;
  std::string name;
  // A zero byte would end the listed name early: the entry would be listed, and
  // found, under a name that is not its own (another entry's, even).
  if (!ReadCurrentName(a, &name) || name.find('\0') != std::string::npos) return kZipBadHeader;
  if (name.size() > 259) name.resize(259);
  std::wstring wname = qv::AnsiToWide(name);
  // r starts zeroed and at most 259 characters are copied in, which leaves room for the
  // terminating zero.
  if (wname.size() > 259) wname.resize(259);
  std::copy(wname.begin(), wname.end(), r.name);
  uint64_t data_pos, extra_pos;
  uint16_t extra_len;
  uint32_t rc = CheckLocalHeader(a, &data_pos, &extra_pos, &extra_len);
  if (rc) return rc;
  std::vector<uint8_t> extra(extra_len);
  if (extra_len && !a->src.ReadExact(extra_pos, extra.data(), extra_len)) return kZipBadExtra;
  if (!DataInRange(a, data_pos)) return kZipBadHeader;
  r.attributes = AttributesFrom(a->cur.external_attr);
  r.modification_time = r.access_time = r.creation_time = DosToFileTime(a->cur.dos_date, a->cur.dos_time);
  // Runs after the DOS times are set, because it replaces only those the extra field carries.
  ApplyExtendedTimes(extra, &r);
  r.compressed_size = Saturated32(a->cur.csize);
  r.uncompressed_size = Saturated32(a->cur.usize);
  // Reached only when all checks have passed, so a failing entry is examined anew next time.
  a->cache = r;
  a->cache_index = index;
  *info = r;
  return kZipOk;
}

// Opens the current entry for reading.
uint32_t OpenCurrentEntry(ZipArchive* a) {
  a->entry.reset();
  uint64_t data_pos, extra_pos;
  uint16_t extra_len;
  uint32_t rc = CheckLocalHeader(a, &data_pos, &extra_pos, &extra_len);
  if (rc) return rc;
  if (!DataInRange(a, data_pos)) return kZipBadHeader;
  auto e = std::make_unique<OpenEntry>();
  e->src_pos = data_pos;
  e->comp_left = a->cur.csize;
  e->uncomp_left = a->cur.usize;
  e->want_crc = a->cur.crc;
  e->crc = crc32(0, nullptr, 0);
  e->method = a->cur.method;
  if (e->method == 8) {
    // Negative window bits select raw deflate data, as zip entries carry no zlib header or
    // trailer.
    if (inflateInit2(&e->zs, -MAX_WBITS) != Z_OK) return kZipBadHeader;
    e->zinit = true;
  }
  // Set last, so a failed open leaves no entry behind.
  a->entry = std::move(e);
  return kZipOk;
}

// Overwrites the buffer from its start, so it may be called only when the previous input is used
// up. A source that cannot deliver the full piece is an error, since comp_left promised those
// bytes.
bool Refill(ZipArchive* a, OpenEntry* e) {
  const size_t n = static_cast<size_t>(std::min<uint64_t>(kInBufSize, e->comp_left));
  if (n == 0) return false;
  if (!a->src.ReadExact(e->src_pos, e->in.data(), n)) return false;
  e->src_pos += n;
  e->comp_left -= n;
  e->in_pos = 0;
  e->in_len = n;
  return true;
}

// Produces up to n bytes of the open entry; 0 once complete, -1 on a source
// read error.
long long ReadEntry(ZipArchive* a, uint8_t* buf, size_t n) {
  OpenEntry* e = a->entry.get();
  // Never gives more than the declared size, however much the compressed data would expand to.
  n = static_cast<size_t>(std::min<uint64_t>(n, e->uncomp_left));
  size_t produced = 0;
  bool read_error = false;
  if (e->method == 0) {
    while (produced < n) {
      if (e->in_pos == e->in_len) {
        if (e->comp_left == 0) break;
        if (!Refill(a, e)) {
          read_error = true;
          break;
        }
      }
      size_t k = std::min(n - produced, e->in_len - e->in_pos);
      std::memcpy(buf + produced, e->in.data() + e->in_pos, k);
      e->in_pos += k;
      produced += k;
    }
  } else {
    e->zs.next_out = buf;
    e->zs.avail_out = static_cast<uInt>(n);
    while (e->zs.avail_out > 0) {
      if (e->zs.avail_in == 0 && e->comp_left > 0) {
        if (!Refill(a, e)) {
          read_error = true;
          break;
        }
        e->zs.next_in = e->in.data();
        e->zs.avail_in = static_cast<uInt>(e->in_len);
      }
      uInt before_in = e->zs.avail_in, before_out = e->zs.avail_out;
      int zr = inflate(&e->zs, Z_SYNC_FLUSH);
      if (zr == Z_STREAM_END) break;
      if (zr != Z_OK && zr != Z_BUF_ERROR) break;
      // Without this, input that stops in the middle of a deflate stream would keep the loop
      // spinning.
      if (e->zs.avail_in == before_in && e->zs.avail_out == before_out) break;  // no progress: input used up
    }
    produced = n - e->zs.avail_out;
  }
  if (produced) e->crc = static_cast<uint32_t>(crc32(e->crc, buf, static_cast<uInt>(produced)));
  e->uncomp_left -= produced;
  // Too few bytes came although the header promised more. CloseEntry reports this later, so the
  // bytes already produced still reach the caller.
  if (produced < n && e->uncomp_left > 0) e->broken = true;
  // A read error after some output is held back; the next call tries the source again.
  if (read_error && produced == 0) return -1;
  return static_cast<long long>(produced);
}

// Closes the open entry; false when its data was cut short or fails the CRC-32.
bool CloseEntry(ZipArchive* a) {
  OpenEntry* e = a->entry.get();
  if (!e) return true;
  // The checksum covers the whole entry, so it is compared only once all bytes were read. An entry
  // closed part-way counts as good unless its data failed.
  bool good = !e->broken && (e->uncomp_left > 0 || e->crc == e->want_crc);
  a->entry.reset();
  return good;
}

bool IsAbsoluteName(const std::string& p) {
  // Either slash counts as a root, and so does a drive prefix such as C:, recognised by the colon
  // in second place.
  return (!p.empty() && (p[0] == '/' || p[0] == '\\')) || (p.size() >= 2 && p[1] == ':');
}

// A relative name that stays inside its folder once either slash is read as a separator.
bool IsSafeRelativeName(const std::string& p) {
  if (p.empty() || IsAbsoluteName(p) || p.find('\0') != std::string::npos) return false;
  size_t i = 0;
  // i may equal the size after a trailing slash: "docs/" has the parts "docs" and an empty one,
  // and compare accepts that position.
  while (i <= p.size()) {
    size_t j = p.find_first_of("/\\", i);
    if (j == std::string::npos) j = p.size();
    // Refuses only a part that is exactly two dots: "a/..\b" fails, "a..b" and "..a" pass.
    if (p.compare(i, j - i, "..") == 0 && j - i == 2) return false;
    i = j + 1;
  }
  return true;
}

std::string Slashes(std::string p) {
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

// Creates base + each folder of rel in turn; failures show up later.
void CreateFolders(const std::string& base, const std::string& rel) {
  // base must end with a slash. Empty parts are skipped, so "a//b" makes a and then a/b. The
  // result of mkdir is ignored because the folder often exists already.
  std::string path = base;
  size_t i = 0;
  while (i < rel.size()) {
    size_t j = rel.find('/', i);
    if (j == std::string::npos) j = rel.size();
    if (j > i) {
      path.append(rel, i, j - i);
      ::mkdir(path.c_str(), 0777);
      path.push_back('/');
    }
    i = j + 1;
  }
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

void SetFileTimes(int fd, const ZipEntryInfo& info) {
  struct stat st;
  // A handle given by the caller may be a pipe or a device, whose times are left alone.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  auto to_ts = [](uint64_t ft) {
    timespec ts{};
    uint64_t s = ft / 10000000ull;
    // Times before 1970 are set to 1970; the remainder below a second is in 100 ns steps, hence
    // the factor 100.
    ts.tv_sec = static_cast<time_t>(s >= kEpochDiffSeconds ? s - kEpochDiffSeconds : 0);
    ts.tv_nsec = static_cast<long>((ft % 10000000ull) * 100);
    return ts;
  };
  // futimens expects access first, then modification.
  timespec t[2] = {to_ts(info.access_time), to_ts(info.modification_time)};
  futimens(fd, t);
}

// Writes the current entry (already described by info) to fd.
uint32_t CopyEntryTo(ZipArchive* a, int fd, const ZipEntryInfo& info) {
  // Works on the entry under the cursor, so FillInfo or GoTo must have run for it.
  uint32_t rc = OpenCurrentEntry(a);
  if (rc) return rc;
  std::vector<uint8_t> buf(kInBufSize);
  uint32_t result = kZipOk;
  for (;;) {
    long long n = ReadEntry(a, buf.data(), buf.size());
    if (n < 0) {
      // A failed read of the archive gets the same code as a failed write.
      result = kZipWriteFailed;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(fd, buf.data(), static_cast<size_t>(n))) {
      result = kZipWriteFailed;
      break;
    }
  }
  // Must follow the last write, which would itself set a new modification time. It runs before the
  // checksum verdict, and a corrupt entry's output stays on disk.
  if (result == kZipOk) SetFileTimes(fd, info);
  bool good = CloseEntry(a);
  if (result == kZipOk && !good) result = kZipCorrupt;
  return result;
}

uint32_t ExtractToPath(ZipArchive* a, const ZipEntryInfo& info, const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return kZipCannotCreate;
  uint32_t rc = CopyEntryTo(a, fd, info);
  // close can be the first to report a write that failed late, but an earlier error keeps its own
  // code.
  if (::close(fd) != 0 && rc == kZipOk) rc = kZipWriteFailed;
  return rc;
}

uint32_t ExtractToFileOrHandle(ZipArchive* a, int index, const void* target, int kind) {
  // Memory reads and file extraction share the single open entry, so an unfinished one is dropped.
  CloseMemEntry(a);
  ZipEntryInfo info;
  uint32_t rc = FillInfo(a, index, &info);
  if (rc) return rc;
  if (info.attributes & kZipAttrDirectory) {
    if (kind == kZipTargetFile) {
      std::string raw;
      if (!ReadCurrentName(a, &raw)) return kZipBadHeader;
      std::string name = qv::AnsiToUtf8(raw);
      // A folder that would lie outside the root is simply not made; the
      // entry holds no data, so there is nothing to refuse.
      if (IsSafeRelativeName(raw) && IsSafeRelativeName(name)) CreateFolders(a->root, Slashes(name));
    }
    return kZipOk;
  }
  if (kind == kZipTargetHandle)
    return CopyEntryTo(a, static_cast<int>(reinterpret_cast<intptr_t>(target)), info);

  const wchar_t* wpath = static_cast<const wchar_t*>(target);
  if (!wpath || !*wpath) return kZipCannotCreate;
  std::string path = qv::WideToUtf8(wpath);
  // The target comes from the calling code, not from the archive: it may lead
  // anywhere. Only a plain relative folder part is made; any other path is used
  // as it stands and works when its folder exists.
  const bool plain = IsSafeRelativeName(path);
  if (!plain) {
    // Extracting an entry under its own stored name is the usual loop over an
    // archive: that name comes from the archive and must stay inside the folder.
    std::string raw;
    if (!ReadCurrentName(a, &raw)) return kZipBadHeader;
    if (Slashes(path) == Slashes(qv::AnsiToUtf8(raw))) return kZipUnsafeName;
  }
  path = Slashes(path);
  if (path[0] != '/') {
    size_t slash = path.rfind('/');
    // Target "a/b/c.txt" makes a and a/b under the root, then the file is opened at root + path.
    if (plain && slash != std::string::npos) CreateFolders(a->root, path.substr(0, slash));
    path = a->root + path;
  }
  if (!GoTo(a, index)) return kZipBadHeader;
  return ExtractToPath(a, info, path);
}

// Repeated calls with the same index continue where the last one stopped. With a 4-byte buffer a
// 10-byte entry gives kZipMoreData twice, then 2 bytes and kZipOk. An 8-byte entry gives
// kZipMoreData twice and then kZipNothingProduced, because a filled buffer does not show that the
// end was reached. The number of bytes written is not returned.
uint32_t ExtractToMemory(ZipArchive* a, int index, void* target, size_t length) {
  if (a->mem_index != index || !a->entry) {
    CloseMemEntry(a);
    if (index < 0 || static_cast<uint32_t>(index) >= a->count) return kZipBadArgument;
    if (!GoTo(a, index)) return kZipBadHeader;
    uint32_t rc = OpenCurrentEntry(a);
    if (rc) return rc;
    a->mem_index = index;
  }
  long long n = length ? ReadEntry(a, static_cast<uint8_t*>(target), length) : 0;
  if (n > 0 && static_cast<size_t>(n) == length) return kZipMoreData;
  bool good = CloseEntry(a);
  a->mem_index = -1;
  if (n < 0) return kZipNothingProduced;  // the source could not be read
  if (!good) return kZipCorrupt;
  return n > 0 ? kZipOk : kZipNothingProduced;
}

bool FindEndRecord(const Source& src, uint64_t* pos) {
  if (src.size < 4) return false;
  size_t span = static_cast<size_t>(std::min<uint64_t>(src.size, kEndSearch));
  std::vector<uint8_t> tail(span);
  uint64_t from = src.size - span;
  if (!src.ReadExact(from, tail.data(), span)) return false;
  // Runs from span - 4 down to 0, so the signature nearest the end wins. Only those four bytes are
  // tested; the caller reads the full record.
  for (size_t i = span - 4 + 1; i-- > 0;) {
    if (tail[i] == 0x50 && tail[i + 1] == 0x4b && tail[i + 2] == 0x05 && tail[i + 3] == 0x06) {
      *pos = from + i;
      return true;
    }
  }
  return false;
}

// A zip64 end record, found through its locator right in front of the end record at
// `end_pos`, replaces each field the end record marks. False when the end record marks
// a field and no zip64 record gives it; bytes that only look like a locator in an
// archive that marks nothing are left alone.
bool ReadZip64End(const Source& src, uint64_t end_pos, uint32_t* disk, uint32_t* cd_disk, uint64_t* here,
                  uint64_t* total, uint64_t* cd_size, uint64_t* cd_offset, uint64_t* dir_end) {
  const bool marked = *disk == kZip64Mark16 || *cd_disk == kZip64Mark16 || *here == kZip64Mark16 ||
                      *total == kZip64Mark16 || *cd_size == kZip64Mark32 || *cd_offset == kZip64Mark32;
  uint8_t loc[kEnd64LocatorFixed];
  // Below 76 bytes there is no room for locator and record together; the test also keeps the
  // subtractions that follow from wrapping.
  if (end_pos < kEnd64LocatorFixed + kEnd64Fixed ||
      !src.ReadExact(end_pos - kEnd64LocatorFixed, loc, sizeof loc) || Le32(loc) != kEnd64LocatorSig)
    return !marked;
  const uint64_t loc_pos = end_pos - kEnd64LocatorFixed;
  if (Le32(loc + 4) != 0 || Le32(loc + 16) > 1) return !marked;
  // The record lies where the locator says, unless bytes in front of the archive moved
  // it: then it ends at the locator.
  uint8_t rec[kEnd64Fixed];
  uint64_t rec_pos = Le64(loc + 8);
  if (rec_pos > loc_pos - kEnd64Fixed || !src.ReadExact(rec_pos, rec, sizeof rec) || Le32(rec) != kEnd64Sig) {
    rec_pos = loc_pos - kEnd64Fixed;
    if (!src.ReadExact(rec_pos, rec, sizeof rec) || Le32(rec) != kEnd64Sig) return !marked;
  }
  // Only marked fields are replaced; an unmarked one keeps the value of the ordinary end record.
  if (*disk == kZip64Mark16) *disk = Le32(rec + 16);
  if (*cd_disk == kZip64Mark16) *cd_disk = Le32(rec + 20);
  if (*here == kZip64Mark16) *here = Le64(rec + 24);
  if (*total == kZip64Mark16) *total = Le64(rec + 32);
  if (*cd_size == kZip64Mark32) *cd_size = Le64(rec + 40);
  if (*cd_offset == kZip64Mark32) *cd_offset = Le64(rec + 48);
  *dir_end = rec_pos;
  return true;
}

}  // namespace

ZipHandle* OpenZipArchive(const void* source, size_t length, int kind) {
  auto a = std::make_unique<ZipArchive>();
  {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    // Fixed when the archive is opened, so a later change of the working folder does not move
    // relative targets.
    a->root = ec ? std::string("./") : cwd.string();
    if (a->root.empty() || a->root.back() != '/') a->root.push_back('/');
  }
  Source& s = a->src;
  s.kind = kind;
  struct stat st;
  switch (kind) {
    case kZipSourceHandle: {
      int fd = static_cast<int>(reinterpret_cast<intptr_t>(source));
      if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
      // A duplicate, so the caller may close its own handle at any time. Both share a file
      // position, but reads go through pread and neither use nor move it.
      s.fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
      if (s.fd < 0) return nullptr;
      off_t at = lseek(fd, 0, SEEK_CUR);
      if (at < 0) return nullptr;
      s.start = static_cast<uint64_t>(at);
      s.seekable = true;
      s.size = static_cast<uint64_t>(st.st_size) > s.start ? static_cast<uint64_t>(st.st_size) - s.start : 0;
      break;
    }
    case kZipSourceFile: {
      const wchar_t* name = static_cast<const wchar_t*>(source);
      if (!name) return nullptr;
      s.fd = ::open(qv::WideToUtf8(name).c_str(), O_RDONLY | O_CLOEXEC);
      if (s.fd < 0 || fstat(s.fd, &st) != 0) return nullptr;
      s.seekable = S_ISREG(st.st_mode);
      s.size = static_cast<uint64_t>(st.st_size);
      break;
    }
    case kZipSourceMemory:
      if (!source && length) return nullptr;
      s.mem = static_cast<const uint8_t*>(source);
      s.size = length;
      s.seekable = true;
      break;
    default:
      return nullptr;
  }

  uint64_t end_pos;
  if (!FindEndRecord(s, &end_pos)) return nullptr;
  uint8_t r[kEndFixed];
  if (!s.ReadExact(end_pos, r, sizeof r)) return nullptr;
  uint32_t disk = Le16(r + 4), cd_disk = Le16(r + 6);
  uint64_t here = Le16(r + 8), total = Le16(r + 10);
  uint64_t cd_size = Le32(r + 12), cd_offset = Le32(r + 16);
  // Where the directory ends: the end record, or the zip64 end record in front of it.
  uint64_t dir_end = end_pos;
  if (!ReadZip64End(s, end_pos, &disk, &cd_disk, &here, &total, &cd_size, &cd_offset, &dir_end)) return nullptr;
  // Archives split over disks are refused, and the count must fit the int indexes used throughout.
  if (disk != 0 || cd_disk != 0 || here != total || total > INT32_MAX) return nullptr;
  if (cd_offset > dir_end || cd_size > dir_end - cd_offset) return nullptr;
  a->count = static_cast<uint32_t>(total);
  a->cd_size = cd_size;
  a->cd_offset = cd_offset;
  // The directory should end where the end record begins; any surplus is data in front of the
  // archive. With offset 1000, size 200 and the end at 1700, shift is 500.
  a->shift = dir_end - (cd_offset + cd_size);
  GoToFirst(a.get());  // a bad first entry shows up when it is used
  return new ZipHandle{kModeRead, a.release()};
}

uint32_t GetZipEntry(ZipHandle* h, int index, ZipEntryInfo* info) {
  if (uint32_t rc = Check(h)) return rc;
  ZipArchive* a = h->archive;
  if (!info) return kZipBadArgument;
  // Index -1 asks for the archive itself: the entry count comes back in info->index.
  if (index == -1) {
    *info = ZipEntryInfo{};
    info->index = static_cast<int32_t>(a->count);
    return kZipOk;
  }
  if (index < -1 || static_cast<uint32_t>(index) >= a->count) return kZipBadArgument;
  CloseMemEntry(a);
  return FillInfo(a, index, info);
}

uint32_t FindZipEntry(ZipHandle* h, const wchar_t* name, int* index, ZipEntryInfo* info) {
  auto not_found = [&](uint32_t rc) {
    if (index) *index = -1;
    if (info) {
      *info = ZipEntryInfo{};
      info->index = -1;
    }
    return rc;
  };
  if (uint32_t rc = Check(h)) return not_found(rc);
  if (!name) return not_found(kZipBadArgument);
  ZipArchive* a = h->archive;
  std::string wanted = qv::WideToAnsi(name);
  if (wanted.size() >= 256) return not_found(kZipNotFound);

  // The search moves the cursor; these values let a fruitless one put it back.
  const int saved_index = a->cur_index;
  const uint64_t saved_pos = a->cur_pos;
  // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
  auto lower = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
  };
  std::string stored;
  bool ok = GoToFirst(a);
  while (ok) {
    if (a->cur.name_len == wanted.size() && ReadCurrentName(a, &stored)) {
      bool same = true;
      for (size_t i = 0; i < wanted.size() && same; ++i)
        same = lower(static_cast<unsigned char>(stored[i])) == lower(static_cast<unsigned char>(wanted[i]));
      if (same) {
        int found = a->cur_index;
        // Only a hit drops an unfinished memory read. A miss leaves it running, which works
        // because an open entry keeps its own source position.
        CloseMemEntry(a);
        ZipEntryInfo tmp;
        uint32_t rc = FillInfo(a, found, &tmp);
        if (rc) return not_found(rc);
        if (index) *index = found;
        if (info) *info = tmp;
        return kZipOk;
      }
    }
    ok = GoToNext(a);
  }
  // cur was overwritten by the walk, so the old header has to be decoded again before index and
  // position are put back.
  if (saved_index >= 0 && DecodeCentral(a, saved_pos)) {
    a->cur_index = saved_index;
    a->cur_pos = saved_pos;
  }
  return not_found(kZipNotFound);
}

uint32_t ExtractZipEntry(ZipHandle* h, int index, void* target, size_t length, int kind) {
  if (uint32_t rc = Check(h)) return rc;
  ZipArchive* a = h->archive;
  switch (kind) {
    case kZipTargetHandle:
    case kZipTargetFile:
      if (index < 0 || static_cast<uint32_t>(index) >= a->count) return kZipBadArgument;
      return ExtractToFileOrHandle(a, index, target, kind);
    case kZipTargetMemory:
      if (!target && length) return kZipBadArgument;
      return ExtractToMemory(a, index, target, length);
    default:
      return kZipBadArgument;
  }
}

uint32_t CloseZipArchive(ZipHandle* h) {
  if (uint32_t rc = Check(h)) return rc;
  // Also closes the descriptor the archive owns and frees an open entry; a handle passed in by the
  // caller stays open.
  delete h->archive;
  delete h;
  return kZipOk;
}

uint32_t ExtractZipEntryToString(ZipHandle* h, int index, std::string* out) {
  if (!out) return kZipBadArgument;
  out->clear();
  ZipEntryInfo info;
  if (uint32_t rc = GetZipEntry(h, index, &info)) return rc;
  // Index -1 passes GetZipEntry as a question for the count, so it has to be refused here.
  if (index < 0) return kZipBadArgument;
  if (info.uncompressed_size > kZipMaxEntrySize) return kZipTooLarge;
  // One byte more than needed: a buffer filled to the brim would yield kZipMoreData. A 5-byte
  // entry read into 6 bytes ends with kZipOk and has its checksum compared.
  out->assign(static_cast<size_t>(info.uncompressed_size) + 1, '\0');
  uint32_t rc = ExtractZipEntry(h, index, out->data(), out->size(), kZipTargetMemory);
  // An empty entry produces nothing, which counts as success here.
  if (rc == kZipNothingProduced && info.uncompressed_size == 0) rc = kZipOk;
  out->resize(rc == kZipOk ? info.uncompressed_size : 0);
  return rc;
}

uint32_t ExtractZipArchive(ZipHandle* h, const std::wstring& folder) {
  if (uint32_t rc = Check(h)) return rc;
  ZipArchive* a = h->archive;
  CloseMemEntry(a);
  std::string base = qv::WideToUtf8(folder);
  if (base.empty()) base = a->root;
  if (base.back() != '/') base.push_back('/');

  // Check every name before anything is written.
  std::vector<std::string> names(a->count);
  for (uint32_t i = 0; i < a->count; ++i) {
    ZipEntryInfo info;
    if (uint32_t rc = FillInfo(a, static_cast<int>(i), &info)) return rc;
    std::string raw;
    if (!ReadCurrentName(a, &raw)) return kZipBadHeader;
    std::string utf8 = qv::AnsiToUtf8(raw);
    // Tested before and after conversion, since the converted text is what becomes the path.
    if (!IsSafeRelativeName(raw) || !IsSafeRelativeName(utf8)) return kZipUnsafeName;
    if (info.uncompressed_size > kZipMaxEntrySize) return kZipTooLarge;
    names[i] = Slashes(utf8);
  }
  ::mkdir(base.c_str(), 0777);
  for (uint32_t i = 0; i < a->count; ++i) {
    ZipEntryInfo info;
    // Called again for its effect on the cursor: ExtractToPath writes the current entry, and the
    // first loop left the cursor on the last one.
    if (uint32_t rc = FillInfo(a, static_cast<int>(i), &info)) return rc;
    const std::string& rel = names[i];
    // Some entries show that they are folders by a trailing slash alone. rel is never empty here,
    // as empty names were refused above.
    if ((info.attributes & kZipAttrDirectory) || rel.back() == '/') {
      CreateFolders(base, rel);
      continue;
    }
    size_t slash = rel.rfind('/');
    // Archives need not list their folders, so the parents are made for each file.
    if (slash != std::string::npos) CreateFolders(base, rel.substr(0, slash));
    // The first failure ends the run; files already extracted remain.
    if (uint32_t rc = ExtractToPath(a, info, base + rel)) return rc;
  }
  return kZipOk;
}
