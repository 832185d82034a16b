#pragma once
// Where the client's versions and caches live. The launcher and the library both
// compile this file: when they disagreed, a version the library prepared would never
// be found by the launcher.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qv {

// The launcher's folder when cache/, cache/preload/ and cache/temp/ can be made there
// and cache/temp/.data written; else "<localData>/Quorvane" (which must already exist)
// with the same three folders. False when neither can be prepared. An empty or
// relative folder never qualifies.
bool PrepareClientDataFolder(const std::filesystem::path& launcherFolder, const std::filesystem::path& localData,
                             std::filesystem::path& dataFolder);

// The number of a version folder name: exactly 10 decimal digits. A number beyond
// 32 bits counts as 4294967295. Anything else is no version folder.
std::optional<uint32_t> ParseVersionFolderName(const std::string& name);
// The name of a version's folder: the number zero-padded to 10 digits.
std::string VersionFolderName(uint32_t version);
// Versions the launcher ever loads: 1 to 4294967294.
inline bool IsLoadableVersion(uint32_t version) {
  return version != 0 && version != 4294967295u;
}

}  // namespace qv
