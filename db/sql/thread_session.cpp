#include "db/sql/thread_session.h"

#include "db/soci/db_error.h"

namespace {
thread_local soci::session* tThreadSession = nullptr;
}

soci::session* CreateDbConnection() {
  if (!tThreadSession) db::ThrowDbError(db::kErrNotConnected, "can't create db connection");
  return tThreadSession;
}

void SetThreadDbSession(soci::session* session) { tThreadSession = session; }
