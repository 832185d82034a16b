// The address-to-warehouse rules: the editor's refusals and trimming, an edited rule
// saved as it was, the address of a disabled rule taken, the search bound as a value,
// and disabling with nothing ticked.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/field_transform/transforms.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Drives the rule editor, the rule list and the catalogue button over four seeded rules. Rule 2 is
// disabled, rule 3 has a quote in its address and rule 4 a percent sign, which the search test
// needs. The table's unique key on Adr matters as well: it is what refuses a duplicate when the
// editor's own check misses it.
class WarehouseAdrTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(R"(
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName) values (1, '主仓'), (2, '华南仓');
      create view V_WarehouseList as select WarehouseID, WarehouseName from g_cfg_warehouselist;
      create table g_cfg_warehouseadr(RecID INTEGER PRIMARY KEY AUTOINCREMENT, WarehouseID INT DEFAULT 0,
        Adr VARCHAR(255) DEFAULT '' UNIQUE, bBlockUp TINYINT DEFAULT 0);
      insert into g_cfg_warehouseadr(RecID, WarehouseID, Adr, bBlockUp) values
        (1, 1, '杭州市西湖区', 0), (2, 2, '广州市天河区', 1), (3, 2, 'O''Brien 路', 0), (4, 1, '50%折扣街', 0);
    )");
  }
  // Shows every column of every rule in RecID order, so an unchanged string means that nothing was
  // stored, changed or removed.
  std::string Rules() {
    return Query(
        "select group_concat(RecID||':'||WarehouseID||':'||Adr||':'||bBlockUp, '|') from "
        "(select * from g_cfg_warehouseadr order by RecID)");
  }
  // Counts the recorded requests that write. The match is on upper-case words and leaves out
  // DELETE, so it fits the statements for saving and for switching the flag.
  size_t Updates() {
    size_t n = 0;
    for (const auto& r : Requests())
      if (r.sql.find("UPDATE") != std::string::npos || r.sql.find("INSERT") != std::string::npos) ++n;
    return n;
  }
  static std::vector<std::wstring> Addresses(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const element& row : Find(w, L"#tb_list").select_all(L"tr[rec_id]"))
      out.push_back(row.find_first(L"td[field='Adr'],[field='Adr']") ? row.find_first(L"[field='Adr']").text()
                                                                     : row.get_attribute(L"rec_id", L""));
    return out;
  }
};

TEST_F(WarehouseAdrTest, EditorRefusesOrStoresTrimmed) {
  // A null adr leaves the loaded address alone and warehouse 0 leaves the choice alone. On a new
  // rule that means no warehouse, which is refused; on rule 1 it means saving the loaded values
  // again.
  struct Case {
    int id;  // 0: a new rule
    const wchar_t* adr;
    int warehouse;
    const wchar_t* message;
    const char* stored;  // "WarehouseID:Adr:bBlockUp" of the rule afterwards, null when refused
  } cases[] = {
      {0, L"  \t ", 1, L"地址不能为空!", nullptr},
      {0, L"宁波市", 0, L"未选择仓库!", nullptr},
      // A disabled rule still holds its address.
      {0, L" 广州市天河区 ", 1, L"已存在其他规则使用该地址!", nullptr},
      {0, L"  宁波市鄞州区  ", 2, L"保存成功!", "2:宁波市鄞州区:0"},
      // Its own address is no conflict.
      {1, nullptr, 0, L"保存成功!", "1:杭州市西湖区:0"},
      {1, L"广州市天河区", 0, L"已存在其他规则使用该地址!", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adr ? qv::WideToUtf8(c.adr) : "unchanged");
    const std::string before = Rules();
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    int id = c.id;
    std::wstring loaded;
    // A null parameter opens the editor for a new rule; otherwise it gets the address of the
    // RecID.
    const int result = Run("WarehouseAdrDetailWindow", c.id ? &id : nullptr, [&](htmlayout::CCoolWindow* w) {
      loaded = GetCtrlText(w, "#edt_keyword");
      if (c.adr) {
        SetCtrlText(w, "#edt_keyword", L"");
        in::TypeText(Find(w, L"#edt_keyword"), c.adr);
      }
      if (c.warehouse) in::ChooseOption(Find(w, L"#warehouse_list"), json::value(c.warehouse));
      in::Click(Find(w, L"#btn_save"));
    });
    // Rule 1 still has its seeded address in both of its cases, since the first saves it unchanged
    // and the second is refused.
    if (c.id) {
      EXPECT_EQ(loaded, L"杭州市西湖区");
    }
    if (!c.stored) {
      EXPECT_NE(result, 1);
      EXPECT_EQ(Rules(), before);
      continue;
    }
    EXPECT_EQ(result, 1);
    // A new rule's number is not known beforehand, so the highest RecID is taken; the table is
    // AUTOINCREMENT, so that is the row just stored.
    const std::string rec = c.id ? std::to_string(c.id) : Query("select max(RecID) from g_cfg_warehouseadr");
    EXPECT_EQ(Query("select WarehouseID||':'||Adr||':'||bBlockUp from g_cfg_warehouseadr where RecID=" + rec),
              c.stored);
  }
}

TEST_F(WarehouseAdrTest, AnAddressTakenMeanwhileIsToldAsTaken) {
  // The check finds nothing; the server's unique key refuses the insert.
  EmptyWhen("SELECT RecID FROM g_cfg_warehouseadr WHERE Adr=");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"已存在其他规则使用该地址!");
  const std::string before = Rules();
  Run("WarehouseAdrDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Rule 1 already has this address. With the lookup made to come back empty, the save gets as
    // far as the insert, and the key violation must be told in the same words as a conflict found
    // by the check.
    in::TypeText(Find(w, L"#edt_keyword"), L"杭州市西湖区");
    in::ChooseOption(Find(w, L"#warehouse_list"), json::value(2));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Rules(), before);
}

// A rule that is gone is never told as saved: neither one that was not there when the
// editor opened nor one deleted while it was open. Nothing is stored and the editor stays.
TEST_F(WarehouseAdrTest, ARuleGoneIsRefusedNotToldAsSaved) {
  struct Case {
    const char* name;
    int id;
    bool deleteWhileOpen;
  } cases[] = {{"never there", 99, false}, {"deleted meanwhile", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rule 99 is reported twice, once when the editor fails to load it and once on saving. A rule
    // deleted while open loaded normally, so it is reported on saving alone.
    if (!c.deleteWhileOpen) boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的规则ID!");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的规则ID!");
    int id = c.id;
    bool stillOpen = false;
    std::string before;
    const int result = Run("WarehouseAdrDetailWindow", &id, [&](htmlayout::CCoolWindow* w) {
      // Runs once the editor is open, so the rule has been loaded by the time it disappears.
      if (c.deleteWhileOpen) db_.Exec("delete from g_cfg_warehouseadr where RecID=1");
      // Taken after the deletion; an earlier snapshot would still hold rule 1 and could not match
      // at the end.
      before = Rules();
      SetCtrlText(w, "#edt_keyword", L"");
      in::TypeText(Find(w, L"#edt_keyword"), L"宁波市海曙区");
      in::ChooseOption(Find(w, L"#warehouse_list"), json::value(2));
      in::Click(Find(w, L"#btn_save"));
      // Looked up after the save click, from inside the callback, to show that the refusal left
      // the editor on screen.
      stillOpen = static_cast<bool>(FindCtrl(w, "#btn_save"));
    });
    EXPECT_NE(result, 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Rules(), before);
  }
}

TEST_F(WarehouseAdrTest, SearchBindsTheTextAsAValue) {
  // Adr order puts "50%" first, then "O'Brien", then the Chinese names, hence 4, 3, 2, 1. A typed
  // "%" still works as a wildcard and finds all four, not just rule 4; blanks also list
  // everything. The text that ends in a DELETE is searched for like any other and matches no
  // address.
  struct Case {
    const wchar_t* typed;
    std::vector<std::wstring> ids;  // rec_id of the rows shown, in Adr order
  } cases[] = {
      {L"O'Brien", {L"3"}},
      {L"%", {L"4", L"3", L"2", L"1"}},
      {L"  ", {L"4", L"3", L"2", L"1"}},
      {L"天河", {L"2"}},
      {L"'; DELETE FROM g_cfg_warehouseadr; --", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    std::vector<std::wstring> shown, afterCancel;
    std::wstring kept;
    Run("WarehouseAdrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      in::TypeText(Find(w, L"#edt_key"), c.typed);
      in::Click(Find(w, L"#btn_search"));
      for (const element& row : Find(w, L"#tb_list").select_all(L"tr[rec_id]"))
        shown.push_back(row.get_attribute(L"rec_id", L""));
      // Cancelling brings back the full list but leaves the typed text in the box, spaces
      // included.
      in::Click(Find(w, L"#btn_cancel"));
      for (const element& row : Find(w, L"#tb_list").select_all(L"tr[rec_id]"))
        afterCancel.push_back(row.get_attribute(L"rec_id", L""));
      kept = GetCtrlText(w, "#edt_key");
    });
    EXPECT_EQ(shown, c.ids);
    EXPECT_EQ(afterCancel.size(), 4u);
    EXPECT_EQ(kept, c.typed);
  }
  EXPECT_EQ(Query("select count(*) from g_cfg_warehouseadr"), "4");
  // The typed name must not turn up in the text of any recorded statement; it has to travel as a
  // bound value.
  for (const auto& r : Requests()) EXPECT_EQ(r.sql.find("O'Brien"), std::string::npos) << r.sql;
}

TEST_F(WarehouseAdrTest, DisableAndEnableTheTickedRules) {
  // Nothing ticked: told, and nothing runs.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要停用的规则!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要取消停用的规则!");
  Run("WarehouseAdrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_block"));
    in::Click(Find(w, L"#btn_unblock"));
    // Editing with nothing ticked does nothing at all.
    in::Click(Find(w, L"#btn_modify"));
  });
  // Neither refused click may have sent a write, so the count is checked before the part that does
  // change rules.
  EXPECT_EQ(Updates(), 0u);

  boxes_.ExpectMessageBox(win::IDOK).Text(L"停用成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"取消停用成功!");
  std::wstring shown;
  Run("WarehouseAdrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tb_list");
    // Rows are ticked by setting their checked state directly, and rule 2 is left out because it
    // is already disabled.
    for (const wchar_t* id : {L"1", L"3"})
      list.find_first(std::wstring(L"tr[rec_id='") + id + L"']").set_state(htmlayout::STATE_CHECKED, 0);
    in::Click(Find(w, L"#btn_block"));
    // Checked with the window still open, between the two actions, so each one is proved by
    // itself.
    EXPECT_EQ(Rules(), "1:1:杭州市西湖区:1|2:2:广州市天河区:1|3:2:O'Brien 路:1|4:1:50%折扣街:0");
    // The first argument adds states and the second removes them. Clearing each row first makes
    // sure that rule 2 is the one rule enabled next; a leftover tick on 1 or 3 would enable that
    // too.
    for (const element& row : list.select_all(L"tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    list.find_first(L"tr[rec_id='2']").set_state(htmlayout::STATE_CHECKED, 0);
    in::Click(Find(w, L"#btn_unblock"));
    shown = SettingsTest::Rows(list);
  });
  EXPECT_EQ(Rules(), "1:1:杭州市西湖区:1|2:2:广州市天河区:0|3:2:O'Brien 路:1|4:1:50%折扣街:0");
  // The list was read again, names and flags shown as words.
  EXPECT_NE(shown.find(L"华南仓"), std::wstring::npos);
  EXPECT_NE(shown.find(L"是"), std::wstring::npos);
}

TEST_F(WarehouseAdrTest, TheWarehouseCatalogueOpensTheRules) {
  bool opened = false;
  standIns.Register("WarehouseAdrWindow", 2, [&](const StandInRun&, void*) { opened = true; });
  // The same settings window serves several catalogues, chosen by Type. With 1 it has the button
  // for the address rules; with 2 the button must be absent.
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(1));
  Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_warehouse_adr")); });
  EXPECT_TRUE(opened);
  m.set_item("Type", json::value(2));
  // Starts as true so that the test fails if the callback does not run.
  bool shown = true;
  Run("BaseSettingWindow", &m,
      [&](htmlayout::CCoolWindow* w) { shown = static_cast<bool>(FindCtrl(w, "#btn_warehouse_adr")); });
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace qvtest
