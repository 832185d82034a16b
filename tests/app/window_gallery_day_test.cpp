// A warehouse day on one screen, as a clerk works it from the menus: demo order
// QVDAY13500 reviewed, its delivery note and waybill printed to the real queues,
// stocked out by scanning, weighed and sent, then found in the order query with a log
// line per step; a stock-in saved, listed first for its check and checked; a count
// booked. Every step changes the private MariaDB, and the rows the day touched are put
// back before it (a process that died half-way) and after it.
#include "window_gallery_cups_fixture.h"

namespace qvgallery {
namespace {

// What the day changes, kept in tables of the database itself, so that the next
// process finds them when this one did not get to the end.
class TheDaysRows {
 public:
  // A marks table already present means an earlier run never finished putting its rows back. That
  // has to happen before new copies are taken, or the changed rows would be kept as the originals
  // and the CREATE statements would meet existing tables.
  TheDaysRows() {
    if (Kept()) PutBack();
    // Each mark is the highest id before the day. With a highest StockinID of 41, rows from 42 up
    // belong to the day. An empty table gives 0 instead of NULL, so the later "greater than"
    // comparisons still match every new row.
    ExecuteSql("CREATE TABLE qv_day_marks AS SELECT (SELECT IFNULL(MAX(StockinID), 0) FROM g_stock_stockin) AS stockin, "
               "(SELECT IFNULL(MAX(StockoutID), 0) FROM g_stock_stockout) AS stockout, "
               "(SELECT IFNULL(MAX(PdID), 0) FROM g_stock_pd) AS pd, "
               "(SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log) AS tradelog");
    for (const auto& [table, where] : kKept)
      ExecuteSql("CREATE TABLE qv_day_" + table + " AS SELECT * FROM " + table + " WHERE " + where);
  }
  // The destructor also runs when a failed ASSERT returns early from the test body, so a broken
  // day is put back as well.
  ~TheDaysRows() { PutBack(); }

  // The name goes into the SQL as a column of qv_day_marks, and the answer stays text because the
  // callers join it into further statements.
  static std::string Mark(const char* name) { return ServerText(std::string("SELECT ") + name + " FROM qv_day_marks"); }

 private:
  // The existence of the marks table is the only sign that copies are being held. DATABASE()
  // limits the question to the current schema.
  static bool Kept() {
    return ServerText("SELECT COUNT(1) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
                      "TABLE_NAME='qv_day_marks'") == "1";
  }
  static void PutBack() {
    // The marks are read up front, as the table holding them is dropped at the end. The tradelog
    // mark is not needed here: the order's log rows are replaced as a whole through kKept.
    const std::string stockin = Mark("stockin"), stockout = Mark("stockout"), pd = Mark("pd");
    // This log names its column StockID, but it is compared with the stock-in mark. Here and
    // below, log and detail rows go before the head rows they belong to.
    ExecuteSql("DELETE FROM g_stockin_log WHERE StockID>" + stockin);
    ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID>" + stockin);
    ExecuteSql("DELETE FROM g_stock_stockin WHERE StockinID>" + stockin);
    ExecuteSql("DELETE FROM g_stock_stockoutdetail WHERE StockoutID>" + stockout);
    ExecuteSql("DELETE FROM g_stock_stockout WHERE StockoutID>" + stockout);
    ExecuteSql("DELETE FROM g_stock_pddetail WHERE PdID>" + pd);
    ExecuteSql("DELETE FROM g_stock_pd WHERE PdID>" + pd);
    for (const auto& [table, where] : kKept) {
      // Deleting by the same condition that chose the copies removes changed and added rows alike,
      // so the kept rows go back without meeting their own keys. SELECT * relies on the copy
      // having the same column order as its source.
      ExecuteSql("DELETE FROM " + table + " WHERE " + where);
      ExecuteSql("INSERT INTO " + table + " SELECT * FROM qv_day_" + table);
      ExecuteSql("DROP TABLE qv_day_" + table);
    }
    // Dropped last, because once it is gone Kept() answers false and the next constructor goes
    // straight to taking new copies.
    ExecuteSql("DROP TABLE qv_day_marks");
  }

  // rows changed in place (or added under a key the day owns)
  static inline const std::vector<std::pair<std::string, std::string>> kKept{
      {"g_trade_tradelist", "TradeID=13500"},
      {"g_trade_log", "TradeID=13500"},
      {"g_stock_spec", "SpecID=1"},
      {"g_stock_positions", "SpecID=1"},
      {"g_money_postagecharge", "OperationID=13500"},
  };
};

class TheWarehouseDay : public CupsPrintingXvfb {
 protected:
  // Clicked with the pointer, emptied and typed into with the keyboard, then Enter.
  static bool TypeInto(CBaseWindow* w, const wchar_t* selector, const std::string& text) {
    const element field = w->root().find_first(selector);
    if (!field) return false;
    // The click goes to the middle of the field in screen coordinates: edges at 100 and 300 give x
    // = 200. The && chain stops at the first failed step, so no key is sent until the field has
    // the focus; otherwise the text could land in another control.
    const win::RECT r = ScreenRectOf(w->hwnd(), field);
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"}) &&
           qvdisplay::RunUntil([&] { return field.document()->focus() == field; }, kWait) &&
           Xdo({"key", "ctrl+a", "BackSpace"}) && Xdo({"type", "--delay", "40", text}) && Xdo({"key", "Return"});
  }

  // The order's row of the list once a search by its number has listed it.
  static element SearchedRow(CBaseWindow* w, const wchar_t* kind, int byNumber, const wchar_t* keyword,
                             const wchar_t* list) {
    // The number that selects a search by order number differs between windows: the tests pass 1
    // for the review desk and the order query, 0 for the print centre.
    htmlayout::input::ChooseOption(w->root().find_first(kind), json::value(byNumber));
    const element field = w->root().find_first(keyword);
    htmlayout::input::SetEditValue(field, L"QVDAY13500");
    htmlayout::input::Click(w->root().find_first(L"#btn_search"));
    qvview::Pump();
    element row;
    // The row is looked up afresh on each round, after queued GUI tasks have run, because the
    // search fills the list later than the click. Hidden rows and rows nested deeper than the
    // list's own children do not count.
    qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          row = w->root().find_first(std::wstring(list) + L" > tr[rec_id='13500']:not([hidden])");
          return bool(row);
        },
        kWait);
    // Without a row the wait is skipped and an empty element goes back, which the callers catch
    // with ASSERT_TRUE.
    if (row) WaitForData(w->hwnd(), w->root());
    return row;
  }

  // CONCAT_WS leaves out NULL values together with their separator, so a NULL column shortens the
  // answer: status 5 with a NULL flag reads "5", not "5:". Conditions such as "SndTime IS NOT
  // NULL" come out as 1 or 0.
  static std::string Order(const char* columns) {
    return ServerText(std::string("SELECT CONCAT_WS(':', ") + columns + ") FROM g_trade_tradelist WHERE TradeID=13500");
  }

  // Broken rules are reported without stopping the day, so the later steps still run. The result
  // of the snapshot is not checked.
  void Rules(CBaseWindow* w, const std::string& what) {
    std::filesystem::create_directories(Folder());
    qvdisplay::SaveWindowSnapshot(w->hwnd(), (Folder() / ("day-" + what + ".png")).wstring());
    for (const std::string& b : ViewRules(w->hwnd(), what + " in the day")) ADD_FAILURE() << b;
  }
};

// Each step needs the one before it: the print centre lists the order once reviewed, the scan
// takes it out of stock, and weighing sends it. The stored status reads 5 after the review, still
// 5 with bStockout set after the scan, and 8 once sent.
TEST_F(TheWarehouseDay, OneOrderFromReviewToShippedAndTheStockOfTheDay) {
  // Made before any window opens, so the windows load data that has already been put back, and
  // alive until the test returns.
  TheDaysRows keep;
  // Log lines above this id are the ones written today; the query near the end filters by it.
  const std::string lastLog = TheDaysRows::Mark("tradelog");
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  // Keys sent through Xdo go to whichever window holds the keyboard, not to a chosen element, so
  // the test waits until GTK reports the main window active. It is asked again after the printing
  // dialogs have closed.
  const auto mainHasTheKeyboard = [&] {
    return qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          GtkWindow* gw = qvdisplay::gtk::WindowOf(main->hwnd());
          return gw && gtk_window_is_active(gw);
        },
        kWait);
  };
  ASSERT_TRUE(mainHasTheKeyboard()) << "the window manager gave the main window no keyboard";

  // 订单审核: found by its number and reviewed
  CBaseWindow* review = OpenTabWithData(main, L"#li_m_tradechk", "TradeCheckWindow");
  ASSERT_NE(review, nullptr);
  element row = SearchedRow(review, L"#sel_search_type", 1, L"#search_keyword", L"#trade_list");
  ASSERT_TRUE(row) << "the order in the review desk";
  Rules(review, "TradeCheckWindow");
  htmlayout::input::Click(row);
  qvview::Pump();
  // Cleared before each action whose message matters, so that comparing the whole vector also
  // catches a second, unexpected box.
  boxes_.boxes.clear();
  ASSERT_TRUE(ClickOn(review->hwnd(), review->root().find_first(L"#btn_trade_check")));
  RunWhile([&] { return !boxes_.boxes.empty(); });
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"审核完成, 共1条"});
  EXPECT_EQ(Order("TradeStatus"), "5");

  // 单据打印: the delivery note to the archive queue, the waybill to the PDF queue
  CBaseWindow* centre = OpenTabWithData(main, L"#li_m_tradeprint", "TradePrintWindow");
  ASSERT_NE(centre, nullptr);
  row = SearchedRow(centre, L"#sel_search_type", 0, L"#t_search_keyword", L"#trade_list");
  ASSERT_TRUE(row) << "the reviewed order in the print centre";
  htmlayout::input::Click(row);
  qvview::Pump();
  std::string picked;
  bool dialog = false, preview = false;
  // The handlers are set up before the click that opens the dialogs. The one for select_printer is
  // set inside the preview's handler, just before the print button that brings it up.
  WhenActive(
      "PrintSendBillWindow",
      [&](htmlayout::CCoolWindow* w) {
        WaitForData(w->hwnd(), w->root());
        WhenActive("select_printer", [&](htmlayout::CCoolWindow* p) { AnswerPrinterDialog(p, L"#sendbill_printer", "QvArchive", &picked); },
                   &dialog);
        ClickOn(w->hwnd(), w->root().find_first(L"#btn_print"));
      },
      &preview);
  boxes_.boxes.clear();
  ASSERT_TRUE(ClickOn(centre->hwnd(), centre->root().find_first(L"#btn_print_sendbill")));
  // The dialog flag comes first in the condition: before anything has opened, neither window is
  // active, and without the flag the wait would end at once.
  RunWhile([&] { return dialog && !Active("select_printer") && !Active("PrintSendBillWindow"); });
  EXPECT_TRUE(preview && dialog);
  EXPECT_EQ(picked, "QvArchive");
  // Exactly one new PDF is expected; with none, pdfs[0] below would not exist, hence the ASSERT.
  std::vector<std::filesystem::path> pdfs = NewPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << server_->Log();
  std::string text = PdfText(pdfs[0]);
  for (const char* want : {"林一日13500", "浙江省杭州市西湖区 文三路13500号"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_TRUE(QuantityAfter(text, "纯棉T恤", "1")) << text;

  // the printed row leaves the list; the clerk searches again for the waybill
  pdfsBefore_ = server_->Pdfs().size();
  row = SearchedRow(centre, L"#sel_search_type", 0, L"#t_search_keyword", L"#trade_list");
  ASSERT_TRUE(row) << "the order in the print centre again";
  htmlayout::input::Click(row);
  qvview::Pump();
  bool entry = false, shown = false;
  // The handle is kept outside the handler because the entry window outlives the waybill preview
  // and is closed further down.
  win::HWND entryWindow = nullptr;
  WhenActive(
      "WritePostIDWindow",
      [&](htmlayout::CCoolWindow* e) {
        entryWindow = e->hwnd();
        WaitForData(e->hwnd(), e->root());
        WhenActive(
            "TradeExpressWindow",
            [&](htmlayout::CCoolWindow* w) {
              // The handle is copied so that the wait below can ask whether the window still
              // exists before it reads w->ModalResult; the || keeps w from being touched once the
              // window is gone.
              const win::HWND h = w->hwnd();
              WaitForData(h, w->root());
              picked = PickPrinter(h, w->root().find_first(L"#sel_printer_setting"), "QvPDF");
              ClickOn(h, w->root().find_first(L"#btn_print"));
              RunWhile([&] { return !win::IsWindow(h) || w->ModalResult != -1; }, 5000);
              // A preview still open after the wait is closed so that the test can go on. The
              // message is posted, not sent, so this handler returns before the close is
              // processed.
              if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
            },
            &shown);
        ClickOn(e->hwnd(), e->root().find_first(L"#btn_save"));
      },
      &entry);
  ASSERT_TRUE(ClickOn(centre->hwnd(), centre->root().find_first(L"#btn_print_express")));
  // As with the delivery note, the wait needs the flag first. It also ends while the entry window
  // exists but is no longer active, so the code below asks IsWindow before closing it.
  RunWhile([&] { return shown && !Active("TradeExpressWindow") && !Active("WritePostIDWindow"); });
  EXPECT_TRUE(entry) << "no waybill number entry";
  // the entry stays for numbers written by hand; the clerk closes it
  if (entryWindow && win::IsWindow(entryWindow)) {
    // The window's object is read back from its user data, since the pointer given to the handler
    // was not kept.
    auto* e = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(entryWindow, win::GWLP_USERDATA));
    EXPECT_EQ(qv::WideToUtf8(win::GetWindowTextW(entryWindow)), "保存物流单号");
    ASSERT_TRUE(ClickOn(entryWindow, e->root().find_first(L".btn_cancel")));
    RunWhile([&] { return !win::IsWindow(entryWindow); });
  }
  EXPECT_TRUE(shown) << "no waybill preview";
  // The list was last cleared before the delivery note, so this covers both printing runs.
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "said " << qv::WideToUtf8(b);
  // picked still held "QvArchive" from the delivery note, so "QvPDF" shows that the second choice
  // really took place.
  EXPECT_EQ(picked, "QvPDF");
  // pdfsBefore_ was set again after the delivery note's PDF was counted, so the one new file here
  // is the waybill.
  pdfs = NewPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << server_->Log();
  text = PdfText(pdfs[0]);
  // what the queue wrote reads as stored: no digits set apart, the number as text too
  for (const char* want : {"林一日13500", "139000013500", "浙江省杭州市 西湖区文三路13500号", "纯棉T恤", "QVD00013500"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_GE(PdfFonts(pdfs[0]), 1) << "the queue's PDF keeps its fonts";
  // Checked apart from the text, because the number printed as digits would satisfy the search
  // above even with no readable barcode.
  EXPECT_NE(PdfBarcodes(pdfs[0]).find("QVD00013500"), std::string::npos) << "the waybill number's barcode";
  EXPECT_EQ(Order("bPrintSndBill, bPrintExpress"), "1:1");
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "printing said " << qv::WideToUtf8(b);

  // 出库验货: the order number scanned, then its one piece
  CBaseWindow* verify = OpenTabWithData(main, L"#li_m_confirm_tradegoods", "ConfirmTradeGoodsWindow");
  ASSERT_NE(verify, nullptr);
  // The operands after << are evaluated only when the expectation fails, so the shell call costs
  // nothing on a good run.
  EXPECT_TRUE(mainHasTheKeyboard()) << "the keyboard came back to the main window after printing; active: " << [] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    return w ? GetWindowRegistryName(w) : std::string("none");
  }() << "; X focus: " << printtest::Shell("xdotool getwindowfocus getwindowname 2>&1; xdotool search --onlyvisible --name . getwindowname %@ 2>&1");
  boxes_.boxes.clear();
  ASSERT_TRUE(ScanInto(verify->hwnd(), verify->root().find_first(L"#edt_tradeno"), "QVDAY13500"));
  // The order's id appears only after the lookup, and the default 0 keeps the wait going until
  // then. The goods scan below needs the order loaded first.
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlInt(verify, "#txt_tradeid", 0) == 13500; }, kWait))
      << "said \"" << qv::WideToUtf8(GetCtrlText(verify, "#txt_tradeerror", L"")) << "\", field \""
      << qv::WideToUtf8(GetCtrlText(verify, "#edt_tradeno", L"")) << "\", boxes " << boxes_.boxes.size();
  Rules(verify, "ConfirmTradeGoodsWindow");
  // The order has a single piece, as the delivery note's quantity of 1 showed, so one scan
  // completes the stock-out.
  ASSERT_TRUE(ScanInto(verify->hwnd(), verify->root().find_first(L"#edt_scanno"), "6900001000001"));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(verify, "#txt_goodserror", L"") == L"出库完毕"; }, kWait))
      << qv::WideToUtf8(GetCtrlText(verify, "#txt_goodserror", L""));
  EXPECT_EQ(Order("TradeStatus, bStockout"), "5:1");

  // 称重发货: the waybill number scanned, the weight typed
  CBaseWindow* weigh = OpenTabWithData(main, L"#li_m_tradesend", "TradeSendWindow");
  ASSERT_NE(weigh, nullptr);
  ASSERT_TRUE(TypeInto(weigh, L"#edt_tradeno", "QVD00013500"));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(weigh, "[field=TradeNO]", L"") == L"QVDAY13500"; }, kWait))
      << qv::WideToUtf8(GetCtrlText(weigh, "#txt_tradeerror", L""));
  const element weight = weigh->root().find_first(L"[field=Weight]"), confirm = weigh->root().find_first(L".btn_save");
  // The focus reaches the weight field by the window's own doing after the Enter that ended the
  // waybill number. Waiting for it here checks that move, which TypeInto's own click would
  // otherwise hide.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return weight.document()->focus() == weight; }, kWait)) << "the cursor in 重量";
  ASSERT_TRUE(TypeInto(weigh, L"[field=Weight]", "0.5"));
  // The Enter sent by TypeInto moves the focus on to the save button. Only then does the next
  // Return press that button instead of falling into the weight field.
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return confirm.document()->focus() == confirm; }, kWait));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_TRUE(qvdisplay::RunUntil([&] { return GetCtrlText(weigh, "#txt_tradeerror", L"") == L"发货成功"; }, kWait))
      << qv::WideToUtf8(GetCtrlText(weigh, "#txt_tradeerror", L""));
  // The weight typed as 0.5 reads back with four decimals, so the expected text has to be
  // "0.5000".
  EXPECT_EQ(Order("TradeStatus, bStockout, bSnd, SndTime IS NOT NULL, Weight"), "8:1:1:1:0.5000");
  // A missing name would drop out of the joined text and leave "1:admin", which fails as it
  // should.
  EXPECT_EQ(Order("StockoutTime IS NOT NULL, ScannerName, SndOperatorName"), "1:admin:admin");
  // Scanning and weighing report in the page itself, through #txt_goodserror and #txt_tradeerror,
  // so no box may have appeared since the list was cleared before the first scan.
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{});

  // 订单查询: shipped, and a log line for every step of the day
  CBaseWindow* query = OpenTabWithData(main, L"#li_m_tradesearch", "TradeQueryWindow");
  ASSERT_NE(query, nullptr);
  row = SearchedRow(query, L"#select_type", 1, L"#search_content", L"#trade_list");
  ASSERT_TRUE(row) << "the order in the order query";
  EXPECT_EQ(InView(query->hwnd(), row.find_first(L"[field=TradeStatus]"), "e.textContent"), "发货在途");
  htmlayout::input::Click(row);
  qvview::Pump();
  // The log tab shows the order chosen in the list, so the row is clicked first and the tab after
  // it.
  htmlayout::input::Click(query->root().find_first(L"#bottom_tabinfo [panel=tab_log]"));
  qvview::Pump();
  WaitForData(query->hwnd(), query->root());
  Rules(query, "TradeQueryWindow");
  const std::string log = InView(query->hwnd(), query->root().find_first(L"#trade_loglist"), "e.innerText");
  // The stored lines serve twice: as an aid in the message when a step is not shown, and as the
  // text searched for the two printing lines.
  const std::string stored = ServerText("SELECT GROUP_CONCAT(LogDetail ORDER BY RecID SEPARATOR '|') FROM g_trade_log "
                                        "WHERE TradeID=13500 AND RecID>" + lastLog);
  for (const char* step : {"审核订单", "订单出库", "打包称重", "订单发货"})
    EXPECT_NE(log.find(step), std::string::npos) << step << " shown in\n" << log << "\nstored: " << stored;
  for (const char* step : {"发货单", "物流单"})
    EXPECT_NE(stored.find(step), std::string::npos) << "a printing line with " << step << " in " << stored;
  // the list has room to spare: the events take it, whole, not the time column
  int events = 0;
  // A cell whose content is wider than its box has scrollWidth above clientWidth: 240 against 200
  // would mean cut text.
  for (const element& cell : query->root().select_all(L"#trade_loglist > tr [field=LogDetail]")) {
    ++events;
    EXPECT_EQ(InView(query->hwnd(), cell, "e.scrollWidth <= e.clientWidth"), "true")
        << "cut: " << InView(query->hwnd(), cell, "e.textContent");
  }
  // The four steps and the two printing lines checked above make six. The lower bound also keeps
  // the loop from passing on an empty list.
  EXPECT_GE(events, 6);

  // 货品入库: one piece scanned in and saved, then checked from the head of 入库单审核
  CBaseWindow* stockin = OpenTabWithData(main, L"#li_m_stockin", "StockInWindow");
  ASSERT_NE(stockin, nullptr);
  EXPECT_TRUE(htmlayout::input::ChooseOption(stockin->root().find_first(L"#sel_warehouselist"), json::value(1)));
  ASSERT_TRUE(ScanInto(stockin->hwnd(), stockin->root().find_first(L"#edt_barcode"), "6900001000001"));
  ASSERT_TRUE(qvdisplay::RunUntil([&] { return bool(stockin->root().find_first(L"#spec_list > tr[rec_id='1']")); }, kWait));
  // Read before saving and compared after the check. CAST drops the decimals, so the text can be
  // compared with std::to_string of a whole number.
  const std::string stockBefore = ServerText("SELECT CAST(Stock AS SIGNED) FROM g_stock_spec WHERE SpecID=1 AND WarehouseID=1");
  boxes_.boxes.clear();
  ASSERT_TRUE(ClickOn(stockin->hwnd(), stockin->root().find_first(L"#btn_save")));
  RunWhile([&] { return !boxes_.boxes.empty(); });
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"操作成功"});
  // Only an id above the mark counts, so an older stock-in cannot be mistaken for the one just
  // saved.
  const std::string newStockin = ServerText("SELECT MAX(StockinID) FROM g_stock_stockin WHERE StockinID>" +
                                            TheDaysRows::Mark("stockin"));
  ASSERT_FALSE(newStockin.empty()) << "no stock-in stored";

  CBaseWindow* check = OpenTabWithData(main, L"#li_m_stockinchk", "StockInCheckWindow");
  ASSERT_NE(check, nullptr);
  const element first = check->root().find_first(L"#stockin_list > tr:not(.header)");
  ASSERT_TRUE(first);
  EXPECT_EQ(qv::WideToUtf8(first.get_attribute(L"rec_id", L"")), newStockin) << "the new stock-in heads the list";
  htmlayout::input::Click(first);
  qvview::Pump();
  boxes_.boxes.clear();
  ASSERT_TRUE(ClickOn(check->hwnd(), check->root().find_first(L"#btn_ok")));
  RunWhile([&] { return !boxes_.boxes.empty(); });
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"审核完成"});
  EXPECT_EQ(ServerText("SELECT Status FROM g_stock_stockin WHERE StockinID=" + newStockin), "1");
  // One piece was scanned, so the stock grows by one: 10 before the save gives 11 after the check.
  EXPECT_EQ(ServerText("SELECT CAST(Stock AS SIGNED) FROM g_stock_spec WHERE SpecID=1 AND WarehouseID=1"),
            std::to_string(std::atoi(stockBefore.c_str()) + 1));

  // 快速盘点 of the same SKU: its first position holds 2 more than the system says; the
  // difference is booked
  const int shelf = std::atoi(
      ServerText("SELECT CAST(Stock AS SIGNED) FROM g_stock_positions WHERE SpecID=1 AND WarehouseID=1 AND PositionsID=1")
          .c_str());
  // Counted from the shelf's present stock instead of a fixed number, so the difference is 2
  // whatever the demo data holds: a shelf of 7 is counted as 9.
  const int counted = shelf + 2;
  // Read again, because the checked stock-in has already raised the total since stockBefore was
  // taken.
  const int stockBeforeCount =
      std::atoi(ServerText("SELECT CAST(Stock AS SIGNED) FROM g_stock_spec WHERE SpecID=1 AND WarehouseID=1").c_str());
  // The count opens by name with its goods, SKU and warehouse given as parameters, not through a
  // menu like the windows before it.
  json::value p = json::value::make_map();
  p.set_item("type", json::value(1));
  p.set_item("GoodsID", json::value(1));
  p.set_item("SpecID", json::value(1));
  p.set_item("WarehouseID", json::value(1));
  CBaseWindow* count = OpenWindowByName(nullptr, nullptr, "StockFastPdWindow", &p, true, nullptr);
  ASSERT_NE(count, nullptr);
  WaitForData(count->hwnd(), count->root());
  // The first row is taken to be position 1, whose stock was read above; the expected numbers
  // depend on that.
  const element cell = count->root().find_first(L"#spec_list > tr [field='StockPd']");
  ASSERT_TRUE(cell);
  htmlayout::input::Click(cell);
  htmlayout::input::TypeText(cell, qv::Utf8ToWide(std::to_string(counted)));
  qvview::Pump();
  Rules(count, "StockFastPdWindow");
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(count->root().find_first(L".btn_save")));
  qvview::Pump();
  EXPECT_EQ(boxes_.boxes, std::vector<std::wstring>{L"盘点成功"});
  // Joining on the head and filtering by the mark finds only counts made today. With 9 counted,
  // the answer is "1|9".
  EXPECT_EQ(ServerText("SELECT CONCAT(p.Status, '|', CAST(d.StockPd AS SIGNED)) FROM g_stock_pd p JOIN g_stock_pddetail d "
                       "ON d.PdID=p.PdID WHERE d.SpecID=1 AND p.PdID>" + TheDaysRows::Mark("pd")),
            "1|" + std::to_string(counted));
  // The SKU's total over the warehouse moves by the difference, not to the counted number: 11
  // becomes 13 even though the shelf was counted as 9.
  EXPECT_EQ(ServerText("SELECT CAST(Stock AS SIGNED) FROM g_stock_spec WHERE SpecID=1 AND WarehouseID=1"),
            std::to_string(stockBeforeCount + 2))
      << ServerText("SELECT GROUP_CONCAT(CONCAT(PositionsID, '=', CAST(Stock AS SIGNED))) FROM g_stock_positions WHERE "
                    "SpecID=1 AND WarehouseID=1")
      << " rows: " << InView(count->hwnd(), count->root().find_first(L"#spec_list"), "e.innerText");
  // The windows are closed before the test returns, and so before the destructor of keep changes
  // the rows beneath them.
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
