/*
 * Checks RSA signatures over SHA-1 digests, for data in memory and for files that carry their
 * signature at the end. Both ways reduce the data to a digest and end in VerifyDigest, which takes
 * a copy of the key in force. That key lives in one mutex-guarded store, starts from the build's
 * definitions, and can be replaced or reset while the process runs. Failures come back as false,
 * without a reason.
 */
#include "db/support/signature.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <vector>

#include "db/support/sha1.h"

#if !defined(QV_FILE_SIGNING_MODULUS) || !defined(QV_FILE_SIGNING_EXPONENT) || !defined(QV_FILE_SIGNING_TEST_KEY)
#error "The file-signing key comes from the build (db/support/signing_key.cmake)"
#endif

const char kTestSigningKeyWarning[] =
    "警告: 本程序按测试密钥检查文件签名，该密钥的私钥人人可得：只供开发和测试使用，不可发布 "
    "(built with the TEST file-signing key)\n";

bool BuiltWithTestSigningKey() {
  return QV_FILE_SIGNING_TEST_KEY != 0;
}

void WarnIfTestSigningKey() {
  if (BuiltWithTestSigningKey()) std::fputs(kTestSigningKeyWarning, stderr);
}

namespace {

// A parse failure leaves the key empty, and an empty key verifies nothing.
FileSigningKey BuildKey() {
  const std::string_view hex = QV_FILE_SIGNING_MODULUS;
  // Rounds up, so an odd number of digits leaves the top half of the first byte zero.
  BigIntBytes bytes((hex.size() + 1) / 2, 0);
  for (size_t i = 0; i < hex.size(); ++i) {
    const char c = hex[hex.size() - 1 - i];
    unsigned v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      return {};
    // Digits are taken from the end: even i fills a low half, odd i a high half. For "abc", c and
    // b make the last byte 0xbc and a makes the first 0x0a.
    bytes[bytes.size() - 1 - i / 2] |= static_cast<uint8_t>(v << (4 * (i % 2)));
  }
  const uint32_t e = QV_FILE_SIGNING_EXPONENT;
  const uint8_t eb[4] = {uint8_t(e >> 24), uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e)};
  return {BigIntFromBytes(bytes.data(), bytes.size()), BigIntFromBytes(eb, 4)};
}

struct KeyStore {
  std::mutex mutex;
  FileSigningKey key = BuildKey();
};

// Built on first use, so code running during static initialisation may call it too.
KeyStore& Store() {
  static KeyStore store;
  return store;
}

// Rests on byte forms without leading zeros: more than one byte means a modulus of at least 256,
// and an exponent of zero has an empty form.
bool IsUsable(const FileSigningKey& key) {
  const BigIntBytes m = BigIntToBytes(key.modulus);
  return (m.size() > 1 || (m.size() == 1 && m[0] > 1)) && !BigIntToBytes(key.exponent).empty();
}

// The value must equal the digest as a number: its byte form is the digest
// without its leading zero bytes.
bool VerifyDigest(const uint8_t* signature, size_t signatureLength, const uint8_t digest[20]) {
  // A copy, so a key replaced by another thread meanwhile cannot mix one key's exponent with
  // another's modulus.
  const FileSigningKey key = GetFileSigningKey();
  if (!IsUsable(key)) return false;
  const BigInt s = BigIntFromBytes(signature, signatureLength);
  const BigInt v = BigIntModExp(s, key.exponent, key.modulus);
  uint8_t bytes[20];
  const size_t len = BigIntToBytesCapped(v, sizeof bytes, bytes);
  // Must come before bytes is read and before 20 - len, which would wrap.
  if (len > 20) return false;
  // A 19-byte value gives skip 1: digest[0] must be zero, and bytes[0] is compared with digest[1].
  const size_t skip = 20 - len;
  for (size_t i = 0; i < skip; ++i)
    if (digest[i] != 0) return false;
  uint8_t diff = 0;
  for (size_t i = 0; i < len; ++i) diff |= bytes[i] ^ digest[skip + i];
  return diff == 0;
}

// Owns one descriptor and closes it on every way out of VerifyFile. Copies are forbidden because
// two owners would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Fills the whole buffer or fails; pread may return less than asked, so it loops.
bool ReadAt(int fd, void* buffer, size_t length, uint64_t offset) {
  uint8_t* p = static_cast<uint8_t*>(buffer);
  while (length > 0) {
    const ssize_t n = ::pread(fd, p, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // error, or the file shrank under us
    p += n;
    length -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

bool VerifyFile(const std::filesystem::path& path) {
  // Non-blocking open so a FIFO cannot stall the check; only regular files pass.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size <= 4) return false;

  uint8_t tail[4];
  if (!ReadAt(fd.get(), tail, 4, size - 4)) return false;
  // Held in 64 bits, so adding 4 to the largest length cannot wrap.
  const uint64_t sigLen =
      uint64_t{tail[0]} | uint64_t{tail[1]} << 8 | uint64_t{tail[2]} << 16 | uint64_t{tail[3]} << 24;
  // At least one data byte must remain. A 300-byte file with length 256 has 40 data bytes and its
  // signature at offset 40; length 296 would leave none and is refused.
  if (sigLen == 0 || sigLen + 4 >= size) return false;
  const uint64_t dataLen = size - sigLen - 4;

  BigIntBytes signature(sigLen);
  if (!ReadAt(fd.get(), signature.data(), sigLen, dataLen)) return false;

  Sha1Context ctx;
  Sha1Init(ctx);
  std::vector<uint8_t> chunk(1 << 16);
  // Hashing in 64 KiB pieces keeps memory use independent of the file size: 150000 bytes are read
  // as 65536, 65536 and 18928.
  for (uint64_t off = 0; off < dataLen;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), dataLen - off));
    if (!ReadAt(fd.get(), chunk.data(), n, off)) return false;
    Sha1Update(ctx, chunk.data(), n);
    off += n;
  }
  uint8_t digest[20];
  Sha1Final(ctx, digest);
  return VerifyDigest(signature.data(), signature.size(), digest);
}

}  // namespace

FileSigningKey GetFileSigningKey() {
  KeyStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.key;
}

bool SetFileSigningKey(const uint8_t* modulus, size_t modulusLength, uint32_t exponent) {
  const uint8_t eb[4] = {uint8_t(exponent >> 24), uint8_t(exponent >> 16), uint8_t(exponent >> 8),
                         uint8_t(exponent)};
  FileSigningKey key{BigIntFromBytes(modulus, modulus ? modulusLength : 0), BigIntFromBytes(eb, 4)};
  // Tested before the store is touched, so a refused key leaves the old one in force.
  if (!IsUsable(key)) return false;
  KeyStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.key = std::move(key);
  return true;
}

void ResetFileSigningKey() {
  FileSigningKey key = BuildKey();
  KeyStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.key = std::move(key);
}

bool VerifySignatureBytes(const uint8_t* signature, size_t signatureLength, const uint8_t* data,
                          size_t dataLength) {
  // A null pointer is accepted only with length zero; empty data is hashed like any other.
  if ((!signature && signatureLength) || (!data && dataLength)) return false;
  Sha1Context ctx;
  uint8_t digest[20];
  Sha1Init(ctx);
  Sha1Update(ctx, data, dataLength);
  Sha1Final(ctx, digest);
  return VerifyDigest(signature, signatureLength, digest);
}

bool VerifyFileSignature(const std::filesystem::path& path) noexcept {
  try {
    return VerifyFile(path);
  } catch (...) {  // e.g. no memory for an absurd signature length
    return false;
  }
}
