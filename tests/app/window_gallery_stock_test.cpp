// The stock documents from the 库 存 menu on the gallery's screen: stock-in and
// stock-out editors and checks, transfers, stocktaking, counting sheets and the
// outsourced stock orders.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// 库 存 > 货品出入库 > 货品入库 opens the stock-in editor as a tab; a scanned SKU shows
// as a line on screen, within the rules, and the save stores the document.
TEST_F(WindowGallery, TheStockInEditorFromTheStockMenuScansAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The item is found before its parent menus are opened; the same element is clicked once both
  // parents have been.
  const element item = main->root().find_first(L"#li_stock #li_stockio #li_m_stockin");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_stock", "#li_stockio"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* editor = main->ActiveTabWindow();
  ASSERT_NE(editor, nullptr);
  // Clicking a menu item returns no window, so the active tab's registered name proves that the
  // right editor opened.
  ASSERT_EQ(GetWindowRegistryName(editor), "StockInWindow");
  const win::HWND h = editor->hwnd();
  WaitForData(h, editor->root());
  // The highest document number before the save, or 0 for an empty table. Everything above it
  // counts as made by this test. It stays a text because it is appended to the SQL below.
  const std::string last = [&] {
    std::string out = "0";
    ForEachServerRow("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin", [&](const soci::row& r) {
      out = db::CellText(r, 0);
      // Returning false stops after the first row; the query further down returns true to go on
      // through all rows.
      return false;
    });
    return out;
  }();
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouselist"), json::value(41002)));
  const element edit = editor->root().find_first(L"#edt_barcode");
  // A scanner is imitated: focus on the field, the code typed, then Enter, which makes the editor
  // take the code.
  edit.set_focus();
  htmlayout::input::TypeText(edit, L"6900001000001");
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  WaitForData(h, editor->root());
  std::string shown;
  // Counts the rows in the browser view, not in the window's own document, so it waits until the
  // line has reached the screen. The list has one row more than lines: one scanned SKU gives 2.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#spec_list > tr').length)", &shown) &&
               shown == "2";
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockInWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockInWindow scanned")) ADD_FAILURE() << b;
  // Boxes noted earlier are dropped, so the comparison below sees exactly what the save showed.
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  std::vector<std::string> stored;
  // Reads back the lines of all documents newer than last. A second document or line would make
  // the list longer and fail the comparison.
  ForEachServerRow(
      "SELECT CONCAT(d.SpecID, '|', CAST(d.GoodsCount AS CHAR), '|', d.PositionsID) FROM g_stock_stockin s JOIN "
      "g_stock_stockindetail d ON d.StockinID=s.StockinID WHERE s.StockinID>" + last,
      [&](const soci::row& r) {
        stored.push_back(db::CellText(r, 0));
        return true;
      });
  // SKU 1, one piece, and as position the number of the chosen warehouse with a minus sign: 41002
  // is stored as -41002.
  EXPECT_EQ(stored, std::vector<std::string>{"1|1.0000|-41002"});
  // Removes the log, the lines and the document above last, so that later tests find the demo data
  // as it was.
  ExecuteSql("DELETE FROM g_stockin_log WHERE StockID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockin WHERE StockinID>" + last);
  CloseAll();
}

// The stock-out editor's SKU button runs the warehouse SKU picker on the editor's
// warehouse; on screen within the rules, its double-clicked and saved SKU becomes a line.
TEST_F(WindowGallery, TheWarehouseSkuPickerFromTheStockOutEditor) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // Opened directly as a tab and not by the menu, since the picker is what matters here.
  ASSERT_TRUE(CMainWindow::OpenTab("StockOutWindow", main, L"StockOutWindow", L"货品出库"));
  CBaseWindow* editor = main->ActiveTabWindow();
  ASSERT_NE(editor, nullptr);
  WaitForData(editor->hwnd(), editor->root());
  // The warehouse comes before the SKU button, because the picker works on the warehouse chosen in
  // the editor.
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouselist"), json::value(1)));
  std::vector<std::string> broken;
  std::string rows;
  bool seen = false;
  // Registered before the button is clicked: the picker is modal, so the click below returns once
  // the picker is gone. The results go into locals that are checked after that.
  qvtest::WhenWindowOpens("WarehouseSpecSelectWindow", [&](htmlayout::CCoolWindow* picker) {
    seen = true;
    const win::HWND h = picker->hwnd();
    WaitForData(h, picker->root());
    qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#spec_list > tr').length)", &rows);
    std::filesystem::create_directories(Folder());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "WarehouseSpecSelectWindow-from-stockout.png").wstring()));
    broken = ViewRules(h, "WarehouseSpecSelectWindow");
    const element row = picker->root().find_first(L"#spec_list > tr[rec_id='1']");
    // Without the row nothing is double-clicked, and the missing line in the editor fails the test
    // at its end.
    if (row) htmlayout::input::DoubleClick(row);
    qvview::Pump();
    htmlayout::input::Click(picker->root().find_first(L"#btn_save"));
    qvview::Pump();
    // Saving normally closes the picker. If it is still open, it is closed here, or the click that
    // opened it would not return.
    if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_add_spec")));
  qvview::Pump();
  EXPECT_TRUE(seen) << "the button opened no picker";
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // More than 1, as the list has one row besides its SKUs. If the script never ran, rows is empty,
  // atoi gives 0 and the check fails.
  EXPECT_GT(std::atoi(rows.c_str()), 1) << "rows in the picker's view: " << rows;
  // The double-clicked SKU has to arrive in the editor under the same rec_id as in the picker.
  EXPECT_TRUE(editor->root().find_first(L"#spec_list > tr[rec_id='1']"));
  CloseAll();
}

// 库 存 > 货品出入库 > 入库单审核 and 入库单查询 as a warehouse clerk uses them: two
// documents checked from the check window, a note added in the search window, both
// on screen within the rules.
TEST_F(WindowGallery, TheStockInCheckAndSearchWindowsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // Ties the menu group and the main window down, so the calls below name just the item and the
  // window expected from it.
  const auto open = [&](const wchar_t* id, const char* name) {
    return OpenStockMenuTab(main, "#li_stockio", id, name);
  };
  // A short name for the fixture's query helper, which returns one value as text.
  const auto one = &ServerText;
  // Notes above this number are the test's own: the check for the new note and the clean-up both
  // go by it.
  const std::string lastNote = one("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list");

  CBaseWindow* check = open(L"li_m_stockinchk", "StockInCheckWindow");
  ASSERT_NE(check, nullptr);
  const win::HWND hc = check->hwnd();
  std::string shown;
  // Needs at least 4 rows in the view, which is three documents, as the list has one extra row. A
  // lower bound leaves room for other demo documents.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hc, "String(document.querySelectorAll('#stockin_list > tr').length)", &shown) &&
               std::atoi(shown.c_str()) >= 4;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hc, (Folder() / "StockInCheckWindow.png").wstring()));
  for (const std::string& b : ViewRules(hc, "StockInCheckWindow in main")) ADD_FAILURE() << b;
  // Two documents are picked with one between them left out, so that the status check below can
  // tell a selected document from a neighbour.
  for (const wchar_t* id : {L"42001", L"42003"}) {
    const element row = check->root().find_first(std::wstring(L"#stockin_list > tr[rec_id='") + id + L"']");
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    // With Ctrl held the second click adds to the selection, where a plain click would replace the
    // first document.
    htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
  }
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(check->root().find_first(L"#btn_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"审核完成"});
  // The statuses come joined in document order, so 1,0,1 says that 42001 and 42003 were checked
  // and 42002 was left alone.
  EXPECT_EQ(one("SELECT GROUP_CONCAT(Status ORDER BY StockinID) FROM g_stock_stockin WHERE StockinID BETWEEN 42001 "
                "AND 42003"),
            "1,0,1");

  CBaseWindow* search = open(L"li_m_stockinsearch", "StockInSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  // Later demo files add today's documents above these: a page of 100 holds them all.
  ASSERT_TRUE(htmlayout::input::ChooseOption(search->root().find_first(L"#sel_page_size"), json::value(100)));
  // The list is refreshed after the page size was changed, and the wait below ends before the
  // document is looked up in it.
  htmlayout::input::Click(search->root().find_first(L"#btn_refresh"));
  qvview::Pump();
  WaitForData(hs, search->root());
  const element doc = search->root().find_first(L"#stockin_list > tr[rec_id='42004']");
  ASSERT_TRUE(doc);
  // The document is selected before its note tab is opened, because the note is stored for the
  // selected document: TargetID is 42004.
  htmlayout::input::Click(doc);
  qvview::Pump();
  htmlayout::input::Click(search->root().find_first(L"#stock_tab [panel=tab_note]"));
  qvview::Pump();
  bool prompted = false;
  // The note button runs a modal input box, so the typing and saving are registered before the
  // button is clicked.
  qvtest::WhenWindowOpens("FeedBackWindow", [&](htmlayout::CCoolWindow* box) {
    prompted = true;
    htmlayout::input::SetEditValue(box->root().find_first(L"#input_textarea_text"), L"外箱破损，已拍照");
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    // Closes the box if the save left it open, so that the click on the note button can return.
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(search->root().find_first(L"#btn_new_note")));
  qvview::Pump();
  EXPECT_TRUE(prompted) << "the note button opened no input box";
  // Asks for the new note by its type, its document and a number above lastNote, so an older note
  // with the same words can't pass.
  EXPECT_EQ(one("SELECT NoteInfo FROM g_note_list WHERE NoteType=6 AND TargetID=42004 AND RecID>" + lastNote),
            "外箱破损，已拍照");
  WaitForData(hs, search->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "StockInSearchWindow-note.png").wstring()));
  for (const std::string& b : ViewRules(hs, "StockInSearchWindow with a note")) ADD_FAILURE() << b;

  ExecuteSql("DELETE FROM g_note_list WHERE RecID>" + lastNote);
  // Sets the two documents back to unchecked, with no checker and no time.
  ExecuteSql("UPDATE g_stock_stockin SET Status=0, ChkOperatorID=0, ChkTime=NULL WHERE StockinID IN (42001, 42003)");
  // Checking changed the stock, so the three rows get fixed amounts back: 20, 5 and 1. The
  // position rows with the same numbers get the same amounts in the next statement.
  ExecuteSql("UPDATE g_stock_spec SET Stock=CASE RecID WHEN 42001 THEN 20 WHEN 42002 THEN 5 ELSE 1 END WHERE RecID "
             "BETWEEN 42001 AND 42003");
  ExecuteSql("UPDATE g_stock_positions SET Stock=CASE RecID WHEN 42001 THEN 20 WHEN 42002 THEN 5 ELSE 1 END WHERE "
             "RecID BETWEEN 42001 AND 42003");
  CloseAll();
}

// The stocktaking windows from 库 存 > 货品盘点: today's goods of the demo warehouse
// listed and saved as a sheet, which the search window then lists, and the gain and loss
// report. All within the rules.
TEST_F(WindowGallery, TheStocktakingWindowsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) {
    return OpenStockMenuTab(main, "#li_stockpd", id, name);
  };
  const auto one = &ServerText;
  // The sheets saved from here on have higher numbers; the line count and the clean-up both rely
  // on that.
  const std::string lastPd = one("SELECT IFNULL(MAX(PdID), 0) FROM g_stock_pd");
  // The demo keeps these goods blocked. They are released for the count and blocked again at the
  // end.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 49001 AND 49006");
  // The list is filled with today's goods, so this SKU gets the current time as its creation time.
  // The clean-up sets a fixed date again.
  ExecuteSql("UPDATE g_goods_goodsspec SET CreateTime=NOW() WHERE SpecID=49011");

  CBaseWindow* fresh = open(L"li_m_stockpd_new", "StockPdNewWindow");
  ASSERT_NE(fresh, nullptr);
  const win::HWND hn = fresh->hwnd();
  // The warehouse is chosen before the menu command, which lists goods of that warehouse.
  EXPECT_TRUE(htmlayout::input::ChooseOption(fresh->root().find_first(L"#sel_warehouselist"), json::value(49001)));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(fresh->root().find_first(L"#mnu_pd_today")));
  qvview::Pump();
  std::string shown;
  // At least 11 rows in the view means 10 goods and the one extra row; the saved sheet is expected
  // to have 10 lines as well.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hn, "String(document.querySelectorAll('#pd_list > tr').length)", &shown) &&
               std::atoi(shown.c_str()) >= 11;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hn, (Folder() / "StockPdNewWindow.png").wstring()));
  for (const std::string& b : ViewRules(hn, "StockPdNewWindow in main")) ADD_FAILURE() << b;
  // its goods picker over the main window shows its buttons without scrolling
  SeeDialog("GoodsSpecMultipleSelectWindow", "GoodsSpecMultipleSelectWindow-from-StockPdNewWindow",
            [&] { htmlayout::input::Click(fresh->root().find_first(L"#btn_pd_add")); });
  // Cleared after the picker has been shown, so the save's message stands alone.
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(fresh->root().find_first(L"#btn_pd_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"盘点单已保存"});
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_stock_pddetail d JOIN g_stock_pd p ON p.PdID=d.PdID WHERE p.PdID>" + lastPd),
            "10");

  CBaseWindow* search = open(L"li_m_stockpd_search", "StockPdSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  // The highest number is now that of the sheet just saved, and the search window must list it
  // without any filter being set.
  const std::string pd = one("SELECT IFNULL(MAX(PdID), 0) FROM g_stock_pd");
  EXPECT_TRUE(search->root().find_first(qv::Utf8ToWide("#pd_list > tr[rec_id='" + pd + "']")));
  WaitForData(hs, search->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "StockPdSearchWindow.png").wstring()));
  for (const std::string& b : ViewRules(hs, "StockPdSearchWindow in main")) ADD_FAILURE() << b;

  // The gain and loss report of the last seven days: the demo's posted sheets.
  CBaseWindow* report = open(L"li_m_stockpd_exceed", "StockPdExceedWindow");
  ASSERT_NE(report, nullptr);
  const win::HWND hr = report->hwnd();
  EXPECT_TRUE(report->root().find_first(L"#pd_exceed_detail_list > tr[rec_id='50001']"));
  WaitForData(hr, report->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hr, (Folder() / "StockPdExceedWindow.png").wstring()));
  for (const std::string& b : ViewRules(hr, "StockPdExceedWindow in main")) ADD_FAILURE() << b;

  // Counting the one-line demo sheet: chosen in the picker, typed, confirmed.
  const std::string stockBefore = one("SELECT Stock FROM g_stock_positions WHERE RecID=49001");
  // The stock-in documents above this number are deleted in the clean-up after the count.
  const std::string lastStockin = one("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
  CBaseWindow* entry = open(L"li_m_stockpd_entry", "StockPdEntryWindow");
  ASSERT_NE(entry, nullptr);
  const win::HWND he = entry->hwnd();
  bool picked = false;
  // The sheet picker is modal, so the choice is registered before the select button is clicked.
  qvtest::WhenWindowOpens("StockPdSelectWindow", [&](htmlayout::CCoolWindow* picker) {
    WaitForData(picker->hwnd(), picker->root());
    const element row = picker->root().find_first(L"#pd_list > tr[rec_id='50006']");
    // False both when the sheet is missing and when the double click fails; the check after the
    // click reports either.
    picked = row && htmlayout::input::DoubleClick(row);
    qvview::Pump();
    // ModalResult is still -1 while the picker has no result, so the double click did not close
    // it. It is then closed here to let the button click return.
    if (picker->ModalResult == -1) win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(entry->root().find_first(L"#btn_pd_select")));
  qvview::Pump();
  EXPECT_TRUE(picked);
  WaitForData(he, entry->root());
  // The chosen sheet's number must have arrived in the entry window; the default 0 fails when the
  // field is empty.
  EXPECT_EQ(GetCtrlInt(entry, "#edit_pdid", 0), 50006);
  // The first counting field in the list. The demo sheet has one line, so no SKU has to be named.
  const element count = entry->root().find_first(L"#pddetail_list > tr [field='StockPd']");
  ASSERT_TRUE(count);
  // The click puts the field into use before the digit is typed.
  EXPECT_TRUE(htmlayout::input::Click(count));
  EXPECT_TRUE(htmlayout::input::TypeText(count, L"9"));
  qvview::Pump();
  WaitForData(he, entry->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(he, (Folder() / "StockPdEntryWindow.png").wstring()));
  for (const std::string& b : ViewRules(he, "StockPdEntryWindow in main")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(entry->root().find_first(L"#btn_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"盘点完成"});
  // Status 1 and a counted amount of 9, which the database prints with four decimals.
  EXPECT_EQ(one("SELECT CONCAT(p.Status, '|', d.StockPd) FROM g_stock_pd p JOIN g_stock_pddetail d ON d.PdID=p.PdID "
                "WHERE p.PdID=50006"),
            "1|9.0000");
  ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID>" + lastStockin);
  ExecuteSql("DELETE FROM g_stock_stockin WHERE StockinID>" + lastStockin);
  // The database assigns from left to right, so LastPdCount receives the Stock value just
  // restored, not the counted one.
  ExecuteSql("UPDATE g_stock_positions SET Stock=" + stockBefore + ", LastPdCount=Stock WHERE RecID=49001");
  // Takes the difference found by the count off the warehouse stock again. It reads ExceedCount
  // from the sheet's line, so it has to run before the next statement sets that column to 0.
  ExecuteSql("UPDATE g_stock_spec s JOIN g_stock_pddetail d ON d.SpecID=s.SpecID SET s.Stock=s.Stock-d.ExceedCount "
             "WHERE d.PdID=50006 AND s.WarehouseID=49001");
  ExecuteSql("UPDATE g_stock_pddetail SET StockPd=0, ExceedCount=0, ExceedMoney=0, PriceCost=0, Remark='' WHERE "
             "PdID=50006");
  // Returns the demo sheet itself to uncounted, so it can be picked and counted again.
  ExecuteSql("UPDATE g_stock_pd SET Status=0, PdTime=NULL, PdUid=0 WHERE PdID=50006");

  // Removes the lines and then the sheets made from today's goods; the demo's own sheets have
  // lower numbers.
  ExecuteSql("DELETE FROM g_stock_pddetail WHERE PdID>" + lastPd);
  ExecuteSql("DELETE FROM g_stock_pd WHERE PdID>" + lastPd);
  ExecuteSql("UPDATE g_goods_goodsspec SET CreateTime='2026-06-01 09:00:00' WHERE SpecID=49011");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 49001 AND 49006");
  CloseAll();
}

// 盘点导入 from 库 存 > 货品盘点: the demo warehouse chosen, the demo counting sheet picked in
// the real picker and saved as a posted sheet; then the quick count of one SKU as the
// stock lists open it. Both within the rules.
TEST_F(WindowGallery, TheStocktakingImportAndTheQuickCount) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto one = &ServerText;
  // Two sheets will be made above this number, one by the import and one by the quick count.
  const std::string lastPd = one("SELECT IFNULL(MAX(PdID), 0) FROM g_stock_pd");
  const std::string lastStockin = one("SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 49001 AND 49006");
  // Both the import and the quick count change stock, so the amounts of the whole warehouse are
  // copied first. A temporary table belongs to its connection, so the copying and the restoring
  // have to run over the same one.
  ExecuteSql("CREATE TEMPORARY TABLE qv_gallery_pos SELECT RecID, Stock, LastPdCount FROM g_stock_positions WHERE "
             "WarehouseID=49001");
  ExecuteSql("CREATE TEMPORARY TABLE qv_gallery_spec SELECT RecID, Stock FROM g_stock_spec WHERE WarehouseID=49001");
  std::filesystem::create_directories(Folder());

  // The parents are opened first and the item is clicked last, with a pump after each so that the
  // menu is ready for the next click.
  for (const char* path : {"#li_stock", "#li_stockpd", "#li_stockpd #li_m_stockpd_import"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* import = main->ActiveTabWindow();
  // Checks the pointer before the name is asked for, so a missing tab fails the test here.
  ASSERT_TRUE(import && GetWindowRegistryName(import) == "StockPdImportWindow");
  const win::HWND hi = import->hwnd();
  WaitForData(hi, import->root());
  // The warehouse is set before the counting sheet is fetched for it.
  EXPECT_TRUE(htmlayout::input::ChooseOption(import->root().find_first(L"#sel_warehouse"), json::value(49001)));
  qvview::Pump();
  bool picked = false;
  // The name is the one the window is registered under, spelling included; a corrected spelling
  // would not match.
  qvtest::WhenWindowOpens("StockCheckSpecSelcetWindow", [&](htmlayout::CCoolWindow* picker) {
    WaitForData(picker->hwnd(), picker->root());
    const element row = picker->root().find_first(L"#order_list > tr[rec_id='50006']");
    // The row is selected by a click and taken by a double click. A missing row, or either click
    // failing, leaves picked false.
    picked = row && htmlayout::input::Click(row) && htmlayout::input::DoubleClick(row);
    qvview::Pump();
    // Still -1 means that the double click did not close the picker, so it is closed here.
    if (picker->ModalResult == -1) win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(import->root().find_first(L"#btn_get_stockcheckorder")));
  qvview::Pump();
  EXPECT_TRUE(picked);
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"引用计数单完成"});
  std::string shown;
  // Six rows in the view stand for five lines and the extra row, the same five lines that the
  // saved sheet has below.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hi, "String(document.querySelectorAll('#pd_list > tr').length)", &shown) &&
               std::atoi(shown.c_str()) >= 6;
      },
      kWait))
      << "rows in the view: " << shown;
  WaitForData(hi, import->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hi, (Folder() / "StockPdImportWindow.png").wstring()));
  for (const std::string& b : ViewRules(hi, "StockPdImportWindow in main")) ADD_FAILURE() << b;
  // Drops the message about the fetched sheet, which would otherwise stand in front of the save's
  // message.
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(import->root().find_first(L"#btn_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  // One sheet above lastPd: status 1, five lines and 19 pieces in all.
  EXPECT_EQ(one("SELECT CONCAT(p.Status, '|', COUNT(d.RecID), '|', SUM(d.StockPd)) FROM g_stock_pd p JOIN "
                "g_stock_pddetail d ON d.PdID=p.PdID WHERE p.PdID>" + lastPd + " GROUP BY p.PdID"),
            "1|5|19.0000");

  // The quick count of SKU 49002 in the demo warehouse, as the per-warehouse list opens it.
  json::value p = json::value::make_map();
  p.set_item("type", json::value(1));
  p.set_item("GoodsID", json::value(49001));
  p.set_item("SpecID", json::value(49002));
  p.set_item("WarehouseID", json::value(49001));
  // Opened without a modal run, so the code goes on at once and works with the returned window
  // directly.
  CBaseWindow* fast = OpenWindowByName(nullptr, nullptr, "StockFastPdWindow", &p, true, nullptr);
  ASSERT_NE(fast, nullptr);
  const win::HWND hf = fast->hwnd();
  WaitForData(hf, fast->root());
  // The window lists the one SKU passed in, so the first counting field is the one wanted.
  const element count = fast->root().find_first(L"#spec_list > tr [field='StockPd']");
  ASSERT_TRUE(count);
  EXPECT_TRUE(htmlayout::input::Click(count));
  EXPECT_TRUE(htmlayout::input::TypeText(count, L"3"));
  qvview::Pump();
  WaitForData(hf, fast->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hf, (Folder() / "StockFastPdWindow.png").wstring()));
  for (const std::string& b : ViewRules(hf, "StockFastPdWindow")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(fast->root().find_first(L".btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"盘点成功"});
  // Two sheets are now above lastPd. Sorting downwards and taking one row picks the quick count:
  // status 1, one line, 3 pieces.
  EXPECT_EQ(one("SELECT CONCAT(p.Status, '|', COUNT(d.RecID), '|', SUM(d.StockPd)) FROM g_stock_pd p JOIN "
                "g_stock_pddetail d ON d.PdID=p.PdID WHERE p.PdID>" + lastPd + " GROUP BY p.PdID ORDER BY p.PdID DESC "
                "LIMIT 1"),
            "1|1|3.0000");

  // Writes the copied amounts back row by row, matched by RecID, before the copies are dropped.
  ExecuteSql("UPDATE g_stock_positions p JOIN qv_gallery_pos k ON k.RecID=p.RecID SET p.Stock=k.Stock, "
             "p.LastPdCount=k.LastPdCount");
  ExecuteSql("UPDATE g_stock_spec s JOIN qv_gallery_spec k ON k.RecID=s.RecID SET s.Stock=k.Stock");
  ExecuteSql("DROP TEMPORARY TABLE qv_gallery_pos");
  ExecuteSql("DROP TEMPORARY TABLE qv_gallery_spec");
  // Deletes the stock-in documents and the sheets that both counts left behind, with the lines
  // before their headers.
  ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID>" + lastStockin);
  ExecuteSql("DELETE FROM g_stock_stockin WHERE StockinID>" + lastStockin);
  ExecuteSql("DELETE FROM g_stock_pddetail WHERE PdID>" + lastPd);
  ExecuteSql("DELETE FROM g_stock_pd WHERE PdID>" + lastPd);
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 49001 AND 49006");
  CloseAll();
}

// The stock-out check window from the menu: one document inspected by scanning its
// pieces and then checked; the search window beside it. Both within the rules.
TEST_F(WindowGallery, TheStockOutCheckWithAnInspectionAndTheSearchWindow) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The item belongs to the stock in and out group, which is the same for both windows opened
  // here.
  const auto open = [&](const wchar_t* id, const char* name) {
    return OpenStockMenuTab(main, "#li_stockio", id, name);
  };
  const auto one = &ServerText;
  // The demo keeps its goods blocked; scanning needs them.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=44001");

  CBaseWindow* check = open(L"li_m_stockoutchk", "StockOutCheckWindow");
  ASSERT_NE(check, nullptr);
  const win::HWND hc = check->hwnd();
  std::string shown;
  // Waits for at least three documents, which make 4 rows with the list's extra one.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hc, "String(document.querySelectorAll('#stockout_list > tr').length)", &shown) &&
               std::atoi(shown.c_str()) >= 4;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hc, (Folder() / "StockOutCheckWindow.png").wstring()));
  for (const std::string& b : ViewRules(hc, "StockOutCheckWindow in main")) ADD_FAILURE() << b;
  const element row = check->root().find_first(L"#stockout_list > tr[rec_id='44001']");
  ASSERT_TRUE(row);
  // Selects the document that the check button will take.
  htmlayout::input::Click(row);
  qvview::Pump();

  // Filled in while the inspection window is open and checked after it has closed.
  bool inspected = false;
  std::vector<std::string> inspectionRules;
  std::wstring totals;
  // Registered first, since the check button opens the inspection window modally and returns when
  // it is done.
  qvtest::WhenWindowOpens("StockOutCheckOkWindow", [&](htmlayout::CCoolWindow* box) {
    inspected = true;
    WaitForData(box->hwnd(), box->root());
    const element edit = box->root().find_first(L"#edt_barcode");
    // Two scans of the same barcode count two pieces on one line; focus is set again each time so
    // that the code goes into the barcode field.
    for (int i = 0; i < 2; ++i) {
      edit.set_focus();
      htmlayout::input::TypeText(edit, L"6944000000001");
      htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
      qvview::Pump();
    }
    // The second SKU isn't scanned: its amount is typed, which also tries a part of a piece.
    const element half = box->root().find_first(L"#spec_list > tr[rec_id='44002'] [field='OriginalGoodsCount']");
    if (half) {
      // Emptied first, so the field holds just the 0.5 typed next.
      half.set_value(json::value(L""));
      half.set_focus();
      htmlayout::input::TypeText(half, L"0.5");
      // Moving the focus to the other line's field leaves the edited one, so the amount is taken
      // over before the total is read.
      box->root().find_first(L"#spec_list > tr[rec_id='44001'] [field='OriginalGoodsCount']").set_focus();
      qvview::Pump();
    }
    // Two scans and the typed half make 2 + 0.5 = 2.5, the text expected after the window has
    // closed.
    totals = box->root().find_first(L"#originalgoodscount").text();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "StockOutCheckOkWindow-scanned.png").wstring()));
    inspectionRules = ViewRules(box->hwnd(), "StockOutCheckOkWindow after two scans");
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    // The save may have closed the window already; if not, it is closed here so that the check
    // button's click returns.
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  boxes_.boxes.clear();
  // Runs the whole inspection above and comes back with the check finished.
  ASSERT_TRUE(htmlayout::input::Click(check->root().find_first(L"#btn_check_ok")));
  qvview::Pump();
  EXPECT_TRUE(inspected) << "the inspection window did not open";
  for (const std::string& b : inspectionRules) ADD_FAILURE() << b;
  EXPECT_EQ(totals, L"2.5");
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"审核完成"});
  // The saved inspection must also have checked the document in the database, not just shown its
  // message.
  EXPECT_EQ(one("SELECT Status FROM g_stock_stockout WHERE StockoutID=44001"), "1");

  CBaseWindow* search = open(L"li_m_stockoutsearch", "StockOutSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  // Later demo files add today's documents above these: a page of 100 holds them all.
  ASSERT_TRUE(htmlayout::input::ChooseOption(search->root().find_first(L"#sel_page_size"), json::value(100)));
  // Loads the list again with the larger page before the document is searched in it.
  htmlayout::input::Click(search->root().find_first(L"#btn_refresh"));
  qvview::Pump();
  WaitForData(hs, search->root());
  const element doc = search->root().find_first(L"#stockout_list > tr[rec_id='44004']");
  ASSERT_TRUE(doc);
  htmlayout::input::Click(doc);
  qvview::Pump();
  htmlayout::input::Click(search->root().find_first(L"#stock_tab [panel=tab_note]"));
  qvview::Pump();
  WaitForData(hs, search->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "StockOutSearchWindow-notes.png").wstring()));
  for (const std::string& b : ViewRules(hs, "StockOutSearchWindow with notes")) ADD_FAILURE() << b;

  // Puts the document back to unchecked and removes its checker and time.
  ExecuteSql("UPDATE g_stock_stockout SET Status=0, CHKOperatorID=0, CHKTime=NULL WHERE StockoutID=44001");
  // The check took goods out of stock: row 44001 gets its 10 back and 44002 its 1, here and in the
  // positions table.
  ExecuteSql("UPDATE g_stock_spec SET Stock=IF(RecID=44001, 10, 1) WHERE RecID BETWEEN 44001 AND 44002");
  ExecuteSql("UPDATE g_stock_positions SET Stock=IF(RecID=44001, 10, 1) WHERE RecID BETWEEN 44001 AND 44002");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=44001");
  CloseAll();
}

// 库 存 > 货品调拨 as warehouse staff use it: an order chosen in the picker, its goods
// scanned out and saved, then a taken-out order received in 调拨入库; every window on
// screen within the rules.
TEST_F(WindowGallery, TheTransferScanningWindowsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) {
    return OpenStockMenuTab(main, "#li_transfer", id, name);
  };
  const auto one = &ServerText;
  // The picker: the order's lines shown by a click, the order taken by a double click.
  const auto choose = [&](CBaseWindow* w, int id, const char* shot) {
    bool picked = false;
    std::vector<std::string> rules;
    qvtest::WhenWindowOpens("TransferSelectWindow", [&, id, shot](htmlayout::CCoolWindow* picker) {
      WaitForData(picker->hwnd(), picker->root());
      const element row = picker->root().find_first(L"#transfer_list > tr[rec_id='" + std::to_wstring(id) + L"']");
      if (row) {
        // The single click loads the order's lines, so the picture is taken after it and before
        // the double click that closes the picker.
        htmlayout::input::Click(row);
        qvview::Pump();
        WaitForData(picker->hwnd(), picker->root());
        EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(picker->hwnd(), (Folder() / shot).wstring()));
        rules = ViewRules(picker->hwnd(), std::string("TransferSelectWindow ") + shot);
        picked = htmlayout::input::DoubleClick(row);
        qvview::Pump();
      }
      // Closes a picker that has no result yet, for example when the order was not in the list.
      if (picker->ModalResult == -1) win::PostMessageW(picker->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
    EXPECT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_get_order")));
    qvview::Pump();
    EXPECT_TRUE(picked) << "order " << id;
    for (const std::string& b : rules) ADD_FAILURE() << b;
    // The chosen order's lines have to be in the window before anything is scanned.
    WaitForData(w->hwnd(), w->root());
  };
  // Used for both windows, as their barcode fields have the same id.
  const auto scan = [](CBaseWindow* w, const wchar_t* code) {
    const element edit = w->root().find_first(L"#edt_barcode");
    edit.set_focus();
    htmlayout::input::TypeText(edit, code);
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  };
  // Scanning needs goods that aren't blocked. The transfer restore at the end of the test resets
  // the demo.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 24701 AND 24702");
  std::filesystem::create_directories(Folder());

  CBaseWindow* out = open(L"li_m_transferout", "TransferOutWindow");
  ASSERT_NE(out, nullptr);
  choose(out, 24701, "TransferSelectWindow-out.png");
  // Three pieces of the first SKU and one of the second, fewer than the order asks for in all,
  // which leads to the question at the save.
  for (int i = 0; i < 3; ++i) scan(out, L"6947000000001");
  scan(out, L"6947000000002");
  WaitForData(out->hwnd(), out->root());
  // Found by the SKU's own attribute, since a row's rec_id in this list isn't what the scan goes
  // by.
  const element whiteM = out->root().find_first(L"#transfer_detail > tr[data-SpecID='24701']");
  ASSERT_TRUE(whiteM);
  // Green marks the first SKU's line after its three scans.
  EXPECT_EQ(std::wstring(whiteM.get_style_attribute(L"background")), L"green");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(out->hwnd(), (Folder() / "TransferOutWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(out->hwnd(), "TransferOutWindow scanned")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  // The answers are used in the order the boxes come: yes to continuing with a different amount,
  // then OK to the success message.
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(out->root().find_first(L"#btn_save")));
  qvview::Pump();
  // Both texts in this order: the question must come before anything is stored, and the success
  // after it.
  EXPECT_EQ(boxes_.boxes,
            (std::vector<std::wstring>{L"调出数量不等于开单调拨数量，是否继续？", L"调拨出库操作成功"}));
  // Taking the goods out moves the order to status 2.
  EXPECT_EQ(one("SELECT Status FROM g_stock_transfer WHERE TransferID=24701"), "2");

  CBaseWindow* in = open(L"li_m_transferin", "TransferInWindow");
  ASSERT_NE(in, nullptr);
  // A different order, 24706, which the demo already holds as taken out, so receiving doesn't
  // depend on the steps above.
  choose(in, 24706, "TransferSelectWindow-in.png");
  scan(in, L"6947000000002");
  // After one scan the button fills in the ordered amounts, so the rest need not be scanned.
  EXPECT_TRUE(htmlayout::input::Click(in->root().find_first(L"#btn_get_ordercount")));
  qvview::Pump();
  WaitForData(in->hwnd(), in->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(in->hwnd(), (Folder() / "TransferInWindow-counted.png").wstring()));
  for (const std::string& b : ViewRules(in->hwnd(), "TransferInWindow counted")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  // One answer is enough here: with the ordered amounts taken over, no question about a difference
  // comes up.
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(in->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"调拨入库操作成功"});
  // Receiving moves the order on to status 3.
  EXPECT_EQ(one("SELECT Status FROM g_stock_transfer WHERE TransferID=24706"), "3");

  // Resets the demo orders over a connection of its own, which lasts until the end of this
  // statement.
  qvtest::RestoreTransferDemo(*CreateDbConnection());
  CloseAll();
}

// Creates a transfer order in the editor: two warehouses chosen, lines proposed by the smart
// transfer, a SKU scanned beyond its stock, and the save confirmed in spite of that. The stored
// order is then read back, and the restore at the end puts the demo right again.
TEST_F(WindowGallery, TheTransferEditorFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto one = &ServerText;
  // Releases the demo goods before the window opens, so that they can be proposed and scanned.
  qvtest::UnblockTransferEditorDemo(*CreateDbConnection());
  // The highest order number before the save, to prove afterwards that a new order was made.
  const std::string before = one("SELECT IFNULL(MAX(TransferID), 0) FROM g_stock_transfer");
  std::filesystem::create_directories(Folder());
  for (const char* path : {"#li_stock", "#li_transfer", "#li_transfer #li_m_transfernew"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  // The tab is checked for its presence first, then for its registered name.
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockTransferWindow");
  WaitForData(w->hwnd(), w->root());
  const element root = w->root();
  // The sending warehouse is chosen first and the receiving one second, each followed by a pump so
  // that its handler has run.
  EXPECT_TRUE(htmlayout::input::ChooseOption(root.find_first(L"#sel_warehouse_out"), json::value(24551)));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::ChooseOption(root.find_first(L"#sel_warehouse_in"), json::value(24552)));
  qvview::Pump();
  // The smart transfer with what the in warehouse has to send and has on order.
  for (const wchar_t* id : {L"#psw_right", L"#sndcount", L"#ordercount", L"#chk_noprepare", L"#btn_auto_transfer"}) {
    EXPECT_TRUE(htmlayout::input::Click(root.find_first(id)));
    qvview::Pump();
  }
  const element blueS = root.find_first(L"#spec_list > tr[rec_id='24551']");
  ASSERT_TRUE(blueS);
  // The smart transfer must propose 6 of this SKU; an empty default makes a missing amount fail.
  EXPECT_EQ(ElementValueText(blueS.find_first(L"[field=GoodsCount]"), L""), L"6");
  // Two pairs of socks where one is in stock: the line turns pink.
  const element edit = root.find_first(L"#edit_barcode");
  for (int i = 0; i < 2; ++i) {
    edit.set_focus();
    // The same barcode twice adds up on one line, which brings the amount to two.
    htmlayout::input::TypeText(edit, L"6945500000005");
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  const element socks = root.find_first(L"#spec_list > tr[rec_id='24555']");
  ASSERT_TRUE(socks);
  // Reads the colour from the line's style, where the editor sets it for an amount above the
  // stock.
  EXPECT_EQ(std::wstring(socks.get_style_attribute(L"background")), L"pink");
  WaitForData(w->hwnd(), root);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "StockTransferWindow-proposed.png").wstring()));
  for (const std::string& b : ViewRules(w->hwnd(), "StockTransferWindow proposed")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  // Yes to the question about the short line, then OK to the success message.
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(root.find_first(L"#btn_ok")));
  qvview::Pump();
  // Stops here unless exactly two boxes came, as the next line reads the second. The wording of
  // the first is not compared.
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_EQ(boxes_.boxes[1], L"创建调拨成功");
  const std::string made = one("SELECT IFNULL(MAX(TransferID), 0) FROM g_stock_transfer");
  EXPECT_NE(made, before);
  // The new order has status 0, which means not yet approved, and three lines.
  EXPECT_EQ(one("SELECT CONCAT(Status, '|', COUNT(d.RecID)) FROM g_stock_transfer t JOIN g_stock_transferdetail d ON "
                "d.TransferID=t.TransferID WHERE t.TransferID=" + made + " GROUP BY t.TransferID"),
            "0|3");
  // Undoes the unblocking and the order made here, over a connection of its own.
  qvtest::RestoreTransferEditorDemo(*CreateDbConnection());
  CloseAll();
}

// 库 存 > 货品计数 as a counting clerk uses it: two barcodes scanned at a position and
// saved, the sheet found in 计数单查看, and the sheet picker run from the stock-in
// editor's "引用计数单>>"; every window on screen within the rules.
TEST_F(WindowGallery, TheCountingSheetWindowsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The group is a parameter here, because the test goes from the counting menu to the stock in
  // and out menu.
  const auto open = [&](const char* group, const wchar_t* id, const char* name) {
    return OpenStockMenuTab(main, group, id, name);
  };
  const auto one = &ServerText;
  // Sheets and log entries above these two numbers are the test's own and are deleted at the end.
  const std::string lastSheet = one("SELECT IFNULL(MAX(StockCheckID), 0) FROM g_stock_checkspec");
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_stock_checkspec_log");

  CBaseWindow* editor = open("#li_checkspec", L"li_m_checkspec_new", "StockCheckSpecNewWindow");
  ASSERT_NE(editor, nullptr);
  const win::HWND he = editor->hwnd();
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouse"), json::value(1)));
  qvview::Pump();
  // Counting by position is switched on before the first scan; the first code below is a position,
  // not a SKU.
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#chk_havepositions")));
  qvview::Pump();
  const element edit = editor->root().find_first(L"#edit_barcode");
  // The position comes first and holds for the SKUs after it: SKU 1 scanned twice and SKU 4 once,
  // both at A-01-01.
  for (const wchar_t* code : {L"A-01-01", L"6900001000001", L"6900001000001", L"6900001000004"}) {
    edit.set_focus();
    htmlayout::input::TypeText(edit, code);
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(he, editor->root());
  std::string shown;
  // Exactly 3 rows: two lines and the extra one. The repeated scan must raise the first line's
  // count and not add a line.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(he, "String(document.querySelectorAll('#spec_list > tr').length)", &shown) &&
               shown == "3";
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(he, (Folder() / "StockCheckSpecNewWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(he, "StockCheckSpecNewWindow scanned at a position")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"创建计数单成功"});
  // The number of the sheet just saved; it is looked for in the search window and in the picker
  // below.
  const std::string sheet = one("SELECT IFNULL(MAX(StockCheckID), 0) FROM g_stock_checkspec");
  // Each line is written as SKU, position and count, the count without decimals: 1@1x2 is two
  // pieces of SKU 1 at position 1.
  EXPECT_EQ(one("SELECT GROUP_CONCAT(CONCAT(SpecID, '@', PositionsID, 'x', CAST(GoodsCount AS SIGNED)) ORDER BY "
                "SpecID) FROM g_stock_checkspec_detail WHERE StockCheckID=" + sheet),
            "1@1x2,4@1x1");
  // Creating a sheet must also write one entry to its log.
  EXPECT_EQ(one("SELECT LogDetail FROM g_stock_checkspec_log WHERE StockCheckID=" + sheet), "新建计数单");

  CBaseWindow* search = open("#li_checkspec", L"li_m_checkspec_search", "StockCheckSpecSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  // The selector is built from the new sheet's number, so an older sheet in the list can't pass.
  const element row = search->root().find_first(std::wstring(L"#order_list > tr[rec_id='") + qv::Utf8ToWide(sheet) +
                                                L"']");
  ASSERT_TRUE(row) << "the new sheet is not listed";
  // The click loads the sheet's lines into the lower list, which the picture is to show.
  htmlayout::input::Click(row);
  qvview::Pump();
  WaitForData(hs, search->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "StockCheckSpecSearchWindow-lines.png").wstring()));
  for (const std::string& b : ViewRules(hs, "StockCheckSpecSearchWindow with lines")) ADD_FAILURE() << b;

  CBaseWindow* stockin = open("#li_stockio", L"li_m_stockin", "StockInWindow");
  ASSERT_NE(stockin, nullptr);
  // The same warehouse as the sheet's, so that the picker offers it.
  EXPECT_TRUE(htmlayout::input::ChooseOption(stockin->root().find_first(L"#sel_warehouselist"), json::value(1)));
  qvview::Pump();
  bool picked = false;
  std::vector<std::string> pickerRules;
  // Set up before the button is clicked, as the picker runs modally. The picked flag just says
  // that it opened; whether the sheet was taken shows in the editor's lines.
  qvtest::WhenWindowOpens("StockCheckSpecSelcetWindow", [&](htmlayout::CCoolWindow* box) {
    picked = true;
    WaitForData(box->hwnd(), box->root());
    const element mine = box->root().find_first(std::wstring(L"#order_list > tr[rec_id='") + qv::Utf8ToWide(sheet) +
                                                L"']");
    // If the sheet isn't listed, nothing is selected and the missing line in the editor fails the
    // test.
    if (mine) {
      htmlayout::input::Click(mine);
      qvview::Pump();
      WaitForData(box->hwnd(), box->root());
    }
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "StockCheckSpecSelcetWindow.png").wstring()));
    pickerRules = ViewRules(box->hwnd(), "StockCheckSpecSelcetWindow from the stock-in editor");
    // The selected sheet is taken with the save button here, not by a double click.
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    // Closes the picker in case the save didn't, so the test can go on.
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(stockin->root().find_first(L"#btn_get_stockcheckorder")));
  qvview::Pump();
  EXPECT_TRUE(picked) << "引用计数单>> opened no picker";
  for (const std::string& b : pickerRules) ADD_FAILURE() << b;
  EXPECT_TRUE(stockin->root().find_first(L"#spec_list > tr[rec_id='1']")) << "the sheet's SKU became no line";

  // Lines of the sheets made here only: other demo files keep lines of higher ids.
  ExecuteSql("DELETE FROM g_stock_checkspec_detail WHERE StockCheckID IN (SELECT StockCheckID FROM g_stock_checkspec "
             "WHERE StockCheckID>" + lastSheet + ")");
  // The headers go after the lines, because the statement above finds its lines through these
  // headers.
  ExecuteSql("DELETE FROM g_stock_checkspec WHERE StockCheckID>" + lastSheet);
  ExecuteSql("DELETE FROM g_stock_checkspec_log WHERE RecID>" + lastLog);
  CloseAll();
}

// 新建委外出入库单 from the menu as a new user would try it: the header rules as the types
// change, the sample sheet imported, a scan, a save; on screen within the rules.
TEST_F(WindowGallery, TheOutsourcedOrderEditorFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // Opens the two menu levels before the item inside them is clicked.
  for (const char* path : {"#li_stock", "#li_outerstock"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_outerstock #li_m_outerstock_new")));
  qvview::Pump();
  CBaseWindow* editor = main->ActiveTabWindow();
  ASSERT_TRUE(editor && GetWindowRegistryName(editor) == "OuterStockOrderNewWindow");
  const win::HWND he = editor->hwnd();
  WaitForData(he, editor->root());
  const auto one = &ServerText;
  // Taken before anything is saved, so the order and its log entries can be told from the demo's.
  const std::string lastOrder = one("SELECT IFNULL(MAX(OrderID), 0) FROM g_outerstock_order");
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_outerstock_orderlog");
  // Chooses by value and pumps, so the header has adapted to the choice before its state is read
  // or the next one is made.
  const auto choose = [&](const wchar_t* selector, int value) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(selector), json::value(value)))
        << qv::WideToUtf8(selector);
    qvview::Pump();
  };
  // False for an element that isn't there and for one hidden by its own display style; a parent
  // that is hidden isn't looked at.
  const auto shown = [&](const wchar_t* selector) {
    const element e = editor->root().find_first(selector);
    return e && std::wstring(e.get_style_attribute(L"display")) != L"none";
  };
  // 出库 其他 of an SF warehouse: 目的仓库 offered; 调拨 of a Qimen one: 目的仓库 again, no
  // goods type; 出库 其他 there: the goods type instead; 入库: neither.
  std::vector<std::string> rules;
  // Writes down the header's state as a short text, for example "-+货品类型" when the second warehouse
  // is hidden and the goods type shown.
  const auto note = [&] {
    rules.push_back(std::string(shown(L"#div_warehouse2") ? "目的仓库" : "-") + (shown(L"#sel_goods_type") ? "+货品类型" : ""));
  };
  // The first note is taken before any choice, so it records the state in which the editor opens.
  note();
  choose(L"#sel_warehouse_type", 9);
  choose(L"#sel_order_subtype", 1);
  note();
  choose(L"#sel_order_subtype", 0);
  note();
  choose(L"#sel_order_type", 1);
  note();
  // The four notes in order: on opening, transfer with warehouse type 9, other stock-out there,
  // and stock-in.
  EXPECT_EQ(rules, (std::vector<std::string>{"目的仓库", "目的仓库", "-+货品类型", "-"}));
  choose(L"#sel_order_type", 0);
  // The type is set before the warehouse, as the warehouse has to belong to that type.
  choose(L"#sel_warehouse_type", 3);
  choose(L"#sel_warehouse", 24250);

  // The import runs without its two dialogs: one function names the file, the other assigns the
  // columns.
  ListImport::ImportChoices choices;
  choices.selectFile = [](win::HWND, const std::wstring&, std::wstring* path, int* sheet) {
    *path = qv::Utf8ToWide(std::string(QV_SOURCE_DIR) + "/server/demo-imports/outerstock_lines.csv");
    *sheet = 0;
    // True stands for a file having been chosen; sheet 0 and the path have been filled in by then.
    return true;
  };
  choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                          const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    // Accepts the preset assignment if no column is missing; a name left in missing ends the
    // import as cancelled.
    return missing.empty();
  };
  ListImport::SetImportChoices(choices);
  // The refused rows' list, should it come up as a dialog, is closed again.
  PostGuiTask([&] {
    // A window keeps its object in its user data; the pointer is null when no window is active,
    // and the name is asked for after that has been checked.
    auto* box = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (box && GetWindowRegistryName(box) == "ErrorListWindow") win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  });
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L".import")));
  qvview::Pump();
  // Gives the import its normal dialogs back for the tests that follow.
  ListImport::SetImportChoices({});
  const element edit = editor->root().find_first(L"#edit_barcode");
  edit.set_focus();
  // A SKU scanned on top of the imported lines, so the order mixes both ways of entering goods.
  htmlayout::input::TypeText(edit, L"6900001000010");
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  WaitForData(he, editor->root());
  std::string rows;
  // Four rows in the view are three lines and the extra row.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(he, "String(document.querySelectorAll('#spec_list > tr').length)", &rows) &&
               rows == "4";
      },
      kWait))
      << "rows in the view: " << rows;
  // The sum of the three amounts stored below: 4 + 0 + 1.5 = 5.50.
  EXPECT_EQ(GetCtrlText(editor, "#goodscount", L""), L"5.50");
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(he, (Folder() / "OuterStockOrderNewWindow-lines.png").wstring()));
  for (const std::string& b : ViewRules(he, "OuterStockOrderNewWindow with imported and scanned lines")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  // The boxes were last cleared before the import, so this also proves that neither the import nor
  // the scan showed a message box.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"创建委外出入库单成功"});
  const std::string order = one("SELECT IFNULL(MAX(OrderID), 0) FROM g_outerstock_order");
  // Each line is written as SKU, amount and price. SKU 11 is stored with amount 0, and SKU 13 with
  // price 0.
  EXPECT_EQ(one("SELECT GROUP_CONCAT(CONCAT(SpecID, 'x', GoodsCount, '@', GoodsPrice) ORDER BY SpecID) FROM "
                "g_outerstock_orderdetail WHERE OrderID=" + order),
            "10x4.0000@66.5000,11x0.0000@68.2500,13x1.5000@0.0000");

  // Deletes lines, order and log by the numbers noted at the start.
  ExecuteSql("DELETE FROM g_outerstock_orderdetail WHERE OrderID>" + lastOrder);
  ExecuteSql("DELETE FROM g_outerstock_order WHERE OrderID>" + lastOrder);
  ExecuteSql("DELETE FROM g_outerstock_orderlog WHERE RecID>" + lastLog);
  CloseAll();
}

// A stock-in document's detail window as its openers run it: header, lines and a
// picture cell on screen within the rules.
TEST_F(WindowGallery, AStockInDocumentsDetailWindow) {
  // The window is given the address of the document's number, so the variable has to exist while
  // the window opens.
  int id = 46002;
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "StockinDetailWindow", &id, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  std::string shown;
  // Exactly 3 rows, which are two lines and the extra row; the demo document is fixed, so no lower
  // bound is needed.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#detail_list > tr').length)", &shown) &&
               shown == "3";
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockinDetailWindow-46002.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockinDetailWindow")) ADD_FAILURE() << b;
  CloseAll();
}

// 库 存 > 货品出入库 > 货品出库: a SKU without a stock row shows pink on screen, and the
// save, refused for it, stores the document once the line is gone.
TEST_F(WindowGallery, TheStockOutEditorFromTheStockMenuShowsAShortLineAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const element item = main->root().find_first(L"#li_stock #li_stockio #li_m_stockout");
  ASSERT_TRUE(item);
  for (const char* path : {"#li_stock", "#li_stockio"}) {
    ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path))));
    qvview::Pump();
  }
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  CBaseWindow* editor = main->ActiveTabWindow();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(GetWindowRegistryName(editor), "StockOutWindow");
  const win::HWND h = editor->hwnd();
  WaitForData(h, editor->root());
  // Stays 0 if the query brings no row, so that the text can still be put into the SQL below.
  std::string last = "0";
  ForEachServerRow("SELECT IFNULL(MAX(StockoutID), 0) FROM g_stock_stockout", [&](const soci::row& r) {
    last = db::CellText(r, 0);
    return false;
  });
  // Warehouse 1 stocks SKU 1; warehouse 43002 of the stock-out demo stocks neither.
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouselist"), json::value(43002)));
  const element edit = editor->root().find_first(L"#edt_barcode");
  // Enters a code as a scanner does; the focus is set again because a choice or a click may have
  // moved it.
  const auto scan = [&](const wchar_t* code) {
    edit.set_focus();
    htmlayout::input::TypeText(edit, code);
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  };
  scan(L"6900001000001");
  WaitForData(h, editor->root());
  // The element is kept: its uid finds the same line in the view, and its style is read again
  // after the warehouse has changed.
  const element line = editor->root().find_first(L"#spec_list > tr[rec_id='1']");
  ASSERT_TRUE(line);
  std::string colour;
  // Asks the view for the colour really drawn. The line is found by its uid, a line not drawn yet
  // gives an empty text, and rgb(255, 192, 203) is what a browser reports for pink.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h,
                                        "(function(){const e=document.querySelector('[data-uid=\"" +
                                            std::to_string(line.uid()) +
                                            "\"]');return e?getComputedStyle(e).backgroundColor:'';})()",
                                        &colour) &&
               colour == "rgb(255, 192, 203)";
      },
      kWait))
      << "the short line's colour in the view: " << colour;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockOutWindow-short.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockOutWindow short")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  // The save must be refused with exactly one message; the ASSERT also guards the access to the
  // first box below.
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  // rfind from position 0 tests the start of the text, so the message may go on with details that
  // aren't compared.
  EXPECT_EQ(boxes_.boxes[0].rfind(L"指定仓库不存在该货品", 0), 0u) << qv::WideToUtf8(boxes_.boxes[0]);
  // In warehouse 1 the same line is stocked: no colour, and the save stores it.
  EXPECT_TRUE(htmlayout::input::ChooseOption(editor->root().find_first(L"#sel_warehouselist"), json::value(1)));
  // Lets the editor check its lines against the new warehouse before the colour is read.
  qvview::Pump();
  EXPECT_EQ(line.get_style_attribute(L"background"), L"");
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(editor->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  std::vector<std::string> stored;
  // Covers all documents above last, so anything stored by the refused save would show up here as
  // well.
  ForEachServerRow(
      "SELECT CONCAT(s.WarehouseID, '|', d.SpecID, '|', CAST(d.GoodsCount AS CHAR)) FROM g_stock_stockout s JOIN "
      "g_stock_stockoutdetail d ON d.StockoutID=s.StockoutID WHERE s.StockoutID>" + last,
      [&](const soci::row& r) {
        stored.push_back(db::CellText(r, 0));
        return true;
      });
  // Warehouse 1, SKU 1, one piece, and nothing for warehouse 43002.
  EXPECT_EQ(stored, std::vector<std::string>{"1|1|1.0000"});
  // Clears the log, the lines and the document that the second save made.
  ExecuteSql("DELETE FROM g_stockout_log WHERE StockID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockoutdetail WHERE StockoutID>" + last);
  ExecuteSql("DELETE FROM g_stock_stockout WHERE StockoutID>" + last);
  CloseAll();
}

// 库 存 > 委外出入库 and 货品出入库 > 入库单推送 as a warehouse clerk tries them: the three
// order lists, the query window's context menu and a note, then a stock-in pushed; each
// on screen within the rules.
TEST_F(WindowGallery, TheOutsourcedOrderListsAndTheStockinPushFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const char* group, const wchar_t* id, const char* name) {
    return OpenStockMenuTab(main, group, id, name);
  };
  const auto one = &ServerText;
  // Waits until a list in the view has the given number of rows. The extra row counts too, so 2
  // asks for at least one real entry.
  const auto rows = [](win::HWND h, const char* list, int atLeast) {
    std::string shown;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          return qvdisplay::RunViewScript(
                     h, std::string("String(document.querySelectorAll('") + list + " > tr').length)", &shown) &&
                 std::atoi(shown.c_str()) >= atLeast;
        },
        kWait))
        << list << " rows in the view: " << shown;
  };
  // Marks the end of the existing notes and log entries, so that the clean-up removes just the new
  // ones.
  const std::string lastNote = one("SELECT IFNULL(MAX(RecID), 0) FROM g_note_list");
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_outerstock_orderlog");
  std::filesystem::create_directories(Folder());

  // Menu item and window expected from it. The query window has to stay last, because the test
  // goes on with the window that the loop opened last.
  const std::pair<const wchar_t*, const char*> lists[] = {{L"li_m_outerstock_check", "OuterStockOrderCheckWindow"},
                                                          {L"li_m_outerstock_send", "OuterStockOrderSendWindow"},
                                                          {L"li_m_outerstock_query", "OuterStockOrderQueryWindow"}};
  CBaseWindow* query = nullptr;
  for (const auto& [id, name] : lists) {
    CBaseWindow* w = open("#li_outerstock", id, name);
    ASSERT_NE(w, nullptr);
    rows(w->hwnd(), "#order_list", 2);
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (std::string(name) + "-in-main.png")).wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), std::string(name) + " in main")) ADD_FAILURE() << b;
    // Overwritten in each pass, so after the loop it points to the query window.
    query = w;
  }
  const win::HWND hq = query->hwnd();
  const element order = query->root().find_first(L"#order_list > tr[rec_id='24414']");
  ASSERT_TRUE(order);
  // The order is selected with the left button first and then right-clicked, as the menu's items
  // go by its state.
  htmlayout::input::Click(order);
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(order));
  qvview::Pump();
  WaitForData(hq, query->root());
  std::string menu;
  // Builds one digit per item in the order listed, 1 for usable and 0 for disabled, so a single
  // comparison covers the whole menu.
  for (const wchar_t* item : {L"#mnu_check", L"#mnu_retcheck", L"#mnu_over", L"#mnu_retcheck_force"})
    menu += query->root().find_first(item).get_state(htmlayout::STATE_DISABLED) ? '0' : '1';
  // 部分执行 and partly executed: of these only 标记已完成 and the hidden forced reject.
  EXPECT_EQ(menu, "0011");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "OuterStockOrderQueryWindow-context.png").wstring()));
  for (const std::string& b : ViewRules(hq, "OuterStockOrderQueryWindow with its context menu")) ADD_FAILURE() << b;
  // Closes the context menu, so that it doesn't take the click on the note tab.
  htmlayout::input::Key(*order.document(), htmlayout::VK_ESCAPE, 0, 0);
  qvview::Pump();

  htmlayout::input::Click(query->root().find_first(L"#order_tab [panel=tab_note]"));
  qvview::Pump();
  bool prompted = false;
  // Set up before the button is clicked, because the input box is modal.
  qvtest::WhenWindowOpens("FeedBackWindow", [&](htmlayout::CCoolWindow* box) {
    prompted = true;
    htmlayout::input::SetEditValue(box->root().find_first(L"#input_textarea_text"), L"仓库反馈少一件，待核对");
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_new_note")));
  qvview::Pump();
  EXPECT_TRUE(prompted) << "the note button opened no input box";
  // The note must be stored for order 24414 with type 13; the stock-in search's notes have type 6
  // in the same table.
  EXPECT_EQ(one("SELECT NoteInfo FROM g_note_list WHERE NoteType=13 AND TargetID=24414 AND RecID>" + lastNote),
            "仓库反馈少一件，待核对");
  // The new note also has to appear in the list: two rows are one note and the extra row.
  rows(hq, "#note_list", 2);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "OuterStockOrderQueryWindow-note.png").wstring()));
  for (const std::string& b : ViewRules(hq, "OuterStockOrderQueryWindow with a note")) ADD_FAILURE() << b;

  CBaseWindow* push = open("#li_stockio", L"li_m_stockin_push", "OuterSysStockinPushWindow");
  ASSERT_NE(push, nullptr);
  const win::HWND hp = push->hwnd();
  rows(hp, "#stockin_list", 3);
  const element stockin = push->root().find_first(L"#stockin_list > tr[rec_id='24400']");
  ASSERT_TRUE(stockin);
  // The click selects the document and loads its lines, which the next wait looks for.
  htmlayout::input::Click(stockin);
  qvview::Pump();
  rows(hp, "#stockin_detail", 2);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hp, (Folder() / "OuterSysStockinPushWindow-lines.png").wstring()));
  for (const std::string& b : ViewRules(hp, "OuterSysStockinPushWindow with lines")) ADD_FAILURE() << b;
  // The push is an item of the context menu, so the menu is opened on the document first.
  ASSERT_TRUE(htmlayout::input::RightClick(stockin));
  qvview::Pump();
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(push->root().find_first(L"#mnu_stockin_push")));
  qvview::Pump();
  // A successful push shows no box. The text is taken from the list only if there is one, since
  // front() needs a box to return.
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  // The result is written to the document itself: status 2 and the success text in its log column.
  EXPECT_EQ(one("SELECT CONCAT(OuterOrderStatus, '|', OperationLog) FROM g_stock_stockin WHERE StockinID=24400"),
            "2|推送成功");
  WaitForData(hp, push->root());
  // A pushed document must have left the list of those still to be pushed.
  EXPECT_FALSE(push->root().find_first(L"#stockin_list > tr[rec_id='24400']"));

  ExecuteSql("DELETE FROM g_note_list WHERE RecID>" + lastNote);
  ExecuteSql("DELETE FROM g_outerstock_orderlog WHERE RecID>" + lastLog);
  // Puts the document back to not pushed, with an empty log text, so it is listed again next time.
  ExecuteSql("UPDATE g_stock_stockin SET OuterOrderStatus=0, OperationLog='' WHERE StockinID=24400");
  CloseAll();
}

// 库 存 > 货品调拨 as a supervisor goes through it: a pending order approved in 调拨单审核,
// a taken-out order's context menu and stock-out write-off in 调拨单查询, its detail and a
// print preview, then 调拨异常统计 over two months; every window within the rules.
TEST_F(WindowGallery, TheTransferApprovalQueryAndStatisticsFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The demo orders are reset before the start as well as at the end, so changes left by an
  // earlier run don't matter.
  qvtest::RestoreTransferQueryDemo(*CreateDbConnection());
  const auto open = [&](const wchar_t* id, const char* name) {
    return OpenStockMenuTab(main, "#li_transfer", id, name);
  };
  const auto one = &ServerText;
  // Finds an order's row by its number in whichever window and list is given; it is called anew
  // after steps that may rebuild the list.
  const auto row = [](CBaseWindow* w, const wchar_t* list, int id) {
    return w->root().find_first(std::wstring(list) + L" > tr[rec_id='" + std::to_wstring(id) + L"']");
  };
  // Runs `act` in the modal window the next step opens, if it is `name`, then closes it.
  const auto inDialog = [](const char* name, std::function<void(CBaseWindow*)> act, bool* seen) {
    qvtest::WhenWindowOpens(name, [name, act, seen](htmlayout::CCoolWindow* opened) {
      auto* d = static_cast<CBaseWindow*>(opened);
      *seen = true;
      WaitForData(d->hwnd(), d->root());
      act(d);
      // The action leaves the window open; the close is posted so that the click that opened it
      // can return.
      if (win::IsWindow(d->hwnd())) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
  };
  std::filesystem::create_directories(Folder());

  CBaseWindow* check = open(L"li_m_transfercheck", "TransferCheckWindow");
  ASSERT_NE(check, nullptr);
  const element pending = row(check, L"#transfer_list", 24851);
  ASSERT_TRUE(pending);
  // Selects the order for the approval and loads its lines for the picture.
  htmlayout::input::Click(pending);
  qvview::Pump();
  WaitForData(check->hwnd(), check->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(check->hwnd(), (Folder() / "TransferCheckWindow-lines.png").wstring()));
  for (const std::string& b : ViewRules(check->hwnd(), "TransferCheckWindow with lines")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(check->root().find_first(L"#btn_ok")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"审核完成"});
  // Approval moves the order from pending to status 1.
  EXPECT_EQ(one("SELECT Status FROM g_stock_transfer WHERE TransferID=24851"), "1");

  CBaseWindow* search = open(L"li_m_transfersearch", "TransferSearchWindow");
  ASSERT_NE(search, nullptr);
  const win::HWND hs = search->hwnd();
  const element out = row(search, L"#transfer_list", 24856);
  ASSERT_TRUE(out);
  // Selected first, since the context menu's items depend on the order's state.
  htmlayout::input::Click(out);
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(out));
  qvview::Pump();
  WaitForData(hs, search->root());
  // One digit per item, 1 for usable. For a taken-out order just the second, the stock-out
  // write-off, may be open, which gives 0100.
  std::string menu;
  for (const wchar_t* item :
       {L"#mnu_transfer_cancel", L"#mnu_transferout_writeoff", L"#mnu_transferin_writeoff", L"#mnu_transfer_stop"})
    menu += search->root().find_first(item).get_state(htmlayout::STATE_DISABLED) ? '0' : '1';
  EXPECT_EQ(menu, "0100");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hs, (Folder() / "TransferSearchWindow-context.png").wstring()));
  for (const std::string& b : ViewRules(hs, "TransferSearchWindow with its context menu")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  // Clicked while the menu is still open from the right click above.
  ASSERT_TRUE(htmlayout::input::Click(search->root().find_first(L"#mnu_transferout_writeoff")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"撤销出库成功"});
  // The write-off takes the order back to status 1, the same status that an approval gives.
  EXPECT_EQ(one("SELECT Status FROM g_stock_transfer WHERE TransferID=24856"), "1");

  bool detailSeen = false;
  // Has to come before the double click, which runs the detail window to its end.
  inDialog("TransferDetailWindow", [&](CBaseWindow* d) {
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "TransferDetailWindow-24858.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "TransferDetailWindow")) ADD_FAILURE() << b;
  }, &detailSeen);
  // Looked up now because the write-off may have rebuilt the list.
  const element done = row(search, L"#transfer_list", 24858);
  ASSERT_TRUE(done);
  htmlayout::input::DoubleClick(done);
  qvview::Pump();
  EXPECT_TRUE(detailSeen) << "a double click opened no detail";

  bool previewSeen = false;
  inDialog("StockTransferPrintWindow", [&](CBaseWindow* d) {
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "StockTransferPrintWindow-24858.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "StockTransferPrintWindow from the query")) ADD_FAILURE() << b;
  }, &previewSeen);
  // Selects the order again with a fresh lookup, as the print button works on the selected row.
  htmlayout::input::Click(row(search, L"#transfer_list", 24858));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(search->root().find_first(L"#btn_print")));
  qvview::Pump();
  EXPECT_TRUE(previewSeen) << "打印 with 打印预览 opened no preview";

  CBaseWindow* count = open(L"li_m_transfercount", "TransferCountWindow");
  ASSERT_NE(count, nullptr);
  // Fixed dates instead of the window's own, so the result doesn't depend on the day the test
  // runs.
  SetCtrlText(count, "#date_begin", L"2026-05-01");
  SetCtrlText(count, "#date_end", L"2026-06-30");
  ASSERT_TRUE(htmlayout::input::Click(count->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(count->hwnd(), count->root());
  // Counts just the rows with a rec_id, so unlike the view counts above this one has no extra row
  // in it: four orders are needed.
  EXPECT_EQ(count->root().select_all(L"#transfer_count_list > tr[rec_id]").size() >= 4u, true);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(count->hwnd(), (Folder() / "TransferCountWindow-two-months.png").wstring()));
  for (const std::string& b : ViewRules(count->hwnd(), "TransferCountWindow over two months")) ADD_FAILURE() << b;

  qvtest::RestoreTransferQueryDemo(*CreateDbConnection());
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
