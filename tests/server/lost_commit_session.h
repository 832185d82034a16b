#pragma once
// The program's own server session (the thread's main session, so ReconnectDb works on
// it) on a peer of the private MariaDB that, once armed, loses the reply of the next
// COMMIT after the server ran it: a save whose commit arrived but whose answer did not
// (or, armed before the commit, one whose commit never arrived).
// The thread goes back to `restore` when the object ends.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "db/sql/thread_session.h"
#include "support/test_db.h"
#include "support/dti_dev_login.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"

namespace qvtest {

class LostCommitSession {
 public:
  explicit LostCommitSession(soci::session* restore) : restore_(restore) {
    DevLoginSettings settings;
    settings.target = TestDb();
    settings.account = "demo";
    DtiPeer::Options o = DevServerOptions(settings);
    auto armed = armed_;
    auto before = before_;
    auto target = target_;
    o.on_login = [settings, armed, before, target](const DtiLoginRequest& login) {
      DtiPeer::Options::LoginOutcome out = DevLogin(settings, login);
      if (auto serve = out.serve_into) {
        out.serve_into = [serve, armed, before, target](const DtiBytes& body, DtiBytes& reply) {
          const bool commit = target->Matches(DecodeDtiRequest(body).sql);
          if (commit && before->load() && armed->exchange(false)) {
            before->store(false);
            throw DtiDropConnection();
          }
          serve(body, reply);
          if (commit && armed->exchange(false)) throw DtiDropConnection();
        };
        // The enciphering path would take precedence and bypass the drop above.
        out.serve_enciphered = nullptr;
      }
      return out;
    };
    peer_ = std::make_unique<DtiPeer>(o);
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  }
  ~LostCommitSession() {
    CloseDbConnection();
    SetThreadDbSession(restore_);
  }
  LostCommitSession(const LostCommitSession&) = delete;
  LostCommitSession& operator=(const LostCommitSession&) = delete;

  void Arm() { armed_->store(true); }
  // The same for the next request whose SQL starts with `start` (a procedure that
  // commits inside itself, an autocommitted statement) instead of the next COMMIT.
  void ArmAfter(const std::string& start) {
    target_->Set(start);
    armed_->store(true);
  }
  // The next COMMIT is lost on its way instead: the connection drops before the server
  // runs it, so the change is rolled back there.
  void ArmBeforeCommit() {
    before_->store(true);
    armed_->store(true);
  }
  // The armed COMMIT ran and its reply was lost.
  bool Dropped() const { return !armed_->load(); }

 private:
  soci::session* restore_;
  std::shared_ptr<std::atomic<bool>> armed_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> before_ = std::make_shared<std::atomic<bool>>(false);
  // The request whose reply is lost: COMMIT unless ArmAfter named another.
  struct Target {
    std::mutex mutex;
    std::string start = "COMMIT";
    void Set(const std::string& s) {
      std::lock_guard<std::mutex> lock(mutex);
      start = s;
    }
    bool Matches(const std::string& sql) {
      std::lock_guard<std::mutex> lock(mutex);
      return start == "COMMIT" ? sql == start : sql.rfind(start, 0) == 0;
    }
  };
  std::shared_ptr<Target> target_ = std::make_shared<Target>();
  std::unique_ptr<DtiPeer> peer_;
};

}  // namespace qvtest
