#pragma once
// The login against the dti test peer on loopback: scripted login statuses, and a
// SQLite database behind the peer that holds the user and rights tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"
#include "db/sql/worker_sessions.h"
#include "services/basic_tools/current_user.h"
#include "shell/login/login_server.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"

namespace qvtest {

// The server's region tables as the login's region copy reads them, empty.
inline constexpr const char* kServerRegionTables = R"(
    create table province(SerialID INT, ProvinceID INT, ProvinceName VARCHAR(255), CountryID INT,
                          ProvinceType VARCHAR(255), ProvinceTypeNum INT, ShortName VARCHAR(255),
                          Spell VARCHAR(255), AreaID VARCHAR(255), PostCode VARCHAR(255), LEVEL INT);
    create table city(RecID INT, CityID INT, CityName VARCHAR(255), ProvinceID INT, CityType VARCHAR(255),
                      CityTypeNum INT, ShortName VARCHAR(255), Spell VARCHAR(255), AreaID VARCHAR(255),
                      PostCode VARCHAR(255), Level INT);
    create table district(RecID INT, DistrictID INT, DistrictName VARCHAR(255), CityID INT,
                          DistrictType VARCHAR(255), DistrictTypeNum INT, ShortName VARCHAR(255),
                          Spell VARCHAR(255), AreaID VARCHAR(255), PostCode VARCHAR(255), Level INT);
)";

class LoginPeer {
 public:
  LoginPeer() : restoreText_(ServerConnectString()) {
    soci::dti::SetSettings(DtiTestSettings());
    db.Exec(R"(
      create table g_sys_userlist(Uid INT, UserName VARCHAR(255), RoleID INT, GroupID INT, bDispayTel TINYINT,
                                  bBlockUp TINYINT);
      create table g_sys_right(RightID INTEGER PRIMARY KEY, GroupID INT, KeyValue VARCHAR(255));
      create table g_sys_rightdetail(RightID INT, ElementName VARCHAR(255), OrderPos INT, RightClass INT,
                                     RightName VARCHAR(255), RightType INT, Summary VARCHAR(255),
                                     WindowName VARCHAR(255));
      create table g_sys_systemlog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, Events VARCHAR(255),
                                   Modual VARCHAR(255), Uid INT);
      create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));
      insert into g_sys_userlist values(7, 'zhang', 2, 5, 1, 0);
      insert into g_sys_userlist values(8, 'li', 3, 3, 0, 0);
      insert into g_sys_userlist values(1, 'admin', 1, 0, 1, 0);
      insert into g_cfg_sys(CfgKey, CfgValue) values('trade_query_bshow_slow_alert', '1');
    )");
    Start({});
  }
  ~LoginPeer() {
    BasicTools::ResetLoginState();
    CloseDbConnection();
    // A login's text would outlive this peer: later cases of the same program would
    // open their worker sessions (an export's, an import's) on a port that is gone.
    RestoreServerConnectStringForTest(restoreText_);
    peer.reset();
    soci::dti::SetSettings(soci::dti::Settings());
  }

  // A fresh peer answering logins with these statuses in turn (the last repeats).
  void Start(std::vector<DtiReply> replies) {
    DtiPeer::Options o;
    o.login_replies = std::move(replies);
    o.on_request = db.Handler();
    peer = std::make_unique<DtiPeer>(o);
  }

  int Login(const std::wstring& user, const std::wstring& password = L"pw", const std::wstring& account = L"",
            json::value* reply = nullptr) {
    json::value r;
    return BasicTools::LoginServer(L"127.0.0.1", peer->port(), account, user, password, reply ? reply : &r);
  }

  // The statements a connection sent after its login.
  std::vector<std::string> Statements(size_t connection = 0) const {
    std::vector<std::string> out;
    const auto connections = peer->Connections();
    for (const DtiRequest& q : connections.at(connection).decoded) out.push_back(q.sql);
    return out;
  }

  DtiSqliteExecutor db;
  SqliteMySqlFunctions functions{db};
  std::unique_ptr<DtiPeer> peer;

 private:
  std::string restoreText_;
};

}  // namespace qvtest
