#pragma once
// Checks that data or a file carries a valid signature by the file-signing key.
//
// Signed file: the data, then the signature (big-endian bytes of the RSA value),
// then the signature's length L as 4 bytes little-endian. A signed file may be
// signed again (the outer signature covers the inner block); only the outermost
// signature is checked. The signature verifies when signature^e mod n, as a
// number, equals the SHA-1 digest of the data (raw RSA, no padding scheme).
//
// The key is a build setting (CMake cache variables QV_FILE_SIGNING_MODULUS,
// hex, and QV_FILE_SIGNING_EXPONENT, see db/support/signing_key.cmake); the
// library and the launcher compile this file with the same definitions.
// Depends only on sha1, bigint and the standard library.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "db/support/bigint.h"

struct FileSigningKey {
  BigInt modulus;
  BigInt exponent;
};

// The key in force: the build's key unless SetFileSigningKey replaced it.
FileSigningKey GetFileSigningKey();
// Replaces the key for this process (big-endian modulus bytes). A modulus below 2
// or an exponent of 0 is refused: false, and the key stays as it was.
bool SetFileSigningKey(const uint8_t* modulus, size_t modulusLength, uint32_t exponent);
// Back to the build's key.
void ResetFileSigningKey();

// True when the build trusts the TEST file-signing key, whose private half anyone
// can rebuild from the test fixtures' script.
bool BuiltWithTestSigningKey();
// The line WarnIfTestSigningKey writes.
extern const char kTestSigningKeyWarning[];
// Writes kTestSigningKeyWarning to stderr when BuiltWithTestSigningKey(); the
// launcher and the update call it every time they start.
void WarnIfTestSigningKey();

// True when the signature verifies over the data with the key in force.
bool VerifySignatureBytes(const uint8_t* signature, size_t signatureLength, const uint8_t* data,
                          size_t dataLength);
// True when the file is a signed file whose outermost signature verifies over
// the bytes before it. Every problem (missing or unreadable file, not a regular
// file, too short, length field out of range, wrong digest) gives false; never
// throws.
bool VerifyFileSignature(const std::filesystem::path& path) noexcept;
