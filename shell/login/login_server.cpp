#include "shell/login/login_server.h"

#include <atomic>
#include <stdexcept>

#include "app/entry/startup_services.h"
#include "db/dti/dti_connection_string.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/system_log.h"
#include "db/sql/row_cells.h"
#include "shell/login/user_rights.h"
#include "widgets/layouts/cache_items.h"

namespace BasicTools {

namespace {

// GroupID is read as text: the rights statements take the group list as a text.
const char kLoadUserSql[] =
    "SELECT Uid AS UID, UserName, RoleID, CAST(GroupID AS CHAR) AS GroupID, bDispayTel FROM g_sys_userlist "
    "WHERE UserName=:UserName";

void NoRegionSync() {}
std::atomic<RegionSyncFn> g_regionSync{&NoRegionSync};
// UI thread only: who the last LoginServer logged in.
std::wstring g_loginUser;
std::wstring g_loginAccount;

// The client raises some codes itself (parsing, transport, redirect limits, a server
// that fails the signature check); their texts are no server reply.
bool IsClientCode(int code) {
  return code == 3 || code == 5 || code == 20 || (code >= 21 && code <= 41);
}

json::value ReplyOf(const std::string& message, bool* isMap) {
  bool ok = false;
  json::value v = json::value::parse_json(message, &ok);
  *isMap = ok && v.is_map();
  if (*isMap) return v;
  json::value m = json::value::make_map();
  m.set_item("message", json::value(qv::Utf8ToWide(message)));
  return m;
}

}  // namespace

LoginResult LoginServer(const std::wstring& host, int port, const std::wstring& account,
                        const std::wstring& user, const std::wstring& password, json::value* reply) {
  if (reply) *reply = json::value::make_map();
  g_loginUser = user;
  g_loginAccount = account;
  std::string text = soci::dti::BuildConnectionText(qv::WideToUtf8(account), GetFileVersionText(""),
                                                    qv::WideToUtf8(host), port, qv::WideToUtf8(user),
                                                    qv::WideToUtf8(password));
  try {
    ConnectServerDb(text);
  } catch (const soci::soci_error& e) {
    int code = db::ErrorCode(e);
    bool isMap = false;
    json::value r = ReplyOf(db::ErrorMessage(e), &isMap);
    // The verification runs on this very connection.
    if (code == kLoginPhoneVerification) {
      if (reply) *reply = r;
      return code;
    }
    CloseDbConnection();
    // 6 and 7 are also the client's own codes (a session already open, a server
    // that fails the signature check): only a real version reply may lead to the
    // update. A failure without a code must never read as success either.
    bool versionReply = code == kLoginClientTooOld || code == kLoginVersionDiffers;
    if ((versionReply && !isMap) || code == kLoginOk) return kLoginSessionFailed;
    if (reply && !IsClientCode(code)) *reply = r;
    return code;
  }
  if (!InitLoginSession()) {
    CloseDbConnection();
    return kLoginSessionFailed;
  }
  return kLoginOk;
}

bool InitLoginSession() {
  try {
    bool found = false;
    ForEachServerRow(
        kLoadUserSql,
        [&](const soci::row& r) {
          CurrentUserRecord u;
          u.UID = static_cast<int>(db::CellInt(r, db::ColumnIndex(r, "UID"), -1));
          u.UserName = qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "UserName")));
          u.RoleID = static_cast<int>(db::CellInt(r, db::ColumnIndex(r, "RoleID")));
          u.GroupIds = qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "GroupID")));
          u.bDispayTel = db::CellInt(r, db::ColumnIndex(r, "bDispayTel")) != 0;
          found = u.UID != -1;
          if (found) SetCurrentUser(u);
          return false;
        },
        {db::SqlValue(g_loginUser)});
    // Logged in by the server but unknown to its user table: no one to work as.
    if (!found) throw std::runtime_error("no such user");
    SetLoginAccount(g_loginAccount);
    WriteSystemLog(L"登录", L"登录系统");
    LoadSessionSettings();
    g_regionSync.load()();
    // The windows read settings and choice lists once for the login from here on.
    htmlayout::RememberLoginReads(true);
    return true;
  } catch (const std::exception&) {
    // Nothing of a half set-up session may stay behind.
    ResetLoginState();
    return false;
  }
}

RegionSyncFn SetRegionSyncHook(RegionSyncFn fn) {
  return g_regionSync.exchange(fn ? fn : &NoRegionSync);
}

}  // namespace BasicTools
