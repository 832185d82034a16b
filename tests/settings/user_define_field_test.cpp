// User-defined fields: the slot tree named from the server, a slot's name, flag and
// option values, class nodes that change nothing, and the first save that makes a
// slot's row with its class.
#include <deque>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Runs the field window against a seeded database and compares the text it shows, the rows it
// leaves and the prompts it raises. The seeds cover a slot with values (101), a slot row with an
// empty name (102), and a used slot of another class (401). Slots such as 103 and 405 exist on the
// page but have no row, which the first-save test depends on.
class UserDefineFieldTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(R"(
      create table g_cfg_user_defined_field(UdfID INTEGER PRIMARY KEY, bUsed TINYINT DEFAULT 0, UdfClass INT DEFAULT 0,
        UdfName VARCHAR(255) DEFAULT '');
      create table g_cfg_udf_option_value(OptionValueID INTEGER PRIMARY KEY AUTOINCREMENT, UdfID INT DEFAULT 0,
        OptionValue VARCHAR(255) DEFAULT '');
      insert into g_cfg_user_defined_field values (101, 1, 1, '客户来源'), (102, 0, 1, ''), (401, 1, 4, '来电渠道');
      insert into g_cfg_udf_option_value values (1, 101, '朋友介绍'), (2, 101, '老客户'), (3, 401, '电话');
    )");
    // Takes the place of the prompt dialog. It logs title, hint and default as one string joined
    // with bars, then hands back the next queued answer through the same json value, under
    // "feedback".
    standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* param) {
      auto* p = static_cast<json::value*>(param);
      prompts.push_back(p->get_item("title").to_string() + L"|" + p->get_item("hint").to_string() + L"|" +
                        p->get_item("default").to_string());
      // The result is chosen while the answer is still queued: 1 when there is one, 2 when the
      // queue is empty, which the tests use as a cancelled prompt. Popping first would turn the
      // last answer into a cancel.
      standIns.SetResult("FeedBackWindow", answers.empty() ? 2 : 1);
      if (answers.empty()) return;
      p->set_item("feedback", json::value(answers.front()));
      answers.pop_front();
    });
  }
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("UserDefineFieldWindow", nullptr, act);
  }
  // Tree nodes are found by their option value: class nodes have small numbers such as 4, and
  // slots have three digits such as 401.
  static element Node(htmlayout::CCoolWindow* w, int value) {
    return Find(w, (L"#tree_user_defined_field option[value='" + std::to_wstring(value) + L"']").c_str());
  }
  // Packs the pane into "name|flag|values", with the values joined by commas in row order. A slot
  // with nothing to show therefore reads "|0|".
  static std::wstring Shown(htmlayout::CCoolWindow* w) {
    std::wstring values;
    for (const element& cell : Find(w, L"#option_value_list").select_all(L"tr[rec_id] [field=OptionValue]"))
      values += (values.empty() ? L"" : L",") + cell.text();
    return GetCtrlText(w, "#edt_udf_name") + L"|" + (GetCtrlBool(w, "#chk_bused") ? L"1" : L"0") + L"|" +
           values;
  }
  // Gives each row as UdfID:UdfName:UdfClass:bUsed, in UdfID order, so one string comparison also
  // catches an extra or missing row.
  std::string Slots() {
    return Query(
        "select group_concat(r, ' ') from (select UdfID||':'||UdfName||':'||UdfClass||':'||bUsed r from "
        "g_cfg_user_defined_field order by UdfID)");
  }
  std::string Options() {
    return Query(
        "select group_concat(r, ' ') from (select OptionValueID||':'||UdfID||':'||OptionValue r from "
        "g_cfg_udf_option_value order by OptionValueID)");
  }

  // Front is used first. A test that may leave an answer unused has to clear this before its next
  // round, or the next prompt would receive the old one.
  std::deque<std::wstring> answers;
  std::vector<std::wstring> prompts;
};

TEST_F(UserDefineFieldTest, TreeIsNamedFromTheServerAndASlotShowsItsValues) {
  std::wstring named101, named102, hidden;
  std::vector<std::wstring> shown;
  Open([&](htmlayout::CCoolWindow* w) {
    named101 = Node(w, 101).text();
    named102 = Node(w, 102).text();
    hidden = Node(w, 2).get_style_attribute(L"display");
    // A click on a class node also folds or unfolds it.
    for (int node : {101, 4, 103, 4, 401}) {
      // The visiting order matters: 4 after 101 shows that content stays, 103 shows that it is
      // cleared for a slot without a row, and the second visit to 4 shows that the cleared state
      // stays too.
      in::Click(Node(w, node));
      shown.push_back(Shown(w));
    }
  });
  EXPECT_EQ(named101, L"客户来源");
  EXPECT_EQ(named102, L"自定义属性2");  // an empty name keeps the page's caption
  EXPECT_EQ(hidden, L"none");
  // A class node keeps the previous slot's content; a slot without a row shows as
  // unnamed and off rather than with the previous slot's values.
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"客户来源|1|朋友介绍,老客户", L"客户来源|1|朋友介绍,老客户",
                                              L"|0|", L"|0|", L"来电渠道|1|电话"}));
}

TEST_F(UserDefineFieldTest, FirstSaveMakesTheRowWithItsClassAndLaterSavesOnlyNameAndFlag) {
  // The steps share one database, so each expected string builds on the step before. Step one
  // creates 405 with class 4; step two renames it, and its tick click turns the stored flag from 1
  // back to 0.
  struct Step {
    int node;
    const wchar_t* name;  // typed; null: left
    bool tick;
    const wchar_t* message;
    bool ownerless;
    const char* slots;
  } steps[] = {
      {405, L"  满意度 ", true, L"保存成功!", false,
       "101:客户来源:1:1 102::1:0 401:来电渠道:4:1 405:满意度:4:1"},
      {405, L"满意程度", true, L"保存成功!", false,
       "101:客户来源:1:1 102::1:0 401:来电渠道:4:1 405:满意程度:9:0"},
      {405, L"   ", false, L"请输入属性名称!", false,
       "101:客户来源:1:1 102::1:0 401:来电渠道:4:1 405:满意程度:9:0"},
      {4, nullptr, false, L"请选择好对应的自定义属性再进行保存!", true,
       "101:客户来源:1:1 102::1:0 401:来电渠道:4:1 405:满意程度:9:0"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(qv::WideToUtf8(s.message) + " " + std::to_string(s.node));
    // A class set apart after the first save shows that later saves leave it.
    if (&s != &steps[0]) db_.Exec("update g_cfg_user_defined_field set UdfClass=9 where UdfID=405");
    auto& box = boxes_.ExpectMessageBox(win::IDOK).Text(s.message).Caption(L"雀洛管理系统");
    // With a class node selected the refusal box is expected without an owner window, unlike the
    // other messages here.
    if (s.ownerless) box.Owner(nullptr);
    std::wstring nodeText;
    Open([&](htmlayout::CCoolWindow* w) {
      in::Click(Node(w, s.node));
      if (s.name) {
        SetCtrlText(w, "#edt_udf_name", L"");
        in::TypeText(Find(w, L"#edt_udf_name"), s.name);
      }
      if (s.tick) in::Click(Find(w, L"#chk_bused"));
      in::Click(Find(w, L"#btn_save"));
      // Read while the window is still open, so it shows whether the save itself renamed the tree
      // node, without a reload.
      nodeText = Node(w, 405).text();
    });
    EXPECT_EQ(Slots(), s.slots);
    // Picks out the two steps that store something; both refused steps have tick false. Comparing
    // with the stored name also proves that the caption is the trimmed one.
    if (s.node == 405 && s.tick) {
      EXPECT_EQ(qv::WideToUtf8(nodeText),
                Query("select UdfName from g_cfg_user_defined_field where UdfID=405"));
    }
  }
}

TEST_F(UserDefineFieldTest, OptionValuesAreAddedAndChangedTrimmed) {
  // Steps build on each other's rows. Adding refuses a blank answer, while changing a value to
  // blank is accepted. An answer that trims to the old value, as " 老客户  " does, brings no message
  // and leaves the row as it was.
  struct Step {
    int node;                // clicked first; 0: none
    const wchar_t* row;      // row double-clicked for a change; null: 新建
    const wchar_t* answer;   // null: cancelled
    const wchar_t* message;  // null: none
    const char* options;
  } steps[] = {
      {401, nullptr, L"  旺旺 ", nullptr, "1:101:朋友介绍 2:101:老客户 3:401:电话 4:401:旺旺"},
      {401, nullptr, L"   ", L"请输入非空值", "1:101:朋友介绍 2:101:老客户 3:401:电话 4:401:旺旺"},
      {401, nullptr, nullptr, nullptr, "1:101:朋友介绍 2:101:老客户 3:401:电话 4:401:旺旺"},
      {4, nullptr, L"不会用到", nullptr, "1:101:朋友介绍 2:101:老客户 3:401:电话 4:401:旺旺"},
      {101, L"老客户", L" 老客户  ", nullptr, "1:101:朋友介绍 2:101:老客户 3:401:电话 4:401:旺旺"},
      {101, L"老客户", L"回头客", L"修改成功!", "1:101:朋友介绍 2:101:回头客 3:401:电话 4:401:旺旺"},
      {101, L"回头客", L"  ", L"修改成功!", "1:101:朋友介绍 2:101: 3:401:电话 4:401:旺旺"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.node) + " " + (s.answer ? qv::WideToUtf8(s.answer) : "cancel"));
    // The class-node step leaves its answer in the queue, so the queue is emptied before each
    // step.
    answers.clear();
    if (s.answer) answers.push_back(s.answer);
    prompts.clear();
    if (s.message) boxes_.ExpectMessageBox(win::IDOK).Text(s.message);
    std::wstring shown;
    Open([&](htmlayout::CCoolWindow* w) {
      // For the class-node step slot 401 is selected first, so the test shows that moving on to
      // the class node stops adding, even though the pane still shows the slot's values.
      in::Click(Node(w, s.node == 4 ? 401 : s.node));
      if (s.node == 4) in::Click(Node(w, 4));
      if (s.row)
        in::DoubleClick(RowWith(Find(w, L"#option_value_list"), s.row));
      else
        in::Click(Find(w, L"#btn_new"));
      shown = Shown(w);
    });
    EXPECT_EQ(Options(), s.options);
    if (s.node == 4) {
      EXPECT_TRUE(prompts.empty()) << "a class node adds nothing";
    }
    if (s.row && s.node == 101) {
      // A change offers the row's present value as the default, so the third part of the prompt is
      // the text of the clicked row; a new value starts with an empty default.
      EXPECT_EQ(prompts, (std::vector<std::wstring>{std::wstring(L"修改值|请输入要修改的值:|") + s.row}));
    }
    if (!s.row && s.node == 401) {
      EXPECT_EQ(prompts, (std::vector<std::wstring>{L"输入新增值|输入新增值:|"}));
    }
  }
}

TEST_F(UserDefineFieldTest, FailuresAreToldPerAction) {
  struct Case {
    const char* fail;
    const wchar_t* message;
  } cases[] = {
      {"SELECT UdfName, bUsed", L"加载信息失败!"},
      {"INSERT INTO g_cfg_udf_option_value", L"新增失败!"},
      {"INSERT INTO g_cfg_user_defined_field", L"保存失败!"},
  };
  // Slot 101 is selected in every round. The first case fails on that click alone; the other two
  // need a button press as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    answers = {L"新值"};
    FailWhen(c.fail);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    std::wstring shown;
    Open([&](htmlayout::CCoolWindow* w) {
      in::Click(Node(w, 101));
      shown = Shown(w);
      // The button is picked from the table named in the failing statement. The load case names no
      // table, so neither button is pressed for it.
      if (std::string(c.fail).find("option_value") != std::string::npos) in::Click(Find(w, L"#btn_new"));
      if (std::string(c.fail).find("user_defined_field") != std::string::npos)
        in::Click(Find(w, L"#btn_save"));
    });
    FailWhen("");
  }
  // Slot 101 already had its row, and failing the insert was still enough to make its save fail.
  // After all three rounds both tables hold just the seeded rows.
  EXPECT_EQ(Slots(), "101:客户来源:1:1 102::1:0 401:来电渠道:4:1");
  EXPECT_EQ(Options(), "1:101:朋友介绍 2:101:老客户 3:401:电话");
}

}  // namespace
}  // namespace qvtest
