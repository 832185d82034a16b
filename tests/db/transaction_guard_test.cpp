/*
 * Checks that nested transaction guards on one thread act as a single transaction: the outermost
 * sends the begin and the commit or rollback, while inner ones send nothing. Each test runs guards
 * over a recording session and compares the exact statements in the log with what InTransaction()
 * reports. The log also lists statements made to fail through failOn, so it shows attempts rather
 * than successes.
 */
#include "db/sql/transaction_guard.h"

#include <gtest/gtest.h>

#include <soci/soci.h>

#include <stdexcept>
#include <thread>

#include "support/recording_backend.h"

namespace {

using Log = std::vector<std::string>;

class TransactionGuardTest : public ::testing::Test {
 protected:
  qvtest::StatementLog log_;
  // Declared after log_, which it records into, so it is destroyed first.
  std::unique_ptr<soci::session> session_ = qvtest::OpenRecordingSession(log_);
};

TEST_F(TransactionGuardTest, NestedGuardsSendOneBeginAndOneCommit) {
  {
    CTransactionGuard outer(session_.get());
    {
      CTransactionGuard inner(session_.get());
      EXPECT_TRUE(InTransaction());
      inner.Commit();
    }
    EXPECT_TRUE(InTransaction());
    outer.Commit();
    // Once committed, a further Commit, a Rollback and the destructor send nothing: the log still
    // ends with the single COMMIT.
    outer.Commit();
    outer.Rollback();
  }
  EXPECT_EQ(log_.executed, (Log{"START TRANSACTION", "COMMIT"}));
  EXPECT_FALSE(InTransaction());
}

TEST_F(TransactionGuardTest, AnExceptionThroughNestedGuardsRollsBackOnce) {
  EXPECT_THROW(
      {
        CTransactionGuard outer(session_.get());
        CTransactionGuard inner(session_.get());
        throw std::runtime_error("handler failed");
      },
      std::runtime_error);
  EXPECT_EQ(log_.executed, (Log{"START TRANSACTION", "ROLLBACK"}));
  EXPECT_FALSE(InTransaction());
}

TEST_F(TransactionGuardTest, GuardWithoutCommitRollsBackAndTheNextStartsAgain) {
  { CTransactionGuard g(session_.get()); }
  EXPECT_FALSE(InTransaction());
  {
    CTransactionGuard g(session_.get());
    g.Commit();
  }
  EXPECT_EQ(log_.executed, (Log{"START TRANSACTION", "ROLLBACK", "START TRANSACTION", "COMMIT"}));
}

TEST_F(TransactionGuardTest, FailuresLeaveTheFlagConsistent) {
  // Begin fails: nothing to roll back.
  log_.failOn = {"START TRANSACTION"};
  // The constructor throws, so no destructor runs for this guard, and the flag must already be
  // clear.
  EXPECT_THROW(CTransactionGuard g(session_.get()), soci::soci_error);
  EXPECT_FALSE(InTransaction());
  EXPECT_EQ(log_.executed, (Log{"START TRANSACTION"}));

  // Commit fails: the guard still owns the transaction and rolls back on leaving.
  log_.executed.clear();
  log_.failOn = {"COMMIT"};
  {
    CTransactionGuard g(session_.get());
    EXPECT_THROW(g.Commit(), soci::soci_error);
    // The flag stays set after the failed COMMIT, which is why the destructor still sends
    // ROLLBACK.
    EXPECT_TRUE(InTransaction());
  }
  EXPECT_EQ(log_.executed, (Log{"START TRANSACTION", "COMMIT", "ROLLBACK"}));
  EXPECT_FALSE(InTransaction());

  // Rollback fails while leaving: no exception escapes, the flag is cleared.
  log_.executed.clear();
  log_.failOn = {"ROLLBACK"};
  // The destructor runs during unwinding, where a second exception would end the process. The
  // runtime_error must arrive, not the rollback's soci_error.
  EXPECT_THROW(
      {
        CTransactionGuard g(session_.get());
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_FALSE(InTransaction());
  EXPECT_EQ(log_.executed, (Log{"START TRANSACTION", "ROLLBACK"}));
}

TEST_F(TransactionGuardTest, EachThreadHasItsOwnTransaction) {
  CTransactionGuard outer(session_.get());
  qvtest::StatementLog otherLog;
  // Runs while outer is still open: the new thread must see no transaction and send its own begin,
  // and its commit must leave outer's flag set.
  std::thread([&] {
    auto other = qvtest::OpenRecordingSession(otherLog);
    EXPECT_FALSE(InTransaction());
    CTransactionGuard g(other.get());
    g.Commit();
  }).join();
  EXPECT_EQ(otherLog.executed, (Log{"START TRANSACTION", "COMMIT"}));
  EXPECT_TRUE(InTransaction());
  outer.Commit();
}

}  // namespace
