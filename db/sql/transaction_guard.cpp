#include "db/sql/transaction_guard.h"

#include "db/soci/soci_adapter.h"

namespace {
// Per thread: each thread has its own server session.
thread_local bool tInTransaction = false;
}  // namespace

bool InTransaction() { return tInTransaction; }

CTransactionGuard::CTransactionGuard(soci::session* session) : session_(session) {
  if (tInTransaction) return;
  session_->once << "START TRANSACTION";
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
