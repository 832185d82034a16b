// The session set-up copies the region tables through its hook; the copy itself
// lives with the local configuration file in db/.
#include <soci/sqlite3/soci-sqlite3.h>

#include "app/entry/startup_steps.h"
#include "db/localconfig/local_config.h"
#include "db/localconfig/region_sync.h"
#include "shell/login/login_flow.h"
#include "shell/login/login_server.h"

namespace {

// UI thread only, as the login.
std::wstring g_localSaveFailure;

void InstallRegionSync() { BasicTools::SetRegionSyncHook(&SyncRegionsKeepingLogin); }

}  // namespace

void SyncRegionsKeepingLogin() {
  g_localSaveFailure.clear();
  try {
    SyncRegionTables();
  } catch (const soci::sqlite3_soci_error& e) {
    // Only the local file failed; a server failure still ends the login.
    g_localSaveFailure = LocalWriteFailureText(e);
  }
}

std::wstring TakeLocalSaveFailure() {
  std::wstring text;
  text.swap(g_localSaveFailure);
  return text;
}

QV_STARTUP_STEP(qv::kStartupLoginHooks, "region tables at login", &InstallRegionSync);
