#pragma once
// Rebuilds a file from an old file and a "BSDIFF40" patch whose control, diff
// and extra blocks are stored uncompressed.
#include <string>
#include <string_view>

// True when the new file was written completely. On any failure nothing is
// left at new_path (an existing file there stays as it was).
bool ApplyBsdiffPatch(const std::wstring& new_path, const std::wstring& patch_path,
                      const std::wstring& old_path);

// The same over bytes in memory; `out` receives the new file. A patch for an
// empty new file fails, as writing nothing never counts as written.
bool ApplyBsdiffPatchBytes(std::string_view old_data, std::string_view patch, std::string* out);
