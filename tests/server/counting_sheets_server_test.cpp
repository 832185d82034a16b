// Counting sheets end to end on the private MariaDB with the demo data: a sheet scanned
// at a position and saved, then demo sheets deleted, restored and merged in the
// search window, each change read back from the database.
#include <gtest/gtest.h>

#include "stock/counting_sheet_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The search window acts on the checked rows of its list, so the test first brings the checks to a
// known set with CheckOnly and then opens the context menu on a checked row with ListMenu.
class CountingSheetsServer : public CountingSheetsOnServer {
 protected:
  static void CheckOnly(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    // Rows that are still checked are unchecked by a Ctrl click each before the wanted ids are
    // ticked; a leftover check would draw another sheet into the delete or merge.
    const element list = Find(w, L"#order_list");
    for (const element& row : list.select_all(L":root > tr:checked, :root > tr[check=\"1\"]"))
      in::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    Tick(list, ids);
  }
  static void ListMenu(htmlayout::CCoolWindow* w, const wchar_t* item) {
    const element row = Find(w, L"#order_list").find_first(L":root > tr:checked, :root > tr[check=\"1\"]");
    ASSERT_TRUE(row);
    EXPECT_TRUE(in::RightClick(row, htmlayout::CONTROL_KEY_PRESSED));
    EXPECT_TRUE(in::Click(Find(w, item)));
    qvview::Pump();
  }
};

TEST_F(CountingSheetsServer, ASheetIsScannedSavedAndTheDemoSheetsChangedInTheSearch) {
  OpenSheetEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseIn(w, L"#sel_warehouse", 2);
    Toggle(w, L"#chk_havepositions");
    ScanCode(w, L"GZ-01-01");
    ScanCode(w, L"6900001000001");
    ScanCode(w, L"6900001000002");
    // The repeated code adds to its line instead of making a new one: three scans are stored as
    // two lines, with counts 2 and 1.
    ScanCode(w, L"6900001000001");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"创建计数单成功");
    Press(w, L"#btn_save");
    CloseThroughFrame(w);
  });
  ASSERT_EQ(NewSheets(), "1");
  const std::string id = LastSheet();
  EXPECT_EQ(One("SELECT CONCAT(WarehouseID, '|', bHavePositions, '|', OperatorID) FROM g_stock_checkspec WHERE "
                "StockCheckID=" + id),
            "2|1|1");
  EXPECT_EQ(StoredLines(id), (std::vector<std::string>{"1|2|6|", "2|1|6|"}));
  EXPECT_EQ(LogOf(id), (std::vector<std::string>{"新建计数单"}));

  Run("StockCheckSpecSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {24108});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    ListMenu(w, L"#mnu_del");
    // The deleted sheet is looked for under choice 1 of the filter; choice 0 comes back before the
    // merge.
    ChooseIn(w, L"#sel_del", 1);
    CheckOnly(w, {24108});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    ListMenu(w, L"#mnu_re");
    ChooseIn(w, L"#sel_del", 0);
    CheckOnly(w, {24102, 24101});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"合并成功!");
    ListMenu(w, L"#mnu_merge");
    CloseThroughFrame(w);
  });
  // A bDel of 0 would also hold if nothing had happened, so the two log lines prove the delete and
  // the restore.
  EXPECT_EQ(One("SELECT bDel FROM g_stock_checkspec WHERE StockCheckID=24108"), "0");
  EXPECT_EQ(LogOf("24108"), (std::vector<std::string>{"删除计数单", "恢复计数单"}));
  EXPECT_EQ(One("SELECT MergeID FROM g_stock_checkspec WHERE StockCheckID=24101"), "24102");
  // The inner TRIM drops trailing zeros, the outer one a dot left bare: 8.5000 gives 8.5, and
  // 8.0000 would give 8.
  EXPECT_EQ(One("SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM SUM(GoodsCount))) FROM "
                "g_stock_checkspec_detail WHERE StockCheckID=24102"),
            "8.5");
  EXPECT_EQ(LogOf("24101"), (std::vector<std::string>{"合并到:JS2026121824102"}));
}

}  // namespace
}  // namespace qvtest
