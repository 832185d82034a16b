#pragma once
// Signing with the TEST file-signing key (tests/data/launcher/test_signing_key.txt).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace launchertest {

// `data` followed by its signature block (signature, 4-byte little-endian length).
std::string SignBytes(const std::string& data);
// Writes SignBytes(data) to `file`.
void WriteSigned(const std::filesystem::path& file, const std::string& data);
// A client update package of these (name, body) entries, in this order.
std::string UpdatePackage(const std::vector<std::pair<std::string, std::string>>& entries);
// The usual package: the library and the display module, each signed.
std::string SignedUpdate(const std::string& library, const std::string& module);
// Makes the test key the one VerifyFileSignature checks against in this process.
void UseTestKey();
// True when the program was built with the test key as its file-signing key.
bool BuildKeyIsTestKey();

}  // namespace launchertest
