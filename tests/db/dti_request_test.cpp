// Execute requests and replies of the dti backend against the loopback peer,
// driven through the statement backend with the protocol's own type codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "db/decimal.h"
#include "db/dti/dti_backend.h"
#include "db/dti/dti_statement.h"
#include "db/soci/soci_adapter.h"
#include "support/dti_messages.h"
#include "support/dti_peer.h"
#include "support/dti_test_util.h"

using qvtest::DtiBytes;
using qvtest::DtiErrorOf;
using qvtest::DtiPeer;
using qvtest::DtiResultSet;
using qvtest::DtiScript;
using qvtest::DtiValue;
using Err = std::pair<int, std::string>;
namespace sd = soci::details;

namespace {

std::tm Tm(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return t;
}

class DtiRequests : public ::testing::Test {
 protected:
  void SetUp() override { soci::dti::SetSettings(qvtest::DtiTestSettings(timeout_ms_)); }
  void TearDown() override { soci::dti::SetSettings(soci::dti::Settings()); }

  void Open() {
    DtiPeer::Options o;
    o.on_request = script_.Handler();
    peer_ = std::make_unique<DtiPeer>(o);
    session_.open(peer_->Parameters(), false);
    ASSERT_TRUE(session_.is_connected());
  }
  std::unique_ptr<soci::dti_statement_backend> Statement(const std::string& sql) {
    auto st = std::make_unique<soci::dti_statement_backend>(session_);
    st->prepare(sql, sd::st_one_time_query);
    return st;
  }
  std::vector<qvtest::DtiRequest> Requests() {
    EXPECT_TRUE(script_.Failures().empty()) << script_.Failures()[0];
    return script_.Requests();
  }

  int timeout_ms_ = 5000;
  DtiScript script_;
  std::unique_ptr<DtiPeer> peer_;
  soci::dti_session_backend session_;
};

TEST_F(DtiRequests, EverySingleValueTypeAndNullReachesTheServer) {
  Open();
  script_.Expect("insert one");
  script_.Expect("insert one");
  char c = 'x';
  std::string s = "文本";
  short sh = -2;
  int i = -123456;
  uint32_t u = 4000000000u;
  long long ll = -(1LL << 40);
  unsigned long long ull = (1ULL << 63) + 5;
  double d = 2.5;
  decimal dec("12.3400");
  std::tm tm = Tm(2024, 3, 5, 6, 7, 8);
  struct B {
    void* p;
    sd::exchange_type t;
  } binds[] = {{&c, sd::x_char},          {&s, sd::x_stdstring},  {&sh, sd::x_short},
               {&i, sd::x_integer},       {&u, soci::dti::x_unsigned_long}, {&ll, sd::x_long_long},
               {&ull, sd::x_unsigned_long_long}, {&d, sd::x_double}, {&dec, soci::dti::x_decimal},
               {&tm, sd::x_stdtm}};
  auto st = Statement("insert one");
  std::vector<std::unique_ptr<sd::standard_use_type_backend>> uses;
  int pos = 1;
  for (auto& b : binds) {
    uses.emplace_back(st->make_use_type_backend());
    if (b.t == sd::x_double)
      uses.back()->bind_by_name("price", b.p, b.t, true);
    else
      uses.back()->bind_by_pos(pos, b.p, b.t, true);
  }
  soci::indicator ok = soci::i_ok, null = soci::i_null;
  for (auto& u2 : uses) u2->pre_use(&ok);
  EXPECT_EQ(st->execute(0), sd::statement_backend::ef_no_data);
  for (auto& u2 : uses) u2->pre_use(&null);
  st->execute(0);

  auto req = Requests();
  ASSERT_EQ(req.size(), 2u);
  EXPECT_EQ(req[0].UseTexts(),
            (std::vector<std::string>{"=0:x", "=1:文本", "=2:-2", "=3:-123456", "=4:4000000000", "=5:-1099511627776",
                                      "=6:9223372036854775813", "price=7:2.5", "=8:12.3400", "=9:124-2-5 6:7:8"}));
  std::vector<std::string> nulls;
  for (int t = 0; t <= 9; ++t) nulls.push_back((t == 7 ? "price=" : "=") + std::to_string(t) + ":null");
  EXPECT_EQ(req[1].UseTexts(), nulls);
  EXPECT_FALSE(req[0].rows_wanted);
  EXPECT_FALSE(req[0].procedure);
}

TEST_F(DtiRequests, VectorsWithNullElementsReachTheServer) {
  Open();
  script_.Expect("insert many");
  std::vector<char> vc{'a', 'b', 'c'};
  std::vector<std::string> vs{"x", "y", "z"};
  std::vector<short> vsh{-1, 0, 1};
  std::vector<int> vi{7, 8, 9};
  std::vector<uint32_t> vu{1, 2, 4000000000u};
  std::vector<long long> vll{1, 2, 1LL << 50};
  std::vector<double> vd{0.5, 1.5, 2.5};
  std::vector<decimal> vdec{decimal("1.10"), decimal("2"), decimal("-3.5")};
  std::vector<std::tm> vtm{Tm(2024, 1, 1, 0, 0, 0), Tm(2024, 1, 2, 0, 0, 0), Tm(2024, 1, 3, 0, 0, 0)};
  struct B {
    void* p;
    sd::exchange_type t;
  } binds[] = {{&vc, sd::x_char},   {&vs, sd::x_stdstring},  {&vsh, sd::x_short},
               {&vi, sd::x_integer}, {&vu, soci::dti::x_unsigned_long}, {&vll, sd::x_long_long},
               {&vd, sd::x_double},  {&vdec, soci::dti::x_decimal}, {&vtm, sd::x_stdtm}};
  auto st = Statement("insert many");
  std::vector<std::unique_ptr<sd::vector_use_type_backend>> uses;
  soci::indicator inds[3] = {soci::i_ok, soci::i_null, soci::i_ok};
  int pos = 1;
  for (auto& b : binds) {
    uses.emplace_back(st->make_vector_use_type_backend());
    uses.back()->bind_by_name("v" + std::to_string(pos++), b.p, b.t);
    EXPECT_EQ(uses.back()->size(), 3u);
    uses.back()->pre_use(inds);
  }
  uses[0]->pre_use(nullptr);  // no indicators: no nulls
  st->execute(3);

  auto req = Requests();
  ASSERT_EQ(req.size(), 1u);
  ASSERT_EQ(req[0].vector_uses.size(), 9u);
  std::vector<std::string> seen;
  for (const auto& v : req[0].vector_uses) {
    std::string line = v.name + ":" + std::to_string(v.type);
    for (const auto& e : v.elements) line += " " + e.Text();
    seen.push_back(line);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "v1:0 0:a 0:b 0:c", "v2:1 1:x 1:null 1:z", "v3:2 2:-1 2:null 2:1", "v4:3 3:7 3:null 3:9",
                      "v5:4 4:1 4:null 4:4000000000", "v6:5 5:1 5:null 5:1125899906842624",
                      "v7:7 7:0.5 7:null 7:2.5", "v8:8 8:1.10 8:null 8:-3.5", "v9:9 9:124-0-1 0:0:0 9:null 9:124-0-3 0:0:0"}));
  EXPECT_TRUE(req[0].rows_wanted);  // executed for 3
}

TEST_F(DtiRequests, UnsupportedUseTypesRaiseBeforeSending) {
  Open();
  std::vector<unsigned long long> v{1, 2};
  auto st = Statement("insert");
  std::unique_ptr<sd::vector_use_type_backend> vu(st->make_vector_use_type_backend());
  int pos = 1;
  vu->bind_by_pos(pos, &v, sd::x_unsigned_long_long);
  EXPECT_EQ(DtiErrorOf([&] { vu->size(); }), Err(41, "Use vector element used with non-supported type."));
  EXPECT_EQ(DtiErrorOf([&] { st->execute(0); }), Err(41, "invalid type"));
  vu.reset();

  std::string blob;
  std::unique_ptr<sd::standard_use_type_backend> u(st->make_use_type_backend());
  u->bind_by_pos(pos, &blob, sd::x_blob, true);
  EXPECT_EQ(DtiErrorOf([&] { st->execute(0); }), Err(41, "invalid data type"));
  EXPECT_TRUE(session_.is_connected());
  EXPECT_TRUE(script_.Requests().empty());
}

TEST_F(DtiRequests, BareStatementBytesAndFlags) {
  Open();
  script_.Expect("call p()");
  script_.Expect("select 1", DtiResultSet::Affected(0));
  auto st = Statement("call p()");
  EXPECT_EQ(st->rewrite_for_procedure_call("call p()"), "call p()");
  st->execute(1);
  auto st2 = Statement("select 1");
  std::unique_ptr<sd::standard_into_type_backend> into(st2->make_into_type_backend());
  st2->execute(0);  // an into binding alone asks for rows

  auto conn = peer_->Connections()[0];
  ASSERT_EQ(conn.requests.size(), 2u);
  DtiBytes expected = {4, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 'c', 'a', 'l', 'l', ' ', 'p', '(', ')', 1, 1};
  EXPECT_EQ(conn.requests[0], expected);
  EXPECT_TRUE(conn.decoded[1].rows_wanted);
  EXPECT_FALSE(conn.decoded[1].procedure);
}

TEST_F(DtiRequests, CompressionStartsAt128BodyBytesAndOnlyWhenShorter) {
  Open();
  // Body after the command byte: two counts, the SQL field, two flags = 14 + SQL.
  const std::string sql127 = "select '" + std::string(113 - 9, 'a') + "'";
  const std::string sql128 = "select '" + std::string(114 - 9, 'a') + "'";
  std::mt19937 rng(7);
  std::string noise(114, ' ');
  for (char& ch : noise) ch = static_cast<char>(rng() & 0xFF);
  for (const std::string& s : {sql127, sql128, noise}) script_.Expect(s);
  for (const std::string& s : {sql127, sql128, noise}) Statement(s)->execute(0);

  auto req = Requests();
  ASSERT_EQ(req.size(), 3u);
  EXPECT_EQ(req[0].command, 4);
  EXPECT_EQ(req[0].body_size, 127u);
  EXPECT_EQ(req[1].command, 6);
  EXPECT_LT(req[1].body_size, 128u);
  EXPECT_EQ(req[1].sql, sql128);
  EXPECT_EQ(req[2].command, 4);  // deflate would not make it shorter
  EXPECT_EQ(req[2].sql, noise);
}

DtiResultSet AllTypes() {
  DtiResultSet r;
  r.columns = {{"Name", 0}, {"At", 1}, {"Price", 2}, {"Amount", 3}, {"Qty", 4}, {"Flags", 5}, {"Big", 6}, {"Id", 7}};
  r.rows.push_back({DtiValue::Str("文本"), DtiValue::Date(2024, 2, 30, 10, 0, 0, 1), DtiValue::Dbl(3.25, 2),
                    DtiValue::Str("12345678901234.5678", 3), DtiValue::Int(-5, 4), DtiValue::Int(4000000000LL, 5),
                    DtiValue::Int(-(1LL << 40), 6), DtiValue::Int(static_cast<int64_t>(18446744073709551615ULL), 7)});
  std::vector<DtiValue> nulls;
  for (int t = 0; t <= 7; ++t) nulls.push_back(DtiValue::Null(t));
  r.rows.push_back(nulls);
  return r;
}

void ExpectAllTypes(const soci::dti_statement_backend& st) {
  using soci::dti::CellValue;
  ASSERT_EQ(st.columns().size(), 8u);
  ASSERT_EQ(st.row_total(), 2u);
  EXPECT_EQ(st.columns()[3].name, "Amount");
  EXPECT_EQ(st.columns()[3].type, 3);
  EXPECT_EQ(CellValue<std::string>(st.cell(0, 0)), "文本");
  const std::tm& t = CellValue<std::tm>(st.cell(0, 1));
  EXPECT_EQ((std::vector<int>{t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour}), (std::vector<int>{124, 2, 1, 10}));
  EXPECT_EQ(CellValue<double>(st.cell(0, 2)), 3.25);
  EXPECT_EQ(CellValue<decimal>(st.cell(0, 3)).ToString(0), "12345678901234.5678");
  EXPECT_EQ(CellValue<int32_t>(st.cell(0, 4)), -5);
  EXPECT_EQ(CellValue<uint32_t>(st.cell(0, 5)), 4000000000u);
  EXPECT_EQ(CellValue<int64_t>(st.cell(0, 6)), -(1LL << 40));
  EXPECT_EQ(CellValue<uint64_t>(st.cell(0, 7)), 18446744073709551615ULL);
  EXPECT_THROW(CellValue<int32_t>(st.cell(0, 0)), std::bad_cast);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(st.cell(1, c).null, 1);
    EXPECT_THROW(soci::dti::CellValue<int32_t>(st.cell(1, c)), std::bad_cast);
  }
}

TEST_F(DtiRequests, RepliesOfEveryDataTypePlainAndCompressed) {
  Open();
  DtiResultSet compressed = AllTypes();
  compressed.compress = true;
  script_.Expect("q1", AllTypes());
  script_.Expect("q2", compressed);
  auto st = Statement("q1");
  EXPECT_EQ(st->execute(1), sd::statement_backend::ef_success);
  ExpectAllTypes(*st);
  auto st2 = Statement("q2");
  st2->execute(1);
  ExpectAllTypes(*st2);
  EXPECT_EQ(st2->get_affected_rows(), 2);
}

// A reply's cells live in flat blocks read once; null cells, empty texts and the
// values around them come out right whichever batch of the fetch holds them,
// from plain and compressed replies alike.
TEST_F(DtiRequests, NullAndEmptyCellsOfAReplyReadInBatches) {
  constexpr int kRows = 11;
  auto reply = [&](bool compress) {
    DtiResultSet r;
    r.columns = {{"Name", 0}, {"Qty", 4}, {"At", 1}, {"Amount", 3}};
    for (int i = 0; i < kRows; ++i) {
      r.rows.push_back({i % 3 == 0   ? DtiValue::Str("")
                        : i % 3 == 1 ? DtiValue::Null(0)
                                     : DtiValue::Str("货品" + std::to_string(i)),
                        i % 4 == 0 ? DtiValue::Null(4) : DtiValue::Int(i, 4),
                        i % 5 == 0 ? DtiValue::Null(1) : DtiValue::Date(2026, 12, 1 + i, 8, i, 0, 1),
                        i % 2 ? DtiValue::Null(3) : DtiValue::Str(std::to_string(i) + ".50", 3)});
    }
    r.compress = compress;
    return r;
  };
  soci::session sql;
  DtiPeer::Options o;
  o.on_request = script_.Handler();
  peer_ = std::make_unique<DtiPeer>(o);
  soci::dti::OpenSession(sql, peer_->Parameters());
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    script_.Expect("rows", reply(compress));
    std::vector<std::string> names(4);
    std::vector<int> qty(4);
    std::vector<std::tm> at(4);
    std::vector<std::string> amount(4);
    std::vector<soci::indicator> nameInd(4), qtyInd(4), atInd(4), amountInd(4);
    soci::statement st = (sql.prepare << "rows", soci::into(names, nameInd), soci::into(qty, qtyInd),
                          soci::into(at, atInd), soci::into(amount, amountInd));
    st.execute();
    int row = 0, batches = 0;
    while (st.fetch()) {
      ++batches;
      for (size_t k = 0; k < names.size(); ++k, ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(nameInd[k], row % 3 == 1 ? soci::i_null : soci::i_ok);
        if (row % 3 == 0) { EXPECT_EQ(names[k], ""); }
        if (row % 3 == 2) { EXPECT_EQ(names[k], "货品" + std::to_string(row)); }
        EXPECT_EQ(qtyInd[k], row % 4 == 0 ? soci::i_null : soci::i_ok);
        if (row % 4) { EXPECT_EQ(qty[k], row); }
        EXPECT_EQ(atInd[k], row % 5 == 0 ? soci::i_null : soci::i_ok);
        if (row % 5) { EXPECT_EQ((std::vector<int>{at[k].tm_mday, at[k].tm_min}), (std::vector<int>{1 + row, row})); }
        EXPECT_EQ(amountInd[k], row % 2 ? soci::i_null : soci::i_ok);
        if (row % 2 == 0) { EXPECT_EQ(amount[k], std::to_string(row) + ".50"); }
      }
    }
    EXPECT_EQ(row, kRows);
    EXPECT_EQ(batches, 3);
  }
}

TEST_F(DtiRequests, DateCellsKeepTheirWallTimeInAnyZone) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  Open();
  DtiResultSet r;
  r.columns = {{"At", 1}};
  r.rows = {{DtiValue::Date(2024, 3, 10, 2, 30, 0, 1)}};  // skipped by that zone's clocks
  script_.Expect("q", r);
  auto st = Statement("q");
  st->execute(1);
  const std::tm& t = soci::dti::CellValue<std::tm>(st->cell(0, 0));
  EXPECT_EQ((std::vector<int>{t.tm_mday, t.tm_hour, t.tm_min}), (std::vector<int>{10, 2, 30}));
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(DtiRequests, ServerStatusRaisesItsMessageAndKeepsTheSession) {
  Open();
  script_.Expect("bad", DtiResultSet::Error(1146, "Table 'x' doesn't exist"));
  script_.Expect("bad2", DtiResultSet::Error(24, "server side 24"));
  script_.Expect("update", DtiResultSet::Affected(5));
  EXPECT_EQ(DtiErrorOf([&] { Statement("bad")->execute(0); }), Err(1146, "Table 'x' doesn't exist"));
  EXPECT_EQ(DtiErrorOf([&] { Statement("bad2")->execute(0); }), Err(24, "server side 24"));
  EXPECT_TRUE(session_.is_connected());
  auto st = Statement("update");
  EXPECT_EQ(st->execute(0), sd::statement_backend::ef_no_data);
  EXPECT_EQ(st->get_affected_rows(), 5);
  EXPECT_TRUE(st->columns().empty());
}

TEST_F(DtiRequests, NoRowsAreReadWithoutColumns) {
  Open();
  DtiResultSet r = DtiResultSet::Affected(5);
  script_.Expect("update", r);
  auto st = Statement("update");
  EXPECT_EQ(st->execute(1), sd::statement_backend::ef_no_data);
  EXPECT_EQ(st->get_affected_rows(), 5);
  EXPECT_EQ(st->row_total(), 0u);
}

TEST_F(DtiRequests, CompressedReplyUpToTheBufferSize) {
  Open();
  // Content of exactly 0x300000 bytes: 26 bytes of head and column, two cells.
  auto reply = [](size_t total) {
    DtiResultSet r;
    r.columns = {{"S", 0}};
    const size_t first = 0x180000, second = total - 26 - 10 - first;
    r.rows = {{DtiValue::Str(std::string(first, 'a'))}, {DtiValue::Str(std::string(second, 'b'))}};
    r.compress = true;
    return r;
  };
  script_.Expect("fits", reply(0x300000));
  script_.Expect("over", reply(0x300001));
  auto st = Statement("fits");
  st->execute(2);
  EXPECT_EQ(soci::dti::CellValue<std::string>(st->cell(1, 0)).size(), 0x300000u - 36 - 0x180000);
  EXPECT_EQ(DtiErrorOf([&] { Statement("over")->execute(2); }), Err(25, "out of memory"));
  // The frame was read whole: the session stays usable.
  EXPECT_TRUE(session_.is_connected());
}

// Each fault in the first reply of a session, and what the next request meets:
// a reply read whole with the cipher in step leaves the session open, a byte
// stream out of step closes it so no late reply is taken for the next answer.
TEST_F(DtiRequests, ReplyFaultsAndTheNextRequest) {
  using qvtest::DtiFault;
  struct Case {
    const char* what;
    DtiFault fault;
    std::function<DtiBytes()> body;  // the first reply; empty: the normal one
    Err error;                       // of the first request; {0, ""}: it reads fine
    bool next_works;
  };
  const DtiResultSet small = AllTypes();
  const DtiBytes content = qvtest::EncodeDtiReplyContent(small);
  auto status_body = [](std::vector<unsigned char> tail) {
    DtiBytes b = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // flag, status 0, empty message
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  const Err none(0, "");
  const Case cases[] = {
      {"compressed, ended by a flush", DtiFault::kReplyFlushedFinalBlock, {}, none, true},
      {"compressed, cut inside a block", DtiFault::kReplyCutMidBlock, {}, Err(24, "left data not enough"), true},
      {"unknown column type, null cells", DtiFault::kReplyUnknownTypeNulls, {}, none, true},
      {"unknown column type, a value", DtiFault::kReplyUnknownTypeValue, {}, Err(41, "invalid type"), true},
      {"not deflate data", DtiFault::kNone, [] { return DtiBytes{1, 0xFF, 0xFF, 0xFF, 0xFF}; },
       Err(24, "unzip packet failed"), true},
      {"rows cut short", DtiFault::kNone,
       [&] {
         DtiBytes b = qvtest::EncodeDtiReply(small);
         b.resize(b.size() - 3);
         return b;
       },
       Err(24, "left data not enough"), true},
      {"empty body", DtiFault::kNone, [] { return DtiBytes{}; }, Err(24, "left data not enough"), true},
      {"string over the limit", DtiFault::kNone, [&] { return status_body({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x01, 0, 0x20, 0}); },
       Err(25, "too big string"), true},
      {"server status", DtiFault::kNone, [] { return qvtest::EncodeDtiReply(DtiResultSet::Error(1062, "dup")); },
       Err(1062, "dup"), true},
      {"frame cut", DtiFault::kReplyCutMidFrame, {}, Err(23, "disconnected when read"), false},
      {"frame over the limit", DtiFault::kReplyOversizedFrame, {}, Err(25, "too big packet"), false},
      {"frame length with the top bit set", DtiFault::kReplyNegativeFrameLength, {}, Err(25, "too big packet"),
       false},
      {"connection dropped", DtiFault::kNone, [] () -> DtiBytes { throw qvtest::DtiDropConnection(); },
       Err(23, "disconnected when read"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DtiPeer::Options o;
    o.fault = c.fault;
    const DtiBytes normal = qvtest::EncodeDtiReply(small);
    auto served = std::make_shared<int>(0);
    auto first = c.body;
    o.on_request = [=](const DtiBytes&) { return (*served)++ == 0 && first ? first() : normal; };
    DtiPeer peer(o);
    soci::dti_session_backend s;
    s.open(peer.Parameters(), false);
    soci::dti_statement_backend st(s);
    st.prepare("q", sd::st_one_time_query);
    Err got = none;
    bool mayHaveRun = false;
    try {
      st.execute(1);
    } catch (const soci::soci_error& e) {
      got = Err(db::ErrorCode(e), db::ErrorMessage(e));
      mayHaveRun = soci::dti::RequestMayHaveRun(e);
    }
    EXPECT_EQ(got, c.error);
    // Any failure after the request went out leaves it possibly carried out: a
    // change must not be repeated on the strength of the error code alone.
    if (c.error != none && c.error.first != 1062) {
      EXPECT_TRUE(mayHaveRun);
    }
    if (c.error == none && c.fault == DtiFault::kReplyFlushedFinalBlock) ExpectAllTypes(st);
    if (c.error == none && c.fault == DtiFault::kReplyUnknownTypeNulls) {
      ASSERT_EQ(st.columns().size(), 2u);
      EXPECT_EQ(st.columns()[1].name, "X");
      ASSERT_EQ(st.row_total(), 2u);
      EXPECT_EQ(soci::dti::CellValue<int32_t>(st.cell(1, 0)), 2);
      EXPECT_EQ(st.cell(0, 1).null, 1);
      EXPECT_EQ(st.cell(1, 1).null, 1);
    }
    EXPECT_EQ(s.is_connected(), c.next_works);
    if (c.next_works) {
      EXPECT_EQ(DtiErrorOf([&] { st.execute(1); }), none);
      ExpectAllTypes(st);
    } else {
      // The next request never reaches the wire.
      EXPECT_EQ(DtiErrorOf([&] { st.execute(1); }), Err(21, "Session is not connected."));
      EXPECT_EQ(DtiErrorOf([&] { s.begin(); }), Err(21, "Session is not connected."));
      ASSERT_TRUE(peer.WaitEnded(0));
      EXPECT_EQ(peer.Connections()[0].requests.size(), 1u);
    }
  }
}

TEST_F(DtiRequests, StatusRepliesOfAnyLengthKeepTheCipherInStep) {
  DtiPeer::Options o;
  auto served = std::make_shared<int>(0);
  const DtiBytes normal = qvtest::EncodeDtiReply(AllTypes());
  o.on_request = [=](const DtiBytes& req) -> DtiBytes {
    switch ((*served)++) {
      case 0: return {0, 0, 0, 0, 0, 0, 0, 0, 'e', 'x', 't', 'r', 'a'};  // begin: ok, then more bytes
      case 1: return {0, 0};                                              // commit: too short
      default: return req[0] == 3 ? DtiPeer::StatusBody({}) : normal;
    }
  };
  DtiPeer peer(o);
  soci::dti_session_backend s;
  s.open(peer.Parameters(), false);
  s.begin();
  EXPECT_EQ(DtiErrorOf([&] { s.commit(); }), Err(24, "left data not enough"));
  s.rollback();
  soci::dti_statement_backend st(s);
  st.prepare("q", sd::st_one_time_query);
  st.execute(1);
  ExpectAllTypes(st);
}

TEST_F(DtiRequests, LostConnectionTellsWhetherTheRequestLeft) {
  Open();
  script_.Expect("update t set a=1").action = [](const qvtest::DtiRequest&) { throw qvtest::DtiDropConnection(); };
  try {
    Statement("update t set a=1")->execute(0);
    FAIL() << "no error";
  } catch (const soci::soci_error& e) {
    EXPECT_EQ(db::ErrorCode(e), 23);
    EXPECT_EQ(db::ErrorMessage(e), "disconnected when read");
    EXPECT_EQ(db::ErrorMessageW(e), L"网络错误，请重试") << "a user reads the program's words";
    EXPECT_TRUE(soci::dti::RequestMayHaveRun(e));
  }
  try {
    Statement("update t set a=1")->execute(0);
    FAIL() << "no error";
  } catch (const soci::soci_error& e) {
    EXPECT_EQ(db::ErrorCode(e), 21);
    EXPECT_FALSE(soci::dti::RequestMayHaveRun(e));
  }
}

class DtiRequestsShortTimeout : public DtiRequests {
 protected:
  DtiRequestsShortTimeout() { timeout_ms_ = 300; }
};

TEST_F(DtiRequestsShortTimeout, UnansweredRequestClosesTheSession) {
  Open();
  script_.Expect("select sleep(10)").action = [](const qvtest::DtiRequest&) { throw qvtest::DtiStallReply(); };
  EXPECT_EQ(DtiErrorOf([&] { Statement("select sleep(10)")->execute(1); }), Err(23, "disconnected when read"));
  EXPECT_FALSE(session_.is_connected());
  EXPECT_EQ(DtiErrorOf([&] { session_.commit(); }).first, 21);
}

TEST_F(DtiRequests, BeginCommitRollbackCarryTheServerStatus) {
  Open();
  script_.ExpectCommand(1);
  script_.ExpectCommand(2, 1205, "Lock wait timeout");
  script_.ExpectCommand(3);
  session_.begin();
  EXPECT_EQ(DtiErrorOf([&] { session_.commit(); }), Err(1205, "Lock wait timeout"));
  session_.rollback();
  auto req = Requests();
  ASSERT_EQ(req.size(), 3u);
  EXPECT_EQ((std::vector<int>{req[0].command, req[1].command, req[2].command}), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(session_.is_connected());
}

}  // namespace
