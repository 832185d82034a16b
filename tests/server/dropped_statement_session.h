#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "db/catalog/sql_catalog.h"
#include "db/sql/thread_session.h"
#include "db/sql/worker_sessions.h"
#include "support/dti_dev_login.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/test_db.h"

namespace qvtest {

// The program's own session on a peer of the private MariaDB that, once armed, drops
// the connection on the next statement whose text starts like `sql`, before the server
// sees it. The thread goes back to `restore` when the object ends.
class DroppedStatementSession {
 public:
  explicit DroppedStatementSession(soci::session* restore)
      : restore_(restore), restoreText_(ServerConnectString()) {
    DevLoginSettings settings;
    settings.target = TestDb();
    settings.account = "demo";
    DtiPeer::Options o = DevServerOptions(settings);
    auto armed = armed_;
    o.on_login = [settings, armed](const DtiLoginRequest& login) {
      DtiPeer::Options::LoginOutcome out = DevLogin(settings, login);
      if (auto serve = out.serve_into) {
        out.serve_into = [serve, armed](const DtiBytes& body, DtiBytes& reply) {
          {
            std::lock_guard<std::mutex> lock(armed->m);
            if (!armed->sql.empty() && DecodeDtiRequest(body).sql.starts_with(armed->sql)) {
              armed->sql.clear();
              armed->dropped = true;
              throw DtiDropConnection();
            }
          }
          serve(body, reply);
        };
        out.serve_enciphered = nullptr;
      }
      return out;
    };
    peer_ = std::make_unique<DtiPeer>(o);
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  }
  ~DroppedStatementSession() {
    CloseDbConnection();
    SetThreadDbSession(restore_);
    RestoreServerConnectStringForTest(restoreText_);
  }
  // Armed by a catalog key: its statement's first 40 characters.
  void Arm(const char* key) { ArmText(std::string(GetCatalogSql(key)).substr(0, 40)); }
  // Armed by the start of a statement's text.
  void ArmText(const std::string& start) {
    std::lock_guard<std::mutex> lock(armed_->m);
    armed_->sql = start;
    armed_->dropped = false;
  }
  bool Dropped() const {
    std::lock_guard<std::mutex> lock(armed_->m);
    return armed_->dropped;
  }

 private:
  struct Armed {
    std::mutex m;
    std::string sql;
    bool dropped = false;
  };
  soci::session* restore_;
  std::string restoreText_;
  std::shared_ptr<Armed> armed_ = std::make_shared<Armed>();
  std::unique_ptr<DtiPeer> peer_;
};

}  // namespace qvtest
