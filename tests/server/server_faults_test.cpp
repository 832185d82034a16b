// Faults under a user's work on the private MariaDB behind the developer's server:
// the database paused during a save, a count and a page, restarted during a batch
// of changes and inside a transaction, and the server killed between pages. What the user is told, what the database holds afterwards, and
// that the session works again once the server is back.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "support/test_db.h"
#include "services/basic_tools/catalog_helpers.h"
#include "support/dti_dev_login.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/test_paths.h"
#include "support/win_fixture.h"
#include "support/win_responder.h"
#include "widgets/db_list/db_list.h"

namespace {

constexpr char kShelf[] = "故障货架";
// Longer than the client's reply time-out below, so each paused request is lost.
constexpr int kPauseMs = 3000;

class ServerFaults : public qvtest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    auto settings = qvtest::DtiTestSettings();
    settings.session_timeout_ms = 1500;
    soci::dti::SetSettings(settings);
    LoadSqlCatalog();
    StartServer(0);
    ConnectServerDb("dti://" + peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    ExecuteSql("DELETE FROM g_cfg_shelflist WHERE ShelfName=?", {kShelf});
  }
  void TearDown() override {
    ResumeDb();
    try {
      if (!peer_) StartServer(port_);
      ExecuteSql("DELETE FROM g_cfg_shelflist WHERE ShelfName=?", {kShelf});
    } catch (const std::exception&) {
    }
    CloseDbConnection();
    peer_.reset();
    soci::dti::SetSettings(soci::dti::Settings());
    WinTest::TearDown();
  }

  void StartServer(int port) {
    qvtest::DevLoginSettings s;
    s.target = qvtest::TestDb();
    auto o = qvtest::DevServerOptions(s);
    o.port = port;
    peer_ = std::make_unique<qvtest::DtiPeer>(o);
    port_ = peer_->port();
  }

  // Every thread of the process is stopped. A stop signal is only sent when kill
  // returns: a thread already on a processor may still answer a query meanwhile.
  static bool Stopped(pid_t pid) {
    std::error_code ec;
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
      std::ifstream in(task.path() / "stat");
      std::string stat;
      std::getline(in, stat);
      const std::size_t close = stat.rfind(')');
      if (close == std::string::npos || close + 2 >= stat.size()) continue;
      const char state = stat[close + 2];
      if (state != 'T' && state != 't') return false;
      ++threads;
    }
    return threads > 0;
  }

  // Pauses the database; it goes on by itself after kPauseMs (never longer).
  void PauseDb() {
    std::ifstream in(qvtest::TestDbFolder() + "/mariadbd.pid");
    in >> dbPid_;
    ASSERT_GT(dbPid_, 0);
    ASSERT_EQ(::kill(dbPid_, SIGSTOP), 0);
    // Every thread of a busy server may take a while to reach the stop on a loaded machine.
    for (int i = 0; i < 5000 && !Stopped(dbPid_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Stopped(dbPid_)) << "the database did not stop";
    resumer_ = std::thread([pid = dbPid_] {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
      ::kill(pid, SIGCONT);
    });
  }
  void ResumeDb() {
    if (resumer_.joinable()) resumer_.join();
    if (dbPid_ > 0) ::kill(dbPid_, SIGCONT);
  }

  // Stops the database, or starts it again on its data.
  static void DevDb(const char* command) {
    const std::string line =
        std::string("bash " QV_SOURCE_DIR "/scripts/devdb.sh ") + command + " '" + qvtest::TestDbFolder() + "' >/dev/null";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
  }
  // Every link to the database dies.
  static void RestartDb() {
    DevDb("stop");
    DevDb("start");
  }

  static int Count(const std::string& sql) {
    int n = -1;
    ForEachServerRow(sql, [&](const soci::row& r) { return n = db::CellDecimal(r, 0).ToInt(), false; });
    return n;
  }

  qvtest::ScriptedResponder boxes_;
  std::unique_ptr<qvtest::DtiPeer> peer_;
  int port_ = 0;
  pid_t dbPid_ = 0;
  std::thread resumer_;
};

TEST_F(ServerFaults, SaveWhoseReplyIsLostIsNotRepeated) {
  PauseDb();
  // The insert waits in the paused database and is committed once it goes on;
  // the client has given up on the reply by then.
  boxes_.ExpectMessageBox(win::IDOK).Text(settings::kOutcomeUnknown);
  EXPECT_TRUE(settings::RunChange(nullptr, "setting_insert__shelf", {1, kShelf}));
  ResumeDb();
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
  const std::string count =
      std::string("SELECT COUNT(*) FROM g_cfg_shelflist WHERE ShelfName='") + kShelf + "'";
  // The paused server finishes the first insert on its own connection; give it a moment.
  for (int i = 0; i < 50 && Count(count) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Count(count), 1);

  // Saving it again by hand: the name is unique per warehouse, so the server refuses.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  EXPECT_FALSE(settings::RunChange(nullptr, "setting_insert__shelf", {1, kShelf}));
  EXPECT_EQ(Count(count), 1);
}

TEST_F(ServerFaults, CountIsReadAgainAfterReconnecting) {
  PauseDb();
  // No message: the lost read is repeated once the session is open again.
  EXPECT_EQ(settings::CountRows(nullptr, "setting_get__positionlist_by_shelf", {1}), 3);
  ResumeDb();
  EXPECT_GE(peer_->ConnectionCount(), 2u);
}

// A batch of 100 reviews, each an update and its log line in one transaction, with
// the database restarted inside the 31st: that review is told as not saved in the
// system's words (read back on a session opened anew, never the driver's text), the
// database holds no half of it, and the batch goes on to the end without a login.
// Before, every statement after the restart answered the driver's "gone away" and
// nothing worked until the user logged in again.
TEST_F(ServerFaults, DatabaseRestartedDuringABatchIsToldAndTheBatchGoesOn) {
  ExecuteSql("DROP TABLE IF EXISTS dev_fault_batch");
  ExecuteSql("DROP TABLE IF EXISTS dev_fault_batch_log");
  ExecuteSql("CREATE TABLE dev_fault_batch (ID INT PRIMARY KEY, bReviewed TINYINT NOT NULL DEFAULT 0)");
  ExecuteSql("CREATE TABLE dev_fault_batch_log (RecID INT AUTO_INCREMENT PRIMARY KEY, RowID INT NOT NULL)");
  ExecuteSql("INSERT INTO dev_fault_batch (ID) SELECT seq FROM seq_1_to_100");
  auto review = [](int id, const std::function<void()>& between) {
    return db::GuardedChange(
        "review",
        [&] {
          CTransactionGuard tx(CreateDbConnection());
          ExecuteSql("UPDATE dev_fault_batch SET bReviewed=1 WHERE ID=?", {id});
          between();
          ExecuteSql("INSERT INTO dev_fault_batch_log (RowID) VALUES (?)", {id});
          tx.Commit();
        },
        [id] { return Count("SELECT COUNT(*) FROM dev_fault_batch_log WHERE RowID=" + std::to_string(id)) > 0; });
  };
  for (int id = 1; id <= 30; ++id) ASSERT_EQ(review(id, [] {}).outcome, db::GuardedOutcome::kDone) << id;

  const db::GuardedResult lost = review(31, [] { RestartDb(); });
  EXPECT_EQ(lost.outcome, db::GuardedOutcome::kFailed);
  EXPECT_TRUE(lost.readBack) << "read back on the reopened session";
  EXPECT_EQ(lost.message, "服务器数据库不可用");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM dev_fault_batch WHERE bReviewed=1"), 30) << "nothing of the 31st stays";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM dev_fault_batch_log"), 30);

  for (int id = 31; id <= 100; ++id) ASSERT_EQ(review(id, [] {}).outcome, db::GuardedOutcome::kDone) << id;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM dev_fault_batch WHERE bReviewed=1"), 100);
  EXPECT_EQ(Count("SELECT COUNT(DISTINCT RowID) FROM dev_fault_batch_log"), 100);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM dev_fault_batch_log"), 100) << "one log line each";
  EXPECT_EQ(boxes_.PendingSteps(), 0u);

  // A restart between two actions: the next read is answered as if nothing happened.
  RestartDb();
  const db::GuardedResult read = db::GuardedRead("count", [] {
    EXPECT_EQ(Count("SELECT COUNT(*) FROM dev_fault_batch WHERE bReviewed=1"), 100);
  });
  EXPECT_EQ(read.outcome, db::GuardedOutcome::kDone) << read.message;
  ExecuteSql("DROP TABLE dev_fault_batch");
  ExecuteSql("DROP TABLE dev_fault_batch_log");
}

// The database down for a while: a read is told as the connection failing (the
// reconnect's own message, once), and once the database is back the next read works
// on the same program, without a login by hand.
TEST_F(ServerFaults, DatabaseDownIsToldOnceAndTheNextReadWorksWhenItIsBack) {
  const int before = Count("SELECT COUNT(*) FROM g_cfg_shelflist");
  DevDb("stop");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"连接数据库失败");
  const db::GuardedResult down =
      db::GuardedRead("count", [] { Count("SELECT COUNT(*) FROM g_cfg_shelflist"); });
  EXPECT_EQ(down.outcome, db::GuardedOutcome::kFailed);
  EXPECT_TRUE(down.reconnectFailed);
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
  DevDb("start");
  int shelves = -1;
  const db::GuardedResult back =
      db::GuardedRead("count", [&] { shelves = Count("SELECT COUNT(*) FROM g_cfg_shelflist"); });
  EXPECT_EQ(back.outcome, db::GuardedOutcome::kDone) << back.message;
  EXPECT_EQ(shelves, before);
}

// On the server's side of one session, without the client reconnecting: the
// statements of a transaction whose database link died answer the database
// unavailable and never run on the new link (nor does its COMMIT), and once the
// client has ended it the same session works again, its user kept.
TEST_F(ServerFaults, TransactionOnADeadDatabaseLinkIsNeverRunOnTheNextOne) {
  soci::session s;
  soci::dti::OpenSession(s, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
  const size_t logins = peer_->ConnectionCount();
  auto code_of = [&](const std::function<void()>& run, const std::string& what) {
    try {
      run();
      return 0;
    } catch (const std::exception& e) {
      EXPECT_EQ(db::ErrorMessage(e), "服务器数据库不可用") << what;
      return db::ErrorCode(e);
    }
  };
  auto statement = [&](const std::string& sql) { return code_of([&] { s.once << sql; }, sql); };
  // The transaction begun and committed as statements (as the client's guard does),
  // then by the session's own begin and commit requests.
  for (const bool requests : {false, true}) {
    SCOPED_TRACE(requests ? "begin and commit requests" : "statements");
    s.once << "DROP TABLE IF EXISTS dev_fault_tx";
    s.once << "CREATE TABLE dev_fault_tx (ID INT PRIMARY KEY, V INT NOT NULL)";
    s.once << "INSERT INTO dev_fault_tx VALUES (1, 0), (2, 0), (3, 0)";
    if (requests)
      s.begin();
    else
      s.once << "START TRANSACTION";
    s.once << "UPDATE dev_fault_tx SET V=1 WHERE ID=1";
    RestartDb();
    EXPECT_EQ(statement("UPDATE dev_fault_tx SET V=1 WHERE ID=2"), db::kErrServerDbUnavailable);
    EXPECT_EQ(statement("UPDATE dev_fault_tx SET V=1 WHERE ID=3"), db::kErrServerDbUnavailable) << "not run alone";
    const int commit = requests ? code_of([&] { s.commit(); }, "commit") : statement("COMMIT");
    EXPECT_EQ(commit, db::kErrServerDbUnavailable) << "nothing to commit";
    EXPECT_EQ(statement("UPDATE dev_fault_tx SET V=2 WHERE ID=3"), 0) << "the next statement runs";
    std::string values, uid;
    s << "SELECT GROUP_CONCAT(V ORDER BY ID) FROM dev_fault_tx", soci::into(values);
    s << "SELECT CAST(@cur_user_id AS CHAR)", soci::into(uid);
    EXPECT_EQ(values, "0,0,2");
    EXPECT_EQ(uid, "1") << "the session's user on the new link";
    // A transaction on the new link commits as any.
    if (requests)
      s.begin();
    else
      s.once << "START TRANSACTION";
    s.once << "UPDATE dev_fault_tx SET V=3 WHERE ID=1";
    if (requests)
      s.commit();
    else
      s.once << "COMMIT";
    s << "SELECT GROUP_CONCAT(V ORDER BY ID) FROM dev_fault_tx", soci::into(values);
    EXPECT_EQ(values, "3,0,2");
  }
  EXPECT_EQ(peer_->ConnectionCount(), logins) << "no new login";
  s.once << "DROP TABLE dev_fault_tx";
}

class ServerFaultsPaging : public ServerFaults {
 protected:
  void SetUp() override {
    ServerFaults::SetUp();
    doc_ = std::make_unique<htmlayout::Document>();
    doc_->LoadHtml(R"(<html><body><table class="listview" id="goods" fixedrows="1" page_size="1"
      current_page="#cur"></table><span id="cur"></span></body></html>)");
    doc_->AppendStyleSheet(
        qvtest::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css"));
    doc_->UpdateBehaviors();
    json::value r;
    // The demo warehouse 1 has two shelves, one a page.
    List().xcall("page_bind", {json::value("setting_get__shelflist"), json::value(1)}, &r);
    ASSERT_EQ(r, json::value(true)) << qv::WideToUtf8(r.to_string()) << " rows " << List().children_count();
  }
  void TearDown() override {
    doc_.reset();
    ServerFaults::TearDown();
  }
  htmlayout::dom::element List() const { return doc_->root().find_first(L"#goods"); }
  std::wstring FirstId() const { return List().child(1).get_attribute(L"rec_id", L""); }
  std::wstring Page() const { return List().get_attribute(L"current_page_value", L""); }
  void Next() {
    json::value r;
    List().xcall("next_page", {}, &r);
  }

  std::unique_ptr<htmlayout::Document> doc_;
};

TEST_F(ServerFaultsPaging, PageIsReadAgainAfterReconnecting) {
  PauseDb();
  Next();
  ResumeDb();
  EXPECT_EQ(FirstId(), L"2");
  EXPECT_EQ(Page(), L"2");
  EXPECT_EQ(List().children_count(), 2u);
}

TEST_F(ServerFaultsPaging, KilledServerKeepsThePageAndTheNextPressReadsIt) {
  peer_.reset();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"连接数据库失败");
  Next();
  EXPECT_EQ(boxes_.PendingSteps(), 0u);
  EXPECT_EQ(FirstId(), L"1") << "the rows shown stay";
  EXPECT_EQ(Page(), L"1");

  // The server is back on its port: the next press reconnects and shows page 2.
  StartServer(port_);
  Next();
  EXPECT_EQ(FirstId(), L"2");
  EXPECT_EQ(Page(), L"2");
}

}  // namespace
