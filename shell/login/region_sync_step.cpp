// The session set-up copies the region tables through its hook; the copy itself
// lives with the local configuration file in db/.
#include "app/entry/startup_steps.h"
#include "db/localconfig/region_sync.h"
#include "shell/login/login_server.h"

namespace {

void InstallRegionSync() { BasicTools::SetRegionSyncHook(&SyncRegionTables); }

}  // namespace

QV_STARTUP_STEP(qv::kStartupLoginHooks, "region tables at login", &InstallRegionSync);
