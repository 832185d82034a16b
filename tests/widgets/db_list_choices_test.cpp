// Trees, dropdowns, selects and menus filled by the db-list, and the row cache they
// share over the peer.
#include <soci/soci.h>

#include <filesystem>

#include "app/framework/cool_window.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/type_codes.h"
#include "db/sql/sql_filter.h"
#include "db/support/md5.h"
#include "db_list_fixture.h"
#include "platform/base/textconv.h"
#include "widgets/layouts/cache_items.h"
#include "widgets/layouts/column_layout.h"

using htmlayout::CachedCell;
using htmlayout::CachedRow;
using htmlayout::db_list_behavior;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the db-list behavior through real markup. A test loads a page, calls bind methods on its
// elements by selector, then compares the resulting options with a compact string that Tree
// builds. The requests recorded since the last ClearRequests show which binds reached the server
// and which were answered from the row cache. That cache outlives a single element and a single
// page, so the counts depend on the order of the binds within a test. The last test needs neither
// page nor database and checks how one cached cell turns into text.
class DbListChoices : public DbListTest {
 protected:
  // The base call comes first because the alter statement needs g_goods_goodsclass in place. The
  // four shops fix what every later list shows: shop 5 is blocked and stays out, shop 7 leads
  // through its OrderPos of 5, and 3 and 12, both at 0, follow by ShopID.
  void SetUp() override {
    DbListTest::SetUp();
    db_.Exec(R"(
alter table g_goods_goodsclass add column OrderPos INT DEFAULT 0;
create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(255) DEFAULT '', ShopType INT DEFAULT 0,
  bBlockUp TINYINT DEFAULT 0, OrderPos INT DEFAULT 0);
insert into g_cfg_shoplist values(3, '淘宝店', 1, 0, 0), (5, '停用店', 1, 1, 9), (7, '京东店', 2, 0, 5),
  (12, '拼多多店', 3, 0, 0);
)");
  }

  // The option's own text, without its child options'.
  static std::wstring OwnText(const element& e) {
    // An element's text includes that of its descendants, so each child's text is cut out once.
    // For class 2 the text 鞋童鞋凉鞋 loses 童鞋凉鞋 and leaves 鞋. The first match is the one erased, so a
    // parent's name in the test data must not contain a child's whole text.
    std::wstring t = e.text();
    for (unsigned i = 0; i < e.children_count(); ++i) {
      const std::wstring sub = e.child(i).text();
      const auto at = t.find(sub);
      if (!sub.empty() && at != std::wstring::npos) t.erase(at, sub.size());
    }
    return t;
  }

  // "value:text" of each option under the element, children in brackets.
  static std::string Tree(const element& e) {
    // Recursion gives nested brackets, as in 2:鞋[9:童鞋[10:凉鞋]], and a missing value attribute
    // prints as a dash, which keeps it apart from an empty one.
    std::string out;
    for (unsigned i = 0; i < e.children_count(); ++i) {
      element c = e.child(i);
      // Other tags are skipped together with what they hold, so options inside an optgroup show up
      // only when Tree is called on the optgroup itself.
      if (c.tag() != L"option" && c.tag() != L"li") continue;
      if (!out.empty()) out += ' ';
      out += qv::WideToUtf8(c.get_attribute(L"value", L"-")) + ":" + qv::WideToUtf8(OwnText(c));
      const std::string sub = Tree(c);
      if (!sub.empty()) out += "[" + sub + "]";
    }
    return out;
  }
};

// A row is placed when it is read, under a parent already in the tree. Class 10 finds 9, since
// FatherID 2 sorts before 9. Class 5 names a parent 8 that does not exist and goes to the top, and
// 6, placed before it, is not moved under it afterwards.
TEST_F(DbListChoices, TreeNestsChildrenAndKeepsOrphansAtTheTop) {
  // By FatherID, 6 comes before its parent 5: 6 lands at the top level.
  db_.Exec(
      "insert into g_goods_goodsclass(ClassID, FatherID, ClassName, OrderPos) values"
      "(3, 1, '上衣', 1), (5, 8, '配件', 0), (6, 5, '帽子', 0), (9, 2, '童鞋', 0), (10, 9, '凉鞋', 0)");
  // Three ways to say where rows go: no bind_root puts them straight into the tree, the second
  // names its root by value and the third by id. The collapsed mark on the third root is what the
  // state checks further down depend on.
  Load(R"(<html><body>
<widget type="tree" id="t" style="behavior: ~db-list"></widget>
<widget type="tree" id="r" style="behavior: ~db-list" bind_root="option[value='0']">
  <option value="0">全部<option value="-1">未分类</option></option>
</widget>
<widget type="tree" id="c" style="behavior: ~db-list" bind_root="#croot"><option id="croot" collapsed value="0">全部</option></widget>
</body></html>)");
  EXPECT_EQ(Call("#t", "bind_tree", {json::value("goods_mgr__all_goodsclass")}), json::value(true));
  EXPECT_EQ(Tree(E("#t")), "1:服装[3:上衣] 2:鞋[9:童鞋[10:凉鞋]] 6:帽子 5:配件");
  EXPECT_TRUE(E("#t").find_first(L"option[value='2']").get_state(htmlayout::STATE_EXPANDED));

  EXPECT_EQ(Call("#r", "bind_tree", {json::value("goods_mgr__all_goodsclass")}), json::value(true));
  // Bound rows are appended below the root after the child the page wrote there, so -1 survives in
  // front of class 1.
  EXPECT_EQ(Tree(E("#r")), "0:全部[-1:未分类 1:服装[3:上衣] 2:鞋[9:童鞋[10:凉鞋]] 6:帽子 5:配件]");
  EXPECT_TRUE(E("#r").child(0).get_state(htmlayout::STATE_EXPANDED));

  EXPECT_EQ(Call("#c", "bind_tree", {json::value("goods_mgr__all_goodsclass")}), json::value(true));
  // Class 1 has a child and so can be open or closed; under a collapsed root it starts closed,
  // unlike the nodes of the first tree.
  element node = E("#c").find_first(L"option[value='1']");
  EXPECT_TRUE(node.get_state(htmlayout::STATE_COLLAPSED));
  EXPECT_FALSE(node.get_state(htmlayout::STATE_EXPANDED));

  // bind_tree adds to what is there; refresh reads the tree anew.
  EXPECT_EQ(Call("#t", "bind_tree", {json::value("goods_mgr__all_goodsclass")}), json::value(true));
  // Two matches for class 1 show that the second bind appended a whole further copy.
  EXPECT_EQ(E("#t").select_all(L"option[value='1']").size(), 2u);
  db_.Exec("delete from g_goods_goodsclass where ClassID in (5, 6)");
  Call("#t", "refresh");
  // One copy of each class is left, so refresh emptied the tree before filling it, and the two
  // deleted classes are gone.
  EXPECT_EQ(Tree(E("#t")), "1:服装[3:上衣] 2:鞋[9:童鞋[10:凉鞋]]");
}

TEST_F(DbListChoices, OptionListsKeepFixedRowsAndInsertAtPrerows) {
  Load(R"(<html><body>
<select id="s" style="behavior: ~db-list" fixedrows="1"><option value="0">全部</option><option value="99">旧</option></select>
<select id="p" style="behavior: ~db-list" prerows="1"><option value="0">全部</option></select>
<menu id="m" style="behavior: ~db-list"><li>旧</li></menu>
<select id="n" style="behavior: ~db-list" val_attr=""></select>
<select id="a" style="behavior: ~db-list" val_attr="shopid"></select>
<span id="cnt">?</span>
<select id="q" style="behavior: ~db-list" selected_count="#cnt"></select>
</body></html>)");
  const json::value key("common__get_shopname");
  EXPECT_EQ(Call("#s", "bind_list", {key}), json::value(true));
  // With fixedrows at 1 the first option stays and the old one with value 99 is replaced by the
  // shops.
  EXPECT_EQ(Tree(E("#s")), "0:全部 7:京东店 3:淘宝店 12:拼多多店");
  // prerows inserts from its index on, in order, without emptying; the attribute
  // is read on the receiving element, which for a plain list is the list itself.
  EXPECT_EQ(Call("#p", "bind_list", {key}), json::value(true));
  EXPECT_EQ(Tree(E("#p")), "7:京东店 3:淘宝店 12:拼多多店");
  // From here fixedrows decides what survives. The list is rebuilt with one option on each side of
  // the kept index: 0 stays in front, while -1 lies past the first row and is dropped before the
  // shops go in.
  E("#p").set_attribute(L"fixedrows", L"1");
  E("#p").clear_children();
  E("#p").append(element::create(*doc_, L"option", L"全部"));
  E("#p").child(0).set_attribute(L"value", L"0");
  E("#p").append(element::create(*doc_, L"option", L"末尾"));
  E("#p").child(1).set_attribute(L"value", L"-1");
  EXPECT_EQ(Call("#p", "bind_list", {key}), json::value(true));
  EXPECT_EQ(Tree(E("#p")), "0:全部 7:京东店 3:淘宝店 12:拼多多店");

  EXPECT_EQ(Call("#m", "bind_list", {key}), json::value(true));
  EXPECT_EQ(Tree(E("#m")), "7:京东店 3:淘宝店 12:拼多多店");
  // A menu receives li items where a select receives options, which is why Tree accepts both tags.
  EXPECT_EQ(E("#m").child(0).tag(), L"li");

  EXPECT_EQ(Call("#n", "bind_list", {key}), json::value(true));
  // An empty val_attr means the row's key is written to no value attribute at all; a named one, as
  // on the next list, carries the key under that name.
  EXPECT_FALSE(E("#n").child(0).has_attribute(L"value"));
  EXPECT_EQ(Call("#a", "bind_list", {key}), json::value(true));
  EXPECT_EQ(E("#a").child(0).get_attribute(L"shopid", L""), L"7");

  EXPECT_EQ(Call("#q", "bind_list", {key}), json::value(true));
  // The bind resets the selection count, keeps it on the list and writes it into the element that
  // selected_count selects. The span starts as a question mark, so a 0 there can only come from
  // the bind.
  EXPECT_EQ(E("#q").get_attribute(L"selected_count_value", L""), L"0");
  EXPECT_EQ(E("#cnt").text(), L"0");
}

TEST_F(DbListChoices, DropdownFillsItsPopupAndAdjustsTheValue) {
  Load(R"(<html><body>
<widget type="select-dropdown" id="keep" style="behavior: ~db-list" fixedrows="1"><caption/>
  <popup><option value="0">无</option></popup></widget>
<widget type="select-dropdown" id="first" style="behavior: ~db-list"><caption/><popup></popup></widget>
<widget type="select-dropdown" id="ed" editable style="behavior: ~db-list"><caption/><popup></popup></widget>
<widget type="select-dropdown" id="grp" style="behavior: ~db-list"><caption/>
  <popup><option value="x">外</option><optgroup id="og"></optgroup></popup></widget>
</body></html>)");
  const json::value key("common__get_shopname");
  EXPECT_EQ(Call("#keep", "bind_select", {key}), json::value(true));
  EXPECT_EQ(Tree(E("#keep popup")), "0:无 7:京东店 3:淘宝店 12:拼多多店");
  // Binding again replaces the options; the chosen shop stays chosen.
  E("#keep").set_value(json::value(12));
  EXPECT_EQ(Call("#keep", "bind_select", {key}), json::value(true));
  EXPECT_EQ(Tree(E("#keep popup")), "0:无 7:京东店 3:淘宝店 12:拼多多店");
  // The value is set before the second bind, which removes and recreates the option for 12. Value
  // and caption must both still point at that shop.
  EXPECT_EQ(E("#keep").get_value().to_string(), L"12");
  EXPECT_EQ(E("#keep caption").text(), L"拼多多店");

  EXPECT_EQ(Call("#first", "bind_select", {key}), json::value(true));
  // With nothing chosen before, the first option becomes the value, here shop 7.
  EXPECT_EQ(E("#first").get_value().to_string(), L"7");
  EXPECT_EQ(Call("#ed", "bind_select", {key}), json::value(true));
  // An editable dropdown holds text, so its value is the shop's name and not its id.
  EXPECT_EQ(E("#ed").get_value().to_string(), L"京东店");

  EXPECT_EQ(Call("#grp", "bind_select", {key}), json::value(true));
  // When the popup has an optgroup, the rows go into it and the options beside it are left alone.
  EXPECT_EQ(Tree(E("#og")), "7:京东店 3:淘宝店 12:拼多多店");
  EXPECT_EQ(E("#grp popup").child(0).text(), L"外") << "only the optgroup is refilled";
  // a filter with its own "全部" before the bound rows starts on it, not on a row read
  EXPECT_EQ(E("#grp").get_value().to_string(), L"x");
  EXPECT_EQ(E("#grp caption").text(), L"外");
  E("#grp").set_value(json::value(3));
  EXPECT_EQ(Call("#grp", "bind_select", {key}), json::value(true));
  // Shop 3 is one of the refilled rows, so a chosen value survives even when its option was
  // replaced, and the leading x does not take over again.
  EXPECT_EQ(E("#grp").get_value().to_string(), L"3");

  // refresh reads the rows again without touching the value.
  db_.Exec("update g_cfg_shoplist set bBlockUp = 1 where ShopID = 7");
  Call("#keep", "refresh");
  // Blocking shop 7 changes what the query returns, so its absence proves that the rows were read
  // again; the fixed option stays.
  EXPECT_EQ(Tree(E("#keep popup")), "0:无 3:淘宝店 12:拼多多店");
}

TEST_F(DbListChoices, RowCacheAnswersRepeatedBindsOfTheSameValues) {
  Load(R"(<html><body>
<select id="a" style="behavior: ~db-list" cache></select>
<select id="b" style="behavior: ~db-list" cache></select>
<select id="nc" style="behavior: ~db-list"></select>
</body></html>)");
  const json::value key("common__get_shopname");
  // Counts below are totals from this point, not per bind: 1, 1, 2, 3 and 4.
  ClearRequests();
  EXPECT_EQ(Call("#a", "bind_list", {key}), json::value(true));
  ASSERT_EQ(Sql().size(), 1u);
  EXPECT_EQ(Call("#b", "bind_list", {key}), json::value(true));
  EXPECT_EQ(Sql().size(), 1u) << "the second cached bind reads no rows";
  EXPECT_EQ(Tree(E("#b")), Tree(E("#a")));
  // The entry's name is rebuilt by hand from the built statement text, so this must change
  // together with the code that names entries. The buffer holds 32 hex digits and the terminator.
  const std::string name = "sql-" + [] {
    char out[33];
    const std::string sql = db::BuildStatementText("common__get_shopname", {}).sql;
    ComputeMd5Hex(out, sql.data(), sql.size());
    return std::string(out);
  }() + "0";
  // The cast yields null both for a missing entry and for one of another type, so this check
  // covers the two at once.
  ASSERT_NE(dynamic_cast<htmlayout::CACHE_DATA*>(GetTimedObject(name)), nullptr);

  // A bind without cache runs and drops the entry, so the next cached bind runs too.
  EXPECT_EQ(Call("#nc", "bind_list", {key}), json::value(true));
  EXPECT_EQ(Sql().size(), 2u);
  EXPECT_EQ(GetTimedObject(name), nullptr);
  EXPECT_EQ(Call("#a", "bind_list", {key}), json::value(true));
  EXPECT_EQ(Sql().size(), 3u);

  // The user change empties the row cache.
  ClearUserCaches();
  EXPECT_EQ(GetTimedObject(name), nullptr);
  EXPECT_EQ(Call("#b", "bind_list", {key}), json::value(true));
  // The user change left nothing to answer #b from, so this bind costs a fourth statement.
  EXPECT_EQ(Sql().size(), 4u);
}

TEST_F(DbListChoices, RowCacheTellsValuesAndFilterValuesApart) {
  db_.Exec(
      "insert into g_goods_goodsclass(ClassID, FatherID, ClassName) values(3, 1, '上衣'), (4, 2, '凉鞋')");
  Load(R"(<html><body><select id="a" style="behavior: ~db-list" cache></select></body></html>)");
  const json::value byFather(
      "select ClassID, ClassName from g_goods_goodsclass where FatherID = ? order by ClassID");
  ClearRequests();
  Call("#a", "bind_list", {byFather, json::value(1)});
  EXPECT_EQ(Tree(E("#a")), "3:上衣");
  Call("#a", "bind_list", {byFather, json::value(2)});
  EXPECT_EQ(Tree(E("#a")), "4:凉鞋");
  Call("#a", "bind_list", {byFather, json::value(2)});
  // Three binds but two statements: the value 1 and the first use of 2 are read, the repeated 2
  // comes from the cache.
  EXPECT_EQ(Sql().size(), 2u);

  // Two filters with the same text and different values: the statement text is the
  // same, the rows are not.
  const json::value filtered(
      "select ClassID, ClassName from g_goods_goodsclass where 1=1 $WHERE$ order by ClassID");
  // Both filters use the same column and parameter name, so the bound value is the one thing that
  // differs between them.
  auto filter = [](const char* name) {
    db::SqlFilter f;
    f.AddContains("ClassName", "kw", name);
    return f.ToValue();
  };
  Call("#a", "bind_list", {filtered, filter("上")});
  EXPECT_EQ(Tree(E("#a")), "3:上衣");
  Call("#a", "bind_list", {filtered, filter("凉")});
  EXPECT_EQ(Tree(E("#a")), "4:凉鞋");
  // Each filter value needed a read of its own, which adds two to the earlier two.
  EXPECT_EQ(Sql().size(), 4u);
}

TEST_F(DbListChoices, ErrorsKeepWhatIsThereAndALostConnectionIsRetriedOnce) {
  Load(R"(<html><body>
<widget type="tree" id="t" style="behavior: ~db-list"><option value="0">全部</option></widget>
<select id="s" style="behavior: ~db-list" cache></select>
</body></html>)");
  json::value r =
      Call("#t", "bind_tree", {json::value("select ClassID, FatherID, Nope from g_goods_goodsclass")});
  ASSERT_TRUE(r.is_map());
  EXPECT_FALSE(r.get_item("error").to_string().empty());
  // The failing statement must not have emptied the tree, so its own option is still there.
  EXPECT_EQ(Tree(E("#t")), "0:全部");

  const json::value key("common__get_shopname");
  // The counter is touched only by statements that match: the first sees 1 and is dropped, the
  // retry sees 0 and passes. The predicate holds a reference to this local, so it has to be
  // replaced before the test ends, as happens below.
  int drops = 1;
  DropWhen(
      [&](const std::string& sql) { return sql.find("g_cfg_shoplist") != std::string::npos && drops-- > 0; });
  EXPECT_EQ(Call("#s", "bind_list", {key}), json::value(true));
  EXPECT_EQ(Tree(E("#s")), "7:京东店 3:淘宝店 12:拼多多店") << "no rows twice";
  // One connection from the start and one opened for the retry.
  EXPECT_EQ(peer_->ConnectionCount(), 2u);

  // The successful bind above filled the cache of #s. Without this the next bind would be answered
  // from there and never meet the dropped connection.
  ClearUserCaches();
  // Now every matching statement is dropped, the retry included, so the error reaches the caller.
  DropWhen([](const std::string& sql) { return sql.find("g_cfg_shoplist") != std::string::npos; });
  r = Call("#s", "bind_list", {key});
  ASSERT_TRUE(r.is_map());
  EXPECT_TRUE(db::IsConnectionLost(r.get_item("code").get(0)));
  // The failed read leaves no entry behind that a later bind would take for the rows.
  DropWhen(nullptr);
  ClearRequests();
  EXPECT_EQ(Call("#s", "bind_list", {key}), json::value(true));
  // Exactly one statement shows that the rows were really read, not taken from an entry left by
  // the failure.
  EXPECT_EQ(Sql().size(), 1u);
  EXPECT_EQ(Tree(E("#s")), "7:京东店 3:淘宝店 12:拼多多店");
}

TEST_F(DbListChoices, ConfigListsReadTheLocalFileAndNeverReconnect) {
  // The random seed and the fixture's address go into the file name so that test processes running
  // side by side do not open the same file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("qv_choices_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                     std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".qvx");
  std::filesystem::remove(path);
  OpenLocalConfigDb("sqlite3://db=" + path.string());
  LocalConfigSession() << "insert or replace into config(key, value) values('k1', '本地')";
  Load(R"(<html><body>
<select id="c" style="behavior: ~db-list" db_src="config" cache></select>
<select id="s" style="behavior: ~db-list" cache></select>
</body></html>)");
  const json::value sql("select key, value from config where key like 'k%' order by key");
  ClearRequests();
  EXPECT_EQ(Call("#c", "bind_list", {sql}), json::value(true));
  EXPECT_EQ(Tree(E("#c")), "k1:本地");
  EXPECT_TRUE(Sql().empty()) << "nothing goes to the server";
  // The same text on the server is another entry: it runs there (and fails).
  json::value r = Call("#s", "bind_list", {sql});
  // #c has just cached rows for this very text. An error here proves that #s did not receive them,
  // so the source is part of what tells entries apart.
  EXPECT_TRUE(r.is_map());
  EXPECT_EQ(Sql().size(), 1u);

  // A failure on the local file is final: the server is not reconnected for it.
  const std::size_t connections = peer_->ConnectionCount();
  r = Call("#c", "bind_list", {json::value("select nope from config")});
  EXPECT_TRUE(r.is_map());
  // The count is compared with the one taken just before, so earlier connections do not matter.
  EXPECT_EQ(peer_->ConnectionCount(), connections);
  // Closing comes before removing because Windows refuses to delete a file that is still open.
  CloseLocalConfigDb();
  std::filesystem::remove(path);
}

TEST_F(DbListChoices, PagesBindTheirChoicesThemselvesAndShareTheCachedRows) {
  db_.Exec("insert into g_goods_goodsclass(ClassID, FatherID, ClassName) values(3, 1, '上衣')");
  const char* page = R"(<html><body>
<widget type="select-dropdown" id="shop" auto_bind="common__get_shopname" cache><caption/><popup></popup></widget>
<widget type="tree" id="cls" auto_bind="goods_mgr__all_goodsclass" bind_root="option[value='0']">
  <option value="0">全部</option></widget>
<widget type="select" id="nokey" auto_bind="select ShopID, ShopName from g_cfg_shoplist"></widget>
</body></html>)";
  ClearRequests();
  std::string firstShops;
  for (int pass = 0; pass < 2; ++pass) {
    Load(page);
    // The event is sent by hand after each load, since it is what makes elements with auto_bind
    // fill themselves.
    doc_->root().send_event(htmlayout::ComponentAttachedEvent);
    EXPECT_EQ(Tree(E("#cls")), "0:全部[1:服装[3:上衣] 2:鞋]");
    if (pass == 0) firstShops = Tree(E("#shop popup"));
    // In the first pass this compares the list with itself; in the second it holds the cached rows
    // against those read from the server.
    EXPECT_EQ(Tree(E("#shop popup")), firstShops);
    EXPECT_EQ(E("#shop").get_value().to_string(), L"7");
    EXPECT_EQ(E("#nokey").children_count(), 0u) << "only catalogue keys bind themselves";
  }
  EXPECT_EQ(firstShops, "7:京东店 3:淘宝店 12:拼多多店");
  // Two class trees (no cache), one shop read.
  const auto sql = Sql();
  // The class tree has no cache attribute and is read on both passes, the shops once, and the
  // element with a raw statement sends nothing: 2 + 1 = 3.
  ASSERT_EQ(sql.size(), 3u);
  EXPECT_EQ(std::count(sql.begin(), sql.end(), GetCatalogSql("common__get_shopname")), 1);
}

TEST(DbListRowText, CellsAsText) {
  auto cell = [](int type, auto v) {
    CachedCell c;
    c.column = "c";
    c.type = type;
    c.value = v;
    return CachedRow{c};
  };
  // A tm counts years from 1900 and months from 0, so 126 and 2 give March 2026.
  std::tm date{};
  date.tm_year = 126;
  date.tm_mon = 2;
  date.tm_mday = 4;
  date.tm_hour = 5;
  // Year -1900, month -1 and day 0 stand for the date 0000-00-00, which is shown as 无 and not as
  // digits.
  std::tm zero{};
  zero.tm_year = -1900;
  zero.tm_mon = -1;
  CachedCell null;
  null.type = db::dt_integer;
  null.null = true;
  // The large numbers guard against detours through other types: 9007199254740993 is 2^53 + 1,
  // which a double cannot hold, and 18446744073709551615 would turn into -1 as a signed value. A
  // double is rounded to one decimal, while a decimal keeps its trailing zero.
  const struct {
    CachedRow row;
    const wchar_t* text;
  } cases[] = {
      {cell(db::dt_string, std::wstring(L"上衣")), L"上衣"},
      {cell(db::dt_date, date), L"2026-03-04 05:00:00"},
      {cell(db::dt_date, zero), L"无"},
      {cell(db::dt_double, 2.26), L"2.3"},
      {cell(db::dt_decimal, decimal::Parse("12.50")), L"12.50"},
      {cell(db::dt_integer, -7LL), L"-7"},
      {cell(db::dt_long_long, 9007199254740993LL), L"9007199254740993"},
      {cell(db::dt_unsigned_long_long, 18446744073709551615ULL), L"18446744073709551615"},
      {CachedRow{null}, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(db_list_behavior::RowValueText(c.row, 0), c.text);
  // The row has one cell, so index 3 lies past its end and must give empty text without reading
  // there.
  EXPECT_EQ(db_list_behavior::RowValueText(cases[0].row, 3), L"") << "a column the row lacks";
}

}  // namespace
}  // namespace qvtest
