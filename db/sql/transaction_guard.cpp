#include "db/sql/transaction_guard.h"

#include <exception>

#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"

namespace {
// Per thread: each thread has its own server session.
thread_local bool tInTransaction = false;
}  // namespace

bool InTransaction() { return tInTransaction; }

CTransactionGuard::CTransactionGuard(soci::session* session) : session_(session) {
  if (tInTransaction) return;
  try {
    session_->once << "START TRANSACTION";
  } catch (const std::exception& e) {
    // Nothing of the transaction has been sent yet, and one begun on a lost connection
    // ended with it: a fresh session starts it as safely as a read runs again. When the
    // session cannot be reopened the caller handles the loss as its own.
    if (!MayRepeatAfterReconnect(e, false) || !ReconnectSessionQuietly(*session_)) throw;
    session_->once << "START TRANSACTION";
  }
  owns_ = true;
  tInTransaction = true;
}

CTransactionGuard::~CTransactionGuard() {
  try {
    Rollback();
  } catch (...) {
    // A broken connection while unwinding must reach the caller's handler, not
    // terminate the process.
  }
  if (owns_) {
    owns_ = false;
    tInTransaction = false;
  }
}

void CTransactionGuard::Commit() {
  if (!owns_) return;
  session_->once << "COMMIT";
  owns_ = false;
  tInTransaction = false;
}

void CTransactionGuard::Rollback() {
  if (!owns_) return;
  session_->once << "ROLLBACK";
  owns_ = false;
  tInTransaction = false;
}
