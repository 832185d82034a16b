#include "app/entry/launcher_info.h"

#include <cstddef>

#include "launcher/entry_abi.h"
#include "platform/base/client_data_folder.h"
#include "platform/base/textconv.h"
#include "platform/base/user_folders.h"

namespace {
std::filesystem::path g_launcherFolder;
}  // namespace

void SetLauncherInstance(const void* launcherInstance) {
  g_launcherFolder.clear();
  const auto* li = static_cast<const QvLauncherInstance*>(launcherInstance);
  // An older launcher's block may end before the folder.
  if (!li || li->size < offsetof(QvLauncherInstance, programFolder) + sizeof li->programFolder || !li->programFolder)
    return;
  g_launcherFolder = qv::WideToUtf8(li->programFolder);
}

std::filesystem::path LauncherFolder() {
  return g_launcherFolder;
}

std::filesystem::path GetClientDataFolder() {
  std::filesystem::path data;
  if (!qv::PrepareClientDataFolder(LauncherFolder(), std::filesystem::path(qv::LocalDataFolder()), data)) return {};
  return data;
}
