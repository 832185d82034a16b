#pragma once
// The program's own server session (the thread's main session, so ReconnectDb works on
// it) on a peer of the private MariaDB that, once armed, loses the reply of the next
// COMMIT after the server ran it: a save whose commit arrived but whose answer did not.
// ArmOn does the same for the next statement holding a text (a change of one statement
// in autocommit). The thread goes back to `restore` when the object ends.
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
    auto target = target_;
    o.on_login = [settings, armed, target](const DtiLoginRequest& login) {
      DtiPeer::Options::LoginOutcome out = DevLogin(settings, login);
      if (auto serve = out.serve_into) {
        out.serve_into = [serve, armed, target](const DtiBytes& body, DtiBytes& reply) {
          serve(body, reply);
          if (armed->load() && target->Matches(DecodeDtiRequest(body).sql) && armed->exchange(false))
            throw DtiDropConnection();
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

  void Arm() {
    target_->Set("COMMIT", true);
    armed_->store(true);
  }
  void ArmOn(const std::string& part) {
    target_->Set(part, false);
    armed_->store(true);
  }
  // The armed COMMIT ran and its reply was lost.
  bool Dropped() const { return !armed_->load(); }

 private:
  soci::session* restore_;
  struct Target {
    std::mutex m;
    std::string text = "COMMIT";
    bool whole = true;
    void Set(const std::string& t, bool w) {
      std::lock_guard<std::mutex> lock(m);
      text = t;
      whole = w;
    }
    bool Matches(const std::string& sql) {
      std::lock_guard<std::mutex> lock(m);
      return whole ? sql == text : sql.find(text) != std::string::npos;
    }
  };
  std::shared_ptr<std::atomic<bool>> armed_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<Target> target_ = std::make_shared<Target>();
  std::unique_ptr<DtiPeer> peer_;
};

}  // namespace qvtest
