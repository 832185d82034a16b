// Position groups: names unique over every warehouse, the next id as a number and
// under a lock, and the group's positions added one by one or all that the right
// list shows, the shelf and the typed pattern bound as values.
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Runs the group dialog and the group's position window on two warehouses, then compares tables,
// lists and the order of statements sent. Params builds the map both windows take, where group 0
// asks for a new group. Members reads the stored membership and Listed what a list shows, so that
// screen and table can be held against each other.
class PositionGroupsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The largest group id is 10, so the next is 11. The row of type 5 has number 50 and would
    // lead to 51 if the type were not looked at. Position 5, A-09, lies in warehouse 2 and fits
    // the pattern A-0 used later. UNIQUE(GroupID, PositionsID) rejects a second row for a position
    // already in the group.
    db_.Exec(R"(
      drop table g_cfg_otherlist;
      create table g_cfg_otherlist(RecID INTEGER PRIMARY KEY AUTOINCREMENT, ExtraID INT DEFAULT 0,
        Extra VARCHAR(255) DEFAULT '', ListNO INT NOT NULL DEFAULT 0, ListType INT DEFAULT 0,
        ListValue VARCHAR(255) DEFAULT '', OrderPos INT DEFAULT 0, OtherListType INT DEFAULT 0);
      insert into g_cfg_otherlist(ListType, ListNO, ListValue, ExtraID) values
        (13, 9, '杭州发货区', 1), (13, 10, '杭州退货区', 1), (13, 2, '广州区', 2), (5, 50, '不是分组', 0);
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName) values (1, '杭州主仓'), (2, '广州分仓');
      insert into g_cfg_shelflist(ShelfID, WarehouseID, ShelfName) values (1, 1, 'A区'), (2, 1, 'B区'), (3, 2, '广州架');
      insert into g_cfg_positionslist(PositionsID, ShelfID, PositionsName) values
        (1, 1, 'A-01'), (2, 1, 'A-02'), (3, 2, 'B-01'), (4, 2, 'B''02'), (5, 3, 'A-09'), (6, 2, 'AB_1');
      create table g_cfg_positionsgroup(RecID INTEGER PRIMARY KEY AUTOINCREMENT, GroupID INT DEFAULT 0,
        PositionsID INT DEFAULT 0, WarehouseID INT DEFAULT 0, UNIQUE(GroupID, PositionsID));
      insert into g_cfg_positionsgroup(GroupID, PositionsID, WarehouseID) values (9, 1, 1);
    )");
  }
  static json::value Params(int group, int warehouse) {
    json::value m = json::value::make_map();
    m.set_item("GroupID", json::value(group));
    m.set_item("WarehouseID", json::value(warehouse));
    return m;
  }
  std::string Members(int group) {
    // Sorted in the inner query, so the joined ids come in a fixed order and can be compared as
    // text.
    return Query(
        "select group_concat(PositionsID, ',') from (select PositionsID from g_cfg_positionsgroup where "
        "GroupID=" +
        std::to_string(group) + " order by PositionsID)");
  }
  static std::vector<std::wstring> Listed(htmlayout::CCoolWindow* w, const wchar_t* list) {
    std::vector<std::wstring> out;
    // Only rows with a rec_id are positions; others, such as a heading, are left out.
    for (const element& row : Find(w, list).select_all(L"tr[rec_id]")) out.push_back(row.text());
    return out;
  }
};

TEST_F(PositionGroupsTest, GroupNamesAndNewIds) {
  // The cases build on one another. 广州区 belongs to warehouse 2 and is still refused in warehouse
  // 1. Group 9 may keep its own name, so a group does not count as its own duplicate. The new
  // groups get 11 in warehouse 2 and then 12 in warehouse 1, one sequence for both.
  struct Case {
    int group;
    int warehouse;
    const wchar_t* name;
    const wchar_t* message;  // null: saved
    const char* stored;      // "ListNO:ListValue:ExtraID" of the group afterwards
  } cases[] = {
      {0, 1, L"   ", L"请输入分组名称", nullptr},
      {0, 1, L"广州区", L"已存在同名分组名，请重新输入!", nullptr},
      {10, 1, L"杭州发货区", L"已存在同名分组名，请重新输入!", nullptr},
      {9, 1, L" 杭州发货区 ", nullptr, "9:杭州发货区:1"},
      {10, 1, L"杭州退货二区", nullptr, "10:杭州退货二区:1"},
      // One more than the largest id of any warehouse, as a number.
      {0, 2, L" 广州二区 ", nullptr, "11:广州二区:2"},
      {0, 1, L"杭州三区", nullptr, "12:杭州三区:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.name));
    json::value m = Params(c.group, c.warehouse);
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    // Taken before the dialog opens, so a refused case can show that neither a name nor a number
    // changed.
    const std::string before = Query("select group_concat(ListNO||ListValue) from g_cfg_otherlist");
    std::wstring loaded;
    bool focused = false;
    const int result = Run("GroupSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
      loaded = GetCtrlText(w, "#group_name");
      SetCtrlText(w, "#group_name", L"");
      in::TypeText(Find(w, L"#group_name"), c.name);
      in::Click(Find(w, L"#btn_save"));
      // A saved group closes the window, so w is searched only if it is still the open one.
      focused = FirstOpenWindow() == w && Find(w, L"#group_name").get_state(htmlayout::STATE_FOCUS);
    });
    if (c.group == 9) {
      EXPECT_EQ(loaded, L"杭州发货区");
    }
    if (c.message) {
      EXPECT_NE(result, 1);
      EXPECT_EQ(Query("select group_concat(ListNO||ListValue) from g_cfg_otherlist"), before);
      if (c.group == 10) {
        EXPECT_TRUE(focused);
      }
      continue;
    }
    EXPECT_EQ(result, 1);
    const std::string trimmed = qv::WideToUtf8(std::wstring(c.name));
    // The blanks around the typed name are removed by SQL's trim; the stored name has to equal the
    // result.
    EXPECT_EQ(Query("select ListNO||':'||ListValue||':'||ExtraID from g_cfg_otherlist where ListType=13 and "
                    "ListValue=trim('" +
                    trimmed + "')"),
              c.stored);
  }
  // The id was read locked inside the transaction that inserted the group; each rename
  // runs in a transaction of its own too (the group is compared with what was loaded).
  std::vector<std::string> order;
  // Reduces the recorded requests to the steps whose order matters. A maximum read without FOR
  // UPDATE is noted as "max" and so breaks the comparison.
  for (const auto& r : Requests()) {
    if (r.sql == "START TRANSACTION") order.push_back("begin");
    if (r.sql == "COMMIT") order.push_back("commit");
    if (r.sql.find("MAX(ListNO)") != std::string::npos)
      order.push_back(r.sql.find("FOR UPDATE") != std::string::npos ? "max locked" : "max");
    // rfind from position 0 accepts the text only at the start of the statement.
    if (r.sql.rfind("INSERT INTO g_cfg_otherlist", 0) == 0) order.push_back("insert");
  }
  // Two renames, then two inserts, each in a transaction of its own. The three refused cases must
  // leave no trace here. The locked read has to stand between begin and insert: a lock ends with
  // its transaction, and without it two clients could take the same number.
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "commit", "begin", "commit", "begin", "max locked",
                                             "insert", "commit", "begin", "max locked", "insert", "commit"}));
}

TEST_F(PositionGroupsTest, AddAllAddsExactlyWhatTheRightListShows) {
  // Position 1 is a member from the start and appears in every result. Shelf 2 adds 3, 4 and 6.
  // A-0 matches positions 1 and 2 here, and position 5 only in the other warehouse. B'0 finds
  // B'02, so the quote is plain text. The last pattern matches nothing, and neither may it run:
  // the group keeps its one member.
  struct Case {
    const wchar_t* search;  // typed and searched; null: none
    int shelf;              // chosen before the search; 0: none
    const char* members;    // of group 9 after "<<<"
  } cases[] = {
      {nullptr, 0, "1,2,3,4,6"},  // every position of warehouse 1, not warehouse 2's A-09
      {nullptr, 2, "1,3,4,6"},
      {L"A-0", 0, "1,2"},
      {L"B'0", 0, "1,4"},
      {L"%", 0, "1,2,3,4,6"},
      {L"B_", 0, "1,3,4,6"},  // "_" stays a wildcard: B-01, B'02, AB_1
      {L"'; DELETE FROM g_cfg_positionsgroup; --", 0, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search ? qv::WideToUtf8(c.search) : "shelf " + std::to_string(c.shelf));
    // Returns group 9 to its single member, since each case adds to the same table.
    db_.Exec("delete from g_cfg_positionsgroup where not (GroupID=9 and PositionsID=1)");
    json::value m = Params(9, 1);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要添加右边列表中的所有货位吗？");
    std::wstring header;
    std::vector<std::wstring> right, left;
    Run("GroupPosWindow", &m, [&](htmlayout::CCoolWindow* w) {
      header = GetCtrlText(w, "#edt_warehouse") + L"/" + GetCtrlText(w, "#edt_group");
      // The shelf is chosen through the selector, and that alone must narrow the right list; no
      // search follows in that case.
      if (c.shelf) in::ChooseOption(Find(w, L"#sel_shelflist"), json::value(c.shelf));
      if (c.search) {
        in::TypeText(Find(w, L"#edt_key"), c.search);
        in::Click(Find(w, L"#btn_search"));
      }
      // Read before the click, so it records what was on show when everything was added.
      right = Listed(w, L"#pos_list");
      in::Click(Find(w, L"#pos_add_all"));
      left = Listed(w, L"#group_pos_list");
    });
    EXPECT_EQ(header, L"杭州主仓/杭州发货区");
    // Compared by name, as the lists show them. For a pattern without matches the loop has nothing
    // to check, and the member ids above decide.
    EXPECT_EQ(Members(9), c.members);
    // What was listed on the right is what the group now holds, beside what it held.
    for (const std::wstring& name : right) EXPECT_NE(std::find(left.begin(), left.end(), name), left.end());
  }
  EXPECT_EQ(Query("select count(*) from g_cfg_positionslist"), "6");
}

TEST_F(PositionGroupsTest, TickedPositionsAddedAndRemoved) {
  json::value m = Params(9, 1);
  // This first answer is no, so the request to remove everything must leave the group as it was.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定移除分组内的所有货位吗？");
  std::vector<std::wstring> left;
  Run("GroupPosWindow", &m, [&](htmlayout::CCoolWindow* w) {
    const element right = Find(w, L"#pos_list");
    // Ticks the rows directly: position 1 is already in the group, position 3 is new.
    for (const wchar_t* id : {L"1", L"3"})
      right.find_first(std::wstring(L"tr[rec_id='") + id + L"']").set_state(htmlayout::STATE_CHECKED, 0);
    in::Click(Find(w, L"#pos_add"));  // 1 is a member already: skipped silently
    // A double-click adds the one row without a tick: members are now 1, 3 and 6.
    in::DoubleClick(right.find_first(L"tr[rec_id='6']"));
    in::Click(Find(w, L"#pos_rm_all"));  // answered no
    const element member = Find(w, L"#group_pos_list").find_first(L"tr[rec_id]");
    in::DoubleClick(member);  // the first member, position 1, goes
    // Read after position 1 was taken out, so two rows remain, matching the stored 3 and 6.
    left = Listed(w, L"#group_pos_list");
  });
  EXPECT_EQ(Members(9), "3,6");
  EXPECT_EQ(left.size(), 2u);
  // The same question answered with yes, in a fresh window, empties the group.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定移除分组内的所有货位吗？");
  Run("GroupPosWindow", &m, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#pos_rm_all")); });
  EXPECT_EQ(Members(9), "");
}

TEST_F(PositionGroupsTest, ThePositionSettingsOpenTheChosenGroup) {
  std::wstring param;
  standIns.Register("GroupPosWindow", 2,
                    [&](const StandInRun&, void* p) { param = static_cast<json::value*>(p)->to_string(); });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择分组!");
  Run("CargoSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The warehouse comes first, since the group row clicked below is one of that warehouse.
    in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(1));
    // No group is selected yet, so this click gives the message; the same button opens the window
    // once a row is chosen.
    in::Click(Find(w, L"#btn_group_pos"));
    in::Click(RowWith(Find(w, L"#group_list"), L"杭州退货区"));
    in::Click(Find(w, L"#btn_group_pos"));
  });
  // 10 is the number of 杭州退货区, so the group's ListNO is passed on.
  EXPECT_NE(param.find(L"10"), std::wstring::npos) << qv::WideToUtf8(param);
}

}  // namespace
}  // namespace qvtest
