#pragma once
// Order services against a scripted dti peer: the logged-in user 7, a session per
// Start() on the calling thread, every request recorded with its bound values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/dti/dti_backend.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/current_user.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_test_keys.h"
#include "support/win_fixture.h"

namespace qvtest {

class TradeScriptTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    soci::dti::SetSettings(DtiTestSettings());
    CurrentUserRecord u;
    u.UID = 7;
    u.UserName = L"zhang";
    BasicTools::SetCurrentUser(u);
  }
  void TearDown() override {
    Stop();
    BasicTools::ResetLoginState();
    soci::dti::SetSettings(soci::dti::Settings());
    WinTest::TearDown();
  }
  // A fresh script and session; steps are added to `script` before or after.
  void Start() {
    Stop();
    script = std::make_unique<DtiScript>();
    DtiPeer::Options o;
    o.on_request = script->Handler();
    peer_ = std::make_unique<DtiPeer>(o);
    session_ = std::make_unique<soci::session>();
    soci::dti::OpenSession(*session_, peer_->Parameters());
    SetThreadDbSession(session_.get());
  }
  void Stop() {
    SetThreadDbSession(nullptr);
    session_.reset();
    peer_.reset();
  }
  // Every step ran and matched.
  void ExpectScriptDone() {
    for (const std::string& f : script->Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script->Pending(), 0u);
  }
  std::vector<std::string> Sqls() const {
    std::vector<std::string> out;
    for (const DtiRequest& r : script->Requests()) out.push_back(r.sql);
    return out;
  }

  static DtiResultSet Rows(std::vector<DtiColumnSpec> columns, std::vector<std::vector<DtiValue>> rows) {
    DtiResultSet r;
    r.columns = std::move(columns);
    r.rows = std::move(rows);
    return r;
  }

  std::unique_ptr<DtiScript> script = std::make_unique<DtiScript>();

 private:
  std::unique_ptr<DtiPeer> peer_;
  std::unique_ptr<soci::session> session_;
};

}  // namespace qvtest
