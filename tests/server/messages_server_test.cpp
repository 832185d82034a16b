// Announcements written through the message procedure of the server schema and
// read back through the message window's statement, on the private MariaDB.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "support/test_db.h"
#include "services/basic_tools/current_user.h"
#include "db/sql/row_cells.h"
#include "services/message_utils/message_utils.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"

namespace {

TEST(MessagesOnServer, AWrittenAnnouncementReachesItsReceiversOnly) {
  // These settings are process-wide, which is why the test ends by putting default ones back.
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DevLoginSettings settings;
  settings.target = qvtest::TestDb();
  settings.account = "demo";
  qvtest::DtiPeer peer(qvtest::DevServerOptions(settings));
  // Declared after the peer and so destroyed before it: the session closes while its server still
  // exists.
  soci::session s;
  soci::dti::OpenSession(s, peer.Parameters("account=demo pass='demo-admin'", "admin"));
  // WriteAnnouncement takes no session, so the one to use is set for the thread.
  SetThreadDbSession(&s);
  CurrentUserRecord admin;
  admin.UID = 1;
  BasicTools::SetCurrentUser(admin);

  const std::wstring title = L"服务器测试公告";
  json::value toAll = MessageUtils::WriteAnnouncement(title, L"全员可见", 300, 0, false);
  json::value toOne = MessageUtils::WriteAnnouncement(title, L"只给用户 2", 301, 2, false);
  // The default of -1 makes an answer without a code fail instead of passing as 0.
  EXPECT_EQ(toAll.get_item("code").get(-1), 0);
  EXPECT_EQ(toOne.get_item("code").get(-1), 0);

  // Filters by title, since the statement may return other messages of the user as well.
  auto bodiesFor = [&](int uid) {
    std::vector<std::string> bodies;
    ForEachRow("msg_common_user_system_msg_all", s,
               [&](const soci::row& r) {
                 if (db::CellText(r, 2) == "服务器测试公告") bodies.push_back(db::CellText(r, 3));
                 return true;
               },
               {uid});
    return bodies;
  };
  // User 2 gets both texts, the later one first; user 3 gets just the one sent to everybody.
  EXPECT_EQ(bodiesFor(2), (std::vector<std::string>{"只给用户 2", "全员可见"}));
  EXPECT_EQ(bodiesFor(3), (std::vector<std::string>{"全员可见"}));

  ExecuteWithValues(s, "DELETE FROM g_msg_list WHERE MsgTitle=?", {"服务器测试公告"});
  // The thread must let go of the session before s leaves scope, or it would keep a dangling
  // pointer.
  SetThreadDbSession(nullptr);
  BasicTools::ResetLoginState();
  soci::dti::SetSettings(soci::dti::Settings());
}

}  // namespace
