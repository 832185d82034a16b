/*
 * Runs a test peer whose requests a SQLite executor answers, and installs a session to it as the
 * thread's own. The peer's callback notes each SQL text before running it; a mutex guards that
 * list.
 */
#include "support/peer_db.h"

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"
#include "support/dti_test_keys.h"

namespace qvtest {

PeerDb::PeerDb() {
  soci::dti::SetSettings(DtiTestSettings());
  DtiPeer::Options o;
  o.on_request = [this](const DtiBytes& body) {
    try {
      const DtiRequest q = DecodeDtiRequest(body);
      std::lock_guard<std::mutex> lock(mutex_);
      // Requests without SQL are not recorded. One that fails to decode is skipped here but still
      // goes to Serve below.
      if (!q.sql.empty()) statements_.push_back(q.sql);
    } catch (const std::exception&) {
    }
    return db_.Serve(body);
  };
  peer_ = std::make_unique<DtiPeer>(o);
  session_ = std::make_unique<soci::session>();
  soci::dti::OpenSession(*session_, peer_->Parameters());
  session_->uppercase_column_names(true);
  SetThreadDbSession(session_.get());
}

PeerDb::~PeerDb() {
  // The thread's pointer is cleared before its session dies, and the session closes while the peer
  // is still there.
  SetThreadDbSession(nullptr);
  session_.reset();
  peer_.reset();
  soci::dti::SetSettings(soci::dti::Settings());
}

std::vector<std::string> PeerDb::Statements() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return statements_;
}

std::size_t PeerDb::CountStatements(std::string_view part) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t n = 0;
  for (const auto& s : statements_) n += s.find(part) != std::string::npos;
  return n;
}

void PeerDb::ClearStatements() {
  std::lock_guard<std::mutex> lock(mutex_);
  statements_.clear();
}

}  // namespace qvtest
