#pragma once
// Groups a handler's statements into one server transaction. Guards nest on a
// thread: only the outermost guard starts and ends the transaction. Leaving the
// scope without Commit, normally or by an exception, rolls back.
//
//   CTransactionGuard guard(CreateDbConnection());
//   ExecuteSql(...); ExecuteSql(...);
//   guard.Commit();
namespace soci {
class session;
}

class CTransactionGuard {
 public:
  explicit CTransactionGuard(soci::session* session);
  ~CTransactionGuard();
  CTransactionGuard(const CTransactionGuard&) = delete;
  CTransactionGuard& operator=(const CTransactionGuard&) = delete;

  void Commit();
  void Rollback();

 private:
  bool owns_ = false;
  soci::session* session_;
};

// True while a guard of the calling thread owns an open transaction.
bool InTransaction();
