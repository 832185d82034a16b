#pragma once
// The services against the dti test peer on loopback, served by a SQLite database
// that speaks the MySQL functions the statements use. Requests can be made to
// fail or to come back empty by a piece of their SQL text; every message box must
// be scripted.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "db/dti/dti_backend.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/current_user.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_sqlite_functions.h"
#include "support/dti_test_keys.h"
#include "support/win_responder.h"

namespace qvtest {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    soci::dti::SetSettings(DtiTestSettings());
    db_.Exec(R"(
      create table g_cfg_sys(RecID INTEGER PRIMARY KEY, CfgKey VARCHAR(255) UNIQUE, CfgValue VARCHAR(255));
      create table g_cfg_recordflag(FlagID INT, BgColor VARCHAR(255), FlagName VARCHAR(255), FlagType INT);
      create table g_sys_systemlog(RecID INTEGER PRIMARY KEY, CreateTime DATETIME, Events VARCHAR(255),
                                   Modual VARCHAR(255), Uid INT);
      create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY, LogisticName VARCHAR(255),
                                      ErpLogisticCode VARCHAR(255), bBlockUp TINYINT, RegMailNO VARCHAR(255),
                                      bUnChkRegExp INT, OrderPos INT DEFAULT 0);
      create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255),
                                       WarehouseType INT DEFAULT 0, OrderPos INT DEFAULT 0);
      create table g_cfg_goodsspec(OptionClassID INT, OptionID INT, OptionName VARCHAR(255), OptionNO VARCHAR(255));
      create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255));
      create table g_goods_goodslist(GoodsID INT, GoodsName VARCHAR(255));
      create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName VARCHAR(255));
      create table g_note_list(RecID INTEGER PRIMARY KEY AUTOINCREMENT, NoteID INT DEFAULT 0, TargetID INT DEFAULT 0,
                               CreateTime DATETIME, NoteInfo TEXT, NoteType INT DEFAULT 0,
                               RegOperator VARCHAR(255) DEFAULT '');
    )");
    DtiPeer::Options o;
    o.on_request = [this](const DtiBytes& body) { return Serve(body); };
    peer_ = std::make_unique<DtiPeer>(o);
    ConnectServerDb("dti://" + peer_->Parameters());
    BasicTools::ResetLoginState();
  }

  void TearDown() override {
    BasicTools::ResetLoginState();
    CloseDbConnection();
    soci::dti::SetSettings(soci::dti::Settings());
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }

  void LogIn(int uid) {
    CurrentUserRecord u;
    u.UID = uid;
    u.UserName = L"tester";
    BasicTools::SetCurrentUser(u);
  }

  // Requests whose SQL holds `part` fail with a server error / come back without rows.
  void FailWhen(const std::string& part) {
    std::lock_guard<std::mutex> lock(mutex_);
    fail_ = part;
  }
  // Requests for which `refuse` answers true fail with a server error.
  void FailWhere(std::function<bool(const DtiRequest&)> refuse) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuse_ = std::move(refuse);
  }
  // The next `times` requests whose SQL holds `part` fail as a deadlock of the server.
  void DeadlockWhen(const std::string& part, int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    deadlock_ = part;
    deadlockTimes_ = times;
  }
  void EmptyWhen(const std::string& part) {
    std::lock_guard<std::mutex> lock(mutex_);
    empty_ = part;
  }

  // Requests whose SQL holds `part` run `sql` instead, with the same bound values
  // (stands in for server procedures). Several parts may be rewritten; the first
  // that matches wins, and the same part again replaces its text.
  void RewriteWhen(const std::string& part, const std::string& sql) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& r : rewrites_)
      if (r.first == part) {
        r.second = sql;
        return;
      }
    rewrites_.emplace_back(part, sql);
  }

  void ClearRewrites() {
    std::lock_guard<std::mutex> lock(mutex_);
    rewrites_.clear();
  }

  // The next `times` requests whose SQL holds `part` lose their reply: the peer
  // closes the connection, after running the statement when `runFirst`.
  void DropWhen(const std::string& part, bool runFirst, int times = 1) {
    std::lock_guard<std::mutex> lock(mutex_);
    drop_ = part;
    dropRunsFirst_ = runFirst;
    dropTimes_ = times;
  }

  // The first cell of the first row as text, read straight from the database; empty
  // when there is no row or the cell is null.
  std::string QueryText(const std::string& sql) { return db_.FirstText(sql); }

  // Execute requests the client sent after its login.
  // Every session's requests in the order they came: a worker (an import's run) talks
  // on a connection of its own.
  std::vector<DtiRequest> Requests() const {
    std::vector<std::pair<uint64_t, const DtiRequest*>> order;
    const std::vector<DtiPeerConnection> connections = peer_->Connections();
    for (const DtiPeerConnection& c : connections)
      for (size_t i = 0; i < c.decoded.size(); ++i) order.emplace_back(c.arrival[i], &c.decoded[i]);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DtiRequest> all;
    all.reserve(order.size());
    for (const auto& [at, request] : order) all.push_back(*request);
    return all;
  }
  size_t RequestCount() const { return Requests().size(); }

  DtiSqliteExecutor db_;
  SqliteMySqlFunctions functions_{db_};
  ScriptedResponder boxes_;
  std::unique_ptr<DtiPeer> peer_;

 private:
  DtiBytes Serve(const DtiBytes& body) {
    std::string fail, empty;
    std::vector<std::pair<std::string, std::string>> rewrites;
    std::function<bool(const DtiRequest&)> refuse;
    bool drop = false, runFirst = false, deadlock = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (deadlockTimes_ > 0 && DecodeDtiRequest(body).sql.find(deadlock_) != std::string::npos) {
        deadlock = true;
        --deadlockTimes_;
      }
      fail = fail_;
      empty = empty_;
      rewrites = rewrites_;
      refuse = refuse_;
      if (dropTimes_ > 0 && DecodeDtiRequest(body).sql.find(drop_) != std::string::npos) {
        drop = true;
        runFirst = dropRunsFirst_;
        --dropTimes_;
      }
    }
    if (drop) {
      if (runFirst) db_.Serve(body);
      // As the server does, the connection's open transaction ends with it.
      if (!sqlite3_get_autocommit(db_.handle())) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw DtiDropConnection();
    }
    if (refuse && refuse(DecodeDtiRequest(body)))
      return EncodeDtiReply(DtiResultSet::Error(1406, "Data too long for column"));
    if (deadlock)
      return EncodeDtiReply(
          DtiResultSet::Error(1213, "Deadlock found when trying to get lock; try restarting transaction"));
    if (!rewrites.empty()) {
      DtiRequest q = DecodeDtiRequest(body);
      for (const auto& rewrite : rewrites)
        if (q.sql.find(rewrite.first) != std::string::npos) {
          q.sql = rewrite.second;
          return EncodeDtiReply(db_.Run(q));
        }
    }
    if (!fail.empty() || !empty.empty()) {
      DtiRequest q = DecodeDtiRequest(body);
      if (!fail.empty() && q.sql.find(fail) != std::string::npos)
        return EncodeDtiReply(DtiResultSet::Error(1146, "Table doesn't exist"));
      if (!empty.empty() && q.sql.find(empty) != std::string::npos) {
        DtiResultSet r = db_.Run(q);
        r.rows.clear();
        r.row_count = 0;
        return EncodeDtiReply(r);
      }
    }
    return db_.Serve(body);
  }

  std::mutex mutex_;
  std::string fail_, empty_;
  std::vector<std::pair<std::string, std::string>> rewrites_;
  std::function<bool(const DtiRequest&)> refuse_;
  std::string drop_;
  bool dropRunsFirst_ = false;
  int dropTimes_ = 0;
  std::string deadlock_;
  int deadlockTimes_ = 0;
};

}  // namespace qvtest
