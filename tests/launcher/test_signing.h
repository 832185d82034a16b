#pragma once
// Signing with the TEST file-signing key (tests/data/launcher/test_signing_key.txt).
#include <filesystem>
#include <string>

namespace launchertest {

// `data` followed by its signature block (signature, 4-byte little-endian length).
std::string SignBytes(const std::string& data);
// Writes SignBytes(data) to `file`.
void WriteSigned(const std::filesystem::path& file, const std::string& data);
// Makes the test key the one VerifyFileSignature checks against in this process.
void UseTestKey();
// True when the program was built with the test key as its file-signing key.
bool BuildKeyIsTestKey();

}  // namespace launchertest
