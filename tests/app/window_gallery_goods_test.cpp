// The 货品管理 menu on the gallery's screen: the goods and SKU editors, trees and pickers,
// packs and their prices, packaging, specs, cycle goods, processing and SN codes.
#include "window_gallery_fixture.h"

namespace qvgallery {
namespace {

// The goods trees and the goods pickers and batch dialogs as their openers show them:
// 货品管理 > 货品品牌 with the demo brands, its node dialog saving a brand; the rename and
// batch-brand dialogs over demo goods saving their change; the barcode-hit, position
// and class/brand pickers with demo rows; every one within the rules.
TEST_F(WindowGallery, TheGoodsTreesPickersAndBatchDialogsWithDemoGoods) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The cast gives null both when no window opens and when "main" is of another class, so the one
  // assert below covers both cases before main is dereferenced.
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // Rule breaches are gathered here, also from code that runs inside window callbacks, and turned
  // into failures at the very end. One breach therefore does not stop the later windows from being
  // looked at.
  std::vector<std::string> broken;
  // Waits for the window's data, then polls the rendered view until the selector matches at least
  // one node, takes a snapshot and files the rule breaches. The selector is pasted between double
  // quotes in the script, so it has to be written without double quotes of its own, as the ones
  // passed below are.
  const auto look = [&](htmlayout::CCoolWindow* w, const std::string& name, const char* rows) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    std::string shown;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          // The script hands the count back as text, so "0" means nothing matched yet and an empty
          // string means no answer; both keep the polling going until kWait runs out.
          return qvdisplay::RunViewScript(h, std::string("String(document.querySelectorAll(\"") + rows + "\").length)",
                                          &shown) &&
                 shown != "0" && !shown.empty();
        },
        kWait))
        << name << ": nothing shown of " << rows;
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
  };
  // A plain function pointer, so one(sql) is ServerText(sql). The queries passed to it below are
  // written to yield a single text cell, which is why the numeric maximum is cast to CHAR.
  const auto one = &ServerText;

  // The brand tree from the menu, and a new brand through its node dialog.
  const std::string lastBrand = one("SELECT CAST(IFNULL(MAX(BrandID), 0) AS CHAR) FROM g_goods_goodsbrand");
  // Set inside the callbacks and checked after the click. A callback that does not run cannot fail
  // its own expectations, so without these flags a window that did not open would be noticed late
  // or not at all.
  bool treeSeen = false, nodeSeen = false;
  // The hook is registered before the menu click because the window opens and is handled while the
  // click and the pump below it run. By the time that pump returns, the test expects this callback
  // to have finished.
  qvtest::WhenWindowOpens("GoodsBrandWindow", [&](htmlayout::CCoolWindow* tree) {
    treeSeen = true;
    look(tree, "GoodsBrandWindow-menu", "#wigt_brand *");
    // Nested on purpose: the node dialog is opened by a button of the tree, so its hook has to be
    // in place before that button is clicked further down in this same callback.
    qvtest::WhenWindowOpens("GoodsBrandNewWindow", [&](htmlayout::CCoolWindow* node) {
      nodeSeen = true;
      look(node, "GoodsBrandNewWindow-new", "input");
      // The field is tested before use because nothing here aborts the callback. If it is missing,
      // the code still reaches the close below, and the missing brand shows up in the database
      // check.
      const element name = node->root().find_first(L"#edt_brandname");
      if (name) {
        name.set_focus();
        htmlayout::input::TypeText(name, L"画廊品牌");
      }
      htmlayout::input::Click(node->root().find_first(L"#btn_save"));
      qvview::Pump();
      // A save that succeeds may already have destroyed the dialog, so the handle is tested first.
      // A dialog still open, for example after a refused save, is closed here so that control can
      // get back to the tree.
      if (win::IsWindow(node->hwnd())) win::PostMessageW(node->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
    htmlayout::input::Click(tree->root().find_first(L"#btn_new_brand"));
    qvview::Pump();
    // Posted rather than sent: the message waits in the queue until this callback has returned, so
    // the tree is not torn down while its own callback is still using it.
    win::PostMessageW(tree->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsbrand")));
  qvview::Pump();
  EXPECT_TRUE(treeSeen);
  EXPECT_TRUE(nodeSeen);
  // The condition BrandID>lastBrand picks out what was added since the maximum was read at the
  // start. On an empty table IFNULL makes that maximum 0, and the comparison still works.
  EXPECT_EQ(one("SELECT Brand FROM g_goods_goodsbrand WHERE BrandID>" + lastBrand), "画廊品牌");
  // Deleted by id and not by name, so a brand stored under a wrong name is removed as well and the
  // next run starts from the same rows.
  ExecuteSql("DELETE FROM g_goods_goodsbrand WHERE BrandID>" + lastBrand);

  // Rename and batch brand over demo goods of the archive, as the archive's batch menu
  // hands them its checked rows.
  const std::string name1 = one("SELECT GoodsName FROM g_goods_goodslist WHERE GoodsID=20121");
  const std::string name2 = one("SELECT GoodsName FROM g_goods_goodslist WHERE GoodsID=20122");
  // Both brand ids in one string, ordered by goods id: the part before the comma belongs to 20121
  // and the part after it to 20122. GROUP_CONCAT leaves out NULLs, so a goods without a brand
  // would give a string with no comma, which the restore step checks for.
  const std::string brands = one("SELECT GROUP_CONCAT(BrandID ORDER BY GoodsID) FROM g_goods_goodslist WHERE GoodsID IN "
                                 "(20121, 20122)");
  htmlayout::Document rowsDoc;
  // Stands in for the archive's list: each tr carries the goods id in rec_id and the present name
  // in a cell marked field=GoodsName. The document stays in scope for as long as the rows taken
  // from it are used.
  rowsDoc.LoadHtml("<html><body><table><tr rec_id=20121><td field=GoodsName>" + name1 +
                   "</td></tr><tr rec_id=20122><td field=GoodsName>" + name2 + "</td></tr></table></body></html>");
  std::vector<element> rows;
  for (const element& r : rowsDoc.root().select_all(L"tr")) rows.push_back(r);
  // The highest log id before any change, so that the cleanup at the end can delete the entries
  // written by the two dialogs and leave older ones alone.
  const std::string lastLog = one("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_goods_editlog");
  // The type behind the fourth argument differs from window to window: a vector of elements here,
  // a vector of json maps for the barcode hits, one json map for the positions. What is pointed at
  // has to stay alive until the window is closed.
  CBaseWindow* rename = OpenWindowByName(nullptr, nullptr, "GoodsNameWindow", &rows, true, nullptr);
  ASSERT_NE(rename, nullptr);
  look(rename, "GoodsNameWindow-two-goods", "input");
  const element head = rename->root().find_first(L"#head");
  ASSERT_TRUE(head);
  head.set_focus();
  htmlayout::input::TypeText(head, L"【画廊】");
  // Emptied right before the save, so that the count checked below covers the boxes of this save
  // and nothing raised earlier.
  boxes_.boxes.clear();
  boxes_.answers = {win::IDYES};  // nothing to delete from the names: go on
  htmlayout::input::Click(rename->root().find_first(L"#btn_save"));
  qvview::Pump();
  // Drops any reply that was not used up, so it cannot answer a box raised by a later dialog.
  boxes_.answers.clear();
  EXPECT_EQ(boxes_.boxes.size(), 1u);  // the question only: the dialog closes on success
  // The text typed into the head field is expected in front of the old name with no separator, so
  // a goods called X becomes 【画廊】X.
  EXPECT_EQ(one("SELECT GoodsName FROM g_goods_goodslist WHERE GoodsID=20121"), "【画廊】" + name1);
  CloseAll();
  CBaseWindow* batch = OpenWindowByName(nullptr, nullptr, "GoodsBrandMultiModWindow", &rows, true, nullptr);
  ASSERT_NE(batch, nullptr);
  look(batch, "GoodsBrandMultiModWindow-two-goods", "#sel_brand");
  // The option is chosen by its value, brand 20102. After the save both goods must hold it, which
  // the ordered GROUP_CONCAT shows as "20102,20102"; had the dialog changed just one row, the
  // other half would still be the old brand.
  EXPECT_TRUE(htmlayout::input::ChooseOption(batch->root().find_first(L"#sel_brand"), json::value(20102)));
  htmlayout::input::Click(batch->root().find_first(L"#btn_save"));
  qvview::Pump();
  EXPECT_EQ(one("SELECT GROUP_CONCAT(BrandID ORDER BY GoodsID) FROM g_goods_goodslist WHERE GoodsID IN (20121, 20122)"),
            "20102,20102");
  CloseAll();
  {
    // Splits the remembered pair. For "7,9" the comma is at index 1, so substr(0, 1) gives 7 for
    // goods 20121 and substr(2) gives 9 for goods 20122. A string without a comma stops the test
    // before it can write a wrong brand.
    const std::size_t comma = brands.find(',');
    ASSERT_NE(comma, std::string::npos) << brands;
    ExecuteSql("UPDATE g_goods_goodslist SET GoodsName='" + name1 + "', BrandID=" + brands.substr(0, comma) +
               " WHERE GoodsID=20121");
    ExecuteSql("UPDATE g_goods_goodslist SET GoodsName='" + name2 + "', BrandID=" + brands.substr(comma + 1) +
               " WHERE GoodsID=20122");
  }
  // The rename and the brand change are undone by plain SQL above, and this takes out the log
  // entries that are newer than the remembered id.
  ExecuteSql("DELETE FROM g_goods_editlog WHERE RecID>" + lastLog);

  // The pickers with what their callers hand them.
  std::vector<json::value> hits;
  // One hit of each kind: 20101 gets bFit 0 and 31 gets bFit 1. The other two values are equal for
  // both, so the rows differ in the id and that flag alone.
  for (int spec : {20101, 31}) {
    json::value m = json::value::make_map();
    m.set_item("SpecID", json::value(spec));
    m.set_item("bFit", json::value(spec == 31 ? 1 : 0));
    m.set_item("GoodsCount", json::value(1));
    m.set_item("bSNCode", json::value(0));
    hits.push_back(m);
  }
  CBaseWindow* barcode = OpenWindowByName(nullptr, nullptr, "BarCodeSelectWindow", &hits, true, nullptr);
  ASSERT_NE(barcode, nullptr);
  look(barcode, "BarCodeSelectWindow-two-hits", "#goods_barcode_list > tr");
  CloseAll();
  json::value position = json::value::make_map();
  position.set_item("WarehouseID", json::value(1));
  position.set_item("PositionsID", json::value(0));
  CBaseWindow* positions = OpenWindowByName(nullptr, nullptr, "GoodsPositionsSelectWindow", &position, true, nullptr);
  ASSERT_NE(positions, nullptr);
  look(positions, "GoodsPositionsSelectWindow-warehouse-1", "#positions_list > tr");
  CloseAll();
  std::vector<int> classIds, brandIds;
  // The map holds pointers to the two vectors, not their contents, so both vectors have to outlive
  // the window. They start empty, which means the window opens with nothing picked, and CloseAll
  // runs before they go out of scope.
  ClassBrandPickParams pick = {{"ClassID", &classIds}, {"BrandID", &brandIds}};
  CBaseWindow* classBrand = OpenWindowByName(nullptr, nullptr, "ClassBrandSelectWindow", &pick, true, nullptr);
  ASSERT_NE(classBrand, nullptr);
  look(classBrand, "ClassBrandSelectWindow-trees", "widget *");
  CloseAll();
  for (const std::string& b : broken) ADD_FAILURE() << b;
}

// The pack price refresh dialog as the pack list hands it checked demo packs: its
// choices and buttons within the rules.
TEST_F(WindowGallery, ThePackPriceRefreshDialogOverDemoPacks) {
  std::filesystem::create_directories(Folder());
  htmlayout::Document rowsDoc;
  // What matters in these rows is the pack id in rec_id; the cell with x is filler so that the
  // rows have some content.
  rowsDoc.LoadHtml("<html><body><table><tr rec_id=20601><td>x</td></tr><tr rec_id=20602><td>x</td></tr>"
                   "</table></body></html>");
  std::vector<element> rows;
  for (const element& r : rowsDoc.root().select_all(L"tr")) rows.push_back(r);
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "GoodsFitPriceWindow", &rows, true, nullptr);
  ASSERT_NE(w, nullptr);
  WaitForData(w->hwnd(), w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "GoodsFitPriceWindow.png").wstring()));
  // Compared with an empty list instead of looping over the result, so a failure prints all the
  // breaches at once.
  EXPECT_EQ(ViewRules(w->hwnd(), "GoodsFitPriceWindow"), std::vector<std::string>{});
  CloseAll();
}

// 货品管理 > 包装管理 as a new user: the list, 新建 with a material saved as the new
// default, 已停用 and 包装使用统计 over the demo's shipped orders.
TEST_F(WindowGallery, ThePackagingMaterialsFromTheGoodsMenuSaveADefaultAndCountTheirUse) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodspackage")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  // The menu item is expected to open a tab inside the main window. Checking the registry name as
  // well as the pointer makes a wrong tab fail here, and not later as a list of selectors that
  // match nothing.
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "GoodsPackageWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "GoodsPackageWindow.png").wstring()));
  for (const std::string& b : ViewRules(hd, "GoodsPackageWindow")) ADD_FAILURE() << b;

  // Each dialog: its rules, then `act` in it.
  const auto inDialog = [&](const char* name, const char* button, std::function<void(htmlayout::CCoolWindow*)> act) {
    // These two locals are captured by reference in the hook below, so the dialog has to open, be
    // handled and close before this lambda returns. The click and the pump after the hook are what
    // bring that about.
    bool opened = false;
    std::vector<std::string> rules;
    qvtest::WhenWindowOpens(name, [&, name](htmlayout::CCoolWindow* box) {
      opened = true;
      WaitForData(box->hwnd(), box->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / (std::string(name) + ".png")).wstring()));
      rules = ViewRules(box->hwnd(), name);
      // The last argument may be an empty function. Passing {} means the dialog is opened,
      // photographed, measured against the rules and closed, with nothing done in it.
      if (act) act(box);
      // ModalResult is still -1 while nothing has ended the dialog. If act has already saved and
      // ended it, a second close is not posted; otherwise this close is what lets the button click
      // in the list finish.
      if (win::IsWindow(box->hwnd()) && box->ModalResult == -1) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
    // A failed ASSERT returns from this lambda and not from the test, so the steps after the call
    // still run, including the ones that put the demo rows back.
    ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(qv::Utf8ToWide(button).c_str())));
    qvview::Pump();
    EXPECT_TRUE(opened) << button << " opened no " << name;
    // Reported once the dialog has gone; inside the callback the breaches are just stored.
    for (const std::string& b : rules) ADD_FAILURE() << b;
  };
  boxes_.boxes.clear();
  // Yes to making it the default in place of 标准纸箱, then 新建成功.
  boxes_.answers = {win::IDYES, win::IDOK};
  // Two different buttons share the id btn_new. This one is looked up under the list's root and
  // opens the dialog; the one clicked inside the callback is looked up under the dialog's root and
  // saves the material.
  inDialog("GoodsNewPackageWindow", "#btn_new", [&](htmlayout::CCoolWindow* d) {
    htmlayout::input::TypeText(d->root().find_first(L"[field=PackageName]"), L"画廊纸箱");
    htmlayout::input::TypeText(d->root().find_first(L"[field=Barcode]"), L"QVGAL-BOX");
    htmlayout::input::Click(d->root().find_first(L"[field=bAutomaticUse]"));
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_new"));
    qvview::Pump();
  });
  std::string marked;
  // Gathers the barcodes of all default packagings in use into one string. An exact match on the
  // new barcode proves two things: the new row has the flag and the old default lost it. Were both
  // still marked, the string would hold both barcodes.
  ForEachServerRow("SELECT GROUP_CONCAT(Barcode) FROM g_goods_package WHERE bAutomaticUse=1 AND bBlockUp=0",
                   [&](const soci::row& r) {
                     marked = db::CellText(r, 0);
                     // A query that yields one row returns false from its callback; the reads
                     // further down that collect several rows return true to be called for the
                     // next one.
                     return false;
                   });
  EXPECT_EQ(marked, "QVGAL-BOX");
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"有其它包装为默认包装，是否设置此包装为默认包装?", L"新建成功"}));
  // These two dialogs have no action of their own, so opening them and passing the rules is the
  // whole check.
  inDialog("GoodsPackageBlockWindow", "#btn_block", {});
  inDialog("GoodsPackageCountWindow", "#btn_count", {});

  // The demo rows as they were.
  ExecuteSql("DELETE FROM g_goods_package WHERE Barcode='QVGAL-BOX'");
  // Deleting the new packaging does not give the flag back to the material that lost it when the
  // new default was saved, so it is set again by hand.
  ExecuteSql("UPDATE g_goods_package SET bAutomaticUse=1 WHERE Barcode='BOX0001'");
  CloseAll();
}

// 货品管理 > 规格管理 with the class 颜色 chosen, then the SKU generator as the goods editor
// opens it for goods 21632: two colours by two sizes generated and listed.
TEST_F(WindowGallery, TheSpecOptionsListAClassAndTheGeneratorListsItsCombinations) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_spec_management")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "SpecManagementWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  // Choosing class 21621 refills the option list, which is why the data is waited for a second
  // time before the view is counted.
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#wgt_class"), json::value(21621)));
  qvview::Pump();
  WaitForData(hd, desk->root());
  std::string shown;
  // Polls the rendered view for exactly four rows and not for the first row to appear. The last
  // count seen stays in shown and is printed if the wait runs out.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hd, "String(document.querySelectorAll('#option_value_list > tr').length)",
                                        &shown) &&
               shown == "4";
      },
      kWait))
      << "option rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "SpecManagementWindow-colours.png").wstring()));
  for (const std::string& b : ViewRules(hd, "SpecManagementWindow with 颜色")) ADD_FAILURE() << b;

  json::value goods = json::value::make_map();
  goods.set_item("GoodsID", json::value(21632));
  goods.set_item("SpecID", json::value(0));
  goods.set_item("bMultiSpec", json::value(0));
  bool seen = false;
  std::vector<std::string> rules;
  // RunWindowModalByName below does not return until the dialog is closed. All work on the dialog
  // therefore has to happen in this callback, and the callback also has to see to the closing.
  qvtest::WhenWindowOpens("GoodsSpecAutoWindow", [&](htmlayout::CCoolWindow* w) {
    seen = true;
    WaitForData(w->hwnd(), w->root());
    // Two option ids for position 0 and two for position 1, so the generator has 2 x 2 = 4
    // combinations to list. That is where the four rows named in the rules label come from.
    for (const auto& [pos, ids] : {std::pair{0, L"21621,21622"}, std::pair{1, L"21624,21625"}}) {
      const element dd =
          w->root().find_first((L"[pos=" + std::to_wstring(pos) + L"] widget[type='select-dropdown']").c_str());
      // The comma separated ids are put into the dropdown directly, without opening its popup and
      // ticking boxes. The caption is then rebuilt by a separate call so that the snapshot shows
      // the chosen options.
      htmlayout::dd_checks_behavior::SetValue(dd, json::value(ids));
      htmlayout::dd_checks_behavior::RebuildCaption(dd);
    }
    htmlayout::input::Click(w->root().find_first(L"#btn_auto"));
    qvview::Pump();
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "GoodsSpecAutoWindow-generated.png").wstring()));
    rules = ViewRules(w->hwnd(), "GoodsSpecAutoWindow with four rows");
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  // The map is passed by address and read by the dialog while this call is running, so it has to
  // be a local of the test and not of the callback.
  RunWindowModalByName("GoodsSpecAutoWindow", main->hwnd(), &goods, nullptr);
  EXPECT_TRUE(seen);
  for (const std::string& b : rules) ADD_FAILURE() << b;
  CloseAll();
}

// Opens the archive through its menu item, finds two goods by a search and ticks them, then picks
// a provider in the chooser that the batch menu opens. The result is read from the server: the
// provider must be linked to the SKUs of both goods. The demo provider has to start with no links,
// since the list of links is compared exactly.
TEST_F(WindowGallery, TheGoodsArchiveAddsAProviderToCheckedGoodsThroughTheProviderChooser) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_goods #li_m_goodsstock");
  ASSERT_TRUE(item);
  // The item is handed to the main window directly and not clicked, and the call reports whether
  // it was accepted. The tab itself may appear later, so the wait below runs the queued tasks
  // until the active tab is the archive.
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "GoodsStockWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  // The search kind is chosen by its value 2 and the text is QB203. Together they must list goods
  // 20301 and 20302, because the loop below asserts a row for each of them.
  ASSERT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#search_cause"), json::value(2)));
  htmlayout::input::TypeText(w->root().find_first(L"#search_item"), L"QB203");
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, w->root());
  for (int id : {20301, 20302}) {
    const element row = w->root().find_first(L"#goods_list > tr[rec_id='" + std::to_wstring(id) + L"']");
    ASSERT_TRUE(row) << id;
    // With Ctrl held the click adds the row to those already ticked. A plain click on the second
    // row would leave the first one out of the batch.
    htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
  }
  std::vector<std::string> broken;
  bool chooserSeen = false;
  qvtest::WhenWindowOpens("GoodsProviderMultiModWindow", [&](htmlayout::CCoolWindow* d) {
    chooserSeen = true;
    const win::HWND dh = d->hwnd();
    WaitForData(dh, d->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(dh, (Folder() / "GoodsProviderMultiModWindow.png").wstring()));
    for (std::string& b : ViewRules(dh, "GoodsProviderMultiModWindow")) broken.push_back(std::move(b));
    // The apostrophe in the name is deliberate. A search that put the text into its SQL unescaped
    // would end the string literal there and find nothing, so finding the row shows that the quote
    // is handled.
    htmlayout::input::TypeText(d->root().find_first(L"#edt_text"), L"雀洛'联合");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(dh, d->root());
    const element provider = d->root().find_first(L"#provider_list > tr[rec_id='20301']");
    EXPECT_TRUE(provider) << "the quoted name is found";
    // Guarded, since an EXPECT does not stop the callback. If the provider is not listed, the code
    // still goes on to close the chooser, and the test ends with failures instead of waiting on an
    // open dialog.
    if (provider) htmlayout::input::Click(provider);
    qvview::Pump();
    boxes_.answers = {win::IDOK};
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(dh)) win::PostMessageW(dh, win::WM_CLOSE, 0, 0);
  }, kWait);
  // Cleared after the hook is set but before the menu is used, so the comparison below sees the
  // messages of this batch alone. The hook's body has not run yet at this point.
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_mnu_all")));
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#mnu_add_provider")));
  qvview::Pump();
  EXPECT_TRUE(chooserSeen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"添加成功!"});
  std::string specs;
  ForEachServerRow("SELECT CAST(GROUP_CONCAT(SpecID ORDER BY SpecID) AS CHAR) FROM g_goods_provider WHERE ProviderID=20301",
                   [&](const soci::row& r) {
                     specs = db::CellText(r, 0);
                     return false;
                   });
  // Two goods were ticked but three ids are expected, which shows that links are stored per SKU
  // and not per goods.
  EXPECT_EQ(specs, "20301,20302,20303");
  ExecuteSql("DELETE FROM g_goods_provider WHERE ProviderID=20301");
  CloseAll();
}

// The goods editor over the main window, as the goods archive runs it: the multi-SKU demo
// goods with its SKU rows, and a new goods, both within the rules at this screen size.
TEST_F(WindowGallery, TheGoodsEditorOverTheMainWindowShowsTheDemoGoodsWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // The first value opens the editor on demo goods 20402, and 0 stands for a new goods. Both runs
  // share the same callback, and the expectations after the modal call choose their values by this
  // number.
  for (int goods : {20402, 0}) {
    SCOPED_TRACE(goods);
    std::vector<std::string> broken;
    std::size_t skus = 0;
    std::wstring name, flag;
    qvtest::WhenWindowOpens("GoodsDetailWindow", [&](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      win::RECT rc{};
      win::GetWindowRect(h, &rc);
      const win::RECT work = win::GetDisplayConfig().workArea;
      // Touching an edge of the work area is allowed, going past it is not. The comparison uses
      // the window's outer rectangle in screen coordinates, so a dialog that fits but is placed
      // partly off the work area is reported too.
      if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
        broken.push_back("window larger than the work area");
      const std::string shot = "GoodsDetailWindow-" + std::to_string(goods) + ".png";
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, "GoodsDetailWindow " + std::to_string(goods))) broken.push_back(std::move(b));
      // Counts the rows that carry a rec_id, so a header or filler row without one does not change
      // the number.
      skus = w->root().select_all(L"#goods_spec_list > tr[rec_id]").size();
      name = w->root().find_first(L"[field=GoodsName]").get_value().to_string();
      flag = w->root().find_first(L"#sel_flag caption").text();
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    }, kWait);
    int id = goods;
    // The editor takes a pointer to the goods id, and a null pointer asks for a new goods: 20402
    // passes &id, 0 passes nullptr. The id is a local of the loop body and lives until the modal
    // call has returned.
    RunWindowModalByName("GoodsDetailWindow", main->hwnd(), goods ? &id : nullptr, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    // For the new goods the expected count and name are the same as the values these variables
    // start with, so they say little by themselves. The flag caption starts empty and must become
    // 无, so that check also proves that the callback ran and read the dialog.
    EXPECT_EQ(skus, goods ? 3u : 0u);
    EXPECT_EQ(name, goods ? L"编辑演示陶瓷马克杯" : L"");
    // Neither goods has a flag: the bound options do not push their first one in.
    EXPECT_EQ(flag, L"无");
  }
  CloseAll();
}

// 货品档案 > 已停用 as a new user: the blocked goods dialog within the rules, a demo
// goods searched, ticked and given back; the archive lists it after the dialog closes.
TEST_F(WindowGallery, TheBlockedGoodsFromTheArchiveGiveAGoodsBack) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  const element item = main->root().find_first(L"#li_goods #li_m_goodsstock");
  ASSERT_TRUE(item);
  ASSERT_TRUE(main->OpenMenuItem(item)) << "the item's right or target";
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "GoodsStockWindow";
      },
      kWait));
  CBaseWindow* w = main->ActiveTabWindow();
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  std::vector<std::string> broken;
  bool seen = false;
  // The dialog searches for the blocked demo goods, ticks its row and gives it back, all while the
  // click on the archive's button is still being handled. The archive is searched again
  // afterwards, when the dialog has gone.
  qvtest::WhenWindowOpens("GoodsBlockWindow", [&](htmlayout::CCoolWindow* d) {
    seen = true;
    const win::HWND dh = d->hwnd();
    WaitForData(dh, d->root());
    htmlayout::input::TypeText(d->root().find_first(L"#search_item"), L"停用演示");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(dh, d->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(dh, (Folder() / "GoodsBlockWindow-from-archive.png").wstring()));
    for (std::string& b : ViewRules(dh, "GoodsBlockWindow")) broken.push_back(std::move(b));
    const element row = d->root().find_first(L"#goods_list > tr[rec_id='20310']");
    EXPECT_TRUE(row);
    if (row) htmlayout::input::Click(row);
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_resume"));
    qvview::Pump();
    // Closes the dialog through the system command that its title bar button would send. It is
    // sent and not posted, so the dialog has handled it before this line returns.
    if (win::IsWindow(dh)) win::SendMessageW(dh, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_blockup")));
  qvview::Pump();
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // A fresh search in the archive, by another text than the one used in the dialog. The row has to
  // come from the server's present state, so finding 20310 here shows that the block flag was
  // really cleared and not just hidden in the dialog.
  ASSERT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#search_cause"), json::value(2)));
  htmlayout::input::TypeText(w->root().find_first(L"#search_item"), L"TY20310");
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, w->root());
  EXPECT_TRUE(w->root().find_first(L"#goods_list > tr[rec_id='20310']")) << "the archive lists it again";
  // Blocks the goods again. Without this the next run would search the dialog for 20310 and find
  // no row to give back.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=20310");
  ExecuteSql("DELETE FROM g_goods_editlog WHERE GoodsID=20310");
  CloseAll();
}

// Runs the SKU editor modally twice over the main window, once on a stored SKU and once on a new
// one, and reads the name and the price from the fields in the callback. The expectations are
// checked after the modal call has returned, against the table of cases.
TEST_F(WindowGallery, TheSkuEditorOverTheMainWindowShowsTheDemoSkuWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // A spec of 0 means a new SKU. Stored SKU 20403 shows its price as the text 39.0000, and a new
  // SKU of goods 20401 opens with an empty name and 129 already filled in. The values are compared
  // as text, so 39 in place of 39.0000 would fail.
  struct Case {
    int goods, spec;
    const wchar_t* name;
    const wchar_t* price;
  } cases[] = {{20402, 20403, L"黑色", L"39.0000"}, {20401, 0, L"", L"129"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    std::vector<std::string> broken;
    std::wstring name, price;
    qvtest::WhenWindowOpens("GoodsSpecNewWindow", [&](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      win::RECT rc{};
      win::GetWindowRect(h, &rc);
      const win::RECT work = win::GetDisplayConfig().workArea;
      if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
        broken.push_back("window larger than the work area");
      const std::string shot = "GoodsSpecNewWindow-" + std::to_string(c.spec) + ".png";
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, "GoodsSpecNewWindow " + std::to_string(c.spec))) broken.push_back(std::move(b));
      name = w->root().find_first(L"[field=SpecName]").get_value().to_string();
      price = w->root().find_first(L"[field=SpecPriceDetail]").get_value().to_string();
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    }, kWait);
    json::value map = json::value::make_map();
    map.set_item("GoodsID", json::value(c.goods));
    map.set_item("SpecID", json::value(c.spec));
    // Derived from the case: spec 20403 gives 1, spec 0 gives 0. Goods 20401 is thus handed over
    // as one without several SKUs.
    map.set_item("bMultiSpec", json::value(c.spec ? 1 : 0));
    RunWindowModalByName("GoodsSpecNewWindow", main->hwnd(), &map, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(price, c.price);
  }
  CloseAll();
}

// Opens the goods editor once on goods 20501 and walks through its tabs inside the one callback.
// For each tab it takes a snapshot, checks the rules and counts the list rows; the counts are
// compared after the editor has closed.
TEST_F(WindowGallery, TheGoodsEditorTabsShowTheDemoRowsWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // The value of the tab's panel attribute, the selector of the list shown on it and the number of
  // demo rows expected there. The selector is extended with " > tr[rec_id]" when counting, so it
  // has to name the direct parent of the rows.
  struct Tab {
    const wchar_t* panel;
    const wchar_t* list;
    std::size_t rows;
  };
  // The order counts: the tabs are clicked from first to last and the rows found are pushed in
  // that order. The finished list must read 5, 2, 5, 3, 3, 2.
  const Tab tabs[] = {{L"goods_warehouse", L"#goods_warehouse_list", 5}, {L"goods_provider", L"#goods_provider_list", 2},
                      {L"goods_cost", L"#goods_cost_list", 5},           {L"goods_match", L"#spec_match_list", 3},
                      {L"goods_log", L"#goods_log_list", 3},             {L"goods_warehouse_province", L"#goods_warehouse_province", 2}};
  std::vector<std::string> broken;
  std::vector<std::size_t> rows;
  qvtest::WhenWindowOpens("GoodsDetailWindow", [&](htmlayout::CCoolWindow* w) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    for (const Tab& t : tabs) {
      const htmlayout::dom::element strip = w->root().find_first(L"[panel=\"" + std::wstring(t.panel) + L"\"]");
      // A missing tab is noted by name and skipped without adding a count. The list of counts then
      // comes out shorter than expected, so the final comparison fails as well, but the remaining
      // tabs are still looked at.
      if (!strip || !htmlayout::input::Click(strip)) {
        broken.push_back("no tab " + qv::WideToUtf8(t.panel));
        continue;
      }
      // Waited for again after each click, so that the rows are counted once the tab's own data
      // has arrived.
      WaitForData(h, w->root());
      const std::string name = "GoodsDetailWindow-" + qv::WideToUtf8(t.panel);
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
      for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
      rows.push_back(w->root().select_all(std::wstring(t.list) + L" > tr[rec_id]").size());
    }
    win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  }, kWait);
  int id = 20501;
  RunWindowModalByName("GoodsDetailWindow", main->hwnd(), &id, nullptr);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // Built from the same table that drives the clicks, so adding a tab there extends both sides of
  // the comparison.
  std::vector<std::size_t> expected;
  for (const Tab& t : tabs) expected.push_back(t.rows);
  EXPECT_EQ(rows, expected);
  CloseAll();
}

// Opens three dialogs directly over the main window, without going through the goods editor, and
// hands each the parameter object it takes. The rules are checked for all three; for the province
// rule the chosen province is read back as well, to show that the stored record was loaded.
TEST_F(WindowGallery, TheGoodsEditorTabDialogsOverTheMainWindowAreWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  json::value rule = json::value::make_map();
  rule.set_item("RecID", json::value(20501));
  rule.set_item("GoodsID", json::value(20501));
  // This dialog takes a decimal and not a json map. The value starts at 0 and stays in scope
  // around the loop, as do the two maps.
  decimal cost(0);
  json::value provider = json::value::make_map();
  provider.set_item("GoodsID", json::value(20501));
  provider.set_item("RecID", json::value(20501));
  provider.set_item("SpecName", json::value(L"蓝色"));
  provider.set_item("SpecID", json::value(20501));
  // The parameter is a void pointer, so the compiler cannot tell whether an object fits its
  // dialog. The pairing in this table is what keeps them matched: a map for the rule and the
  // provider, a decimal for the cost.
  struct Case {
    const char* name;
    void* param;
  } cases[] = {{"GoodsWarehouseProvinceWindow", &rule}, {"GoodsSetFixCostWindow", &cost}, {"GoodsProviderNewWindow", &provider}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> broken;
    std::wstring province;
    qvtest::WhenWindowOpens(c.name, [&](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (std::string(c.name) + ".png")).wstring()));
      for (std::string& b : ViewRules(h, c.name)) broken.push_back(std::move(b));
      // All three dialogs are asked for the province field. The text stays empty where the field
      // is not found, and it is checked just for the rule dialog below.
      if (const htmlayout::dom::element p = w->root().find_first(L"#sd_snd_province")) province = p.get_value().to_string();
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    }, kWait);
    RunWindowModalByName(c.name, main->hwnd(), c.param, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    // The case is recognised by the address of its parameter, which no other entry in the table
    // shares.
    if (c.param == &rule) {
      EXPECT_EQ(province, L"浙江省");
    }
  }
  CloseAll();
}

// 货品管理 > 货品组合装 as a tab over the demo packs, a pack's members shown; then the
// pack editor over a demo pack and the blocked packs, both from the list's buttons.
TEST_F(WindowGallery, ThePackListFromTheGoodsMenuWithItsEditorAndBlockedPacks) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsfit")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "GoodsFitWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element pack = tab->root().find_first(L"#goodsfit_list > tr[rec_id='20601']");
  ASSERT_TRUE(pack) << "the demo pack is listed";
  htmlayout::input::Click(pack);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_EQ(tab->root().select_all(L"#goodsfit_detail > tr[rec_id]").size(), 2u);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "GoodsFitWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "GoodsFitWindow in main")) ADD_FAILURE() << b;

  std::vector<std::string> broken;
  // One round per dialog, each with its own hook and its own button. The name is captured by
  // value, so the callback does not depend on the loop variable.
  for (const char* name : {"GoodsFitEditWindow", "GoodsFitBlockWindow"}) {
    qvtest::WhenWindowOpens(name, [&, name](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      win::RECT rc{};
      win::GetWindowRect(h, &rc);
      const win::RECT work = win::GetDisplayConfig().workArea;
      if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
        broken.push_back(std::string(name) + " larger than the work area");
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (std::string(name) + ".png")).wstring()));
      for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
      if (std::string(name) == "GoodsFitEditWindow") {
        // The second member's quantity typed as a user does, then 保存.
        const element num = w->root().find_first(L"#goodsfit_detail > tr[rec_id='4'] [field=num]");
        if (!num) return broken.push_back("no member row of SKU 4");
        // Emptied first so that the field holds just the typed 3 and not the old quantity together
        // with it.
        num.set_value(json::value(L""));
        htmlayout::input::TypeText(num, L"3");
        qvview::Pump();
        htmlayout::input::Click(w->root().find_first(L"#btn_save"));
        qvview::Pump();
      }
      if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    }, kWait);
    // The registry name decides which button of the list to click: the editor is reached by the
    // change button, the blocked packs by the other one.
    const bool edit = std::string(name) == "GoodsFitEditWindow";
    ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(edit ? L"#btn_chg_goodsfit" : L"#btn_block")));
    qvview::Pump();
  }
  for (const std::string& b : broken) ADD_FAILURE() << b;
  std::vector<std::string> members;
  ForEachServerRow("SELECT CONCAT(SpecID, ':', GoodsCount, ':', WeightRate) FROM g_goods_fitdetail WHERE FitID=20601 "
                   "ORDER BY RecID",
                   [&](const soci::row& r) {
                     members.push_back(db::CellText(r, 0));
                     return true;
                   });
  // The weights are each member's share of the pack's value, from prices 129 and 59.9. With the
  // quantity raised to 3 the parts are 129 and 179.7, in all 308.7, so 129 / 308.7 gives 0.4179
  // and 179.7 / 308.7 gives 0.5821.
  EXPECT_EQ(members, (std::vector<std::string>{"1:1.0000:0.4179", "4:3.0000:0.5821"}));
  ExecuteSql("DELETE FROM g_goods_fitdetail WHERE FitID=20601");
  // The old state with quantity 2: the parts are 129 and 119.8, in all 248.8, which gives 0.5185
  // and 0.4815. The rows are inserted anew with fixed ids, so RecID 20601 and 20602 are the same
  // for the next run even if the save replaced the rows.
  ExecuteSql("INSERT INTO g_goods_fitdetail (RecID, FitID, SpecID, GoodsCount, Price, WeightRate, bFixFlag) VALUES "
             "(20601, 20601, 1, 1, 129, 0.5185, 0), (20602, 20601, 4, 2, 59.9, 0.4815, 0)");
  // Keeps log entry 20601, which is part of the demo data, and removes the others written for this
  // pack.
  ExecuteSql("DELETE FROM g_goods_editlog WHERE GoodsID=20601 AND RecID<>20601");
  CloseAll();
}

// 货品管理 > 货品组合装 with two demo packs ticked and 批量刷新价格 from 批量处理: the
// dialog framed over the tab, both updates ticked and saved; the packs are priced from
// their members on the server and the list shows the new retail price.
TEST_F(WindowGallery, APackPriceRefreshFromThePackListPricesTheTickedPacks) {
  // Puts back the prices of both packs in the goods and the SKU table, and the member prices and
  // weights of pack 20601. IF picks the value by id: 20601 gets 248.80 and the other pack 169.70;
  // SKU 1 gets 129 and the other member 59.9.
  const auto restore = [] {
    ExecuteSql("UPDATE g_goods_goodslist SET PriceDetail=IF(GoodsID=20601, 248.80, 169.70) WHERE GoodsID IN (20601, "
               "20602)");
    ExecuteSql("UPDATE g_goods_goodsspec SET SpecPriceDetail=IF(SpecID=20601, 248.80, 169.70) WHERE SpecID IN "
               "(20601, 20602)");
    ExecuteSql("UPDATE g_goods_fitdetail SET Price=IF(SpecID=1, 129, 59.9), WeightRate=IF(SpecID=1, 0.5185, 0.4815) "
               "WHERE FitID=20601");
  };
  // Prices off the members' so the refresh has something to set.
  ExecuteSql("UPDATE g_goods_goodslist SET PriceDetail=1 WHERE GoodsID IN (20601, 20602)");
  // The price is kept in two tables, on the goods and on its SKU, and both are set off. With 1
  // everywhere, a later 248.8 cannot be a value that was already there.
  ExecuteSql("UPDATE g_goods_goodsspec SET SpecPriceDetail=1 WHERE SpecID IN (20601, 20602)");
  ExecuteSql("UPDATE g_goods_fitdetail SET Price=1, WeightRate=0.5 WHERE FitID=20601");
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsfit")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "GoodsFitWindow");
  WaitForData(tab->hwnd(), tab->root());
  for (const wchar_t* row : {L"#goodsfit_list > tr[rec_id='20601']", L"#goodsfit_list > tr[rec_id='20602']"}) {
    const element r = tab->root().find_first(row);
    ASSERT_TRUE(r);
    htmlayout::input::Click(r, htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
  }
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  bool done = false;
  qvtest::WhenWindowOpens("GoodsFitPriceWindow", [&](htmlayout::CCoolWindow* w) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    for (const wchar_t* box : {L"#change_fitprice", L"#change_fitdetailprice"})
      htmlayout::input::Click(w->root().find_first(box));
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "GoodsFitPriceWindow-from-list.png").wstring()));
    for (std::string& b : ViewRules(h, "GoodsFitPriceWindow from the pack list")) broken.push_back(std::move(b));
    // Cleared here and not before the dialog opens, so that the exact comparison two steps below
    // sees the save's own message and nothing else.
    boxes_.boxes.clear();
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    // True for exactly one box with this text. It is kept as a flag and checked after the dialog
    // has closed, where the failure message prints the first box or says that there was none.
    done = boxes_.boxes == std::vector<std::wstring>{L"刷新完成！"};
    if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  }, kWait);
  const element item = tab->root().find_first(L"#mnu_chenge_price");
  ASSERT_TRUE(item);
  // The item sits in a popup menu: its parent is the menu and the parent of that is the element
  // the popup is anchored to. The popup is opened from code first, so that the item is on show
  // when it is clicked.
  item.parent().show_popup(item.parent().parent());
  ASSERT_TRUE(htmlayout::input::Click(item));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(done) << (boxes_.boxes.empty() ? std::string("no box") : qv::WideToUtf8(boxes_.boxes.front()));
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "GoodsFitWindow-priced.png").wstring()));
  const element priced = tab->root().find_first(L"#goodsfit_list > tr[rec_id='20601']");
  ASSERT_TRUE(priced);
  // Looks for 248.8 anywhere in the row's text, so a list that prints 248.80 or 248.8000 passes
  // too. It shows that the list was reloaded after the dialog, since its old price was 1.
  EXPECT_NE(priced.text().find(L"248.8"), std::wstring::npos) << qv::WideToUtf8(priced.text());
  std::vector<std::string> stored;
  ForEachServerRow("SELECT CONCAT(g.GoodsID, ':', g.PriceDetail, '/', gs.SpecPriceDetail) FROM g_goods_goodslist g JOIN "
                   "g_goods_goodsspec gs ON gs.GoodsID=g.GoodsID WHERE g.GoodsID IN (20601, 20602) ORDER BY g.GoodsID",
                   [&](const soci::row& r) {
                     stored.push_back(db::CellText(r, 0));
                     return true;
                   });
  // Each entry reads goods id, goods price, SKU price, and the two prices must agree. Pack 20601
  // holds one SKU at 129 and two at 59.9, so 129 + 119.8 = 248.8.
  EXPECT_EQ(stored, (std::vector<std::string>{"20601:248.8000/248.8000", "20602:169.7000/169.7000"}));
  CloseAll();
  restore();
}

// 货品管理 > 周期货品档案 as a tab over the demo records, the goods of 21102 shown; its
// editor from 修改 and, from the editor, the per-period dialog, whose three periods are
// confirmed and saved again, as a user stores a record of different goods.
TEST_F(WindowGallery, TheCycleGoodsArchiveFromTheGoodsMenuWithItsEditorAndPeriodDialog) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodscycle")));
  qvview::Pump();
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(GetWindowRegistryName(tab), "GoodsCycleWindow");
  WaitForData(tab->hwnd(), tab->root());
  const element record = tab->root().find_first(L"#goods_list > tr[rec_id='21102']");
  ASSERT_TRUE(record) << "the demo record is listed";
  htmlayout::input::Click(record);
  qvview::Pump();
  WaitForData(tab->hwnd(), tab->root());
  EXPECT_EQ(tab->root().select_all(L"#goods_speclist > tr[rec_id]").size(), 3u);
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(tab->hwnd(), (Folder() / "GoodsCycleWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(tab->hwnd(), "GoodsCycleWindow in main")) ADD_FAILURE() << b;

  std::vector<std::string> broken;
  // Also records a window that reaches outside the work area. It files the problem in the list and
  // does not assert, because it is called from inside the two nested callbacks.
  const auto look = [&](htmlayout::CCoolWindow* w, const std::string& name) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back(name + " larger than the work area");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
  };
  boxes_.boxes.clear();
  // The editor's callback sets the hook for the period dialog before clicking the button that
  // opens it. The periods are confirmed first and the editor is saved after that, so the data
  // checked below has gone through both dialogs.
  qvtest::WhenWindowOpens("GoodsCycleDetailWindow", [&](htmlayout::CCoolWindow* w) {
    look(w, "GoodsCycleDetailWindow");
    qvtest::WhenWindowOpens("GoodsCycleAddWindow", [&](htmlayout::CCoolWindow* d) {
      look(d, "GoodsCycleAddWindow");
      if (d->root().select_all(L"#goods_detail > tr[rec_id]").size() != 3u) broken.push_back("not three periods");
      htmlayout::input::Click(d->root().find_first(L"#btn_save"));
      qvview::Pump();
      if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
    htmlayout::input::Click(w->root().find_first(L"#btn_add"));
    qvview::Pump();
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#btn_chg_goods")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // The list was cleared before the editor opened, so a single message for the two saves means
  // that confirming the period dialog raises no box of its own.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"保存成功!"});
  std::vector<std::string> periods, log;
  ForEachServerRow("SELECT CONCAT(SpecID, ':', CycleNumber, ':', GoodsCount) FROM g_goods_cycle_extend WHERE "
                   "CycleID=21102 ORDER BY CycleNumber",
                   [&](const soci::row& r) {
                     periods.push_back(db::CellText(r, 0));
                     return true;
                   });
  // Each entry reads SKU, period, quantity: "56:2:2" is two pieces of SKU 56 in period 2. Saving
  // the same three periods again has to leave them exactly so, with no row lost or doubled.
  EXPECT_EQ(periods, (std::vector<std::string>{"55:1:1", "56:2:2", "25:3:1"}));
  ForEachServerRow("SELECT Summary FROM g_goods_cycle_log WHERE CycleID=21102 ORDER BY LogTime DESC LIMIT 1",
                   [&](const soci::row& r) {
                     log.push_back(db::CellText(r, 0));
                     return false;
                   });
  EXPECT_EQ(log, (std::vector<std::string>{"修改每期货品;"}));
  // MySQL allows ORDER BY and LIMIT in a delete from one table, so this removes just the newest
  // log entry, the one read above, and leaves the older entries of this record.
  ExecuteSql("DELETE FROM g_goods_cycle_log WHERE CycleID=21102 ORDER BY LogTime DESC LIMIT 1");
  CloseAll();
}

// 货品管理 > 货品加工 as a new user: the templates with the lines of 毛巾香皂礼盒, a run of
// three from warehouse 1 booked in 加工, the editor, and 批量加工 booking one run.
TEST_F(WindowGallery, TheProcessingTemplatesFromTheGoodsMenuBookARunAndABatch) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::string lastLog, lastIn, lastOut;
  // Takes three high marks in one row: the last process log, stock-in and stock-out ids, each 0 if
  // its table is empty. They are kept as text because they are pasted into the check and into the
  // deletes at the end, which remove what the runs booked above these ids.
  ForEachServerRow("SELECT IFNULL(MAX(ProcessLogID),0), (SELECT IFNULL(MAX(StockinID),0) FROM g_stock_stockin), "
                   "(SELECT IFNULL(MAX(StockoutID),0) FROM g_stock_stockout) FROM g_goods_processlog",
                   [&](const soci::row& r) {
                     lastLog = db::CellText(r, 0), lastIn = db::CellText(r, 1), lastOut = db::CellText(r, 2);
                     return false;
                   });
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_goods #li_m_goodsprocessrules")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "GoodsProcessRulesWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  // Template 21501 has to be selected before the buttons are used, since the run and the batch are
  // started from the list for the chosen template.
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#tab_rules_list tr[rec_id=\"21501\"]")));
  qvview::Pump();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "GoodsProcessRulesWindow.png").wstring()));
  for (const std::string& b : ViewRules(hd, "GoodsProcessRulesWindow")) ADD_FAILURE() << b;

  const auto inDialog = [&](const char* name, const char* button, std::function<void(htmlayout::CCoolWindow*)> act) {
    bool opened = false;
    std::vector<std::string> rules;
    qvtest::WhenWindowOpens(name, [&, name](htmlayout::CCoolWindow* box) {
      opened = true;
      WaitForData(box->hwnd(), box->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / (std::string(name) + "-from-list.png")).wstring()));
      rules = ViewRules(box->hwnd(), name);
      if (act) act(box);
      if (win::IsWindow(box->hwnd()) && box->ModalResult == -1) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
    ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(qv::Utf8ToWide(button).c_str())));
    qvview::Pump();
    EXPECT_TRUE(opened) << button << " opened no " << name;
    for (const std::string& b : rules) ADD_FAILURE() << b;
  };
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  inDialog("GoodsProcessWindow", "#btn_process", [&](htmlayout::CCoolWindow* d) {
    // Materials are taken from and products booked into the same warehouse 1, so one run creates
    // both a stock-out and a stock-in there. The cleanup removes both kinds.
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_material_warehouse"), json::value(1));
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_products_warehouse"), json::value(1));
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_account"), json::value(21501));
    htmlayout::input::TypeText(d->root().find_first(L"#edt_process_number"), L"3");
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"操作成功"}));
  inDialog("GoodsNewProcessRulesWindow", "#btn_newrules", {});
  // Cleared again so that the batch's message is compared by itself, without the one from the
  // single run.
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  inDialog("GoodsProcessBatchWindow", "#btn_process_batch", [&](htmlayout::CCoolWindow* d) {
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_material_warehouse"), json::value(1));
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_products_warehouse"), json::value(1));
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_account"), json::value(21501));
    // find_first takes the first matching field, so the quantity 1 is typed into the first listed
    // template of the batch.
    htmlayout::input::TypeText(d->root().find_first(L"#tab_process [field=ProcessNum]"), L"1");
    qvview::Pump();
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"处理完成，处理成功的方案已从页面移除"}));
  std::string runs;
  // The cast to SIGNED drops the decimals, so a stored 3.0000 is compared as 3. In the callback
  // the comma operator does the assignment first and then returns false.
  ForEachServerRow("SELECT GROUP_CONCAT(CAST(ProcessNum AS SIGNED) ORDER BY ProcessLogID) FROM g_goods_processlog "
                   "WHERE ProcessLogID > " + lastLog,
                   [&](const soci::row& r) { return runs = db::CellText(r, 0), false; });
  // Ordered by log id, so the single run of three comes first and the batch run of one second. An
  // extra or missing booking would change the length of the list.
  EXPECT_EQ(runs, "3,1");

  // The demo rows as they were.
  for (const std::string& undo : {
           "DELETE FROM g_goods_processlogdetail WHERE ProcessLogID > " + lastLog,
           "DELETE FROM g_goods_processlog WHERE ProcessLogID > " + lastLog,
           "DELETE FROM g_stock_stockindetail WHERE StockinID > " + lastIn,
           "DELETE FROM g_stock_stockin WHERE StockinID > " + lastIn,
           "DELETE FROM g_stock_stockoutdetail WHERE StockoutID > " + lastOut,
           "DELETE FROM g_stock_stockout WHERE StockoutID > " + lastOut,
           std::string("UPDATE g_stock_spec SET Stock=5 WHERE RecID=21501"),
           std::string("UPDATE g_stock_spec SET Stock=100 WHERE RecID=21502"),
           std::string("UPDATE g_stock_spec SET Stock=60 WHERE RecID=21503"),
           std::string("UPDATE g_cfg_inoutaccountlist SET Balance=1000 WHERE AccountID=21501")})
    ExecuteSql(undo);
  CloseAll();
}

// 货品管理 > 货品SN码 and 仓储SN码管理 as a new user: the demo codes listed, a code saved
// in the editor, and the return-to-factory dialog run on two ticked codes.
TEST_F(WindowGallery, TheSnCodeListsFromTheGoodsMenuSaveACodeAndReturnTwoToTheFactory) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  const auto look = [&](htmlayout::CCoolWindow* w, const std::string& name) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back(name + " larger than the work area");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / (name + ".png")).wstring()));
    for (std::string& b : ViewRules(h, name)) broken.push_back(std::move(b));
  };
  // Returns null when the active tab is not the expected one, and the callers assert on that. It
  // cannot assert for itself, because a failed ASSERT does a plain return, which does not compile
  // in a function that returns a value.
  const auto openTab = [&](const wchar_t* item, const char* name) -> CBaseWindow* {
    htmlayout::input::Click(main->root().find_first(L"#li_goods"));
    qvview::Pump();
    htmlayout::input::Click(main->root().find_first(item));
    qvview::Pump();
    CBaseWindow* tab = main->ActiveTabWindow();
    if (!tab || GetWindowRegistryName(tab) != name) return nullptr;
    WaitForData(tab->hwnd(), tab->root());
    look(tab, std::string(name) + "-in-main");
    return tab;
  };

  CBaseWindow* list = openTab(L"#li_goods #li_m_goodssncode", "GoodsSNCodeWindow");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->root().find_first(L"#goods_list > tr[rec_id='21203']")) << "the demo code is listed";
  boxes_.boxes.clear();
  qvtest::WhenWindowOpens("GoodsSNCodeNewWindow", [&](htmlayout::CCoolWindow* w) {
    look(w, "GoodsSNCodeNewWindow");
    // The SKU id is put into its field from code, in place of choosing the goods through a picker;
    // the code itself is typed as a user would type it.
    SetCtrlText(w, "#spec_detail [field=SpecID]", L"21202");
    htmlayout::input::TypeText(w->root().find_first(L"#spec_detail [field=SNCode]"), L"QVG-21202-Z");
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(list->root().find_first(L"#btn_new_goods")));
  qvview::Pump();
  WaitForData(list->hwnd(), list->root());
  int saved = 0;
  // The join counts a code together with its log entry, so 1 means that both were stored. A code
  // without the entry gives 0, and a doubled entry gives 2.
  ForEachServerRow("SELECT COUNT(*) FROM g_goods_sncode s JOIN g_goods_snlog l ON l.SNID=s.SNID WHERE "
                   "s.SNcode='QVG-21202-Z' AND l.LogDetail='手工新建SN码'",
                   [&](const soci::row& r) { return saved = static_cast<int>(db::CellInt(r, 0)), false; });
  EXPECT_EQ(saved, 1);

  CBaseWindow* outer = openTab(L"#li_goods #li_m_goodsoutersncode", "GoodsOuterSnCodeWindow");
  ASSERT_NE(outer, nullptr);
  for (const wchar_t* id : {L"21211", L"21212"}) {
    const element row = outer->root().find_first((std::wstring(L"#goodssncode_list > tr[rec_id='") + id + L"']").c_str());
    ASSERT_TRUE(row) << "demo code " << qv::WideToUtf8(id);
    htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
  }
  boxes_.answers = {win::IDOK};
  qvtest::WhenWindowOpens("GoodsSncodeBackLoseWindow", [&](htmlayout::CCoolWindow* d) {
    look(d, "GoodsSncodeBackLoseWindow");
    // The header is a row of the same table and is left out by its class, so the count is that of
    // the codes the list handed over: the two that were ticked.
    if (d->root().select_all(L"#goodssncode_list > tr:not(.header)").size() != 2u) broken.push_back("not two codes");
    htmlayout::input::ChooseOption(d->root().find_first(L"#qvx_warehouse"), json::value(21201));
    htmlayout::input::ChooseOption(d->root().find_first(L"#qvx_type"), json::value(1));
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  const element ticked = outer->root().find_first(L"#goodssncode_list > tr[rec_id='21211']");
  // The context menu is opened on a row that is already ticked, and the dialog must then show both
  // codes, so the right click has to leave the selection as it is.
  htmlayout::input::RightClick(ticked);
  htmlayout::input::Click(outer->root().find_first(L"#li_sncode_bl"));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  // The boxes were last cleared before the new code was saved, so this exact match also shows that
  // saving the code raised no box.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  std::string states;
  // Both codes in one string, ordered by id. They start at state 1, which the cleanup writes back,
  // and after the return each must be at 6; one code left behind would give "6,1" or "1,6".
  ForEachServerRow("SELECT GROUP_CONCAT(CurStatus ORDER BY RecID) FROM g_cfg_sncode WHERE RecID IN (21211, 21212)",
                   [&](const soci::row& r) { return states = db::CellText(r, 0), false; });
  EXPECT_EQ(states, "6,6");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_goods_snlog WHERE SNcode='QVG-21202-Z'",
           "DELETE FROM g_goods_sncode WHERE SNcode='QVG-21202-Z'",
           "DELETE FROM g_stock_stockoutdetail WHERE StockoutID IN (SELECT StockoutID FROM g_stock_stockout WHERE "
           "WarehouseID=21201 AND StockoutID<>21202)",
           "DELETE FROM g_stock_stockout WHERE WarehouseID=21201 AND StockoutID<>21202",
           "DELETE FROM g_cfg_sncode_io WHERE Type=4 AND SnCode IN ('SNW-1A','SNW-1B')",
           "DELETE FROM g_cfg_sncode_log WHERE RecID > 21204 AND SnCode IN ('SNW-1A','SNW-1B')",
           "UPDATE g_cfg_sncode SET CurStatus=1 WHERE RecID IN (21211, 21212)"})
    ExecuteSql(undo);
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
