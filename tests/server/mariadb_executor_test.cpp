// The MariaDB executor of the dti test peer against the area's private server.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/rc4.h>

#include <cstdio>
#include <cstring>

#include "support/test_db.h"
#include "support/dti_mariadb_executor.h"

using qvtest::DtiMariadbExecutor;
using qvtest::DtiRequest;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

namespace {

// The session cipher as a connection of the peer has it.
class TestCipher : public qvtest::DtiStreamCipher {
 public:
  // The key is fixed, so two newly made ciphers produce the same key stream. The serving test
  // relies on this: it enciphers with one object and deciphers with another.
  TestCipher() { RC4_set_key(&key_, 5, reinterpret_cast<const unsigned char*>("qvkey")); }
  // Works in place and moves key_ on by n bytes. RC4 is an XOR with the key stream, so the same
  // call enciphers and deciphers, provided both sides have consumed equally many bytes before it.
  void Crypt(unsigned char* p, size_t n) override { RC4(&key_, n, p, p); }
  // Returns a separate cipher placed n bytes further along the stream. It copies this one and
  // advances the copy, so the position of this cipher stays where it was.
  std::unique_ptr<DtiStreamCipher> Ahead(size_t n) const override {
    auto c = std::make_unique<TestCipher>(*this);
    // The content of this buffer does not matter. RC4 has no seek, so the copy is advanced by
    // enciphering n throwaway bytes.
    std::vector<unsigned char> skip(n);
    c->Crypt(skip.data(), n);
    return c;
  }
  // Takes over the stream position of the other cipher. The cast is unchecked, so the other object
  // must be a TestCipher as well.
  void Become(const DtiStreamCipher& other) override { key_ = static_cast<const TestCipher&>(other).key_; }

 private:
  RC4_KEY key_;
};

// A cell as "<data type>:<value>", dates as text.
std::string CellText(const DtiValue& v) {
  // The type number is part of the text, so a cell with the right value but the wrong type fails a
  // comparison: "4:7" and "6:7" differ.
  std::string t = std::to_string(v.type) + ":";
  // Null is settled before a value field is read. The type stays in front, which lets a test tell
  // a null date, "1:null", from a null integer, "4:null".
  if (v.null) return t + "null";
  char buf[64];
  switch (v.type) {
    case 1:
      // tm counts years from 1900 and months from 0, so 5 March 2024 is held as year 124 and month
      // 2 and needs both offsets to print as 2024-03-05.
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", v.tm.tm_year + 1900, v.tm.tm_mon + 1,
                    v.tm.tm_mday, v.tm.tm_hour, v.tm.tm_min, v.tm.tm_sec);
      return t + buf;
    case 2:
      // Seventeen significant digits identify a double exactly. Values such as 2.5 and 0.25 are
      // exact in binary and print short, while 0.1 would print as 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.17g", v.d);
      return t + buf;
    case 4:
    case 6:
      return t + std::to_string(v.i);
    case 5:
    case 7:
      // Unsigned values travel in the signed field i, so the cast brings back the upper half of
      // the range: a stored -1 prints as 18446744073709551615.
      return t + std::to_string(static_cast<uint64_t>(v.i));
    default:
      // The remaining types are compared as the text they carry. For decimals this keeps the scale
      // visible: 1.50 * 2 must read "3:3.00", not "3:3".
      return t + v.s;
  }
}

// Builds a request from the statement, its single values and its vectors. The command number 4 is
// also the first byte that Body writes for a served request.
DtiRequest Sql(std::string sql, std::vector<qvtest::DtiUseValue> uses = {},
               std::vector<qvtest::DtiUseVector> vectors = {}) {
  DtiRequest q;
  q.command = 4;
  q.sql = std::move(sql);
  q.uses = std::move(uses);
  q.vector_uses = std::move(vectors);
  return q;
}

// Reads one column over the rows of a result. A result without rows gives an empty vector, and
// at() throws when a row has no column c.
std::vector<std::string> Column(const DtiResultSet& r, size_t c = 0) {
  std::vector<std::string> out;
  for (const auto& row : r.rows) out.push_back(CellText(row.at(c)));
  return out;
}

// Checks the text conversion alone, without a server. The names come back in order of appearance
// with repeats kept, so ":a, :b_2 ... :a" gives three entries, and a bare question mark gives an
// empty name. Colons in quotes, comments, "::", ":=" and "t.x:y" must come through unchanged.
TEST(MariadbPlaceholders, NamesBecomeQuestionMarksOutsideQuotesAndComments) {
  struct Case {
    const char* sql;
    const char* converted;
    std::vector<std::string> names;
  } cases[] = {
      {"select :a, :b_2 from t where x=:a", "select ?, ? from t where x=?", {"a", "b_2", "a"}},
      {"insert into t values(?, ?)", "insert into t values(?, ?)", {"", ""}},
      {"select @n:=@n+1, @m := :v", "select @n:=@n+1, @m := ?", {"v"}},
      {"select ':a', \"b:c\", `d:e` where x=:x", "select ':a', \"b:c\", `d:e` where x=?", {"x"}},
      {"select 'it''s :no', 'a\\' :no' ,:yes", "select 'it''s :no', 'a\\' :no' ,?", {"yes"}},
      {"select 1 -- :c\n, :d # :e\n/* :f */ + :g", "select 1 -- :c\n, ? # :e\n/* :f */ + ?", {"d", "g"}},
      {"select '10:20:30', a::b, t.x:y", "select '10:20:30', a::b, t.x:y", {}},
  };
  for (const auto& c : cases) {
    const auto r = qvtest::ConvertPlaceholders(c.sql);
    EXPECT_EQ(r.sql, c.converted) << c.sql;
    EXPECT_EQ(r.names, c.names) << c.sql;
  }
}

class MariadbExecutor : public ::testing::Test {
 protected:
  // Each test gets a new executor. The tests rely on its session lasting from call to call, since
  // temporary tables and session variables set through one call are used by the next.
  void SetUp() override { db_ = std::make_unique<DtiMariadbExecutor>(qvtest::TestDb("qvtest")); }
  std::unique_ptr<DtiMariadbExecutor> db_;
};

TEST_F(MariadbExecutor, ColumnTypesBecomeDtiTypes) {
  // With an empty mode the server stores the zero date in column zd instead of refusing it,
  // whatever its default mode is.
  db_->Exec("SET SESSION sql_mode=''");
  db_->Exec(
      "CREATE TEMPORARY TABLE types(d DECIMAL(19,4), ub BIGINT UNSIGNED, b BIGINT, i INT, ui INT UNSIGNED, "
      "ti TINYINT, dt DATETIME, dd DATE, zd DATETIME, f DOUBLE, s VARCHAR(40), tx TEXT, n INT)");
  db_->Exec(
      "INSERT INTO types VALUES(-123456789012345.6789, 18446744073709551615, -9223372036854775808, -7, "
      "4294967295, -128, '2024-03-05 06:07:08', '2024-02-29', '0000-00-00 00:00:00', 2.5, '店铺一', "
      "REPEAT('长', 3000), NULL)");
  DtiResultSet r = db_->Run(Sql("select * from types"));
  ASSERT_EQ(r.status, 0) << r.message;
  ASSERT_EQ(r.rows.size(), 1u);
  // One entry per column in table order. The integers sit at the edges of their ranges, where a
  // wrong sign or width would show; a DATE gains a midnight time; the zero date comes back as a
  // null of type 1.
  const std::vector<std::string> want = {"3:-123456789012345.6789",
                                         "7:18446744073709551615",
                                         "6:-9223372036854775808",
                                         "4:-7",
                                         "5:4294967295",
                                         "4:-128",
                                         "1:2024-03-05 06:07:08",
                                         "1:2024-02-29 00:00:00",
                                         "1:null",
                                         "2:2.5",
                                         "0:店铺一",
                                         "0:" +
                                             [] {
                                               // Builds the expected text of 3000 characters. At
                                               // three UTF-8 bytes each this is 9000 bytes, so a
                                               // value cut at a smaller buffer would differ.
                                               std::string s;
                                               for (int i = 0; i < 3000; ++i) s += "长";
                                               return s;
                                             }(),
                                         "4:null"};
  std::vector<std::string> got;
  for (const auto& v : r.rows[0]) got.push_back(CellText(v));
  EXPECT_EQ(got, want);
  EXPECT_EQ(r.columns[0].name, "d");
  EXPECT_EQ(r.row_count, 1);

  // Expressions carry their own types.
  r = db_->Run(Sql("select 1 + 1 as two, 1.50 * 2 as dec3, NOW() is not null as b, 'x' as s"));
  // Compares the first, second and fourth cells; the truth value in the third is left out of the
  // comparison.
  EXPECT_EQ(
      (std::vector<std::string>{CellText(r.rows[0][0]), CellText(r.rows[0][1]), CellText(r.rows[0][3])}),
      (std::vector<std::string>{"4:2", "3:3.00", "0:x"}));
}

TEST_F(MariadbExecutor, ValuesBindByNameByPositionAndAsVectors) {
  db_->Exec(
      "CREATE TEMPORARY TABLE bind(k INT, v VARCHAR(20), d DECIMAL(19,4), t DATETIME, u BIGINT UNSIGNED)");
  // The second argument of the value makers decides how a value is bound, and the result type
  // shows it: an integer made with 3 returns as type 6, one made with 6 as unsigned type 7, 'Q'
  // made with 0 as the text "Q", and a string made with 8 as a decimal.
  struct Case {
    const char* name;
    DtiRequest q;
    std::vector<std::string> want;
  } cases[] = {
      {"named",
       Sql("select :b, :a", {{"a", DtiValue::Int(1, 3)}, {"b", DtiValue::Str("two", 1)}}),
       {"0:two", "6:1"}},
      {"positional fills in order",
       Sql("select :x, :y", {{"", DtiValue::Int(5, 3)}, {"", DtiValue::Str("z", 1)}}),
       {"6:5", "0:z"}},
      {"question marks",
       Sql("select ?, ?", {{"", DtiValue::Dbl(0.25, 7)}, {"", DtiValue::Null(1)}}),
       {"2:0.25", "0:null"}},
      {"repeated name gets one value", Sql("select :a + :a", {{"a", DtiValue::Int(21, 3)}}), {"6:42"}},
      {"an empty text stays a text", Sql("select :e is null, :e", {{"e", DtiValue::Str("", 1)}}), {"4:0", "0:"}},
      {"name claims, position fills the rest",
       Sql("select :a, :b, :c",
           {{"", DtiValue::Int(1, 3)}, {"b", DtiValue::Int(2, 3)}, {"", DtiValue::Int(3, 3)}}),
       {"6:1", "6:2", "6:3"}},
      {"assignment and quoted colon untouched",
       Sql("select @q := :v, ':v'", {{"v", DtiValue::Str("in", 1)}}),
       {"0:in", "0::v"}},
      {"decimal, date, unsigned and char",
       Sql("select :d, :t, :u, :c", {{"d", DtiValue::Str("-0.0100", 8)},
                                     {"t", DtiValue::Date(2024, 3, 5, 6, 7, 8, 9)},
                                     {"u", DtiValue::Int(static_cast<int64_t>(18446744073709551615ull), 6)},
                                     {"c", DtiValue::Int('Q', 0)}}),
       {"3:-0.0100", "1:2024-03-05 06:07:08", "7:18446744073709551615", "0:Q"}},
  };
  // The checks before the row is read are fatal ones, because rows[0] does not exist when a
  // statement fails or returns nothing.
  for (auto& c : cases) {
    DtiResultSet r = db_->Run(c.q);
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.message;
    ASSERT_EQ(r.rows.size(), 1u) << c.name;
    std::vector<std::string> got;
    for (const auto& v : r.rows[0]) got.push_back(CellText(v));
    EXPECT_EQ(got, c.want) << c.name;
  }

  // A vector runs once per element; single values repeat with each.
  DtiResultSet ins = db_->Run(Sql("insert into bind(k, v) values(:k, :v)", {{"v", DtiValue::Str("同", 1)}},
                                  {{"k", 3, {DtiValue::Int(1, 3), DtiValue::Null(3), DtiValue::Int(3, 3)}}}));
  ASSERT_EQ(ins.status, 0) << ins.message;
  // The count is the sum over the runs: three elements, one inserted row each. The null element
  // inserts a row too.
  EXPECT_EQ(ins.row_count, 3);
  DtiResultSet rows = db_->Run(Sql("select k, v from bind order by k is null, k"));
  // MariaDB sorts nulls first in ascending order. Ordering by "k is null" before k moves the null
  // row to the end.
  EXPECT_EQ(Column(rows), (std::vector<std::string>{"4:1", "4:3", "4:null"}));
  EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"0:同", "0:同", "0:同"}));
  // An empty vector runs nothing.
  EXPECT_EQ(db_->Run(Sql("delete from bind where k=:k", {}, {{"k", 3, {}}})).row_count, 0);
  // Two rows go, not three: null > 0 is not true, so the row with the null key stays. The count
  // also shows that the empty vector before it deleted nothing.
  EXPECT_EQ(db_->Run(Sql("delete from bind where k > :k", {{"k", DtiValue::Int(0, 3)}})).row_count, 2);
}

// MariaDB answers a prepared read executed again wrongly when it filters on a derived
// table's subquery column: the runs of a vector each read as a first execution does.
TEST_F(MariadbExecutor, EveryRunOfAVectorReadAnswersAsAFreshStatement) {
  db_->Exec("CREATE TEMPORARY TABLE st(spec INT, stock INT)");
  db_->Exec("CREATE TEMPORARY TABLE od(spec INT)");
  // Spec 3 is in od, so its b is 1 and the filter drops it. The groups left are spec 1 with 5 + 6
  // = 11, spec 2 with 7 and spec 4 with 1.
  db_->Exec("INSERT INTO st VALUES (1, 5), (1, 6), (2, 7), (3, 8), (3, 9), (4, 1)");
  db_->Exec("INSERT INTO od VALUES (3)");
  const std::string read =
      "SELECT spec, SUM(stock) FROM (SELECT st.spec, st.stock, EXISTS (SELECT 1 FROM od WHERE od.spec = st.spec) "
      "AS b FROM st) v WHERE b = 0 AND spec > :k GROUP BY spec";
  // The single run is the reference for the vector runs below, so its checks are fatal: with a
  // wrong reference the later comparison would say nothing.
  const DtiResultSet once = db_->Run(Sql(read, {{"k", DtiValue::Int(0, 3)}}));
  ASSERT_EQ(once.status, 0) << once.message;
  ASSERT_EQ(Column(once), (std::vector<std::string>{"4:1", "4:2", "4:4"}));
  const DtiResultSet runs =
      db_->Run(Sql(read, {}, {{"k", 3, {DtiValue::Int(0, 3), DtiValue::Int(0, 3), DtiValue::Int(1, 3)}}}));
  ASSERT_EQ(runs.status, 0) << runs.message;
  // The rows of the runs are joined in element order. The two elements of 0 give specs 1, 2, 4
  // twice, and the element of 1 leaves out spec 1, which makes 3 + 3 + 2 = 8 rows.
  EXPECT_EQ(Column(runs), (std::vector<std::string>{"4:1", "4:2", "4:4", "4:1", "4:2", "4:4", "4:2", "4:4"}));
  // SUM over an INT column is a decimal in MariaDB, hence type 3 without decimal places.
  EXPECT_EQ(Column(runs, 1), (std::vector<std::string>{"3:11", "3:7", "3:1", "3:11", "3:7", "3:1", "3:7", "3:1"}));
}

TEST_F(MariadbExecutor, FailuresAnswerTheServersErrorNumber) {
  // Syntax and missing-table errors keep their own numbers, 1064 and 1146. Binding mismatches
  // answer 1210 and name the culprit, be it a value without a placeholder or a placeholder without
  // a value. The signalled error number 30 comes back as 1105 with its text kept.
  struct Case {
    DtiRequest q;
    int status;
    const char* text;
  } cases[] = {
      {Sql("selec 1"), 1064, "SQL syntax"},
      {Sql("select * from no_such_table"), 1146, "no_such_table"},
      {Sql("select :a", {{"b", DtiValue::Int(1, 3)}}), 1210, ":b"},
      {Sql("select :a, :b", {{"a", DtiValue::Int(1, 3)}}), 1210, ":b"},
      {Sql("select 1", {{"", DtiValue::Int(1, 3)}}), 1210, "more values"},
      {Sql("select :a, :b", {},
           {{"a", 3, {DtiValue::Int(1, 3)}}, {"b", 3, {DtiValue::Int(1, 3), DtiValue::Int(2, 3)}}}),
       1210, "different lengths"},
      {Sql("SIGNAL SQLSTATE '45000' SET MYSQL_ERRNO=30, MESSAGE_TEXT='low'"), 1105, "low"},
  };
  for (const auto& c : cases) {
    DtiResultSet r = db_->Run(c.q);
    EXPECT_EQ(r.status, c.status) << c.q.sql << ": " << r.message;
    // Looks for a fragment rather than the whole message, so the wording around it may vary.
    EXPECT_NE(r.message.find(c.text), std::string::npos) << r.message;
  }
  // The session goes on after a failure.
  EXPECT_EQ(Column(db_->Run(Sql("select 7"))), (std::vector<std::string>{"4:7"}));
}

TEST_F(MariadbExecutor, CallAnswersItsFirstResultSet) {
  // A procedure is a lasting object, unlike the temporary tables of the other tests, so one left
  // by an earlier run must go before CREATE can succeed.
  db_->Exec("DROP PROCEDURE IF EXISTS qv_two_sets");
  db_->Exec(
      "CREATE PROCEDURE qv_two_sets(IN n INT) BEGIN SELECT n AS first UNION ALL SELECT n + 1; SELECT "
      "'second'; "
      "END");
  DtiResultSet r = db_->Run(Sql("CALL qv_two_sets(:n)", {{"n", DtiValue::Int(4, 3)}}));
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(r.columns.at(0).name, "first");
  // With n = 4 the first set holds 4 and 5. The text 'second' must not show up among the rows, and
  // the type is 6 because n was bound as a 64-bit integer.
  EXPECT_EQ(Column(r), (std::vector<std::string>{"6:4", "6:5"}));
  // The procedure flag turns a bare name into a call; the session stays usable.
  DtiRequest q = Sql("qv_two_sets(:n)", {{"n", DtiValue::Int(1, 3)}});
  q.procedure = true;
  EXPECT_EQ(Column(db_->Run(q)), (std::vector<std::string>{"6:1", "6:2"}));
  // A MariaDB connection refuses a new statement while results of the last one are unread, so this
  // answer shows that the procedure's second set was cleared away.
  EXPECT_EQ(Column(db_->Run(Sql("select 3"))), (std::vector<std::string>{"4:3"}));
  // A stub of the server's schema answers without rows.
  DtiMariadbExecutor main(qvtest::TestDb());
  DtiResultSet stub = main.Run(Sql("CALL SP_REFRESH_STOCK_SYNCRULE(:a, :b)",
                                   {{"a", DtiValue::Int(1, 3)}, {"b", DtiValue::Int(2, 3)}}));
  EXPECT_EQ(stub.status, 0) << stub.message;
}

TEST_F(MariadbExecutor, ServerPagingLimitsThePageAndKeepsTheFullCount) {
  db_->Exec("CREATE TEMPORARY TABLE paged(n INT)");
  // seq_1_to_45 is a virtual table of the Sequence engine with the numbers 1 to 45, one per row.
  db_->Exec("INSERT INTO paged SELECT seq FROM seq_1_to_45");
  const std::string stmt = "select n from paged where n > :min order by n;";
  std::vector<size_t> sizes;
  // Pages count from 0, so with 20 rows a page the 45 rows split into 1 to 20, 21 to 40 and 41 to
  // 45.
  for (int page = 0; page < 3; ++page) {
    // The paging variables and the query go out as one text, the SET first. Row counting is asked
    // for on page 0 and switched off for pages 1 and 2.
    DtiResultSet r = db_->Run(Sql("SET @sys_page_no=" + std::to_string(page) +
                                      ",@sys_page_size=20,@sys_calc_rows=" + (page == 0 ? "1;" : "0;") + stmt,
                                  {{"min", DtiValue::Int(0, 3)}}));
    ASSERT_EQ(r.status, 0) << r.message;
    sizes.push_back(r.rows.size());
    if (page == 0) {
      EXPECT_EQ(CellText(r.rows.front()[0]), "4:1");
      // The count covers the whole query, 45, although the page itself holds 20 rows.
      EXPECT_EQ(Column(db_->Run(Sql("select @sys_found_rows"))), (std::vector<std::string>{"6:45"}));
    }
    if (page == 2) {
      EXPECT_EQ(CellText(r.rows.front()[0]), "4:41");
    }
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{20, 20, 5}));
  // Later pages leave the count of page 0; the paging variables stay with the session.
  DtiResultSet vars = db_->Run(Sql("select @sys_found_rows, @sys_page_no, @sys_page_size"));
  EXPECT_EQ(CellText(vars.rows.at(0)[0]), "6:45");
  EXPECT_EQ(CellText(vars.rows.at(0)[1]), "6:2");
  EXPECT_EQ(CellText(vars.rows.at(0)[2]), "6:20");
}

// An execute request body with no values.
qvtest::DtiBytes Body(const std::string& sql) {
  // The bytes in order: the command 4, eight zeros, the length of the statement in four bytes, the
  // statement itself and two closing bytes.
  qvtest::DtiBytes b = {4, 0, 0, 0, 0, 0, 0, 0, 0};
  // Writes the length with its lowest byte first: 300, which is 0x12C, becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(sql.size() >> (8 * i)));
  b.insert(b.end(), sql.begin(), sql.end());
  b.push_back(0);
  b.push_back(1);
  return b;
}

TEST_F(MariadbExecutor, ServedRepliesCarryTheResultInOneReusedBuffer) {
  db_->Exec("SET SESSION sql_mode=''");
  // Three of each column kind, each null in some rows; binary bytes; texts that
  // outgrow their first buffer in later rows; more content than a frame.
  std::string columns = "id INT", select = "seq";
  // Pairs a column type with the expression that fills it. K stands for the remainder at which the
  // value is null, so the three rounds put their nulls in different rows, and rows with seq % 5 of
  // 3 or 4 have none.
  const char* kinds[][2] = {
      {"DECIMAL(19,4)", "IF(seq % 5 = K, NULL, seq / 7)"},
      {"BIGINT UNSIGNED", "IF(seq % 5 = K, NULL, 18446744073709551615 - seq)"},
      {"BIGINT", "IF(seq % 5 = K, NULL, -9223372036854775807 + CAST(seq AS SIGNED))"},
      {"INT", "IF(seq % 5 = K, NULL, -CAST(seq AS SIGNED))"},
      {"INT UNSIGNED", "IF(seq % 5 = K, NULL, 4294967295 - seq)"},
      {"DATETIME", "IF(seq % 5 = K, NULL, IF(seq % 11 = 0, '0000-00-00', '2024-02-29 23:59:58' + INTERVAL seq SECOND))"},
      {"DOUBLE", "IF(seq % 5 = K, NULL, seq / 3)"},
      {"VARCHAR(20)", "IF(seq % 5 = K, NULL, CONCAT('店', seq))"},
      {"VARBINARY(8)", "IF(seq % 5 = K, NULL, UNHEX(CONCAT('00FF', HEX(seq % 256), '0A')))"},
      {"TEXT", "IF(seq % 5 = K, NULL, REPEAT('长', (seq % 9) * 200))"},
  };
  int n = 0;
  // Three rounds over ten kinds number the columns c0 to c29. The TEXT column comes last in a
  // round, so c9 is the one of round 0 and c29 the one of round 2.
  for (int k = 0; k < 3; ++k) {
    for (const auto& kind : kinds) {
      columns += ", c" + std::to_string(n++) + " " + kind[0];
      std::string value = kind[1];
      // Replaces the first K in the expression, which is the remainder. A new expression must
      // therefore not contain a capital K ahead of it.
      value.replace(value.find('K'), 1, std::to_string(k));
      select += ", " + value;
    }
  }
  db_->Exec("CREATE TEMPORARY TABLE wide(" + columns + ")");
  db_->Exec("INSERT INTO wide SELECT " + select + " FROM seq_1_to_3000");

  struct Case {
    const char* sql;
    size_t compress_from;
  } cases[] = {
      {"select * from wide order by id", 0},
      {"select * from wide where id < 3 order by id", 0},
      {"select * from wide order by id desc", 1},
      {"select * from wide where id > 2990 order by id", 0},
      {"select * from wide where id < 0", 0},
      {"select * from nowhere", 0},
      {"update wide set id = id where id < 10", 0},
      {"select id, c29 from wide where id < 4 order by id", 1},
      // Compressed while the later rows are still read: a megabyte, and a
      // reply that starts compressing only past its first chunks.
      {"select * from wide where id <= 1000 order by id", 1},
      {"select * from wide where id <= 1500 order by id", 600000},
  };
  qvtest::DtiBytes reply;
  // Served enciphered, as a connection sends it: the same content, and the
  // cipher left just past the reply.
  TestCipher sent, twin;
  // One reply buffer serves the whole list. A reply of 3000 rows is followed by one of two rows,
  // so bytes left over from a longer reply would show up as a difference.
  for (const auto& c : cases) {
    db_->set_compress_from(c.compress_from);
    // The expected content comes from a run of its own, so a statement is executed three times per
    // case. The update writes ids back unchanged, which keeps the table the same for the repeats.
    const qvtest::DtiBytes want = qvtest::EncodeDtiReplyContent(db_->Run(Sql(c.sql)));
    for (bool enciphered : {false, true}) {
      SCOPED_TRACE(std::string(c.sql) + (enciphered ? ", enciphered" : ""));
      if (enciphered) {
        db_->Serve(Body(c.sql), reply, sent);
        // Deciphers with the second cipher, which has to consume exactly as many bytes as the
        // first one did to stay in step for the next case.
        twin.Crypt(reply.data(), reply.size());
      } else {
        db_->Serve(Body(c.sql), reply);
      }
      ASSERT_FALSE(reply.empty());
      // The first byte tells the form of what follows: 1 for raw deflate data, 0 for plain
      // content. In these cases a threshold of 0 means no compression.
      EXPECT_EQ(reply[0], c.compress_from ? 1 : 0);
      const qvtest::DtiBytes content = reply[0] ? qvtest::RawInflate(reply.data() + 1, reply.size() - 1)
                                                : qvtest::DtiBytes(reply.begin() + 1, reply.end());
      // Compares inside EXPECT_TRUE and prints the two sizes, since EXPECT_EQ would dump the
      // contents of both buffers on a mismatch.
      EXPECT_TRUE(content == want) << content.size() << " bytes where " << want.size() << " were expected";
    }
    // Enciphering zeros yields the bare key stream, so equal results mean equal positions. Both
    // ciphers move on by 8 bytes here and stay aligned for the next case.
    unsigned char a[8] = {}, b[8] = {};
    sent.Crypt(a, 8);
    twin.Crypt(b, 8);
    EXPECT_EQ(0, std::memcmp(a, b, 8)) << c.sql << ": the cipher is out of step";
  }
  // Makes sure the full table really is larger than the reserved reply size; otherwise the cases
  // above would no longer cover a reply that outgrows it.
  EXPECT_GT(qvtest::EncodeDtiReplyContent(db_->Run(Sql("select * from wide"))).size(),
            DtiMariadbExecutor::kReplyReserve);
  // Texts longer than any before them come whole, and so do the shorter ones after them.
  DtiResultSet texts = db_->Run(Sql("select c9, LENGTH(c9) from wide order by id"));
  ASSERT_EQ(texts.rows.size(), 3000u);
  // LENGTH counts bytes, as size() does. Row 8 has 1600 characters or 4800 bytes, row 9 an empty
  // text and row 10 a null, which is skipped, so long and short values follow each other closely.
  for (const auto& row : texts.rows)
    if (!row[0].null) {
      ASSERT_EQ(static_cast<int64_t>(row[0].s.size()), row[1].i) << row[0].s.size();
    }
}

}  // namespace
