/*
 * Runs the SQL helpers against an in-memory SQLite database, so binding, filter, error and paging
 * rules show in what is really stored or sent. The fixture opens one soci session and also makes
 * it the thread's current one, because some helpers take a session while others, such as
 * ExecuteSql and ForEachServerRow, find it there. Binding tests write through a helper and read
 * back the type and text of both columns; refusal tests check that the table stayed empty. The
 * paging test listens to SQLite's statement trace to see the requests themselves.
 */
#include "db/sql/statement_helpers.h"

#include <gtest/gtest.h>

#include <soci/sqlite3/soci-sqlite3.h>

#include "db/sql/row_cursor.h"
#include "db/sql/run_sql.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"
#include "db/sql/thread_session.h"

namespace {

using db::SqlValue;
using db::SqlValues;

// gtest builds a new fixture for each test, so each starts with its own database and an empty
// table t.
class StatementHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // open() chooses the backend by the prefix of its string, so the backend has to be registered
    // first.
    db::RegisterSqliteBackend();
    s_.open("sqlite3://db=:memory:");
    // The columns have no declared type, so SQLite applies no conversion and typeof reports what
    // was bound. In an integer column the text "5" would turn into a number and hide a wrong
    // binding.
    s_ << "create table t(a, b)";
    SetThreadDbSession(&s_);
  }
  // The thread holds only a pointer to s_. TearDown runs before the fixture is destroyed, so the
  // pointer is gone before the session is.
  void TearDown() override { SetThreadDbSession(nullptr); }

  // Each stored value as "type:value".
  std::vector<std::string> Stored() {
    std::vector<std::string> out;
    // In SQL, joining null to a text gives null, so without ifnull one null column would wipe out
    // the whole row's text. Ordering by rowid returns the rows in the order they were inserted.
    ForEachRow("select typeof(a) || ':' || ifnull(a, '') || '|' || typeof(b) || ':' || ifnull(b, '') from t order by rowid",
               s_, [&](const soci::row& r) {
                 out.push_back(r.get<std::string>(0));
                 return true;
               });
    return out;
  }
  int Rows(const std::string& table = "t") {
    int n = -1;
    s_ << "select count(*) from " + table, soci::into(n);
    return n;
  }

  soci::session s_;
};

TEST_F(StatementHelpersTest, PositionalValuesBindByType) {
  struct Case {
    const char* name;
    SqlValues values;
    const char* stored;
  };
  // In the last row, 1 and null fill the two placeholders, the undefined value ends the list and 7
  // is not bound. Null is a value to store and ends nothing. SQLite has no boolean type, so true
  // and false arrive as 1 and 0.
  const Case cases[] = {
      {"int and text", {5, "abc"}, "integer:5|text:abc"},
      {"bools", {true, false}, "integer:1|integer:0"},
      {"float and null", {1.5, nullptr}, "real:1.5|null:"},
      {"wide text", {L"货品", -7}, "text:货品|integer:-7"},
      {"list ends at undefined", {1, nullptr, SqlValue(), 7}, "integer:1|null:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored() reads the whole table, so rows of the previous case have to go first.
    s_ << "delete from t";
    ExecuteWithValues(s_, "insert into t(a, b) values(?, ?)", c.values);
    EXPECT_EQ(Stored(), std::vector<std::string>{c.stored});
  }
}

TEST_F(StatementHelpersTest, EngineValuesBindByType) {
  json::value map = json::value::make_map();
  map.set_item("A", json::value(7));
  map.set_item("B", json::value(L"名"));
  json::value inner = json::value::make_map();
  inner.set_item("B", json::value::null());
  json::value outer = json::value::make_map();
  outer.set_item("A", json::value(1.25));
  // "inner" matches no placeholder itself; its member B is what fills :B, here with null.
  outer.set_item("inner", inner);
  struct Case {
    const char* name;
    std::string sql;
    SqlValues values;
    const char* stored;
  };
  // 5000000001 is above 2147483647, the largest 32-bit signed integer, so a narrowed binding would
  // store another number. The decimal goes in as text because a real would lose the final zero of
  // 12.50.
  const Case cases[] = {
      {"int and wide text", "insert into t(a, b) values(?, ?)", {json::value(5), json::value(L"货品")},
       "integer:5|text:货品"},
      {"null and bool", "insert into t(a, b) values(?, ?)", {json::value::null(), json::value(true)},
       "null:|integer:1"},
      {"float, then undefined ends the list", "insert into t(a, b) values(?, 'e')",
       {json::value(2.5), json::value(), json::value(9)}, "real:2.5|text:e"},
      {"an id beyond 32 bits keeps its value", "insert into t(a, b) values(?, 'w')", {json::value(5000000001LL)},
       "integer:5000000001|text:w"},
      {"decimal as its exact text", "insert into t(a, b) values(?, 'd')", {decimal("12.50")}, "text:12.50|text:d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s_ << "delete from t";
    ExecuteWithValues(s_, c.sql, c.values);
    EXPECT_EQ(Stored(), std::vector<std::string>{c.stored});
  }

  // Maps bind by member name; nested maps bind their members under their own keys.
  for (const auto& [value, stored] : {std::pair{map, "integer:7|text:名"}, std::pair{outer, "real:1.25|null:"}}) {
    s_ << "delete from t";
    // soci binds by reference, so bound values must live until execute. Declared before st,
    // holders is destroyed after it.
    CAnyTypeHolderList holders;
    soci::statement st(s_);
    // Values are attached before alloc and prepare; define_and_bind then ties them to the
    // placeholders of the prepared text.
    BindJsonValue("", st, holders, value);
    st.alloc();
    st.prepare("insert into t(a, b) values(:A, :B)");
    st.define_and_bind();
    st.execute(true);
    EXPECT_EQ(Stored(), std::vector<std::string>{stored});
  }

  // Dates and arrays cannot be bound: an error, and nothing runs.
  s_ << "delete from t";
  // The first value is good and the second bad, so the empty table also shows that the statement
  // does not run with only part of its values.
  for (const json::value& bad : {json::value::date(2024, 3, 5), json::value::make_array(2)}) {
    try {
      ExecuteSql("insert into t(a, b) values(?, ?)", {json::value(1), bad});
      // ADD_FAILURE does not leave the test, so the remaining bad value is still tried.
      ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.code(), db::kErrUsage);
    }
  }
  EXPECT_EQ(Rows(), 0);
}

TEST_F(StatementHelpersTest, UnsupportedValueRaisesAndRunsNothing) {
  // The bad value comes last in one list and first in the other. A map has named members and
  // cannot fill a question mark, even though BindJsonValue accepts one for named placeholders.
  for (const SqlValues& values : {SqlValues{1, SqlValue::MakeUnsupported("date")},
                                  SqlValues{SqlValue::MakeMap({{"a", 1}}), 2}}) {
    try {
      ExecuteWithValues(s_, "insert into t(a, b) values(?, ?)", values);
      ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.code(), db::kErrUsage);
    }
  }
  EXPECT_THROW(ExecuteSql("insert into t(a, b) values(?, ?)", {SqlValue::MakeUnsupported("array"), 1}),
               db::DbError);
  EXPECT_EQ(Rows(), 0);
}

TEST_F(StatementHelpersTest, ExecuteSqlReplacesTheFilterMarker) {
  // The dollar signs in the column n$d and in the text 'a$b' are there for the case whose filter
  // itself contains a dollar sign.
  s_ << "create table src(ShopID integer, note, n$d integer)";
  s_ << "insert into src values(3, 'a$b', 1), (4, 'c', 0)";
  struct Case {
    const char* name;
    std::string sql;
    SqlValues values;
    std::vector<std::string> stored;
  };
  // With a marker, the first value is used up by it whatever its type: 7 turns into an empty
  // filter, and "all" fills the question mark. Without a marker, the first value is bound like the
  // others. Two markers both receive the same filter.
  const Case cases[] = {
      {"two markers, filter then a bound value",
       "insert into t(a, b) select ShopID, ? from src where 1=1 $WHERE$ and 2=2 $where$",
       {" AND ShopID=3", "tag"},
       {"integer:3|text:tag"}},
      {"integer first value gives the empty filter",
       "insert into t(a, b) select ShopID, ? from src where 1=1 $WHERE$ order by ShopID",
       {7, "all"},
       {"integer:3|text:all", "integer:4|text:all"}},
      {"dollar signs in the filter are inserted as written",
       "insert into t(a, b) select ShopID, note from src where 1=1 $WHERE$",
       {" AND n$d=1"},
       {"integer:3|text:a$b"}},
      {"no marker binds every value", "insert into t(a, b) values(?, ?)", {5, "abc"}, {"integer:5|text:abc"}},
      {"marker with no values", "insert into t(a, b) select ShopID, 'n' from src where 1=1 $WHERE$ and ShopID=4", {},
       {"integer:4|text:n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s_ << "delete from t";
    ExecuteSql(c.sql, c.values);
    EXPECT_EQ(Stored(), c.stored);
  }
}

// Only code may stand at the filter marker: a first value that could end a literal
// or hide the rest of the statement is refused and nothing runs.
TEST_F(StatementHelpersTest, ExecuteSqlRefusesAFilterThatIsNotPlainCode) {
  s_ << "create table src(ShopID integer, note)";
  s_ << "insert into src values(3, 'a'), (4, 'b')";
  // Each text contains something that can open or close a literal or name, end the statement or
  // start a comment. The backtick and # have that role in MySQL syntax.
  for (const char* filter : {" AND note='a'", " AND 1=1; delete from t", " -- ", " /* x */", " AND note=\"a\"",
                             " AND `note`=note", " # x"}) {
    SCOPED_TRACE(filter);
    try {
      ExecuteSql("insert into t(a, b) select ShopID, note from src where 1=1 $WHERE$", {filter});
      ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.code(), db::kErrUsage);
      EXPECT_EQ(db::ErrorMessage(e), db::kNotPlainCodeText);
    }
  }
  // Checked after the loop, so it covers all the refused filters together.
  EXPECT_EQ(Rows(), 0);
}

// The text a user is shown for a failed statement never carries its bound values;
// the full text (for the log of a developer) does.
TEST_F(StatementHelpersTest, ErrorMessageDropsTheBoundValues) {
  const std::string secret = "13800138000-secret";
  try {
    ExecuteWithValues(s_, "insert into no_such_table(a, b) values(?, ?)", {7, secret});
    FAIL() << "no error";
  } catch (const std::exception& e) {
    // soci adds the bound values to its error text, which makes what() fit for a log but not for a
    // user.
    EXPECT_NE(std::string(e.what()).find(secret), std::string::npos) << e.what();
    const std::string shown = db::ErrorMessage(e);
    EXPECT_EQ(shown.find(secret), std::string::npos) << shown;
    // The list of values starts at "with :". That part must be cut, while the database's own
    // words, here the table name, remain.
    EXPECT_EQ(shown.find("with :"), std::string::npos) << shown;
    EXPECT_NE(shown.find("no_such_table"), std::string::npos) << shown;
  }
}

TEST(WhereMarker, ReplacementIsLiteralAndIgnoresCase) {
  EXPECT_EQ(ReplaceWhereMarker("a $WHERE$ b $Where$", "X"), "a X b X");
  // "$1" and "\0" would have a meaning in a regex replacement but are copied as they stand. A
  // marker inside the replacement also stays, so the result is not scanned again.
  EXPECT_EQ(ReplaceWhereMarker("a $WHERE$ b", " AND x='$1$WHERE$\\0'"), "a  AND x='$1$WHERE$\\0' b");
  // Without the closing dollar sign it is ordinary text.
  EXPECT_EQ(ReplaceWhereMarker("a $WHERE b", "X"), "a $WHERE b");
  EXPECT_TRUE(HasWhereMarker("x $where$"));
  EXPECT_FALSE(HasWhereMarker("x $WHERE"));
}

TEST_F(StatementHelpersTest, CatalogKeysResolveAndListedKeysWithoutRecordFail) {
  // Three ways of running a statement are tried with the same key, as each has to resolve keys
  // before anything reaches SQLite.
  EXPECT_THROW(ExecuteSql("trade__insert_trade_log", {}), db::DbError);
  EXPECT_THROW(ForEachRow("trade__insert_trade_log", s_, [](const soci::row&) { return true; }), db::DbError);
  EXPECT_THROW(RunSql(s_, "trade__insert_trade_log"), db::DbError);
  int one = 0;
  // The output is attached with a comma, as in soci's own syntax, and has to be part of the same
  // expression as the statement.
  RunSql(s_, "select 1"), soci::into(one);
  EXPECT_EQ(one, 1);

  ExecuteWithValues(s_, "insert into t(a, b) values(1, 'x'), (2, 'y'), (3, 'z')");
  int from = 1;
  std::string b;
  // from and b are bound by reference, so both must outlive st, and each fetch overwrites b. With
  // from = 1 the rows 2 and 3 match.
  soci::statement st = (PrepareSql(s_, "select b from t where a > :from order by a"), soci::use(from), soci::into(b));
  // Without the argument true, execute reads no row, so the first fetch below delivers "y". With
  // true, that row would already be consumed and lost to the loop.
  st.execute();
  std::string all;
  while (st.fetch()) all += b;
  EXPECT_EQ(all, "yz");

  const std::string byKey = "trade_query__sort_trades2";
  std::string query = "x";
  try {
    // SQLite has no CALL statement, so preparing must fail, and the error then reveals the text
    // that was sent.
    soci::statement call = (PrepareSqlStr(s_, byKey), soci::use(query));
    ADD_FAILURE() << "SQLite prepared a CALL";
  } catch (const soci::soci_error& e) {
    // The key's text, not the key, reached the database.
    EXPECT_NE(std::string(e.what()).find("CALL SP_TRADE_QUERY(:query)"), std::string::npos) << e.what();
  }
}

TEST_F(StatementHelpersTest, RowLoopsStopOnFalseAndUseFoldedNames) {
  ExecuteWithValues(s_, "insert into t(a, b) values(1, 'x'), (2, 'y'), (3, 'z')");
  // soci now reports TradeID as TRADEID and b as B. RowGet is still asked for "b", so it has to
  // find columns under folded names.
  s_.uppercase_column_names(true);
  std::vector<std::string> seen;
  ForEachServerRow(
      "select a AS TradeID, b from t where a >= ? order by a",
      [&](const soci::row& r) {
        EXPECT_EQ(r.get_properties(0).get_name(), "TRADEID");
        seen.push_back(db::RowGet<std::string>(r, "b"));
        // The second row makes the size 2 and the result false, so the row with 'z' is not passed
        // on.
        return seen.size() < 2;
      },
      {1});
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "y"}));
  // the same reading its cells in place
  seen.clear();
  // Starting at 2, only y and z match, so here the false comes with the last row.
  ForEachServerCursorRow(
      "select a AS TradeID, b from t where a >= ? order by a",
      [&](const db::RowCursor& r) {
        EXPECT_EQ(r.get_properties(0).get_name(), "TRADEID");
        seen.push_back(db::RowGet<std::string>(r, "b"));
        return seen.size() < 2;
      },
      {2});
  EXPECT_EQ(seen, (std::vector<std::string>{"y", "z"}));

  // With no current session for the thread, helpers without a session argument have nothing to run
  // on and must raise. s_ itself stays open.
  SetThreadDbSession(nullptr);
  try {
    ExecuteSql("select 1");
    FAIL();
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.code(), 21);
    EXPECT_STREQ(e.what(), "can't create db connection");
  }
}

TEST_F(StatementHelpersTest, BindJsonValueByNameAndPosition) {
  struct Case {
    const char* name;
    std::string sql;
    std::string bindName;
    SqlValue value;
    const char* stored;
  };
  // In "values(:A, ':B')" the quoted :B is text and not a placeholder, so member B is skipped
  // along with When and C. Its stored form "text::B" is the type, the separator and the text ":B".
  const Case cases[] = {
      {"positional int", "insert into t(a, b) values(?, 'p')", "", 5, "integer:5|text:p"},
      {"map of two members", "insert into t(a, b) values(:A, :B)", "",
       SqlValue::MakeMap({{"A", 1}, {"B", "x"}}), "integer:1|text:x"},
      {"nested map binds inner members under their keys", "insert into t(a, b) values(:A, :B)", "",
       SqlValue::MakeMap({{"A", nullptr}, {"inner", SqlValue::MakeMap({{"B", 2.5}})}}), "null:|real:2.5"},
      {"named null", "insert into t(a, b) values(:A, 'n')", "A", nullptr, "null:|text:n"},
      {"members the statement does not name are skipped, whatever their type",
       "insert into t(a, b) values(:A, ':B')", "",
       SqlValue::MakeMap({{"A", 3}, {"B", 4}, {"When", SqlValue::MakeUnsupported("date")}, {"C", "c"}}),
       "integer:3|text::B"},
      {"a named value the statement does not name is skipped", "insert into t(a, b) values(1, 2)", "Z",
       SqlValue::MakeUnsupported("date"), "integer:1|integer:2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s_ << "delete from t";
    CAnyTypeHolderList holders;
    soci::statement st(s_);
    BindJsonValue(c.bindName, st, holders, c.value);
    st.alloc();
    st.prepare(c.sql);
    st.define_and_bind();
    st.execute(true);
    EXPECT_EQ(Stored(), std::vector<std::string>{c.stored});
  }
  // A value the statement names but that cannot be bound raises 41, and nothing runs.
  for (const SqlValue& bad : {SqlValue::MakeMap({{"A", SqlValue::MakeUnsupported("date")}}), SqlValue()}) {
    s_ << "delete from t";
    CAnyTypeHolderList holders;
    soci::statement st(s_);
    BindJsonValue("A", st, holders, bad);
    st.alloc();
    st.prepare("insert into t(a, b) values(:A, 1)");
    // The try begins only here because attaching a named value does not raise: whether the
    // statement uses the name is known after prepare, so the error comes from define_and_bind or
    // execute.
    try {
      st.define_and_bind();
      st.execute(true);
      ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.code(), db::kErrUsage);
    }
    EXPECT_EQ(Rows(), 0);
  }
  CAnyTypeHolderList holders;
  soci::statement st(s_);
  // A positional value has no name that could turn out to be unused, so it is refused at once,
  // before any statement text is prepared.
  EXPECT_THROW(BindJsonValue("", st, holders, SqlValue::MakeUnsupported("date")), db::DbError);
}

// SQLite's trace callback, called as a statement starts, with the statement in p and the vector of
// requests in ctx. sqlite3_sql returns the text with its question marks unfilled. Only statements
// containing " LIMIT " are kept, which leaves out the test's other SQL.
int CountPagedRequests(unsigned, void* ctx, void* p, void*) {
  auto* stmt = static_cast<sqlite_api::sqlite3_stmt*>(p);
  std::string sql = sqlite_api::sqlite3_sql(stmt);
  if (sql.find(" LIMIT ") != std::string::npos) static_cast<std::vector<std::string>*>(ctx)->push_back(sql);
  return 0;
}

TEST_F(StatementHelpersTest, PagedLoopReadsInPagesOfHundred) {
  s_ << "create table n(v integer)";
  s_ << "with recursive c(x) as (select 1 union all select x + 1 from c where x < 250) insert into n select x from c";
  std::vector<std::string> requests;
  // The trace is a feature of SQLite and not of soci, so the native connection is taken from the
  // backend.
  auto* backend = static_cast<soci::sqlite3_session_backend*>(s_.get_backend());
  sqlite_api::sqlite3_trace_v2(backend->conn_, SQLITE_TRACE_STMT, &CountPagedRequests, &requests);

  std::vector<int> got;
  // The pages are separate queries, so the statement needs a fixed order; without it, rows could
  // be repeated or skipped between pages.
  ForEachServerRowPaged(
      [&](const soci::row& r) {
        got.push_back(r.get<int>(0));
        return true;
      },
      "select v from n where v > ? order by v", {0});
  ASSERT_EQ(got.size(), 250u);
  for (int i = 0; i < 250; ++i) ASSERT_EQ(got[i], i + 1);
  // "LIMIT 200,100" skips 200 rows and takes up to 100. The 250 rows come as 100, 100 and 50, and
  // the short third page does not end the loop: a fourth request at 300 finds nothing and does.
  EXPECT_EQ(requests, (std::vector<std::string>{
                          "select v from n where v > ? order by v LIMIT 100",
                          "select v from n where v > ? order by v LIMIT 100,100",
                          "select v from n where v > ? order by v LIMIT 200,100",
                          "select v from n where v > ? order by v LIMIT 300,100"}));

  // Exactly two full pages: the empty third page ends the loop.
  requests.clear();
  got.clear();
  ForEachRowPaged(
      s_,
      [&](const soci::row& r) {
        got.push_back(r.get<int>(0));
        return true;
      },
      "select v from n where v <= 200 order by v");
  EXPECT_EQ(got.size(), 200u);
  EXPECT_EQ(requests.size(), 3u);

  // A false from the callback ends the whole loop.
  requests.clear();
  got.clear();
  ForEachRowPaged(
      s_,
      [&](const soci::row& r) {
        got.push_back(r.get<int>(0));
        // The 150th row returns false in the middle of the second page, so two requests are
        // expected and no third.
        return got.size() < 150;
      },
      "select v from n order by v");
  EXPECT_EQ(got.size(), 150u);
  EXPECT_EQ(requests.size(), 2u);
  // The trace holds a pointer to the local requests vector, so it is switched off before that goes
  // out of scope.
  sqlite_api::sqlite3_trace_v2(backend->conn_, 0, nullptr, nullptr);
}

TEST(JoinInts, JoinsDecimalIntegers) {
  EXPECT_EQ(JoinIntsA(",", {3, 10, 7}), "3,10,7");
  // The separator is used as given, space included, and 2147483647 is the largest 32-bit signed
  // integer.
  EXPECT_EQ(JoinIntsA(", ", {-1, 2147483647}), "-1, 2147483647");
  // No numbers give an empty text, without a stray separator.
  EXPECT_EQ(JoinIntsA(",", {}), "");
}

}  // namespace
