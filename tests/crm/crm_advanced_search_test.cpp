// The condition builder: default rows, a one-off search handed back as a bound filter
// and remembered on the workstation, a new group stored with its rows, the refusals,
// and a group whose rows cannot be read.
#include <deque>
#include <string>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/customer_condition.h"
#include "support/test_paths.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

class CrmAdvancedSearchTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    OpenLocalConfigDb("sqlite3://db=\"" + (dir / "config.qvx").string() + "\"");
    // Rows with TreeFlag 0 are groups, those with 1 labels, and a name is unique only within its
    // kind. Group 10 has no rows yet; the data of group 12 can't be read.
    db_.Exec(R"(
      create table g_cfg_customerclass(ClassID INTEGER PRIMARY KEY, ClassName VARCHAR(255), data TEXT,
        statement TEXT, TreeFlag INT DEFAULT 0, UNIQUE(TreeFlag, ClassName));
      insert into g_cfg_customerclass values (10, '老客户', '', '', 0), (12, '坏分组', '{broken', '', 0);
    )");
    // Each prompt takes the next text from `answers`. With none left the prompt ends with 2 and
    // hands back no text, so a prompt the test didn't plan for acts as a cancelled one.
    standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
      auto* p = static_cast<json::value*>(param);
      if (answers.empty()) return standIns.SetResult("FeedBackWindow", 2);
      standIns.SetResult("FeedBackWindow", 1);
      p->set_item("feedback", json::value(answers.front()));
      answers.pop_front();
    });
  }
  void TearDown() override {
    CloseLocalConfigDb();
    SettingsTest::TearDown();
  }
  // Lists the rows by the button that adds them: "btn_add_" has 8 characters, so "btn_add_regtime"
  // becomes "regtime;". Every row must carry such a source_btn, since substr throws on a text
  // shorter than 8. A condition made of two rows is listed twice.
  static std::wstring Kinds(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& tr : Find(w, L"#search_list").select_all(L"tr"))
      out += tr.get_attribute(L"source_btn", L"").substr(8) + L";";
    return out;
  }
  // Relies on a new row being added at the end of the list. On an empty list it returns an empty
  // element.
  static element LastRow(htmlayout::CCoolWindow* w) {
    element last;
    for (const element& tr : Find(w, L"#search_list").select_all(L"tr")) last = tr;
    return last;
  }
  // The condition is the comparison: 1 gives ">=", 0 gives "=" and -1 gives "<=". The value goes
  // in as text, so a test can also enter something that is no number.
  static void AddAge(htmlayout::CCoolWindow* w, int condition, const wchar_t* value) {
    in::Click(Find(w, L"#btn_add_age"));
    element row = LastRow(w);
    in::ChooseOption(row.find_first(L"[key='condition']"), json::value(condition));
    row.find_first(L"input[key='value']").set_value_text(value);
  }
  // The rows the last one-off search left in the local config, as stored text; empty when the key
  // is missing. The comma expression assigns the cell and then makes the callback return false.
  std::wstring Remembered() {
    std::wstring v;
    ForEachRow("select value from config where key='CrmLastAdvancedSearch'", LocalConfigSession(),
               [&](const soci::row& r) { return v = qv::Utf8ToWide(db::CellText(r, 0)), false; });
    return v;
  }

  TempDir dir;
  // Replies for the name prompt, taken from the front. Tests replace the whole queue, so no reply
  // is left over from an earlier step.
  std::deque<std::wstring> answers;
};

TEST_F(CrmAdvancedSearchTest, OneOffSearchHandsBackABoundFilterAndIsRemembered) {
  json::value params = json::value::make_map();
  // Type 1 is the one-off search: it stores no group and hands its filter back in `params` under
  // "sql".
  params.set_item("type", json::value(1));
  const int result = Run("CrmAdvancedSearchWindow", &params, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // A first search starts from the two date ranges, set to now.
    EXPECT_EQ(Kinds(w), L"last_tradetime;last_tradetime;regtime;regtime;");
    EXPECT_EQ(GetCtrlText(w, "#search_list #start_date"), GetTodayText());
    // Deleting a two-row condition takes both rows; one of two equal rows goes alone.
    in::Click(Find(w, L"#search_list tr[source_btn='btn_add_last_tradetime'] button[action='del']"));
    // Two age rows now follow the registration range. "O'Neil" is no number, so the whole save is
    // refused, though the row with 18 is good.
    AddAge(w, 1, L"18");
    AddAge(w, -1, L"O'Neil");
    boxes_.ExpectMessageBox(win::IDOK).Text(CrmUtils::kInvalidNumberText);
    in::Click(Find(w, L"#btn_save"));
    // Removes only the wrong row. The age row above it has the same source_btn and must stay,
    // which the next check shows.
    in::Click(LastRow(w).find_first(L"button[action='del']"));
    EXPECT_EQ(Kinds(w), L"regtime;regtime;age;");
    in::Click(Find(w, L"#btn_save"));
  });
  ASSERT_EQ(result, 1);
  db::SqlFilter filter = db::SqlFilter::FromValue(db::SqlValue(params.get_item("sql")));
  // Parameter names follow the conditions, not the rows: the registration range is condition 0 and
  // binds its two ends as c0a and c0b, and the age is condition 1. The typed 18 is not in the
  // text.
  EXPECT_EQ(filter.text(), " and cc.RegTime between :c0a and :c0b and cc.age>=:c1");
  const std::vector<json::value> rows = CrmUtils::ReadAdvancedSearchData(Remembered());
  // The window showed three rows, but the two of the registration range are remembered as one
  // entry, so the age is entry 1.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].get_item("value").get(L""), L"18");

  // The next search starts from the remembered rows.
  json::value again = json::value::make_map();
  // A fresh map, so the rows can only come from the workstation's memory and not from the first
  // call's parameters.
  again.set_item("type", json::value(1));
  Run("CrmAdvancedSearchWindow", &again, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Kinds(w), L"regtime;regtime;age;");
    EXPECT_EQ(LastRow(w).find_first(L"input[key='value']").get_value().to_string(), L"18");
    in::Click(Find(w, L"#btn_clear"));
    // Once cleared, the builder refuses to search: an empty list is not taken as "everyone".
    boxes_.ExpectMessageBox(win::IDOK).Text(L"条件为空!");
    in::Click(Find(w, L"#btn_save"));
  });
}

// An added row offers the server's choices: labels, shops to tick, and goods classes
// with a sub-class under its father. The chosen ids are the bound values, and the next
// search's rows come back with the same choices.
TEST_F(CrmAdvancedSearchTest, ChoiceRowsOfferTheirRowsAndComeBackChosen) {
  // A label is a g_cfg_customerclass row with TreeFlag 1. Goods class 9 names 5 as its father, and
  // 5 has father 0, which puts it at the top level.
  db_.Exec(R"(
    insert into g_cfg_customerclass values (7, 'VIP', '', '', 1);
    create table g_goods_goodsclass(ClassID INTEGER PRIMARY KEY, FatherID INT, ClassName VARCHAR(255), OrderPos INT);
    insert into g_goods_goodsclass values (9, 5, '茶杯', 0), (5, 0, '茶具', 0);
    insert into g_cfg_shoplist(ShopID, ShopName) values (1, '旗舰店'), (2, '分销店'), (3, '折扣店');
  )");
  json::value params = json::value::make_map();
  params.set_item("type", json::value(1));
  const int result = Run("CrmAdvancedSearchWindow", &params, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    in::Click(Find(w, L"#btn_clear"));
    in::Click(Find(w, L"#btn_add_customer_flag"));
    in::Click(Find(w, L"#btn_add_buy_goods_type"));
    // Both lists are looked up through the row that owns them, since the two rows use the same
    // kind of element.
    const element label = Find(w, L"#search_list tr[source_btn='btn_add_customer_flag'] widget");
    const element classes = Find(w, L"#search_list tr[source_btn='btn_add_buy_goods_type'] widget");
    ASSERT_TRUE(label.find_first(L"option[value='7']"));
    const element cup = classes.find_first(L"option[value='9']");
    ASSERT_TRUE(cup);
    // The option of class 9 must lie inside that of its father 5, not beside it.
    EXPECT_EQ(cup.parent().get_attribute(L"value", L""), L"5");
    EXPECT_TRUE(classes.find_first(L"option[value='0']")) << "无 stays";
    ASSERT_TRUE(in::ChooseOption(label, json::value(7)));
    ASSERT_TRUE(in::ChooseOption(classes, json::value(9)));
    // Several shops in one condition, ticked as a user does.
    in::Click(Find(w, L"#btn_add_shop_list"));
    const element shops = Find(w, L"#search_list #shop_list");
    ASSERT_TRUE(in::Click(shops));
    // Ticked as 3, then 1, while the filter and the caption expected below have shop 1 first: the
    // order of ticking must not show.
    for (const wchar_t* id : {L"3", L"1"})
      ASSERT_TRUE(in::Click(shops.find_first((std::wstring(L"option[value='") + id + L"']").c_str())));
    qvview::Pump();
    in::Click(Find(w, L"#btn_save"));
  });
  ASSERT_EQ(result, 1);
  const db::SqlFilter filter = db::SqlFilter::FromValue(db::SqlValue(params.get_item("sql")));
  // Shop ids stand in the text as a plain list, while the label and the goods class are bound.
  // That is why three conditions give only two values.
  EXPECT_EQ(filter.text(), " and cc.ClassID=:c0 and gg.ClassID=:c1 and tt.ShopID in (1,3)");
  ASSERT_EQ(filter.values().size(), 2u);
  EXPECT_EQ(filter.values()[0].second.AsInt(), 7);
  EXPECT_EQ(filter.values()[1].second.AsInt(), 9);

  json::value again = json::value::make_map();
  again.set_item("type", json::value(1));
  Run("CrmAdvancedSearchWindow", &again, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // The choices must be selected again in freshly loaded lists, and the shop caption must show
    // names although the condition holds ids.
    EXPECT_EQ(ElementValueInt(Find(w, L"#search_list tr[source_btn='btn_add_customer_flag'] widget"), 0), 7);
    EXPECT_EQ(ElementValueInt(Find(w, L"#search_list tr[source_btn='btn_add_buy_goods_type'] widget"), 0), 9);
    EXPECT_EQ(GetCtrlText(w, "#search_list #shop_list > caption"), L"旗舰店,折扣店");
  });
}

TEST_F(CrmAdvancedSearchTest, NewGroupStoresItsRowsAndRefusesATakenName) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(3));
  // One reply for each of the three saves below: a taken name, a blank one, and a free one with
  // quotes in it. The window stays open after the first two.
  answers = {L"老客户", L"  ", L"浙江 'VIP'"};
  const int result = Run("CrmAdvancedSearchWindow", &params, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    in::Click(Find(w, L"#btn_clear"));
    AddAge(w, 0, L"30");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该分组名已存在!");
    in::Click(Find(w, L"#btn_save"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"分组名不能为空!");
    in::Click(Find(w, L"#btn_save"));
    in::Click(Find(w, L"#btn_save"));
  });
  ASSERT_EQ(result, 1);
  // The quotes are doubled only for the SQL literal; the stored name has single ones. `statement`
  // holds the condition with its value written in, '30'.
  EXPECT_EQ(Query("select statement from g_cfg_customerclass where ClassName='浙江 ''VIP'''"),
            " and cc.age='30' ");
  // The same rows read from `data` give a filter with a bound value, so both columns of the new
  // group must describe the same condition.
  db::SqlFilter f;
  ASSERT_TRUE(CrmUtils::GroupFilterFromData(
      qv::Utf8ToWide(Query("select data from g_cfg_customerclass where ClassName='浙江 ''VIP'''")), f));
  EXPECT_EQ(f.text(), " and cc.age=:c0");
}

// A group edit: a group without rows opens empty; a rename to its own name does nothing,
// a taken name is refused, another name is stored at once; the save stores the rows.
TEST_F(CrmAdvancedSearchTest, AGroupEditRenamesAndStoresItsRows) {
  json::value params = json::value::make_map();
  // Type 2 edits an existing group, which ClassID names.
  params.set_item("type", json::value(2));
  params.set_item("ClassID", json::value(10));
  const int result = Run("CrmAdvancedSearchWindow", &params, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Kinds(w), L"");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"保存");
    // The group's own name isn't a conflict with itself: no box is expected and nothing changes.
    answers = {L"老客户"};
    in::Click(Find(w, L"#btn_modify_classname"));
    // This name belongs to group 12, which is of the same kind. The text of the box differs from
    // the one shown for a new group.
    answers = {L"坏分组"};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"分组名已存在!");
    in::Click(Find(w, L"#btn_modify_classname"));
    answers = {L"  "};
    boxes_.ExpectMessageBox(win::IDOK).Text(L"分组名不能为空!");
    in::Click(Find(w, L"#btn_modify_classname"));
    answers = {L"回头客"};
    in::Click(Find(w, L"#btn_modify_classname"));
    // Checked with the window still open: a rename doesn't wait for the save, and the refused save
    // that follows doesn't undo it.
    EXPECT_EQ(Query("select ClassName from g_cfg_customerclass where ClassID=10"), "回头客");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"条件为空!");
    in::Click(Find(w, L"#btn_save"));
    // After the refusal for missing rows, one row is enough for the same window to save.
    AddAge(w, -1, L"40");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  // Name and statement are read in one text, so the save must have kept the new name while storing
  // the rows.
  EXPECT_EQ(Query("select ClassName||'|'||statement from g_cfg_customerclass where ClassID=10"),
            "回头客| and cc.age<='40' ");
  db::SqlFilter f;
  ASSERT_TRUE(CrmUtils::GroupFilterFromData(
      qv::Utf8ToWide(Query("select data from g_cfg_customerclass where ClassID=10")), f));
  EXPECT_EQ(f.text(), " and cc.age<=:c0");
}

TEST_F(CrmAdvancedSearchTest, UnreadableGroupRowsAreNotOverwritten) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(2));
  params.set_item("ClassID", json::value(12));
  // The box comes up while the window opens, so it has to be expected before Run.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获得分组信息失败,请重新打开该界面!");
  Run("CrmAdvancedSearchWindow", &params, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Kinds(w), L"");
    // An empty list would look like a group without rows, and saving it would replace data that
    // couldn't be read. Hence the disabled button, and the check that "{broken" is still there.
    EXPECT_TRUE(Find(w, L"#btn_save").get_state() & htmlayout::STATE_DISABLED);
  });
  EXPECT_EQ(Query("select data from g_cfg_customerclass where ClassID=12"), "{broken");
}

// An existing group's conditions: saved over another user's save meanwhile they are
// refused and the other conditions stay; the same conditions saved twice are no conflict.
// Every edit of the rows must hold a text, the birthday's as well; the shop row's hidden
// edit stays empty and a shop row with nothing ticked neither refuses the save nor adds
// a condition.
TEST_F(CrmAdvancedSearchTest, EveryEditNeedsATextButTheShopRowsHiddenOne) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(1));
  const int result = Run("CrmAdvancedSearchWindow", &params, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    in::Click(Find(w, L"#btn_clear"));
    // This row is left as it is added, with no shop ticked, through both saves below.
    in::Click(Find(w, L"#btn_add_shop_list"));
    const element hidden = Find(w, L"#search_list tr[source_btn='btn_add_shop_list'] #shop_list_edit");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden.is_visible());
    EXPECT_EQ(hidden.get_value().to_string(), L"");
    in::Click(Find(w, L"#btn_add_birthday"));
    const element month = Find(w, L"#search_list #date_month_begin");
    // The birthday's month is emptied to bring about the refusal. The empty hidden edit of the
    // shop row comes earlier in the list and must not be the one that is reported.
    month.set_value_text(L"");
    boxes_.ExpectMessageBox(win::IDOK).Text(CrmUtils::kEmptyInputText);
    in::Click(Find(w, L"#btn_save"));
    EXPECT_TRUE(month.get_state(htmlayout::STATE_FOCUS)) << "the empty edit gets the focus";
    month.set_value_text(L"1");
    in::Click(Find(w, L"#btn_save"));
  });
  ASSERT_EQ(result, 1);
  // Neither row contributes a condition here, yet the save succeeds with an empty filter and both
  // rows are remembered. Having rows is what counts for the save, not having conditions.
  EXPECT_EQ(db::SqlFilter::FromValue(db::SqlValue(params.get_item("sql"))).text(), "");
  const std::vector<json::value> rows = CrmUtils::ReadAdvancedSearchData(Remembered());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].get_item("source_btn").get(L""), L"btn_add_shop_list");
  // The fallback "x" makes the check strict: the entry must really hold an empty text, since a
  // missing one would give "x".
  EXPECT_EQ(rows[0].get_item("class_name").get(L"x"), L"");
}

TEST_F(CrmAdvancedSearchTest, AGroupSavedMeanwhileIsNotOverwritten) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(2));
  params.set_item("ClassID", json::value(10));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"客户分组已经被系统或者其它人员修改，请重新打开后再修改！");
  EXPECT_NE(
      Run("CrmAdvancedSearchWindow", &params,
          [&](htmlayout::CCoolWindow* w) {
            ASSERT_TRUE(w);
            AddAge(w, 0, L"30");
            // Plays the other user: the row changes after the window has read it and before it
            // saves, so the save finds data other than what it started from.
            db_.Exec("update g_cfg_customerclass set data='[]', statement=' and 1=0 ' where ClassID=10");
            in::Click(Find(w, L"#btn_save"));
          }),
      1);
  // Both columns must still be the other user's; a mix of the two saves would be as wrong as a
  // full overwrite.
  EXPECT_EQ(Query("select data||'|'||statement from g_cfg_customerclass where ClassID=10"), "[]| and 1=0 ");

  // Back to a group without rows, so the first pass below makes a real change.
  db_.Exec("update g_cfg_customerclass set data='', statement='' where ClassID=10");
  // The first pass stores the row with 31. The second clears the list and saves the same row
  // again, which changes no stored value and must still end with 1, not with the conflict box.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(Run("CrmAdvancedSearchWindow", &params,
                  [&](htmlayout::CCoolWindow* w) {
                    in::Click(Find(w, L"#btn_clear"));
                    AddAge(w, 0, L"31");
                    in::Click(Find(w, L"#btn_save"));
                  }),
              1);
    EXPECT_EQ(Query("select statement from g_cfg_customerclass where ClassID=10"), " and cc.age='31' ");
  }
}

}  // namespace
}  // namespace qvtest
