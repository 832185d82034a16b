// The member level editor and the catalogue page that runs it: the name and discount
// checks, names stored trimmed, a rename onto another level refused, its own name kept.
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Fixture with three levels: 1 and 3 in use and 2 blocked. The points are chosen so that the
// blocked one would stand between the others if points alone set the order.
class MemberLevelTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(R"(
      create table g_customer_memberlevel(LevelID INTEGER PRIMARY KEY, bBlockUp TINYINT DEFAULT 0,
        LevelName VARCHAR(255) DEFAULT '', PoitsMin INT DEFAULT 0, PriceDis DECIMAL(19,4) DEFAULT 0,
        Remark VARCHAR(255) DEFAULT '');
      insert into g_customer_memberlevel values (1, 0, '金卡', 1000, 0.9, '老客'), (2, 1, '银卡', 500, 0.95, ''),
        (3, 0, '铜卡', 100, 1, '');
    )");
  }
  // Empties the field and types the text key by key. "abc" in the points field does not get
  // through its filter, so the texts differ and it is set directly; without that the save would
  // see an empty field and the number checks would not be reached.
  static void Type(htmlayout::CCoolWindow* w, const char* field, const std::wstring& text) {
    const std::string selector = std::string("[field='") + field + "']";
    SetCtrlText(w, selector, L"");
    in::TypeText(FindCtrl(w, selector), text);
    // a text the field's filter keeps out of typing reaches it as a stored row would: the
    // save still checks it
    if (GetCtrlText(w, selector) != text) SetCtrlText(w, selector, text);
  }
  // One "id:name:points:discount:blocked" per level in id order. A DECIMAL column is numeric in
  // SQLite, so a discount of 1.0000 reads back as 1.
  std::string Levels() {
    return Query(
        "select group_concat(r, ' ') from (select LevelID||':'||LevelName||':'||PoitsMin||':'||PriceDis||':'||"
        "bBlockUp r from g_customer_memberlevel order by LevelID)");
  }
};

// The rows of SetUp in the form Levels gives; the two have to be changed together.
constexpr char kLevelsStored[] = "1:金卡:1000:0.9:0 2:银卡:500:0.95:1 3:铜卡:100:1:0";

TEST_F(MemberLevelTest, SaveChecksNameAndDiscountAndStoresTheNameTrimmed) {
  // One save and its outcome. A null levels means the save is refused: the table stays as it was
  // and the window does not return 1. Among the rows, -20 points are accepted while "5-0" and "-"
  // are not, empty points store 0, and the name of the blocked level 2 counts as taken.
  struct Case {
    int id;  // 0: new
    const wchar_t* name;
    const wchar_t* points;  // null: as loaded
    const wchar_t* discount;
    const wchar_t* message;
    const char* levels;  // null: unchanged
  } cases[] = {
      {0, L"钻石", L"5000", L"0", L"级别折扣不能为0!", nullptr},
      {0, L"钻石", L"5000", L"0.0000", L"级别折扣不能为0!", nullptr},
      {0, L"钻石", L"5000", L"", L"级别折扣不能为0!", nullptr},
      {0, L"   ", L"5000", L"1", L"级别名称不能为空!", nullptr},
      // letters and stray signs in the number fields are refused by name, nothing stored
      {0, L"钻石", L"abc", L"1", L"“满足积分”只能输入数字", nullptr},
      {0, L"钻石", L"5-0", L"1", L"“满足积分”只能输入数字", nullptr},
      {0, L"钻石", L"-", L"1", L"“满足积分”只能输入数字", nullptr},
      {0, L"钻石", L"100", L"0.9折", L"“级别折扣”只能输入数字和小数点", nullptr},
      {0, L"银卡", L"5000", L"1", L"该单位名已存在!", nullptr},
      {0, L" 钻石 ", L"-20", L"0.9", L"保存成功!", "1:金卡:1000:0.9:0 2:银卡:500:0.95:1 3:铜卡:100:1:0 4:钻石:-20:0.9:0"},
      {0, L"钻石", L"", L"1", L"保存成功!", "1:金卡:1000:0.9:0 2:银卡:500:0.95:1 3:铜卡:100:1:0 4:钻石:0:1:0"},
      {1, L"铜卡", nullptr, L"0.9", L"该单位名已存在!", nullptr},
      {1, L" 金卡", L"1200", L"0.85", L"保存成功!", "1:金卡:1200:0.85:0 2:银卡:500:0.95:1 3:铜卡:100:1:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + qv::WideToUtf8(c.name) + " " + qv::WideToUtf8(c.discount));
    // Puts the table back before each case. SQLite numbers a new row one above the highest id
    // left, so with the rows above 3 gone each new level gets the id 4 that the expected texts
    // name.
    db_.Exec("delete from g_customer_memberlevel where LevelID > 3; update g_customer_memberlevel set "
             "LevelName='金卡', PoitsMin=1000, PriceDis=0.9 where LevelID=1");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message).Caption(L"雀洛管理系统");
    int id = c.id;
    std::wstring title, shownDiscount;
    // A null parameter opens the editor for a new level, a pointer to an id for that level.
    const int result = Run("MemberLevelWindows", c.id ? &id : nullptr, [&](htmlayout::CCoolWindow* w) {
      title = win::GetWindowTextW(w->hwnd());
      // Read before anything is typed, so it holds what the editor loaded, or its starting value
      // for a new level.
      shownDiscount = GetCtrlText(w, "[field='PriceDis']");
      Type(w, "LevelName", c.name);
      if (c.points) Type(w, "PoitsMin", c.points);
      Type(w, "PriceDis", c.discount);
      in::Click(FindCtrl(w, "#btn_save"));
    });
    EXPECT_EQ(result == 1, c.levels != nullptr);
    EXPECT_EQ(title, c.id ? L"编辑会员等级" : L"新建会员等级");
    EXPECT_EQ(shownDiscount, c.id ? L"0.9000" : L"1.0000");
    EXPECT_EQ(Levels(), c.levels ? c.levels : kLevelsStored);
  }
}

// The name check must leave out the level being edited, or no level could be saved without a
// rename. The block flag of level 2 also has to come through the save as 1.
TEST_F(MemberLevelTest, AnUnchangedLevelSavesUnderItsOwnNameAndKeepsItsBlock) {
  int id = 2;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Run("MemberLevelWindows", &id, [&](htmlayout::CCoolWindow* w) { in::Click(FindCtrl(w, "#btn_save")); }),
            1);
  EXPECT_EQ(Levels(), kLevelsStored);
}

TEST_F(MemberLevelTest, CataloguePageListsLevelsInUseFirstAndRunsTheEditor) {
  std::vector<std::string> runs;
  // Stands in for the editor and returns 1 as after a save. When run for an edit it renames level
  // 3, so the page shows the new name only if it reads the list again afterwards.
  standIns.Register("MemberLevelWindows", 1, [&](const StandInRun&, void* param) {
    runs.push_back(param ? std::to_string(*static_cast<int*>(param)) : "new");
    if (param) db_.Exec("update g_customer_memberlevel set LevelName='白金卡' where LevelID=3");
  });
  std::wstring caption, before, after;
  json::value m = json::value::make_map();
  // With the value 16 the window opens as the member level list, which the caption check confirms.
  m.set_item("value", json::value(16));
  Run("OtherConfigWindow", &m, [&](htmlayout::CCoolWindow* w) {
    caption = win::GetWindowTextW(w->hwnd());
    before = Rows(Find(w, L"#config_list"));
    in::Click(Find(w, L"#btn_add"));
    // The edit button works on the chosen row, so 铜卡 is clicked first and its id 3 reaches the
    // editor.
    in::Click(RowWith(Find(w, L"#config_list"), L"铜卡"));
    in::Click(Find(w, L"#btn_edit"));
    after = Rows(Find(w, L"#config_list"));
  });
  EXPECT_EQ(caption, L"会员等级");
  // In use by points from high to low, then the blocked one.
  const std::size_t gold = before.find(L"1:金卡"), copper = before.find(L"3:铜卡"), silver = before.find(L"2:银卡");
  // find gives npos, the largest value, for a missing row, so the two comparisons already fail
  // without gold or copper and only silver needs its own check.
  EXPECT_TRUE(gold < copper && copper < silver && silver != std::wstring::npos) << qv::WideToUtf8(before);
  EXPECT_EQ(runs, (std::vector<std::string>{"new", "3"}));
  EXPECT_NE(after.find(L"白金卡"), std::wstring::npos) << qv::WideToUtf8(after);
}

}  // namespace
}  // namespace qvtest
