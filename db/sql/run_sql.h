#pragma once
// SOCI expression starters by catalog key or SQL text, completed by the caller with
// SOCI's into/use bindings:
//   RunSql(s, "select CfgValue from g_cfg_sys where CfgKey='version_location'"), soci::into(v);
// Heavy (SOCI headers): include from .cpp files only.
#include <string>
#include <string_view>

#include "db/soci/soci_adapter.h"

// A statement that runs once when the full expression ends.
soci::details::once_temp_type RunSql(soci::session& session, std::string_view keyOrSql);
// A preparation to turn into a soci::statement or soci::rowset.
soci::details::prepare_temp_type PrepareSql(soci::session& session, std::string_view keyOrSql);
inline soci::details::prepare_temp_type PrepareSqlStr(soci::session& session, const std::string& keyOrSql) {
  return PrepareSql(session, keyOrSql);
}
