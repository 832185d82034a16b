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

    // Decimals and unsigned 32-bit values keep their own types, also through the helpers.
    decimal amount("12.50");
    unsigned int flags = 4000000000u;
    soci::indicator nullInd = soci::i_null;
    const decimal fixedAmount("-0.0100");
    s << "insert into t(a, b, c, d) values(:a, :b, :c, :d)", soci::use(amount, "a"), soci::use(flags, "b"),
        soci::use(amount, nullInd, "c"), soci::use(fixedAmount, "d");
    ExecuteWithValues(s, "insert into t(a) values(?)", {decimal("3.5")});
  }
  const auto requests = peer.Connections()[0].decoded;
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].UseTexts(), (std::vector<std::string>{"=0:null", "=3:5", "=3:1", "=7:2.5", "=1:x"}));
  EXPECT_EQ(requests[1].UseTexts(), (std::vector<std::string>{"A=0:null"}));
  EXPECT_EQ(requests[2].UseTexts(),
            (std::vector<std::string>{"a=8:12.50", "b=4:4000000000", "c=8:null", "d=8:-0.0100"}));
  EXPECT_EQ(requests[3].UseTexts(), (std::vector<std::string>{"=8:3.5"}));
  soci::dti::SetSettings(soci::dti::Settings());
}

}  // namespace
