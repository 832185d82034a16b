// The shipping desks on the gallery's screen (packing, sorting, verification, weighing,
// the counter sale, the waybill pool) and the futures orders with their codes.
#include "window_gallery_fixture.h"

#include <fstream>

#include "platform/win/sound.h"
#include "services/label_engine/glabels_engine.h"
#include "services/shipping_desk/desk_sounds.h"

namespace qvgallery {
namespace {

// At the packing table and the sorting desk as a new user: a packer on a demo sorting
// bill (refused: partly stocked out), then a sorting batch scanned, saved and printed
// from its preview to the PDF printer.
TEST_F(WindowGallery, PackingTableAndSortingDeskFromTheMenu) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // Declared before the printer service that writes into it, so it is destroyed after the service
  // at the end of the test.
  qvtest::TempDir pdfDir;
  win::PdfFolderPrinterService printers(pdfDir.path().string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  printers.AddPrinter(pdf);
  printers.SetDefault(L"PDF");
  // The former service is kept because the new one is a local of this test: the global pointer has
  // to go back to it before the local ends.
  win::PrinterService* before = win::SetPrinterService(&printers);
  {
    // soci::use binds to named variables that must live until the statement runs, so key and value
    // are held in strings first instead of being passed as literals.
    std::string k = "show_printer_dlg", v = "0";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  // Marks the end of the log before the test adds to it, with 0 for an empty table. The cleanup
  // deletes only lines with a higher RecID, so the earlier lines stay.
  const std::string lastLog = ServerText("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);

  CBaseWindow* packer = OpenOrderMenuTab(main, L"#li_m_recordpack", "RecordPackerWindow");
  ASSERT_NE(packer, nullptr);
  win::HWND h = packer->hwnd();
  WaitForData(h, packer->root());
  // The desk looks the packer up by this number. The wait that follows holds the parcel scan back
  // until the name is shown, since the parcel is recorded for that packer.
  ASSERT_TRUE(ScanInto(h, packer->root().find_first(L"#edit_packer_no"), "DB13300"));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return GetCtrlText(packer, "#edit_packer_name") == L"孙打包";
      },
      kWait));
  ASSERT_TRUE(ScanInto(h, packer->root().find_first(L"#edit_post"), "FJ2612190001"));
  // The element is found once and its text read again on each turn of the wait. The expected text
  // ends with the scanned number, so the refusal has to be the one for this parcel.
  const element result = packer->root().find_first(L"#txt_tradeerror");
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return result.text() == L"部分订单出库, 部分订单未出库,登记失败 FJ2612190001";
      },
      kWait))
      << qv::WideToUtf8(result.text()) << " / " << qv::WideToUtf8(GetCtrlText(packer, "#edit_post"));
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RecordPackerWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "RecordPackerWindow in main")) ADD_FAILURE() << b;

  CBaseWindow* sorter = OpenOrderMenuTab(main, L"#li_m_recordsort", "RecordSorterWindow");
  ASSERT_NE(sorter, nullptr);
  // The same variable now holds the sorting desk's handle; the scans and snapshots below go to
  // that window, no longer to the packing table.
  h = sorter->hwnd();
  WaitForData(h, sorter->root());
  ASSERT_TRUE(ScanInto(h, sorter->root().find_first(L"#edit_sorter"), "JH13302"));
  // as at the packing table, the parcels come once the desk shows whose batch it is
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return GetCtrlText(sorter, "#edit_name") == L"郑拣货";
      },
      kWait))
      << qv::WideToUtf8(GetCtrlText(sorter, "#edit_name")) << " / " << qv::WideToUtf8(GetCtrlText(sorter, "#edit_sorter"));
  const element list = sorter->root().find_first(L"#tab_sorter_trade");
  // The list starts with one child that is no parcel. Each scan has to raise the count above the
  // last one seen: 1 before the first parcel, then 2 and 3, and 4 after the third.
  unsigned rows = 1;
  for (const char* no : {"ZT1330000007", "ZT1330000008", "ZT1330000009"}) {
    ASSERT_TRUE(ScanInto(h, sorter->root().find_first(L"#edit_post"), no));
    // the next parcel comes once this one is on the list
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          return list.children_count() > rows;
        },
        kWait))
        << no << ": the field holds " << qv::WideToUtf8(GetCtrlText(sorter, "#edit_post"));
    rows = list.children_count();
  }
  // The loop only asks for growth, which two rows from one scan would also satisfy. This check
  // wants exactly one starting row plus three parcels.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return list.children_count() == 4;
      },
      kWait))
      << list.children_count() << " rows; picker " << qv::WideToUtf8(GetCtrlText(sorter, "#edit_name"));
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "RecordSorterWindow-batch.png").wstring()));
  for (const std::string& b : ViewRules(h, "RecordSorterWindow with a batch")) ADD_FAILURE() << b;
  htmlayout::input::Click(sorter->root().find_first(L"#btn_save"));
  // Saving switches the whole page to its view state, which is read here from the body's attribute
  // before the print button is pressed.
  EXPECT_EQ(sorter->root().find_first(L"body").get_attribute(L"show_mode", L""), L"view");
  std::wstring shownNo;
  // Posted before the click on the print button, so it runs once the preview is up and is the
  // active window. It captures by reference, and the locals it writes to are still alive because
  // the queue is drained below in the same scope.
  PostGuiTask([&] {
    auto* preview = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    // A missing window object is caught first, as the registry name cannot be asked of null. The
    // return leaves only this task; the test then fails at the job count.
    if (!preview || GetWindowRegistryName(preview) != "PrintRecordSorterWindow") {
      ADD_FAILURE() << "the preview is not the active window";
      return;
    }
    WaitForData(preview->hwnd(), preview->root());
    // Kept for the comparison with the database below, which shows that the batch number on the
    // preview is the one stored with the orders.
    shownNo = preview->root().find_first(L"#trade_list [field=PrintCollectNO]").text();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(preview->hwnd(), (Folder() / "PrintRecordSorterWindow-batch.png").wstring()));
    for (const std::string& b : ViewRules(preview->hwnd(), "PrintRecordSorterWindow with a batch")) ADD_FAILURE() << b;
    htmlayout::input::Click(preview->root().find_first(L"#btn_print"));
    // A ModalResult still at -1 means that the print click has not ended the preview. The posted
    // close then ends it, so the click that opened it can return.
    if (preview->ModalResult == -1) win::PostMessageW(preview->hwnd(), win::WM_CLOSE, 0, 0);
  });
  htmlayout::input::Click(sorter->root().find_first(L"#btn_print"));
  DrainGuiTasks();
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_FALSE(shownNo.empty());
  // CONCAT_WS joins the three columns with colons, so one comparison covers the picker, the
  // order's place in the batch and the batch number. Place 3 fits the last of three scanned
  // parcels.
  EXPECT_EQ(ServerText("SELECT CONCAT_WS(':', PickerName, PrintOrder, PrintCollectNO) FROM g_trade_tradelist "
                       "WHERE TradeID=13309"),
            "郑拣货:3:" + qv::WideToUtf8(shownNo));
  CloseAll();
  // Put back once the windows are closed. The UPDATE that follows rebuilds the demo rows by
  // formula: TradeID 13300 gets PrintOrder 1 and 13304 gets 5, while 13305 and above get 0.
  win::SetPrinterService(before);
  // the demo orders as their file has them
  ExecuteSql(
      "UPDATE g_trade_tradelist SET PrintCollectNO=IF(TradeID<=13304, 'FJ2612190001', ''), "
      "PrintOrder=IF(TradeID<=13304, TradeID-13299, 0), PackagerID=IF(TradeID=13305, 13300, 0), "
      "PackagerName=IF(TradeID=13305, '孙打包', ''), WatcherID=0, WatcherName='', "
      "PickerID=IF(TradeID=13313, 13302, 0), PickerName=IF(TradeID=13313, '郑拣货', '') "
      "WHERE TradeID BETWEEN 13300 AND 13313");
  // Takes away just the lines written since the mark was read at the start of the test.
  ExecuteSql("DELETE FROM g_trade_log WHERE RecID > " + lastLog);
}

// 订单 > 出库验货 opens the verification desk as a tab whose first field takes the keys
// typed next, without a click; its Ctrl keys press the desk's buttons.
TEST_F(WindowGallery, TheVerificationDeskTakesTheKeyboardAtOnceAndAnswersItsCtrlKeys) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The keys below are sent to the display and not to a given window, so they reach whichever
  // window has the keyboard. The wait also covers the time when the GTK window does not exist yet.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        GtkWindow* gw = qvdisplay::gtk::WindowOf(main->hwnd());
        return gw && gtk_window_is_active(gw);
      },
      kWait))
      << "the window manager gave the main window no keyboard";
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_confirm_tradegoods", "ConfirmTradeGoodsWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  const element order = desk->root().find_first(L"#edt_tradeno");
  // Nothing has clicked the field. The focus is awaited before the first key, so a lost keystroke
  // cannot be mistaken for a desk that takes no input.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return order.document()->focus() == order; }, kWait));
  // The delay is in milliseconds between two keys, which keeps them apart for the window that
  // handles them.
  ASSERT_TRUE(Xdo({"type", "--delay", "40", "QV"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(desk, "#edt_tradeno", L"") == L"QV"; }, kWait))
      << "typed into " << qv::WideToUtf8(GetCtrlText(desk, "#edt_tradeno", L""));
  // 拣货出错 (Ctrl+E) and 确认出库 (Ctrl+S) without an order say so, on the page and in a box
  ASSERT_TRUE(Xdo({"key", "ctrl+e"}));
  // The script runs on the element in the page as shown, so this checks what the user sees and not
  // only the text held by the program.
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] { return InView(h, desk->root().find_first(L"#txt_goodserror"), "e.textContent") == "请选择订单"; }, kWait));
  // Emptied so that a box noted earlier cannot satisfy the next wait or add a second entry to the
  // exact comparison after it.
  boxes_.boxes.clear();
  ASSERT_TRUE(Xdo({"key", "ctrl+s"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return !boxes_.boxes.empty(); }, kWait));
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"请选择订单"});

  // the demo order's waybill scanned, then one of its three pieces: the goods line
  // shows the SKU's barcode under 条码 and its merchant code under 商家编码, and the
  // count of pieces scanned says 1 (nothing is stocked out before the last)
  boxes_.boxes.clear();
  // The field still holds the typed QV. Without this the scan would follow it and the desk would
  // look for a number that no order has.
  SetCtrlText(desk, "#edt_tradeno", L"");
  qvview::Pump();
  ASSERT_TRUE(ScanInto(h, order, "YT1300000001"));
  // The piece scanned next is checked against the loaded order, so the order's ID has to be on the
  // page first. On a timeout the message shows the desk's own error text.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlInt(desk, "#txt_tradeid", 0) == 13000; }, kWait))
      << qv::WideToUtf8(GetCtrlText(desk, "#txt_tradeerror", L""));
  ASSERT_TRUE(ScanInto(h, desk->root().find_first(L"#edt_scanno"), "6900001000001"));
  // Held as an element, since it is read both by the wait and by the failure message.
  const element scanned = desk->root().find_first(L"#txt_scan_goodscount");
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return InView(h, scanned, "e.textContent") == "1"; }, kWait))
      << "已扫描货品数:" << InView(h, scanned, "e.textContent");
  // the texts under each heading of the list, as the view shows them
  const std::string under = InView(
      h, desk->root().find_first(L"#tab_goods_list"),
      "(t => { const shown = r => Array.from(r.cells).filter(c => c.getBoundingClientRect().width > 0);"
      " const head = shown(t.rows[0]).map(c => c.textContent.trim());"
      " const line = Array.from(t.rows).find(r => r.textContent.includes('纯棉T恤'));"
      " if (!line) return 'no line';"
      " const cells = shown(line).map(c => c.textContent.trim());"
      " return ['条码', '商家编码'].map(h => h + '=' + cells[head.indexOf(h)]).join(' '); })(e)");
  // The script pairs headings and cells by position among visible columns only, so a hidden column
  // shifts neither side. A heading that is not shown has index -1 and its value reads as
  // undefined, which fails here.
  EXPECT_EQ(under, "条码=6900001000001 商家编码=6900001000001");
  // The list was emptied before the waybill was scanned, so an empty list here means that neither
  // scan raised a message box.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{});
  CloseAll();
}

// Each scanning desk of the 订单 menu opens as a tab whose first field takes the scan
// typed next, without a click, as the verification desk's does.
TEST_F(WindowGallery, TheScanningTabsTakeTheKeyboardAtOnce) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The typing below needs the main window to be active for all five desks, so this is settled
  // once before the first tab opens.
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        GtkWindow* gw = qvdisplay::gtk::WindowOf(main->hwnd());
        return gw && gtk_window_is_active(gw);
      },
      kWait))
      << "the window manager gave the main window no keyboard";
  // A desk's menu item, the registry name of its window, and the field that has to hold the focus
  // when the tab opens. A new desk needs only a new row if it takes typed text in the same way.
  struct Desk {
    const wchar_t* item;
    const char* name;
    const wchar_t* field;
  } desks[] = {
      {L"#li_m_tradesend", "TradeSendWindow", L"#edt_tradeno"},
      {L"#li_m_tradefast", "TradeFastWindow", L"#edt_tradeno"},
      {L"#li_m_recordpack", "RecordPackerWindow", L"#edit_packer_no"},
      {L"#li_m_recordsort", "RecordSorterWindow", L"#edit_sorter"},
      {L"#li_m_exportbypost", "TradeExportPostWindow", L"#edit_post"},
  };
  for (const Desk& d : desks) {
    SCOPED_TRACE(d.name);
    CBaseWindow* desk = OpenTabWithData(main, d.item, d.name);
    ASSERT_NE(desk, nullptr);
    const element field = desk->root().find_first(d.field);
    // Compared as elements through the document's focus. No click comes before it, so the focus
    // must come from the opening of the tab itself.
    ASSERT_TRUE(qvdisplay::RunUntil([&] { return field.document()->focus() == field; }, kWait));
    // Each desk starts with an empty list, so a message box from one desk is not counted against
    // the next.
    boxes_.boxes.clear();
    ASSERT_TRUE(Xdo({"type", "--delay", "40", "YT13"}));
    // The text has to arrive in the program's copy of the field; the line after the wait compares
    // the value in the page. The typed part has no Enter, so no lookup is asked for.
    EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(desk, d.field, L"") == L"YT13"; }, kWait))
        << "typed into " << qv::WideToUtf8(GetCtrlText(desk, d.field, L""));
    EXPECT_EQ(InView(desk->hwnd(), field, "e.value"), "YT13");
    EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{});
  }
  // 称重发货 clicked again in the menu shows its tab, which takes the next scan too
  const auto weighShown = [&] {
    // Pending tasks run first, because the tab may change in one of them. While no tab is active
    // the pointer is null, and the wait goes on.
    DrainGuiTasks();
    CBaseWindow* t = main->ActiveTabWindow();
    return t && GetWindowRegistryName(t) == "TradeSendWindow";
  };
  // The loop ended on the export desk, so the condition is false at the start and becomes true
  // only when the click has brought the weighing tab forward.
  ASSERT_TRUE(ClickMenuItem(main->hwnd(), main->root().find_first(L"#li_trade"),
                            main->root().find_first(L"#li_m_tradesend"), weighShown));
  CBaseWindow* weigh = main->ActiveTabWindow();
  ASSERT_NE(weigh, nullptr);
  WaitForData(weigh->hwnd(), weigh->root());
  // The loop left YT13 in this field. It is emptied so that the text expected below is YT14 alone
  // and not YT13YT14.
  SetCtrlText(weigh, "#edt_tradeno", L"");
  qvview::Pump();
  // Checked before typing, because a tab that is shown again does not go through its first opening
  // and has to take the focus by another way.
  ASSERT_TRUE(FocusLanded(weigh->hwnd(), weigh->root().find_first(L"#edt_tradeno"))) << "the tab takes the scan";
  ASSERT_TRUE(Xdo({"type", "--delay", "40", "YT14"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(weigh, "#edt_tradeno", L"") == L"YT14"; }, kWait))
      << "typed into " << qv::WideToUtf8(GetCtrlText(weigh, "#edt_tradeno", L""));
  CloseAll();
}

// Opens the waybill pool as a tab and judges it by its page: the view rules, a minimum number of
// rows and one known demo row. Nothing is written to the database, so there is no cleanup besides
// closing the windows.
TEST_F(WindowGallery, TheWaybillPoolFromTheOrderMenuListsStyledRows) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* pool = OpenTabWithData(main, L"#li_m_trade_logistics_mgr", "TradeLogisticsMgr");
  ASSERT_NE(pool, nullptr);
  const win::HWND h = pool->hwnd();
  // Filled by ViewRules beside the list of broken rules, so the row count below comes from the
  // page that was measured.
  nlohmann::json stats;
  for (const std::string& b : ViewRules(h, "TradeLogisticsMgr in main", &stats)) ADD_FAILURE() << b;
  // A missing listRows counts as 0 and fails the check. The bound is a minimum, so further demo
  // rows do no harm.
  EXPECT_GE(stats.value("listRows", 0), 10);
  // The child selector wants the row directly under the list. It ties the check to one demo
  // record, which a list of ten unrelated rows would not satisfy.
  EXPECT_TRUE(pool->root().find_first(L"#logistics_no_info > tr[rec_id=\"16611\"]"));
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeLogisticsMgr-in-main.png").wstring()));
  CloseAll();
}

// 订  单 > 现款销售 (F7) as a tab: two scans of a demo barcode make one line of two on
// screen, the form passes the view rules, and a click on 保存 records a completed order.
TEST_F(WindowGallery, TheCounterSaleFromTheOrderMenuScansAndSavesACompletedOrder) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The demo goods are blocked outside this test. They are opened before the first scan and
  // blocked again at the end, so the other cases find them as before.
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 13200 AND 13202");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* sale = OpenOrderMenuTab(main, L"#li_m_cashsales", "TradeCashSalesWindow");
  ASSERT_NE(sale, nullptr);
  const win::HWND h = sale->hwnd();
  WaitForData(h, sale->root());
  // Options are chosen by their stored value and not by their label: shop 1, warehouse 1 and
  // account 5501. They are set before the first scan, so the line is added to a form that is
  // already filled in.
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#shop"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#warehouse"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#account"), json::value(5501)));
  qvview::Pump();
  const element code = sale->root().find_first(L"#barcode");
  const element goods = sale->root().find_first(L"#edt_goodstotal");
  // The same barcode is scanned twice. The total has to read 100.0000 after the first pass and
  // 200.0000 after the second, which shows that the second scan raises the count.
  for (int i = 0; i < 2; ++i) {
    // The focus is set on each pass because the Enter key below is sent to the document and not to
    // this field.
    code.set_focus();
    htmlayout::input::TypeText(code, L"6913200000012");
    htmlayout::input::Key(*code.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
    EXPECT_TRUE(qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          // Read from the page with its four decimals, so a change in the number format fails here
          // as well as a wrong sum.
          return InView(h, goods, "e.value") == (i == 0 ? "100.0000" : "200.0000");
        },
        kWait))
        << "the goods total on screen: " << InView(h, goods, "e.value");
  }
  const element list = sale->root().find_first(L"#tradegoods");
  // Only rows directly under the list count, without the header. One row after two scans means
  // that the pieces were merged into one line of two.
  ASSERT_EQ(list.select_all(L":root > tr:not(.header)").size(), 1u);
  // Equals the goods total of two pieces at 100, so the sale is paid in full when it is saved.
  htmlayout::input::SetEditValue(sale->root().find_first(L"#edt_cash"), L"200");
  qvview::Pump();
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeCashSalesWindow-in-main.png").wstring()));
  for (const std::string& b : ViewRules(h, "TradeCashSalesWindow in main")) ADD_FAILURE() << b;

  // The highest order ID before the sale. The new order has a greater one, which is how the check
  // and the cleanup below find it without knowing its number.
  const std::string last = ServerText("SELECT CAST(IFNULL(MAX(TradeID),0) AS CHAR) FROM g_trade_tradelist");
  boxes_.boxes.clear();
  // The answer for the success box has to be in place before the click, since the box is answered
  // while the save is running.
  boxes_.answers = {win::IDOK};
  // The pointer moves in screen coordinates, so the button's rectangle is asked for in those. A
  // width of zero would mean that there is nothing to click.
  const win::RECT b = ScreenRectOf(h, sale->root().find_first(L"#btn_save"));
  ASSERT_GT(b.right, b.left) << "the save button is in view";
  // The pointer may still rest where an earlier case left it, over this very button:
  // a synchronous move there would wait for motion that never comes.
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(b.left + 1), std::to_string(b.top + 1)}));
  // The click goes to the middle of the button. With edges at 100 and 180, for example, the
  // pointer stops at 140.
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((b.left + b.right) / 2), std::to_string((b.top + b.bottom) / 2),
                   "click", "1"}));
  // The first message box marks the end of the save. Its text is compared after the wait, so an
  // error box ends the wait too and shows up by its wording.
  const auto saved = [&] {
    DrainGuiTasks();
    return !boxes_.boxes.empty();
  };
  EXPECT_TRUE(qvdisplay::RunUntil(saved, kWait));
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"新建订单成功！"});
  // The save button turns into the button for the next sale, which shows that the form has left
  // its editing state.
  EXPECT_EQ(sale->root().find_first(L"#btn_save").text(), L"新建");
  // The three parts are the order's status 11, the scanned spec 13200 and the count 2. The cast to
  // an integer drops the decimals of SellCount, so the text is 2 and not 2 with zeros behind it.
  EXPECT_EQ(ServerText("SELECT CONCAT(t.TradeStatus, '|', g.SpecID, '|', CAST(g.SellCount AS SIGNED)) FROM "
                       "g_trade_tradelist t JOIN g_trade_goodslist g ON g.TradeID=t.TradeID WHERE t.TradeID>" + last),
            "11|13200|2");
  // The rows that belong to the order go first and the order itself last. The condition covers
  // whatever was recorded above the mark.
  for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_tradelist"})
    ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID>" + last);
  // The sale took two pieces out of this spec's stock. The demo value is written as a fixed
  // number, so it has to follow any change of the demo data.
  ExecuteSql("UPDATE g_stock_spec SET Stock=50 WHERE RecID=13200");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 13200 AND 13202");
  CloseAll();
}

// 订  单 > 现款销售 as a clerk at the till: 建单后立即打印小票 ticked, a scanned demo barcode
// saved, the receipt preview within the rules, and 打印 sends the receipt with the
// demo template to the PDF printer.
TEST_F(WindowGallery, TheCounterSalePrintsItsReceiptToThePdfPrinter) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // The folder is declared ahead of the service that prints into it, so the PDF can still be read
  // back later in the test.
  qvtest::TempDir pdfDir;
  win::PdfFolderPrinterService printers(pdfDir.path().string());
  win::FakePrinterService::Printer pdf;
  pdf.name = L"PDF";
  printers.AddPrinter(pdf);
  printers.SetDefault(L"PDF");
  win::PrinterService* before = win::SetPrinterService(&printers);
  // The printer dialog key gets 0 and the other two get 1, so the save leads to the receipt
  // preview and printing from it asks for no printer. They are written before the sale window
  // opens, because the window reads its checkbox from them.
  for (const char* key : {"show_printer_dlg", "cashsale_bprintonsubmit", "trade_bSalesBillPreview"}) {
    std::string k = key, v = k == "show_printer_dlg" ? "0" : "1";
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 13200 AND 13202");
  // Read before the main window opens, so an order saved from here on has a higher ID.
  const std::string last = ServerText("SELECT CAST(IFNULL(MAX(TradeID),0) AS CHAR) FROM g_trade_tradelist");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  qvdisplay::Flush(true);
  CBaseWindow* sale = OpenOrderMenuTab(main, L"#li_m_cashsales", "TradeCashSalesWindow");
  ASSERT_NE(sale, nullptr);
  const win::HWND h = sale->hwnd();
  WaitForData(h, sale->root());
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#shop"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#warehouse"), json::value(1)));
  EXPECT_TRUE(htmlayout::input::ChooseOption(sale->root().find_first(L"#account"), json::value(5501)));
  qvview::Pump();
  // The checkbox was not touched on the page, so a ticked box can come only from the stored
  // setting.
  EXPECT_TRUE(GetCtrlBool(sale, "[name='bprint_bill_on_submit']")) << "the till keeps its print-on-save choice";
  const element code = sale->root().find_first(L"#barcode");
  const element goods = sale->root().find_first(L"#edt_goodstotal");
  code.set_focus();
  htmlayout::input::TypeText(code, L"6913200000012");
  htmlayout::input::Key(*code.document(), htmlayout::VK_RETURN, 0, L'\r');
  qvview::Pump();
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        return InView(h, goods, "e.value") == "100.0000";
      },
      kWait))
      << "the goods total on screen: " << InView(h, goods, "e.value");
  // One piece at 100 is on the bill, and the cash matches it exactly.
  htmlayout::input::SetEditValue(sale->root().find_first(L"#edt_cash"), L"100");
  qvview::Pump();

  std::filesystem::create_directories(Folder());
  // Declared ahead of the watch that writes to it from its callback; it stays empty if no preview
  // opens and then differs from the stored number below.
  std::wstring shownTradeNo;
  // The pointer's moves below may take long on a loaded machine (the click can start the
  // sale while they run): the watch lasts well beyond them.
  qvtest::WhenWindowOpens("PrintSalesBillWindow", [&](htmlayout::CCoolWindow* preview) {
    WaitForData(preview->hwnd(), preview->root());
    shownTradeNo = preview->root().find_first(L"#trade_list [field=TradeNO]").text();
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(preview->hwnd(), (Folder() / "PrintSalesBillWindow-sale.png").wstring()));
    for (const std::string& b : ViewRules(preview->hwnd(), "PrintSalesBillWindow after a sale")) ADD_FAILURE() << b;
    htmlayout::input::Click(preview->root().find_first(L"#btn_print"));
    // IsWindow is asked first. If the print click has already destroyed the preview, the test of
    // ModalResult is skipped and its object is not read.
    if (win::IsWindow(preview->hwnd()) && preview->ModalResult == -1)
      win::PostMessageW(preview->hwnd(), win::WM_CLOSE, 0, 0);
  }, 180000);
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  const win::RECT b = ScreenRectOf(h, sale->root().find_first(L"#btn_save"));
  ASSERT_GT(b.right, b.left) << "the save button is in view";
  // The pointer may still rest where an earlier case left it, over this very button:
  // a synchronous move there would wait for motion that never comes.
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(b.left + 1), std::to_string(b.top + 1)}));
  ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string((b.left + b.right) / 2), std::to_string((b.top + b.bottom) / 2),
                   "click", "1"}));
  const auto saved = [&] {
    DrainGuiTasks();
    return !boxes_.boxes.empty();
  };
  // The success box is the signal here too. The preview is handled by the watch set above, in the
  // same message loop that this wait keeps running.
  EXPECT_TRUE(qvdisplay::RunUntil(saved, kWait));
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"新建订单成功！"}) << "no 小票打印失败 after the sale";
  // An empty number would make the search in the receipt's text succeed at position 0, so the
  // assertion after this line stops the test first.
  const std::string tradeNo = ServerText("SELECT TradeNO FROM g_trade_tradelist WHERE TradeID>" + last);
  ASSERT_FALSE(tradeNo.empty()) << "the sale was recorded";
  // The preview's number has to be the one stored for the order, which rules out a preview of some
  // other bill.
  EXPECT_EQ(qv::WideToUtf8(shownTradeNo), tradeNo);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].docName, L"小票-" + qv::Utf8ToWide(tradeNo));
  // The dash makes pdftotext write to standard output, which Shell returns. The path is quoted
  // because it comes from a temporary folder.
  const std::string text =
      printtest::Shell("pdftotext " + printtest::Quote(printers.PathOf(printers.Jobs()[0].id)) + " -");
  for (const std::string& part : {tradeNo, std::string("应收合计"), std::string("小计")})
    EXPECT_NE(text.find(part), std::string::npos) << part << " on the receipt: " << text;
  // GROUP_CONCAT joins all matching log lines. One print gives the text once; a second one would
  // give it twice with a comma between and fail.
  EXPECT_EQ(ServerText("SELECT GROUP_CONCAT(LogDetail) FROM g_trade_log WHERE TradeID>" + last + " AND LogDetail='打印小票'"),
            "打印小票");

  CloseAll();
  // Goes back before the local service and its folder end with the test.
  win::SetPrinterService(before);
  for (const char* table : {"g_trade_goodslist", "g_trade_log", "g_trade_tradelist"})
    ExecuteSql(std::string("DELETE FROM ") + table + " WHERE TradeID>" + last);
  ExecuteSql("UPDATE g_stock_spec SET Stock=50 WHERE RecID=13200");
  ExecuteSql("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 13200 AND 13202");
  for (const char* key : {"show_printer_dlg", "cashsale_bprintonsubmit", "trade_bSalesBillPreview"}) {
    // A named string again, because soci::use keeps a reference to it. The keys are deleted, not
    // reset, so the later cases find no stored choice.
    std::string k = key;
    LocalConfigSession() << "delete from config where key=?", soci::use(k);
  }
}

// 订单 > 称重发货 and 快速验货发货 as a packer uses them, typing on the screen: the weigh
// desk takes demo order 13102 by its waybill number and a typed weight and sends it; the
// quick desk ships demo order 13100 by one scan of its waybill number. Both with sending on.
TEST_F(WindowGallery, TheWeighDeskSendsATypedWeightAndTheQuickDeskShipsByOneScan) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  // A short name for the query helper; it reads one value as text from the server's database.
  const auto one = &ServerText;
  // Replaces a setting by deleting its row and inserting a new one, so it works whether or not the
  // row existed. A null value leaves the row deleted.
  const auto setting = [](const char* key, const char* value) {
    ExecuteSql(std::string("DELETE FROM g_cfg_sys WHERE CfgKey='") + key + "'");
    if (value) ExecuteSql(std::string("INSERT INTO g_cfg_sys(CfgKey, CfgValue) VALUES('") + key + "', '" + value + "')");
  };
  // Holds the value for the restore at the end. Empty text stands for no stored value, and the
  // restore then passes null, so that no empty row is left behind.
  const std::string before = one("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='trade_bOpenSendGoods'");
  setting("trade_bOpenSendGoods", "1");
  // The log checks below count only lines above this mark, so lines that the demo orders already
  // have do not disturb the expected 1.
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        GtkWindow* gw = qvdisplay::gtk::WindowOf(main->hwnd());
        return gw && gtk_window_is_active(gw);
      },
      kWait))
      << "the window manager gave the main window no keyboard";
  // Opens the item through the main window itself and then waits until the active tab has the
  // wanted registry name. It gives null if the item is missing, is not opened or does not become
  // active in time, which the callers assert.
  const auto openTab = [&](const wchar_t* id, const char* name) -> CBaseWindow* {
    const element item = main->root().find_first(id);
    EXPECT_TRUE(item) << name;
    if (!item || !main->OpenMenuItem(item)) return nullptr;
    const bool open = qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          CBaseWindow* t = main->ActiveTabWindow();
          return t && GetWindowRegistryName(t) == name;
        },
        kWait);
    if (!open) return nullptr;
    CBaseWindow* t = main->ActiveTabWindow();
    WaitForData(t->hwnd(), t->root());
    return t;
  };
  // Clicked with the pointer, emptied and typed into with the keyboard, then Enter.
  const auto typeInto = [&](CBaseWindow* w, const wchar_t* selector, const std::string& text) {
    const element field = w->root().find_first(selector);
    if (!field) return false;
    const win::RECT r = ScreenRectOf(w->hwnd(), field);
    // The steps are chained, so the first one that fails ends the typing and returns false. The
    // focus is awaited between click and keys, because ctrl+a and BackSpace would otherwise empty
    // whatever field had the focus.
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"}) &&
           qvdisplay::RunUntil([&] { return field.document()->focus() == field; }, kWait) &&
           Xdo({"key", "ctrl+a", "BackSpace"}) && Xdo({"type", "--delay", "40", text}) && Xdo({"key", "Return"});
  };
  const auto result = [](CBaseWindow* w) { return GetCtrlText(w, "#txt_tradeerror", L""); };

  CBaseWindow* weigh = openTab(L"#li_m_tradesend", "TradeSendWindow");
  ASSERT_NE(weigh, nullptr);
  nlohmann::json stats;
  for (const std::string& b : ViewRules(weigh->hwnd(), "TradeSendWindow in main", &stats)) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(weigh->hwnd(), (Folder() / "TradeSendWindow-in-main.png").wstring()));
  boxes_.boxes.clear();
  ASSERT_TRUE(typeInto(weigh, L"#edt_tradeno", "YT1310000003"));
  // The order number appears only after the lookup by waybill number, so it shows that
  // YT1310000003 led to order 13102. Until then the weight has no order to go with.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(weigh, "[field=TradeNO]", L"") == L"QVCZ13102"; }, kWait))
      << qv::WideToUtf8(result(weigh));
  // no scale at the demo's desk: the cursor waits in 重量; the typed weight's Enter goes
  // on to 确认, whose Enter sends
  const element weight = weigh->root().find_first(L"[field=Weight]");
  // The desk moves the cursor by itself after the lookup. This is checked before typeInto clicks
  // the field, since that click would hide a missing move.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return weight.document()->focus() == weight; }, kWait));
  ASSERT_TRUE(typeInto(weigh, L"[field=Weight]", "1.2"));
  const element confirm = weigh->root().find_first(L".btn_save");
  // The Enter that ended the weight has to carry the focus to the button. Only then is the next
  // Enter sent, as it would otherwise confirm the weight field once more.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return confirm.document()->focus() == confirm; }, kWait));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return result(weigh) == L"发货成功"; }, kWait)) << qv::WideToUtf8(result(weigh));
  // The parts are the status 8, the stock-out flag, the weighed flag and the weight. The typed 1.2
  // comes back as 1.2000 with the column's four decimals.
  EXPECT_EQ(one("SELECT CONCAT(TradeStatus, ':', bStockout, ':', bWeight, ':', Weight) FROM g_trade_tradelist WHERE "
                "TradeID=13102"),
            "8:1:1:1.2000");
  // Exactly one weighing line may have been added, so a send that ran twice would fail with 2.
  EXPECT_EQ(one("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=13102 AND LogDetail='打包称重' AND RecID>" + lastLog),
            "1");

  CBaseWindow* fast = openTab(L"#li_m_tradefast", "TradeFastWindow");
  ASSERT_NE(fast, nullptr);
  for (const std::string& b : ViewRules(fast->hwnd(), "TradeFastWindow in main", &stats)) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(fast->hwnd(), (Folder() / "TradeFastWindow-in-main.png").wstring()));
  // One scan with its Enter is the whole job at this desk; no weight or button follows, and the
  // wait below expects the final message.
  ASSERT_TRUE(typeInto(fast, L"#edt_tradeno", "YT1310000001"));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return result(fast) == L"快速验货成功 YT1310000001"; }, kWait))
      << qv::WideToUtf8(result(fast));
  // The same end state as at the weigh desk, status 8 with the stock taken out. The third flag is
  // bSnd here instead of the weight.
  EXPECT_EQ(one("SELECT CONCAT(TradeStatus, ':', bStockout, ':', bSnd) FROM g_trade_tradelist WHERE TradeID=13100"),
            "8:1:1");
  // The quick desk writes its own log text, so this line cannot be mistaken for one from the weigh
  // desk.
  EXPECT_EQ(one("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=13100 AND LogDetail='快速验货' AND RecID>" + lastLog),
            "1");
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{});
  CloseAll();

  // The demo orders, their stock and the setting as they were.
  for (const char* id : {"13100", "13102"}) {
    const std::string t = id;
    // Adds what the order took out to the warehouse stock of each spec. For a detail row of 2
    // pieces the stock rises by 2, whatever it was before.
    ExecuteSql("UPDATE g_stock_spec ss JOIN (SELECT sd.SpecID, sd.GoodsCount FROM g_stock_stockoutdetail sd JOIN "
               "g_stock_stockout so ON so.StockoutID=sd.StockoutID WHERE so.BillID=" + t +
               " AND so.OperationType=1) d ON d.SpecID=ss.SpecID SET ss.Stock=ss.Stock+d.GoodsCount WHERE "
               "ss.WarehouseID=1");
    // The same quantities go back to the shelf positions. This join needs the position as well as
    // the spec, since one spec can lie in several places.
    ExecuteSql("UPDATE g_stock_positions sp JOIN (SELECT sd.SpecID, sd.PositionsID, sd.GoodsCount FROM "
               "g_stock_stockoutdetail sd JOIN g_stock_stockout so ON so.StockoutID=sd.StockoutID WHERE so.BillID=" + t +
               " AND so.OperationType=1) d ON d.SpecID=sp.SpecID AND d.PositionsID=sp.PositionsID SET "
               "sp.Stock=sp.Stock+d.GoodsCount WHERE sp.WarehouseID=1");
    // The details are found through the bill number on their header row, so they have to be
    // deleted before that header.
    ExecuteSql("DELETE sd FROM g_stock_stockoutdetail sd JOIN g_stock_stockout so ON so.StockoutID=sd.StockoutID "
               "WHERE so.BillID=" + t);
    ExecuteSql("DELETE FROM g_stock_stockout WHERE BillID=" + t);
    ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=" + t + " AND RecID>" + lastLog);
    // Puts both orders back to status 5, not stocked out and not sent, which the next run needs in
    // order to ship them again.
    ExecuteSql("UPDATE g_trade_tradelist SET bStockout=0, PickerID=0, WatcherID=0, WatchTime=NULL, TradeStatus=5, "
               "bSnd=0, SndTime=NULL, SndOperatorID=0 WHERE TradeID=" + t);
  }
  // Only order 13102 went over the scale, so the weight, freight and packing fields are reset for
  // that one alone.
  ExecuteSql("UPDATE g_trade_tradelist SET bWeight=0, Weight=0, WeightTime=NULL, PostCost=0, PackageID=0, "
             "PackageCost=0, PackagerID=0, PackagerName='' WHERE TradeID=13102");
  // the send prices the weighed order's freight bill
  ExecuteSql("UPDATE g_money_postagecharge SET Weight=0, Postage=0 WHERE ChargeID=13100");
  // Without an earlier value the setting's row is removed, so the table is as it was before the
  // test.
  setting("trade_bOpenSendGoods", before.empty() ? nullptr : before.c_str());
}

// 订  单 > 期货订单 > 期货订单验货 opens the futures desk as a tab that passes the view
// rules with a loaded order; scanning the order's one code verifies it on the server
// with the desk's sounds (three wave files told apart by their last byte).
TEST_F(WindowGallery, TheFuturesVerificationDeskVerifiesADemoOrderByItsCode) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  qvtest::TempDir wav;
  // Each file is 12 header bytes and one mark byte. The length is given because the header holds
  // zero bytes: without it the string would end after the fifth character. The size field 5 covers
  // WAVE and the mark.
  for (const auto& [name, mark] : {std::pair{"success.wav", 'S'}, {"normal.wav", 'N'}, {"fail.wav", 'F'}})
    std::ofstream(wav / name, std::ios::binary) << std::string("RIFF\x05\0\0\0WAVE", 12) + mark;
  ShippingDesk::SetDeskSoundFolderForTest(qv::Utf8ToWide(wav.path().string()));
  // Keeps the bytes of what is played, so the test can tell the sounds apart without hearing them.
  win::RecordingSoundService sounds;
  win::SoundService* previousSounds = win::SetSoundService(&sounds);
  // Gives the mark byte of the last sound played, or a dash if there has been none. The dash
  // matches no file, so a silent desk fails the comparison.
  auto lastSound = [&] { return sounds.played.empty() ? '-' : static_cast<char>(sounds.played.back().bytes.back()); };
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_trade_qh_order_confirm", "TradeQhOrderConfirmWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  // Fills a field and presses Enter as a scanner does. A failed ASSERT in here leaves only this
  // lambda; the test goes on and fails at the checks after the call.
  auto enter = [&](const wchar_t* field, const wchar_t* text) {
    ASSERT_TRUE(htmlayout::input::SetEditValue(desk->root().find_first(field), text));
    htmlayout::input::Key(*desk->root().document(), htmlayout::VK_RETURN);
    qvview::Pump();
  };
  // This order is loaded only for the view check and is not verified. The sound for a normal scan
  // shows that the number was accepted.
  enter(L"#edt_tradeno", L"QH75002");
  EXPECT_EQ(GetCtrlText(desk, "#txt_tradeid", L""), L"75002");
  EXPECT_EQ(lastSound(), 'N');
  for (const std::string& b : ViewRules(h, "TradeQhOrderConfirmWindow in main")) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderConfirmWindow-in-main.png").wstring()));
  // Loading the second order replaces the first on the page. It has a single code, so the one scan
  // after it completes the verification.
  enter(L"#edt_tradeno", L"QH75000");
  enter(L"#edt_scanno", L"QH75000-01");
  EXPECT_EQ(GetCtrlText(desk, "#txt_goodserror", L""), L"验货完毕");
  EXPECT_EQ(lastSound(), 'S');
  std::string state;
  // The comma expression stores the text and then returns false, so the reading stops after the
  // first row.
  ForEachServerRow("SELECT CONCAT(t.OuterTradeStatus, '/', u.Status) FROM g_trade_tradelist t JOIN g_goods_ucode u ON "
                   "u.TradeID=t.TradeID WHERE t.TradeID=75000",
                   [&](const soci::row& r) { return state = db::CellText(r, 0), false; });
  // The outer status goes from 0 to 2 and the code's status from 2 to 3; the undo statements below
  // write the earlier values back.
  EXPECT_EQ(state, "2/3");
  for (const char* undo : {"UPDATE g_trade_tradelist SET OuterTradeStatus=0 WHERE TradeID=75000",
                           "UPDATE g_goods_ucode SET Status=2 WHERE TradeID=75000",
                           "UPDATE g_trade_goodslist SET bscan='' WHERE TradeID IN (75000, 75002)",
                           "DELETE FROM g_trade_log WHERE TradeID IN (75000, 75002)"})
    ExecuteSql(undo);
  CloseAll();
  // The recording service is a local, so the former one is set again before the test ends and
  // after the desk is closed.
  win::SetSoundService(previousSounds);
  ShippingDesk::SetDeskSoundFolderForTest(L"");
}

// 订  单 > 期货订单 > 期货订单管理 opens the futures order desk as a tab with the demo
// futures orders first; it passes the view rules with an order clicked, and a search
// by platform number narrows the list to the buyer's order.
TEST_F(WindowGallery, TheFuturesOrderDeskListsTheDemoFuturesOrdersAndSearchesThem) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_trade_qh_order", "TradeQhOrderWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  const element list = desk->root().find_first(L"#trade_list");
  // The first row directly under the list. The expected 76039 is the highest of the demo futures
  // orders, so the check depends on the desk's sort order as well as on its rows.
  const element first = list.find_first(L":root > tr[rec_id]");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get_attribute(L"rec_id", L""), std::wstring(L"76039"));
  const element row = list.find_first(L":root > tr[rec_id=\"76035\"]");
  ASSERT_TRUE(row);
  // The click on a cell selects the row, and the order number in the detail field then has to
  // follow it.
  EXPECT_TRUE(htmlayout::input::Click(row.find_first(L"[field=Adr]")));
  qvview::Pump();
  EXPECT_EQ(GetCtrlText(desk, "#edt_tradeno", L""), L"QH76035");
  for (const std::string& b : ViewRules(h, "TradeQhOrderWindow in main")) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderWindow-in-main.png").wstring()));
  // Search kind 4 is the platform number. The other cases on this desk use 1 for the order number
  // and 2 for the buyer.
  htmlayout::input::ChooseOption(desk->root().find_first(L"#select_type"), json::value(4));
  ASSERT_TRUE(htmlayout::input::SetEditValue(desk->root().find_first(L"#search_content"), L"PT760001"));
  EXPECT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, desk->root());
  std::vector<std::wstring> found;
  for (const element& r : list.select_all(L":root > tr[rec_id]")) found.push_back(r.get_attribute(L"rec_id", L""));
  // The whole list is compared, so a search that keeps any other order fails even if the wanted
  // one is among the rows.
  EXPECT_EQ(found, (std::vector<std::wstring>{L"76000"}));
  CloseAll();
}

// 订  单 > 期货订单: the code management lists the demo order's codes by its number and
// invalidates one, the arrival registration registers a scanned demo code, and the
// label printing tab shows its bars; all three pass the view rules.
TEST_F(WindowGallery, TheFuturesCodeTabsFromTheOrderMenuInvalidateAndRegisterDemoCodes) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // Walks the menu by clicks from 订单 over its futures submenu to the item, so each of the three
  // tabs is opened the way a user would.
  const auto open = [&](const wchar_t* id, const char* name) {
    return OpenByClicks(main, {L"#li_trade", L"#li_trade_qh", id}, name);
  };
  const auto one = &ServerText;
  std::filesystem::create_directories(Folder());

  CBaseWindow* codes = open(L"#li_m_trade_qh_ucode", "TradeQhUcodeWindow");
  ASSERT_NE(codes, nullptr);
  htmlayout::input::TypeText(codes->root().find_first(L"#search_item"), L"QH78006");
  htmlayout::input::Click(codes->root().find_first(L"#btn_search"));
  qvview::Pump();
  WaitForData(codes->hwnd(), codes->root());
  // The search by order number has to give all seven codes of the order and no others.
  EXPECT_EQ(codes->root().select_all(L"#ucode_list > tr[data-UCode]").size(), 7u);
  for (const std::string& b : ViewRules(codes->hwnd(), "TradeQhUcodeWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(codes->hwnd(), (Folder() / "TradeQhUcodeWindow-in-main.png").wstring()));
  // Stays empty if no row has the wanted code, and the assertion after the loop then stops the
  // test before a click on nothing.
  element toSend;
  for (const element& r : codes->root().select_all(L"#ucode_list > tr[data-UCode]"))
    if (r.get_attribute(L"data-UCode", L"") == L"UC78006-06") toSend = r;
  ASSERT_TRUE(toSend);
  // The button below works on the selected row, so the row has to be clicked first.
  htmlayout::input::Click(toSend);
  qvview::Pump();
  boxes_.answers = {win::IDOK};
  htmlayout::input::Click(codes->root().find_first(L"#btn_ucode_disable"));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  // The left join keeps the code's row even without a log line, so a missing line would show as
  // 0/0 and not as an empty result. Expected are status 0 and one line.
  EXPECT_EQ(one("SELECT CONCAT(u.Status, '/', COUNT(l.Ucode)) FROM g_goods_ucode u LEFT JOIN g_goods_ucode_log l "
                "ON l.Ucode=u.Ucode AND l.LogDetail='批量作废唯一码' WHERE u.Ucode='UC78006-06' GROUP BY u.Status"),
            "0/1");

  CBaseWindow* reg = open(L"#li_m_trade_qh_purchase_arrive_reg", "TradeQhPAUcodeRegWindow");
  ASSERT_NE(reg, nullptr);
  ASSERT_TRUE(htmlayout::input::SetEditValue(reg->root().find_first(L"#edit_ucode"), L"UC78006-01"));
  htmlayout::input::Key(*reg->root().document(), htmlayout::VK_RETURN);
  qvview::Pump();
  // One scan gives one row, and the total beside it has to agree. The scanned code belongs to the
  // same order but is not the invalidated one.
  EXPECT_EQ(reg->root().select_all(L"#ucode_detail > tr[data-Ucode]").size(), 1u);
  EXPECT_EQ(GetCtrlText(reg, "#goodstotalcount"), L"1");
  for (const std::string& b : ViewRules(reg->hwnd(), "TradeQhPAUcodeRegWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(reg->hwnd(), (Folder() / "TradeQhPAUcodeRegWindow-in-main.png").wstring()));
  boxes_.answers = {win::IDOK};
  // The box from the invalidation is still in the list and would make the exact comparison below
  // fail.
  boxes_.boxes.clear();
  htmlayout::input::Click(reg->root().find_first(L"#btn_save"));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"登记成功"});
  EXPECT_EQ(reg->root().find_first(L"#btn_save").text(), L"继续登记");
  // The message alone would not show that the arrival was stored, so the flag is read from the
  // server.
  EXPECT_EQ(one("SELECT bArrive FROM g_goods_ucode WHERE Ucode='UC78006-01'"), "1");

  CBaseWindow* print = open(L"#li_m_trade_qh_ucode_print", "TradeQhUcodePrintWindow");
  ASSERT_NE(print, nullptr);
  // The label tab is opened only to check its page. Nothing is printed here, so it leaves no rows
  // to undo.
  EXPECT_TRUE(print->root().find_first(L"#add_ucode"));
  for (const std::string& b : ViewRules(print->hwnd(), "TradeQhUcodePrintWindow in main")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(print->hwnd(), (Folder() / "TradeQhUcodePrintWindow-in-main.png").wstring()));

  // The demo rows as they were.
  for (const char* undo : {"UPDATE g_goods_ucode SET Status=3 WHERE Ucode='UC78006-06'",
                           "UPDATE g_goods_ucode SET bArrive=0 WHERE Ucode='UC78006-01'",
                           "DELETE FROM g_goods_ucode_log WHERE Ucode IN ('UC78006-06','UC78006-01')"})
    ExecuteSql(undo);
  CloseAll();
}

// 订  单 > 期货订单 > 期货唯一码打印 as a new user prints code labels on the real label
// backend: the demo label folder's code label chosen, two waiting codes of a demo order
// picked in the picker, and 打印 runs glabels once per code onto the PDF printer; each
// PDF reads back with its code and order, the codes wait for inspection with one log
// line each, and the printer is kept.
TEST_F(WindowGallery, FuturesCodeLabelsPrintThroughGlabelsAndTheCodesAwaitInspection) {
  // Tests that the program can be run, and skips before any setting, printer or demo row has been
  // changed.
  if (access("/usr/bin/glabels-3-batch", X_OK) != 0) GTEST_SKIP() << "glabels-3-batch is not installed";
  ASSERT_TRUE(RegisterCoolPanelClass());
  const std::string folder = (qvtest::DataDir() / ".." / ".." / "server" / "demo-labels").string();
  {
    // The label folder is set before the print tab opens, since the tab lists its formats from
    // there. The stored printer is removed, so the one found at the end must come from this run.
    std::string k = kLabelFolderKey, v = folder;
    LocalConfigSession() << "replace into config(key,value) values(?,?)", soci::use(k), soci::use(v);
    LocalConfigSession() << "delete from config where key='goods_UcodePrinter'";
  }
  qvtest::TempDir pdfs;
  win::PdfFolderPrinterService printers(pdfs.path().string());
  // Two printers are offered so that choosing PDF is a real choice; with one alone, a desk that
  // ignores the selection would pass too.
  printers.AddPrinter({L"办公打印机"});
  printers.AddPrinter({L"PDF"});
  win::PrinterService* previousPrinters = win::SetPrinterService(&printers);
  LabelEngineConnector previousLabels = SetLabelEngineConnector(GlabelsConnector());
  // Returns the order's codes to status 1 and removes their log lines. It is called before the run
  // as well as after it, so that rows left by an interrupted run do not change the counts.
  const auto undo = [] {
    ExecuteSql("UPDATE g_goods_ucode SET Status=1 WHERE Ucode LIKE 'UC78004-%'");
    ExecuteSql("DELETE FROM g_goods_ucode_log WHERE Ucode LIKE 'UC78004-%'");
  };
  undo();
  std::filesystem::create_directories(Folder());

  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* print = OpenTabWithData(main, L"#li_m_trade_qh_ucode_print", "TradeQhUcodePrintWindow");
  ASSERT_NE(print, nullptr);
  std::vector<std::wstring> formats;
  for (const element& o : print->root().select_all(L"#print_template option")) formats.push_back(o.text());
  // The order matters as well as the names: the code label is the second entry and is chosen below
  // by the value 2.
  ASSERT_EQ(formats, (std::vector<std::wstring>{L"货品标签", L"验货唯一码标签"})) << "the demo label folder's formats";
  ASSERT_TRUE(htmlayout::input::ChooseOption(print->root().find_first(L"#print_template"), json::value(2)));
  ASSERT_TRUE(htmlayout::input::ChooseOption(print->root().find_first(L"#printer_list"), json::value(L"PDF")));
  qvview::Pump();
  // The choices are read back before printing, because a selection that did not take would only
  // show later as a wrong label or printer.
  ASSERT_EQ(GetCtrlInt(print, "#print_template", 0), 2);
  ASSERT_EQ(GetCtrlText(print, "#printer_list"), L"PDF");

  std::vector<std::string> broken;
  std::vector<std::wstring> picked;
  // Set before the click on the add button, so the callback is there when the picker opens. It
  // gathers its findings in broken and picked, which the test judges after the click has returned.
  qvtest::WhenWindowOpens("TradeQhAddUcode", [&](htmlayout::CCoolWindow* d) {
    WaitForData(d->hwnd(), d->root());
    htmlayout::input::ChooseOption(d->root().find_first(L"#sel_search_type"), json::value(2));
    htmlayout::input::TypeText(d->root().find_first(L"#edit_keyword"), L"QH78004");
    htmlayout::input::Click(d->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(d->hwnd(), d->root());
    const std::vector<element> found = d->root().select_all(L"#ucode_list > tr[data-UCode]");
    if (found.size() != 10u) broken.push_back("the order's ten waiting codes: " + std::to_string(found.size()));
    // The two rows are indexed only if they exist. With fewer, the count above is already noted as
    // a failure and the picker is still closed below.
    if (found.size() >= 2) {
      htmlayout::input::Click(found[0]);
      // The control key adds the second row to the selection; a plain click would replace the
      // first one, and only one code would be picked.
      htmlayout::input::Click(found[1], htmlayout::CONTROL_KEY_PRESSED);
      qvview::Pump();
      // The right click on a selected row opens the menu whose entry moves the selected codes into
      // the lower list, from which they are then read.
      htmlayout::input::RightClick(found[1]);
      htmlayout::input::Click(d->root().find_first(L"#mnu_add"));
      qvview::Pump();
      for (const element& r : d->root().select_all(L"#select_list > tr[Ucode]"))
        picked.push_back(r.get_attribute(L"Ucode", L""));
      EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(d->hwnd(), (Folder() / "TradeQhAddUcode-picked.png").wstring()));
      for (std::string& b : ViewRules(d->hwnd(), "TradeQhAddUcode with two picked codes")) broken.push_back(std::move(b));
    }
    // Stands outside the condition on purpose of the flow: the dialog is ended in each case, so
    // the click that opened it can return.
    htmlayout::input::Click(d->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(d->hwnd()) && d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(print->root().find_first(L"#add_ucode")));
  qvview::Pump();
  WaitForData(print->hwnd(), print->root());
  for (const std::string& b : broken) ADD_FAILURE() << b;
  ASSERT_EQ(picked.size(), 2u);
  std::vector<std::wstring> listed;
  for (const element& r : print->root().select_all(L"#ucode_list > tr[data-Ucode]"))
    listed.push_back(r.get_attribute(L"data-Ucode", L""));
  // The two lists may hold the codes in different orders, so sorted copies are compared. The
  // sorted copy is used again for the database rows, which come ordered by code.
  std::vector<std::wstring> sortedPicked = picked;
  std::sort(sortedPicked.begin(), sortedPicked.end());
  std::sort(listed.begin(), listed.end());
  ASSERT_EQ(listed, sortedPicked);
  for (const std::string& b : ViewRules(print->hwnd(), "TradeQhUcodePrintWindow with two codes")) ADD_FAILURE() << b;
  EXPECT_TRUE(
      qvdisplay::SaveWindowSnapshot(print->hwnd(), (Folder() / "TradeQhUcodePrintWindow-two-codes.png").wstring()));

  boxes_.boxes.clear();
  // The answers go in the order of the boxes: yes to the question before printing, then OK to the
  // closing message.
  boxes_.answers = {win::IDYES, win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(print->root().find_first(L"#btn_print")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, (std::vector<std::wstring>{L"确定打印唯一码？", L"打印完成"}));
  ASSERT_EQ(printers.Jobs().size(), 2u) << "one job per code";
  std::string texts;
  // Each job has to be finished on the chosen printer before its PDF is read. The texts are put
  // together, so the checks below do not depend on which job holds which code.
  for (const auto& job : printers.Jobs()) {
    EXPECT_EQ(job.printer, L"PDF");
    EXPECT_TRUE(job.ended);
    texts += printtest::Shell("pdftotext " + printtest::Quote(printers.PathOf(job.id)) + " -");
  }
  // The barcode's human-readable line comes back with spaces between its glyph runs.
  std::string joined;
  // Drops spaces and line breaks, so that a text read back as UC78004-0 1 becomes UC78004-01 and
  // can be found. The order number is searched in the text as it came.
  for (char c : texts)
    if (c != ' ' && c != '\n') joined += c;
  for (const std::wstring& code : picked) EXPECT_NE(joined.find(qv::WideToUtf8(code)), std::string::npos) << texts;
  EXPECT_NE(texts.find("QH78004"), std::string::npos) << texts;

  std::vector<std::string> states;
  // Codes that are still at status 1 and have no print line are left out. A third code that was
  // changed by mistake would therefore appear as an extra entry.
  ForEachServerRow("SELECT CONCAT(u.Ucode, ':', u.Status, ':', COUNT(l.Ucode)) FROM g_goods_ucode u LEFT JOIN "
                   "g_goods_ucode_log l ON l.Ucode=u.Ucode AND l.LogDetail='打印唯一码' WHERE u.Ucode LIKE "
                   "'UC78004-%' AND (u.Status<>1 OR l.Ucode IS NOT NULL) GROUP BY u.Ucode, u.Status ORDER BY u.Ucode",
                   [&](const soci::row& r) { return states.push_back(db::CellText(r, 0)), true; });
  std::vector<std::string> expected;
  // Each picked code has to be at status 2 with one log line, written as the code followed by
  // :2:1.
  for (const std::wstring& code : sortedPicked) expected.push_back(qv::WideToUtf8(code) + ":2:1");
  EXPECT_EQ(states, expected) << "the printed codes wait for inspection, one log line each";
  std::string saved;
  // The indicator lets soci report a null value instead of throwing. The text then stays empty and
  // the comparison fails with its message.
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key='goods_UcodePrinter'", soci::into(saved, ind);
  EXPECT_EQ(saved, "PDF") << "the printer is kept after the run";

  undo();
  LocalConfigSession() << "delete from config where key in ('label_format_folder','goods_UcodePrinter')";
  // The label connector and the printer service are set back before the local service and the PDF
  // folder end.
  SetLabelEngineConnector(std::move(previousLabels));
  win::SetPrinterService(previousPrinters);
  CloseAll();
}

// 期货订单管理 as a new user works it with the mouse: a buyer search, the advanced filter
// by payment kind, a flag from the context menu and the export of the filtered list;
// the database holds the flag, the file the filtered orders with named values. The
// demo rows are put back.
TEST_F(WindowGallery, TheFuturesOrderDeskSearchesFiltersFlagsAndExportsAsANewUserWould) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  const auto one = &ServerText;
  // The cleanup uses this mark to remove the lines of this run and leave older lines of the same
  // orders.
  const std::string lastLog = one("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // The menu, the submenu and the item are clicked in turn. The messages are handled after each
  // click, so the next entry is open when it is needed.
  for (const wchar_t* path : {L"#li_trade", L"#li_trade_qh", L"#li_m_trade_qh_order"}) {
    EXPECT_TRUE(htmlayout::input::Click(main->root().find_first(path))) << qv::WideToUtf8(path);
    qvview::Pump();
  }
  ASSERT_TRUE(qvdisplay::RunUntil(
      [&] {
        DrainGuiTasks();
        CBaseWindow* t = main->ActiveTabWindow();
        return t && GetWindowRegistryName(t) == "TradeQhOrderWindow";
      },
      kWait));
  CBaseWindow* desk = main->ActiveTabWindow();
  const win::HWND h = desk->hwnd();
  WaitForData(h, desk->root());
  // Moves the real pointer to the middle of the element and clicks there, so an element that is
  // covered or out of view is not pressed by a shortcut.
  const auto clickAt = [&](const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  };
  const element list = desk->root().find_first(L"#trade_list");
  // Gives the listed orders in the order shown, limited to IDs 76000 to 76039. Other demo futures
  // orders on the desk are skipped and cannot disturb the comparisons.
  const auto shown = [&] {
    std::vector<int> ids;
    for (const element& row : list.select_all(L":root > tr[rec_id]")) {
      const int id = row.get_attribute_int(L"rec_id", 0);
      if (id >= 76000 && id <= 76039) ids.push_back(id);
    }
    return ids;
  };
  // Looks the row up anew on each call, because a search or filter can rebuild the list and leave
  // an earlier element behind.
  const auto row = [&](int id) { return list.find_first((L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str()); };
  std::filesystem::create_directories(Folder());

  // The buyer with a quote in the name, as typed.
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#select_type"), json::value(2)));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#search_content")));
  // The apostrophe has to be treated as part of the name. A search that broke on it would not give
  // the buyer's ten orders.
  EXPECT_TRUE(htmlayout::input::TypeText(desk->root().find_first(L"#search_content"), L"O'Brien期货"));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_search")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        WaitForData(h, desk->root());
        return shown().size() == 10u;
      },
      kWait));
  for (int id : shown()) EXPECT_TRUE(id >= 76000 && id <= 76009) << id;

  // 筛选 by 货到付款: the three cash-on-delivery orders, newest review first.
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#left_tabs div[panel=trade_sort]")));
  // The panel's button has to be visible before the pointer can press it, so the switch of the
  // panel is awaited first.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return desk->root().find_first(L"#btn_sort").is_visible(); }, kWait));
  WaitForData(h, desk->root());
  for (const std::string& b : ViewRules(h, "TradeQhOrderWindow filter panel")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderWindow-filter.png").wstring()));
  EXPECT_TRUE(htmlayout::input::ChooseOption(desk->root().find_first(L"#chargetype"), json::value(4)));
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_sort")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        WaitForData(h, desk->root());
        // Order 76030 lies outside the buyer's range 76000 to 76009, so its place in the result
        // shows that the filter replaces the earlier search and does not narrow it.
        return shown() == std::vector<int>{76030, 76005, 76004};
      },
      kWait));
  // The wait above only records a failure. This assertion stops the test, since the steps below
  // need order 76004 in the list.
  ASSERT_EQ(shown(), (std::vector<int>{76030, 76005, 76004}));

  // 设置标记 > 清仓 on QH76004 from its context menu: one order, no question.
  const element order = row(76004);
  ASSERT_TRUE(order);
  ASSERT_TRUE(clickAt(order.child(1)));  // a cell in view, whatever the address column's place
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(order.find_first(L"[field=Adr]")));
  qvview::Pump();
  const element flagItem = desk->root().find_first(L"#mnu_sel_flag > li[value=\"5\"]");
  ASSERT_TRUE(flagItem) << "the flag submenu lists 清仓";
  // The submenu normally opens when the pointer rests on its entry. If it is still hidden, it is
  // shown beside that entry so that the click has something to hit.
  if (!flagItem.parent().is_visible()) flagItem.parent().show_popup(flagItem.parent().parent());
  qvview::Pump();
  boxes_.boxes.clear();
  EXPECT_TRUE(htmlayout::input::Click(flagItem));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{});
  // The flag is checked in three places: the stored order, the cell of its row and the selection
  // in the detail area. The row is looked up again for the cell.
  EXPECT_EQ(one("SELECT TradeFlagID FROM g_trade_tradelist WHERE TradeID=76004"), "5");
  EXPECT_EQ(GetElemText(row(76004), "[field=TradeFlagID]"), L"清仓");
  EXPECT_EQ(GetCtrlInt(desk, "#sel_flag", -1), 5);

  // 导出 of the filtered list into a file the user names.
  struct SavingResponder : NotingResponder {
    std::wstring path;
    // Answers the file dialog with the prepared path, and true stands for a confirmed choice.
    // Message boxes are still noted by the base class.
    bool OnFileDialog(const win::FileDialogRequest&, std::wstring* out) override {
      *out = path;
      return true;
    }
  } saving;
  const std::filesystem::path file = Folder() / "TradeQhOrderWindow-export.csv";
  // A file from an earlier run would satisfy the wait for its existence, so it is removed before
  // the export starts.
  std::filesystem::remove(file);
  saving.path = qv::Utf8ToWide(file.string());
  // From here the boxes are noted in saving and not in the fixture's own list, which is why the
  // checks below read saving.boxes.
  win::Responder* before = win::SetResponder(&saving);
  std::vector<std::string> broken;
  bool chooser = false;
  qvtest::WhenWindowOpens("ExportFieldWindow", [&](htmlayout::CCoolWindow* w) {
    chooser = true;
    WaitForData(w->hwnd(), w->root());
    for (std::string& b : ViewRules(w->hwnd(), "ExportFieldWindow over the futures orders")) broken.push_back(std::move(b));
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "ExportFieldWindow-futures.png").wstring()));
    htmlayout::input::Click(w->root().find_first(L"#btn_ok"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(clickAt(desk->root().find_first(L"#btn_export")));
  EXPECT_TRUE(qvdisplay::RunUntil(
      [&] {
        // The file can exist while it is still being written, so the closing message is awaited as
        // well before the content is read.
        DrainGuiTasks();
        return std::filesystem::exists(file) && !saving.boxes.empty();
      },
      kWait));
  // Put back right after the wait, because the responder is a local of this test.
  win::SetResponder(before);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_TRUE(chooser);
  EXPECT_EQ(saving.boxes, std::vector<std::wstring>{L"导出成功,是否立即打开相应文件?"});
  const std::string csv = qvtest::ReadFileBytes(file);
  const std::string company = one("SELECT LogisticName FROM g_cfg_logisticlist WHERE LogisticID=3");
  // The three positions have to rise, so the file keeps the order of the filtered list. Searching
  // for the numbers alone would also accept another order.
  const std::size_t a = csv.find("QH76030"), b = csv.find("QH76005"), c = csv.find("QH76004");
  EXPECT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos && a < b && b < c) << csv;
  EXPECT_EQ(csv.find("QH76000"), std::string::npos) << "only the filtered orders";
  for (const char* text : {"待验货", "待发货", "API抓单"}) EXPECT_NE(csv.find(text), std::string::npos) << text;
  // An empty company name would be found in any text, so it is ruled out before the search.
  EXPECT_FALSE(company.empty());
  EXPECT_NE(csv.find(company), std::string::npos) << company;

  ExecuteSql("UPDATE g_trade_tradelist SET TradeFlagID=0 WHERE TradeID=76004");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID BETWEEN 76000 AND 76039 AND RecID>" + lastLog);
  CloseAll();
}

// 订  单 > 期货订单 > 期货订单管理: a demo futures order found by its number gets a new
// waybill number through the input dialog (the database holds it with its log line),
// and the unique-code arrival summary opens over the desk with the demo codes; the
// dialog and the summary pass the view rules.
TEST_F(WindowGallery, TheFuturesOrderDeskChangesAWaybillNumberAndShowsTheArrivalSummary) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_trade_qh_order", "TradeQhOrderWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  std::filesystem::create_directories(Folder());
  // Search kind 1 is the order number, so the one demo order can be picked out whatever the list
  // showed at first.
  htmlayout::input::ChooseOption(desk->root().find_first(L"#select_type"), json::value(1));
  ASSERT_TRUE(htmlayout::input::SetEditValue(desk->root().find_first(L"#search_content"), L"QH77500"));
  EXPECT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_search")));
  qvview::Pump();
  WaitForData(h, desk->root());
  const element row = desk->root().find_first(L"#trade_list > tr[rec_id=\"77500\"]");
  ASSERT_TRUE(row);
  // The row is selected by the left click before the right click opens its menu, since the menu
  // entry works on the selected order.
  ASSERT_TRUE(htmlayout::input::Click(row.find_first(L"[field=Adr]")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::RightClick(row.find_first(L"[field=Adr]")));
  qvview::Pump();
  std::vector<std::string> broken;
  std::wstring shown;
  qvtest::WhenWindowOpens("TradeInputWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    for (std::string& b : ViewRules(w->hwnd(), "TradeInputWindow for a futures waybill")) broken.push_back(std::move(b));
    // Read before the new number is written into the same field, to show what the dialog offered.
    shown = GetCtrlText(w, "#edt_input");
    SetCtrlText(w, "#edt_input", L"YT7750008888");
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  boxes_.boxes.clear();
  boxes_.answers = {win::IDOK};
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#mnu_modify_postid")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(shown, L"YT7750000000") << "the dialog starts from the stored number";
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"修改成功"});
  // The element was found before the change and is read again here, so the desk has to update the
  // row in place.
  EXPECT_EQ(GetElemText(row, "td[field=PostID]"), L"YT7750008888");
  EXPECT_EQ(GetCtrlText(desk, "#edt_postid", L""), L"YT7750008888");
  std::string stored, logged;
  ForEachServerRow("SELECT PostID FROM g_trade_tradelist WHERE TradeID=77500",
                   [&](const soci::row& r) { return stored = db::CellText(r, 0), false; });
  // All log lines of the order are joined without a mark for older ones. The exact comparison
  // therefore needs the order to start without lines, which the deletion at the end provides for
  // the next run.
  ForEachServerRow("SELECT GROUP_CONCAT(LogDetail) FROM g_trade_log WHERE TradeID=77500",
                   [&](const soci::row& r) { return logged = db::CellText(r, 0), false; });
  EXPECT_EQ(stored, "YT7750008888");
  EXPECT_EQ(logged, "物流单号从：YT7750000000改为：YT7750008888");

  // The summary lists the two-piece order's codes, the single-piece one only with the box.
  SetCtrlBool(desk, "#include_one_one", false);
  std::vector<std::wstring> codes;
  // The list was already reported for the input dialog; emptied, it reports only the summary's
  // findings the next time.
  broken.clear();
  qvtest::WhenWindowOpens("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / "TradeQhUcodeArriveSort.png").wstring()));
    for (std::string& b : ViewRules(w->hwnd(), "the futures arrival summary")) broken.push_back(std::move(b));
    // Rows without a code cell are skipped, and a find at position 0 means that the code starts
    // with UC775. Codes of other demo orders thus stay out of the comparison.
    for (const element& r : w->root().select_all(L"#tb_list > tr:not(.header)"))
      if (const element c = r.find_first(L"[field=Ucode]"))
        if (c.text().rfind(L"UC775", 0) == 0) codes.push_back(c.text());
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#ucode_arrive_sort")));
  qvview::Pump();
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_EQ(codes, (std::vector<std::wstring>{L"UC77500-01", L"UC77500-02"}));
  for (const std::string& b : ViewRules(h, "TradeQhOrderWindow after a waybill change")) ADD_FAILURE() << b;
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderWindow-logistics.png").wstring()));

  // The first statement restores the number that the next run expects the dialog to show, and the
  // second removes the line that records the change.
  ExecuteSql("UPDATE g_trade_tradelist SET PostID='YT7750000000' WHERE TradeID=77500");
  ExecuteSql("DELETE FROM g_trade_log WHERE TradeID=77500 AND LogDetail LIKE '物流单号从：%'");
  CloseAll();
}

// 订  单 > 期货订单 > 期货订单管理: a demo futures order is checked out and frozen, another
// shipped, as a user does it from the tab's button and context menu; the database holds
// the lock, the freeze and the shipment, and the tab passes the view rules afterwards.
TEST_F(WindowGallery, TheFuturesOrderDeskChecksOutFreezesAndShipsDemoOrders) {
  ASSERT_TRUE(RegisterCoolPanelClass());
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* desk = OpenTabWithData(main, L"#li_m_trade_qh_order", "TradeQhOrderWindow");
  ASSERT_NE(desk, nullptr);
  const win::HWND h = desk->hwnd();
  const auto one = &ServerText;
  // Finds the order by its number and ticks its row, as a click does.
  const auto pick = [&](const wchar_t* number, const wchar_t* id) -> element {
    htmlayout::input::ChooseOption(desk->root().find_first(L"#select_type"), json::value(1));
    EXPECT_TRUE(htmlayout::input::SetEditValue(desk->root().find_first(L"#search_content"), number));
    EXPECT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_search")));
    qvview::Pump();
    WaitForData(h, desk->root());
    const element row = desk->root().find_first((std::wstring(L"#trade_list > tr[rec_id=\"") + id + L"\"]").c_str());
    EXPECT_TRUE(row) << qv::WideToUtf8(number);
    if (row) {
      EXPECT_TRUE(htmlayout::input::Click(row.find_first(L"[field=Adr]")));
    }
    qvview::Pump();
    return row;
  };
  // The ASSERTs leave just this lambda. A missing menu entry is reported with its selector, and
  // the state checks after the call then fail as well.
  const auto menu = [&](const element& row, const wchar_t* selector) {
    ASSERT_TRUE(htmlayout::input::RightClick(row.find_first(L"[field=Adr]")));
    qvview::Pump();
    const element entry = desk->root().find_first(selector);
    ASSERT_TRUE(entry) << qv::WideToUtf8(selector);
    ASSERT_TRUE(htmlayout::input::Click(entry)) << qv::WideToUtf8(selector);
    qvview::Pump();
  };

  const element order = pick(L"QH77000", L"77000");
  ASSERT_TRUE(order);
  // The button works on the row ticked by pick. The order is locked first, and the freeze that
  // follows is done on the locked order.
  ASSERT_TRUE(htmlayout::input::Click(desk->root().find_first(L"#btn_checkout_trade")));
  qvview::Pump();
  EXPECT_EQ(order.get_attribute(L"checkio", L""), std::wstring(L"1"));
  // Waits for the dialog that asks for the reason. It is set before the menu entry is clicked,
  // because the dialog opens during that click.
  qvtest::WhenWindowOpens("TradeInputWindow", [&](htmlayout::CCoolWindow* w) {
    WaitForData(w->hwnd(), w->root());
    SetCtrlText(w, "#edt_input", L"等工厂到货");
    htmlayout::input::Click(w->root().find_first(L"#btn_save"));
    qvview::Pump();
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  menu(order, L"#mnu_freeze");
  WaitForData(h, desk->root());
  EXPECT_EQ(order.get_attribute(L"data-bFreezed", L""), std::wstring(L"1"));
  // The join gives a row only if the operator's ID belongs to a user, so the text also shows who
  // holds the lock: frozen 1, the typed reason and the user's name.
  EXPECT_EQ(one("SELECT CONCAT(t.bFreezed, '/', t.FreezeReason, '/', u.UserName) FROM g_trade_tradelist t "
                "JOIN g_sys_userlist u ON u.Uid = t.CheckoutOperatorID WHERE t.TradeID=77000"),
            "1/等工厂到货/admin");
  for (const std::string& b : ViewRules(h, "TradeQhOrderWindow with a locked and frozen order")) ADD_FAILURE() << b;
  std::filesystem::create_directories(Folder());
  EXPECT_TRUE(qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeQhOrderWindow-state-changes.png").wstring()));

  // The new search replaces the list, so the element of the first order is not used after this
  // line.
  const element waiting = pick(L"QH77005", L"77005");
  ASSERT_TRUE(waiting);
  menu(waiting, L"#mnu_qh_send");
  WaitForData(h, desk->root());
  EXPECT_FALSE(desk->root().find_first(L"#trade_list > tr[rec_id=\"77005\"]")) << "a shipped order leaves the list";
  // Shipping moves the order from status 10 to 8 and its code from 3 to 4, the reverse of what the
  // undo statements below write.
  EXPECT_EQ(one("SELECT CONCAT(t.TradeStatus, '/', u.Status) FROM g_trade_tradelist t JOIN g_goods_ucode u "
                "ON u.TradeID = t.TradeID WHERE t.TradeID=77005"),
            "8/4");

  // The demo rows as they were.
  for (const char* undo :
       {"UPDATE g_trade_tradelist SET bFreezed=0, FreezeReason='', CheckoutOperatorID=0, CheckoutOperatorName='', "
        "CheckoutTime=NULL WHERE TradeID=77000",
        "UPDATE g_trade_tradelist SET TradeStatus=10 WHERE TradeID=77005",
        "UPDATE g_goods_ucode SET Status=3 WHERE TradeID=77005",
        "DELETE FROM g_trade_log WHERE TradeID IN (77000, 77005)"})
    ExecuteSql(undo);
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
