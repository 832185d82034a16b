// Stock levels and the warehouse on the gallery's screen: positions, warehouse and total
// stock, outsourced stock, the platform goods and their download result, the stock sync
// and warehouse settings, the shops' authorisation.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// 设  置 > 库存同步策略 and 库存同步全局设置 open as dialogs with the demo rules and settings;
// 修改 on a rule opens the rule editor with its shops and warehouses ticked.
TEST_F(WindowGallery, TheStockSyncDialogsFromTheSettingsMenu) {
  // Windows requires a window class to be registered before a window of it can be created, so this
  // stands ahead of opening the main window.
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // The handlers store their findings here and in the flags below, and the test judges them at its
  // end, once the dialogs are closed.
  std::vector<std::string> broken;
  bool rulesSeen = false, editorSeen = false, globalSeen = false;
  std::string ticked;
  // The handler is set before the menu is clicked, since it has to be waiting when the dialog
  // comes up. It holds the test's locals by reference, so the dialog must be over before the test
  // returns.
  qvtest::WhenWindowOpens("StockSynSettingWindow", [&](htmlayout::CCoolWindow* rules) {
    rulesSeen = true;
    WaitForData(rules->hwnd(), rules->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(rules->hwnd(), (Folder() / "StockSynSettingWindow.png").wstring()));
    for (const std::string& b : ViewRules(rules->hwnd(), "StockSynSettingWindow")) broken.push_back(b);
    // The editor opens from within the rules dialog, so its handler is set here, while that dialog
    // is up and before 修改 is clicked.
    qvtest::WhenWindowOpens("StockSynSpecialSettingWindow", [&](htmlayout::CCoolWindow* editor) {
      editorSeen = true;
      WaitForData(editor->hwnd(), editor->root());
      EXPECT_TRUE(
          qvdisplay::SaveWindowSnapshot(editor->hwnd(), (Folder() / "StockSynSpecialSettingWindow.png").wstring()));
      for (const std::string& b : ViewRules(editor->hwnd(), "StockSynSpecialSettingWindow")) broken.push_back(b);
      // The script counts the ticked boxes in the rendered view and not in the element tree that
      // root() gives. String() turns the number into the text that is stored in ticked.
      qvdisplay::RunViewScript(editor->hwnd(), "String(document.querySelectorAll('#div_shoplist input:checked').length)",
                               &ticked);
      // The close is posted, not sent, so it is handled after this handler has returned and the
      // window is not destroyed under the code that is still using it.
      win::PostMessageW(editor->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
    const element row = rules->root().find_first(L"#synrules_list > tr[rec_id='72002']");
    // Without the row the editor is not opened and editorSeen stays false, which the checks at the
    // end report; the dialog itself is still closed below.
    if (row) {
      // The row is clicked first so that it is the selected one when the modify button asks for a
      // rule.
      htmlayout::input::Click(row);
      htmlayout::input::Click(rules->root().find_first(L"#btn_modify_special"));
      qvview::Pump();
    }
    win::PostMessageW(rules->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  // The first click opens the menu and the second takes the item in it, with a pump between them
  // so that the menu has reacted.
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_m_stock_sync_setting")));
  qvview::Pump();
  // Set up after the rules dialog is done with, so the two menu items are handled one after the
  // other and their flags stay apart.
  qvtest::WhenWindowOpens("StockSynGlobalSettingWindow", [&](htmlayout::CCoolWindow* global) {
    globalSeen = true;
    WaitForData(global->hwnd(), global->root());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(global->hwnd(), (Folder() / "StockSynGlobalSettingWindow.png").wstring()));
    for (const std::string& b : ViewRules(global->hwnd(), "StockSynGlobalSettingWindow")) broken.push_back(b);
    win::PostMessageW(global->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_m_stock_sync_global")));
  qvview::Pump();
  // With no handler run, its flag is still false. These checks are what tells a dialog that did
  // not open from one that opened without broken rules.
  EXPECT_TRUE(rulesSeen);
  EXPECT_TRUE(editorSeen);
  EXPECT_TRUE(globalSeen);
  EXPECT_EQ(ticked, "1");  // rule 72002 names shop 1
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

// 库 存 > 平台货品管理 opens the match list as a tab with the demo matches on screen; a
// double-clicked row opens the match editor within the rules, and its save is stored.
TEST_F(WindowGallery, ThePlatformGoodsTabFromTheStockMenuEditsAMatch) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock #li_m_platform_goods_search")));
  qvview::Pump();
  // The menu item opens a tab in the main window, so the window is fetched from there, and its
  // registry name proves that it is the one asked for.
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "ApiGoodsMatchSearchWindow");
  const win::HWND h = tab->hwnd();
  WaitForData(h, tab->root());
  std::string shown;
  // The rows can reach the view later than the tree, so the script is asked again until it counts
  // at least 12. The last answer stays in shown and goes into the failure message; an empty answer
  // counts as 0.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#spec_match_list > tr').length)",
                                        &shown) &&
               std::atoi(shown.c_str()) >= 12;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "ApiGoodsMatchSearchWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "ApiGoodsMatchSearchWindow in main")) ADD_FAILURE() << b;
  std::vector<std::string> broken;
  std::string underRule;
  bool seen = false;
  // The editor is gone by the time the checks run, so everything wanted from it is taken into
  // locals here: its broken rules, the state under the rule and the proof that it opened.
  qvtest::WhenWindowOpens("ApiMatchDetailWindow", [&](htmlayout::CCoolWindow* editor) {
    seen = true;
    const win::HWND eh = editor->hwnd();
    WaitForData(eh, editor->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(eh, (Folder() / "ApiMatchDetailWindow-72005.png").wstring()));
    broken = ViewRules(eh, "ApiMatchDetailWindow");
    // Under the rule the settings are greyed and take no input on screen either.
    htmlayout::input::Click(editor->root().find_first(L"input[name=bUseCustomerRule][value='0']"));
    qvview::Pump();
    // The tree has changed by now, but the script below asks the view, so the change is flushed to
    // it first.
    qvdisplay::Flush(true);
    // matches(':disabled') yields a boolean, so the stored text is "true" for a greyed input and
    // "false" for a usable one.
    qvdisplay::RunViewScript(eh, "String(document.querySelector('#match_syn_config input').matches(':disabled'))",
                             &underRule);
    // Back to the match's own settings, because under the rule the percentage takes no input. The
    // order matters: the value below is set after the switch and before the save.
    htmlayout::input::Click(editor->root().find_first(L"input[name=bUseCustomerRule][value='1']"));
    qvview::Pump();
    const element percent = editor->root().find_first(L"[field=SynPercent]");
    if (percent) percent.set_value(json::value(L"40"));
    htmlayout::input::Click(editor->root().find_first(L"#btn_save"));
    qvview::Pump();
    // The save may already have closed the editor, so the handle is tested first. If the editor is
    // still up, the close ends it and the test can go on to its checks.
    if (win::IsWindow(eh)) win::PostMessageW(eh, win::WM_CLOSE, 0, 0);
  }, kWait);
  const element row = tab->root().find_first(L"#spec_match_list > tr[rec_id='72005']");
  // An ASSERT and not an EXPECT, because the clicks below need a real row and nothing after them
  // could succeed without one.
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  htmlayout::input::DoubleClick(row);
  qvview::Pump();
  EXPECT_TRUE(seen) << "the double click opened no editor";
  EXPECT_EQ(underRule, "true");
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // The new percentage is read back from the server's table, so the check covers the save itself
  // and not just what the editor showed.
  std::string stored;
  ForEachServerRow("SELECT SynPercent FROM g_api_specmatch WHERE RecID=72005", [&](const soci::row& r) {
    stored = db::CellText(r, 0);
    return false;
  });
  EXPECT_EQ(stored, "40");
  // Puts 50 back for the tests that follow. EXPECT_EQ does not leave the test, so this runs after
  // a failed comparison too.
  ExecuteSql("UPDATE g_api_specmatch SET SynPercent=50 WHERE RecID=72005");
  CloseAll();
}

// 总库存 as a user meets it: opened from 库 存, two warehouses chosen, a class, a row's
// warehouse detail, and a flag set on the row, which the server keeps.
TEST_F(WindowGallery, TheTotalStockOverTwoWarehouses) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // These goods have bBlockUp at 0 just for the length of this test; the update near its end sets
  // it back to 1.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (47001, 47002)");
  std::filesystem::create_directories(Folder());
  // The top menu comes first and then the item inside it. The paths are narrow text so that they
  // can be printed with a failure, and are widened for the lookup.
  for (const char* path : {"#li_stock", "#li_stock #li_m_totalstock"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockAllWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  // Each call searches the window anew, so a lookup made after a reload finds the current elements
  // and not ones from before it.
  const auto find = [&](const wchar_t* sel) { return w->root().find_first(sel); };
  // The value of the checked list is the chosen ids joined by commas. Setting it is followed by
  // the button below, whose notice confirms the choice.
  EXPECT_TRUE(htmlayout::dd_checks_behavior::SetValue(find(L"#sel_warehouse_ids"), json::value(L"47001,47002")));
  // Emptied right before the click, so that the comparison below sees the boxes of this click and
  // none from opening the window.
  boxes_.boxes.clear();
  EXPECT_TRUE(htmlayout::input::Click(find(L"#btn_sel_ids")));
  qvview::Pump();
  // The whole list is compared, so a missing notice, a second one or another text fails alike.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功！"});
  EXPECT_TRUE(htmlayout::input::ChooseOption(find(L"#goods_class"), json::value(47001)));
  qvview::Pump();
  WaitForData(h, w->root());
  // Two rows carry the reason for their marking in the title attribute, one for the flag 待补货 and
  // one for a stock above its capacity.
  const htmlayout::dom::element flagged = find(L"#all_goods_list > tr[rec_id='47002']");
  const htmlayout::dom::element over = find(L"#all_goods_list > tr[rec_id='47003']");
  ASSERT_TRUE(flagged && over);
  EXPECT_EQ(std::wstring(flagged.get_attribute(L"title", L"")), L"待补货");
  EXPECT_EQ(std::wstring(over.get_attribute(L"title", L"")), L"高于容量库存");
  // The total is compared as shown text, so its four decimals are part of the expectation.
  EXPECT_EQ(find(L".lv_page_info [tinit=TotalStock]").text(), L"61.0000");
  // This element is kept and read again after the flag is set, so the last check is on the very
  // row that was clicked and not on a newly found one.
  const htmlayout::dom::element row = find(L"#all_goods_list > tr[rec_id='47001']");
  ASSERT_TRUE(row);
  EXPECT_TRUE(htmlayout::input::Click(row));
  qvview::Pump();
  WaitForData(h, w->root());
  // Just rows with a data-Stock attribute are counted, which leaves out others in the table, such
  // as captions. Two warehouses were chosen, so two rows are expected.
  std::size_t warehouseRows = 0;
  for (const htmlayout::dom::element& r : w->root().find_first(L"#spec_list").select_all(L"tr[data-Stock]"))
    warehouseRows += r ? 1 : 0;
  EXPECT_EQ(warehouseRows, 2u);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockAllWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockAllWindow in main")) ADD_FAILURE() << b;

  // The flag goes to the row that is selected, which is still 47001 from the click above.
  EXPECT_TRUE(htmlayout::input::ChooseOption(find(L"#sel_flag"), json::value(47001)));
  qvview::Pump();
  std::string flags;
  // Joins the flags of the SKU's stock records into one text, ordered by record id so that the
  // result is fixed. "47001,0,0" therefore means three records with the flag on the first one.
  ForEachServerRow("SELECT GROUP_CONCAT(FlagID ORDER BY RecID) FROM g_stock_spec WHERE SpecID=47001",
                   [&](const soci::row& r) {
                     flags = db::CellText(r, 0);
                     return false;
                   });
  // The tables are put back before the flag is judged; the values to compare are already held in
  // flags and in the row.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (47001, 47002)");
  ExecuteSql("UPDATE g_stock_spec SET FlagID=0 WHERE SpecID=47001");
  // The row names its first stock record; that record carries the flag now.
  EXPECT_EQ(flags, "47001,0,0");
  // The server and the screen are checked separately: the row on screen has to carry the new flag
  // too.
  EXPECT_EQ(std::wstring(row.get_attribute(L"data-FlagID", L"")), L"47001");
  CloseAll();
}

// Narrows 分仓库存 in two ways, by the side panel and by the row under the captions, then opens the
// ledger from the menu and reads the same warehouse over a fixed span of dates.
TEST_F(WindowGallery, TheWarehouseStockWithItsPanelAndTheLedgerFromTheStockMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (48001, 48002, 48003)");
  std::filesystem::create_directories(Folder());
  // F10 anywhere in the main window opens 分仓库存.
  htmlayout::input::Key(*main->root().document(), 0x79, 0, 0);
  // The key was sent to the main window's document, so its effect has to be pumped through before
  // the active tab is asked for.
  qvview::Pump();
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockWarehouseWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const auto find = [&](const wchar_t* sel) { return w->root().find_first(sel); };
  EXPECT_TRUE(htmlayout::input::ChooseOption(find(L"#warehouse_list"), json::value(48001)));
  qvview::Pump();
  WaitForData(h, w->root());
  // The total before any filter, to compare with the one after the panel's filter.
  EXPECT_EQ(find(L".lv_page_info [tinit=TotalStock]").text(), L"28.0000");
  // The panel as a user fills it: stock from 5.
  EXPECT_TRUE(htmlayout::input::Click(find(L"#side [panel=p_sort]")));
  qvview::Pump();
  // The limit is typed first and takes effect with the button below, after which the list is
  // loaded again and has to be waited for.
  EXPECT_TRUE(htmlayout::input::SetEditValue(find(L"#stock_min"), L"5"));
  EXPECT_TRUE(htmlayout::input::Click(find(L"#btn_sort")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(find(L"#all_goods_list > tr[rec_id='48001']"));
  EXPECT_TRUE(find(L"#all_goods_list > tr[rec_id='48003']"));
  // The row below the limit is gone from the list altogether, which is why its absence is tested
  // and not its visibility.
  EXPECT_FALSE(find(L"#all_goods_list > tr[rec_id='48002']"));
  // The total still reads 28.0000 although row 48002 has left the list.
  EXPECT_EQ(find(L".lv_page_info [tinit=TotalStock]").text(), L"28.0000");
  // The filter row under the captions: a merchant code typed there, then Enter.
  const htmlayout::dom::element code = find(L"#all_goods_list > tr.fixed > [ff=SpecBarCode] input");
  // The element is tested first, so is_visible is not asked of a missing filter field.
  EXPECT_TRUE(code && code.is_visible());
  // The click puts the caret into the field. The text is then typed into it, and Enter goes to the
  // document, which passes it on to the element in focus.
  EXPECT_TRUE(htmlayout::input::Click(code));
  EXPECT_TRUE(htmlayout::input::TypeText(code, L"QV48002"));
  EXPECT_TRUE(htmlayout::input::Key(*w->root().document(), htmlayout::VK_RETURN));
  qvview::Pump();
  // This filter keeps the rows and marks them hidden, unlike the panel's, so the lookup still
  // succeeds and the attribute decides: the code QV48002 hides 48001 and leaves 48003 in view.
  EXPECT_TRUE(find(L"#all_goods_list > tr[rec_id='48001']").has_attribute(L"hidden"));
  EXPECT_FALSE(find(L"#all_goods_list > tr[rec_id='48003']").has_attribute(L"hidden"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockWarehouseWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockWarehouseWindow in main")) ADD_FAILURE() << b;

  for (const char* path : {"#li_stock", "#li_stock #li_m_stock_history"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* l = main->ActiveTabWindow();
  ASSERT_TRUE(l && GetWindowRegistryName(l) == "StockHistoryWindow");
  // The first tab is still open with its own handle in h, so the ledger gets a second one.
  const win::HWND hl = l->hwnd();
  WaitForData(hl, l->root());
  // Fixed dates keep the result independent of the day the test runs. The end time 23:59:59 takes
  // in the whole of the last day.
  EXPECT_TRUE(htmlayout::input::SetDateValue(l->root().find_first(L"#sta_date_begin"), L"2026-10-01"));
  EXPECT_TRUE(htmlayout::input::SetDateValue(l->root().find_first(L"#sta_date_end"), L"2026-11-30"));
  EXPECT_TRUE(htmlayout::input::SetDateValue(l->root().find_first(L"#sta_time_end"), L"23:59:59"));
  EXPECT_TRUE(htmlayout::input::ChooseOption(l->root().find_first(L"#sel_ware"), json::value(48001)));
  EXPECT_TRUE(htmlayout::input::Click(l->root().find_first(L"#btn_filter")));
  qvview::Pump();
  WaitForData(hl, l->root());
  EXPECT_TRUE(l->root().find_first(L"#stock_history_list > tr[rec_id='48001']"));
  // The closing stock of the filtered rows, again as shown text with four decimals.
  EXPECT_EQ(l->root().find_first(L"#total_endstock").text(), L"30.0000");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hl, (Folder() / "StockHistoryWindow.png").wstring()));
  for (const std::string& b : ViewRules(hl, "StockHistoryWindow in main")) ADD_FAILURE() << b;
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (48001, 48002, 48003)");
  CloseAll();
}

// The position editor as the positions window runs it, a framed dialog over the
// desk: a row of 红色 changed to another position and its date, which the server
// keeps; then the expiry-date shelving of 蓝色 with its dated positions.
TEST_F(WindowGallery, ThePositionEditorAndTheExpiryShelvingAsDialogs) {
  std::filesystem::create_directories(Folder());
  // A short name for the fixture function that runs a query and gives its result as text.
  const auto one = &ServerText;
  // Puts the position row back to its demo values and removes the log lines of the SKU. It is
  // called before the dialog as well as after it, so a run that stopped halfway does not spoil the
  // next.
  const auto restore = [] {
    ExecuteSql("UPDATE g_stock_positions SET PositionsID=51002, ProductionDate='2026-05-01' WHERE RecID=51005");
    ExecuteSql("DELETE FROM g_stock_operpositionslog WHERE SpecID=51002");
  };
  restore();
  json::value m = json::value::make_map();
  // These are the parameters the dialog is opened with. The ids go in as numbers and the dates as
  // text, and they match the row that restore() has just written: position 51002, produced on
  // 2026-05-01.
  for (const auto& [k, v] : std::vector<std::pair<const char*, json::value>>{
           {"Type", json::value(0)}, {"SpecID", json::value(51002)}, {"WarehouseID", json::value(51001)},
           {"PositionsID", json::value(51002)}, {"Shelflife", json::value(L"2027-05-01")},
           {"ProductionDate", json::value(L"2026-05-01")}})
    m.set_item(k, v);
  bool seen = false;
  qvtest::WhenWindowOpens("AddPositionsWindow", [&](htmlayout::CCoolWindow* opened) {
    // The cast is not checked at run time, so it relies on the registered name belonging to a
    // window of this type.
    auto* d = static_cast<CBaseWindow*>(opened);
    seen = true;
    WaitForData(d->hwnd(), d->root());
    // Read before anything is changed: the caption shows that the position handed over was
    // recognised and selected.
    EXPECT_EQ(d->root().find_first(L"#sel_pos > caption").text(), L"HW-A-02");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "AddPositionsWindow.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "AddPositionsWindow")) ADD_FAILURE() << b;
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#sel_pos"), json::value(51003)));
    EXPECT_TRUE(htmlayout::input::SetDateValue(d->root().find_first(L"#productiondate"), L"2026-05-02"));
    boxes_.boxes.clear();
    // The answers are laid out before the click, since the message box comes up while the save is
    // being handled.
    boxes_.answers = {win::IDOK};
    EXPECT_TRUE(htmlayout::input::Click(d->root().find_first(L"#btn_save")));
    qvview::Pump();
    // The close is for the case that the save left the dialog open; without it the modal call
    // below would not come back.
    if (win::IsWindow(d->hwnd())) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  // The handler above runs inside this call. The result 1 is the dialog's answer after a save, so
  // it is checked along with the notice and the stored row.
  EXPECT_EQ(RunWindowModalByName("AddPositionsWindow", nullptr, &m, nullptr), 1);
  EXPECT_TRUE(seen);
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"修改成功"});
  // Both changed columns are joined into one text, so a single comparison covers the position and
  // the date.
  EXPECT_EQ(one("SELECT CONCAT(PositionsID, ' ', ProductionDate) FROM g_stock_positions WHERE RecID=51005"),
            "51003 2026-05-02");
  // The first part is undone here, so the shelving window below starts from the demo rows of the
  // same warehouse.
  restore();

  json::value s = json::value::make_map();
  s.set_item("SpecID", json::value(51001));
  s.set_item("WarehouseID", json::value(51001));
  // Opened without a modal loop, so the call returns the window and the checks can stand here in
  // the test and not in a handler.
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "LimitDateTransferWindow", &s, true, nullptr);
  ASSERT_NE(w, nullptr);
  WaitForData(w->hwnd(), w->root());
  // Choosing the target position is what fills in its date, so the label is read after the pump.
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_pos_in"), json::value(51001)));
  qvview::Pump();
  EXPECT_EQ(w->root().find_first(L"#in_limitdate").text(), L"2026-03-01");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "LimitDateTransferWindow.png").wstring()));
  for (const std::string& b : ViewRules(w->hwnd(), "LimitDateTransferWindow")) ADD_FAILURE() << b;
  CloseAll();
}

// 库 存 > 货位库存管理 as a tab over the demo warehouse: the tree, a position's SKUs and
// one SKU's rows in view; 上移 on its second row makes that row the default on the server;
// then the position editor framed over the tab from 修改货位信息.
TEST_F(WindowGallery, ThePositionsWindowFromTheStockMenuReordersARow) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // Brings back the priorities 100, 200 and 300, the default position 52001 and the log. The LIKE
  // pattern limits the deletion to lines that begin with 货位交换, so other log lines of the SKU stay.
  const auto restore = [] {
    ExecuteSql("UPDATE g_stock_positions SET Priority = CASE RecID WHEN 52001 THEN 100 WHEN 52002 THEN 200 ELSE 300 "
               "END WHERE RecID IN (52001, 52002, 52003)");
    ExecuteSql("UPDATE g_stock_spec SET PositionsID=52001 WHERE SpecID=52001 AND WarehouseID=52001");
    ExecuteSql("DELETE FROM g_stock_operpositionslog WHERE SpecID=52001 AND OperateDetail LIKE '货位交换%'");
  };
  // The move is judged by a change of the default position, so the start has to be known: 52001 is
  // the default before 上移 is pressed.
  restore();
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=52001");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock #li_m_positionsstock")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "StockPositionsWindow");
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#warehouse_list"), json::value(52001)));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  // The level is part of the selector because 52001 is also the id of a position, so the value
  // alone could match more than the shelf.
  const element shelf = tab->root().find_first(L"#positions_list option[level='1'][value='52001']");
  ASSERT_TRUE(shelf);
  htmlayout::input::Click(shelf);
  qvview::Pump();
  // In this search :root stands for the shelf itself, so just its direct children are looked at
  // and a position of the same id elsewhere in the tree is not taken.
  const element position = shelf.find_first(L":root > option[value='52002']");
  ASSERT_TRUE(position);
  htmlayout::input::Click(position);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  const element sku = tab->root().find_first(L"#all_spec_list > tr[rec_id='52001']");
  ASSERT_TRUE(sku) << "the position lists 大号";
  // The chosen position holds one of the two SKUs, so the absence of the other shows that the list
  // follows the position and not the whole warehouse.
  EXPECT_FALSE(tab->root().find_first(L"#all_spec_list > tr[rec_id='52002']"));
  htmlayout::input::Click(sku);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  // The positions of the clicked SKU. Row 52002 has priority 200 and stands second, behind row
  // 52001 with 100.
  const element second = tab->root().find_first(L"#spec_positions > tr[rec_id='52002']");
  ASSERT_TRUE(second);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "StockPositionsWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "StockPositionsWindow in main")) ADD_FAILURE() << b;
  // 上移 works on the selected row, so the second row is clicked before the button. Its pictures
  // were taken earlier, while the demo order was still on screen.
  htmlayout::input::Click(second);
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_moveup")));
  qvview::Pump();
  std::string def;
  // The default position is stored with the SKU's stock row and not with the position rows, so
  // this is where the reorder must show: 52001 before, 52002 after.
  ForEachServerRow("SELECT PositionsID FROM g_stock_spec WHERE SpecID=52001 AND WarehouseID=52001",
                   [&](const soci::row& r) {
                     def = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(def, "52002");

  bool seen = false;
  qvtest::WhenWindowOpens("AddPositionsWindow", [&](htmlayout::CCoolWindow* opened) {
    auto* d = static_cast<CBaseWindow*>(opened);
    seen = true;
    WaitForData(d->hwnd(), d->root());
    // The caption names the position of the row just moved up, so the selection has survived the
    // reorder and is handed to the editor.
    EXPECT_EQ(d->root().find_first(L"#sel_pos > caption").text(), L"52-A-02");
    for (const std::string& b : ViewRules(d->hwnd(), "AddPositionsWindow over the positions window")) ADD_FAILURE() << b;
    // Closed without a save, so the editor leaves nothing that restore() would have to undo.
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_chg_sp")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  // Runs after the editor part, because the editor is opened on the reordered row.
  restore();
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=52001");
  CloseAll();
}

// Goes from one selected SKU through the position transfer, the SKU transfer and the import
// settings, each a dialog over the same tab, and ends with the position query in a tab of its own.
// The transfer is the step that changes stock, and restore() undoes it.
TEST_F(WindowGallery, ThePositionTransferDialogsOverThePositionsWindowAndThePositionQueryTab) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  const auto restore = [] {
    // Row 52001 goes back to 5 and row 52002 to 3, the numbers from which the transfer of 1 is
    // judged.
    ExecuteSql("UPDATE g_stock_positions SET Stock = CASE RecID WHEN 52001 THEN 5 ELSE 3 END WHERE RecID IN "
               "(52001, 52002)");
    ExecuteSql("DELETE FROM g_stock_operpositionslog WHERE SpecID=52001 AND OperateDetail LIKE '货位调拨%'");
  };
  const auto one = &ServerText;
  restore();
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=52001");
  std::filesystem::create_directories(Folder());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock #li_m_positionsstock")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(tab->root().find_first(L"#warehouse_list"), json::value(52001)));
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  // No position is picked in the tree here, so the SKU is taken from the list that the warehouse
  // alone gives.
  const element sku = tab->root().find_first(L"#all_spec_list > tr[rec_id='52001']");
  ASSERT_TRUE(sku);
  htmlayout::input::Click(sku);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());

  // 货位调拨 framed over the tab: 1 of 大号 from 52-A-01 to 52-A-02.
  bool seen = false;
  qvtest::WhenWindowOpens("PositionsTransferWindow", [&](htmlayout::CCoolWindow* opened) {
    auto* d = static_cast<CBaseWindow*>(opened);
    seen = true;
    WaitForData(d->hwnd(), d->root());
    // The two sides are chosen one after the other and pumped before the picture, so that the
    // picture shows what the dialog made of both choices.
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#sel_pos_out"), json::value(52001)));
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#sel_pos_in"), json::value(52002)));
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "PositionsTransferWindow.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "PositionsTransferWindow over the positions window"))
      ADD_FAILURE() << b;
    // The count is typed after the picture and before the button, which takes the number from this
    // field.
    SetCtrlText(d, "#transfer_count", L"1");
    boxes_.boxes.clear();
    // The success notice is a message box, so its answer has to be ready before the click.
    boxes_.answers = {win::IDOK};
    EXPECT_TRUE(htmlayout::input::Click(d->root().find_first(L"#btn_transfer")));
    qvview::Pump();
    if (win::IsWindow(d->hwnd())) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_transfer")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  // Exactly one box with this text: a refused transfer would show another text and fail here.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"调拨成功"});
  // Row 52002 started at 3 and received 1, so 4 is expected. FLOOR drops the decimals, which makes
  // the result the plain text "4".
  EXPECT_EQ(one("SELECT FLOOR(Stock) FROM g_stock_positions WHERE RecID=52002"), "4");

  // 单品调拨 at its size: both sides, the picker button and the count in view.
  WaitForData(tab->hwnd(), tab->root());
  // The SKU is looked up and clicked again and not reused from sku, since the transfer may have
  // loaded the list anew and with it dropped the selection.
  htmlayout::input::Click(tab->root().find_first(L"#all_spec_list > tr[rec_id='52001']"));
  qvview::Pump();
  // The same flag serves three dialogs in turn. Without the reset the value from the transfer
  // would pass for this one.
  seen = false;
  qvtest::WhenWindowOpens("SpecTransferWindow", [&](htmlayout::CCoolWindow* opened) {
    auto* d = static_cast<CBaseWindow*>(opened);
    seen = true;
    WaitForData(d->hwnd(), d->root());
    // The outgoing side is filled from the SKU selected in the tab, which its merchant code
    // proves.
    EXPECT_EQ(d->root().find_first(L"#transferout_detail [field=SpecBarcode]").get_value().to_string(), L"QV52001-L");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "SpecTransferWindow.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "SpecTransferWindow over the positions window")) ADD_FAILURE() << b;
    // Looked at and closed without a transfer, so the stock is still that of the first dialog.
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_spec_transfer")));
  qvview::Pump();
  EXPECT_TRUE(seen);

  // 自定义导入: the notice, then the settings window at its size.
  seen = false;
  qvtest::WhenWindowOpens("StockPositionImportSettingWindow", [&](htmlayout::CCoolWindow* opened) {
    auto* d = static_cast<CBaseWindow*>(opened);
    seen = true;
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "StockPositionImportSettingWindow.png").wstring()));
    for (const std::string& b : ViewRules(d->hwnd(), "StockPositionImportSettingWindow")) ADD_FAILURE() << b;
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  // Answers the notice that comes up before the settings window; the window is opened after it.
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_import_sp_adv")));
  qvview::Pump();
  EXPECT_TRUE(seen);

  // 货品库位查询 from the same menu, a goods number searched.
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_stock #li_m_positionsquery")));
  qvview::Pump();
  CBaseWindow* query = main->ActiveTabWindow();
  ASSERT_NE(query, nullptr);
  // The new tab has to be the active one now; the name check keeps the steps below from running on
  // the positions tab.
  ASSERT_EQ(GetWindowRegistryName(query), "StockPositionsQueryWindow");
  WaitForData(query->hwnd(), query->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(query->root().find_first(L"#warehouse"), json::value(52001)));
  // The warehouse and the goods number are both set before the search, which reads them when its
  // button is clicked.
  SetCtrlText(query, "#edit_searchcontent", L"QV52001");
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(query->hwnd(), query->root());
  // The caption row is left out by :not(.header), so 7 is the number of result rows alone.
  EXPECT_EQ(query->root().select_all(L"#tab_sorter_trade > tr:not(.header)").size(), 7u);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(query->hwnd(), (Folder() / "StockPositionsQueryWindow.png").wstring()));
  for (const std::string& b : ViewRules(query->hwnd(), "StockPositionsQueryWindow in main")) ADD_FAILURE() << b;
  // The stock and the log are put back last, after the query has been counted on the data as the
  // transfer left it.
  restore();
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=52001");
  CloseAll();
}

// The warehouse settings dialog over the main window, for a new row and for the demo
// stock row of SKU 20501 in warehouse 1 with its settings loaded.
TEST_F(WindowGallery, TheWarehouseSettingsDialogOverTheMainWindowIsWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // The pass with 0 stands for a new row and the pass with 20501 for an existing one; the number
  // is also the record id handed to the dialog.
  for (const int rec : {0, 20501}) {
    // Adds the record id to each failure in the pass, which the shared checks below could not tell
    // apart otherwise.
    SCOPED_TRACE(rec);
    json::value m = json::value::make_map();
    m.set_item("GoodsID", json::value(20501));
    // For a new row the SKU and warehouse ids are 0 and the SKU name is empty, while the goods id
    // is the same in both passes.
    m.set_item("SpecID", json::value(rec ? 20501 : 0));
    m.set_item("WarehouseID", json::value(rec ? 1 : 0));
    m.set_item("RecID", json::value(rec));
    m.set_item("SpecName", json::value(rec ? L"蓝色" : L""));
    m.set_item("WarehouseName", json::value(L""));
    // Declared inside the loop, so findings and the goods name of the first pass cannot stand in
    // for those of the second.
    std::vector<std::string> broken;
    std::wstring goods;
    qvtest::WhenWindowOpens("GoodsWarehouseNewWindow", [&](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      // The suffix gives each pass its own picture, so the second does not overwrite the first.
      const std::string shot = "GoodsWarehouseNewWindow" + std::string(rec ? "_edit" : "_new") + ".png";
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, "GoodsWarehouseNewWindow")) broken.push_back(std::move(b));
      // Taken out before the close is posted. If the field is missing the name stays empty, and
      // the comparison after the dialog fails.
      if (const htmlayout::dom::element g = w->root().find_first(L"[field=GoodsName]")) goods = g.get_value().to_string();
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    }, kWait);
    RunWindowModalByName("GoodsWarehouseNewWindow", main->hwnd(), &m, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    // The map holds the goods id but no goods name, so the dialog has to find the name by itself,
    // for a new row as for an existing one.
    EXPECT_EQ(goods, L"编辑演示保温杯");
  }
  CloseAll();
}

// 库 存 > 其他库存管理 > 外部仓库库存 as a new user meets it: the demo's Kejie warehouse,
// its differing SKUs and the row commands' menu; then the access settings dialog over
// the cross-border demo warehouse's stored settings, a shop's code typed and saved.
TEST_F(WindowGallery, TheOutsourcedStockFromTheStockMenuAndTheWarehouseAuthorisationDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // Goods 81001 has bBlockUp at 0 for the length of the test and gets 1 back at its end.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=81001");
  std::filesystem::create_directories(Folder());
  // Three clicks, as the item sits in a submenu: the stock menu, the submenu in it and then the
  // item.
  for (const char* path : {"#li_stock", "#li_other_stock", "#li_other_stock #li_m_stock_outer"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(qv::Utf8ToWide(path)))) << path;
    qvview::Pump();
  }
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "StockOuterWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#warehouse_list"), json::value(81001)));
  qvview::Pump();
  WaitForData(h, w->root());
  // Row 81001 is in the full list and must leave it once the exception button is clicked, so its
  // presence is checked first; otherwise its absence later would prove nothing.
  EXPECT_TRUE(w->root().find_first(L"#goods_list > tr[rec_id='81001']"));
  EXPECT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_exception")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_FALSE(w->root().find_first(L"#goods_list > tr[rec_id='81001']"));
  // Row 81002 stays after the exception filter and is the one the menu is opened on.
  const element row = w->root().find_first(L"#goods_list > tr[rec_id='81002']");
  ASSERT_TRUE(row);
  EXPECT_TRUE(htmlayout::input::RightClick(row));
  qvview::Pump();
  EXPECT_TRUE(w->root().find_first(L"#mnu_adjust_outerstock").is_visible());
  // Taken while the menu is open. Escape then closes it, so the second picture and the rules see
  // the window without the menu over it.
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockOuterWindow_menu.png").wstring()));
  htmlayout::input::Key(*w->root().document(), htmlayout::VK_ESCAPE);
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "StockOuterWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "StockOuterWindow in main")) ADD_FAILURE() << b;

  // The warehouse editor keeps its settings map as the JSON text of OuterInfo.
  std::string stored;
  ForEachServerRow("SELECT OuterInfo FROM g_cfg_warehouselist WHERE WarehouseID=81008", [&](const soci::row& r) {
    stored = db::CellText(r, 0);
    return false;
  });
  bool ok = false;
  // The parse reports its success through ok, and the result must also be a map, since the dialog
  // is given this very object and reads its settings by name.
  json::value map = json::value::parse_json(stored, &ok);
  ASSERT_TRUE(ok && map.is_map()) << stored;
  std::vector<std::string> broken;
  std::wstring code;
  qvtest::WhenWindowOpens("WarehouseAuthorizeWindow", [&](htmlayout::CCoolWindow* d) {
    const win::HWND hd = d->hwnd();
    WaitForData(hd, d->root());
    // Shop 1 has a stored code, which is read first; then shop 3 is chosen in the same list and
    // its code typed. Both use the one edit field, so the order of choosing and reading matters.
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#hg_sel_shopid"), json::value(1)));
    qvview::Pump();
    code = d->root().find_first(L"#hg_edt_shopkey").get_value().to_string();
    EXPECT_TRUE(htmlayout::input::ChooseOption(d->root().find_first(L"#hg_sel_shopid"), json::value(3)));
    qvview::Pump();
    const element edit = d->root().find_first(L"#hg_edt_shopkey");
    // The click puts the focus into the field before the keys are typed, as a user would do it.
    EXPECT_TRUE(htmlayout::input::Click(edit));
    EXPECT_TRUE(htmlayout::input::TypeText(edit, L"NB-SHOP-3"));
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "WarehouseAuthorizeWindow_hg.png").wstring()));
    for (std::string& b : ViewRules(hd, "WarehouseAuthorizeWindow")) broken.push_back(std::move(b));
    // The save also ends the dialog, since no close is posted here. That is why the picture and
    // the rules come before it.
    EXPECT_TRUE(htmlayout::input::Click(d->root().find_first(L"#btn_save")));
    qvview::Pump();
  }, kWait);
  // The map goes in by pointer and is read again after the call, so the dialog's save has to
  // arrive in it. The result 1 tells that the dialog ended by saving.
  EXPECT_EQ(RunWindowModalByName("WarehouseAuthorizeWindow", main->hwnd(), &map, nullptr), 1);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(code, L"NB-SHOP-1");
  // The codes are a text inside the map that is itself a JSON literal, so it is parsed a second
  // time. Its keys are shop ids as text: "3" leads to NB-SHOP-3.
  const json::value codes =
      json::value::from_string(map.get_item("ShopKeyInfo").get(L""), json::CVT_JSON_LITERAL, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(codes.get_item("3").get(L""), L"NB-SHOP-3");
  EXPECT_EQ(map.get_item("Password").get(L""), L"demo-hg-pass");  // never shown, kept
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=81001");
  CloseAll();
}

// 设  置 > 店铺授权 opens the shop list as a tab with the demo shops on screen; cancelling
// the authorised demo shop clears its flag and keeps its key and date.
TEST_F(WindowGallery, TheShopAuthorisationTabFromTheSettingsMenuCancelsAnAuthorisation) {
  // 店铺授权 is a restricted item: the administrator's group sees it.
  CurrentUserRecord admin;
  // The user is set before the main window is opened, so the window and its menu start with the
  // administrator's rights.
  admin.UID = 1;
  admin.UserName = L"admin";
  admin.GroupIds = L"0";
  BasicTools::SetCurrentUser(admin);
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting #li_m_shop_authorize")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "ShopAuthorizeWindow");
  const win::HWND h = tab->hwnd();
  WaitForData(h, tab->root());
  std::string shown;
  // Waits until the view itself holds at least 9 rows whose id begins with 710; the last count is
  // kept for the failure message.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(
                   h, "String(document.querySelectorAll('#shop_list > tr[rec_id^=\"710\"]').length)", &shown) &&
               std::atoi(shown.c_str()) >= 9;
      },
      kWait))
      << "demo shops in the view: " << shown;
  // The id 71010 also begins with 710, so the count above would accept it. Its absence needs a
  // check of its own.
  EXPECT_FALSE(tab->root().find_first(L"#shop_list > tr[rec_id='71010']")) << "a blocked shop is listed";
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "ShopAuthorizeWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "ShopAuthorizeWindow in main")) ADD_FAILURE() << b;

  const element row = tab->root().find_first(L"#shop_list > tr[rec_id='71009']");
  ASSERT_TRUE(row);
  // The cancel button works on the selected shop, so the row is clicked first.
  htmlayout::input::Click(row);
  qvview::Pump();
  boxes_.boxes.clear();
  // The answers are in the order of the boxes: yes to the question, then OK to the notice that the
  // authorisation was cancelled.
  boxes_.answers = {win::IDYES, win::IDOK};
  htmlayout::input::Click(tab->root().find_first(L"#btn_cancel"));
  qvview::Pump();
  // Both boxes are compared with their order, and the question has to name the shop of the clicked
  // row.
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确认取消对店铺【雀洛淘宝二店】的授权？", L"授权已取消"}));
  std::string stored;
  // The three columns are joined so that one comparison shows the flag at 0 and the other two
  // untouched. CONCAT gives NULL if one part is NULL, so a key or date lost that way fails as
  // well.
  ForEachServerRow("SELECT CONCAT(bAuthorize, '|', SessionKey, '|', SessionDate) FROM g_cfg_shoplist WHERE ShopID=71009",
                   [&](const soci::row& r) {
                     stored = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(stored, "0|demo-session-key|2026-12-01 09:30:00");
  // Just the flag is set back, as the key and the date are expected to be unchanged.
  ExecuteSql("UPDATE g_cfg_shoplist SET bAuthorize=1 WHERE ShopID=71009");
  CloseAll();
}

// 库 存 > 平台货品管理 > 查看下载结果 of shop 73001, then 查看未匹配货品 from it as a merchant
// goes through them: the unmatched goods open over the result, which waits for them
// (it takes no input meanwhile), and the result is at hand again once they close;
// each on screen within the rules.
TEST_F(WindowGallery, TheDownloadResultOpensItsUnmatchedGoodsOverItself) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  std::filesystem::create_directories(Folder());
  // Opens the tab from its menu item and hands back its window, which is checked for null before
  // it is used.
  CBaseWindow* goods = OpenTabWithData(main, L"#li_m_platform_goods_search", "ApiGoodsMatchSearchWindow");
  ASSERT_NE(goods, nullptr);
  // The result button shows the download of the shop chosen here, so the choice comes before the
  // click.
  ASSERT_TRUE(htmlayout::input::ChooseOption(goods->root().find_first(L"#sel_shoplist_down"), json::value(73001)));
  qvview::Pump();
  std::vector<std::string> broken;
  std::wstring counts;
  // The flags follow the three moments of the flow: the unmatched goods are listed, the result
  // waits beneath them, and the result is usable again afterwards.
  bool unmatchedSeen = false, resultWaited = false, resultBack = false;
  qvtest::WhenWindowOpens("ApiDownloadResultWindow", [&](htmlayout::CCoolWindow* d) {
    WaitForData(d->hwnd(), d->root());
    // The counts are joined with a slash after each, so 10 in all, 2 matched in part and 3
    // unmatched give "10/2/3/".
    for (const char* id : {"#t_download_all", "#t_goods_matched_part", "#t_goods_matched_no"})
      counts += GetCtrlText(d, id) + L"/";
    // Nested in the result's handler and set before the import button is clicked, so the result
    // window d is still there for the inner handler to ask about.
    qvtest::WhenWindowOpens("ApiGoodsImportWindow", [&](htmlayout::CCoolWindow* u) {
      WaitForData(u->hwnd(), u->root());
      unmatchedSeen = bool(u->root().find_first(L"#goods_list > tr[data-NumIID=\"73008\"]"));
      // IsWindowEnabled gives false for a destroyed window too, so IsWindow is asked first: the
      // result must still exist and be disabled.
      resultWaited = win::IsWindow(d->hwnd()) && !win::IsWindowEnabled(d->hwnd());
      for (std::string& b : ViewRules(u->hwnd(), "ApiGoodsImportWindow over the result")) broken.push_back(std::move(b));
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(u->hwnd(), (Folder() / "ApiGoodsImportWindow-73001.png").wstring()));
      win::PostMessageW(u->hwnd(), win::WM_CLOSE, 0, 0);
    }, 20000);
    htmlayout::input::Click(d->root().find_first(L"#btn_goto_import"));
    qvview::Pump();
    // Reached after the unmatched goods have closed. The result has to exist, take input again and
    // be the active window; any one of these missing makes the flag false.
    resultBack = win::IsWindow(d->hwnd()) && win::IsWindowEnabled(d->hwnd()) && qvtest::ActiveCoolWindow() == d;
    // The result's rules and picture are taken after the return, so they cover the window in the
    // state a user comes back to.
    for (std::string& b : ViewRules(d->hwnd(), "ApiDownloadResultWindow")) broken.push_back(std::move(b));
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "ApiDownloadResultWindow-73001.png").wstring()));
    win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, 20000);
  htmlayout::input::Click(goods->root().find_first(L"#btn_show_result"));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // Compared after both windows have closed; an empty text here means that the result window did
  // not open.
  EXPECT_EQ(counts, L"10/2/3/");
  EXPECT_TRUE(unmatchedSeen);
  EXPECT_TRUE(resultWaited) << "the result took input while the unmatched goods were open";
  EXPECT_TRUE(resultBack);
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
