#pragma once
// What the library knows of the launcher that called its entry.
#include <filesystem>

// Kept by the entry for the length of the call; null (a run without the launcher,
// as in tests) forgets it.
void SetLauncherInstance(const void* launcherInstance);
// The launcher's folder; empty when the entry was not called by the launcher.
std::filesystem::path LauncherFolder();

// The client data folder, by the launcher's own rule: the launcher's folder when its
// cache folders can be written there, else "Quorvane" under the local application
// data. Empty when neither can be prepared.
std::filesystem::path GetClientDataFolder();
