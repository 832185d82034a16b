// 选择计数单 and 计数单查询 on the demo sheets: what the picker hands back (blocked
// goods asked about), the searches and filters, delete and restore, opening a sheet,
// and merging.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/binding/record_binding.h"

#include "counting_sheet_fixture.h"
#include "server/dropped_statement_session.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Results are copied out inside the callback, while the window exists, and mostly compared after
// it has closed.
class CountingSheetLists : public CountingSheetsOnServer {
 protected:
  void TearDown() override {
    // SKU 4 is unblocked here rather than in the case, so that a failed check cannot leave it
    // blocked for the next one.
    Exec("UPDATE g_goods_goodsspec SET bBlockUp=0 WHERE SpecID=4");
    CountingSheetsOnServer::TearDown();
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#order_list"); }
  static std::vector<int> Demo(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    // Keeps the list order and drops ids outside 24101-24199, so sheets from other demo data do
    // not disturb the comparisons.
    for (int id : Ids(List(w)))
      if (id >= 24101 && id <= 24199) out.push_back(id);
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_cause"), json::value(kind)));
    Type(w, L"#edit_keyword", text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  // Checks exactly these rows: Ctrl+click takes the checked ones off, then checks these.
  static void CheckOnly(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    // Callers pass ids from newest to oldest, as the list shows them, so the first id is also the
    // first checked row, the one that delete and merge act on.
    const element list = List(w);
    for (const element& row : list.select_all(L":root > tr:checked, :root > tr[check=\"1\"]"))
      in::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
    Tick(list, ids);
  }
  // The context menu of the list, opened over the first checked row; the checks stay.
  static void ListMenu(htmlayout::CCoolWindow* w, const wchar_t* item) {
    const element row = List(w).find_first(L":root > tr:checked, :root > tr[check=\"1\"]");
    // Without a checked row this returns before the menu is clicked, so the case for an empty
    // choice clicks its item directly.
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::RightClick(row, htmlayout::CONTROL_KEY_PRESSED));
    EXPECT_TRUE(in::Click(Find(w, item)));
    qvview::Pump();
  }
  // The column goes into the SQL as written, so an expression such as CONCAT(bDel, '|',
  // OperatorID) works too.
  std::string Sheet(int id, const char* column) {
    return One(std::string("SELECT ") + column + " FROM g_stock_checkspec WHERE StockCheckID=" + std::to_string(id));
  }
};

TEST_F(CountingSheetLists, ThePickerHandsBackTheCheckedSheetsNewestFirst) {
  // Blocked goods in the third checked sheet are found as well as in the first.
  Exec("UPDATE g_goods_goodsspec SET bBlockUp=1 WHERE SpecID=4");
  std::vector<int> none, three, listed, merged, searched;
  EXPECT_EQ(Run("StockCheckSpecSelcetWindow", &none, [&](htmlayout::CCoolWindow* w) {
              listed = Demo(w);
              Press(w, L"#btn_save");
            }),
            2);
  EXPECT_TRUE(none.empty());
  // Under the default filters 24106, already merged, and 24107, deleted, are missing.
  EXPECT_EQ(listed, (std::vector<int>{24108, 24105, 24104, 24103, 24102, 24101}));
  const int result = Run("StockCheckSpecSelcetWindow", &three, [&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {24103, 24102, 24101});
    // Each press of save meets one question. No leaves the window open and the vector empty, so
    // the same checks can be answered with Yes on the second press.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"所选计数单中存在已停用的货品, 是否继续?");
    Press(w, L"#btn_save");
    EXPECT_TRUE(three.empty());
    boxes_.ExpectMessageBox(win::IDYES).Text(L"所选计数单中存在已停用的货品, 是否继续?");
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(three, (std::vector<int>{24103, 24102, 24101}));
  // 取消 beside 选择 takes nothing, whatever is checked
  std::vector<int> cancelled;
  EXPECT_EQ(Run("StockCheckSpecSelcetWindow", &cancelled, [&](htmlayout::CCoolWindow* w) {
              CheckOnly(w, {24105});
              Press(w, L".btn_cancel");
            }),
            2);
  EXPECT_TRUE(cancelled.empty());
  std::vector<int> unused;
  Run("StockCheckSpecSelcetWindow", &unused, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_merge"), json::value(-1)));
    qvview::Pump();
    merged = Demo(w);
    Search(w, 3, L"纯 T恤");
    searched = Demo(w);
    CloseThroughFrame(w);
  });
  // Merged sheets can be chosen under 全部; deleted ones are never listed.
  EXPECT_EQ(merged, (std::vector<int>{24108, 24106, 24105, 24104, 24103, 24102, 24101}));
  // The search keeps the merge filter: 24106 is found here, while the same words under the default
  // filter of the search window give only 24104 to 24101.
  EXPECT_EQ(searched, (std::vector<int>{24106, 24104, 24103, 24102, 24101}));
}

TEST_F(CountingSheetLists, SearchesBindTheKeywordAndKeepTheFilter) {
  // The C++ literal reaches the server as a\\b''c, which SQL stores as a\b'c, exactly what one of
  // the searches below types.
  Exec("UPDATE g_stock_checkspec SET Remark='a\\\\b''c' WHERE StockCheckID=24105");
  struct Case {
    int kind;
    std::wstring keyword;
    std::vector<int> found;
  } cases[] = {
      {1, L"JS2026121824103", {24103}},
      {1, L"JS20261218", {}},  // the whole number only
      {2, L"QV0002", {24105, 24101}},
      {3, L"纯 T恤", {24104, 24103, 24102, 24101}},  // words in order
      {4, L"6900001000005", {24105}},
      {5, L"6900009000002", {24103, 24102}},  // a barcode shared by SKUs 2 and 3
      {8, L"货位%演示", {24104, 24103}},
      {8, L"货位计数演示_", {24104, 24103}},
      {8, L"a\\b'c", {24105}},  // quote and backslash as typed
      {8, L"JS'1", {}},
      {9, L"zhang", {24102}},
  };
  std::vector<std::vector<int>> found;
  std::vector<int> deleted, mergedSearch, allAfter, noType, noWarehouse;
  Run("StockCheckSpecSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      Search(w, c.kind, c.keyword);
      found.push_back(Demo(w));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询关键字");
    Search(w, 1, L"");
    // The deleted view searches the deleted sheets.
    ChooseIn(w, L"#sel_del", 1);
    deleted = Demo(w);
    Search(w, 9, L"zhang");
    mergedSearch = Demo(w);
    ChooseIn(w, L"#sel_del", 0);
    // Filters are tried one at a time and set back before the next. The box still says zhang,
    // which finds only 24102 among the undeleted sheets, yet the type filter lists 24108 and
    // 24105: a changed filter reloads without the keyword.
    ChooseIn(w, L"#sel_type", 0);
    noType = Demo(w);
    EXPECT_EQ(Text(w, L"#edit_keyword"), L"zhang");
    ChooseIn(w, L"#sel_type", -1);
    ChooseIn(w, L"#sel_warehouse", 0);
    noWarehouse = Demo(w);
    ChooseIn(w, L"#sel_warehouse", -1);
    ChooseIn(w, L"#sel_merge", 1);
    allAfter = Demo(w);
    CloseThroughFrame(w);
  });
  // The window loop stores one result per case, so both arrays share an index.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(found[i], cases[i].found) << i << " " << qv::WideToUtf8(cases[i].keyword);
  EXPECT_EQ(deleted, (std::vector<int>{24107}));
  EXPECT_EQ(mergedSearch, (std::vector<int>{24107}));
  EXPECT_EQ(noType, (std::vector<int>{24108, 24105}));
  EXPECT_EQ(noWarehouse, (std::vector<int>{24108}));
  EXPECT_EQ(allAfter, (std::vector<int>{24106}));
}

TEST_F(CountingSheetLists, DeleteAndRestoreTakeTheFirstCheckedSheet) {
  std::vector<int> afterDelete, deletedView;
  std::vector<std::pair<int, bool>> opened;
  // Takes the place of the sheet editor and keeps what it was opened with. The defaults 0 and
  // false differ from the expected 24107 and true, so a missing field would show.
  StandIns().Register("StockCheckSpecNewWindow", 2, [&](const StandInRun&, void* param) {
    const auto* p = static_cast<const json::value*>(param);
    opened.emplace_back(GetJsonRowField("OrderID", *p).get(0), GetJsonRowField("ReadOnly", *p).get(false));
  });
  Run("StockCheckSpecSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择计数单");
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_del")));
    qvview::Pump();
    // With two sheets checked only 24102, the first, may go; 24101 must stay undeleted and without
    // a log row.
    CheckOnly(w, {24102, 24101});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    ListMenu(w, L"#mnu_del");
    afterDelete = Demo(w);
    ChooseIn(w, L"#sel_del", 1);
    deletedView = Demo(w);
    EXPECT_TRUE(Find(w, L"#mnu_del").get_state(htmlayout::STATE_DISABLED));
    DoubleClick(Row(List(w), 24107));
    CheckOnly(w, {24102});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    ListMenu(w, L"#mnu_re");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(afterDelete, (std::vector<int>{24108, 24105, 24104, 24103, 24101}));
  EXPECT_EQ(deletedView, (std::vector<int>{24107, 24102}));
  EXPECT_EQ(Sheet(24102, "CONCAT(bDel, '|', OperatorID)"), "0|1");
  EXPECT_EQ(Sheet(24101, "bDel"), "0");
  EXPECT_EQ(LogOf("24102"), (std::vector<std::string>{"删除计数单", "恢复计数单"}));
  EXPECT_TRUE(LogOf("24101").empty());
  // The deleted view opens a sheet read-only.
  EXPECT_EQ(opened, (std::vector<std::pair<int, bool>>{{24107, true}}));
}

TEST_F(CountingSheetLists, ADeleteWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  std::vector<int> afterDelete;
  {
    // Made before the window opens and gone at the end of the block, so the checks that follow do
    // not run through it.
    LostCommitSession lost(&s_);
    Run("StockCheckSpecSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      CheckOnly(w, {24102});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
      // Armed only after the rows are checked, so that the reply lost belongs to the commit of the
      // delete; Dropped then proves that the loss took place.
      lost.Arm();
      ListMenu(w, L"#mnu_del");
      EXPECT_TRUE(lost.Dropped());
      afterDelete = Demo(w);
      CloseThroughFrame(w);
    });
  }
  EXPECT_EQ(afterDelete, (std::vector<int>{24108, 24105, 24104, 24103, 24101}));
  EXPECT_EQ(Sheet(24102, "bDel"), "1");
  // A single row shows that the delete was not run again after the reconnect.
  EXPECT_EQ(LogOf("24102"), (std::vector<std::string>{"删除计数单"}));
}

TEST_F(CountingSheetLists, ADeleteTheServerRefusesIsToldAndChangesNothing) {
  Exec("DROP TRIGGER IF EXISTS qv_test_delete_fails");
  // Fires only when bDel changes, so other updates of the table pass.
  Exec("CREATE TRIGGER qv_test_delete_fails BEFORE UPDATE ON g_stock_checkspec FOR EACH ROW BEGIN IF NEW.bDel<>OLD.bDel "
       "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='delete refused'; END IF; END");
  std::vector<int> after;
  Run("StockCheckSpecSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {24102});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    ListMenu(w, L"#mnu_del");
    after = Demo(w);
    CloseThroughFrame(w);
  });
  // Dropped here because the TearDown of the counting sheets names a different trigger, and a
  // later delete would otherwise be refused.
  Exec("DROP TRIGGER IF EXISTS qv_test_delete_fails");
  EXPECT_EQ(after, (std::vector<int>{24108, 24105, 24104, 24103, 24102, 24101}));
  EXPECT_EQ(Sheet(24102, "bDel"), "0");
  EXPECT_TRUE(LogOf("24102").empty());
}

TEST_F(CountingSheetLists, MergingSumsLinesIntoTheFirstCheckedSheet) {
  std::vector<int> after;
  Run("StockCheckSpecSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // A refused merge leaves the window open, so the next pair can be checked in the same run.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请至少选择两个计数单用于合并!");
    CheckOnly(w, {24101});
    ListMenu(w, L"#mnu_merge");
    CheckOnly(w, {24105, 24101});  // a position sheet with an ordinary one
    boxes_.ExpectMessageBox(win::IDOK).Text(L"普通计数单与货位计数单无法混合合并!");
    ListMenu(w, L"#mnu_merge");
    CheckOnly(w, {24105, 24104});  // position sheets of two warehouses
    boxes_.ExpectMessageBox(win::IDOK).Text(L"货位计数单只能合并相同仓库的单据!");
    ListMenu(w, L"#mnu_merge");
    CheckOnly(w, {24104, 24103});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"合并成功!");
    ListMenu(w, L"#mnu_merge");
    CheckOnly(w, {24102, 24101});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"合并成功!");
    ListMenu(w, L"#mnu_merge");
    after = Demo(w);
    CloseThroughFrame(w);
  });
  // Lines are summed by SKU and position. 24103 holds 4 of SKU 1 at position 1, so 24104 brought 2
  // to reach 6; the piece at position 2 and SKU 3 at -1 come from 24103 alone and keep lines of
  // their own.
  EXPECT_EQ(StoredLines("24104"), (std::vector<std::string>{"1|6|1|[复点]", "1|1|2|[补点]", "3|2|-1|"}));
  EXPECT_EQ(Sheet(24103, "MergeID"), "24104");
  // The source sheet keeps its lines and counts; its MergeID ties it to the target.
  EXPECT_EQ(StoredLines("24103"), (std::vector<std::string>{"1|4|1|", "1|1|2|补点", "3|2|-1|"}));
  EXPECT_EQ(LogOf("24103"), (std::vector<std::string>{"合并到:JS2026121824104"}));
  EXPECT_EQ(LogOf("24104"), (std::vector<std::string>{"合并计数单:JS2026121824103; "}));
  // Ordinary sheets: one line per SKU, the remarks bracketed and joined.
  auto plain = StoredLines("24102");
  ASSERT_EQ(plain.size(), 3u);
  // Either order of the two remarks is accepted, as the case does not rely on how they are joined.
  EXPECT_TRUE(plain[0] == "1|5.5|0|[货架上],[地台]" || plain[0] == "1|5.5|0|[地台],[货架上]") << plain[0];
  EXPECT_EQ(plain[1], "2|1|0|");
  EXPECT_EQ(plain[2], "4|2|0|");
  EXPECT_EQ(Sheet(24101, "MergeID"), "24102");
  EXPECT_EQ(Sheet(24102, "OperatorID"), "1");
  // Both sources drop out of the default list and both targets stay.
  EXPECT_EQ(after, (std::vector<int>{24108, 24105, 24104, 24102}));
}

TEST_F(CountingSheetLists, AMergeWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  std::vector<int> after;
  {
    LostCommitSession lost(&s_);
    Run("StockCheckSpecSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      CheckOnly(w, {24104, 24103});
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：合并成功!");
      lost.Arm();
      ListMenu(w, L"#mnu_merge");
      EXPECT_TRUE(lost.Dropped());
      after = Demo(w);
      CloseThroughFrame(w);
    });
  }
  // A second run of the merge would add the 4 pieces of 24103 again and give 10 instead of 6.
  EXPECT_EQ(StoredLines("24104"), (std::vector<std::string>{"1|6|1|[复点]", "1|1|2|[补点]", "3|2|-1|"}));
  EXPECT_EQ(Sheet(24103, "MergeID"), "24104");
  EXPECT_EQ(LogOf("24104"), (std::vector<std::string>{"合并计数单:JS2026121824103; "}));
  EXPECT_EQ(std::count(after.begin(), after.end(), 24103), 0);
}

TEST_F(CountingSheetLists, MergeRefusalsLeaveEverySheetAsItWas) {
  // Bracketed and joined by a comma, the two remarks come to 1500 + 1500 + 5 = 3005 characters.
  Exec("UPDATE g_stock_checkspec_detail SET Remark=REPEAT('长', 1500) WHERE StockCheckID IN (24101, 24102) AND "
       "SpecID=1");
  const auto before = StoredLines("24102");
  Run("StockCheckSpecSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Two remarks of 1500 characters do not fit one line: never stored cut.
    CheckOnly(w, {24102, 24101});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"合并失败!");
    ListMenu(w, L"#mnu_merge");
    // A sheet merged before: asked once, No changes nothing.
    ChooseIn(w, L"#sel_merge", -1);
    ChooseIn(w, L"#sel_merge", -1);
    // 24106 already carries MergeID 24101; the check at the end shows that it still points there.
    CheckOnly(w, {24106, 24101});
    boxes_.ExpectMessageBox(win::IDNO).Text(L"选中的计数单中存在已经合并过的单据，是否继续合并？");
    ListMenu(w, L"#mnu_merge");
    ChooseIn(w, L"#sel_del", 1);
    // Only one sheet is checked, yet the answer is about the deletion: that test comes before the
    // one for at least two sheets.
    CheckOnly(w, {24107});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"已删除的订单无法合并!请先恢复");
    ListMenu(w, L"#mnu_merge");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(StoredLines("24102"), before);
  EXPECT_EQ(Sheet(24101, "MergeID"), "0");
  EXPECT_EQ(Sheet(24106, "MergeID"), "24101");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_checkspec_log WHERE RecID>" + lastLog_), "0");
}

TEST_F(CountingSheetLists, AMergeTheServerFailsLeavesEverySheetAsItWas) {
  // A case sets either trigger or dropAt and leaves the other null; the loop picks the fault by
  // which one is there.
  struct Case {
    const char* name;
    const char* trigger;     // the server refuses the write
    const char* dropAt;      // or the connection goes at this statement
    std::wstring told;
  } cases[] = {
      {"log refused", "CREATE TRIGGER qv_test_merge_fails BEFORE INSERT ON g_stock_checkspec_log FOR EACH ROW SIGNAL "
                      "SQLSTATE '45000' SET MESSAGE_TEXT='log refused'",
       nullptr, L"合并失败!"},
      // a lost connection is read back on the reopened session: nothing was merged
      {"connection lost while staging", nullptr, "INSERT INTO tmp_stock_checkspec_detail (SpecID",
       L"网络中断，计数单未合并，已重新连接，请重新合并"},
      {"connection lost while writing", nullptr, "INSERT INTO g_stock_checkspec_detail (StockCheckID",
       L"网络中断，计数单未合并，已重新连接，请重新合并"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = StoredLines("24102");
    const std::string operatorBefore = Sheet(24102, "OperatorID");
    Exec("DROP TRIGGER IF EXISTS qv_test_merge_fails");
    if (c.trigger) Exec(c.trigger);
    bool dropped = false;
    {
      // The session exists only for the cases that lose the connection, and ends with the block so
      // that the trigger is dropped and the tables are read without it.
      std::unique_ptr<DroppedStatementSession> session;
      if (c.dropAt) session = std::make_unique<DroppedStatementSession>(&s_);
      Run("StockCheckSpecSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        CheckOnly(w, {24102, 24101});
        if (session) session->ArmText(c.dropAt);
        boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
        ListMenu(w, L"#mnu_merge");
        dropped = session && session->Dropped();
        CloseThroughFrame(w);
      });
    }
    Exec("DROP TRIGGER IF EXISTS qv_test_merge_fails");
    // Guards against a fault that was not reached: a dropAt case must have lost its connection,
    // the trigger case must not.
    EXPECT_EQ(dropped, c.dropAt != nullptr);
    EXPECT_EQ(StoredLines("24102"), before);
    EXPECT_EQ(Sheet(24101, "MergeID"), "0");
    EXPECT_EQ(Sheet(24102, "OperatorID"), operatorBefore);
    // The log is part of the merge: when its row is refused, the lines, the MergeID and the
    // operator have to be undone with it.
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_checkspec_log WHERE RecID>" + lastLog_), "0");
  }
}

}  // namespace
}  // namespace qvtest
