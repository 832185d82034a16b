#pragma once
// The program's own server session (the thread's main session, or one of its own) on a
// peer of the private MariaDB that, once armed, loses the reply of the next
// COMMIT after the server ran it: a save whose commit arrived but whose answer did not
// (or, armed before the commit, one whose commit never arrived). ArmAfter and ArmOn do
// the same for another request. The thread goes back to `restore` when the object ends.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <soci/session.h>

#include "db/dti/dti_backend.h"
#include "db/sql/thread_session.h"
#include "db/sql/worker_sessions.h"
#include "support/test_db.h"
#include "support/dti_dev_login.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"

namespace qvtest {

class LostCommitSession {
 public:
  // With `ownSession` the thread is bound to a session of its own on the peer instead of
  // the main session, as a worker's thread or a window under test is.
  explicit LostCommitSession(soci::session* restore, bool ownSession = false)
      : restore_(restore), restoreText_(ServerConnectString()) {
    DevLoginSettings settings;
    settings.target = TestDb();
    settings.account = "demo";
    DtiPeer::Options o = DevServerOptions(settings);
    auto armed = armed_;
    auto before = before_;
    auto target = target_;
    auto then = then_;
    o.on_login = [settings, armed, before, target, then](const DtiLoginRequest& login) {
      DtiPeer::Options::LoginOutcome out = DevLogin(settings, login);
      if (auto serve = out.serve_into) {
        out.serve_into = [serve, armed, before, target, then](const DtiBytes& body, DtiBytes& reply) {
          const bool commit = armed->load() && target->Matches(DecodeDtiRequest(body).sql);
          if (commit && before->load() && armed->exchange(false)) {
            before->store(false);
            throw DtiDropConnection();
          }
          serve(body, reply);
          if (commit && armed->exchange(false)) {
            // A second loss armed for what comes after the first (its read back).
            if (const std::string next = then->Take(); !next.empty()) {
              target->Set(next, Target::kPart);
              armed->store(true);
            }
            throw DtiDropConnection();
          }
        };
        // The enciphering path would take precedence and bypass the drop above.
        out.serve_enciphered = nullptr;
      }
      return out;
    };
    peer_ = std::make_unique<DtiPeer>(o);
    const std::string text = "dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin");
    if (!ownSession) {
      ConnectServerDb(text);
      return;
    }
    own_ = std::make_unique<soci::session>();
    soci::dti::OpenSession(*own_, text.substr(6));
    own_->uppercase_column_names(true);
    SetThreadDbSession(own_.get());
    RestoreServerConnectStringForTest(text);
  }
  ~LostCommitSession() {
    CloseDbConnection();
    SetThreadDbSession(restore_);
    RestoreServerConnectStringForTest(restoreText_);
  }
  LostCommitSession(const LostCommitSession&) = delete;
  LostCommitSession& operator=(const LostCommitSession&) = delete;

  void Arm() {
    target_->Set("COMMIT", Target::kWhole);
    armed_->store(true);
  }
  // The same for the next request whose SQL starts with `start` (a procedure that
  // commits inside itself, an autocommitted statement) instead of the next COMMIT.
  void ArmAfter(const std::string& start) {
    target_->Set(start, Target::kStart);
    armed_->store(true);
  }
  // The same for the next statement holding `part` (a change of one statement in
  // autocommit).
  void ArmOn(const std::string& part) {
    target_->Set(part, Target::kPart);
    armed_->store(true);
  }
  // The next COMMIT is lost on its way instead: the connection drops before the server
  // runs it, so the change is rolled back there.
  void ArmBeforeCommit() {
    target_->Set("COMMIT", Target::kWhole);
    before_->store(true);
    armed_->store(true);
  }
  // The next statement holding `part` is lost on its way (an autocommitted change that
  // never ran).
  void ArmBeforeOn(const std::string& part) {
    target_->Set(part, Target::kPart);
    before_->store(true);
    armed_->store(true);
  }
  // Once the armed reply is lost, the reply of the next statement holding `part` is lost
  // too (the read back of a change whose reply was lost).
  void ThenOn(const std::string& part) { then_->Put(part); }
  // The armed COMMIT ran and its reply was lost.
  bool Dropped() const { return !armed_->load(); }
  // The index of the first connection that sent a statement holding `part` (the first is
  // the thread's own session; a worker's comes after it), or -1.
  int ConnectionThatSent(const std::string& part) const {
    const auto connections = peer_->Connections();
    for (size_t i = 0; i < connections.size(); ++i)
      for (const auto& q : connections[i].decoded)
        if (q.sql.find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  // How many statements holding `part` the peer received, over all connections.
  int CountSent(const std::string& part) const {
    int n = 0;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) n += q.sql.find(part) != std::string::npos;
    return n;
  }

 private:
  soci::session* restore_;
  std::string restoreText_;
  std::shared_ptr<std::atomic<bool>> armed_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> before_ = std::make_shared<std::atomic<bool>>(false);
  // The request whose reply is lost: COMMIT unless ArmAfter or ArmOn named another.
  struct Target {
    enum Mode { kWhole, kStart, kPart };
    std::mutex mutex;
    std::string text = "COMMIT";
    Mode mode = kWhole;
    void Set(const std::string& t, Mode m) {
      std::lock_guard<std::mutex> lock(mutex);
      text = t;
      mode = m;
    }
    bool Matches(const std::string& sql) {
      std::lock_guard<std::mutex> lock(mutex);
      if (mode == kWhole) return sql == text;
      if (mode == kStart) return sql.rfind(text, 0) == 0;
      return sql.find(text) != std::string::npos;
    }
  };
  std::shared_ptr<Target> target_ = std::make_shared<Target>();
  struct Then {
    std::mutex mutex;
    std::string text;
    void Put(const std::string& t) {
      std::lock_guard<std::mutex> lock(mutex);
      text = t;
    }
    std::string Take() {
      std::lock_guard<std::mutex> lock(mutex);
      return std::exchange(text, {});
    }
  };
  std::shared_ptr<Then> then_ = std::make_shared<Then>();
  std::unique_ptr<DtiPeer> peer_;
  std::unique_ptr<soci::session> own_;
};

}  // namespace qvtest
