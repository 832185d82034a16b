// dti statements through SOCI against the test peer's SQLite executor, and the
// conversions of result cells into bound variables.
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <type_traits>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_statement.h"
#include "db/soci/soci_adapter.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_util.h"

using qvtest::DtiErrorOf;
using qvtest::DtiPeer;
using qvtest::DtiSqliteExecutor;
using Err = std::pair<int, std::string>;
using soci::dti::DtiCell;

namespace {

// A cell as a reply holds it; texts, decimal texts and date fields stay alive in
// `kept` for the whole program, as a reply's bytes do for its cells.
template <typename T>
DtiCell MakeCell(T v) {
  // A list does not move its elements when it grows. The cells point into these strings, and in a
  // vector the short ones, which hold their characters inside the object, would move and leave the
  // pointers dangling.
  static std::list<std::string> kept;
  DtiCell c;
  c.type = soci::dti::cell_detail::TypeOf<T>::value;
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, decimal>) {
    // A decimal is kept as text like a string, and only the cell's type tells the two apart.
    if constexpr (std::is_same_v<T, decimal>)
      kept.push_back(v.ToString(0));
    else
      kept.push_back(std::move(v));
    c.value.text = kept.back().data();
    c.size = static_cast<uint32_t>(kept.back().size());
  } else if constexpr (std::is_same_v<T, std::tm>) {
    // Nine bytes: the year in four, lowest first, then month, day, hour, minute and second in one
    // each. The fields are taken as std::tm counts them, so 5 March 2024 begins 124, 0, 0, 0, 2,
    // 5.
    const uint32_t year = static_cast<uint32_t>(v.tm_year);
    kept.push_back({static_cast<char>(year), static_cast<char>(year >> 8), static_cast<char>(year >> 16),
                    static_cast<char>(year >> 24), static_cast<char>(v.tm_mon), static_cast<char>(v.tm_mday),
                    static_cast<char>(v.tm_hour), static_cast<char>(v.tm_min), static_cast<char>(v.tm_sec)});
    c.value.date = reinterpret_cast<const unsigned char*>(kept.back().data());
  } else if constexpr (std::is_same_v<T, double>) {
    c.value.f64 = v;
  } else if constexpr (std::is_same_v<T, int32_t>) {
    c.value.i32 = v;
  } else if constexpr (std::is_same_v<T, uint32_t>) {
    c.value.u32 = v;
  } else if constexpr (std::is_same_v<T, int64_t>) {
    c.value.i64 = v;
  } else {
    c.value.u64 = v;
  }
  return c;
}

// Takes calendar values and stores them as std::tm counts them: years since 1900 and months from
// 0.
std::tm StatementTm(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  // With -1, mktime works out itself whether daylight saving time applies on that date.
  t.tm_isdst = -1;
  return t;
}

std::string TmText(const std::tm& t) {
  char b[64];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return b;
}

// Converts into a fresh target of the type and prints it; "R", "C" and "T"
// stand for the three refusals.
std::string Convert(const DtiCell& cell, int cell_type, int target) {
  // The numeric targets share one address, and the switch below reads the member that matches the
  // target number.
  union {
    char c;
    int16_t s;
    int32_t i;
    uint32_t u;
    int64_t ll;
    uint64_t ull;
    double d;
  } n{};
  std::string text;
  decimal dec;
  std::tm tm{};
  void* p = target == 1 ? static_cast<void*>(&text) : target == 8 ? static_cast<void*>(&dec)
                                                    : target == 9 ? static_cast<void*>(&tm) : static_cast<void*>(&n);
  try {
    soci::dti::ConvertCell(cell, cell_type, target, p);
  } catch (const soci::soci_error& e) {
    const std::string m = db::ErrorMessage(e);
    // The refusals share code 41 and differ only in their message. A message not listed here is
    // returned whole, so a failed comparison shows it.
    EXPECT_EQ(db::ErrorCode(e), 41);
    if (m == "Into element used with non-supported type.") return "R";
    if (m == "Cannot convert data.") return "C";
    if (m == "Cannot convert data to std::tm.") return "T";
    return m;
  }
  char b[64];
  switch (target) {
    // A character is printed as its number, so 'x' appears as 120 and an unprintable value can
    // still be compared.
    case 0: return std::to_string(static_cast<int>(n.c));
    case 1: return text;
    case 2: return std::to_string(n.s);
    case 3: return std::to_string(n.i);
    case 4: return std::to_string(n.u);
    case 5: return std::to_string(n.ll);
    case 6: return std::to_string(n.ull);
    case 7: std::snprintf(b, sizeof b, "%g", n.d); return b;
    case 8: return dec.ToString(0);
    default: return TmText(tm);
  }
}

TEST(DtiConversions, EveryCellTypeIntoEveryTarget) {
  std::tm date = StatementTm(2024, 3, 5, 6, 7, 8);
  std::tm copy = date;
  // A date cell becomes an integer through local time, so the expected value is computed for the
  // zone the test runs in. mktime may rewrite its argument, hence the copy.
  const std::string local = std::to_string(static_cast<long long>(std::mktime(&copy)));
  struct Row {
    const char* what;
    int type;
    DtiCell cell;
    // The position in the list is the target number, so each row holds ten entries and a refusal
    // is listed like a value.
    std::vector<std::string> expect;  // targets 0..9
  };
  // Integer cells are cut to the target's low bits: 5000000000 less 4294967296 gives 705032704 in
  // 32 bits, and its low 16 bits, 61952, read as -3584. A decimal gives its first character for
  // target 0, so 65537 yields 54, the code of '6'. Integers become dates in UTC, so -2 is two
  // seconds before 1970. Doubles lose their fraction, so -3.99 becomes -3.
  Row rows[] = {
      {"text", 0, MakeCell(std::string("12")), {"C", "12", "12", "12", "12", "12", "R", "12", "12", "2000-01-01 00:00:00"}},
      {"date", 1, MakeCell(date), {"R", "2024-03-05 06:07:08", "R", local, local, local, "R", "R", local, "2024-03-05 06:07:08"}},
      {"double", 2, MakeCell(-3.99), {"-3", "-3.990000", "-3", "-3", "4294967293", "-3", "R", "-3.99", "-3.990000", "R"}},
      {"decimal", 3, MakeCell(decimal("65537")), {"54", "65537", "1", "65537", "65537", "65537", "R", "65537", "65537", "R"}},
      {"integer", 4, MakeCell(int32_t{-2}),
       {"-2", "-2", "-2", "-2", "4294967294", "-2", "18446744073709551614", "-2", "R", "1969-12-31 23:59:58"}},
      {"unsigned long", 5, MakeCell(uint32_t{4000000000u}),
       {"0", "4000000000", "10240", "-294967296", "4000000000", "4000000000", "4000000000", "4e+09", "4000000000",
        "2096-10-02 07:06:40"}},
      {"long long", 6, MakeCell(int64_t{5000000000}),
       {"0", "5000000000", "-3584", "705032704", "705032704", "5000000000", "5000000000", "5e+09", "5000000000",
        "2128-06-11 08:53:20"}},
      {"unsigned long long", 7, MakeCell(uint64_t{9999999999999999999ULL}),
       {"-1", "9999999999999999999", "-1", "-1981284353", "2313682943", "-8446744073709551617", "9999999999999999999",
        "1e+19", "9999999999999999999", "T"}},
  };
  for (const Row& r : rows) {
    std::vector<std::string> got;
    for (int t = 0; t <= 9; ++t) got.push_back(Convert(r.cell, r.type, t));
    EXPECT_EQ(got, r.expect) << r.what;
  }
  // Types outside the tables.
  EXPECT_EQ(Convert(rows[4].cell, 4, 12), "R");
  // The cell type passed in is outside the table, so it is refused although the target itself is
  // supported.
  EXPECT_EQ(Convert(rows[4].cell, 8, 3), "R");
}

TEST(DtiConversions, TextCells) {
  // Text is checked where integers are cut: 99999 does not fit 16 bits and is refused. Leading
  // spaces pass, trailing letters do not. Dates roll over, so 30 February 2024 becomes 1 March,
  // and a time alone gets the date 2000-01-01. Date fields too large for an int are refused rather
  // than wrapped.
  struct Case {
    std::string text;
    int target;
    std::string expect;
  } cases[] = {
      {"12", 3, "12"},
      {" 12", 3, "12"},
      {"12a", 3, "C"},
      {"", 3, "C"},
      {"99999", 2, "C"},
      {"1.5e3", 7, "1500"},
      {"x", 0, "120"},
      {"2024-02-30 10:00:00", 9, "2024-03-01 10:00:00"},
      {"10:20:30", 9, "2000-01-01 10:20:30"},
      {"2024-12-31", 9, "2024-12-31 00:00:00"},
      {"2024-x", 9, "T"},
      {"10:x", 9, "T"},
      {"-9223372036854775808-01-01", 9, "T"},
      {"2147483648-01-01", 9, "T"},
      {"2024-01-99999999999", 9, "T"},
      {"abc", 8, "0"},
      {"12345678901234.5678", 8, "12345678901234.5678"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(MakeCell(c.text), 0, c.target), c.expect) << c.text;
}

TEST(DtiConversions, FailedConversionLeavesTheTarget) {
  int32_t target = 77;
  EXPECT_EQ(DtiErrorOf([&] { soci::dti::ConvertCell(MakeCell(std::string("12a")), 0, 3, &target); }),
            Err(41, "Cannot convert data."));
  // The target is written only after the conversion has succeeded, so the caller's old value
  // survives a refusal.
  EXPECT_EQ(target, 77);
  // The cell type passed in has to agree with the type in the cell. Here a text cell is announced
  // as type 4, which ends in std::bad_cast and not in a SOCI error.
  EXPECT_THROW(soci::dti::ConvertCell(MakeCell(std::string("1")), 4, 3, &target), std::bad_cast);
}

// Decimal texts fetched as text or as a character come back exactly as a trip
// through the decimal prints them, whether or not the text is handed back as
// the server wrote it.
TEST(DtiConversions, DecimalTextsAsTheDecimalPrintsThem) {
  // The text goes into the cell unchanged. Building the cell from a decimal would print it first
  // and lose spellings such as 007.50 or 1e3, which are the point of this test.
  auto decimal_cell = [](const std::string& text) {
    DtiCell c = MakeCell(text);
    c.type = 3;
    return c;
  };
  auto check = [&](const std::string& text) {
    // The expected text is what the decimal itself prints, so the test needs no table of results
    // and follows the decimal's own rules.
    const std::string want = decimal(text).ToString(0);
    ASSERT_EQ(Convert(decimal_cell(text), 3, 1), want) << "[" << text << "]";
    // The character target gets the first character of that same text, or 0 when it is empty.
    ASSERT_EQ(Convert(decimal_cell(text), 3, 0), std::to_string(static_cast<int>(want.empty() ? '\0' : want[0])))
        << "[" << text << "]";
  };
  // The length is given because the text contains a zero byte. The literal is split so that the 2
  // is not read as part of the octal escape.
  const std::string nul("1\0" "2", 3);
  for (const std::string& text :
       {std::string("12.3400"), std::string("0"), std::string("0.00"), std::string("-0"), std::string("-0.00"),
        std::string("-12.5"), std::string("0.05"), std::string("007.50"), std::string("00"), std::string(".5"),
        std::string("5."), std::string("+5"), std::string("1e3"), std::string("1E-2"), std::string(""),
        std::string(" 1"), std::string("1 "), std::string("abc"), std::string("-"), std::string("."),
        std::string("NaN"), std::string("-Infinity"), std::string("1234567890123456789"),
        std::string("12345678901234567890"), std::string("1234567890.123456789"), std::string("1234567890.1234567895"),
        std::string("0.0000000000000000000001234567890123456789"), std::string("99999999999999999999.5"), nul,
        std::string(60, '1'), "0." + std::string(60, '0') + "1"})
    check(text);
  // Short texts over the characters that matter, every one of them.
  const char alphabet[] = {'-', '0', '1', '9', '.', 'e', '+'};
  std::string text;
  // With seven characters this makes 7 + 49 + 343 + 2401 + 16807 = 19607 texts.
  for (size_t length = 1; length <= 5; ++length) {
    // A counter in base 7 with its lowest place first; each place is an index into the alphabet.
    std::vector<size_t> digit(length, 0);
    for (;;) {
      text.clear();
      for (size_t d : digit) text.push_back(alphabet[d]);
      check(text);
      // Adding one carries to the right: places 6, 0 become 0, 1. When every place was 6, all
      // return to 0, k reaches the length and this length is done.
      size_t k = 0;
      while (k < length && ++digit[k] == sizeof alphabet) digit[k++] = 0;
      if (k == length) break;
    }
  }
}

// Each test gets a fresh database, a peer in front of it and one open session. Tables are made
// directly in the executor, so the peer's records hold only what the session sent.
class DtiStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    soci::dti::SetSettings(qvtest::DtiTestSettings());
    db_.Exec(
        "create table trade(TradeNo varchar(20), Amount decimal(19,4), Qty int, Flags unsigned int, Big bigint,"
        " Id unsigned bigint, Price double, Created datetime);"
        "create table nums(n int);");
    // The numbers 1 to 25 do not fill whole batches of ten, so the fetch tests also meet a short
    // last batch.
    for (int i = 1; i <= 25; ++i) db_.Exec("insert into nums values(" + std::to_string(i) + ")");
    DtiPeer::Options o;
    o.on_request = db_.Handler();
    peer_ = std::make_unique<DtiPeer>(o);
    soci::dti::OpenSession(sql_, peer_->Parameters());
    sql_.uppercase_column_names(true);
  }
  void TearDown() override { soci::dti::SetSettings(soci::dti::Settings()); }
  // Connection 0 is the one sql_ opened in SetUp. The list is a copy, taken when it is called.
  std::vector<qvtest::DtiRequest> Requests() { return peer_->Connections()[0].decoded; }

  // Members are destroyed in reverse order: the session closes first, then the peer stops, and the
  // executor behind its handler goes last.
  DtiSqliteExecutor db_;
  std::unique_ptr<DtiPeer> peer_;
  soci::session sql_;
};

TEST_F(DtiStatements, RowsCarryFoldedNamesAndExactValues) {
  decimal amount("1234.5678");  // SQLite keeps decimals as doubles
  std::wstring no = L"单号-1";
  // The values are chosen to break a narrower or signed type: flags is above the signed 32-bit
  // range, big needs more than 32 bits, and id is above the signed 64-bit range.
  unsigned int flags = 4000000000u;
  long long big = -(1LL << 40);
  unsigned long long id = 18000000000000000000ULL;
  std::tm created = StatementTm(2024, 3, 5, 6, 7, 8);
  sql_ << "insert into trade values(:no, :amount, 3, :flags, :big, :id, 2.5, :created)", soci::use(no, "no"),
      soci::use(amount, "amount"), soci::use(flags, "flags"), soci::use(big, "big"), soci::use(id, "id"),
      soci::use(created, "created");

  soci::row r;
  sql_ << "select * from trade", soci::into(r);
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r.get_properties(0).get_name(), "TRADENO");
  EXPECT_EQ(db::RowGet<std::wstring>(r, "tradeno"), L"单号-1");
  EXPECT_EQ(db::CellDecimal(r, db::ColumnIndex(r, "Amount")).ToString(0), "1234.5678");
  EXPECT_EQ(db::RowGet<int>(r, "qty"), 3);
  EXPECT_EQ(db::RowGet<long long>(r, "flags"), 4000000000LL);
  EXPECT_EQ(db::RowGet<long long>(r, "big"), -(1LL << 40));
  EXPECT_EQ(db::RowGet<double>(r, "price"), 2.5);
  EXPECT_EQ(TmText(db::RowGet<std::tm>(r, "created")), "2024-03-05 06:07:08");

  // Typed intos of the same columns.
  decimal amount2;
  unsigned int flags2 = 0;
  long long id_bits = 0;
  unsigned long long id2 = 0;
  // The row above goes through SOCI's own set of types. Here the variables have the columns'
  // signedness and width, so the unsigned 64-bit id is checked without passing through a signed
  // type.
  sql_ << "select Amount, Flags, Big, Id from trade", soci::into(amount2), soci::into(flags2), soci::into(id_bits),
      soci::into(id2);
  EXPECT_EQ(amount2.ToString(0), "1234.5678");
  EXPECT_EQ(flags2, 4000000000u);
  EXPECT_EQ(id_bits, -(1LL << 40));
  EXPECT_EQ(id2, 18000000000000000000ULL);
}

TEST_F(DtiStatements, RowsKeepTheReplysColumnTypes) {
  // A text-affinity decimal column keeps all 19 digits in the peer's table.
  db_.Exec("create table money(Amount dectext, Flags unsigned int, Big bigint, Name varchar(8));"
           "insert into money values('123456789012345.6789', 4000000000, 5, 'x');");
  // SOCI's own row types have no decimal or unsigned long, so ColumnType has to report what the
  // reply said. The plain get calls below still see a string and a long long.
  const int expected[] = {db::dt_decimal, db::dt_unsigned_long, db::dt_long_long, db::dt_string};
  soci::row r;
  sql_ << "select Amount, Flags, Big, Name from money", soci::into(r);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(db::ColumnType(r, static_cast<size_t>(i)), expected[i]) << i;
  EXPECT_EQ(db::CellDecimal(r, 0).ToString(0), "123456789012345.6789");
  EXPECT_EQ(r.get<long long>(1), 4000000000LL);  // still readable as before
  EXPECT_EQ(r.get<std::string>(0), "123456789012345.6789");

  // Rows of a rowset, and a row described again by another statement.
  soci::rowset<soci::row> rs = (sql_.prepare << "select Name, Amount from money");
  for (const soci::row& x : rs) {
    EXPECT_EQ(db::ColumnType(x, 0), db::dt_string);
    EXPECT_EQ(db::ColumnType(x, 1), db::dt_decimal);
  }
  // The row is described again with other columns. Types left over from the first select would
  // show here as decimal and unsigned long.
  sql_ << "select Name, Big from money", soci::into(r);
  EXPECT_EQ(db::ColumnType(r, 0), db::dt_string);
  EXPECT_EQ(db::ColumnType(r, 1), db::dt_long_long);

  // The same row filled by another backend keeps nothing of the reply's types.
  sql_ << "select Amount, Flags from money", soci::into(r);
  // Makes sure that the row holds a reply type before SQLite fills it. Otherwise the checks after
  // it could pass without showing that the type was dropped.
  ASSERT_EQ(db::ColumnType(r, 0), db::dt_decimal);
  db::RegisterSqliteBackend();
  soci::session local("sqlite3://db=:memory:");
  local << "create table t(a varchar(9), b bigint)";
  local << "insert into t values('1.5', 2)";
  local << "select a, b from t", soci::into(r);
  EXPECT_EQ(db::ColumnType(r, 0), db::dt_string);
  EXPECT_EQ(db::ColumnType(r, 1), db::dt_long_long);
}

TEST_F(DtiStatements, DescribingARowSendsOneRequest) {
  soci::row r;
  sql_ << "select n from nums where n = 7", soci::into(r);
  EXPECT_EQ(r.get<int>(0), 7);
  // The columns are described from the same reply that brings the rows, so the statement does not
  // run twice.
  EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(DtiStatements, VectorFetchInBatches) {
  // The size of the vector sets the batch size. SOCI shrinks it to the rows it got, so the last
  // batch has 5 elements.
  std::vector<int> batch(10);
  soci::statement st = (sql_.prepare << "select n from nums order by n", soci::into(batch));
  // Without an argument, execute runs the statement but fetches nothing, so the loop receives the
  // first batch as well.
  st.execute();
  std::vector<size_t> sizes;
  int sum = 0;
  while (st.fetch()) {
    sizes.push_back(batch.size());
    for (int v : batch) sum += v;
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{10, 10, 5}));
  // 1 + 2 + ... + 25 = 325, so no row was lost or read twice between batches.
  EXPECT_EQ(sum, 325);
  EXPECT_EQ(Requests().size(), 1u);  // one reply holds the whole result
}

TEST_F(DtiStatements, ExecuteWithoutFetchLeavesTheBatchEmpty) {
  // The backend is driven directly here, because soci::statement hides the batch sizes and return
  // values under test.
  auto* backend = static_cast<soci::dti_session_backend*>(sql_.get_backend());
  soci::dti_statement_backend st(*backend);
  st.prepare("select n from nums", soci::details::st_repeatable_query);
  EXPECT_EQ(st.execute(0), soci::details::statement_backend::ef_success);
  // Nothing has been fetched yet, so the batch is empty, while the row count already gives the
  // whole result of 25.
  EXPECT_EQ(st.batch_size(), 0);
  EXPECT_EQ(st.get_number_of_rows(), 25);
  EXPECT_EQ(st.fetch(10), soci::details::statement_backend::ef_success);
  EXPECT_EQ(st.fetch(10), soci::details::statement_backend::ef_success);
  // The third fetch returns the last 5 rows together with ef_no_data. A caller therefore has to
  // read batch_size before it stops, or it loses them.
  EXPECT_EQ(st.fetch(10), soci::details::statement_backend::ef_no_data);
  EXPECT_EQ(st.batch_size(), 5);
  // After a fetch this gives the rows of the batch and no longer the 25 of the result.
  EXPECT_EQ(st.get_number_of_rows(), 5);
  EXPECT_EQ(st.fetch(10), soci::details::statement_backend::ef_no_data);
}

TEST_F(DtiStatements, NullsInVectorsAndSingles) {
  db_.Exec("create table v(a int); insert into v values(1); insert into v values(null); insert into v values(3);");
  std::vector<int> a(3);
  std::vector<soci::indicator> ind(3);
  sql_ << "select a from v order by rowid", soci::into(a, ind);
  ASSERT_EQ(a.size(), 3u);
  // The null is reported in its own place and the rows after it keep theirs. a[1] is not compared,
  // as only its indicator has a meaning.
  EXPECT_EQ(ind, (std::vector<soci::indicator>{soci::i_ok, soci::i_null, soci::i_ok}));
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[2], 3);

  std::vector<int> no_ind(3);
  // A null without an indicator is an error for a vector as for a single value, so it cannot pass
  // unnoticed as a number.
  EXPECT_EQ(DtiErrorOf([&] { sql_ << "select a from v order by rowid", soci::into(no_ind); }),
            Err(41, "Null value fetched and no indicator defined."));
  int single = 5;
  EXPECT_EQ(DtiErrorOf([&] { sql_ << "select a from v where a is null", soci::into(single); }),
            Err(41, "Null value fetched and no indicator defined."));
  soci::indicator si = soci::i_ok;
  sql_ << "select a from v where a is null", soci::into(single, si);
  EXPECT_EQ(si, soci::i_null);
}

TEST_F(DtiStatements, SingleUseSendsNullThenValue) {
  db_.Exec("create table u(a int)");
  int v = 0;
  soci::indicator ind = soci::i_null;
  // The statement is bound to the variables themselves, so each execute reads v and ind anew and
  // the same statement can send a null and then a value.
  soci::statement st = (sql_.prepare << "insert into u values(:a)", soci::use(v, ind));
  st.execute(true);
  ind = soci::i_ok;
  v = 5;
  st.execute(true);
  auto req = Requests();
  ASSERT_EQ(req.size(), 2u);
  // The null is sent with the same prefix as the 5, so the parameter's type does not depend on the
  // indicator.
  EXPECT_EQ(req[0].UseTexts(), (std::vector<std::string>{"=3:null"}));
  EXPECT_EQ(req[1].UseTexts(), (std::vector<std::string>{"=3:5"}));
  int count = 0, sum = 0;
  sql_ << "select count(*), sum(a) from u", soci::into(count), soci::into(sum);
  // count(*) includes the row with the null, while sum leaves it out.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(sum, 5);
}

TEST_F(DtiStatements, BulkInsertAndTransactions) {
  db_.Exec("create table b(n int, s text)");
  // The vectors must be of equal length: element i of each makes up row i.
  std::vector<int> n{1, 2, 3};
  std::vector<std::string> s{"a", "b", "c"};
  {
    // The constructor sends the begin. Leaving the block after an explicit rollback or commit
    // sends nothing more, as the command list at the end shows.
    soci::transaction tr(sql_);
    sql_ << "insert into b values(:n, :s)", soci::use(n, "n"), soci::use(s, "s");
    tr.rollback();
  }
  int count = -1;
  sql_ << "select count(*) from b", soci::into(count);
  EXPECT_EQ(count, 0);
  {
    soci::transaction tr(sql_);
    sql_ << "insert into b values(:n, :s)", soci::use(n, "n"), soci::use(s, "s");
    tr.commit();
  }
  sql_ << "select count(*) from b", soci::into(count);
  EXPECT_EQ(count, 3);
  std::vector<int> commands;
  for (const auto& q : Requests()) commands.push_back(q.command);
  // Begin, insert, rollback, count, then begin, insert, commit, count. Each insert of three rows
  // appears as a single 4, so the rows travel in one request.
  EXPECT_EQ(commands, (std::vector<int>{1, 4, 3, 4, 1, 4, 2, 4}));
}

TEST_F(DtiStatements, ServerErrorPassesThroughSoci) {
  try {
    sql_ << "select * from missing";
    FAIL();
  } catch (const soci::soci_error& e) {
    // The server's code and text arrive unchanged in the SOCI exception, so callers can decide by
    // the code.
    EXPECT_EQ(db::ErrorCode(e), 1064);
    EXPECT_NE(db::ErrorMessage(e).find("missing"), std::string::npos);
  }
  // An error from the server does not end the connection, and the same session runs the next
  // statement.
  int one = 0;
  sql_ << "select 1", soci::into(one);
  EXPECT_EQ(one, 1);
}

}  // namespace
