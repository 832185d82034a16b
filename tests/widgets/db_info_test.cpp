// Forms bound to one record over the dti test peer: bind with the form's formats,
// update and insert with the fields bound by name, clear_all, and the repeat rule
// after a lost connection (reads repeat, changes only when nothing was sent).
#include <soci/soci.h>
#include <sqlite3.h>

#include "app/core/named_objects.h"
#include "db/localconfig/local_config.h"
#include "db/sql/sql_filter.h"
#include "db_list_fixture.h"
#include "platform/base/textconv.h"
#include "support/dti_sqlite_functions.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// The first record has an id beyond 32 bits, a zero date and a negative quantity; the second has
// null texts and a normal date. Between them they cover the formats, the null handling and the
// width of the id.
const char* kTables = R"(
create table t_form(id BIGINT PRIMARY KEY, name VARCHAR(64), made DATETIME, ratio DOUBLE, price DECIMAL(12,4),
  qty INT, note VARCHAR(64));
insert into t_form values(3000000001, '甲', '0000-00-00 00:00:00', 2.25, 12.5, -7, 'n1');
insert into t_form values(2, NULL, '2026-03-04 05:06:07', 0.1, 3, 8, NULL);
create table t_new(id INTEGER PRIMARY KEY, name VARCHAR(64), note VARCHAR(64));
)";

// Every element of class form gets the behavior under test. The forms differ in what they
// exercise: formats and not_bind, no field at all, a catalog statement, separate update and insert
// sets, after-bind hooks, the local configuration source, and an empty field name.
const char* kPage = R"(<html><head><style>.form { behavior: ~db-info; }</style></head><body>
<div class="form" id="f">
  <input id="name" type="text" field="name">
  <input id="made" type="text" field="made">
  <input id="ratio" type="text" field="ratio">
  <input id="price" type="text" field="price">
  <input id="qty" type="text" field="qty">
  <input id="kept" type="text" field="note" not_bind>
</div>
<div class="form" id="nofields"><input id="plain" type="text"></div>
<div class="form" id="goods"><input id="gname" type="text" field="GoodsName"></div>
<div class="form" id="edit">
  <input id="e_name" type="text" field="name">
  <input id="e_note" type="text" field="note" not_update>
  <input id="e_skip" type="text" field="qty" not_insert not_update>
</div>
<div class="form" id="hooks" style="-after-bind: qvtest_mark">
  <input id="h_name" type="text" field="name" style="-after-bind: qvtest_mark, no_such_hook">
  <input id="h_note" type="text" field="note" style="-after-bind: qvtest_mark">
</div>
<div class="form" id="cfg" db_src="Config"><input id="cfgval" type="text" field="value"></div>
<div class="form" id="emptyfield"><input type="text" field="name"><input type="text" field=""></div>
</body></html>)";

// Tests call the form's methods by name through Call, then check the controls, the statements the
// peer received and the stored rows. ClearRequests comes before a step whose traffic is checked,
// so that earlier statements do not count.
class DbInfoTest : public DbListTest {
 protected:
  void SetUp() override {
    DbListTest::SetUp();
    // The tables are created before the page is loaded and its behaviors attach.
    db_.Exec(kTables);
    Load(kPage);
  }
  std::string Text(const char* sel) { return qv::WideToUtf8(E(sel).get_value().to_string()); }
  std::string Attr(const char* sel, const wchar_t* name) {
    // The default separates a missing attribute from an empty one.
    return qv::WideToUtf8(E(sel).get_attribute(name, L"<none>"));
  }
  // Reads through the SQLite handle and not through the form's session, so a check adds no request
  // and is not affected by DropWhen. Error, no row and null each give a text of their own.
  std::string Scalar(const std::string& sql) {
    std::string out = "<no row>";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "<error>";
    if (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      // The text belongs to the statement, so it is copied before sqlite3_finalize frees it.
      out = t ? reinterpret_cast<const char*>(t) : "<null>";
    }
    sqlite3_finalize(st);
    return out;
  }
  // The map that update returns, with code 0 for success. Bind differs: it returns true, false or
  // an error map.
  static json::value Code(int code) {
    json::value m = json::value::make_map();
    m.set_item("code", json::value(code));
    return m;
  }
  static json::value Error(int code, const char* message) {
    json::value m = Code(code);
    m.set_item("error", json::value(message));
    return m;
  }

  SqliteMySqlFunctions fns_{db_};
};

TEST_F(DbInfoTest, BindShowsTheFirstRowInTheFormsFormats) {
  const json::value sql("select id, name, made, ratio, price, qty from t_form where id=?");
  // Set before the bind, to show that a field with not_bind keeps what the user typed.
  E("#kept").set_value(json::value(L"mine"));
  // The method name is matched without regard to case, and the second argument fills the "?".
  EXPECT_EQ(Call("#f", "BIND", {sql, json::value(3000000001LL)}), json::value(true));
  EXPECT_TRUE(handled_);
  EXPECT_EQ(Text("#name"), "甲");
  // The zero date is shown as a word and not as digits.
  EXPECT_EQ(Text("#made"), "无");
  // Doubles and decimals are padded to four places, so 2.25 becomes 2.2500; the integer quantity
  // below stays -7.
  EXPECT_EQ(Text("#ratio"), "2.2500");
  EXPECT_EQ(Text("#price"), "12.5000");
  EXPECT_EQ(Text("#qty"), "-7");
  EXPECT_EQ(Text("#kept"), "mine") << "not_bind";
  // The id comes from the first column of the row and must keep its full 64-bit value.
  EXPECT_EQ(Attr("#f", L"rec_id"), "3000000001");
  // SQL text has no data columns.
  for (unsigned i = 0; i < E("#f").attribute_count(); ++i)
    EXPECT_NE(E("#f").attribute_name(i).rfind(L"data-", 0), 0u) << qv::WideToUtf8(E("#f").attribute_name(i));

  // Nulls show empty; a statement without a row leaves everything as it was.
  EXPECT_EQ(Call("#f", "bind", {sql, json::value(2)}), json::value(true));
  // A null empties the control, so the name of the record bound before does not linger.
  EXPECT_EQ(Text("#name"), "");
  EXPECT_EQ(Text("#made"), "2026-03-04 05:06:07");
  // No record has id 99. The call still succeeds, and both the fields and rec_id keep the values
  // of record 2.
  EXPECT_EQ(Call("#f", "bind", {sql, json::value(99)}), json::value(true));
  EXPECT_EQ(Text("#made"), "2026-03-04 05:06:07");
  EXPECT_EQ(Attr("#f", L"rec_id"), "2");

  // A double as the first column leaves the id alone.
  EXPECT_EQ(Call("#f", "bind",
                 {json::value("select ratio, name, made, price, qty from t_form where id=3000000001")}),
            json::value(true));
  // If the first column were taken whatever its type, the id would now be 2.25.
  EXPECT_EQ(Attr("#f", L"rec_id"), "2");
}

TEST_F(DbInfoTest, BindFailuresAndCallsThatAreNotHandled) {
  ClearRequests();
  // No field element: nothing runs and the result stays undefined.
  json::value r = Call("#nofields", "bind", {json::value("select 1")});
  // The call counts as handled although nothing ran; only its undefined result tells it from a
  // bind that worked.
  EXPECT_TRUE(handled_);
  EXPECT_TRUE(r.is_undefined());
  EXPECT_TRUE(Sql().empty());
  // An empty statement gives false, while a call with no argument at all, further down, is not
  // handled.
  EXPECT_EQ(Call("#f", "bind", {json::value("")}), json::value(false));
  EXPECT_EQ(Call("#f", "bind", {json::value(5)}), json::value(false))
      << "a statement that is no text is empty";
  EXPECT_TRUE(Sql().empty());
  Call("#f", "bind");
  EXPECT_FALSE(handled_);
  Call("#f", "reload", {json::value("select 1")});
  EXPECT_FALSE(handled_);

  // A field the statement does not return fails the call; fields before it keep theirs.
  r = Call("#f", "bind", {json::value("select id, name from t_form where id=3000000001")});
  ASSERT_TRUE(r.is_map());
  // The statement returns only id and name, so the form fails at its second field, made; name was
  // already filled by then.
  EXPECT_EQ(r.get_item("code"), json::value(43)) << qv::WideToUtf8(r.to_string());
  EXPECT_EQ(r.get_item("error").to_utf8(), "Column 'made' not found");
  EXPECT_EQ(Text("#name"), "甲");
}

TEST_F(DbInfoTest, CatalogKeyTakesAFilterAtItsMarkerAndWritesItsDataColumns) {
  AddGoods(3);
  // Gives one record a number containing a quote, doubled here only for the SQL literal, and a
  // flag value that the data attribute can be checked against.
  db_.Exec("update g_goods_goodslist set GoodsNO='G''2', FlagID=4 where GoodsNO='G2'");
  db::SqlFilter f;
  // Takes the column, the name of the parameter and the value; the value reaches the statement as
  // a parameter.
  f.AddEquals("g.GoodsNO", "no", "G'2");
  ClearRequests();
  EXPECT_EQ(Call("#goods", "bind", {json::value("goods_mgr__all_goodslist_byclass"), f.ToValue()}),
            json::value(true));
  EXPECT_EQ(Text("#gname"), "货品2");
  // A catalog statement can declare data columns, which land on the form as data- attributes.
  // Plain SQL text, as in the first test, has none.
  EXPECT_EQ(Attr("#goods", L"data-FlagID"), "4");
  EXPECT_EQ(Attr("#goods", L"rec_id"), "2");
  ASSERT_EQ(Sql().size(), 1u);
  EXPECT_EQ(Sql()[0].find("G'2"), std::string::npos) << "the typed text is bound, never spliced";

  // Typed text at the marker is refused before anything is sent.
  ClearRequests();
  json::value r =
      Call("#goods", "bind",
           {json::value("goods_mgr__all_goodslist_byclass"), json::value(" and g.GoodsNO='x' or 1=1")});
  ASSERT_TRUE(r.is_map());
  // The marker takes a filter object; a plain string there ends in this error with no request
  // sent.
  EXPECT_EQ(r.get_item("code"), json::value(41));
  EXPECT_TRUE(Sql().empty());
}

TEST_F(DbInfoTest, UpdateAndInsertBindTheirOwnFieldSetsByName) {
  // A quote and a second statement inside the value: it must be stored character for character,
  // with the table still there afterwards.
  E("#e_name").set_value(json::value(L"乙'; drop table t_form; --"));
  E("#e_note").set_value(json::value(L"note"));
  // This field is excluded from both update and insert, so its value must not appear among the
  // parameters of either.
  E("#e_skip").set_value(json::value(L"5"));
  EXPECT_EQ(Call("#edit", "update", {json::value("update t_form set name=:name where id=?"), json::value(2)}),
            Code(0));
  EXPECT_EQ(Scalar("select name from t_form where id=2"), "乙'; drop table t_form; --");
  // not_update keeps note out of update; insert takes it.
  ASSERT_FALSE(Requests().empty());
  // Each entry reads "name=value". The form's field carries its name, while the value for "?" has
  // an empty one and so starts with "=".
  const std::vector<std::string> uses = Requests().back().UseTexts();
  ASSERT_EQ(uses.size(), 2u) << "the name and the id; not_update keeps note out";
  EXPECT_EQ(uses[0].rfind("name=", 0), 0u) << uses[0];
  EXPECT_EQ(uses[1].rfind("=", 0), 0u) << uses[1];

  // SQLite gives the next row the highest id plus one, here 3000000001, so the returned insert_id
  // is checked beyond the 32-bit range.
  db_.Exec("insert into t_new(id, name) values(3000000000, 'seed')");
  const json::value r =
      Call("#edit", "INSERT", {json::value("insert into t_new(name, note) values(:name, :note)")});
  ASSERT_TRUE(r.is_map());
  EXPECT_EQ(r.get_item("code"), json::value(0));
  EXPECT_EQ(r.get_item("insert_id"), json::value(3000000001LL));
  EXPECT_EQ(Scalar("select note from t_new where id=3000000001"), "note");
}

TEST_F(DbInfoTest, UpdateRefusesBeforeSendingAnything) {
  ClearRequests();
  const json::value sql("update t_form set name=:name where id=2");
  // One empty field name is enough to refuse the whole form, although its other field is valid.
  EXPECT_EQ(Call("#emptyfield", "update", {sql}), Error(3, "field not found"));
  EXPECT_EQ(Call("#emptyfield", "insert", {sql}), Error(3, "field not found"));
  EXPECT_EQ(Call("#edit", "update", {json::value("")}), Error(2, "sql undefined"));
  // A number is no statement text and is treated like an empty one.
  EXPECT_EQ(Call("#edit", "insert", {json::value(7)}), Error(2, "sql undefined"));
  EXPECT_TRUE(Sql().empty());
  Call("#edit", "update");
  // With no argument the call is reported as not handled, as it is for bind.
  EXPECT_FALSE(handled_);
}

TEST_F(DbInfoTest, ClearAllEmptiesTheBindSetOnly) {
  const json::value sql("select id, name, made, ratio, price, qty from t_form where id=3000000001");
  // Fills the fields first, or finding them empty afterwards would prove nothing.
  ASSERT_EQ(Call("#f", "bind", {sql}), json::value(true));
  E("#kept").set_value(json::value(L"mine"));
  ClearRequests();
  Call("#f", "clear_all", {json::value("ignored")});
  EXPECT_TRUE(handled_);
  for (const char* sel : {"#name", "#made", "#ratio", "#price", "#qty"}) EXPECT_EQ(Text(sel), "") << sel;
  EXPECT_EQ(Text("#kept"), "mine");
  // Only the controls are emptied; the form still carries the id of the record it was bound to.
  EXPECT_EQ(Attr("#f", L"rec_id"), "3000000001");
  EXPECT_TRUE(Sql().empty());
}

TEST_F(DbInfoTest, LostConnectionRepeatsReadsButNeverAChangeThatMayHaveRun) {
  const json::value select("select id, name, made, ratio, price, qty from t_form where id=3000000001");
  const json::value update("update t_form set name=:name where id=2");
  // Counts statements that start with the prefix, which shows whether a call was sent once or
  // repeated.
  auto count = [&](const std::string& prefix) {
    int n = 0;
    for (const auto& s : Sql()) n += s.rfind(prefix, 0) == 0;
    return n;
  };

  // A read dropped after it reached the peer binds once more.
  int drops = 1;
  // The counter is touched only by a matching statement: the first one sees 1 and is dropped, the
  // repeat sees 0 and passes. The lambda refers to a local variable, so it must be removed before
  // the test ends.
  DropWhen([&](const std::string& sql) { return sql.rfind("select id", 0) == 0 && drops-- > 0; });
  ClearRequests();
  EXPECT_EQ(Call("#f", "bind", {select}), json::value(true));
  EXPECT_EQ(Text("#name"), "甲");
  // The dropped statement and its repeat both reached the peer.
  EXPECT_EQ(count("select id"), 2);

  // A change that reached the peer is not sent again: its error stands.
  E("#e_name").set_value(json::value(L"changed"));
  // Armed again for the update; the predicate below replaces the one for reads.
  drops = 1;
  DropWhen([&](const std::string& sql) { return sql.rfind("update", 0) == 0 && drops-- > 0; });
  ClearRequests();
  json::value r = Call("#edit", "update", {update});
  ASSERT_TRUE(r.is_map());
  EXPECT_EQ(r.get_item("code"), json::value(23));
  // After the loss the client cannot know whether the change ran, and sending it again could apply
  // it twice.
  EXPECT_EQ(count("update"), 1);

  // The session is now dead: the next change fails before anything leaves the
  // client, so it is repeated once on the new connection.
  DropWhen(nullptr);
  // This step relies on the dead session left by the failed update, so nothing may use the
  // connection in between.
  ClearRequests();
  EXPECT_EQ(Call("#edit", "update", {update}), Code(0));
  // The first attempt never left the client, so the peer sees the update once although it was
  // tried twice.
  EXPECT_EQ(count("update"), 1);
  EXPECT_EQ(Scalar("select name from t_form where id=2"), "changed");
}

// Kept outside the test so that the registered function refers to nothing on the test's stack.
std::vector<std::string> g_marks;

TEST_F(DbInfoTest, AfterBindRunsForFieldsWithAValueAndThenForTheForm) {
  g_marks.clear();
  // Records each call as "id:field" and adds a note if no row came with it. The name must be
  // registered before the bind that looks it up.
  ASSERT_TRUE(RegisterNamedFunction("qvtest_mark", [](const element& he, const std::string& field,
                                                      void* row) {
    g_marks.push_back(qv::WideToUtf8(he.get_attribute(L"id", L"")) + ":" + field + (row ? "" : " (no row)"));
  }));
  // Row 2 has neither name nor note: null fields get no decorator call.
  EXPECT_EQ(
      Call("#hooks", "bind", {json::value("select id, name, note from t_form where id=?"), json::value(2)}),
      json::value(true));
  // Row 2 has only nulls for these fields, so just the form's own hook runs, with an empty field
  // name: "hooks:".
  EXPECT_EQ(g_marks, (std::vector<std::string>{"hooks:"}));
  g_marks.clear();
  EXPECT_EQ(Call("#hooks", "bind", {json::value("select id, name, note from t_form where id=3000000001")}),
            json::value(true));
  // Fields come first in page order and the form last. The unknown hook listed for h_name is
  // passed over without stopping the others or failing the bind.
  EXPECT_EQ(g_marks, (std::vector<std::string>{"h_name:name", "h_note:note", "hooks:"}));
}

TEST_F(DbInfoTest, ConfigFormsUseTheLocalFile) {
  // Declared first so that the directory still exists when the database inside it is closed at the
  // end.
  TempDir dir;
  OpenLocalConfigDb("sqlite3://db=" + (dir / "config.qvx").string());
  // Seeds the record through the same local session that the form is expected to use.
  LocalConfigSession() << "insert or replace into config(key, value) values('k1', 'v1')";
  ClearRequests();
  EXPECT_EQ(
      Call("#cfg", "bind", {json::value("select key, value from config where key=?"), json::value("k1")}),
      json::value(true));
  EXPECT_EQ(Text("#cfgval"), "v1");
  E("#cfgval").set_value(json::value(L"v2"));
  // The db_src attribute applies to update as well as bind, and the result has the same form as
  // for server records.
  EXPECT_EQ(Call("#cfg", "update", {json::value("update config set value=:value where key='k1'")}), Code(0));
  std::string value;
  LocalConfigSession() << "select value from config where key='k1'", soci::into(value);
  EXPECT_EQ(value, "v2");
  EXPECT_TRUE(Sql().empty()) << "nothing goes to the server";
  // The local session is shared by the process, so it is closed here and not left open for the
  // next test.
  CloseLocalConfigDb();
}

}  // namespace
}  // namespace qvtest
