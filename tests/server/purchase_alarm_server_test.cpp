// The daily alarm's statements on the developer's server: a session that runs them
// again answers the rows a fresh session answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "db/sql/statement_helpers.h"
#include "purchase/purchase_alarm/purchase_alarm_window.h"
#include "support/dti_mariadb_executor.h"
#include "support/test_db.h"

using qvtest::DtiMariadbExecutor;
using qvtest::DtiRequest;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

namespace {

// Takes two of the alarm's statements, runs each once in a session of its own for a baseline, then
// repeats it in a second session in three ways: paged, prepared, and once per element of a vector.
// Each run goes through AlarmRequest and Read, and Rows turns the result into sorted strings that
// can be compared whole.
DtiRequest AlarmRequest(const std::string& sql, std::vector<qvtest::DtiUseVector> vectors = {}) {
  DtiRequest q;
  q.command = 4;
  q.sql = sql;
  q.vector_uses = std::move(vectors);
  return q;
}

// Each row as "SpecID|AllStock|AllPurchaseCount", sorted.
std::vector<std::string> Rows(const DtiResultSet& r) {
  std::vector<std::string> out;
  const auto at = [&](const char* name) {
    for (size_t c = 0; c < r.columns.size(); ++c)
      if (r.columns[c].name == name) return c;
    // A missing column fails the test but still yields index 0, so the remaining rows are
    // formatted under the wrong column instead of stopping here.
    ADD_FAILURE() << "no column " << name;
    return size_t{0};
  };
  const size_t spec = at("SpecID"), stock = at("AllStock"), count = at("AllPurchaseCount");
  // An empty s is taken to mean that the value sits in i, so a number arriving as text and one
  // arriving as an integer print alike.
  const auto text = [](const DtiValue& v) {
    return v.null ? std::string("null") : v.s.empty() ? std::to_string(v.i) : v.s;
  };
  for (const auto& row : r.rows)
    out.push_back(text(row[spec]) + "|" + text(row[stock]) + "|" + text(row[count]));
  // Sorting makes the comparison independent of row order, while duplicates stay and still count.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> Read(DtiMariadbExecutor& db, const DtiRequest& q) {
  const DtiResultSet r = db.Run(q);
  EXPECT_EQ(r.status, 0) << r.message;
  return Rows(r);
}

TEST(PurchaseAlarmServer, AStatementRunTwiceInOneSessionAnswersAsAFreshSession) {
  const std::vector<int> warehouses{1, 2};
  const struct {
    const char* name;
    purchase_alarm::AlarmQuery query;
  } cases[] = {
      {"in alarm, no open order", purchase_alarm::DefaultQuery(warehouses)},
      {"in alarm, an open order", purchase_alarm::ClassQuery(warehouses, -1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sql = ReplaceWhereMarker(ResolveSql(c.query.key), c.query.filter.text());
    std::vector<std::string> fresh;
    {
      // This executor is destroyed at the end of the block, so the baseline shares none with the
      // repeated runs.
      DtiMariadbExecutor first(qvtest::TestDb());
      fresh = Read(first, AlarmRequest(sql));
    }
    // With an empty baseline the comparisons below could pass without comparing a single row.
    ASSERT_FALSE(fresh.empty());

    DtiMariadbExecutor session(qvtest::TestDb());
    // as the list pages it: one request after another
    const std::string paged = "SET @sys_page_no=0,@sys_page_size=1000,@sys_calc_rows=1;" + sql;
    EXPECT_EQ(Read(session, AlarmRequest(paged)), fresh);
    EXPECT_EQ(Read(session, AlarmRequest(paged)), fresh);
    // one statement the server prepared, executed twice
    DtiRequest keep = AlarmRequest("SET @alarm_sql = :sql");
    // The statement travels as a bound value, so the quotes inside it need no escaping.
    keep.uses.push_back({"sql", DtiValue::Str(sql, 1)});
    ASSERT_EQ(session.Run(keep).status, 0);
    // A prepared statement and a user variable belong to one connection, so these steps must all
    // use the same session.
    session.Exec("PREPARE alarm FROM @alarm_sql");
    EXPECT_EQ(Read(session, AlarmRequest("EXECUTE alarm")), fresh);
    EXPECT_EQ(Read(session, AlarmRequest("EXECUTE alarm")), fresh);
    session.Exec("DEALLOCATE PREPARE alarm");
    // one request run for each element of a vector
    const std::string twice =
        sql.substr(0, sql.find(" GROUP BY")) + " AND :run > 0" + sql.substr(sql.find(" GROUP BY"));
    // Both elements, 1 and 2, satisfy :run > 0, so the added condition removes nothing and each
    // row comes twice: a, b is expected as a, a, b, b.
    std::vector<std::string> both = fresh;
    both.insert(both.end(), fresh.begin(), fresh.end());
    std::sort(both.begin(), both.end());
    EXPECT_EQ(Read(session, AlarmRequest(twice, {{"run", 3, {DtiValue::Int(1, 3), DtiValue::Int(2, 3)}}})),
              both);
  }
}

}  // namespace
