/*
 * Rebuilds a new file from an old one and a patch that starts with "BSDIFF40". After the header
 * come a control, a diff and an extra block, read as they stand without decompression.
 * ApplyBsdiffPatch loads both files, lets ApplyBsdiffPatchBytes build the result in memory and
 * only then writes it, so a refused patch changes nothing on disk. Failures are reported as false,
 * without a reason.
 */
#include "db/support/bspatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/base/textconv.h"

namespace {

// The 8-byte magic and three 8-byte numbers: control length, diff length, new size.
constexpr size_t kHeaderSize = 32;
constexpr int64_t kMaxValue = 0x7FFFFFFF;  // lengths and moves fit 31 bits

// An 8-byte sign-magnitude number. The whole magnitude is read so a value
// beyond 31 bits is refused instead of being cut to its low bytes.
bool ReadNumber(const unsigned char* p, int64_t* v) {
  uint64_t mag = 0;
  // Least significant byte first, with the sign in the top bit of the last byte: 05 00 00 00 00 00
  // 00 80 is -5.
  for (int i = 6; i >= 0; --i) mag = (mag << 8) | p[i];
  mag |= static_cast<uint64_t>(p[7] & 0x7F) << 56;
  if (mag > static_cast<uint64_t>(kMaxValue)) return false;
  *v = (p[7] & 0x80) ? -static_cast<int64_t>(mag) : static_cast<int64_t>(mag);
  return true;
}

// A reader bounded to one block of the patch.
struct Block {
  // A failed Take moves nothing; taking 0 bytes succeeds even at the end.
  const unsigned char* p;
  size_t left;
  bool Take(size_t n, const unsigned char** out) {
    if (n > left) return false;
    *out = p;
    p += n;
    left -= n;
    return true;
  }
};

bool ReadWholeFile(const std::string& path, std::string* out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  out->clear();
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < out->size()) {
      ssize_t r = ::read(fd, out->data() + done, out->size() - done);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      done += static_cast<size_t>(r);
    }
    // A file that shrank after fstat ends the loop early and counts as a failure.
    ok = done == out->size();
  }
  ::close(fd);
  return ok;
}

// Writes next to the target and renames over it, so the target is either
// the complete new file or untouched.
bool WriteFileAtomically(const std::string& path, const std::string& data) {
  // The process id keeps processes apart, the counter the threads and calls within one.
  static std::atomic<unsigned> counter{0};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = path + ".part" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL refuses a name that already exists; only that case is tried again with the next
    // counter value.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < data.size()) {
    ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0)
      ok = false;
    else
      done += static_cast<size_t>(w);
  }
  // close can report a write error that write did not, so it is checked before the rename.
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

bool ApplyBsdiffPatchBytes(std::string_view old_data, std::string_view patch, std::string* out) {
  if (!out) return false;
  // Stays empty on every failure below. Neither input may be a view of *out, since it is cleared
  // before they are read.
  out->clear();
  if (patch.size() < kHeaderSize || std::memcmp(patch.data(), "BSDIFF40", 8) != 0) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(patch.data());
  int64_t ctrl_len, diff_len, new_len;
  if (!ReadNumber(bytes + 8, &ctrl_len) || !ReadNumber(bytes + 16, &diff_len) ||
      !ReadNumber(bytes + 24, &new_len))
    return false;
  if (ctrl_len < 0 || diff_len < 0 || new_len < 0) return false;
  if (new_len == 0) return false;  // writing nothing never counts as a rebuilt file
  const size_t body = patch.size() - kHeaderSize;
  // The order matters: body - ctrl_len cannot wrap once ctrl_len is known to fit.
  if (static_cast<uint64_t>(ctrl_len) > body || static_cast<uint64_t>(diff_len) > body - ctrl_len)
    return false;
  Block ctrl{bytes + kHeaderSize, static_cast<size_t>(ctrl_len)};
  Block diff{ctrl.p + ctrl_len, static_cast<size_t>(diff_len)};
  Block extra{diff.p + diff_len, body - ctrl_len - diff_len};
  // Every new byte comes from the diff or the extra block.
  if (static_cast<uint64_t>(new_len) > diff.left + extra.left) return false;
  if (old_data.empty()) return false;

  // The size is already bounded by the bytes the patch holds, so a false header cannot ask for a
  // huge buffer.
  std::string result(static_cast<size_t>(new_len), '\0');
  const auto* old_bytes = reinterpret_cast<const unsigned char*>(old_data.data());
  const int64_t old_len = static_cast<int64_t>(old_data.size());
  // p is the position in the new data, o the one in the old; o may go below 0 or past the end.
  int64_t p = 0, o = 0;
  while (p < new_len) {
    const unsigned char* t;
    int64_t x, y, z;
    // Each step is x bytes of diff, y bytes of extra and a move z in the old data. With x = 4, y =
    // 2, z = -3 from the start, p becomes 6 and o becomes 1. A step with x = y = 0 still uses up
    // 24 control bytes, so the loop ends.
    if (!ctrl.Take(24, &t) || !ReadNumber(t, &x) || !ReadNumber(t + 8, &y) || !ReadNumber(t + 16, &z))
      return false;
    if (x < 0 || y < 0 || p + x > new_len) return false;
    const unsigned char* d;
    if (!diff.Take(static_cast<size_t>(x), &d)) return false;
    for (int64_t i = 0; i < x; ++i) {
      unsigned char b = d[i];
      // Adds modulo 256: diff 0xFF on old 0x41 gives 0x40. Outside the old data the diff byte is
      // taken unchanged.
      if (o + i >= 0 && o + i < old_len) b = static_cast<unsigned char>(b + old_bytes[o + i]);
      result[static_cast<size_t>(p + i)] = static_cast<char>(b);
    }
    p += x;
    o += x;
    // Checked again because p has moved by x since the first test.
    if (p + y > new_len) return false;
    const unsigned char* e;
    if (!extra.Take(static_cast<size_t>(y), &e)) return false;
    if (y) std::memcpy(result.data() + p, e, static_cast<size_t>(y));
    p += y;
    o += z;
  }
  *out = std::move(result);
  return true;
}

bool ApplyBsdiffPatch(const std::wstring& new_path, const std::wstring& patch_path,
                      const std::wstring& old_path) {
  std::string patch, old_data, result;
  // Both inputs are fully in memory before anything is written, so new_path may be the same as
  // old_path.
  if (!ReadWholeFile(qv::WideToUtf8(patch_path), &patch)) return false;
  if (!ReadWholeFile(qv::WideToUtf8(old_path), &old_data)) return false;
  if (!ApplyBsdiffPatchBytes(old_data, patch, &result)) return false;
  return WriteFileAtomically(qv::WideToUtf8(new_path), result);
}
