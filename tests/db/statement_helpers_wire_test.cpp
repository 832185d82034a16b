// Parameter values of the statement helpers as the server receives them.
#include <gtest/gtest.h>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

// The session block runs four statements on one connection, so Connections()[0].decoded holds them
// in call order: five positional values, one null by name, a soci::use insert, one decimal.
TEST(StatementHelpersWire, ValuesReachTheServerWithTheirTypes) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DtiSqliteExecutor db;
  db.Exec("create table t(a, b, c, d, e)");
  qvtest::DtiPeer::Options o;
  o.on_request = db.Handler();
  qvtest::DtiPeer peer(o);
  {
    // The inner block closes the session before the peer's record of the connection is read.
    soci::session s;
    soci::dti::OpenSession(s, peer.Parameters());
    ExecuteWithValues(s, "insert into t values(?, ?, ?, ?, ?)", {nullptr, 5, true, 2.5, "x"});
    // Declared before the statement so that it is destroyed after it: values kept in the list
    // outlive the statement they are bound to.
    CAnyTypeHolderList holders;
    soci::statement st(s);
    BindJsonValue("A", st, holders, nullptr);
    st.alloc();
    st.prepare("insert into t(a) values(:A)");
    st.define_and_bind();
    st.execute(true);

    // Decimals and unsigned 32-bit values keep their own types, also through the helpers.
    decimal amount("12.50");
    // Above 2147483647, so a detour through a signed 32-bit type would show: the same bits would
    // arrive as -294967296.
    unsigned int flags = 4000000000u;
    soci::indicator nullInd = soci::i_null;
    const decimal fixedAmount("-0.0100");
    // The same decimal is bound twice, the second time with a null indicator. That null must
    // arrive as "c=8:null", with the decimal type, unlike the nullptr values, which arrive under
    // type 0.
    s << "insert into t(a, b, c, d) values(:a, :b, :c, :d)", soci::use(amount, "a"), soci::use(flags, "b"),
        soci::use(amount, nullInd, "c"), soci::use(fixedAmount, "d");
    ExecuteWithValues(s, "insert into t(a) values(?)", {decimal("3.5")});
  }
  const auto requests = peer.Connections()[0].decoded;
  ASSERT_EQ(requests.size(), 4u);
  // Each text is name=type:value, and the name is empty for a ? placeholder. The bool true travels
  // as =3:1, under the same type as the integer 5.
  EXPECT_EQ(requests[0].UseTexts(), (std::vector<std::string>{"=0:null", "=3:5", "=3:1", "=7:2.5", "=1:x"}));
  EXPECT_EQ(requests[1].UseTexts(), (std::vector<std::string>{"A=0:null"}));
  EXPECT_EQ(requests[2].UseTexts(),
            (std::vector<std::string>{"a=8:12.50", "b=4:4000000000", "c=8:null", "d=8:-0.0100"}));
  EXPECT_EQ(requests[3].UseTexts(), (std::vector<std::string>{"=8:3.5"}));
  soci::dti::SetSettings(soci::dti::Settings());
}

TEST(StatementHelpersWire, ExecutorsAskForNoRowsRowLoopsDo) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DtiScript script;
  script.Expect("call p(?)");
  script.Expect("call q()");
  script.Expect("select 1");
  qvtest::DtiPeer::Options o;
  o.on_request = script.Handler();
  qvtest::DtiPeer peer(o);
  {
    soci::session s;
    soci::dti::OpenSession(s, peer.Parameters());
    // ExecuteSql takes no session argument, so the thread's session must be set before it is
    // called.
    SetThreadDbSession(&s);
    ExecuteWithValues(s, "call p(?)", {5});
    ExecuteSql("call q()");
    ForEachRow("select 1", s, [](const soci::row&) { return true; });
    // Cleared while s still exists, so the thread is not left with a pointer to a destroyed
    // session.
    SetThreadDbSession(nullptr);
  }
  // The streamed text is evaluated only when the assertion fails, so [0] is not reached on an
  // empty list.
  ASSERT_TRUE(script.Failures().empty()) << script.Failures()[0];
  const auto requests = script.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_FALSE(requests[0].rows_wanted);
  EXPECT_EQ(requests[0].UseTexts(), (std::vector<std::string>{"=3:5"}));
  EXPECT_FALSE(requests[1].rows_wanted);
  EXPECT_TRUE(requests[2].rows_wanted);
  soci::dti::SetSettings(soci::dti::Settings());
}

// Statements in turn, one named twice apart: each sends the members it names, none
// another text named before.
TEST(StatementHelpersWire, MapMembersGoOnlyWhereTheStatementNamesThem) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  // :Skip stands inside a quoted literal and is no parameter here, so its member stays unsent.
  // :KEYWORD finds the member Keyword in another case, and the name sent is the member's spelling.
  const std::string first = "select * from t where a = :ShopId and b = ':Skip' and c = :KEYWORD";
  // The first and second texts come back after others have run, so anything kept from an earlier
  // statement would change what the repeats send.
  const struct {
    std::string sql;
    std::vector<std::string> sent;
  } cases[] = {
      {first, {"ShopId=3:7", "Keyword=1:x"}},
      {"select * from t where b = :skip", {"Skip=3:1"}},
      {"select * from t", {}},
      {first, {"ShopId=3:7", "Keyword=1:x"}},
      {"select * from t where b = :skip", {"Skip=3:1"}},
  };
  qvtest::DtiScript script;
  for (const auto& c : cases) script.Expect(c.sql);
  qvtest::DtiPeer::Options o;
  o.on_request = script.Handler();
  qvtest::DtiPeer peer(o);
  {
    soci::session s;
    soci::dti::OpenSession(s, peer.Parameters());
    for (const auto& c : cases) {
      CAnyTypeHolderList holders;
      soci::statement st(s);
      // The map is bound before prepare supplies the text, so the members to send can be chosen
      // only later. "When" holds an unsupported value, which does no harm as long as no statement
      // names it.
      BindJsonValue("", st, holders,
                    db::SqlValue::MakeMap({{"ShopId", 7}, {"Skip", 1}, {"Keyword", "x"},
                                           {"When", db::SqlValue::MakeUnsupported("date")}}));
      st.alloc();
      st.prepare(c.sql);
      st.define_and_bind();
      st.execute(true);
    }
  }
  ASSERT_TRUE(script.Failures().empty()) << script.Failures()[0];
  ASSERT_EQ(script.Requests().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(script.Requests()[i].UseTexts(), cases[i].sent) << cases[i].sql;
  soci::dti::SetSettings(soci::dti::Settings());
}

TEST(StatementHelpersWire, VectorsOfUnsignedAndDecimalKeepTheirTypes) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DtiScript script;
  script.Expect("insert into t(u, d) values(:u, :d)");
  qvtest::DtiPeer::Options o;
  o.on_request = script.Handler();
  qvtest::DtiPeer peer(o);
  {
    soci::session s;
    soci::dti::OpenSession(s, peer.Parameters());
    // The last element is 2^32 - 1, the largest value the type holds.
    std::vector<unsigned int> us{4000000000u, 0, 4294967295u};
    std::vector<decimal> ds{decimal("12.50"), decimal("0"), decimal("-0.0100")};
    // The middle decimal is "0" but marked null: it must arrive as 8:null, not as 8:0.
    std::vector<soci::indicator> inds{soci::i_ok, soci::i_null, soci::i_ok};
    s << "insert into t(u, d) values(:u, :d)", soci::use(us, "u"), soci::use(ds, inds, "d");
  }
  ASSERT_TRUE(script.Failures().empty()) << script.Failures()[0];
  const auto requests = script.Requests();
  ASSERT_EQ(requests.size(), 1u);
  std::vector<std::string> seen;
  // Builds one line per vector, its name and type followed by type:value for each element, so that
  // both the vector's type and its elements' types are checked.
  for (const auto& v : requests[0].vector_uses) {
    std::string line = v.name + ":" + std::to_string(v.type);
    for (const auto& e : v.elements) line += " " + e.Text();
    seen.push_back(line);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"u:4 4:4000000000 4:0 4:4294967295", "d:8 8:12.50 8:null 8:-0.0100"}));
  soci::dti::SetSettings(soci::dti::Settings());
}

}  // namespace
