#pragma once
// The calling thread's server session on the dti test peer, whose statements run on
// a SQLite database: for code that reads the server through CreateDbConnection.
// Records the SQL of every statement for assertions on what was (not) queried.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"

namespace soci {
class session;
}

namespace qvtest {

class PeerDb {
 public:
  PeerDb();
  ~PeerDb();
  PeerDb(const PeerDb&) = delete;
  PeerDb& operator=(const PeerDb&) = delete;

  DtiSqliteExecutor& db() { return db_; }
  soci::session& session() { return *session_; }
  // Statements the peer has run, in order.
  std::vector<std::string> Statements() const;
  // How many of them contain `part`.
  std::size_t CountStatements(std::string_view part) const;
  void ClearStatements();

 private:
  DtiSqliteExecutor db_;
  std::unique_ptr<DtiPeer> peer_;
  std::unique_ptr<soci::session> session_;
  mutable std::mutex mutex_;
  std::vector<std::string> statements_;
};

}  // namespace qvtest
