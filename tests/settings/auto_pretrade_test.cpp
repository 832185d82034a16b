// The pre-order rules list and editor: rule texts of every kind, the refusals and
// duplicates per kind, thresholds read as decimals, an unchanged save that writes
// nothing, a rule gone before its save, and the switch.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/sys_config.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Drives the rule list and the rule editor as a user would and compares the table afterwards. A
// rule is a g_cfg_otherlist row with ListType 5, its kind in ListNO and its keyword or threshold
// in ListValue. Message boxes are queued before Run opens a modal window, the lambda acts inside
// it, and results are checked once it has closed. SetUp rebuilds the table, so the tests can rely
// on fixed RecIDs.
class AutoPreTradeTest : public SettingsTest {
 protected:
  // Rows 1 to 6 cover kinds 0 to 5 in order, row 7 has the unknown kind 9, and row 8 belongs to
  // another list type.
  void SetUp() override {
    SettingsTest::SetUp();
    // The server's column defaults to kind 0; other list types must stay out of the list.
    db_.Exec(R"(
      drop table g_cfg_otherlist;
      create table g_cfg_otherlist(RecID INTEGER PRIMARY KEY AUTOINCREMENT, ExtraID INT DEFAULT 0,
        Extra VARCHAR(255) DEFAULT '', ListNO VARCHAR(255) NOT NULL DEFAULT '0', ListType INT DEFAULT 0,
        ListValue VARCHAR(255) DEFAULT '', OrderPos INT DEFAULT 0, OtherListType INT DEFAULT 0);
      insert into g_cfg_otherlist(RecID, ListType, ListNO, ListValue) values
        (1, 5, '0', '赠品'), (2, 5, '1', '10'), (3, 5, '2', '2.5'), (4, 5, '3', '-1'),
        (5, 5, '4', '0'), (6, 5, '5', '红色'), (7, 5, '9', '其他'), (8, 13, '1', '不是规则');
    )");
  }

  // A null id opens the editor for a new rule, otherwise it points to the RecID to load. The
  // result is 1 only after a successful save.
  int Edit(int* id, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("AutoPreTradeDetailWindow", id, act);
  }
  // Clears the field first, so the outcome does not depend on what the editor had loaded into it.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* id, const std::wstring& text) {
    SetCtrlText(w, id, L"");
    in::TypeText(Find(w, id), text);
  }
  // Gives all rules as one string, such as "1:0:赠品|2:1:10|...", for comparing before and after.
  // The inner select fixes the order, which group_concat would not promise by itself.
  std::string Rules() {
    return Query(
        "select group_concat(RecID||':'||ListNO||':'||ListValue, '|') from "
        "(select * from g_cfg_otherlist where ListType=5 order by RecID)");
  }
  // Counts logged statements that contain a writing verb, each once. The search is case-sensitive
  // and matches upper-case verbs. The log may already hold writes, so callers compare two counts
  // and do not expect zero.
  size_t Changes() {
    size_t n = 0;
    for (const auto& r : Requests())
      if (r.sql.find("INSERT") != std::string::npos || r.sql.find("UPDATE") != std::string::npos ||
          r.sql.find("DELETE") != std::string::npos || r.sql.find("REPLACE") != std::string::npos)
        ++n;
    return n;
  }
};

TEST_F(AutoPreTradeTest, ListShowsEveryKindsTextAndOnlyRules) {
  std::vector<std::wstring> texts;
  Run("AutoPreTradeConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The texts are copied out here, because the elements belong to a window that is gone once Run
    // returns.
    for (const element& row : Find(w, L"#tb_list").select_all(L"tr[rec_id]"))
      texts.push_back(row.get_attribute(L"rec_id", L"") + L"=" + row.find_first(L"[field='ListValue']").text());
    EXPECT_FALSE(GetCtrlBool(w, "#chk_is_open"));
  });
  // Kinds 1 to 4 differ in what is subtracted from the stock: nothing, ordered, awaiting shipment,
  // or both. The unknown kind 9 shows its bare value, and row 8 does not appear.
  EXPECT_EQ(texts, (std::vector<std::wstring>{
                       L"1=货品中有关键字:赠品",
                       L"2=货品库存(实际库存) 低于 10",
                       L"3=货品库存(实际库存-订购量) 低于 2.5",
                       L"4=货品库存(实际库存-待发货量) 低于 -1",
                       L"5=货品库存(实际库存-订购量-待发货量) 低于 0",
                       L"6=规格中有关键字:红色",
                       L"7=其他",
                   }));
}

TEST_F(AutoPreTradeTest, NewRulesRefusedOrStoredByKind) {
  // Rows added by one case stay for the next. A rule is a duplicate only when kind and value both
  // match: " 10 " of type 1 is trimmed and meets row 2, while "10" of type 4 is new. Negative
  // thresholds such as -3 are allowed.
  struct Case {
    const wchar_t* radio;
    const wchar_t* text;  // into the kind's edit
    // The value chosen in the dropdown, which becomes the ListNO of the stored row; 0 leaves the
    // dropdown alone for keyword rules.
    int stockType;
    const wchar_t* message;
    const char* stored;  // "ListNO:ListValue" of the new row, null when refused
  } cases[] = {
      {L"#rd_keyword", L"   ", 0, L"请输入有效的关键字!", nullptr},
      {L"#rd_keyword", L"赠品", 0, L"该关键字已存在!", nullptr},
      // A SKU keyword of the same text is another rule.
      {L"#rd_keyword", L"红色", 0, L"添加成功!", "0:红色"},
      {L"#rd_keyword_spec", L"红色", 0, L"该关键字已存在!", nullptr},
      {L"#rd_keyword_spec", L"赠品", 0, L"添加成功!", "5:赠品"},
      {L"#rd_keyword_spec", L"  ", 0, L"请输入有效的关键字!", nullptr},
      {L"#rd_stock", L"", 1, L"请输入要转预订单的库存数!", nullptr},
      {L"#rd_stock", L"1.2.3", 1, L"无效的数值!", nullptr},
      {L"#rd_stock", L"a1", 4, L"无效的数值!", nullptr},
      {L"#rd_stock", L"--3", 4, L"无效的数值!", nullptr},
      {L"#rd_stock", L" 10 ", 1, L"已存在相同的规则!", nullptr},
      {L"#rd_stock", L"0", 4, L"已存在相同的规则!", nullptr},
      {L"#rd_stock", L"-3", 1, L"添加成功!", "1:-3"},
      {L"#rd_stock", L"10", 4, L"添加成功!", "4:10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(std::wstring(c.radio) + L" [" + c.text + L"]"));
    // Read anew for each case, since earlier cases may have added rules.
    const std::string before = Rules();
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    std::wstring kept;
    const int result = Edit(nullptr, [&](htmlayout::CCoolWindow* w) {
      // A new rule starts out as a goods keyword, before any radio is clicked.
      EXPECT_TRUE(GetCtrlBool(w, "#rd_keyword"));
      in::Click(Find(w, c.radio));
      // The wstring makes this a comparison of text; two wchar_t pointers would be compared by
      // address.
      const wchar_t* edit = std::wstring(c.radio) == L"#rd_keyword"        ? L"#edt_keyword"
                            : std::wstring(c.radio) == L"#rd_keyword_spec" ? L"#edt_keyword_spec"
                                                                           : L"#edt_stock_below";
      Type(w, edit, c.text);
      if (c.stockType) in::ChooseOption(Find(w, L"#sel_stock_type"), json::value(c.stockType));
      in::Click(Find(w, L"#btn_save"));
      // Read while the editor is still open after a refusal; the value is used only in that case.
      kept = GetCtrlText(w, edit);
    });
    if (!c.stored) {
      EXPECT_NE(result, 1);
      EXPECT_EQ(Rules(), before);
      EXPECT_EQ(kept, c.text);  // a refusal leaves the input as typed
      continue;
    }
    EXPECT_EQ(result, 1);
    // RecID is assigned in ascending order, so the new row comes first.
    EXPECT_EQ(Query("select ListNO||':'||ListValue from g_cfg_otherlist where ListType=5 order by RecID desc"),
              c.stored);
  }
}

TEST_F(AutoPreTradeTest, EditorLoadsEachKindAndSavesChanges) {
  struct Case {
    int id;
    const wchar_t* radio;  // checked after loading
    const wchar_t* edit;
    const wchar_t* shown;
    // For row 3, of kind 2, this is 0 although it is a stock rule, because the dropdown has no
    // such entry to compare with.
    int stockType;  // 0: not a stock rule
  } cases[] = {
      {1, L"#rd_keyword", L"#edt_keyword", L"赠品", 0},
      {2, L"#rd_stock", L"#edt_stock_below", L"10", 1},
      // A kind the dropdown does not offer still opens as a stock rule.
      {3, L"#rd_stock", L"#edt_stock_below", L"2.5", 0},
      {6, L"#rd_keyword_spec", L"#edt_keyword_spec", L"红色", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Edit takes a pointer to a changeable int, which the const case cannot give.
    int id = c.id;
    Edit(&id, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(GetCtrlBool(w, c.radio));
      // Checks the other two radios as well, so that loading a rule leaves exactly one of them on.
      for (const wchar_t* other : {L"#rd_keyword", L"#rd_keyword_spec", L"#rd_stock"})
        if (std::wstring(other) != c.radio) {
          EXPECT_FALSE(GetCtrlBool(w, other)) << qv::WideToUtf8(other);
        }
      EXPECT_EQ(GetCtrlText(w, c.edit), c.shown);
      if (c.stockType) {
        EXPECT_EQ(GetCtrlInt(w, "#sel_stock_type"), c.stockType);
      }
    });
  }

  // A stock rule turned into a SKU keyword; a keyword renamed onto an existing one.
  int id = 2;
  // Queued before Edit, as the box appears while the modal editor is still running.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  EXPECT_EQ(Edit(&id,
                 [&](htmlayout::CCoolWindow* w) {
                   in::Click(Find(w, L"#rd_keyword_spec"));
                   Type(w, L"#edt_keyword_spec", L"蓝色");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  // The same RecID changes from "1:10" to "5:蓝色": a change of kind updates the row in place, kind
  // and value together.
  EXPECT_EQ(Query("select ListNO||':'||ListValue from g_cfg_otherlist where RecID=2"), "5:蓝色");
  id = 1;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"已存在该关键字!");
  // Row 20 is the obstacle: renaming row 1 to its keyword must be refused. The message for an
  // existing rule is worded differently from the one for a new rule.
  db_.Exec("insert into g_cfg_otherlist(RecID, ListType, ListNO, ListValue) values (20, 5, '0', '样品')");
  EXPECT_NE(Edit(&id,
                 [&](htmlayout::CCoolWindow* w) {
                   Type(w, L"#edt_keyword", L"样品");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_EQ(Query("select ListValue from g_cfg_otherlist where RecID=1"), "赠品");
}

TEST_F(AutoPreTradeTest, UnchangedSaveWritesNothingAndAVanishedRuleIsNoSuccess) {
  // "10.00" is the stored 10: thresholds compare as numbers.
  for (const wchar_t* typed : {L"10", L"10.00"}) {
    int id = 2;
    // Taken before the editor opens, so any write during loading would count too.
    const size_t sent = Changes();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    EXPECT_EQ(Edit(&id,
                   [&](htmlayout::CCoolWindow* w) {
                     Type(w, L"#edt_stock_below", typed);
                     in::Click(Find(w, L"#btn_save"));
                   }),
              1);
    // The save still reports success and returns 1, though no writing statement was sent.
    EXPECT_EQ(Changes(), sent);
  }

  // Gone before the editor opened: it says so, and a save updates nothing nor claims success.
  int gone = 99;
  // Two boxes are due, one when rule 99 fails to load and one at the save; the editor stays open
  // between them.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的规则ID!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的规则ID!");
  const std::string before = Rules();
  EXPECT_NE(Edit(&gone,
                 [&](htmlayout::CCoolWindow* w) {
                   Type(w, L"#edt_keyword", L"新词");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  // Deleted while the editor was open.
  int id = 6;
  // One box only: rule 6 loads normally and is missed at the save.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的规则ID!");
  EXPECT_NE(Edit(&id,
                 [&](htmlayout::CCoolWindow* w) {
                   // Deleted straight in the database before the click, so the editor still holds
                   // a rule that no longer exists.
                   db_.Exec("delete from g_cfg_otherlist where RecID=6");
                   Type(w, L"#edt_keyword_spec", L"绿色");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  // Cuts "|6:5:红色" out of the earlier string and keeps the rest. As that string was taken before
  // the attempt on 99, this also shows that neither save inserted or changed a row.
  EXPECT_EQ(Rules(), before.substr(0, before.find("|6:")) + before.substr(before.find("|7:")));
}

TEST_F(AutoPreTradeTest, ListDeletesTheChosenRuleAndStoresTheSwitch) {
  std::vector<std::wstring> opened;
  // Takes the place of the editor and records what the list passes to it: null for a new rule,
  // otherwise a pointer to the RecID.
  standIns.Register("AutoPreTradeDetailWindow", 1, [&](const StandInRun&, void* param) {
    opened.push_back(param ? std::to_wstring(*static_cast<int*>(param)) : L"new");
  });
  // Set before the window opens, because the checkbox is read from this setting on opening.
  BasicTools::SetSysConfig("Trade_bAutoToPreTrade", "1");
  std::wstring after;
  bool shownOn = false;
  Run("AutoPreTradeConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    shownOn = GetCtrlBool(w, "#chk_is_open");
    const size_t sent = Changes();
    // Nothing chosen: modify and delete do nothing.
    in::Click(Find(w, L"#btn_modify"));
    // No box is queued for these clicks, and the later check of opened shows that modify did not
    // reach the editor.
    in::Click(Find(w, L"#btn_delete"));
    EXPECT_EQ(Changes(), sent);
    in::Click(Find(w, L"#btn_new"));
    // The row of "红色" has RecID 6, hence the "6" in opened. The single click after it moves the
    // choice to RecID 1, the rule then deleted.
    in::DoubleClick(RowWith(Find(w, L"#tb_list"), L"红色"));
    in::Click(RowWith(Find(w, L"#tb_list"), L"赠品"));
    // Only the result is announced; the script expects no question before the deletion.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
    in::Click(Find(w, L"#btn_delete"));
    // Read in the same window, so it shows that the list refreshes itself after the deletion.
    after = Rows(Find(w, L"#tb_list"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"已关闭自动转预订单");
    // The click turns the switch off and stores it at once; there is no separate save step.
    in::Click(Find(w, L"#chk_is_open"));
  });
  EXPECT_TRUE(shownOn);
  EXPECT_EQ(opened, (std::vector<std::wstring>{L"new", L"6"}));
  EXPECT_EQ(after.find(L"1:"), std::wstring::npos) << qv::WideToUtf8(after);
  EXPECT_NE(after.find(L"2:"), std::wstring::npos) << qv::WideToUtf8(after);
  EXPECT_EQ(Query("select count(*) from g_cfg_otherlist where RecID=1"), "0");
  EXPECT_EQ(Query("select CfgValue from g_cfg_sys where CfgKey='Trade_bAutoToPreTrade'"), "0");
  // The table and the settings reader must agree, so a change made in the window is also what
  // other callers of GetSysConfig get.
  EXPECT_EQ(BasicTools::GetSysConfig("Trade_bAutoToPreTrade"), "0");

  boxes_.ExpectMessageBox(win::IDOK).Text(L"已开启自动转预订单");
  Run("AutoPreTradeConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // A newly opened window starts from the stored 0, and the click then turns the switch on
    // again.
    EXPECT_FALSE(GetCtrlBool(w, "#chk_is_open"));
    in::Click(Find(w, L"#chk_is_open"));
  });
  EXPECT_EQ(Query("select CfgValue from g_cfg_sys where CfgKey='Trade_bAutoToPreTrade'"), "1");

  // A refused switch is reported.
  FailWhen("Trade_bAutoToPreTrade', :CfgValue");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
  Run("AutoPreTradeConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#chk_is_open")); });
  FailWhen("");
  // The failed click tried to switch off, and the stored value is still the 1 from the step
  // before.
  EXPECT_EQ(Query("select CfgValue from g_cfg_sys where CfgKey='Trade_bAutoToPreTrade'"), "1");
}

}  // namespace
}  // namespace qvtest
