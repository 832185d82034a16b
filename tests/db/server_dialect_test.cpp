// The test peer's SQLite executor speaks the server's dialect that lists rely on.
#include <gtest/gtest.h>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

class ServerDialect : public ::testing::Test {
 protected:
  void SetUp() override {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db_.Exec("create table t(id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(20), owner INT)");
    qvtest::DtiPeer::Options o;
    o.on_request = db_.Handler();
    peer_ = std::make_unique<qvtest::DtiPeer>(o);
    soci::dti::OpenSession(s_, peer_->Parameters());
  }
  void TearDown() override {
    s_.close();
    peer_.reset();
    soci::dti::SetSettings(soci::dti::Settings());
  }
  std::vector<std::string> Names(const std::string& sql, const db::SqlValues& values = {}) {
    std::vector<std::string> out;
    ForEachRow(
        sql, s_,
        [&](const soci::row& r) {
          out.push_back(r.get<std::string>(0));
          return true;
        },
        values);
    return out;
  }

  qvtest::DtiSqliteExecutor db_;
  std::unique_ptr<qvtest::DtiPeer> peer_;
  soci::session s_;
};

TEST_F(ServerDialect, PagingPrefixKeepsFoundRows) {
  for (int i = 1; i <= 45; ++i) db_.Exec("insert into t(name) values('n" + std::to_string(i) + "')");
  const std::string select = "select name from t order by id";
  auto page = Names("SET @sys_page_no=2,@sys_page_size=20,@sys_calc_rows=1;" + select);
  ASSERT_EQ(page.size(), 5u);
  EXPECT_EQ(page.front(), "n41");
  int found = 0;
  s_ << "select @sys_found_rows", soci::into(found);
  EXPECT_EQ(found, 45);
  // A later page without counting keeps the number of the first.
  page = Names("SET @sys_page_no=0,@sys_page_size=20,@sys_calc_rows=0;select name from t where id > 40");
  EXPECT_EQ(page.size(), 5u);
  s_ << "select @sys_found_rows", soci::into(found);
  EXPECT_EQ(found, 45);
}

TEST_F(ServerDialect, UserIdLastInsertIdAndPlaceholderOccurrences) {
  db_.SetSessionVariable("cur_user_id", 17);
  ExecuteWithValues(s_, "insert into t(name, owner) values(:name, @cur_user_id)", {"a"});
  ExecuteWithValues(s_, "insert into t(name, owner) values(:name, @cur_user_id)", {"b"});
  long long last = 0;
  s_ << "select LAST_INSERT_ID()", soci::into(last);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(Names("select name from t where owner = @CUR_USER_ID order by id"),
            (std::vector<std::string>{"a", "b"}));
  // A name written twice takes one positional value per occurrence.
  EXPECT_EQ(Names("select name from t where name = :n or (name = :n and id = ?)", {"a", "b", 2}),
            (std::vector<std::string>{"a", "b"}));
  // A literal that looks like a placeholder stays text.
  EXPECT_EQ(Names("select name from t where name <> ':n' and name = :n", {"b"}),
            (std::vector<std::string>{"b"}));
}

TEST_F(ServerDialect, LikeUsesBackslashEscapesAndIgnoresAsciiCase) {
  db_.Exec("insert into t(name) values('50%_off'), ('50xxoff'), ('a\\b'), ('ab'), ('中文货品'), ('ABC')");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"%50\\%\\_%", {"50%_off"}},
      {"50%off", {"50%_off", "50xxoff"}},
      {"%a\\\\b%", {"a\\b"}},
      {"中_货%", {"中文货品"}},
      {"abc", {"ABC"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Names("select name from t where name like ? order by id", {c.pattern}), c.names) << c.pattern;
  }
}

}  // namespace
