// Check drop-downs and search drop-downs on pages styled by the archive's shared
// sheets, filled over the dti test peer and driven by simulated clicks and typing.
#include <soci/soci.h>

#include "app/elements/element_helpers.h"
#include "page_fixture.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// The last option of the first list has no value, so it can be ticked without adding an id. The
// second list starts with 7 ticked by the markup and is the only one with unselect_all. Each
// lp_key is the config key its ticks are stored under.
const char* kShops = R"(
<widget type="select-dropdown" class="dd_checks" id="shops" lp_key="f_shops"><caption></caption>
  <popup><widget type="select" multiple="checks"><option value="1">淘宝</option><option value="2">京东</option>
  <option value="3">拼多多</option><option>无编号</option></widget></popup></widget>
<widget type="select-dropdown" class="dd_checks" id="clearable" lp_key="f_clear" unselect_all><caption></caption>
  <popup><widget type="select" multiple="checks"><option value="7" selected>七</option><option value="8">八</option>
  </widget></popup></widget>)";

class CheckListTest : public ArchivePageTest {
 protected:
  std::wstring Caption(const wchar_t* id) { return W((std::wstring(id) + L" caption").c_str()).text(); }
  std::string Stored(const std::string& key) {
    std::string k = key, v;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
    return LocalConfigSession().got_data() && ind == soci::i_ok ? v : "<none>";
  }
  element Option(const wchar_t* list, const wchar_t* value) {
    return W((std::wstring(list) + L" option[value=\"" + value + L"\"]").c_str());
  }
};

TEST_F(CheckListTest, SetValueTicksExactlyTheNamedIdsAndGetReadsThemBack) {
  LoadPage(kShops);
  json::value map = json::value::make_map();
  map.set_item(json::value(L"a"), json::value(1));
  // The results come in the order of the options, not of the input: "3, 1" gives [1,3]. Ids are
  // compared as numbers, so "02" ticks 2. A text is taken whole or not at all: "1,abc" ticks
  // nothing, not even 1.
  struct Case {
    const char* name;
    json::value set;
    std::wstring value, text, caption;
  } cases[] = {
      {"ids", json::value::parse_json("[1,3]"), L"[1,3]", L"1,3", L"淘宝,拼多多"},
      {"id texts", json::value::parse_json("[\"3\",\"02\"]"), L"[2,3]", L"2,3", L"京东,拼多多"},
      {"one id", json::value(2), L"[2]", L"2", L"京东"},
      {"text of ids", json::value(L"3, 1"), L"[1,3]", L"1,3", L"淘宝,拼多多"},
      {"empty array", json::value::parse_json("[]"), L"[]", L"", L""},
      {"0", json::value(0), L"[]", L"", L""},
      {"-1", json::value(-1), L"[]", L"", L""},
      {"empty text", json::value(L""), L"[]", L"", L""},
      {"unknown id", json::value::parse_json("[9]"), L"[]", L"", L""},
      {"null", json::value::null(), L"[]", L"", L""},
      {"map", map, L"[]", L"", L""},
      {"text that is no id list", json::value(L"1,abc"), L"[]", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    W(L"#shops").set_value(json::value::parse_json("[1,2]"));  // what the case must replace
    W(L"#shops").set_value(c.set);
    EXPECT_EQ(W(L"#shops").get_value().to_string(json::CVT_JSON_LITERAL), c.value);
    EXPECT_EQ(ElementValueText(W(L"#shops"), L""), c.text);
    EXPECT_EQ(Caption(L"#shops"), c.caption);
    // The ticks on the options themselves have to agree with the value, so that an empty list is
    // not just a value reset over options still checked.
    EXPECT_EQ(W(L"#shops").find_first(L"option:checked") ? 1 : 0, c.value == L"[]" ? 0 : 1);
  }
  EXPECT_EQ(sink_.seen.size(), 0u) << "values set by code raise no change";
}

TEST_F(CheckListTest, ATickByClickRaisesOneChangeAndIsRemembered) {
  LoadPage(kShops);
  EXPECT_EQ(Caption(L"#clearable"), L"七") << "the caption shows the page's own ticks at once";
  ASSERT_TRUE(in::Click(W(L"#shops")));
  ASSERT_TRUE(W(L"#shops popup").get_state(htmlayout::STATE_POPUP));
  // The popup has to be open before an option is clicked, hence the fatal checks on the steps
  // above.
  ASSERT_TRUE(in::Click(Option(L"#shops", L"2")));
  EXPECT_EQ(sink_.Count(htmlayout::SELECT_SELECTION_CHANGED), 1);
  ASSERT_FALSE(sink_.seen.empty());
  EXPECT_EQ(sink_.seen.back().target, W(L"#shops")) << "the change comes from the check list";
  EXPECT_EQ(Caption(L"#shops"), L"京东");
  EXPECT_TRUE(W(L"#shops popup").get_state(htmlayout::STATE_POPUP)) << "ticking keeps the list open";
  // The ticks are stored by the click itself, while the popup is still open.
  EXPECT_EQ(Stored("f_shops"), "2");

  // An option without a value shows in the caption but gives no value.
  sink_.seen.clear();
  // This option is found by its position because it has no value to select it by.
  ASSERT_TRUE(in::Click(W(L"#shops option:last-child")));
  EXPECT_EQ(sink_.Count(htmlayout::SELECT_SELECTION_CHANGED), 1);
  EXPECT_EQ(W(L"#shops").get_value().to_string(json::CVT_JSON_LITERAL), L"[2]");
  EXPECT_EQ(Caption(L"#shops"), L"京东,无编号");

  // Unticking is a change as well.
  sink_.seen.clear();
  ASSERT_TRUE(in::Click(Option(L"#shops", L"2")));
  EXPECT_EQ(sink_.Count(htmlayout::SELECT_SELECTION_CHANGED), 1);
  EXPECT_EQ(Caption(L"#shops"), L"无编号");
  EXPECT_EQ(W(L"#shops").get_value().to_string(json::CVT_JSON_LITERAL), L"[]");
}

TEST_F(CheckListTest, UnselectAllAsMethodAndAsThePopupChoice) {
  LoadPage(kShops);
  W(L"#shops").set_value(json::value::parse_json("[1,2,3]"));
  json::value r;
  EXPECT_TRUE(W(L"#shops").xcall("unselectall", {}, &r));
  EXPECT_EQ(W(L"#shops").get_value().to_string(json::CVT_JSON_LITERAL), L"[]");
  EXPECT_EQ(Caption(L"#shops"), L"");
  EXPECT_EQ(W(L"#shops [dd_unselect_all]"), element()) << "only lists with unselect_all offer the choice";

  // The clear-all choice of the popup: one change when something was ticked, none after.
  ASSERT_TRUE(in::Click(W(L"#clearable")));
  // The choice is not in the page's markup; it is looked up after the click that opens the popup.
  element clear = W(L"#clearable [dd_unselect_all]");
  ASSERT_TRUE(clear);
  ASSERT_TRUE(in::Click(clear));
  // The sink has not been cleared since the page was loaded, so the count of 1 also shows that
  // neither set_value nor the unselectall call on the other list raised a change.
  EXPECT_EQ(sink_.Count(htmlayout::SELECT_SELECTION_CHANGED), 1);
  EXPECT_EQ(W(L"#clearable").get_value().to_string(json::CVT_JSON_LITERAL), L"[]");
  EXPECT_EQ(Caption(L"#clearable"), L"");
  EXPECT_EQ(Stored("f_clear"), "");
  ASSERT_TRUE(in::Click(W(L"#clearable")));
  // Cleared after the list is opened, so that only the second clear-all, with nothing ticked, is
  // counted.
  sink_.seen.clear();
  ASSERT_TRUE(in::Click(W(L"#clearable [dd_unselect_all]")));
  EXPECT_EQ(sink_.Count(htmlayout::SELECT_SELECTION_CHANGED), 0);
}

TEST_F(CheckListTest, AutoBindRowsFollowTheListedOptionsAndARestoreRebuildsTheCaption) {
  db_.Exec(
      "create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(255));"
      "insert into g_cfg_shoplist values(11, '天猫店'), (12, '抖音店');");
  // The remembered ticks must be in place before the page is loaded, as loading is what restores
  // them. They name the bound row 12 and the listed option -1, in another order than the list
  // shows them.
  LocalConfigSession() << "insert into config(key, value) values('f_bound', '12,-1')";
  const char* page = R"(
<widget type="select-dropdown" class="dd_checks" id="bound" lp_key="f_bound" auto_bind="common__get_shopname_noblockup">
  <caption></caption><popup><widget type="select" multiple="checks"><option value="-1">未知店铺</option></widget></popup></widget>)";
  LoadPage(page);
  std::wstring options;
  for (const element& o : W(L"#bound").select_all(L"option")) options += o.get_attribute(L"value", L"") + L"=" + o.text() + L" ";
  // The option from the markup stays in front, and the rows of the shop table follow it.
  EXPECT_EQ(options, L"-1=未知店铺 11=天猫店 12=抖音店 ");
  // The remembered ticks name a bound row too: they come back once the rows are there.
  EXPECT_EQ(W(L"#bound").get_value().to_string(json::CVT_JSON_LITERAL), L"[-1,12]");
  EXPECT_EQ(Caption(L"#bound"), L"未知店铺,抖音店");

  in::Click(W(L"#bound"));
  in::Click(Option(L"#bound", L"11"));
  // The stored text follows the order of the options, so the new 11 goes between -1 and 12.
  EXPECT_EQ(Stored("f_bound"), "-1,11,12");
  EXPECT_EQ(Caption(L"#bound"), L"未知店铺,天猫店,抖音店");

  // A second bind keeps the listed option and replaces the rows.
  db_.Exec("insert into g_cfg_shoplist values(13, '快手店')");
  // The table has changed since the page was loaded, so the refresh has to query again. The result
  // shows 13 added once and no row listed twice.
  W(L"#bound").xcall("refresh", {});
  options.clear();
  for (const element& o : W(L"#bound").select_all(L"option")) options += o.get_attribute(L"value", L"") + L" ";
  EXPECT_EQ(options, L"-1 11 12 13 ");
  EXPECT_EQ(Caption(L"#bound"), L"未知店铺,天猫店,抖音店") << "a refresh keeps the ticks";
}

TEST_F(CheckListTest, LocalPersistRestoreRebuildsTheCaptionOfTheListedOptions) {
  // Stored as 3,1 but given back as [1,3], with the caption in the order of the options too.
  LocalConfigSession() << "insert into config(key, value) values('f_shops', '3,1')";
  LoadPage(kShops);
  EXPECT_EQ(W(L"#shops").get_value().to_string(json::CVT_JSON_LITERAL), L"[1,3]");
  EXPECT_EQ(Caption(L"#shops"), L"淘宝,拼多多");
}

// ---- dd-search ----

TEST_F(CheckListTest, SearchDropDownNarrowsWhileTypingAndTakesTheChosenValue) {
  // The names differ in case and in where "zh" stands: user 4 has it at the end, and user 2 does
  // not have it at all.
  db_.Exec(
      "create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255));"
      "insert into g_sys_userlist values(1, 'Zhang San'), (2, '李四'), (3, 'zhao liu'), (4, '王小Zh');");
  LoadPage(R"(<widget type="select-dropdown" class="dd_search" id="user_id" auto_bind="common__get_userlist_alluser">
<caption></caption><popup></popup></widget>)");
  element dd = W(L"#user_id");
  ASSERT_EQ(dd.select_all(L"option").size(), 4u);
  // Visibility is what is tested, so options filtered out and options in a closed popup are both
  // left out; an empty result can mean either.
  auto shown = [&] {
    std::wstring out;
    for (const element& o : dd.select_all(L"option"))
      if (o.is_visible()) out += o.get_attribute(L"value", L"") + L" ";
    return out;
  };
  ASSERT_TRUE(in::TypeText(dd, L"zH"));
  EXPECT_TRUE(dd.find_first(L"popup").get_state(htmlayout::STATE_POPUP)) << "typing opens the list";
  // The match ignores case and may be anywhere in the name, so "zH" keeps 1, 3 and 4. The next
  // letter makes it "zHa", which 王小Zh does not contain.
  EXPECT_EQ(shown(), L"1 3 4 ");
  ASSERT_TRUE(in::TypeText(dd, L"a"));
  EXPECT_EQ(shown(), L"1 3 ");
  EXPECT_TRUE(dd.get_value().is_undefined()) << "typed text chose nothing";

  ASSERT_TRUE(in::Click(dd.find_first(L"option[value=\"3\"]")));
  // The value is a list whose first item is the chosen id.
  EXPECT_EQ(dd.get_value().get(0), 3);
  EXPECT_EQ(dd.find_first(L"caption").text(), L"zhao liu");
  EXPECT_EQ(shown(), L"") << "the list is closed";
  in::Click(dd);
  EXPECT_EQ(shown(), L"1 2 3 4 ") << "it opens again with every option";

  // Typing after a choice starts a new search and drops the old choice.
  in::Click(dd);
  ASSERT_TRUE(in::TypeText(dd, L"李"));
  EXPECT_TRUE(dd.get_value().is_undefined());
  EXPECT_EQ(shown(), L"");  // "zhao liu李" matches nothing
  // This replaces the whole text instead of adding to it, so the search is for 李 alone and finds
  // user 2.
  ASSERT_TRUE(in::SetEditValue(dd, L"李"));
  EXPECT_EQ(shown(), L"2 ");
}

}  // namespace
}  // namespace qvtest
