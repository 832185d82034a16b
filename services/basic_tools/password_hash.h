#pragma once
// Salted password hashes kept in place of a password:
// "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>" (PBKDF2-HMAC-SHA256).
#include <string>

namespace BasicTools {

inline constexpr char kPasswordHashPrefix[] = "pbkdf2_sha256$";
inline constexpr int kPasswordHashIterations = 10000;

// A hash of the text with a fresh random salt; empty when no random salt could be had.
std::string MakePasswordHash(const std::string& password, int iterations = kPasswordHashIterations);
// Whether the value has the hash's prefix (its rest may still be malformed).
bool IsPasswordHash(const std::string& stored);
// Whether the typed text hashes to the stored hash; a malformed value never matches.
bool CheckPasswordHash(const std::string& typed, const std::string& stored);
// Equality that takes the same time whatever the texts hold.
bool SameSecretText(const std::string& a, const std::string& b);

}  // namespace BasicTools
