#include "shell/login/user_rights.h"

#include <map>
#include <mutex>

#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "db/sql/row_cells.h"

namespace BasicTools {

namespace {

using RightsTable = std::map<std::string, std::vector<RightRecord>>;

const char kRestrictedRightsSql[] = "SELECT DISTINCT WindowName, RightType, ElementName FROM g_sys_rightdetail ";
const char kGrantedRightsSql[] =
    "SELECT DISTINCT srd.WindowName, RightType, ElementName  FROM g_sys_right sr LEFT JOIN g_sys_rightdetail "
    "srd ON sr.RightID=srd.RightID  WHERE FIND_IN_SET(sr.GroupID, :UserGroup) AND KeyValue=1 and srd.WindowName "
    "IS NOT NULL";

struct RightsState {
  std::mutex mutex;
  bool restrictedLoaded = false;
  RightsTable restricted;
  bool grantedLoaded = false;
  std::wstring grantedFor;  // the group list the granted table belongs to
  RightsTable granted;
};

RightsState& State() {
  static RightsState s;
  return s;
}

RightsTable LoadTable(const char* sql, const db::SqlValues& values) {
  RightsTable table;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        RightRecord rec;
        rec.RightType = static_cast<int>(db::CellInt(r, 1, -1));
        rec.ElementName = qv::Utf8ToWide(db::CellText(r, 2));
        table[db::CellText(r, 0)].push_back(std::move(rec));
        return true;
      },
      values);
  return table;
}

void CopyWindow(const RightsTable& table, const char* windowName, std::vector<RightRecord>& out) {
  auto it = table.find(windowName ? windowName : "");
  if (it == table.end())
    out.clear();
  else
    out = it->second;
}

}  // namespace

std::wstring GetUserGroupIds() {
  return GetCurrentUser().GroupIds;
}

void GetRestrictedRights(std::vector<RightRecord>& rights, const char* windowName) {
  RightsState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.restrictedLoaded) return CopyWindow(s.restricted, windowName, rights);
  }
  // Loaded outside the lock: the server round trip must not block other readers,
  // and two first calls at once only load twice.
  RightsTable table = LoadTable(kRestrictedRightsSql, {});
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.restrictedLoaded) {
    s.restricted = std::move(table);
    s.restrictedLoaded = true;
  }
  CopyWindow(s.restricted, windowName, rights);
}

void GetGrantedRights(std::vector<RightRecord>& rights, const char* windowName, const std::wstring& groups) {
  RightsState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.grantedLoaded && s.grantedFor == groups) return CopyWindow(s.granted, windowName, rights);
  }
  // No group is granted anything; no need to ask the server.
  RightsTable table;
  if (!groups.empty()) table = LoadTable(kGrantedRightsSql, {db::SqlValue(groups)});
  std::lock_guard<std::mutex> lock(s.mutex);
  s.granted = std::move(table);
  s.grantedFor = groups;
  s.grantedLoaded = true;
  CopyWindow(s.granted, windowName, rights);
}

bool HasRight(const char* windowName, const std::wstring& element) {
  CurrentUserRecord user = GetCurrentUser();
  if (user.UID == -1) return false;
  const std::wstring& groups = user.GroupIds;
  if (groups == L"0") return true;
  std::vector<RightRecord> rights;
  GetRestrictedRights(rights, windowName);
  bool restricted = false;
  for (const RightRecord& r : rights) restricted = restricted || r.ElementName == element;
  if (!restricted) return true;
  GetGrantedRights(rights, windowName, groups);
  for (const RightRecord& r : rights)
    if (r.ElementName == element) return true;
  return false;
}

void ResetUserRights() {
  RightsState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.restrictedLoaded = false;
  s.restricted.clear();
  s.grantedLoaded = false;
  s.grantedFor.clear();
  s.granted.clear();
}

namespace {
const LoginStateReset g_resetRights(&ResetUserRights);
}

}  // namespace BasicTools
