#pragma once
// Signing with the launcher tests' own RSA key (tests/data/launcher/test_signing_key.txt).
#include <filesystem>
#include <string>

namespace launchertest {

// `data` followed by its signature block (signature, 4-byte little-endian length).
std::string SignBytes(const std::string& data);
// Writes SignBytes(data) to `file`.
void WriteSigned(const std::filesystem::path& file, const std::string& data);
// The public half as big-endian bytes.
std::string TestModulus();
uint32_t TestExponent();
// A check of the signed-file format against the test key.
bool VerifyWithTestKey(const std::filesystem::path& file);

}  // namespace launchertest
