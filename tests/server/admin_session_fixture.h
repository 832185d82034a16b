#pragma once
// A session of the demo account's admin on the private MariaDB through the
// developer's server, bound to the test thread as a window's would be: the
// fixture of service and window tests that read the database afterwards.
#include <memory>
#include <string>
#include <vector>

#include "app/core/thread_timers.h"
#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/worker_sessions.h"
#include "support/test_db.h"
#include "services/basic_tools/current_user.h"
#include "services/field_transform/map_value.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "tests/app/app_fixture.h"

namespace qvtest {

class AdminOnServer : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    InitThreadTimers();
    soci::dti::SetSettings(DtiTestSettings());
    DevLoginSettings settings;
    settings.target = TestDb();
    settings.account = "demo";
    peer_ = std::make_unique<DtiPeer>(DevServerOptions(settings));
    soci::dti::OpenSession(s_, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    // As the program's server sessions: result column names in upper case.
    s_.uppercase_column_names(true);
    LetWorkersConnect(peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
  }
  void TearDown() override {
    SetThreadDbSession(nullptr);
    SetWorkerConnectStringForTest("");
    s_.close();
    peer_.reset();
    BasicTools::ResetLoginState();
    FieldTransform::ClearMapValues();
    soci::dti::SetSettings(soci::dti::Settings());
    AppTest::TearDown();
    ReleaseThreadTimers();
  }
  // Logs the session in again as another demo user, as that user's own login would:
  // the server's session user (@cur_user_id) and the client's current user are that user.
  void LogInAs(const std::string& user, const std::string& password, int uid) {
    SetThreadDbSession(nullptr);
    s_.close();
    soci::dti::OpenSession(s_, peer_->Parameters("account=demo pass='" + password + "'", user));
    s_.uppercase_column_names(true);
    LetWorkersConnect(peer_->Parameters("account=demo pass='" + password + "'", user));
    CurrentUserRecord u;
    u.UID = uid;
    u.UserName = std::wstring(user.begin(), user.end());
    BasicTools::SetCurrentUser(u);
  }
  // Threads of their own (an import's run under the progress window) open their
  // sessions on this developer's server as the admin; the test thread keeps s_.
  void ServeWorkerSessions() { LetWorkersConnect(peer_->Parameters("account=demo pass='demo-admin'", "admin")); }
  // As a login does, the connection text is kept for worker threads (an export's, a
  // progress window's), which open sessions of their own as that user; the test thread
  // works on s_.
  void LetWorkersConnect(const std::string& parameters) {
    SetWorkerConnectStringForTest("dti://" + parameters);
    SetThreadDbSession(&s_);
  }
  // The first cell of each row, as text.
  std::vector<std::string> Column(const std::string& sql, const db::SqlValues& values = {}) {
    std::vector<std::string> out;
    ForEachRow(sql, s_, [&](const soci::row& r) { return out.push_back(db::CellText(r, 0)), true; }, values);
    return out;
  }

  soci::session s_;
  // The developer's server: what the client sent is in its connections.
  std::unique_ptr<DtiPeer> peer_;
};

}  // namespace qvtest
