// A JSON map used as the named values of a statement, on a real SQLite file
// through SOCI.
#include "db/soci/json_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/dti/dti_backend.h"
#include "db/dti/dti_settings.h"
#include "db/sql/run_sql.h"
#include "platform/base/textconv.h"
#include "support/dti_peer.h"
#include "support/dti_sqlite_executor.h"
#include "support/dti_test_keys.h"

namespace {

// Member names go in exactly as spelled here, which lets the tests set their case against that of
// the placeholders.
json::value Map(std::initializer_list<std::pair<const char*, json::value>> members) {
  json::value m = json::value::make_map();
  for (const auto& [k, v] : members) m.set_item(k, v);
  return m;
}

// Gives each test a fresh in-memory SQLite database that lasts as long as its session. The columns
// of its table have no declared type, so SQLite stores values as they were bound and typeof shows
// the bound kind.
class JsonValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend has to be known before the open, which selects it by the prefix of the
    // connection string.
    db::RegisterSqliteBackend();
    s_.open("sqlite3://db=:memory:");
    s_ << "create table t(a, b)";
  }

  // Each stored row as "type:value|type:value".
  std::vector<std::string> Stored() {
    std::vector<std::string> out;
    // The type is read from the raw column and only the value goes through ifnull, so a null shows
    // as "null:" and an empty string as "text:". A row holding 2 and 1 reads
    // "integer:2|integer:1".
    soci::rowset<std::string> rows = (s_.prepare << "select typeof(a) || ':' || ifnull(a, '') || '|' || typeof(b) || ':' || "
                                                    "ifnull(b, '') from t order by rowid");
    for (const std::string& r : rows) out.push_back(r);
    return out;
  }

  soci::session s_;
};

TEST_F(JsonValuesTest, MembersBindToTheirPlaceholdersAsWholeNamesInAnyCase) {
  struct Case {
    const char* name;
    const char* sql;
    json::value map;
    const char* stored;
  };
  const Case cases[] = {
      {"a name inside a longer one first", "insert into t(a, b) values(:StockOld, :Stock)",
       Map({{"Stock", 1}, {"StockOld", 2}}), "integer:2|integer:1"},
      {"upper-case members, mixed-case placeholders", "insert into t(a, b) values(:SpecID, :AlarmCount)",
       Map({{"SPECID", 5}, {"AlarmCount", 3}}), "integer:5|integer:3"},
      {"only the start of a longer placeholder", "insert into t(a, b) values(:SpecID, :Spec_Old)",
       Map({{"Spec", 9}}), "null:|null:"},
      {"every spelling of one name", "insert into t(a, b) values(:stock, :STOCK)", Map({{"Stock", 7}}),
       "integer:7|integer:7"},
      {"quoted text is no placeholder", "insert into t(a, b) values(':Stock', :Stock)", Map({{"Stock", 4}}),
       "text::Stock|integer:4"},
      {"members the statement does not name", "insert into t(a, b) values(:a, 8)", Map({{"other", 1}, {"a", 2}}),
       "integer:2|integer:8"},
      {"an empty map", "insert into t(a, b) values(1, 2)", json::value::make_map(), "integer:1|integer:2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case then leaves a single row, which is compared as a whole.
    s_ << "delete from t";
    // Binding writes the bound values back into the map, so every case works on a copy of its
    // constant.
    json::value map = c.map;
    // One map serves all placeholders, matched by whole name. With Stock=1 and StockOld=2, the
    // placeholder :StockOld must get 2; a match on the beginning of the name would give it 1. A
    // placeholder without a member, such as :SpecID when only Spec is there, is bound as null.
    s_ << c.sql, soci::use(map);
    EXPECT_EQ(Stored(), std::vector<std::string>{c.stored});
  }
}

TEST_F(JsonValuesTest, EachKindBindsAsItsTableSaysAndComesBackAsBound) {
  s_ << "create table k(name, v)";
  // An array has no column type to go to, so it is stored as null, just like the null member.
  json::value list = json::value::make_array();
  list.append(1);
  json::value map = Map({{"yes", true},
                         {"small", -12},
                         {"big", 5000000000LL},
                         {"real", 1.5},
                         {"text", L"保温杯"},
                         {"when", json::value::date({2024, 3, 5, 6, 7, 8, 900})},
                         {"nothing", json::value::null()},
                         {"list", list}});
  const char* names[] = {"yes", "small", "big", "real", "text", "when", "nothing", "list"};
  std::string sql = "insert into k(name, v) values ";
  // The text before the loop ends in a blank and every group in a parenthesis, so only the first
  // group goes without a comma: "('yes', :yes),('small', :small)" and so on.
  for (const char* n : names) sql += std::string(sql.back() == ' ' ? "" : ",") + "('" + n + "', :" + n + ")";
  s_ << sql, soci::use(map);

  std::vector<std::string> stored;
  soci::rowset<std::string> rows = (s_.prepare << "select name || '=' || typeof(v) || ':' || ifnull(v, '') from k order by rowid");
  for (const std::string& r : rows) stored.push_back(r);
  EXPECT_EQ(stored, (std::vector<std::string>{"yes=integer:1", "small=integer:-12", "big=integer:5000000000",
                                               "real=real:1.5", "text=text:保温杯", "when=text:2024-03-05 06:07:08",
                                               "nothing=null:", "list=null:"}));

  // The map now holds what was bound: the boolean as an integer, the null kinds undefined.
  EXPECT_TRUE(map.get_item("yes").is_int());
  EXPECT_EQ(map.get_item("yes").get(0), 1);
  // 5000000000 does not fit in 32 bits, so it is read back with a 64-bit default.
  EXPECT_EQ(map.get_item("big").get(0LL), 5000000000LL);
  EXPECT_EQ(map.get_item("text").get_chars(), L"保温杯");
  json::date_time when;
  ASSERT_TRUE(map.get_item("when").get_date(when));
  EXPECT_EQ(when.second, 8);
  // The date was given with 900 milliseconds, but the bound text stops at the second, and the map
  // gets back what was bound.
  EXPECT_EQ(when.millisecond, 0);
  EXPECT_TRUE(map.get_item("nothing").is_undefined());
  EXPECT_TRUE(map.get_item("list").is_undefined());
  // Writing back replaces values in place; members are neither added nor dropped, not even those
  // that became undefined.
  EXPECT_EQ(map.length(), 8);
}

TEST_F(JsonValuesTest, CharactersBeyondTheBmpTravelAsOneCharacter) {
  struct Case {
    const char* name;
    std::wstring given;
    std::wstring back;
  };
  const std::wstring face = L"\U0001F600";
  // The halves join as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, the same character as the single
  // wide unit. A half without its partner has no UTF-8 form and becomes the replacement character.
  const Case cases[] = {
      {"one wide unit", face + L"杯", face + L"杯"},
      {"its two UTF-16 halves", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)} + L"杯", face + L"杯"},
      {"a lone half", std::wstring{wchar_t(0xD83D)} + L"杯", L"\uFFFD杯"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s_ << "delete from t";
    json::value map = Map({{"a", c.given}});
    // The second column lets SQLite count the characters it received. Each case must give 2;
    // halves encoded one by one would be counted as 3.
    s_ << "insert into t(a, b) values(:a, length(:a))", soci::use(map);
    std::string bytes;
    int length = 0;
    s_ << "select a, b from t", soci::into(bytes), soci::into(length);
    EXPECT_EQ(qv::Utf8ToWide(bytes), c.back);
    EXPECT_EQ(length, 2);
  }
}

TEST_F(JsonValuesTest, AValueThatIsNoMapIsRefusedBeforeAnythingRuns) {
  json::value list = json::value::make_array();
  list.append(1);
  // A number, a text, an array and an undefined value: none of them has member names to match with
  // placeholders.
  for (json::value v : {json::value(5), json::value(L"a"), list, json::value()}) {
    SCOPED_TRACE(v.to_utf8(json::CVT_JSON_LITERAL));
    try {
      s_ << "insert into t(a, b) values(1, :a)", soci::use(v);
      // Reached only when the statement went through without throwing.
      ADD_FAILURE() << "no error";
    } catch (const soci::soci_error& e) {
      EXPECT_EQ(db::ErrorCode(e), 41);
      EXPECT_EQ(db::ErrorMessage(e), "json::value must be a map");
    }
  }
  // The statement is valid SQL and could have stored a row, so an empty table shows that the
  // refusal came before execution.
  EXPECT_TRUE(Stored().empty());
}

TEST_F(JsonValuesTest, APreparedStatementTakesTheMapToo) {
  json::value map = Map({{"SPECID", 20501}, {"AlarmCount", 4}});
  // Only prepares; the statement refers to the map, which therefore has to live until the
  // execution. Case may differ in either direction: SPECID fits :SpecID and AlarmCount fits
  // :alarmcount.
  soci::statement st = (s_.prepare << "insert into t(a, b) values(:SpecID, :alarmcount)", soci::use(map));
  // Passing true makes SOCI exchange the bound data as part of the execution; the row is written
  // here.
  st.execute(true);
  EXPECT_EQ(Stored(), std::vector<std::string>{"integer:20501|integer:4"});
}

// Over the client's own backend the server gets each member under the statement's
// spelling of its placeholder, and a value that is no map sends no request at all.
TEST(JsonValuesWire, MembersReachTheServerUnderThePlaceholdersSpelling) {
  soci::dti::SetSettings(qvtest::DtiTestSettings());
  qvtest::DtiSqliteExecutor db;
  db.Exec("create table t(a, b, c, d)");
  qvtest::DtiPeer::Options o;
  // The peer answers through this executor, which is declared before it and so outlives it.
  o.on_request = db.Handler();
  qvtest::DtiPeer peer(o);
  {
    // Lives in an inner scope, so the session is closed before the peer's record is read.
    soci::session s;
    soci::dti::OpenSession(s, peer.Parameters());
    json::value map = Map({{"SPECID", 20501}, {"Stock", 3}, {"StockOld", 8}, {"Unused", 1}, {"nothing", json::value()}});
    // Unused has no placeholder and must not be sent, while the undefined member has one and goes
    // out as null.
    s << "insert into t(a, b, c, d) values(:SpecID, :StockOld, :Stock, :Nothing)", soci::use(map);
    json::value notMap(7);
    EXPECT_THROW((s << "insert into t(a) values(:a)", soci::use(notMap)), soci::soci_error);
  }
  const auto requests = peer.Connections()[0].decoded;
  // Two statements were tried but one request arrived, so the value that is no map was refused on
  // the client's side. The check also guards the index below.
  ASSERT_EQ(requests.size(), 1u);
  // Names take the statement's spelling, SpecID for the member SPECID, but their order is that of
  // the map: Stock comes before StockOld although the statement names them the other way round.
  EXPECT_EQ(requests[0].UseTexts(), (std::vector<std::string>{"SpecID=3:20501", "Stock=3:3", "StockOld=3:8", "Nothing=3:null"}));
  soci::dti::SetSettings(soci::dti::Settings());
}

}  // namespace
