#include "db/soci/soci_adapter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace {

soci::session OpenMemory() {
  db::RegisterSqliteBackend();
  return soci::session("sqlite3://db=:memory:");
}

struct ErrorCase {
  const char* name;
  std::function<void()> run;
  int code;
  std::string message;
};

TEST(SociAdapterErrors, SessionAndExchangeErrorsCarryTheirCodes) {
  db::RegisterSqliteBackend();
  const ErrorCase cases[] = {
      {"open without backend name", [] { soci::session s; s.open("db=x.qvx"); }, 3,
       "No backend name found in db=x.qvx"},
      {"open of an open session",
       [] {
         soci::session s("sqlite3://db=:memory:");
         s.open("sqlite3://db=:memory:");
       },
       6, "Cannot open already connected session."},
      {"reconnect before any open", [] { soci::session s; s.reconnect(); }, 21,
       "Cannot reconnect without previous connection."},
      {"statement without backend",
       [] {
         soci::session s;
         s << "select 1";
       },
       21, "Session is not connected."},
      {"receiving into a wide C text",
       [] {
         auto s = OpenMemory();
         const wchar_t* p = nullptr;
         s << "select 'a'", soci::into(p);
       },
       41, "cant select into wchar_t *"},
      {"null into a variable without indicator",
       [] {
         auto s = OpenMemory();
         int v = 0;
         s << "select null", soci::into(v);
       },
       41, "Null value fetched and no indicator defined."},
      {"client error with its own code", [] { db::ThrowDbError(1205, "Lock wait timeout"); }, 1205,
       "Lock wait timeout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.run();
      ADD_FAILURE() << "no error";
    } catch (const soci::soci_error& e) {
      EXPECT_EQ(db::ErrorCode(e), c.code);
      EXPECT_EQ(db::ErrorMessage(e), c.message);
    }
  }
}

TEST(SociAdapterErrors, OtherFailuresHaveNoCode) {
  auto s = OpenMemory();
  try {
    s << "selectt 1";
    FAIL();
  } catch (const soci::soci_error& e) {
    EXPECT_EQ(db::ErrorCode(e), db::kErrNone);
  }
  EXPECT_EQ(db::ErrorCode(std::runtime_error("x")), db::kErrNone);
  EXPECT_TRUE(db::IsConnectionLost(21));
  EXPECT_TRUE(db::IsConnectionLost(40));
  EXPECT_FALSE(db::IsConnectionLost(41));
}

TEST(SociAdapterValues, WideTextsTravelAsUtf8) {
  auto s = OpenMemory();
  s << "create table t(id integer, v text)";
  std::wstring w = L"货品名称 ok";
  s << "insert into t values(1, :v)", soci::use(w);
  const wchar_t* p = L"出库单号";
  s << "insert into t values(2, :v)", soci::use(p);
  s << "insert into t values(3, null)";

  std::string narrow;
  s << "select v from t where id=1", soci::into(narrow);
  EXPECT_EQ(narrow, "\xE8\xB4\xA7\xE5\x93\x81\xE5\x90\x8D\xE7\xA7\xB0 ok");
  std::wstring back = L"preset";
  s << "select v from t where id=2", soci::into(back);
  EXPECT_EQ(back, L"出库单号");
  back = L"preset";
  s << "select v from t where id=3", soci::into(back);
  EXPECT_EQ(back, L"");

  soci::row r;
  s << "select v from t where id=1", soci::into(r);
  EXPECT_EQ(r.get<std::wstring>(0), L"货品名称 ok");
}

TEST(SociAdapterValues, UnsignedThirtyTwoBitRoundTrips) {
  auto s = OpenMemory();
  s << "create table t(v integer)";
  std::uint32_t big = 4000000000u;
  s << "insert into t values(:v)", soci::use(big);
  std::uint32_t back = 0;
  s << "select v from t", soci::into(back);
  EXPECT_EQ(back, 4000000000u);
  long long raw = 0;
  s << "select v from t", soci::into(raw);
  EXPECT_EQ(raw, 4000000000LL);

  // A null indicator stores null and leaves the variable alone.
  soci::indicator ind = soci::i_null;
  s << "insert into t values(:v)", soci::use(big, ind);
  int nulls = 0;
  s << "select count(*) from t where v is null", soci::into(nulls);
  EXPECT_EQ(nulls, 1);
  EXPECT_EQ(big, 4000000000u);

  // Receiving a null: the indicator says so and the variable stays; without one, 41.
  back = 7;
  ind = soci::i_ok;
  s << "select v from t where v is null", soci::into(back, ind);
  EXPECT_EQ(ind, soci::i_null);
  EXPECT_EQ(back, 7u);
  try {
    s << "select v from t where v is null", soci::into(back);
    FAIL() << "no error";
  } catch (const soci::soci_error& e) {
    EXPECT_EQ(db::ErrorCode(e), db::kErrUsage);
  }
  s << "insert into t values(-1)";
  try {
    s << "select v from t where v < 0", soci::into(back);
    FAIL() << "no error";
  } catch (const soci::soci_error& e) {
    EXPECT_EQ(db::ErrorCode(e), db::kErrUsage);
    EXPECT_EQ(back, 7u);
  }
}

TEST(SociAdapterRows, FoldedNamesAndFoldingLookups) {
  auto s = OpenMemory();
  s << "create table t(TradeNO text, ShopID integer)";
  s << "insert into t values('T1', 3)";

  s.uppercase_column_names(true);
  soci::row r;
  s << "select TradeNO, ShopID from t", soci::into(r);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r.get_properties(0).get_name(), "TRADENO");
  for (const char* asked : {"TradeNO", "TRADENO", "tradeno"}) {
    EXPECT_EQ(db::RowGet<std::string>(r, asked), "T1") << asked;
  }
  EXPECT_EQ(db::ColumnType(r, 0), db::dt_string);
  std::size_t pos = 9;
  EXPECT_FALSE(db::FindColumn(r, "GoodsNO", pos));
  EXPECT_THROW(db::ColumnIndex(r, "GoodsNO"), soci::soci_error);

  // Without folding the names stay as the statement wrote them.
  s.uppercase_column_names(false);
  soci::row r2;
  s << "select TradeNO, ShopID from t", soci::into(r2);
  EXPECT_EQ(r2.get_properties(0).get_name(), "TradeNO");
  EXPECT_EQ(db::RowGet<std::string>(r2, "TradeNO"), "T1");
}

TEST(SociAdapterTypes, SociColumnTypesMapToClientCodes) {
  EXPECT_EQ(db::FromSociDataType(soci::dt_string), db::dt_string);
  EXPECT_EQ(db::FromSociDataType(soci::dt_date), db::dt_date);
  EXPECT_EQ(db::FromSociDataType(soci::dt_double), db::dt_double);
  EXPECT_EQ(db::FromSociDataType(soci::dt_integer), db::dt_integer);
  EXPECT_EQ(db::FromSociDataType(soci::dt_long_long), db::dt_long_long);
  EXPECT_EQ(db::FromSociDataType(soci::dt_unsigned_long_long), db::dt_unsigned_long_long);
  EXPECT_EQ(db::FromSociDataType(soci::dt_blob), db::dt_string);
}

}  // namespace

namespace {

TEST(SociAdapterValues, DecimalsTravelExactly) {
  auto s = OpenMemory();
  s << "create table t(id integer, txt text, num real)";
  decimal price("12.50");
  decimal big("1234567890123456.789");
  s << "insert into t values(1, :a, :b)", soci::use(price), soci::use(big);
  s << "insert into t values(2, null, 3.25)";
  s << "insert into t values(3, 'abc', 7)";

  decimal back;
  s << "select txt from t where id=1", soci::into(back);
  EXPECT_EQ(back.ToString(0), "12.50");
  s << "select num from t where id=2", soci::into(back);
  EXPECT_EQ(back, decimal("3.25"));
  s << "select txt from t where id=3", soci::into(back);
  EXPECT_TRUE(back.IsZero());

  // Null: the caller's indicator says so and the value stays; without one, 41.
  back = decimal(5);
  soci::indicator ind = soci::i_ok;
  s << "select txt from t where id=2", soci::into(back, ind);
  EXPECT_EQ(ind, soci::i_null);
  EXPECT_EQ(back, decimal(5));
  try {
    s << "select txt from t where id=2", soci::into(back);
    FAIL();
  } catch (const soci::soci_error& e) {
    EXPECT_EQ(db::ErrorCode(e), db::kErrUsage);
  }

  // A decimal or wide text used with a null indicator stores null, raises nothing
  // and keeps the caller's value.
  decimal unset("9.99");
  std::wstring unsetText = L"备注";
  soci::indicator nullInd = soci::i_null;
  s << "insert into t values(4, :a, :b)", soci::use(unset, nullInd), soci::use(unsetText, nullInd);
  std::string kinds;
  s << "select typeof(txt) || typeof(num) from t where id=4", soci::into(kinds);
  EXPECT_EQ(kinds, "nullnull");
  EXPECT_EQ(unset.ToString(0), "9.99");
  EXPECT_EQ(unsetText, L"备注");

  soci::row r;
  s << "select txt, num, id from t where id=1", soci::into(r);
  EXPECT_EQ(r.get<decimal>(0).ToString(0), "12.50");
  EXPECT_EQ(db::CellDecimal(r, 0).ToString(0), "12.50");
  EXPECT_EQ(db::CellDecimal(r, 2), decimal(1));
  soci::row r2;
  s << "select txt, num from t where id=2", soci::into(r2);
  EXPECT_EQ(db::CellDecimal(r2, 1), decimal("3.25"));
  EXPECT_THROW(db::CellDecimal(r2, 0), db::DbError);
}

}  // namespace

namespace {

TEST(SociAdapterValues, UnsignedAndDecimalVectorsOnOtherBackends) {
  auto s = OpenMemory();
  s << "create table t(u integer, d text)";
  std::vector<unsigned int> us{1, 4000000000u, 7};
  const std::vector<decimal> ds{decimal("1.10"), decimal("9"), decimal("-0.005")};
  std::vector<soci::indicator> inds{soci::i_ok, soci::i_ok, soci::i_null};
  s << "insert into t values(:u, :d)", soci::use(us), soci::use(ds, inds);
  std::string stored;
  s << "select group_concat(u || '/' || ifnull(d, 'null'), ' ') from t order by rowid", soci::into(stored);
  EXPECT_EQ(stored, "1/1.10 4000000000/9 7/null");
  EXPECT_EQ(inds[2], soci::i_null);
}

}  // namespace
