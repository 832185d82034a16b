// The goods-summary conditions: the editor's rules and the pattern and rows it
// stores, the names of conditions, and the group picker's choice over the peer.
#include <map>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/trade_utils/order_dialog_params.h"
#include "tests/printing/template_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Condition 1 is the editor's rows keyword 1 "ab", wildcard, keyword 2 "c'd".
const char* kConditions = R"(
delete from g_cfg_simplegoodsclass;
delete from g_cfg_simplegoodstype;
insert into g_cfg_simplegoodsclass(ClassID, bBlockUp, ClassCondition, ClassName) values
  (1, 0, '1', '并且组'), (2, 0, '2', '或者组'), (3, 0, '1', '空组'), (4, 1, '1', '停用组');
insert into g_cfg_simplegoodstype(TypeID, ClassID, Data, Statement, TypeName) values
  (1, 1, '{"0":"{\"source_btn\":\"btn_add_keyword1\",\"value\":\"ab\"}","1":"{\"source_btn\":\"btn_add_percent\"}","2":"{\"source_btn\":\"btn_add_keyword2\",\"value\":\"c''d\"}","max":3}',
   'ab%c''d', '含ab'),
  (2, 1, '', '%abc%', '含abc'),
  (3, 2, '', '%红%', '红色');
)";

class SimpleGoodsTest : public PrintCentreTest {
 protected:
  void SetUp() override {
    PrintCentreTest::SetUp();
    db_.Exec(kConditions);
    // SQLite has no INSERT ... SET; the client's text is checked on the requests.
    RewriteWhen("insert into g_cfg_simplegoodstype set",
                "insert into g_cfg_simplegoodstype(TypeName, ClassID, Statement, Data) values(:p1, :p2, :p3, :p4)");
  }
  void ExpectBox(const std::wstring& text, int answer = win::IDOK) {
    boxes_.ExpectMessageBox(answer).Caption(L"雀洛管理系统").Text(text);
  }
  int RunEditor(int type, int id, std::function<void(htmlayout::CCoolWindow*)> act) {
    json::value m = json::value::make_map();
    m.set_item("type", json::value(type));
    m.set_item("TypeID", json::value(id));
    return Run("TradeAdvancedSearchWindow", &m, act);
  }
  // Steps of the editor: "%", "1", "2" add a row; "k1" / "k2" edit that keyword
  // (the next prompt answer); "x" deletes the last row; "c" empties; "s" saves.
  static void Do(htmlayout::CCoolWindow* w, const std::vector<std::string>& steps) {
    for (const std::string& s : steps) {
      element rows = Find(w, L"#search_list");
      if (s == "%") in::Click(Find(w, L"#btn_add_percent"));
      if (s == "1") in::Click(Find(w, L"#btn_add_keyword1"));
      if (s == "2") in::Click(Find(w, L"#btn_add_keyword2"));
      if (s == "k1") in::Click(rows.find_first(L"#btn_keyword1"));
      if (s == "k2") in::Click(rows.find_first(L"#btn_keyword2"));
      if (s == "x") in::Click(rows.select_all(L"button[action='del']").back());
      if (s == "c") in::Click(Find(w, L"#btn_clear"));
      if (s == "s") in::Click(Find(w, L"#btn_save"));
    }
  }
  static std::wstring Sources(htmlayout::CCoolWindow* w) {
    std::wstring out;
    for (const element& row : Find(w, L"#search_list").select_all(L"[source_btn]")) {
      const std::wstring s = row.get_attribute(L"source_btn", L"");
      out += s == L"btn_add_percent" ? L"%" : s == L"btn_add_keyword1" ? L"1" : L"2";
    }
    return out;
  }
};

TEST_F(SimpleGoodsTest, TheEditorKeepsItsRules) {
  struct Case {
    std::vector<std::string> steps;
    std::vector<const wchar_t*> answers;  // prompts in order
    const wchar_t* message;                // the one box shown, null for none
    const wchar_t* rows;                   // rows left, as "%", "1", "2"
  } cases[] = {
      {{"%", "%", "%", "%"}, {}, L"“%”不能超过3个!", L"%%%"},
      {{"%", "%", "%", "x", "%"}, {}, nullptr, L"%%%"},
      {{"1", "%", "1"}, {}, L"关键字1只能使用一次!", L"1%"},
      {{"2", "2"}, {}, L"关键字2只能使用一次!", L"2"},
      {{"%", "%", "1", "k1", "s"}, {L"a"}, L"两个“模糊部分”不能相邻", L"%%1"},
      {{"1", "k1", "2", "k2", "s"}, {L"a", L"b"}, L"两个“关键字”不能相邻", L"12"},
      {{"1", "%", "s"}, {}, L"关键字不能为空!", L"1%"},
      {{"1", "k1"}, {L"123456789012345678901234567890123456789012345678901"}, L"关键字过长", L"1"},
      {{"%", "s"}, {}, L"不能只添加“%”,请添加关键字!", L"%"},
      {{"s"}, {}, L"条件为空!", L""},
      {{"1", "c", "1"}, {}, nullptr, L"1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    AnswerPrompts(c.answers);
    if (c.message) ExpectBox(c.message);
    std::wstring rows;
    bool open = false;
    RunEditor(3, 1, [&](htmlayout::CCoolWindow* w) {
      Do(w, c.steps);
      rows = Sources(w);
      open = FirstOpenWindow() == w;
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
  }
  EXPECT_EQ(QueryText("select count(*) from g_cfg_simplegoodstype"), "3");
}

TEST_F(SimpleGoodsTest, ANewConditionStoresItsPatternAsTypedAndItsRows) {
  struct Case {
    std::vector<std::string> steps;
    std::vector<const wchar_t*> answers;
    const char* statement;
    const char* data;
  } cases[] = {
      {{"1", "k1", "%", "2", "k2", "s"},
       {L"ab", L"c'd", L"新条件1"},
       "ab%c'd",
       R"({"0":"{\"source_btn\":\"btn_add_keyword1\",\"value\":\"ab\"}","1":"{\"source_btn\":\"btn_add_percent\"}","2":"{\"source_btn\":\"btn_add_keyword2\",\"value\":\"c'd\"}","max":3})"},
      {{"%", "1", "k1", "%", "s"},
       {L"abc", L"新条件2"},
       "%abc%",
       R"({"0":"{\"source_btn\":\"btn_add_percent\"}","1":"{\"source_btn\":\"btn_add_keyword1\",\"value\":\"abc\"}","2":"{\"source_btn\":\"btn_add_percent\"}","max":3})"},
      // A keyword's own wildcard and backslash stay as typed.
      {{"1", "k1", "s"}, {L"50%\\x", L"新条件3"}, "50%\\x", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    AnswerPrompts(c.answers);
    ExpectBox(L"保存成功");
    std::wstring shown;
    EXPECT_EQ(RunEditor(3, 2, [&](htmlayout::CCoolWindow* w) {
                EXPECT_EQ(Find(w, L"#btn_save").text(), L"保存") << "the page's own caption is 确定";
                Do(w, c.steps);
                shown = GetCtrlText(w, "#text_search");
              }),
              1);
    EXPECT_EQ(qv::WideToUtf8(shown), c.statement);
    const std::string name = qv::WideToUtf8(c.answers.back());
    EXPECT_EQ(QueryText("select ClassID||'|'||Statement from g_cfg_simplegoodstype where TypeName='" + name + "'"),
              std::string("2|") + c.statement);
    if (c.data) {
      EXPECT_EQ(QueryText("select Data from g_cfg_simplegoodstype where TypeName='" + name + "'"), c.data);
    }
  }
  const auto sql = SqlHolding("insert into g_cfg_simplegoodstype");
  ASSERT_FALSE(sql.empty());
  EXPECT_EQ(sql[0].substr(0, sql[0].find(" [")),
            "insert into g_cfg_simplegoodstype set TypeName=:p1,ClassID=:p2, Statement=:p3, Data=:p4;");
}

TEST_F(SimpleGoodsTest, AChangedConditionIsLoadedAgainAndUpdated) {
  AnswerPrompts({L"xy"});
  ExpectBox(L"关键字2只能使用一次!");
  ExpectBox(L"关键字1只能使用一次!");
  ExpectBox(L"保存成功");
  std::wstring title, caption, shown, rows, rename;
  bool renameShown = false;
  ASSERT_EQ(RunEditor(2, 1, [&](htmlayout::CCoolWindow* w) {
              title = Find(w, L".sys_title").text();
              caption = Find(w, L"#btn_save").text();
              shown = GetCtrlText(w, "#text_search");
              rows = Sources(w);
              renameShown = !Find(w, L"#btn_modify_name").has_attribute(L"style");
              // The loaded rows count: both keywords are in use until one row goes.
              Do(w, {"2", "x", "1", "2", "k2", "s"});
            }),
            1);
  EXPECT_EQ(title, L"修改筛选条件");
  EXPECT_EQ(caption, L"保存");
  EXPECT_EQ(shown, L"ab%c'd");
  EXPECT_EQ(rows, L"1%2");
  EXPECT_TRUE(renameShown);
  EXPECT_EQ(QueryText("select Statement from g_cfg_simplegoodstype where TypeID=1"), "ab%xy");
}

TEST_F(SimpleGoodsTest, ConditionNamesAreCheckedOverAllGroups) {
  struct Case {
    const wchar_t* name;
    const wchar_t* message;
  } cases[] = {
      {L"红色", L"该名称已存在!"},  // a condition of group 2
      {L"", L"筛选条件名不能为空!"},
      {L"一二三四五六七八九十一二三四五六七八九十一", L"名称长度不能超过20!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    AnswerPrompts({L"kw", c.name});
    ExpectBox(c.message);
    bool open = false;
    RunEditor(3, 1, [&](htmlayout::CCoolWindow* w) {
      Do(w, {"1", "k1", "s"});
      open = FirstOpenWindow() == w;
    });
    EXPECT_TRUE(open);
  }
  EXPECT_EQ(QueryText("select count(*) from g_cfg_simplegoodstype"), "3");

  // Renaming: the same name does nothing, a taken one is refused, a free one stored.
  const size_t before = SqlHolding("set TypeName").size();
  AnswerPrompts({L"含ab"});
  RunEditor(2, 1, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_modify_name")); });
  EXPECT_EQ(SqlHolding("set TypeName").size(), before);
  EXPECT_EQ(prompts_, (std::vector<std::wstring>{L"筛选条件名|筛选条件名：|含ab"}));
  AnswerPrompts({L"红色"});
  ExpectBox(L"该名称已存在!");
  RunEditor(2, 1, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_modify_name")); });
  AnswerPrompts({L"含ab新"});
  RunEditor(2, 1, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_modify_name")); });
  EXPECT_EQ(QueryText("select group_concat(TypeName) from g_cfg_simplegoodstype"), "含ab新,含abc,红色");
}

TEST_F(SimpleGoodsTest, CancelClosesTheEditorWithoutWriting) {
  EXPECT_EQ(RunEditor(2, 1, [&](htmlayout::CCoolWindow* w) {
              Do(w, {"x"});
              in::Click(Find(w, L"#btn_cancel"));
            }),
            2);
  EXPECT_EQ(QueryText("select Statement from g_cfg_simplegoodstype where TypeID=1"), "ab%c'd");
}

TEST_F(SimpleGoodsTest, AFailedWriteKeepsTheEditorOpen) {
  FailWhen("update g_cfg_simplegoodstype set statement");
  ExpectBox(L"网络错误，请重试");
  bool open = false;
  RunEditor(2, 1, [&](htmlayout::CCoolWindow* w) {
    Do(w, {"x", "s"});
    open = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(QueryText("select Statement from g_cfg_simplegoodstype where TypeID=1"), "ab%c'd");
}

TEST_F(SimpleGoodsTest, WithoutAParameterTheEditorRefusesToSave) {
  ExpectBox(L"界面交互失败,请重新打开该界面!");
  bool disabled = false;
  Run("TradeAdvancedSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    disabled = Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_TRUE(disabled);
}

// ---- the group picker ----

class SimpleGoodsPickerTest : public SimpleGoodsTest {
 protected:
  static element ClassRow(htmlayout::CCoolWindow* w, int id) { return Row(Find(w, L"#classlist"), id); }
  static void ClickRow(const element& row) {
    in::Click(row);
    qvview::Pump();
  }
  std::map<int, std::wstring> map_{{99, L"old"}};
  SimpleGoodsPickParams params_{0, &map_};
};

TEST_F(SimpleGoodsPickerTest, ChoosingAGroupReturnsItsConditions) {
  std::wstring groups, conditions, title, typeTitle;
  params_.ClassID = 2;
  ASSERT_EQ(Run("TradeSimpleGoodsSelectWindow", &params_, [&](htmlayout::CCoolWindow* w) {
              title = GetCtrlText(w, "#select_title");
              groups = Names(Find(w, L"#classlist"), L"ClassName") + L"/" +
                       Names(Find(w, L"#classlist"), L"ClassCondition");
              ClickRow(ClassRow(w, 1));
              conditions = Names(Find(w, L"#simplegoodslist"), L"Statement");
              typeTitle = GetCtrlText(w, "#type_title");
              in::Click(Find(w, L"#btn_save_class"));
            }),
            1);
  EXPECT_EQ(title, L"当前选择分组为：或者组");
  EXPECT_EQ(groups, L"1:并且组|2:或者组|3:空组/1:并且|2:或者|3:并且");
  EXPECT_EQ(conditions, L"1:ab%c'd|2:%abc%");
  EXPECT_EQ(typeTitle, L"并且组>筛选条件");
  EXPECT_EQ(params_.ClassID, 1);
  EXPECT_EQ(map_, (std::map<int, std::wstring>{{1, L"ab%c'd"}, {2, L"%abc%"}}));
}

TEST_F(SimpleGoodsPickerTest, AnEmptyGroupIsRefusedAndClearingReturnsNone) {
  ExpectBox(L"分组内没有筛选条件");
  params_.ClassID = 1;
  bool open = false;
  std::wstring title;
  ASSERT_EQ(Run("TradeSimpleGoodsSelectWindow", &params_, [&](htmlayout::CCoolWindow* w) {
              ClickRow(ClassRow(w, 3));
              in::DoubleClick(ClassRow(w, 3));
              qvview::Pump();
              open = FirstOpenWindow() == w;
              in::Click(Find(w, L"#btn_clear_class"));
              title = GetCtrlText(w, "#select_title");
              in::Click(Find(w, L"#btn_save_class"));
            }),
            1);
  EXPECT_TRUE(open);
  EXPECT_EQ(title, L"当前选择分组为：");
  EXPECT_EQ(params_.ClassID, 0);
  EXPECT_TRUE(map_.empty());
}

TEST_F(SimpleGoodsPickerTest, WithoutAParameterOrAMapItWorksOnItsOwn) {
  EXPECT_EQ(Run("TradeSimpleGoodsSelectWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
              ClickRow(ClassRow(w, 2));
              in::Click(Find(w, L"#btn_save_class"));
            }),
            1);
  // A caller without a map gets the group and keeps no address of the window's.
  SimpleGoodsPickParams noMap{0, nullptr};
  EXPECT_EQ(Run("TradeSimpleGoodsSelectWindow", &noMap, [&](htmlayout::CCoolWindow* w) {
              ClickRow(ClassRow(w, 2));
              in::Click(Find(w, L"#btn_save_class"));
            }),
            1);
  EXPECT_EQ(noMap.ClassID, 2);
  EXPECT_EQ(noMap.mapsimplegoods, nullptr);
}

TEST_F(SimpleGoodsPickerTest, GroupsAndConditionsAreDeletedAfterAYes) {
  ExpectBox(L"请选择要删除的分组");
  ExpectBox(L"请选择要删除的筛选条件");
  ExpectBox(L"确认删除该筛选条件？", win::IDYES);
  ExpectBox(L"该分组中筛选条件将一并删除，确认删除该分组？", win::IDNO);
  ExpectBox(L"该分组中筛选条件将一并删除，确认删除该分组？", win::IDYES);
  std::wstring afterType, groups, conditions;
  Run("TradeSimpleGoodsSelectWindow", &params_, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_del_class"));
    in::Click(Find(w, L"#btn_del_type"));
    ClickRow(ClassRow(w, 1));
    ClickRow(Row(Find(w, L"#simplegoodslist"), 2));
    in::Click(Find(w, L"#btn_del_type"));
    afterType = Names(Find(w, L"#simplegoodslist"), L"TypeName");
    in::Click(Find(w, L"#btn_del_class"));
    in::Click(Find(w, L"#btn_del_class"));
    groups = Names(Find(w, L"#classlist"), L"ClassName");
    conditions = Names(Find(w, L"#simplegoodslist"), L"TypeName");
  });
  EXPECT_EQ(afterType, L"1:含ab");
  EXPECT_EQ(groups, L"2:或者组|3:空组");
  EXPECT_EQ(conditions, L"");
  EXPECT_EQ(QueryText("select group_concat(TypeID) from g_cfg_simplegoodstype"), "3");
}

TEST_F(SimpleGoodsPickerTest, TheOtherWindowsGetTheGroupOrTheCondition) {
  ExpectBox(L"请选择要修改的分组");
  ExpectBox(L"请选择分组");
  ExpectBox(L"请选择要修改的筛选条件");
  std::vector<std::wstring> runs;
  standIns.Register("SimpleGoodsClassWindow", 1, [&](const StandInRun&, void* p) {
    runs.push_back(L"class " + (p ? std::to_wstring(*static_cast<int*>(p)) : L"none"));
    db_.Exec("insert into g_cfg_simplegoodsclass(ClassName, ClassCondition) values('新组', '2')");
  });
  standIns.Register("TradeAdvancedSearchWindow", 1, [&](const StandInRun&, void* p) {
    runs.push_back(L"search " + static_cast<json::value*>(p)->to_string(json::CVT_JSON_LITERAL));
  });
  std::wstring groups;
  Run("TradeSimpleGoodsSelectWindow", &params_, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_mod_class"));
    in::Click(Find(w, L"#btn_new_type"));
    in::Click(Find(w, L"#btn_mod_type"));
    in::Click(Find(w, L"#btn_new_class"));
    ClickRow(ClassRow(w, 2));
    in::Click(Find(w, L"#btn_mod_class"));
    ClickRow(ClassRow(w, 2));  // the refresh after a change drops the selection
    in::Click(Find(w, L"#btn_new_type"));
    in::DoubleClick(Row(Find(w, L"#simplegoodslist"), 3));
    qvview::Pump();
    groups = Names(Find(w, L"#classlist"), L"ClassName");
  });
  EXPECT_EQ(runs, (std::vector<std::wstring>{L"class none", L"class 2", L"search {\"type\":3,\"TypeID\":2}",
                                             L"search {\"type\":2,\"TypeID\":3}"}));
  EXPECT_EQ(groups, L"1:并且组|2:或者组|3:空组|5:新组|6:新组");
}

}  // namespace
}  // namespace qvtest
