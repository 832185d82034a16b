#pragma once
// What the library knows of the launcher that called its entry.
#include <filesystem>

// Kept by the entry for the length of the call; null (a run without the launcher,
// as in tests) forgets it.
void SetLauncherInstance(const void* launcherInstance);
// The launcher's folder; empty when the entry was not called by the launcher.
std::filesystem::path LauncherFolder();
