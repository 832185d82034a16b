// Shelves, positions and position groups of a warehouse.
#include "settings/cargo_setting/cargo_setting_window.h"

#include <soci/session.h>

#include <functional>

#include "app/elements/element_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/catalog_helpers.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Warehouse 3 starts with one shelf and one group, warehouse 8 with neither. Switching between
// them therefore shows at once whether a list belongs to the chosen warehouse.
class CargoSettingTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // In the group row ListNO is the number shown in the list and ExtraID the warehouse it belongs
    // to, so this row appears as 1:主仓分组 under warehouse 3.
    db_.Exec(R"(
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName) values (3, '主仓'), (8, '北京仓');
      insert into g_cfg_shelflist(ShelfID, WarehouseID, ShelfName) values (1, 3, '主仓货架');
      insert into g_cfg_otherlist(ListType, ListNO, ListValue, ExtraID) values (13, '1', '主仓分组', 3);
    )");
  }
  // Shelf inserts the peer received, on every connection.
  int Inserts() const {
    int n = 0;
    // Reconnecting opens another connection, so an insert sent again after a lost reply would be
    // missed if just one connection were searched.
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) n += q.sql.find("INSERT INTO g_cfg_shelflist") != std::string::npos;
    return n;
  }
  // Clears the edit before typing, because a refused name stays in it. Typing C区 after a kept B区
  // would otherwise give B区C区.
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    SetCtrlText(w, qv::WideToUtf8(sel).c_str(), L"");
    in::TypeText(Find(w, sel), text);
  }
};

// The steps depend on each other: a shelf is needed before a position, and the position has to go
// before the shelf can. The names carry quotes, semicolons and dashes, which must come back
// unchanged in the lists.
TEST_F(CargoSettingTest, AddAndDeleteAShelfAndItsPosition) {
  const std::wstring shelf = L"A'区;货架", position = L"A-01';--";
  std::wstring shelvesOf8, positions, positionsAfter, shelvesAfter, groupsOf3;
  Run("CargoSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Read before another warehouse is chosen, so it also shows that the window opens on warehouse
    // 3.
    groupsOf3 = Rows(Find(w, L"#group_list"));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(8)));
    EXPECT_EQ(Rows(Find(w, L"#shelf_list")), L"");
    Type(w, L"#shelf_name", shelf);
    in::Click(Find(w, L"#btn_add_shelf"));
    shelvesOf8 = Rows(Find(w, L"#shelf_list"));
    // A position is added to the selected shelf, so the new shelf must be clicked first.
    in::Click(RowWith(Find(w, L"#shelf_list"), L"A'区"));
    Type(w, L"#position_name", position);
    in::Click(Find(w, L"#btn_add_position"));
    positions = Rows(Find(w, L"#position_list"));

    // A shelf that still holds positions stays.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该货架下还有货位，不能删除!");
    // This press expects the refusal and no question, so the check for remaining positions has to
    // come before the confirmation.
    in::Click(Find(w, L"#btn_del_shelf"));

    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要删除该货位吗?");
    in::Click(RowWith(Find(w, L"#position_list"), L"A-01"));
    in::Click(Find(w, L"#btn_del_position"));
    positionsAfter = Rows(Find(w, L"#position_list"));

    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要删除该货架吗?");
    // The shelf is not clicked again: the selection made before the position was added still has
    // to hold here.
    in::Click(Find(w, L"#btn_del_shelf"));
    shelvesAfter = Rows(Find(w, L"#shelf_list"));
  });
  EXPECT_EQ(groupsOf3, L"1:主仓分组");
  EXPECT_NE(shelvesOf8.find(shelf), std::wstring::npos) << qv::WideToUtf8(shelvesOf8);
  // The shelf of warehouse 3 must not leak into the list of warehouse 8.
  EXPECT_EQ(shelvesOf8.find(L"主仓货架"), std::wstring::npos);
  EXPECT_NE(positions.find(position), std::wstring::npos) << qv::WideToUtf8(positions);
  EXPECT_EQ(positionsAfter, L"");
  EXPECT_EQ(shelvesAfter, L"");
  EXPECT_EQ(Query("select count(*) from g_cfg_positionslist"), "0");
  EXPECT_EQ(Query("select group_concat(ShelfName) from g_cfg_shelflist"), "主仓货架");
}

// Runs a blank name and a failed insert, each followed by a position typed with no shelf selected,
// and last a declined delete. Afterwards the seeded shelf must be the sole one and there must be
// no positions.
TEST_F(CargoSettingTest, RefusedOrIncompleteInputChangesNothing) {
  struct Case {
    const wchar_t* shelf;
    const char* fail;
    const wchar_t* message;
    bool answerNo;
  } cases[] = {
      {L"  ", "", L"货架名称不能为空!", false},
      {L"B区", "INSERT INTO g_cfg_shelflist", L"网络错误，请重试", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FailWhen(c.fail);
    std::wstring kept;
    Run("CargoSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Type(w, L"#shelf_name", c.shelf);
      in::Click(Find(w, L"#btn_add_shelf"));
      kept = GetCtrlText(w, "#shelf_name");
      // Positions need a shelf first.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择货架!");
      Type(w, L"#position_name", L"P1");
      in::Click(Find(w, L"#btn_add_position"));
    });
    FailWhen("");
    // A refused name stays in the edit as typed, including the two blanks of the first case.
    EXPECT_EQ(kept, c.shelf);
  }
  // Declining the confirmation keeps the shelf.
  Run("CargoSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(RowWith(Find(w, L"#shelf_list"), L"主仓货架"));
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要删除该货架吗?");
    in::Click(Find(w, L"#btn_del_shelf"));
  });
  EXPECT_EQ(Query("select group_concat(ShelfName) from g_cfg_shelflist"), "主仓货架");
  EXPECT_EQ(Query("select count(*) from g_cfg_positionslist"), "0");
}

TEST_F(CargoSettingTest, GroupDialogsGetTheGroupAndWarehouseAndTheListFollows) {
  std::vector<std::wstring> params;
  // Stands in for the group dialog. It records what it was given, and for GroupID 0, a new group,
  // it stores one under warehouse 8 so that the caller has something new to list.
  standIns.Register("GroupSettingWindow", 1, [&](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    // Kept as text, so the comparison below covers the key names and the absence of further keys
    // as well as the values.
    params.push_back(m->to_string());
    if (m->get_item("GroupID").get(0) == 0)
      db_.Exec("insert into g_cfg_otherlist(ListType, ListNO, ListValue, ExtraID) values (13, '2', '北京分组', 8)");
  });
  std::wstring groups;
  Run("CargoSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(RowWith(Find(w, L"#group_list"), L"主仓分组"));
    in::Click(Find(w, L"#btn_edit_group"));
    // The warehouse changes between the two presses, so the second dialog must get 8 and not the 3
    // that was current for the first.
    in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(8));
    in::Click(Find(w, L"#btn_add_group"));
    groups = Rows(Find(w, L"#group_list"));
  });
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0], LR"({"GroupID":1,"WarehouseID":3})");
  EXPECT_EQ(params[1], LR"({"GroupID":0,"WarehouseID":8})");
  // The list must hold the group added through the dialog and no longer the one of warehouse 3.
  EXPECT_EQ(groups, L"2:北京分组");
}

// A change whose reply is lost is never sent again: the shelf is read back on the
// reopened session, the user is told whether it was saved, and the list shows what the
// server holds. A read is repeated once after reconnecting, and the window goes on
// working on the reopened session.
TEST_F(CargoSettingTest, LostRepliesAreReadBackNeverSaveTwiceAndTheSessionGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> arm;
    const wchar_t* box;  // null: no message
    const char* stored;  // shelves of warehouse 3 afterwards
    const wchar_t* kept;  // the name edit after the first press
  };
  const Case cases[] = {
      {"saved, reply lost", [&] { DropWhen("INSERT INTO g_cfg_shelflist", true); },
       L"网络中断，已重新连接并核对：保存成功", "B区,主仓货架", L""},
      {"lost before it ran", [&] { DropWhen("INSERT INTO g_cfg_shelflist", false); },
       L"网络中断，未保存，已重新连接，请重新保存", "主仓货架", L"B区"},
      // The read back fails as well: nobody can tell, the list is read again.
      {"read back lost too",
       [&] {
         // Two faults together: the insert is stored but its reply is lost, and then the lookup
         // that should settle the matter fails. The user is told that the outcome is unknown, the
         // edit is emptied as after a save, and the list, read again, shows the stored shelf.
         DropWhen("INSERT INTO g_cfg_shelflist", true);
         FailWhen("SELECT 1 FROM g_cfg_shelflist WHERE WarehouseID");
       },
       settings::kOutcomeUnknown, "B区,主仓货架", L""},
      // A session already closed never sent the request: it is reopened and the change runs.
      {"session closed before", [] { MainServerSession().close(); }, nullptr, "B区,主仓货架", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the shelves that the previous case left, so each case starts from the seeded one.
    db_.Exec("delete from g_cfg_shelflist where ShelfName <> '主仓货架'");
    // The count covers the whole test, so each case compares with its own starting value.
    const int before = Inserts();
    std::wstring shown, after, kept;
    Run("CargoSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The fault is armed once the window is open, so the queries that fill it are not affected.
      c.arm();
      if (c.box) boxes_.ExpectMessageBox(win::IDOK).Text(c.box);
      Type(w, L"#shelf_name", L"B区");
      in::Click(Find(w, L"#btn_add_shelf"));
      // Lifts a failure that the case may have set, so that the next change below meets a working
      // server.
      FailWhen("");
      kept = GetCtrlText(w, "#shelf_name");
      shown = Rows(Find(w, L"#shelf_list"));
      // The window goes on: the next change is saved once.
      Type(w, L"#shelf_name", L"C区");
      in::Click(Find(w, L"#btn_add_shelf"));
      after = Rows(Find(w, L"#shelf_list"));
    });
    // C区 is left out because it comes from the second change, not the one under test. The inner
    // query sorts the names so that the joined text has a fixed order.
    EXPECT_EQ(Query("select group_concat(ShelfName, ',') from (select ShelfName from g_cfg_shelflist where "
                    "WarehouseID=3 and ShelfName <> 'C区' order by ShelfName)"),
              c.stored);
    // One insert for B区 and one for C区 make 2; sending the lost one again would make 3. In the
    // closed session case the first attempt did not reach the peer, so the total is 2 there too.
    EXPECT_EQ(Inserts() - before, 2) << "the lost insert is never sent again";
    EXPECT_EQ(kept, c.kept);
    // Both sides ask whether B区 is there, on the left in the list on screen and on the right in
    // the expected table. The list has to agree with the server whether the shelf was saved or
    // not.
    EXPECT_EQ(shown.find(L"B区") != std::wstring::npos, std::string(c.stored).find("B区") != std::string::npos)
        << qv::WideToUtf8(shown);
    EXPECT_NE(after.find(L"C区"), std::wstring::npos);
    EXPECT_EQ(Query("select count(*) from g_cfg_shelflist where ShelfName='C区'"), "1");
  }
}

// Deleting: the row gone is what a lost reply is read back from.
TEST_F(CargoSettingTest, ALostDeleteIsReadBackFromTheRowBeingGone) {
  // ran tells whether the delete was executed before its reply was lost. If so, the row is gone
  // and success is reported; if not, position 7 is still there and the user is asked to try again.
  struct Case {
    bool ran;
    const wchar_t* box;
    const char* left;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：删除成功", "0"},
      {false, L"网络中断，货位未删除，已重新连接，请重试", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // Puts the position back with the fixed id 7 on the seeded shelf, since the first case deletes
    // it.
    db_.Exec("delete from g_cfg_positionslist; insert into g_cfg_positionslist(PositionsID, ShelfID, PositionsName) "
             "values (7, 1, 'P7')");
    std::wstring shown;
    Run("CargoSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      in::Click(RowWith(Find(w, L"#shelf_list"), L"主仓货架"));
      in::Click(RowWith(Find(w, L"#position_list"), L"P7"));
      // The two messages come in this order: the question before the delete is sent, then the
      // result of reading back.
      boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要删除该货位吗?");
      boxes_.ExpectMessageBox(win::IDOK).Text(c.box);
      DropWhen("DELETE FROM g_cfg_positionslist", c.ran);
      in::Click(Find(w, L"#btn_del_position"));
      shown = Rows(Find(w, L"#position_list"));
    });
    EXPECT_EQ(Query("select count(*) from g_cfg_positionslist where PositionsID=7"), c.left);
    EXPECT_EQ(shown.find(L"P7") != std::wstring::npos, std::string(c.left) == "1") << qv::WideToUtf8(shown);
  }
}

// The text that triggers the loss fits two reads, the one that fills the position list and the one
// that counts positions before a delete. Each is lost once and must be repeated without the user
// noticing.
TEST_F(CargoSettingTest, LostCountIsReadOnceMore) {
  DropWhen("FROM g_cfg_positionslist WHERE ShelfID", false);
  Run("CargoSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The list's own read is repeated after reconnecting, as is the count below.
    in::Click(RowWith(Find(w, L"#shelf_list"), L"主仓货架"));
    // Armed a second time because the first loss was used up by the list's read when the shelf was
    // clicked.
    DropWhen("FROM g_cfg_positionslist WHERE ShelfID", false);
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要删除该货架吗?");
    in::Click(Find(w, L"#btn_del_shelf"));
  });
  // The first connection plus one reopened after each of the two lost replies make 3.
  EXPECT_EQ(peer_->ConnectionCount(), 3u);
  EXPECT_EQ(Query("select group_concat(ShelfName) from g_cfg_shelflist"), "主仓货架");
}

}  // namespace
}  // namespace qvtest
