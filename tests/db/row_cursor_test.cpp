// The row cursor reads a reply's cells itself over the dti backend and through
// soci::row elsewhere: every reading of every cell must give what the row of a
// soci::rowset gives for it, values and failures alike. The same for the row
// helpers' own reading of a row's holders.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "db/decimal.h"
#include "db/dti/dti_backend.h"
#include "db/soci/kept_rows.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "platform/base/textconv.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_util.h"

using qvtest::DtiBytes;
using qvtest::DtiPeer;
using qvtest::DtiResultSet;
using qvtest::DtiValue;

namespace {

// What a reading gave: its value shown as text, or the kind and text of what it raised.
std::string Outcome(const std::function<std::string()>& read) {
  try {
    return "= " + read();
  } catch (const std::exception& e) {
    return std::string("! ") + typeid(e).name() + " " + e.what();
  }
}

std::string Shown(const std::tm& t) {
  char b[160];
  std::snprintf(b, sizeof b, "%d/%d/%d %d:%d:%d w%d y%d dst%d off%ld", t.tm_year, t.tm_mon, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, t.tm_yday, t.tm_isdst,
                static_cast<long>(t.tm_gmtoff));
  return b;
}
std::string Shown(double d) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", d);
  return b;
}
std::string Shown(const std::string& s) {
  return "[" + s + "]";
}
std::string Shown(const std::wstring& s) {
  return "[" + qv::WideToUtf8(s) + "]";
}
std::string Shown(const decimal& d) {
  return d.ToString(0);
}
template <typename T>
std::string Shown(T v) {
  return std::to_string(v);
}

// Every way the client reads a cell, applied to every cell of the current row.
template <typename Row>
std::vector<std::string> Readings(const Row& r) {
  std::vector<std::string> out;
  auto add = [&](const std::string& what, const std::function<std::string()>& read) {
    out.push_back(what + " " + Outcome(read));
  };
  for (std::size_t pos = 0; pos <= r.size(); ++pos) {  // one past the last column too
    const std::string at = std::to_string(pos) + " ";
    add(at + "string", [&] { return Shown(r.template get<std::string>(pos)); });
    add(at + "tm", [&] { return Shown(r.template get<std::tm>(pos)); });
    add(at + "double", [&] { return Shown(r.template get<double>(pos)); });
    add(at + "int", [&] { return Shown(r.template get<int>(pos)); });
    add(at + "long long", [&] { return Shown(r.template get<long long>(pos)); });
    add(at + "unsigned long long", [&] { return Shown(r.template get<unsigned long long>(pos)); });
    add(at + "int64_t", [&] { return Shown(r.template get<int64_t>(pos)); });
    add(at + "unsigned int", [&] { return Shown(r.template get<unsigned int>(pos)); });
    add(at + "wstring", [&] { return Shown(r.template get<std::wstring>(pos)); });
    add(at + "decimal", [&] { return Shown(r.template get<decimal>(pos)); });
    add(at + "string or", [&] { return Shown(r.template get<std::string>(pos, std::string("无"))); });
    add(at + "int or", [&] { return Shown(r.template get<int>(pos, -5)); });
    add(at + "long long or", [&] { return Shown(r.template get<long long>(pos, -6LL)); });
    if (pos == r.size()) continue;  // the row's own checks of these are debug assertions
    add(at + "indicator", [&] { return Shown(static_cast<int>(r.get_indicator(pos))); });
    add(at + "name", [&] { return r.get_properties(pos).get_name(); });
    add(at + "soci type", [&] { return Shown(static_cast<int>(r.get_properties(pos).get_data_type())); });
    add(at + "column type", [&] { return Shown(static_cast<int>(db::ColumnType(r, pos))); });
    add(at + "CellText", [&] { return Shown(db::CellText(r, pos)); });
    add(at + "CellInt", [&] { return Shown(db::CellInt(r, pos, -9)); });
    add(at + "CellDecimal", [&] { return Shown(db::CellDecimal(r, pos)); });
  }
  add("by folded name", [&] { return Shown(db::RowGet<std::string>(r, "tradeno")); });
  add("missing name", [&] { return Shown(db::RowGet<int>(r, "nosuch")); });
  return out;
}

// The row helpers read a row's holders without SOCI's cast: every cell, read as
// each holder type, gives what the row's own get gives.
void ExpectHolderReadsAsGet(const soci::row& r) {
  for (std::size_t pos = 0; pos <= r.size(); ++pos) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(Outcome([&] { return Shown(db::detail::HolderGet<std::string>(r, pos)); }),
              Outcome([&] { return Shown(r.get<std::string>(pos)); }));
    EXPECT_EQ(Outcome([&] { return Shown(db::detail::HolderGet<std::tm>(r, pos)); }),
              Outcome([&] { return Shown(r.get<std::tm>(pos)); }));
    EXPECT_EQ(Outcome([&] { return Shown(db::detail::HolderGet<double>(r, pos)); }),
              Outcome([&] { return Shown(r.get<double>(pos)); }));
    EXPECT_EQ(Outcome([&] { return Shown(db::detail::HolderGet<int>(r, pos)); }),
              Outcome([&] { return Shown(r.get<int>(pos)); }));
    EXPECT_EQ(Outcome([&] { return Shown(db::detail::HolderGet<long long>(r, pos)); }),
              Outcome([&] { return Shown(r.get<long long>(pos)); }));
    EXPECT_EQ(Outcome([&] { return Shown(db::detail::HolderGet<unsigned long long>(r, pos)); }),
              Outcome([&] { return Shown(r.get<unsigned long long>(pos)); }));
  }
}

// CellText reads short integers without the exact decimal: every number still
// reads as the decimal prints it (trailing fraction zeros taken off), and CellInt
// as atoll reads that text.
template <typename Row>
void ExpectNumbersReadAsTheirDecimal(const Row& r) {
  for (std::size_t pos = 0; pos < r.size(); ++pos) {
    const int type = db::ColumnType(r, pos);
    if (r.get_indicator(pos) == soci::i_null || type == db::dt_string || type == db::dt_date) continue;
    std::string t = db::CellDecimal(r, pos).ToString(0);
    if (t.find('.') != std::string::npos) {
      while (t.back() == '0') t.pop_back();
      if (t.back() == '.') t.pop_back();
    }
    EXPECT_EQ(db::CellText(r, pos), t) << pos;
    EXPECT_EQ(db::CellInt(r, pos), std::atoll(t.c_str())) << pos;
  }
}

// Every cell type with the values at its edges, and a row of nulls.
DtiResultSet EdgeCells() {
  DtiResultSet r;
  r.columns = {{"TradeNo", 0}, {"Created", 1}, {"Weight", 2}, {"Amount", 3}, {"Qty", 4},
               {"Flags", 5},   {"SpecID", 6},  {"Big", 7},    {"货品", 0}};
  auto row = [&](std::string s, DtiValue date, double d, std::string dec, int64_t i32, int64_t u32,
                 int64_t i64, int64_t u64, std::string text) {
    r.rows.push_back({DtiValue::Str(std::move(s)), date, DtiValue::Dbl(d, 2),
                      DtiValue::Str(std::move(dec), 3), DtiValue::Int(i32, 4), DtiValue::Int(u32, 5),
                      DtiValue::Int(i64, 6), DtiValue::Int(u64, 7), DtiValue::Str(std::move(text))});
  };
  row("T20261211000001", DtiValue::Date(2026, 12, 17, 8, 9, 10, 1), -2.5, "12.3400", -7, 4000000000LL,
      -(1LL << 40), -1, "商品12");
  row("", DtiValue::Date(0, 1, 0, 0, 0, 0, 1), 1e300, "-0.5", INT_MAX, 4294967295LL, 1LL << 62, 0, "42");
  row("订单甲-a much longer text than fits in place", DtiValue::Date(2024, 2, 29, 23, 59, 59, 1), 0.125,
      "123456789012345.6789", INT_MIN, 0, LLONG_MIN, LLONG_MAX, " 7x");
  row("3.000", DtiValue::Date(2023, 2, 30, 24, 0, 0, 1), -0.0, "0", 0, 1, LLONG_MAX, 1LL << 63, "-12");
  row("x", DtiValue::Date(9999, 12, 31, 23, 59, 59, 1), 3.0, "-0", 1, 2, 3, 4, "1e3");
  row("y", DtiValue::Date(1970, 1, 1, 0, 0, 0, 1), 1e-300, "0012.50", 2, 3, 4, 5, "9223372036854775808");
  // A decimal text past reading.
  row("z", DtiValue::Date(2000, 1, 1, 0, 0, 0, 1), -1e-5, "12..5", 3, 4, 5, 6, "");
  // Integers at the edge of 18 digits.
  row("w", DtiValue::Date(2000, 1, 1, 0, 0, 0, 1), 1e18, "1000000000000000000", -1, 999999999,
      999999999999999999LL, 999999999999999999LL, "");
  row("v", DtiValue::Date(2000, 1, 1, 0, 0, 0, 1), -1e18, "-999999999999999999", 0, 0,
      -999999999999999999LL, 1000000000000000000LL, "");
  row("u", DtiValue::Date(2000, 1, 1, 0, 0, 0, 1), 0, "0.0", 0, 0, -1000000000000000000LL,
      -1000000000000000000LL, "");
  std::vector<DtiValue> nulls;
  for (const auto& c : r.columns) nulls.push_back(DtiValue::Null(c.type));
  r.rows.push_back(nulls);
  return r;
}

class RowCursorOverDti : public ::testing::Test {
 protected:
  void SetUp() override { soci::dti::SetSettings(qvtest::DtiTestSettings()); }
  void TearDown() override { soci::dti::SetSettings(soci::dti::Settings()); }

  // Opens a session on a peer that answers every statement with `reply`.
  void Serve(const DtiResultSet& reply) {
    reply_ = qvtest::EncodeDtiReply(reply);
    DtiPeer::Options o;
    o.on_request = [this](const DtiBytes&) { return reply_; };
    peer_ = std::make_unique<DtiPeer>(o);
    soci::dti::OpenSession(sql_, peer_->Parameters());
  }

  DtiBytes reply_;
  std::unique_ptr<DtiPeer> peer_;
  soci::session sql_;
};

TEST_F(RowCursorOverDti, EveryReadingOfEveryCellGivesWhatTheRowGives) {
  Serve(EdgeCells());
  for (bool fold : {false, true}) {
    SCOPED_TRACE(fold ? "folded names" : "names as sent");
    sql_.uppercase_column_names(fold);
    std::vector<std::vector<std::string>> general;
    soci::rowset<soci::row> rs = (sql_.prepare << "select edge cells");
    for (const soci::row& r : rs) {
      general.push_back(Readings(r));
      ExpectHolderReadsAsGet(r);
      ExpectNumbersReadAsTheirDecimal(r);
    }

    db::RowCursor c(sql_, (sql_.prepare << "select edge cells"));
    ASSERT_EQ(c.sociRow(), nullptr);  // the cells are read from the reply
    ASSERT_EQ(c.size(), 9u);
    std::vector<std::vector<std::string>> own;
    int decimalsInPlace = 0;
    while (c.Next()) {
      own.push_back(Readings(c));
      ExpectNumbersReadAsTheirDecimal(c);
      // The bytes of a text cell in place: those get<std::string> copies, and only for
      // non-null cells of the text columns.
      for (std::size_t pos = 0; pos <= c.size(); ++pos) {
        std::string_view bytes;
        const bool text = pos < c.size() && c.get_indicator(pos) != soci::i_null &&
                          c.get_properties(pos).get_data_type() == soci::dt_string && (pos == 0 || pos == 8);
        ASSERT_EQ(c.TextCell(pos, bytes), text) << "row " << own.size() << " column " << pos;
        if (text) {
          EXPECT_EQ(std::string(bytes), c.get<std::string>(pos));
        }
        if (pos < c.size()) {
          EXPECT_EQ(db::CellWideText(c, pos), qv::Utf8ToWide(db::CellText(c, pos)));
        }
        // A decimal's bytes in place only where get<std::string> gives them unchanged.
        if (c.DecimalTextCell(pos, bytes)) {
          EXPECT_EQ(pos, 3u);
          EXPECT_EQ(std::string(bytes), c.get<std::string>(pos)) << "row " << own.size();
          ++decimalsInPlace;
        }
      }
    }
    // all but "-0", "0012.50", "12..5" and the null
    EXPECT_EQ(decimalsInPlace, 7);

    ASSERT_EQ(own.size(), 11u);
    ASSERT_EQ(general.size(), own.size());
    for (size_t i = 0; i < own.size(); ++i) {
      ASSERT_EQ(own[i].size(), general[i].size());
      for (size_t k = 0; k < own[i].size(); ++k) EXPECT_EQ(own[i][k], general[i][k]) << "row " << i;
    }
    // Spot checks that the readings are the ones meant.
    EXPECT_EQ(c.get_properties(0).get_name(), fold ? "TRADENO" : "TradeNo");
    EXPECT_NE(std::find(own[0].begin(), own[0].end(), "3 string = [12.3400]"), own[0].end());
    EXPECT_NE(
        std::find(own[2].begin(), own[2].end(), "0 string = [订单甲-a much longer text than fits in place]"),
        own[2].end());
  }
}

TEST_F(RowCursorOverDti, ReadingWithoutACurrentRowRaises) {
  Serve(EdgeCells());
  db::RowCursor c(sql_, (sql_.prepare << "select edge cells"));
  EXPECT_EQ(qvtest::DtiErrorOf([&] { (void)c.get<std::string>(0); }).first, db::kErrUsage);
  EXPECT_EQ(c.get_properties(8).get_name(), "货品");  // the columns are known before the first row
  int rows = 0;
  while (c.Next()) ++rows;
  EXPECT_EQ(rows, 11);
  EXPECT_FALSE(c.Next());
  EXPECT_EQ(qvtest::DtiErrorOf([&] { (void)c.get_indicator(0); }).first, db::kErrUsage);
}

TEST_F(RowCursorOverDti, RefusesIntosAsARowsetDoes) {
  Serve(EdgeCells());
  std::string no;
  const std::string general = Outcome([&] {
    soci::rowset<soci::row> rs = (sql_.prepare << "select", soci::into(no));
    return std::string();
  });
  ASSERT_EQ(general.rfind("! ", 0), 0u) << general;
  EXPECT_EQ(Outcome([&] {
              db::RowCursor c(sql_, (sql_.prepare << "select", soci::into(no)));
              return std::string();
            }),
            general);
}

TEST_F(RowCursorOverDti, AnEmptyReplyHasItsColumnsAndNoRow) {
  DtiResultSet empty;
  empty.columns = {{"TradeID", 4}, {"TradeNo", 0}};
  Serve(empty);
  sql_.uppercase_column_names(true);
  db::RowCursor c(sql_, (sql_.prepare << "select"));
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(db::ColumnIndex(c, "tradeno"), 1u);
  EXPECT_EQ(c.column_type(0), db::dt_integer);
  EXPECT_FALSE(c.Next());
}

// Each cursor finds a name among its own columns: two replies holding the same names in
// other places, asked in turns as two lists' row hooks ask them, each as sent and folded.
TEST_F(RowCursorOverDti, EachCursorFindsANameAmongItsOwnColumns) {
  DtiResultSet ab, ba;
  ab.columns = {{"TradeID", 4}, {"TradeNo", 0}};
  ba.columns = {{"TradeNo", 0}, {"Extra", 0}, {"TradeID", 4}};
  Serve(ab);
  sql_.uppercase_column_names(true);
  db::RowCursor first(sql_, (sql_.prepare << "select"));
  reply_ = qvtest::EncodeDtiReply(ba);
  db::RowCursor second(sql_, (sql_.prepare << "select"));
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(turn);
    EXPECT_EQ(db::ColumnIndex(first, "tradeno"), 1u);
    EXPECT_EQ(db::ColumnIndex(second, "tradeno"), 0u);
    EXPECT_EQ(db::ColumnIndex(second, "TradeID"), 2u);
    EXPECT_EQ(db::ColumnIndex(first, "TradeID"), 0u);
    std::size_t pos = 99;
    EXPECT_FALSE(db::FindColumn(first, "Extra", pos));
    EXPECT_THROW(db::ColumnIndex(first, "extra"), soci::soci_error);
    EXPECT_TRUE(db::FindColumn(second, "extra", pos));
    EXPECT_EQ(pos, 1u);
  }
}

// Bound values travel with the statement, and the server is asked for the rows
// though nothing is bound into.
TEST(RowCursorStatements, BindsValuesAndAsksForTheRows) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DtiSqliteExecutor db;
  db.Exec("create table nums(n int, t varchar(9));");
  for (int i = 1; i <= 9; ++i)
    db.Exec("insert into nums values(" + std::to_string(i) + ", 'n" + std::to_string(i) + "')");
  DtiPeer::Options o;
  o.on_request = db.Handler();
  DtiPeer peer(o);
  soci::session sql;
  soci::dti::OpenSession(sql, peer.Parameters());
  const int above = 6;
  const std::wstring not_this = L"n8";
  db::RowCursor c(sql, (sql.prepare << "select n, t from nums where n > :a and t <> :b order by n",
                        soci::use(above, "a"), soci::use(not_this, "b")));
  std::vector<std::string> got;
  while (c.Next()) got.push_back(std::to_string(c.get<int>(0)) + db::CellText(c, 1));
  EXPECT_EQ(got, (std::vector<std::string>{"7n7", "9n9"}));
  const auto requests = peer.Connections()[0].decoded;
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].rows_wanted);
  EXPECT_EQ(requests[0].uses.size(), 2u);
  soci::dti::SetSettings(soci::dti::Settings());
}

// Other backends are read through SOCI's own rows, with the same results.
TEST(RowCursorOverSqlite, GivesWhatTheRowGives) {
  db::RegisterSqliteBackend();
  soci::session local("sqlite3://db=:memory:");
  local << "create table t(TradeNo varchar(20), Qty int, Big bigint, Price double, Note varchar(9))";
  local << "insert into t values('T1', 3, 5000000000, 2.5, null)";
  local << "insert into t values('', -1, -2, -0.125, '7x')";
  local << "insert into t values(null, null, null, null, '')";
  local << "insert into t values('x', 2147483647, 999999999999999999, 1e18, 'y')";
  local << "insert into t values('x', -2147483648, -9223372036854775808, -3.5, 'y')";
  std::vector<std::vector<std::string>> general, own;
  soci::rowset<soci::row> rs = (local.prepare << "select * from t");
  for (const soci::row& r : rs) {
    general.push_back(Readings(r));
    ExpectHolderReadsAsGet(r);
    ExpectNumbersReadAsTheirDecimal(r);
  }
  db::RowCursor c(local, (local.prepare << "select * from t"));
  ASSERT_NE(c.sociRow(), nullptr);
  while (c.Next()) own.push_back(Readings(c));
  ASSERT_EQ(own.size(), 5u);
  EXPECT_EQ(own, general);
}

// Rows kept after their statement moved on read back, loaded into the shared row, as
// the rows themselves read: values, nulls, names and the reply's own column types,
// whichever row was loaded before; kept from a rowset's rows or from a cursor's cells.
TEST_F(RowCursorOverDti, KeptRowsReadBackAsTheRowsRead) {
  Serve(EdgeCells());
  for (bool fold : {false, true}) {
    std::vector<std::vector<std::string>> general;
    {
      sql_.uppercase_column_names(fold);
      soci::rowset<soci::row> rs = (sql_.prepare << "select edge cells");
      for (const soci::row& r : rs) general.push_back(Readings(r));
    }
    for (bool fromCursor : {false, true}) {
      SCOPED_TRACE(std::string(fold ? "folded names" : "names as sent") + (fromCursor ? ", cursor" : ", rowset"));
      db::KeptRows kept;
      std::size_t rows = 0;
      const auto keep = [&](const auto& r) {
        std::size_t at = 99;
        ASSERT_TRUE(kept.Keep(r, &at));
        EXPECT_EQ(at, rows++);
      };
      if (fromCursor) {
        db::RowCursor c(sql_, (sql_.prepare << "select edge cells"));
        ASSERT_EQ(c.sociRow(), nullptr);
        while (c.Next()) keep(c);
        // kept by value: the reply they came from is gone
      } else {
        soci::rowset<soci::row> rs = (sql_.prepare << "select edge cells");
        for (const soci::row& r : rs) keep(r);
      }
      ASSERT_EQ(kept.size(), 11u);
      // the row of nulls between others: a null cell must not show the value before it
      for (std::size_t i : {2u, 10u, 0u, 10u, 3u, 1u, 4u, 5u, 6u, 7u, 8u, 9u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(kept.Read(i, [&](const soci::row& r) {
          EXPECT_EQ(Readings(r), general[i]);
          ExpectHolderReadsAsGet(r);
        }));
      }
      // A row read while another is: each reads as its own.
      EXPECT_TRUE(kept.Read(0, [&](const soci::row& outer) {
        EXPECT_TRUE(kept.Read(2, [&](const soci::row& inner) {
          EXPECT_TRUE(kept.Read(10, [&](const soci::row& third) { EXPECT_EQ(Readings(third), general[10]); }));
          EXPECT_EQ(Readings(inner), general[2]);
        }));
        EXPECT_EQ(Readings(outer), general[0]);
      }));
      EXPECT_FALSE(kept.Read(11, [](const soci::row&) { ADD_FAILURE() << "past the last row"; }));
    }
    // A cursor's row goes with a rowset's of the same columns, not with one named otherwise.
    db::KeptRows mixed;
    soci::rowset<soci::row> rs = (sql_.prepare << "select edge cells");
    ASSERT_TRUE(mixed.Keep(*rs.begin()));
    db::RowCursor same(sql_, (sql_.prepare << "select edge cells"));
    ASSERT_TRUE(same.Next());
    EXPECT_TRUE(mixed.Keep(same));
    sql_.uppercase_column_names(!fold);
    db::RowCursor renamed(sql_, (sql_.prepare << "select edge cells"));
    ASSERT_TRUE(renamed.Next());
    EXPECT_FALSE(mixed.Keep(renamed));
    EXPECT_EQ(mixed.size(), 2u);
  }
}

TEST(KeptRowsOverSqlite, RowsOfOtherColumnsAreNotKept) {
  db::RegisterSqliteBackend();
  soci::session local("sqlite3://db=:memory:");
  local << "create table t(TradeNo varchar(20), Qty int, Price double)";
  local << "insert into t values('T1', 3, 2.5)";
  local << "insert into t values(null, -1, null)";
  db::KeptRows kept;
  std::vector<std::vector<std::string>> general;
  {
    soci::rowset<soci::row> rs = (local.prepare << "select * from t");
    for (const soci::row& r : rs) {
      general.push_back(Readings(r));
      EXPECT_TRUE(kept.Keep(r));
    }
  }
  for (const char* other : {"select TradeNo, Qty from t", "select Qty, TradeNo, Price from t",
                            "select TradeNo, Qty, Price AS Cost from t"}) {
    SCOPED_TRACE(other);
    soci::rowset<soci::row> rs = (local.prepare << other);
    EXPECT_FALSE(kept.Keep(*rs.begin()));
  }
  ASSERT_EQ(kept.size(), 2u);
  for (std::size_t i : {1u, 0u}) kept.Read(i, [&](const soci::row& r) { EXPECT_EQ(Readings(r), general[i]); });
}

}  // namespace
