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
    db_.Exec(R"(
      create table g_cfg_customerclass(ClassID INTEGER PRIMARY KEY, ClassName VARCHAR(255), data TEXT,
        statement TEXT, TreeFlag INT DEFAULT 0, UNIQUE(TreeFlag, ClassName));
      insert into g_cfg_customerclass values (10, '老客户', '', '', 0), (12, '坏分组', '{broken', '', 0);
    )");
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
  static std::wstring Kinds(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& tr : Find(w, L"#search_list").select_all(L"tr"))
      out += tr.get_attribute(L"source_btn", L"").substr(8) + L";";
    return out;
  }
  static element LastRow(htmlayout::CCoolWindow* w) {
    element last;
    for (const element& tr : Find(w, L"#search_list").select_all(L"tr")) last = tr;
    return last;
  }
  static void AddAge(htmlayout::CCoolWindow* w, int condition, const wchar_t* value) {
    in::Click(Find(w, L"#btn_add_age"));
    element row = LastRow(w);
    in::ChooseOption(row.find_first(L"[key='condition']"), json::value(condition));
    row.find_first(L"input[key='value']").set_value_text(value);
  }
  std::wstring Remembered() {
    std::wstring v;
    ForEachRow("select value from config where key='CrmLastAdvancedSearch'", LocalConfigSession(),
               [&](const soci::row& r) { return v = qv::Utf8ToWide(db::CellText(r, 0)), false; });
    return v;
  }

  TempDir dir;
  std::deque<std::wstring> answers;
};

TEST_F(CrmAdvancedSearchTest, OneOffSearchHandsBackABoundFilterAndIsRemembered) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(1));
  const int result = Run("CrmAdvancedSearchWindow", &params, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    // A first search starts from the two date ranges, set to now.
    EXPECT_EQ(Kinds(w), L"last_tradetime;last_tradetime;regtime;regtime;");
    EXPECT_EQ(GetCtrlText(w, "#search_list #start_date"), GetTodayText());
    // Deleting a two-row condition takes both rows; one of two equal rows goes alone.
    in::Click(Find(w, L"#search_list tr[source_btn='btn_add_last_tradetime'] button[action='del']"));
    AddAge(w, 1, L"18");
    AddAge(w, -1, L"O'Neil");
    boxes_.ExpectMessageBox(win::IDOK).Text(CrmUtils::kInvalidNumberText);
    in::Click(Find(w, L"#btn_save"));
    in::Click(LastRow(w).find_first(L"button[action='del']"));
    EXPECT_EQ(Kinds(w), L"regtime;regtime;age;");
    in::Click(Find(w, L"#btn_save"));
  });
  ASSERT_EQ(result, 1);
  db::SqlFilter filter = db::SqlFilter::FromValue(db::SqlValue(params.get_item("sql")));
  EXPECT_EQ(filter.text(), " and cc.RegTime between :c0a and :c0b and cc.age>=:c1");
  const std::vector<json::value> rows = CrmUtils::ReadAdvancedSearchData(Remembered());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].get_item("value").get(L""), L"18");

  // The next search starts from the remembered rows.
  json::value again = json::value::make_map();
  again.set_item("type", json::value(1));
  Run("CrmAdvancedSearchWindow", &again, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Kinds(w), L"regtime;regtime;age;");
    EXPECT_EQ(LastRow(w).find_first(L"input[key='value']").get_value().to_string(), L"18");
    in::Click(Find(w, L"#btn_clear"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"条件为空!");
    in::Click(Find(w, L"#btn_save"));
  });
}

TEST_F(CrmAdvancedSearchTest, NewGroupStoresItsRowsAndRefusesATakenName) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(3));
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
  EXPECT_EQ(Query("select statement from g_cfg_customerclass where ClassName='浙江 ''VIP'''"),
            " and cc.age='30' ");
  db::SqlFilter f;
  ASSERT_TRUE(CrmUtils::GroupFilterFromData(
      qv::Utf8ToWide(Query("select data from g_cfg_customerclass where ClassName='浙江 ''VIP'''")), f));
  EXPECT_EQ(f.text(), " and cc.age=:c0");
}

TEST_F(CrmAdvancedSearchTest, UnreadableGroupRowsAreNotOverwritten) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(2));
  params.set_item("ClassID", json::value(12));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获得分组信息失败,请重新打开该界面!");
  Run("CrmAdvancedSearchWindow", &params, [&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(w);
    EXPECT_EQ(Kinds(w), L"");
    EXPECT_TRUE(Find(w, L"#btn_save").get_state() & htmlayout::STATE_DISABLED);
  });
  EXPECT_EQ(Query("select data from g_cfg_customerclass where ClassID=12"), "{broken");
}

// An existing group's conditions: saved over another user's save meanwhile they are
// refused and the other conditions stay; the same conditions saved twice are no conflict.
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
            db_.Exec("update g_cfg_customerclass set data='[]', statement=' and 1=0 ' where ClassID=10");
            in::Click(Find(w, L"#btn_save"));
          }),
      1);
  EXPECT_EQ(Query("select data||'|'||statement from g_cfg_customerclass where ClassID=10"), "[]| and 1=0 ");

  db_.Exec("update g_cfg_customerclass set data='', statement='' where ClassID=10");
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
