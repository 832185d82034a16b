#pragma once
// MD5 (RFC 1321): session keys, password digests, layout keys, signed uploads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct Md5Context {
  uint32_t state[4];
  uint32_t count[2];  // bits hashed so far, low word first
  uint8_t buffer[64];
};

void Md5Init(Md5Context& ctx);
void Md5Update(Md5Context& ctx, const void* data, size_t length);
// Writes the digest; the context is spent afterwards (its first state word is cleared).
void Md5Final(uint8_t digest[16], Md5Context& ctx);
// 32 lower-case hexadecimal digits, no terminator.
void Md5DigestToHex(char out[32], const uint8_t digest[16]);
// MD5 of the bytes as 32 lower-case hexadecimal digits and a NUL.
void ComputeMd5Hex(char out[33], const void* data, size_t length);
// MD5 of the text's UTF-16LE code units (two bytes each, no terminator) as 32
// lower-case hexadecimal digits: the digest of names in stored keys, which must not
// depend on wchar_t's width here.
std::string Utf16Md5Hex(std::wstring_view text);
