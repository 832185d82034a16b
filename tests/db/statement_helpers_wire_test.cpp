// Parameter values of the statement helpers as the server receives them.
#include <gtest/gtest.h>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

TEST(StatementHelpersWire, ValuesReachTheServerWithTheirTypes) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DtiSqliteExecutor db;
  db.Exec("create table t(a, b, c, d, e)");
  qvtest::DtiPeer::Options o;
  o.on_request = db.Handler();
  qvtest::DtiPeer peer(o);
  {
    soci::session s;
    soci::dti::OpenSession(s, peer.Parameters());
    ExecuteWithValues(s, "insert into t values(?, ?, ?, ?, ?)", {nullptr, 5, true, 2.5, "x"});
    CAnyTypeHolderList holders;
    soci::statement st(s);
    BindJsonValue("A", st, holders, nullptr);
    st.alloc();
    st.prepare("insert into t(a) values(:A)");
    st.define_and_bind();
    st.execute(true);
  }
  const auto requests = peer.Connections()[0].decoded;
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].UseTexts(), (std::vector<std::string>{"=0:null", "=3:5", "=3:1", "=7:2.5", "=1:x"}));
  EXPECT_EQ(requests[1].UseTexts(), (std::vector<std::string>{"A=0:null"}));
  soci::dti::SetSettings(soci::dti::Settings());
}

}  // namespace
