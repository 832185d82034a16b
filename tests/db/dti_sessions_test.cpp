// Server sessions per thread over the dti test peer.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

#include "db/dti/dti_backend.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_util.h"
#include "support/win_responder.h"

using qvtest::DtiErrorOf;
using qvtest::DtiPeer;
using Err = std::pair<int, std::string>;

namespace {

// The main session and the login text outlive a test, so each test starts its own peer in SetUp
// and closes the calling thread's session in TearDown. Tests that need scripted replies replace
// the peer before they log in.
class ServerSessions : public ::testing::Test {
 protected:
  void SetUp() override {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    DtiPeer::Options o;
    o.on_request = db_.Handler();
    peer_ = std::make_unique<DtiPeer>(o);
  }
  void TearDown() override {
    // The session is closed while the peer still runs, since peer_ is destroyed only after
    // TearDown. A session left open would make the next test's login fail with code 6.
    CloseDbConnection();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  // The text is read from the current peer_, so it has to be asked for again after the peer is
  // replaced. The user name lets a test tell one login from another in the peer's records.
  std::string Text(const std::string& user = "tester") const { return "dti://" + peer_->Parameters("", user); }
  static int SelectOne(soci::session& s) {
    int v = 0;
    s << "select 1", soci::into(v);
    return v;
  }

  // Declared before peer_ and so destroyed after it: the peer's request handler comes from this
  // executor.
  qvtest::DtiSqliteExecutor db_;
  std::unique_ptr<DtiPeer> peer_;
};

TEST_F(ServerSessions, LoginBindsTheUiThreadToTheMainSession) {
  ConnectServerDb(Text());
  EXPECT_EQ(ServerConnectString(), Text());
  // On the thread that logged in, CreateDbConnection hands out the main session itself and opens
  // nothing new.
  EXPECT_EQ(CreateDbConnection(), &MainServerSession());
  soci::row r;
  *CreateDbConnection() << "select 1 as TradeNo", soci::into(r);
  // The login turns on upper-case column names, so TradeNo arrives as TRADENO, while RowGet still
  // finds it by a name in another case.
  EXPECT_EQ(r.get_properties(0).get_name(), "TRADENO");
  EXPECT_EQ(db::RowGet<long long>(r, "tradeno"), 1);

  // A second login without a close is refused and leaves the open session as it was. The close
  // that follows therefore still finds something to close and returns nonzero, and the one after
  // it returns 0.
  EXPECT_EQ(DtiErrorOf([&] { ConnectServerDb(Text()); }), Err(6, "Cannot open already connected session."));
  EXPECT_NE(CloseDbConnection(), 0);
  EXPECT_EQ(CloseDbConnection(), 0);
  // The session object stays after a close and only its backend goes, so pointers to the main
  // session remain usable for the next login.
  EXPECT_EQ(MainServerSession().get_backend(), nullptr);
  ConnectServerDb(Text());  // the closed main session opens again
  EXPECT_EQ(SelectOne(*CreateDbConnection()), 1);
  // One connection for each successful login; the refused one did not reach the peer.
  EXPECT_EQ(peer_->ConnectionCount(), 2u);
}

TEST_F(ServerSessions, EachThreadOpensItsOwnSessionAndClosesItAtItsEnd) {
  ConnectServerDb(Text());
  // Asking twice on one thread gives the same session. The returned pointer must not be used once
  // the thread has ended, because the session is closed with it.
  auto worker = [] {
    soci::session* a = CreateDbConnection();
    soci::session* b = CreateDbConnection();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, &MainServerSession());
    EXPECT_EQ(SelectOne(*a), 1);
    return a;
  };
  // The async policy forces a new thread. A deferred task would run inside get() on this thread
  // and be given the main session.
  auto f1 = std::async(std::launch::async, worker);
  auto f2 = std::async(std::launch::async, worker);
  f1.get();
  f2.get();
  // Both threads have ended: their sessions were closed with them.
  ASSERT_EQ(peer_->ConnectionCount(), 3u);
  // Connection 0 is the main session's, and 1 and 2 are the workers' in either order, so the
  // checks treat those two alike. First logins do not carry the reconnect flag.
  for (size_t i = 0; i < 3; ++i) {
    auto c = peer_->Connections()[i];
    ASSERT_EQ(c.logins.size(), 1u);
    EXPECT_EQ(c.logins[0].user, "tester");
    EXPECT_FALSE(c.logins[0].reconnect);
  }
  for (size_t i = 1; i < 3; ++i) {
    ASSERT_TRUE(peer_->WaitEnded(i));
    // This tells an orderly close by the client from a connection that merely ended.
    EXPECT_TRUE(peer_->Connections()[i].client_closed);
  }
  EXPECT_FALSE(peer_->Connections()[0].ended);
}

TEST_F(ServerSessions, WorkerReopensAfterTheLoginChanged) {
  ConnectServerDb(Text("first"));
  // The two promises fix the order: the worker opens under the first login, this thread logs in
  // again, then the worker asks for its session once more.
  std::promise<void> opened, relogged;
  std::thread worker([&] {
    soci::session* before = CreateDbConnection();
    EXPECT_EQ(SelectOne(*before), 1);
    opened.set_value();
    relogged.get_future().wait();
    EXPECT_EQ(SelectOne(*CreateDbConnection()), 1);
  });
  opened.get_future().wait();
  // This closes the main session alone. The worker's is replaced at its next CreateDbConnection,
  // which notices that the login has changed.
  CloseDbConnection();
  ConnectServerDb(Text("second"));
  relogged.set_value();
  worker.join();

  std::vector<std::string> users;
  for (const auto& c : peer_->Connections()) users.push_back(c.logins.at(0).user);
  // In order of connection: main, worker, main again, worker again. Without the last entry the
  // worker would still be talking to the server as the first user.
  EXPECT_EQ(users, (std::vector<std::string>{"first", "first", "second", "second"}));
  ASSERT_TRUE(peer_->WaitEnded(1));  // the worker's first session was closed
}

TEST_F(ServerSessions, SessionThatCannotOpenGivesCode21) {
  qvtest::DtiClosedPort closed;
  // The code depends on how the connection fails, so the test asks only that it is not 0.
  EXPECT_NE(DtiErrorOf([&] { ConnectServerDb("dti://host=127.0.0.1 port=" + std::to_string(closed.port()) + " user=u"); }).first, 0);
  CloseDbConnection();
  std::async(std::launch::async, [] {
    // The same failure shows in two ways: OpenThreadDbConnection returns false, while
    // CreateDbConnection throws code 21. Neither leaves a session behind, so the close returns 0.
    EXPECT_FALSE(OpenThreadDbConnection());
    EXPECT_EQ(DtiErrorOf([] { CreateDbConnection(); }), Err(21, "can't create db connection"));
    EXPECT_EQ(CloseDbConnection(), 0);
  }).get();
}

TEST_F(ServerSessions, ReconnectLogsInAgainWithTheReconnectFlag) {
  ConnectServerDb(Text());
  EXPECT_TRUE(ReconnectDb());
  EXPECT_EQ(SelectOne(MainServerSession()), 1);
  // The upper-case names are a setting of the session and have to be in force again after it is
  // reopened.
  soci::row r;
  MainServerSession() << "select 2 as Two", soci::into(r);
  EXPECT_EQ(r.get_properties(0).get_name(), "TWO");
  ASSERT_EQ(peer_->ConnectionCount(), 2u);
  EXPECT_FALSE(peer_->Connections()[0].logins[0].reconnect);
  EXPECT_TRUE(peer_->Connections()[1].logins[0].reconnect);
  ASSERT_TRUE(peer_->WaitEnded(0));
}

// A worker reopens its own session: the UI thread's stays as it was, in use by that thread.
TEST_F(ServerSessions, AWorkersReconnectReopensItsOwnSessionAndNotTheMainOne) {
  ConnectServerDb(Text());
  EXPECT_EQ(SelectOne(MainServerSession()), 1);
  std::async(std::launch::async, [] {
    soci::session* own = CreateDbConnection();
    EXPECT_EQ(SelectOne(*own), 1);
    EXPECT_TRUE(ReconnectDb());
    // Reopening keeps the session object at its address, so a pointer taken before the reconnect
    // goes on working.
    EXPECT_EQ(CreateDbConnection(), own);
    EXPECT_EQ(SelectOne(*own), 1);
  }).get();
  EXPECT_EQ(SelectOne(MainServerSession()), 1);
  // Main, the worker's first connection, its reopened one: each statement where its
  // session was.
  const auto c = peer_->Connections();
  ASSERT_EQ(c.size(), 3u);
  // Two statements, one before and one after the worker's reconnect. Had ReconnectDb touched the
  // main session, the second would be on another connection.
  EXPECT_EQ(c[0].decoded.size(), 2u) << "the main session went on on its connection";
  EXPECT_EQ(c[1].decoded.size(), 1u);
  EXPECT_EQ(c[2].decoded.size(), 1u);
  EXPECT_TRUE(c[2].logins.at(0).reconnect);
}

TEST_F(ServerSessions, FailedReconnectShowsItsMessageAndCanBeTriedAgain) {
  ConnectServerDb(Text());
  peer_.reset();  // the server goes away
  qvtest::ScriptedResponder responder;
  for (int i = 0; i < 2; ++i)
    responder.ExpectMessageBox(win::IDOK).Text(L"连接数据库失败").Caption(L"错误").Icon(win::MB_ICONERROR);
  EXPECT_FALSE(ReconnectDb());
  // A failed attempt leaves the main session without a backend but keeps the login, so the second
  // call tries again and shows its own message.
  EXPECT_EQ(MainServerSession().get_backend(), nullptr);
  EXPECT_FALSE(ReconnectDb());
}

TEST_F(ServerSessions, LostReplyIsNotRepeatedButAClosedSessionIs) {
  qvtest::DtiScript script;
  // The peer has received the update when it drops the connection, so the client cannot know
  // whether it ran. The next expectation answers the update sent after the reconnect.
  script.Expect("update t set n=n+1").action = [](const qvtest::DtiRequest&) { throw qvtest::DtiDropConnection(); };
  script.Expect("update t set n=n+1", qvtest::DtiResultSet::Affected(1));
  DtiPeer::Options o;
  o.on_request = script.Handler();
  peer_ = std::make_unique<DtiPeer>(o);
  ConnectServerDb(Text());
  auto update = [] { *CreateDbConnection() << "update t set n=n+1"; };
  try {
    update();
    FAIL() << "no error";
  } catch (const soci::soci_error& e) {
    EXPECT_EQ(db::ErrorCode(e), 23);
    // The second argument tells whether the statement changes data. A lost reply forbids repeating
    // a change, but a read may run again.
    EXPECT_FALSE(MayRepeatAfterReconnect(e, true));  // the server may have run it
    EXPECT_TRUE(MayRepeatAfterReconnect(e, false));
  }
  try {
    update();
    FAIL() << "no error";
  } catch (const soci::soci_error& e) {
    // The first failure closed the session, so this update fails on the client with code 21 and
    // sends nothing. That is why even a change may be repeated.
    EXPECT_EQ(db::ErrorCode(e), 21);
    EXPECT_TRUE(MayRepeatAfterReconnect(e, true));
  }
  ASSERT_TRUE(ReconnectDb());
  update();
  // The dropped update and the one after the reconnect; the call that failed with code 21 is
  // missing from the list.
  EXPECT_EQ(script.Requests().size(), 2u);
  EXPECT_TRUE(script.Failures().empty());
}

// A change whose reply is lost is never sent again: the reopened session asks the read
// back, whose answer is the outcome.
TEST_F(ServerSessions, ALostChangeIsReadBackOnTheReopenedSession) {
  struct Case {
    const char* what;
    int stored;             // the read back's answer; -1 the read fails
    bool withReadBack;
    db::GuardedOutcome outcome;
    // True only when the read back gave an answer, whether that answer was stored or not stored.
    bool readBack;
  } cases[] = {
      {"read back: stored", 1, true, db::GuardedOutcome::kDone, true},
      {"read back: not stored", 0, true, db::GuardedOutcome::kFailed, true},
      {"the read back fails", -1, true, db::GuardedOutcome::kUnknown, false},
      {"no read back given", 0, false, db::GuardedOutcome::kUnknown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::DtiScript script;
    script.Expect("update t set n=n+1").action = [](const qvtest::DtiRequest&) { throw qvtest::DtiDropConnection(); };
    if (c.withReadBack) {
      qvtest::DtiResultSet answer;
      answer.columns = {{"N", 4}};
      answer.rows = {{qvtest::DtiValue::Int(c.stored, 4)}};
      script.Expect("select n from t", c.stored < 0 ? qvtest::DtiResultSet::Error(1146, "no table") : answer);
    }
    DtiPeer::Options o;
    o.on_request = script.Handler();
    peer_ = std::make_unique<DtiPeer>(o);
    ConnectServerDb(Text());
    int changes = 0;
    const auto change = [&] {
      ++changes;
      *CreateDbConnection() << "update t set n=n+1";
    };
    // It asks for the session at each call, as it runs after the reconnect. An answer of 1 means
    // stored, so 0 leads to kFailed and an error to kUnknown.
    const auto isStored = [] {
      int n = 0;
      *CreateDbConnection() << "select n from t", soci::into(n);
      return n == 1;
    };
    const db::GuardedResult r = c.withReadBack ? db::GuardedChange("counter", change, isStored)
                                               : db::GuardedChange("counter", change);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.readBack, c.readBack);
    EXPECT_EQ(changes, 1) << "never sent a second time";
    // The session is reopened even when no read back is given, so the caller can go on working.
    EXPECT_EQ(peer_->ConnectionCount(), 2u) << "reconnected";
    EXPECT_TRUE(script.Failures().empty());
    // Needed before the next case logs in, which would otherwise be refused as already connected.
    CloseDbConnection();
  }
}

// A transaction whose begin finds the connection gone has sent nothing of itself: it
// starts on the reopened session, as a read runs again. A refused begin or a server
// that stays away leaves it to the caller, with no transaction open.
TEST_F(ServerSessions, ATransactionBegunOnALostConnectionStartsOnAReopenedOne) {
  // The cases differ in what the server has seen: nothing of the transaction, a begin whose reply
  // was lost, a begin it answered with an error, or nothing with no way back.
  enum class Loss { kBefore, kBeginsReply, kRefused, kServerGone };
  struct Case {
    const char* what;
    Loss loss;
    bool onWorker;
    bool stored;
    // What the script receives over both connections, in order. A lost begin is listed twice, as
    // it is sent again after reopening.
    std::vector<std::string> requests;
  } cases[] = {
      {"dropped before the begin", Loss::kBefore, false, true,
       {"select 1", "START TRANSACTION", "update t set n=1", "COMMIT"}},
      {"dropped before the begin, a worker's session", Loss::kBefore, true, true,
       {"select 1", "START TRANSACTION", "update t set n=1", "COMMIT"}},
      {"the begin's reply lost", Loss::kBeginsReply, false, true,
       {"START TRANSACTION", "START TRANSACTION", "update t set n=1", "COMMIT"}},
      {"the server refuses the begin", Loss::kRefused, false, false, {"START TRANSACTION"}},
      {"the server stays away", Loss::kServerGone, false, false, {"select 1"}},
  };
  const auto drop = [](const qvtest::DtiRequest&) { throw qvtest::DtiDropConnection(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::DtiScript script;
    if (c.loss == Loss::kBefore || c.loss == Loss::kServerGone) script.Expect("select 1").action = drop;
    if (c.loss == Loss::kBeginsReply) script.Expect("START TRANSACTION").action = drop;
    if (c.loss == Loss::kRefused) {
      script.Expect("START TRANSACTION", qvtest::DtiResultSet::Error(1205, "Lock wait timeout exceeded"));
    } else if (c.stored) {
      script.Expect("START TRANSACTION");
      script.Expect("update t set n=1", qvtest::DtiResultSet::Affected(1));
      script.Expect("COMMIT");
    }
    DtiPeer::Options o;
    o.on_request = script.Handler();
    peer_ = std::make_unique<DtiPeer>(o);
    ConnectServerDb(Text());
    qvtest::ScriptedResponder responder;  // no message: the caller reports a failure
    int errorCode = 0;
    const auto save = [&] {
      soci::session* s = CreateDbConnection();
      if (c.loss == Loss::kBefore || c.loss == Loss::kServerGone) {
        // This uses up the connection: the peer drops it on the select, and the guard below is the
        // first to find the session closed.
        EXPECT_THROW(SelectOne(*s), soci::soci_error);
        if (c.loss == Loss::kServerGone) peer_.reset();
      }
      try {
        // The constructor sends the begin and, if the connection is gone, reopens the session and
        // sends it again. The pointer s stays good across that, so the update uses the new
        // connection.
        CTransactionGuard guard(s);
        *s << "update t set n=1";
        guard.Commit();
      } catch (const soci::soci_error& e) {
        errorCode = db::ErrorCode(e);
      }
      EXPECT_FALSE(InTransaction());
    };
    if (c.onWorker) {
      std::async(std::launch::async, [&] {
        save();
        CloseDbConnection();
      }).get();
    } else {
      save();
    }
    std::vector<std::string> sent;
    for (const qvtest::DtiRequest& r : script.Requests()) sent.push_back(r.sql);
    EXPECT_EQ(sent, c.requests);
    EXPECT_TRUE(script.Failures().empty());
    if (c.stored) {
      EXPECT_EQ(errorCode, 0);
      // A worker has connection 1 for its own first session, after the main one at 0, so its
      // reopened one is 2. On this thread the reopened one is 1.
      const size_t reopened = c.onWorker ? 2 : 1;
      ASSERT_EQ(peer_->ConnectionCount(), reopened + 1);
      EXPECT_TRUE(peer_->Connections()[reopened].logins.at(0).reconnect);
    } else if (c.loss == Loss::kRefused) {
      EXPECT_EQ(errorCode, 1205);
      EXPECT_EQ(peer_->ConnectionCount(), 1u) << "a refusal is not a lost connection";
    } else {
      // The peer has been destroyed in this case, so only the error code is looked at here.
      EXPECT_TRUE(db::IsConnectionLost(errorCode)) << errorCode;
    }
    CloseDbConnection();
  }
}

TEST(ServerSessionRetry, ChangesRepeatOnlyWhenNothingLeft) {
  using soci::dti::TransportError;
  // Both transport errors have code 23, so the code alone cannot decide. The last argument tells
  // whether the request may have reached the server.
  const TransportError reply_lost("disconnected when read", 23, true);
  const TransportError send_refused("disconnect when send", 23, false);
  const db::DbError closed("Session is not connected.", 21);
  // The server answered, so the connection is not lost and a reconnect would not help, not even
  // for a read.
  const db::DbError server("Duplicate entry", 1062);
  EXPECT_TRUE(MayRepeatAfterReconnect(reply_lost, false));
  EXPECT_FALSE(MayRepeatAfterReconnect(reply_lost, true));
  EXPECT_TRUE(MayRepeatAfterReconnect(send_refused, true));
  EXPECT_TRUE(MayRepeatAfterReconnect(closed, true));
  EXPECT_FALSE(MayRepeatAfterReconnect(server, false));
}

}  // namespace
