// The 采  购 menu on the gallery's screen: purchase orders, arrivals and their checks,
// settlements, purchase returns, the daily alarm and smart purchase, the provider record.
#include "window_gallery_fixture.h"

#include "services/purchase_utils/purchase_params.h"

namespace qvgallery {
namespace {

// The arrival order editor over the main window, as the arrival openers run it: a demo
// arrival awaiting review within the rules, a count changed and saved.
TEST_F(WindowGallery, TheArrivalEditorOverTheMainWindowKeepsTheRulesAndSaves) {
  // A failed ASSERT returns from the test body at once, so nothing below runs without the panel
  // class and the main window. The EXPECT checks further down record a failure and carry on, which
  // lets the rows be put back.
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The cast gives null both when no window came back and when it is of another class, so the one
  // check below covers both cases.
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // One map serves both runs of the editor. The second run overwrites order_id and use_sn and
  // keeps type as "mod", so a key added here reaches the SN arrival as well.
  json::value params = json::value::make_map();
  params.set_item("type", json::value(L"mod"));
  params.set_item("order_id", json::value(26101));
  params.set_item("use_sn", json::value(0));
  // Findings made while the dialog is up are collected here and reported after it has closed. The
  // callback captures these locals by reference, which holds because the modal call returns before
  // they go out of scope.
  std::vector<std::string> broken;
  std::vector<std::wstring> saved;
  bool seen = false;
  boxes_.boxes.clear();
  // The hook has to be set before the modal call below, because that call does not return until
  // the editor closes. Everything done to the open editor therefore happens inside this callback.
  qvtest::WhenWindowOpens("PurchaseAOrderWindow", [&](htmlayout::CCoolWindow* w) {
    seen = true;
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    win::RECT rc{};
    win::GetWindowRect(h, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    // Each edge is compared on its own, and touching the edge is allowed. With a work area from 0
    // to 1920, a window whose right side is 1920 passes and one at 1921 is reported.
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back("window larger than the work area");
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseAOrderWindow-26101.png").wstring()));
    for (std::string& b : ViewRules(h, "PurchaseAOrderWindow 26101")) broken.push_back(std::move(b));
    element count;
    // The lines are found by SKU and not by position. A row without data-SpecID reads as 0 and so
    // can't be taken for SKU 26101.
    for (const element& row : w->root().find_first(L"#purchase_detail").select_all(L"tr"))
      if (row.get_attribute_int(L"data-SpecID", 0) == 26101) count = row.find_first(L"[field=GoodsCount]");
    // push_back returns void, so the failure is recorded and the callback left in one statement,
    // before the empty element is used.
    if (!count) return broken.push_back("no line of SKU 26101");
    count.set_focus();
    count.set_value(json::value(L"5"));
    // Moving the focus to the barcode box makes the count field lose it, as when a user leaves the
    // edit. The save is clicked only after that change has been pumped through.
    w->root().find_first(L"#edit_barcode").set_focus();
    qvview::Pump();
    // Cleared right before the click, so that the copy taken below holds the messages of this save
    // and nothing from the loading or the edit.
    boxes_.boxes.clear();
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    saved = boxes_.boxes;
    // A save that went through may already have ended the dialog. The handle is tested first,
    // since w may be read only while its window exists; a ModalResult still at -1 means no result
    // was set, and the dialog is then closed so that the modal call can return.
    if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  }, kWait);
  // A result of 1 is what the saved editor returns. The WM_CLOSE in the callback is the way out
  // when the save did not end the dialog, and this check then tells the two apart.
  EXPECT_EQ(RunWindowModalByName("PurchaseAOrderWindow", main->hwnd(), &params, nullptr), 1);
  EXPECT_TRUE(seen);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(saved, std::vector<std::wstring>{L"操作完成"});
  // Read from the server and not from the window, so the check covers what was stored. The text
  // stays empty if no row is found, which fails the comparison below as well.
  std::string stored;
  ForEachServerRow("SELECT CAST(GoodsCount AS CHAR) FROM g_purchase_arrivalorderdetail WHERE RecID=26101",
                   [&](const soci::row& r) {
                     stored = db::CellText(r, 0);
                     return false;
                   });
  // The count comes back with four decimals, so the 5 typed above reads "5.0000". The undo list
  // puts back 4 pieces with an amount of 80, which is 20 a piece.
  EXPECT_EQ(stored, "5.0000");
  // An SN arrival shows its codes beside the lines, within the same rules.
  params.set_item("order_id", json::value(26105));
  // use_sn goes from 0 to 1 together with the new order_id; both are read from the same map when
  // the editor is opened again.
  params.set_item("use_sn", json::value(1));
  std::size_t codes = 0;
  qvtest::WhenWindowOpens("PurchaseAOrderWindow", [&](htmlayout::CCoolWindow* w) {
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseAOrderWindow-26105-sn.png").wstring()));
    for (std::string& b : ViewRules(h, "PurchaseAOrderWindow 26105")) broken.push_back("SN: " + std::move(b));
    // Rows are counted by their data-SNcode attribute, so a row without a code, such as a heading,
    // does not add to the number.
    codes = w->root().find_first(L"#tab_goodssncode_list").select_all(L"tr[data-SNcode]").size();
    win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  }, kWait);
  // The entries of the first run were reported above and would be reported twice if they stayed.
  // The clearing comes before the modal call, because the callback adds its own findings while
  // that call runs.
  broken.clear();
  RunWindowModalByName("PurchaseAOrderWindow", main->hwnd(), &params, nullptr);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(codes, 3u);
  // The demo rows as they were.
  for (const char* undo : {
           "UPDATE g_purchase_arrivalorderdetail SET GoodsCount=4, Amount=80 WHERE RecID=26101",
           "UPDATE g_purchase_orderdetail SET OnwayCount=3, GoodsCount=7 WHERE RecID=26101",
           "UPDATE g_purchase_order SET CurStatus=3 WHERE OrderID=26101",
           "UPDATE g_purchase_arrivalorder SET GoodsTotal=132, TotalFee=137, LastModifyTime='2026-12-12 10:00:00' "
           "WHERE AOrderID=26101",
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID=26101",
           "DELETE FROM g_goods_provider WHERE ProviderID=26101 AND RecID<>26101",
           "UPDATE g_goods_provider SET Price=11.5 WHERE RecID=26101"})
    ExecuteSql(undo);
  // The windows go last, after the rows they showed are back. A step added to the test that writes
  // to further rows needs its own statement in the undo list, since the other gallery tests read
  // the same demo data.
  CloseAll();
}

// 采  购 > 到货单审核 and 到货单查询 as tabs with the demo arrivals: 审核 turns one into a
// stock-in, a double click opens the editor on another; both within the rules.
TEST_F(WindowGallery, TheArrivalReviewAndQueryTabsFromThePurchaseMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // These goods rest at bBlockUp 1 in the demo data. The flag is lifted for this test and set
  // again by the last statement of the undo list.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 26301 AND 26302");
  // Opens an entry by two clicks, the menu first and then the entry inside it. For
  // "li_m_purchaseareview" the second selector becomes "#li_purchase #li_m_purchaseareview", so an
  // element with that id elsewhere in the window would not match.
  const auto open = [&](const wchar_t* id, const char* name) {
    return OpenByClicks(main, {L"#li_purchase", std::wstring(L"#li_purchase #") + id}, name);
  };
  // A short name for the fixture's function that reads one value from the server as text, which is
  // why the numbers below are compared with strings.
  const auto one = &ServerText;
  // Waits for the rows in the rendered view, which may come later than the rows in the element
  // tree. It takes a lower bound and not an exact number, so further demo arrivals do not break
  // the test.
  const auto rowsShown = [](win::HWND h, std::size_t atLeast) {
    std::string shown;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          // The child selector counts the list's own rows and leaves out those of nested tables.
          // While the script can't run or gives no number, the condition is false and the wait
          // goes on, as atoi turns such text into 0.
          return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#purchase_order_list > tr').length)",
                                          &shown) &&
                 static_cast<std::size_t>(std::atoi(shown.c_str())) >= atLeast;
        },
        kWait))
        << "rows in the view: " << shown;
  };
  std::filesystem::create_directories(Folder());

  CBaseWindow* review = open(L"li_m_purchaseareview", "PurchaseAReviewWindow");
  ASSERT_NE(review, nullptr);
  const win::HWND hr = review->hwnd();
  rowsShown(hr, 10);
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hr, (Folder() / "PurchaseAReviewWindow.png").wstring()));
  for (const std::string& b : ViewRules(hr, "PurchaseAReviewWindow in main")) ADD_FAILURE() << b;
  const element target = review->root().find_first(L"#purchase_order_list > tr[rec_id='26305']");
  ASSERT_TRUE(target);
  // The click selects the arrival; the 审核 button below is then pressed with this row as the
  // selected one.
  htmlayout::input::Click(target);
  qvview::Pump();
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(review->root().find_first(L"#btn_purchase_check")));
  qvview::Pump();
  // A review that goes through shows no box. If one did come up, its text is printed, which gives
  // the reason for the refusal in the test's output.
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  EXPECT_EQ(one("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26305"), "1");
  // The stock-in is tied to the arrival by TargetID together with OperationType 1. The count must
  // be exactly 1, so a second stock-in for the same arrival would fail here too.
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_stock_stockin WHERE TargetID=26305 AND OperationType=1 AND Status=1"), "1");
  bool edited = false;
  qvtest::WhenWindowOpens("PurchaseAOrderWindow", [&](htmlayout::CCoolWindow* w) {
    // Exactly one line of SKU 26301 shows that the editor was opened on the chosen arrival; an
    // editor with no lines would leave the flag false.
    edited = w->root().find_first(L"#purchase_detail").select_all(L"tr[data-SpecID='26301']").size() == 1;
    // The close is posted and not sent, so the callback finishes with a live window and the
    // message is handled after it.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  // Another arrival is taken, since 26305 has just been reviewed. The row is looked up now and not
  // before the review, so that it belongs to the list as it stands after it.
  const element other = review->root().find_first(L"#purchase_order_list > tr[rec_id='26304']");
  ASSERT_TRUE(other);
  htmlayout::input::Click(other);
  htmlayout::input::DoubleClick(other);
  qvview::Pump();
  EXPECT_TRUE(edited) << "the double click opened no editor with the arrival's line";

  CBaseWindow* query = open(L"li_m_purchaseasearch", "PurchaseAStockWindow");
  ASSERT_NE(query, nullptr);
  const win::HWND hq = query->hwnd();
  // The query tab lists more than the review tab: at least 20 rows are awaited here against 10
  // there.
  rowsShown(hq, 20);
  // The reviewed arrival is opened on its stock-in panel if the list holds its row. If not, the
  // snapshot and the rules below still run on the tab as it is.
  const element inStock = query->root().find_first(L"#purchase_order_list > tr[rec_id='26305']");
  if (inStock) {
    htmlayout::input::Click(inStock);
    qvview::Pump();
    htmlayout::input::Click(query->root().find_first(L"#purchase_tab [panel=stockin]"));
    qvview::Pump();
  }
  WaitForData(hq, query->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "PurchaseAStockWindow-stockin.png").wstring()));
  for (const std::string& b : ViewRules(hq, "PurchaseAStockWindow in main")) ADD_FAILURE() << b;

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_stockin_log WHERE StockID IN (SELECT StockinID FROM g_stock_stockin WHERE TargetID=26305 AND "
           "OperationType=1)",
           "DELETE FROM g_stock_stockindetail WHERE StockinID IN (SELECT StockinID FROM g_stock_stockin WHERE "
           "TargetID=26305 AND OperationType=1)",
           "DELETE FROM g_stock_stockin WHERE TargetID=26305 AND OperationType=1",
           "UPDATE g_purchase_arrivalorder SET CurStatus=0, StockInStatus=0, ChkDate=NULL, CHKOperatorID=0 WHERE "
           "AOrderID=26305",
           "UPDATE g_purchase_arrivalorderdetail SET GoodsCount=2, StockinCount=0 WHERE AOrderID=26305",
           "UPDATE g_purchase_orderdetail SET GoodsCount=36, StockinCount=30 WHERE RecID=26301",
           "DELETE FROM g_stock_positions WHERE WarehouseID=26301",
           "UPDATE g_stock_spec SET Stock=30 WHERE RecID=26301",
           "DELETE FROM g_stock_spec WHERE WarehouseID=26301 AND RecID<>26301",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 26301 AND 26302"})
    ExecuteSql(undo);
  // In the undo list above, the log and the details are deleted first, because their subqueries
  // find them through the stock-in row. With the stock-in deleted first, those subqueries would
  // match nothing and the rows would be left behind.
  CloseAll();
}

// 采  购 > 到库验货 as a new user: the order picked in the picker by its number, one
// piece scanned by typing and Enter, 保存, then 继续验货; the desk, its picker and the
// checked view keep the rules.
TEST_F(WindowGallery, TheArrivalCheckFromThePurchaseMenuPicksScansAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The flag is lifted for the goods of this order before the desk is opened, and the undo list
  // sets it again for the same four ids. Both lists have to be changed together.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (25501, 25502, 25503, 25505)");
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasestockin")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  // The pointer is tested before the name is asked for, so a click that opened no tab ends the
  // test here and does not read through null.
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "PurchaseCheckWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  bool picked = false;
  // Filled inside the picker's callback and reported once the picker is gone, next to the check
  // that it came up with the order.
  std::vector<std::string> pickerRules;
  qvtest::WhenWindowOpens("PurchaseOrderSelectWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    // The kind of search is chosen before the text is typed: option 6 is the one used here for an
    // order's number.
    htmlayout::input::ChooseOption(box->root().find_first(L"#search_cause"), json::value(6));
    qvview::Pump();
    htmlayout::input::TypeText(box->root().find_first(L"#search_item"), L"CG25501");
    htmlayout::input::Click(box->root().find_first(L"#btn_search"));
    qvview::Pump();
    // The row is looked up after the search has been pumped through. If it isn't there, picked
    // stays false and the check after the click reports it.
    const element row = box->root().find_first(L"#purchase_order_list > tr[rec_id='25501']");
    if (row) {
      htmlayout::input::Click(row);
      qvview::Pump();
      WaitForData(box->hwnd(), box->root());
      // The snapshot and the rules come before the double click, which takes the order over and
      // may close the picker.
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "PurchaseOrderSelectWindow.png").wstring()));
      pickerRules = ViewRules(box->hwnd(), "PurchaseOrderSelectWindow from the arrival check");
      htmlayout::input::DoubleClick(row);
      qvview::Pump();
      picked = true;
    }
    // The double click may have closed the picker already, so the handle is tested first. Without
    // this close, a picker in which the row was not found would stay open and the click that
    // opened it would not return.
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_get_order")));
  qvview::Pump();
  EXPECT_TRUE(picked) << "引用采购单>> opened no picker with the demo order";
  for (const std::string& b : pickerRules) ADD_FAILURE() << b;
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_warehouselist"), json::value(25501)));
  qvview::Pump();
  const element edit = desk->root().find_first(L"#edit_barcode");
  // A scan is played as a scanner's typing: focus in the barcode box, the digits, then Enter, sent
  // as the key with its character.
  edit.set_focus();
  htmlayout::input::TypeText(edit, L"6925500000011");
  htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  WaitForData(hd, desk->root());
  std::string shown;
  // This wait is for an exact number of rows, unlike the lower bounds in the list tabs, so a scan
  // that added a row too many fails as well.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hd, "String(document.querySelectorAll('#purchase_detail > tr').length)",
                                        &shown) &&
               shown == "4";
      },
      kWait))
      << "rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseCheckWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(hd, "PurchaseCheckWindow with an order scanned")) ADD_FAILURE() << b;
  // The boxes shown while the order was picked and the code scanned don't count; the list compared
  // below must hold the save's own message and no other.
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  WaitForData(hd, desk->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseCheckWindow-checked.png").wstring()));
  for (const std::string& b : ViewRules(hd, "PurchaseCheckWindow after the save")) ADD_FAILURE() << b;
  // The same button is pressed a second time. After the save it stands for 继续验货, and its caption
  // going back to 保存 shows that the desk is ready for the next order.
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(desk->root().find_first(L"#btn_save").text(), L"保存");
  std::string arrived;
  // The cast to a whole number makes the single scanned piece read "1"; without it the decimals of
  // the column would be part of the text.
  ForEachServerRow("SELECT CAST(GoodsCount AS SIGNED) FROM g_purchase_orderdetail WHERE RecID=25501",
                   [&](const soci::row& r) {
                     arrived = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(arrived, "1");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder WHERE "
           "OrderID=25501)",
           "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM "
           "g_purchase_arrivalorder WHERE OrderID=25501)",
           "DELETE FROM g_purchase_arrivalorder WHERE OrderID=25501",
           "DELETE FROM g_purchase_log WHERE OrderID=25501",
           "UPDATE g_purchase_orderdetail SET OnwayCount=PurchaseCount, GoodsCount=0 WHERE OrderID=25501",
           "UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=25501",
           "UPDATE g_goods_goodsspec SET PurchaseCount=11 WHERE SpecID=25501",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (25501, 25502, 25503, 25505)"})
    ExecuteSql(undo);
  // The arrival's log and details are deleted before the arrival itself, as they are found by a
  // subquery on it. The order's counts are put back by rule and not by number: OnwayCount takes
  // the PurchaseCount of its line.
  CloseAll();
}

// 采  购 > 到货单结算 as a tab: an arrival chosen in 选择到货单 by a double click and settled
// with an account, then a free settlement of scanned goods; the tab and the picker
// within the rules.
TEST_F(WindowGallery, TheArrivalSettlementTabFromThePurchaseMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // Goods 26701 is the one scanned in the free settlement further down; its flag is lifted before
  // the tab is opened.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=26701");
  const auto one = &ServerText;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasebalance")));
  qvview::Pump();
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "PurchaseBalanceWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseBalanceWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "PurchaseBalanceWindow in main")) ADD_FAILURE() << b;

  std::vector<std::string> broken;
  bool picked = false;
  // The hook is set before 引用 is clicked. It leaves by one of two ways: the double click takes the
  // arrival over, or the early return closes the picker when the row isn't there.
  qvtest::WhenWindowOpens("PurchaseAOrderSelectWindow", [&](htmlayout::CCoolWindow* picker) {
    const win::HWND hp = picker->hwnd();
    WaitForData(hp, picker->root());
    win::RECT rc{};
    win::GetWindowRect(hp, &rc);
    const win::RECT work = win::GetDisplayConfig().workArea;
    if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom)
      broken.push_back("picker larger than the work area");
    // Tested at once, because the steps below all act on this row. The finding goes into broken
    // and is reported after the click returns.
    const element row = picker->root().find_first(L"#purchase_order_list > tr[rec_id='26701']");
    if (!row) {
      broken.push_back("no arrival 26701 in the picker");
      win::PostMessageW(hp, win::WM_CLOSE, 0, 0);
      return;
    }
    htmlayout::input::Click(row);
    qvview::Pump();
    WaitForData(hp, picker->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hp, (Folder() / "PurchaseAOrderSelectWindow-26701.png").wstring()));
    for (std::string& b : ViewRules(hp, "PurchaseAOrderSelectWindow")) broken.push_back(std::move(b));
    // Set before the double click, which may end the picker. It says only that the row was there;
    // that the arrival was taken over is shown by its number and total in the tab below.
    picked = true;
    htmlayout::input::DoubleClick(row);
    qvview::Pump();
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_get_order")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(picked);
  WaitForData(h, w->root());
  EXPECT_EQ(GetCtrlText(w, "#edt_orderno", L""), L"SJ26701");
  // This is the goods total alone. The undo list gives the arrival 5.5 in OtherFee and 2 in
  // FavourableTotal, and 138 + 5.5 - 2 makes the 141.5 of its TotalFee.
  EXPECT_EQ(GetCtrlText(w, "[field=GoodsTotal]", L""), L"138.0000");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseBalanceWindow-arrival.png").wstring()));
  for (const std::string& b : ViewRules(h, "PurchaseBalanceWindow with an arrival")) ADD_FAILURE() << b;
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_account"), json::value(26701)));
  // The cash is 100, less than the arrival's TotalFee of 141.5, so the settlement is tried with an
  // amount that does not cover it.
  EXPECT_TRUE(htmlayout::input::SetEditValue(w->root().find_first(L"[field=CashTotal]"), L"100"));
  qvview::Pump();
  boxes_.boxes.clear();
  // The answers are given in the order in which the boxes come: yes to settling without the
  // prepayment, then OK to the success message. They have to be in place before the click, as both
  // boxes are answered during it.
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_save")));
  qvview::Pump();
  // The whole list is compared, so the text, the number of boxes and their order are all checked.
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{
                              L"该到货单对应的采购单有预付款记录,确认本次不使用预付款进行结算?", L"操作成功"}));
  EXPECT_EQ(one("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26701"), "2");
  WaitForData(h, w->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseBalanceWindow-settled.png").wstring()));

  // 继续结算, then goods scanned without an arrival.
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_save")));
  // The button pressed above is the one that saved; after a settlement it clears the tab for the
  // next one.
  qvview::Pump();
  // With no arrival to settle, the provider and the warehouse are chosen by hand before the first
  // scan.
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_provider"), json::value(26701)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(w->root().find_first(L"#sel_ware"), json::value(26701)));
  qvview::Pump();
  const element scan = w->root().find_first(L"#edit_barcode");
  // The same barcode is scanned twice. The total checked below is 24.0000 for the two pieces, so
  // 12 for each scan.
  for (int i = 0; i < 2; ++i) {
    scan.set_focus();
    htmlayout::input::TypeText(scan, L"6926700000001");
    htmlayout::input::Key(*scan.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(h, w->root());
  EXPECT_EQ(GetCtrlText(w, "[field=GoodsTotal]", L""), L"24.0000");
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseBalanceWindow-free.png").wstring()));
  for (const std::string& b : ViewRules(h, "PurchaseBalanceWindow free lines")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  // One answer is enough this time: there is no arrival with a prepaid order behind it, so the
  // success message is the only box expected.
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  // A stock-in made without an arrival has TargetID 0, which sets it apart from the one of the
  // settled arrival.
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_stock_stockin WHERE WarehouseID=26701 AND TargetID=0 AND Status=1"), "1");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_money_due WHERE CustomerType=1 AND CustomerID=26701",
           "DELETE FROM g_stockin_log WHERE StockID IN (SELECT StockinID FROM g_stock_stockin WHERE WarehouseID=26701 "
           "AND StockinID NOT BETWEEN 26700 AND 26849)",
           "DELETE FROM g_stock_stockindetail WHERE StockinID IN (SELECT StockinID FROM g_stock_stockin WHERE "
           "WarehouseID=26701 AND StockinID NOT BETWEEN 26700 AND 26849)",
           "DELETE FROM g_stock_stockin WHERE WarehouseID=26701 AND StockinID NOT BETWEEN 26700 AND 26849",
           "UPDATE g_stock_stockin SET LogisticID=0, LogisticNO='' WHERE StockinID=26701",
           "DELETE FROM g_stock_positions WHERE WarehouseID=26701",
           "DELETE FROM g_stock_spec WHERE WarehouseID=26701 AND RecID NOT BETWEEN 26700 AND 26849",
           "UPDATE g_stock_spec SET Stock=IF(RecID=26701, 16, 5.5) WHERE RecID IN (26701, 26702)",
           "UPDATE g_purchase_arrivalorder SET CurStatus=1, OtherFee=5.5, FavourableTotal=2, TotalFee=141.5 WHERE "
           "AOrderID=26701",
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID=26701",
           "UPDATE g_cfg_inoutaccountlist SET Balance=10000 WHERE AccountID=26701",
           "UPDATE g_goods_goodsspec SET SpecLastPurchasePrice=0 WHERE SpecID BETWEEN 26701 AND 26704",
           "UPDATE g_goods_goodslist SET LastPurchasePrice=0 WHERE GoodsID BETWEEN 26701 AND 26704",
           "DELETE FROM g_goods_provider WHERE ProviderID=26701 AND RecID<>26701",
           "UPDATE g_goods_provider SET LastPurchasePrice=0 WHERE RecID=26701",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=26701"})
    ExecuteSql(undo);
  // In the undo list, ids from 26700 to 26849 are the demo's own rows: what lies outside that
  // range was made by the test and is deleted, what lies inside is updated. The IF gives the stock
  // row 26701 its 16 and the row 26702 its 5.5 in one statement.
  CloseAll();
}

// 采  购 > 采购退货 > 退货查询: two demo returns checked and 打印 opens the bill preview,
// which keeps the rules and prints both bills to the PDF printer.
TEST_F(WindowGallery, TheReturnQueryPreviewsAndPrintsTheCheckedBills) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // Declared before the printer service that writes into it. Locals are destroyed in reverse
  // order, so the folder outlives the service.
  qvtest::TempDir pdfDir;
  win::PdfFolderPrinterService printers(pdfDir.path().string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  printers.AddPrinter(pdf);
  printers.SetDefault(L"PDF");
  // Puts the former printer service back when the test ends, also when an ASSERT leaves it early.
  // It is declared after printers and so destroyed before it; the other way round, the program
  // would for a moment hold a pointer to a destroyed service.
  struct PrintersBack {
    win::PrinterService* previous;
    ~PrintersBack() { win::SetPrinterService(previous); }
  } printersBack{win::SetPrinterService(&printers)};
  {
    // soci binds these strings by reference and runs the statement at the end of the full
    // expression, so they are named variables and not literals. "insert or replace" works whether
    // or not the key is there yet.
    std::string k = "show_printer_dlg", v = "0";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  // The entry sits one level deeper than the others: 采购退货 is opened inside the purchase menu
  // first, and its own entry is clicked after that.
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_purchasereturn")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchasereturn #li_m_li_purchasereturn_stock")));
  qvview::Pump();
  CBaseWindow* w = main->ActiveTabWindow();
  ASSERT_TRUE(w && GetWindowRegistryName(w) == "PurchaseReturnStockWindow");
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element list = w->root().find_first(L"#purchase_order_list");
  for (const wchar_t* id : {L"27401", L"27402"}) {
    // ":root" stands for the list itself here, so only its direct rows are searched.
    const element row = list.find_first((std::wstring(L":root > tr[rec_id='") + id + L"']").c_str());
    ASSERT_TRUE(row) << qv::WideToUtf8(id);
    // The tick is set as a state and not by a click, so both rows can be checked without depending
    // on how a click changes the selection.
    row.set_state(htmlayout::STATE_CHECKED, 0);
  }
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  std::size_t bills = 0;
  // The task is posted before 打印 is clicked, because the click does not return while the preview
  // is up. It runs from the message loop and finds the preview as the active window.
  PostGuiTask([&] {
    auto* preview = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    // The window's user data is null for a window that has none, so the pointer is tested first
    // and the registry name after it. Any other active window is reported and not touched.
    if (!preview || GetWindowRegistryName(preview) != "PrintReturnBillWindow") {
      broken.push_back("打印 opened no preview");
      return;
    }
    const win::HWND hp = preview->hwnd();
    WaitForData(hp, preview->root());
    // Each direct div of the list is one bill, so the two checked returns must give 2.
    bills = preview->root().find_first(L"#trade_list").select_all(L"#trade_list > div").size();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hp, (Folder() / "PrintReturnBillWindow.png").wstring()));
    for (std::string& b : ViewRules(hp, "PrintReturnBillWindow")) broken.push_back(std::move(b));
    htmlayout::input::Click(preview->root().find_first(L"#btn_print"));
    qvview::Pump();
    // Printing may have closed the preview; if it is still there, it is closed so that the click
    // that opened it can return.
    if (win::IsWindow(hp)) win::PostMessageW(hp, win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(w->root().find_first(L"#btn_print")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(bills, 2u);
  // Both bills go out as a single print job. This is an ASSERT because the next line reads the
  // first element, which an empty list would not have.
  ASSERT_EQ(printers.Jobs().size(), 1u);
  // The job bears the number of the first bill, CT27401, although CT27402 is printed with it.
  EXPECT_EQ(printers.Jobs()[0].docName, L"退货单-CT27401");
  // The main window goes while the PDF printers are still installed; printersBack restores the
  // former service after this, as the test returns.
  win::DestroyWindow(main->hwnd());
}

// 采  购 > the order review and the order query as tabs: one order is approved and leaves the review
// list, two more are merged through the dialog, and the query tab finds an order by part of its
// number. The merge removes an order for good, so the undo list has to insert both merged orders
// again and can't just reset them.
TEST_F(WindowGallery, ThePurchaseOrderReviewAndQueryTabsFromThePurchaseMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  const auto open = [&](const wchar_t* id, const char* name) {
    return OpenByClicks(main, {L"#li_purchase", std::wstring(L"#li_purchase #") + id}, name);
  };
  const auto one = &ServerText;
  // Waits until the rendered list holds at least the given number of rows; both tabs use the same
  // list id, so one script serves them.
  const auto rowsShown = [](win::HWND h, std::size_t atLeast) {
    std::string shown;
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#purchase_order_list > tr').length)",
                                          &shown) &&
                 static_cast<std::size_t>(std::atoi(shown.c_str())) >= atLeast;
        },
        kWait))
        << "rows in the view: " << shown;
  };
  std::filesystem::create_directories(Folder());

  CBaseWindow* review = open(L"li_m_purchasereview", "PurchaseReviewWindow");
  ASSERT_NE(review, nullptr);
  const win::HWND hr = review->hwnd();
  rowsShown(hr, 5);
  const element target = review->root().find_first(L"#purchase_order_list > tr[rec_id='25301']");
  ASSERT_TRUE(target);
  // Selecting the order also loads its details, which are waited for so that the snapshot and the
  // rules see the tab filled.
  htmlayout::input::Click(target);
  qvview::Pump();
  WaitForData(hr, review->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hr, (Folder() / "PurchaseReviewWindow.png").wstring()));
  for (const std::string& b : ViewRules(hr, "PurchaseReviewWindow in main")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(review->root().find_first(L"#btn_check_purchase")));
  qvview::Pump();
  EXPECT_TRUE(boxes_.boxes.empty()) << qv::WideToUtf8(boxes_.boxes.empty() ? L"" : boxes_.boxes.front());
  EXPECT_EQ(one("SELECT CurStatus FROM g_purchase_order WHERE OrderID=25301"), "1");
  // The approved order must leave the review list, which holds the orders still awaiting review.
  // The status on the server is checked separately above, so a list that was merely not refreshed
  // is told apart from a failed review.
  EXPECT_FALSE(review->root().find_first(L"#purchase_order_list > tr[rec_id='25301']"));
  // Merge two orders awaiting review through the dialog.
  bool merged = false;
  // Set before the menu item is clicked. The flag takes the result of the click on the dialog's
  // save, so it stays false both when no dialog came and when the button could not be pressed.
  qvtest::WhenWindowOpens("PurchaseMergeWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "PurchaseMergeWindow.png").wstring()));
    for (const std::string& b : ViewRules(w->hwnd(), "PurchaseMergeWindow")) ADD_FAILURE() << b;
    merged = htmlayout::input::Click(w->root().find_first(L"#btn_save"));
  }, kWait);
  // With the CTRL key held, a click adds its row to the selection, so that both orders are
  // selected when the merge starts.
  for (const wchar_t* id : {L"25312", L"25313"})
    htmlayout::input::Click(review->root().find_first((std::wstring(L"#purchase_order_list > tr[rec_id='") + id + L"']").c_str()),
                            htmlayout::CONTROL_KEY_PRESSED);
  qvview::Pump();
  boxes_.boxes.clear();
  // The menu's item is clicked directly by its id, without opening the menu it belongs to.
  ASSERT_TRUE(htmlayout::input::Click(review->root().find_first(L"#mnu_merge_purchase")));
  qvview::Pump();
  EXPECT_TRUE(merged) << "no merge dialog came up";
  // One of the two orders is gone and the other holds the lines of both. By the rows in the undo
  // list that is 20 pieces from 25312 and 20 + 10 from 25313, the 50 checked next.
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_purchase_order WHERE OrderID IN (25312, 25313)"), "1");
  // The list shows 25313 first (newest first), so it is the order kept.
  EXPECT_EQ(one("SELECT CAST(SUM(PurchaseCount) AS SIGNED) FROM g_purchase_orderdetail WHERE OrderID=25313"), "50");

  CBaseWindow* query = open(L"li_m_purchasestock", "PurchaseStockWindow");
  ASSERT_NE(query, nullptr);
  const win::HWND hq = query->hwnd();
  rowsShown(hq, 10);
  htmlayout::input::ChooseOption(query->root().find_first(L"#search_cause"), json::value(6));
  qvview::Pump();
  // "CG2530" is the beginning of CG25304 and not a whole number, so the row looked for below is
  // found only by a search that matches part of a number.
  htmlayout::input::TypeText(query->root().find_first(L"#search_item"), L"CG2530");
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_search")));
  qvview::Pump();
  const element reviewed = query->root().find_first(L"#purchase_order_list > tr[rec_id='25304']");
  ASSERT_TRUE(reviewed);
  htmlayout::input::Click(reviewed);
  qvview::Pump();
  WaitForData(hq, query->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "PurchaseStockWindow.png").wstring()));
  for (const std::string& b : ViewRules(hq, "PurchaseStockWindow in main")) ADD_FAILURE() << b;

  // The demo rows as they were.
  for (const char* undo :
       {"UPDATE g_purchase_order SET CurStatus=0, CHKOperatorID=0, CHKDate=NULL WHERE OrderID=25301",
        "DELETE FROM g_purchase_log WHERE OrderID IN (25301, 25312, 25313) AND RecID NOT BETWEEN 25301 AND 25302",
        "DELETE FROM g_purchase_orderdetail WHERE OrderID IN (25312, 25313)",
        "DELETE FROM g_purchase_order WHERE OrderID IN (25312, 25313)",
        "INSERT INTO g_purchase_order (OrderID, OrderNO, ProviderID, CurStatus, WarehouseIDList, PriceID, RcvDate, "
        "GoodsTotal, OtherFee, TotalFee, Remark, RegOperatorID, RegDate) VALUES (25312, 'CG25312', 25301, 0, '25301', 1, "
        "CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '甲', 1, CURDATE() - INTERVAL 40 DAY), (25313, 'CG25313', 25301, 0, "
        "'25301', 1, CURDATE() + INTERVAL 7 DAY, 50, 0, 50, '乙', 2, CURDATE() - INTERVAL 40 DAY)",
        "INSERT INTO g_purchase_orderdetail (RecID, OrderID, SpecID, PurchaseCount, Price, PriceDis, Amount, Remark) "
        "VALUES (25312, 25312, 25301, 20, 5, 1, 100, ''), (25313, 25313, 25301, 20, 5, 0.5, 50, ''), (25314, 25313, "
        "25302, 10, 8, 1, 80, '只在乙')"})
    ExecuteSql(undo);
  // In the undo list, what the merge left of the two orders is deleted before the rows are
  // inserted again, since the inserts use the same ids. The log of 25301 keeps its rows 25301 and
  // 25302, which belong to the demo.
  CloseAll();
}

// 采  购 > 采购退货 > 退货结算 as a tab with the demo returns: its check, logistics and
// settlement dialogs within the rules, and 发货确认 sends a return.
TEST_F(WindowGallery, ThePurchaseReturnSendListAndItsDialogsFromTheMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The three clicks follow the menu down to the entry. Each is pumped before the next, so that a
  // submenu has opened by the time its entry is looked up.
  for (const wchar_t* id : {L"#li_purchase", L"#li_purchasereturn", L"#li_m_li_purchasereturn_send"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(id))) << qv::WideToUtf8(id);
    qvview::Pump();
  }
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_TRUE(list && GetWindowRegistryName(list) == "PurchaseReturnSendWindow");
  WaitForData(list->hwnd(), list->root());
  const win::HWND h = list->hwnd();
  std::string shown;
  // At least 8 returns must have reached the view before the snapshot, or it could show a
  // half-filled list.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(h, "String(document.querySelectorAll('#purchase_order_list > tr').length)",
                                        &shown) &&
               std::atoi(shown.c_str()) >= 8;
      },
      kWait))
      << "rows in the view: " << shown;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseReturnSendWindow.png").wstring()));
  for (const std::string& b : ViewRules(h, "PurchaseReturnSendWindow in main")) ADD_FAILURE() << b;

  const element row = list->root().find_first(L"#purchase_order_list > tr[rec_id='27701']");
  ASSERT_TRUE(row);
  // This return stays selected for the rest of the test: the three dialogs and the sending below
  // all act on it.
  htmlayout::input::Click(row);
  qvview::Pump();
  // Pairs each button with the registry name of the dialog it must open, so a further dialog of
  // this list needs only another pair here.
  for (const auto& [button, name] : std::vector<std::pair<const wchar_t*, std::string>>{
           {L"#btn_checkout", "PurchaseReturnCheckWindow"},
           {L"#btn_logistic", "PurchaseReturnLogisticWindow"},
           {L"#btn_balance", "PurchaseReturnChargeWindow"}}) {
    // Declared inside the loop, so each button has to bring up its own dialog and can't pass on
    // the flag of the one before.
    bool seen = false;
    // The name is copied into the callback because C++17 does not let a lambda capture a
    // structured binding itself. The dialog is closed without saving, so the return is still
    // unsent when 发货确认 is pressed.
    qvtest::WhenWindowOpens(name, [&, name = name](htmlayout::CCoolWindow* w) {
      seen = true;
      WaitForData(w->hwnd(), w->root());
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / (name + "-27701.png")).wstring()));
      for (const std::string& b : ViewRules(w->hwnd(), name + " 27701")) ADD_FAILURE() << b;
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    }, kWait);
    EXPECT_TRUE(htmlayout::input::Click(list->root().find_first(button)));
    qvview::Pump();
    EXPECT_TRUE(seen) << name;
  }

  const auto one = &ServerText;
  // Sending takes goods out of stock, so both amounts are read before it and written back at the
  // end. Reading them, and not writing fixed numbers, keeps the undo right whatever the stock was
  // when the test began.
  const std::string towels = one("SELECT Stock FROM g_stock_spec WHERE RecID=27101");
  const std::string cups = one("SELECT Stock FROM g_stock_spec WHERE RecID=27102");
  boxes_.boxes.clear();
  EXPECT_TRUE(htmlayout::input::Click(list->root().find_first(L"#btn_send_goods")));
  qvview::Pump();
  EXPECT_EQ(one("SELECT bSnd FROM g_purchase_return WHERE OrderID=27701"), "1");
  // The sending is confirmed by this one box; a question or a refusal would make the list differ.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"发货成功"});
  // The demo rows as they were.
  for (const char* undo :
       {"DELETE FROM g_stock_stockoutdetail WHERE StockoutID IN (SELECT StockoutID FROM g_stock_stockout WHERE "
        "OperationType=4 AND BillID='27701')",
        "DELETE FROM g_stockout_log WHERE StockoutID IN (SELECT StockoutID FROM g_stock_stockout WHERE "
        "OperationType=4 AND BillID='27701')",
        "DELETE FROM g_stock_stockout WHERE OperationType=4 AND BillID='27701'",
        "DELETE FROM g_money_postagecharge WHERE OperationType=4 AND OperationID=27701",
        "DELETE FROM g_purchasereturn_log WHERE OrderID=27701 AND RecID<>27701",
        "UPDATE g_purchase_return SET bSnd=0, SndDate=NULL, SndOperatorID=0 WHERE OrderID=27701"})
    ExecuteSql(undo);
  // These two can't stand in the list above, as their values are known only at run time.
  ExecuteSql("UPDATE g_stock_spec SET Stock=" + towels + " WHERE RecID=27101");
  ExecuteSql("UPDATE g_stock_spec SET Stock=" + cups + " WHERE RecID=27102");
  CloseAll();
}

// 采  购 > 每日预警 as a new user meets it: the warehouse picker with the demo's setting,
// then the alarm tab with the demo SKUs; the purchase-order preview with two demo bills
// and the purchase-order designer taking a drag and a save.
TEST_F(WindowGallery, TheDailyPurchaseAlarmThePurchaseOrderPreviewAndItsDesigner) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  bool picked = false;
  qvtest::WhenWindowOpens("PurchaseSelectWarehouseWindow", [&](htmlayout::CCoolWindow* picker) {
    const win::HWND hp = picker->hwnd();
    WaitForData(hp, picker->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hp, (Folder() / "PurchaseSelectWarehouseWindow.png").wstring()));
    for (std::string& b : ViewRules(hp, "PurchaseSelectWarehouseWindow")) broken.push_back(std::move(b));
    // The box must come up ticked from the stored setting. It is only looked at and not clicked,
    // since a click would take the tick off.
    const element box = picker->root().find_first(L"#div_warelist [field=WarehouseID][value='26850']");
    if (!box || !box.get_state(htmlayout::STATE_CHECKED)) broken.push_back("the demo setting is not ticked");
    // Set before the save, which may close the picker.
    picked = true;
    htmlayout::input::Click(picker->root().find_first(L"#btn_save"));
    qvview::Pump();
  }, kWait);
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchaserealarm")));
  qvview::Pump();
  EXPECT_TRUE(picked);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CBaseWindow* alarm = main->ActiveTabWindow();
  ASSERT_TRUE(alarm && GetWindowRegistryName(alarm) == "PurchaseAlarmWindow");
  const win::HWND ha = alarm->hwnd();
  WaitForData(ha, alarm->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // Rows are counted by their rec_id, so one without it does not add to the number. Four SKU
        // rows are expected while both warehouses are chosen.
        return qvdisplay::RunViewScript(ha, "String(document.querySelectorAll('#auto_list > tr[rec_id]').length)",
                                        &shown) &&
               shown == "4";
      },
      kWait))
      << "rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(ha, (Folder() / "PurchaseAlarmWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(ha, "PurchaseAlarmWindow in main")) ADD_FAILURE() << b;
  // 每日预警 again with the tab open: one warehouse now, the same tab reloaded
  qvtest::WhenWindowOpens("PurchaseSelectWarehouseWindow", [&](htmlayout::CCoolWindow* picker) {
    WaitForData(picker->hwnd(), picker->root());
    // The tick is already there, so this click takes it off 26850 and leaves the other warehouse
    // of the setting alone.
    htmlayout::input::Click(picker->root().find_first(L"#div_warelist [field=WarehouseID][value='26850']"));
    qvview::Pump();
    htmlayout::input::Click(picker->root().find_first(L"#btn_save"));
    qvview::Pump();
  }, kWait);
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchaserealarm")));
  qvview::Pump();
  // The same window must be in front as before, and the strip must hold one tab for it: the second
  // call reloads the tab and does not open another.
  EXPECT_EQ(main->ActiveTabWindow(), alarm);
  EXPECT_EQ(main->root().select_all(L"#tab_strip > [panel='PurchaseAlarmWindow']").size(), 1u);
  // With one warehouse left the list falls from 4 rows to 2. The wait is needed because the view
  // may still show the old rows when the click returns.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(ha, "String(document.querySelectorAll('#auto_list > tr[rec_id]').length)",
                                        &shown) &&
               shown == "2";
      },
      kWait))
      << "rows for 预警分仓 alone: " << shown;
  // The setting with both warehouses is put back at once, because the first picker of this test
  // expects 26850 to be ticked when it opens.
  ExecuteSql("UPDATE g_cfg_sys SET CfgValue='{\"WarehouseIDList\":\"26850,26851\"}' WHERE CfgKey='purchase_alarm_setting'");

  // The request is given the address of this list and the window the address of the request, so
  // both are locals that live past the DestroyWindow of the preview.
  std::vector<int> ids{26851, 26852};
  PrintRequestRecord request;
  MakePrintRequest(request, &ids, element(), 0);
  CBaseWindow* preview = OpenWindowByName(nullptr, nullptr, "PurchaseOrderPrintWindow", &request, true, nullptr);
  ASSERT_NE(preview, nullptr);
  const win::HWND hv = preview->hwnd();
  WaitForData(hv, preview->root());
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        return qvdisplay::RunViewScript(hv, "String(document.querySelectorAll('#trade_list > div').length)", &shown) &&
               shown == "2";
      },
      kWait))
      << "bills in the view: " << shown;
  std::string text;
  qvdisplay::RunViewScript(hv, "document.querySelector('#trade_list').textContent", &text);
  // The text of the whole list is searched for both numbers; the count above shows two bills, and
  // this shows that they are the two asked for.
  EXPECT_NE(text.find("CG26851"), std::string::npos) << text;
  EXPECT_NE(text.find("CG26852"), std::string::npos) << text;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hv, (Folder() / "PurchaseOrderPrintWindow-demo.png").wstring()));
  for (const std::string& b : ViewRules(hv, "PurchaseOrderPrintWindow demo")) ADD_FAILURE() << b;
  win::DestroyWindow(hv);

  std::string before;
  // The template as stored is kept, to be written back after the designer's save.
  ForEachServerRow("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='print_purchase_order_data'",
                   [&](const soci::row& r) {
                     before = db::CellText(r, 0);
                     return false;
                   });
  // The picker's findings were reported above; from here the vector takes those of the designer.
  broken.clear();
  bool designed = false;
  // Drives the designer. It is posted as a task and looks for the designer as the active window;
  // if another window is in front it returns with designed still false, which is reported at the
  // end.
  auto design = [&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w || GetWindowRegistryName(w) != "PurchaseOrderTemplateWindow") return;
    designed = true;
    const win::HWND h = w->hwnd();
    WaitForData(h, w->root());
    broken = ViewRules(h, "PurchaseOrderTemplateWindow");
    const element tool = w->root().find_first(L"#tools [field=ProviderTel]");
    // Children are counted from 0, so this is the fourth part of the panel. The tool is dropped
    // into its middle.
    const element footer = w->root().find_first(L"#panel").child(3);
    htmlayout::Document& doc = *tool.document();
    // Both points are taken before the button goes down, so that nothing the drag moves can change
    // them.
    const htmlayout::Point from = tool.get_location().center(), to = footer.get_location().center();
    htmlayout::input::MouseDown(doc, from);
    // A first move of 6 pixels each way gives the drag a short way to start on before the long
    // move to the footer.
    htmlayout::input::MouseMove(doc, {from.x + 6, from.y + 6});
    htmlayout::input::MouseMove(doc, to);
    htmlayout::input::MouseUp(doc, to);
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "PurchaseOrderTemplateWindow-dragged.png").wstring()));
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    // The handle is tested because the save may have closed the designer already.
    if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
  };
  // 打印机设置 from the menu, then the purchase order's template button
  bool printers = false;
  qvtest::WhenWindowOpens("select_printer", [&](htmlayout::CCoolWindow* p) {
    printers = true;
    WaitForData(p->hwnd(), p->root());
    // Posted before the click on the template button, which does not return while the designer is
    // open. The order is the designer's task first, then the click that brings the designer up,
    // then the close of this dialog.
    PostGuiTask(design);
    htmlayout::input::Click(p->root().find_first(L"#btn_purchase_order_page_setting"));
    qvview::Pump();
    win::PostMessageW(p->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_m_printer_setting")));
  qvview::Pump();
  EXPECT_TRUE(printers);
  EXPECT_TRUE(designed);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  std::string after;
  ForEachServerRow("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='print_purchase_order_data'",
                   [&](const soci::row& r) {
                     after = db::CellText(r, 0);
                     return false;
                   });
  // The template is read again from the server, so the field's name in it shows that the stored
  // template has the field and not just the designer's panel.
  EXPECT_NE(after.find("ProviderTel"), std::string::npos) << after;
  // The old template is passed as a parameter and not joined into the statement, since its text
  // may hold quotes.
  ExecuteSql("UPDATE g_cfg_sys SET CfgValue=? WHERE CfgKey='print_purchase_order_data'", {before});
  CloseAll();
}

// The order query's filter panel and its abort. Filtering by a ticked warehouse must keep one
// order and drop another; after a reset the dropped order is back, is aborted with a reason chosen
// in the dialog, and the status and the log are checked on the server.
TEST_F(WindowGallery, ThePurchaseOrderQueryAbortsWithAReasonAndFiltersByCheckLists) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasestock")));
  qvview::Pump();
  CBaseWindow* query = main->ActiveTabWindow();
  ASSERT_TRUE(query && GetWindowRegistryName(query) == "PurchaseStockWindow");
  const win::HWND hq = query->hwnd();
  WaitForData(hq, query->root());
  const auto one = &ServerText;
  std::filesystem::create_directories(Folder());

  // 筛选 with the warehouse list: the outsourced warehouse 53 ticked.
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#side_tab span[panel=sort]")));
  qvview::Pump();
  // The tick goes on an option of the check list, found by the warehouse's id as its value.
  const element w53 = query->root().find_first(L"#warehouse option[value=\"53\"]");
  ASSERT_TRUE(w53);
  htmlayout::input::Click(w53);
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hq, (Folder() / "PurchaseStockWindowFilter.png").wstring()));
  for (const std::string& b : ViewRules(hq, "PurchaseStockWindow filter panel")) ADD_FAILURE() << b;
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_sort_purchase")));
  qvview::Pump();
  // Both sides are checked: an unfiltered list would still hold 25302, and an empty one would not
  // hold 25310.
  EXPECT_TRUE(query->root().find_first(L"#purchase_order_list > tr[rec_id='25310']"));
  EXPECT_FALSE(query->root().find_first(L"#purchase_order_list > tr[rec_id='25302']"));
  // The reset alone is not enough, the filter has to be applied again. Without both steps order
  // 25302 would not be in the list for the abort below.
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_reset_purchase")));
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#btn_sort_purchase")));
  qvview::Pump();

  // 中止 on CG25302 (执行中): yes, then the real reason dialog.
  bool chosen = false;
  qvtest::WhenWindowOpens("PurchaseAbortReasonWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    for (const std::string& b : ViewRules(w->hwnd(), "PurchaseAbortReasonWindow")) ADD_FAILURE() << b;
    htmlayout::input::ChooseOption(w->root().find_first(L"#sel_item"), json::value(26851));
    qvview::Pump();
    // The result of the click is kept, so the flag is true only if the dialog came up and its save
    // could be pressed.
    chosen = htmlayout::input::Click(w->root().find_first(L"#btn_save"));
  }, kWait);
  const element row = query->root().find_first(L"#purchase_order_list > tr[rec_id='25302']");
  ASSERT_TRUE(row);
  htmlayout::input::Click(row);
  qvview::Pump();
  // This answers the question whether to abort; the reason dialog comes after it and is handled by
  // the hook set above, so both have to be ready before the menu item is clicked.
  boxes_.answers = {win::IDYES};
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(query->root().find_first(L"#mnu_abort_purchase")));
  qvview::Pump();
  EXPECT_TRUE(chosen) << "no reason dialog came up";
  EXPECT_EQ(one("SELECT CurStatus FROM g_purchase_order WHERE OrderID=25302"), "6");
  // The newest entry is put first by its id. The text must name the reason picked in the dialog,
  // which shows that the choice reached the log.
  EXPECT_EQ(one("SELECT LogDetail FROM g_purchase_log WHERE OrderID=25302 ORDER BY RecID DESC"),
            "中止采购单，原因：采购价格变动");

  // The undo covers the order's status, the 20 pieces on the way of its line and the log entries
  // of the order.
  for (const char* undo : {"UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=25302",
                           "UPDATE g_purchase_orderdetail SET OnwayCount=20 WHERE RecID=25302",
                           "DELETE FROM g_purchase_log WHERE OrderID=25302"})
    ExecuteSql(undo);
  CloseAll();
}

// 采  购 > 批量到库验货: the provider chosen, three orders ticked in the batch picker,
// a barcode scanned six times (five to the oldest order, one to the next), 保存.
TEST_F(WindowGallery, TheBatchArrivalCheckFromThePurchaseMenuTicksOrdersScansAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (26501, 26502, 26504)");
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasestockin_batch")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "PurchaseCheckBatchWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  // The provider is chosen before the picker is opened; the orders ticked in the picker are this
  // provider's.
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_providername"), json::value(26501)));
  qvview::Pump();
  bool picked = false;
  std::vector<std::string> pickerRules;
  qvtest::WhenWindowOpens("PurchaseOrderSelectBatchWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    int ticked = 0;
    for (int id : {26501, 26502, 26503}) {
      const element row = box->root().find_first(L"#purchase_order_list > tr[rec_id='" + std::to_wstring(id) + L"']");
      // Each row is clicked with CTRL held, so the three ticks add up. A row that isn't found is
      // passed over and leaves ticked below 3.
      if (row) ticked += htmlayout::input::Click(row, htmlayout::CONTROL_KEY_PRESSED) ? 1 : 0;
      qvview::Pump();
    }
    WaitForData(box->hwnd(), box->root());
    EXPECT_TRUE(
        qvdisplay::SaveWindowSnapshot(box->hwnd(), (Folder() / "PurchaseOrderSelectBatchWindow.png").wstring()));
    pickerRules = ViewRules(box->hwnd(), "PurchaseOrderSelectBatchWindow from the batch check");
    htmlayout::input::Click(box->root().find_first(L"#btn_save"));
    qvview::Pump();
    // The picker counts as used only if all three rows took their click; two of three would make
    // the shares checked below wrong.
    picked = ticked == 3;
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_get_order")));
  qvview::Pump();
  EXPECT_TRUE(picked) << "引用采购单>> opened no batch picker with the demo orders";
  for (const std::string& b : pickerRules) ADD_FAILURE() << b;
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_warehouselist"), json::value(26501)));
  qvview::Pump();
  const element edit = desk->root().find_first(L"#edit_barcode");
  // The focus is set again for each scan, so the typing does not depend on where the last Enter
  // left it. Order 26501 has 5 pieces on the way, so the sixth scan has to go to another order.
  for (int i = 0; i < 6; ++i) {
    edit.set_focus();
    htmlayout::input::TypeText(edit, L"6926500000011");
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(hd, desk->root());
  // Six scans of one piece; this desk shows the total with four decimals.
  EXPECT_EQ(desk->root().find_first(L"#goodstotalcount").text(), L"6.0000");
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // The count takes in each direct row of the table, not just the orders, and so is one more
        // than the three orders ticked.
        return qvdisplay::RunViewScript(hd, "String(document.querySelectorAll('#order_list > tr').length)", &shown) &&
               shown == "4";
      },
      kWait))
      << "order rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseCheckBatchWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(hd, "PurchaseCheckBatchWindow with orders scanned")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  // The caption changes with the save, so it shows that the desk has left the scanning stage.
  EXPECT_EQ(desk->root().find_first(L"#btn_save").text(), L"继续验货");
  std::string arrivals;
  ForEachServerRow("SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID IN (26501, 26502, 26503)",
                   [&](const soci::row& r) {
                     arrivals = db::CellText(r, 0);
                     return false;
                   });
  // Three orders were ticked but only two got goods: five pieces for the first and one for the
  // second. The third got none, and no arrival is made for it.
  EXPECT_EQ(arrivals, "2");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder WHERE "
           "OrderID BETWEEN 26501 AND 26503)",
           "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM "
           "g_purchase_arrivalorder WHERE OrderID BETWEEN 26501 AND 26503)",
           "DELETE FROM g_purchase_arrivalorder WHERE OrderID BETWEEN 26501 AND 26503",
           "DELETE FROM g_purchase_log WHERE OrderID BETWEEN 26501 AND 26503",
           "UPDATE g_purchase_orderdetail SET OnwayCount=5, GoodsCount=0 WHERE RecID=26501",
           "UPDATE g_purchase_orderdetail SET OnwayCount=2, GoodsCount=0 WHERE RecID=26502",
           "UPDATE g_purchase_orderdetail SET OnwayCount=3, GoodsCount=1 WHERE RecID=26503",
           "UPDATE g_purchase_orderdetail SET OnwayCount=4, GoodsCount=0 WHERE RecID=26504",
           "UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=26501",
           "UPDATE g_purchase_order SET CurStatus=3 WHERE OrderID=26502",
           "UPDATE g_goods_goodsspec SET PurchaseCount=10 WHERE SpecID=26501",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (26501, 26502, 26504)"})
    ExecuteSql(undo);
  CloseAll();
}

// 采  购 > SN码到库验货 as a new user: order CGB26509 taken in through the picker, the
// goods chosen by its barcode, two SN codes scanned by typing and Enter, 保存.
TEST_F(WindowGallery, TheSnArrivalCheckFromThePurchaseMenuScansCodesAndSaves) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=26504");
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchasestockin_sn")));
  qvview::Pump();
  CBaseWindow* desk = main->ActiveTabWindow();
  ASSERT_TRUE(desk && GetWindowRegistryName(desk) == "PurchaseCheckSNWindow");
  const win::HWND hd = desk->hwnd();
  WaitForData(hd, desk->root());
  std::filesystem::create_directories(Folder());
  bool picked = false;
  qvtest::WhenWindowOpens("PurchaseOrderSelectWindow", [&](htmlayout::CCoolWindow* box) {
    WaitForData(box->hwnd(), box->root());
    htmlayout::input::ChooseOption(box->root().find_first(L"#search_cause"), json::value(6));
    qvview::Pump();
    htmlayout::input::TypeText(box->root().find_first(L"#search_item"), L"CGB26509");
    htmlayout::input::Click(box->root().find_first(L"#btn_search"));
    qvview::Pump();
    // The row is declared in the condition and so exists only where it was found. A double click
    // straight away takes the order over; otherwise the close below ends the picker.
    if (const element row = box->root().find_first(L"#purchase_order_list > tr[rec_id='26509']")) {
      htmlayout::input::DoubleClick(row);
      qvview::Pump();
      picked = true;
    }
    if (win::IsWindow(box->hwnd())) win::PostMessageW(box->hwnd(), win::WM_CLOSE, 0, 0);
  }, kWait);
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_get_order")));
  qvview::Pump();
  EXPECT_TRUE(picked) << "引用采购单>> opened no picker with the demo order";
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#sel_warehouselist"), json::value(26501)));
  qvview::Pump();
  const element edit = desk->root().find_first(L"#edit_barcode");
  // The order of the codes matters: the first is the barcode that chooses the goods, and the two
  // after it are scanned as that goods' SN codes.
  for (const wchar_t* code : {L"6926500000051", L"GAL-SN-1", L"GAL-SN-2"}) {
    edit.set_focus();
    htmlayout::input::TypeText(edit, code);
    htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
  }
  WaitForData(hd, desk->root());
  // Two codes make two pieces. This desk shows two decimals where the batch desk shows four, so
  // the texts of the two tests can't be exchanged.
  EXPECT_EQ(desk->root().find_first(L"#goodstotalcount").text(), L"2.00");
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // The table has one row more than the codes scanned, hence 3 for two codes.
        return qvdisplay::RunViewScript(hd, "String(document.querySelectorAll('#tab_goodssncode_list > tr').length)",
                                        &shown) &&
               shown == "3";
      },
      kWait))
      << "SN rows in the view: " << shown;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseCheckSNWindow-scanned.png").wstring()));
  for (const std::string& b : ViewRules(hd, "PurchaseCheckSNWindow with codes scanned")) ADD_FAILURE() << b;
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  EXPECT_EQ(desk->root().find_first(L"#btn_save").text(), L"继续验货");
  std::string codes;
  // The prefix limits the count to the codes typed above; the SKU also has a demo code, which the
  // undo list keeps.
  ForEachServerRow("SELECT COUNT(*) FROM g_goods_sncode WHERE SpecID=26505 AND SNcode LIKE 'GAL-SN-%'",
                   [&](const soci::row& r) {
                     codes = db::CellText(r, 0);
                     return false;
                   });
  EXPECT_EQ(codes, "2");

  // The demo rows as they were.
  for (const char* undo : {
           "DELETE FROM g_goods_snlog WHERE SNID IN (SELECT SNID FROM g_goods_sncode WHERE SpecID=26505 AND SNID<>26501)",
           "DELETE FROM g_goods_sncode WHERE SpecID=26505 AND SNID<>26501",
           "DELETE FROM g_purchase_arrivallog WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder WHERE "
           "OrderID=26509)",
           "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM "
           "g_purchase_arrivalorder WHERE OrderID=26509)",
           "DELETE FROM g_purchase_arrivalorder WHERE OrderID=26509",
           "DELETE FROM g_purchase_log WHERE OrderID=26509",
           "UPDATE g_purchase_orderdetail SET OnwayCount=5, GoodsCount=0 WHERE RecID=26511",
           "UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=26509",
           "UPDATE g_goods_goodsspec SET PurchaseCount=5 WHERE SpecID=26505",
           "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=26504"})
    ExecuteSql(undo);
  // In the undo list the log of the codes goes before the codes, and the arrival's log and details
  // before the arrival, because each is found through the row deleted after it.
  CloseAll();
}

// 采  购 > 智能采购 as a new user meets it: the condition dialog, 杭州主仓 and 7 days on
// the days tab, then the suggestion tab with the demo SKUs, a provider chosen and its
// 生成采购单 in view.
TEST_F(WindowGallery, SmartPurchaseConditionsAndTheirSuggestions) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The stored condition is removed so that the dialog opens as it does for someone who has not
  // saved one yet. It is removed again at the end, because the dialog's save stores what was
  // chosen here.
  ExecuteSql("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  std::vector<std::string> broken;
  bool saved = false;
  qvtest::WhenWindowOpens("PurchaseAutoWindow", [&](htmlayout::CCoolWindow* dialog) {
    const win::HWND hd = dialog->hwnd();
    WaitForData(hd, dialog->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(hd, (Folder() / "PurchaseAutoWindow-from-menu.png").wstring()));
    for (std::string& b : ViewRules(hd, "PurchaseAutoWindow from the menu")) broken.push_back(std::move(b));
    // Ticks warehouse 1 in the first of the dialog's lists; the number of days is typed on the
    // same tab.
    htmlayout::input::Click(dialog->root().find_first(L"#div_warelist1 [field=WarehouseID][value='1']"));
    htmlayout::input::TypeText(dialog->root().find_first(L"#edt_count"), L"7");
    qvview::Pump();
    // Set before the click, since the save may end the dialog; it shows that the callback got as
    // far as saving.
    saved = true;
    htmlayout::input::Click(dialog->root().find_first(L"#btn_save"));
    qvview::Pump();
  }, kWait);
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase")));
  qvview::Pump();
  EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_purchase #li_m_purchaseauto")));
  qvview::Pump();
  EXPECT_TRUE(saved);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CBaseWindow* tab = main->ActiveTabWindow();
  ASSERT_TRUE(tab && GetWindowRegistryName(tab) == "PurchaseAutoOrderWindow");
  const win::HWND ht = tab->hwnd();
  WaitForData(ht, tab->root());
  std::string shown;
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // The list may hold other suggested SKUs too, so one known row is awaited and not a number
        // of rows.
        return qvdisplay::RunViewScript(ht, "String(document.querySelectorAll('#auto_list > tr[rec_id=\"25701\"]').length)",
                                        &shown) &&
               shown == "1";
      },
      kWait))
      << "demo SKU 25701 in the view: " << shown;
  EXPECT_TRUE(htmlayout::input::Click(tab->root().find_first(L"#sel_provider option[value='25701']")));
  qvview::Pump();
  WaitForData(ht, tab->root());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(ht, (Folder() / "PurchaseAutoOrderWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(ht, "PurchaseAutoOrderWindow in main")) ADD_FAILURE() << b;
  // The button is looked up after the provider has been chosen, and has to be visible as well as
  // present. The same element is clicked further down.
  const element make = tab->root().find_first(L"#btn_purchase_order");
  EXPECT_TRUE(make && make.is_visible()) << "生成采购单 is not shown under a provider";
  // 生成采购单: the editor with the provider's suggested line, saved as it comes
  const auto one = &ServerText;
  // The highest order id before the new order is made; IFNULL gives 0 for an empty table. If it is
  // 27000, orders from 27001 on are the ones made here, and the deletions at the end are limited
  // to them.
  const std::string lastOrder = one("SELECT IFNULL(MAX(OrderID), 0) FROM g_purchase_order");
  // The flag is lifted for the suggested goods before they go into an order, and set again once
  // the order has been deleted.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID=25701");
  std::vector<std::string> editorBroken;
  std::wstring lines;
  qvtest::WhenWindowOpens("PurchaseOrderWindow", [&](htmlayout::CCoolWindow* editor) {
    const win::HWND he = editor->hwnd();
    WaitForData(he, editor->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(he, (Folder() / "PurchaseOrderWindow-smart.png").wstring()));
    for (std::string& b : ViewRules(he, "PurchaseOrderWindow from 智能采购")) editorBroken.push_back(std::move(b));
    // The ids are joined with a space after each, so one line gives "25701 " and a second line
    // would show in the failure text.
    for (const element& row : editor->root().select_all(L"#purchase_list > tr[rec_id]"))
      lines += std::wstring(row.get_attribute(L"rec_id")) + L" ";
    htmlayout::input::Click(editor->root().find_first(L"#btn_save"));
    qvview::Pump();
  }, kWait);
  EXPECT_TRUE(htmlayout::input::Click(make));
  qvview::Pump();
  for (const std::string& b : editorBroken) ADD_FAILURE() << b;
  EXPECT_EQ(lines, L"25701 ");
  // The count is limited both by the new ids and by the provider, so it shows one order made and
  // that it went to the provider chosen in the tab.
  EXPECT_EQ(one("SELECT COUNT(*) FROM g_purchase_order WHERE OrderID>" + lastOrder + " AND ProviderID=25701"), "1");
  ExecuteSql("DELETE FROM g_purchase_log WHERE OrderID>" + lastOrder);
  ExecuteSql("DELETE FROM g_purchase_orderdetail WHERE OrderID>" + lastOrder);
  ExecuteSql("DELETE FROM g_purchase_order WHERE OrderID>" + lastOrder);
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID=25701");
  ExecuteSql("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
  CloseAll();
}

// The provider record over the main window, for a new provider and for the demo
// provider 3 with its row loaded and the outer warehouses offered.
TEST_F(WindowGallery, TheProviderRecordOverTheMainWindowIsWithinTheRules) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::filesystem::create_directories(Folder());
  // 0 stands for a new provider and 3 for an existing one; the same checks run for both.
  for (int id : {0, 3}) {
    SCOPED_TRACE(id);
    std::vector<std::string> broken;
    std::wstring name;
    int warehouses = 0;
    qvtest::WhenWindowOpens("GoodsProviderDetailWindow", [&](htmlayout::CCoolWindow* w) {
      const win::HWND h = w->hwnd();
      WaitForData(h, w->root());
      // The two runs get file names of their own, so the second snapshot does not overwrite the
      // first.
      const std::string shot = "GoodsProviderDetailWindow" + std::string(id ? "_edit" : "_new") + ".png";
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / shot).wstring()));
      for (std::string& b : ViewRules(h, "GoodsProviderDetailWindow")) broken.push_back(std::move(b));
      if (const htmlayout::dom::element n = w->root().find_first(L"[field=ProviderName]")) name = n.get_value().to_string();
      // Only options inside a group are counted, so an entry standing outside the groups can't
      // make the list look filled.
      warehouses = static_cast<int>(w->root().select_all(L"#sel_warehouse optgroup > option").size());
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    }, kWait);
    // A new record is asked for with a null pointer, an existing one with the address of its id.
    // The address of the loop variable is good for this, because the call returns only after the
    // dialog has closed.
    RunWindowModalByName("GoodsProviderDetailWindow", main->hwnd(), id ? &id : nullptr, nullptr);
    for (const std::string& b : broken) ADD_FAILURE() << b;
    // One check for both runs: the name must be empty for the new provider and filled for provider
    // 3, which shows that its row was loaded.
    EXPECT_EQ(name.empty(), id == 0);
    EXPECT_GT(warehouses, 0);
  }
  CloseAll();
}


// A demo order opened to modify: its lines' counts, prices, discounts and amounts are
// edits, and each shows its number whole in its column.
TEST_F(WindowGallery, ThePurchaseOrdersLinesShowTheirPricesAndAmountsWhole) {
  // The editor is opened here without the main window, on order 26101 in the same "mod" mode that
  // the arrival editor uses.
  json::value params = PurchaseUtils::OrderEditorParams(L"mod", 26101);
  std::vector<std::string> broken;
  std::string values;
  bool seen = false;
  WhenOpen(
      "PurchaseOrderWindow",
      [&](htmlayout::CCoolWindow* w) {
        WaitForData(w->hwnd(), w->root());
        broken = Look(w, "PurchaseOrderWindow-lines");
        // The second row of the table holds the first line of the order. The values are read from
        // the rendered inputs, so they are what the view really holds.
        qvdisplay::RunViewScript(
            w->hwnd(),
            "Array.from(document.querySelectorAll('#purchase_list > tr:nth-child(2) input')).map(i => i.value).join(' ')",
            &values);
      },
      &seen);
  RunWindowModalByName("PurchaseOrderWindow", nullptr, &params, nullptr);
  EXPECT_TRUE(seen);
  // 10 pieces at 20 with a discount of 1 make 200. The space at the end comes from a fifth input
  // that is empty, as join puts a space before it too.
  EXPECT_EQ(values, "10 20.0000 1.0000 200.0000 ") << "the first line's edits";
  for (const std::string& b : broken) ADD_FAILURE() << b;
  CloseAll();
}

// The purchase order's 保存 stays where it is while its totals grow from 0 to millions.
TEST_F(WindowGallery, ThePurchaseOrdersSaveButtonStaysAsItsTotalsGrow) {
  // Opened without parameters and not as a modal window, so the test can measure it step by step.
  // Its totals start at 0.
  CBaseWindow* w = OpenWindowByName(nullptr, nullptr, "PurchaseOrderWindow", nullptr, true, nullptr);
  ASSERT_NE(w, nullptr);
  const win::HWND h = w->hwnd();
  WaitForData(h, w->root());
  const element save = w->root().find_first(L"#btn_save");
  ASSERT_TRUE(save);
  // Gives the button's left edge as text, after pending messages and changes have reached the
  // view. Rounding keeps a shift of a fraction of a pixel from failing the test: 811.6 and 812.4
  // both read 812.
  const auto left = [&] {
    qvview::Pump();
    qvdisplay::Flush(true);
    return InView(h, save, "String(Math.round(e.getBoundingClientRect().left))");
  };
  const std::string before = left();
  // The totals are written straight into their fields; entering lines that add up to millions is
  // not needed to test the layout.
  SetCtrlText(w, "#goods_count", L"1234567.8900");
  SetCtrlText(w, "#total_count", L"1234577.8900");
  SetCtrlText(w, "#goodstotalcount", L"12345");
  // The new text must have reached the view before the edge is measured again. Otherwise the old
  // layout could be measured twice and the comparison below would hold without testing anything.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, w->root().find_first(L"#total_count"), "e.textContent") == "1234577.8900"; },
                                  kWait));
  EXPECT_EQ(left(), before);
  for (const std::string& b : ViewRules(h, "PurchaseOrderWindow with large totals")) ADD_FAILURE() << b;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
