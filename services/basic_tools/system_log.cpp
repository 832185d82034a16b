/*
 * Adds a row to g_sys_systemlog for the current user; the quiet variant runs the raising one and
 * drops whatever it throws, so both share one statement and one login check.
 */
#include "services/basic_tools/system_log.h"

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/current_user.h"

namespace BasicTools {

void WriteSystemLogOrRaise(const std::wstring& module, const std::wstring& events) {
  int uid = GetCurrentUserId();
  // Returning here comes before any connection is requested.
  if (uid == -1) return;
  std::wstring m = module, e = events;
  RunSql(*CreateDbConnection(),
         "INSERT INTO g_sys_systemlog(CreateTime, Modual, Events, Uid)VALUES(NOW(), :Module, :Events, :uid)"),
      soci::use(m, "Module"), soci::use(e, "Events"), soci::use(uid, "uid");
}

void WriteSystemLog(const std::wstring& module, const std::wstring& events) {
  try {
    WriteSystemLogOrRaise(module, events);
  } catch (...) {
    // The log never stops the operation it records.
  }
}

}  // namespace BasicTools
