// The desks' prints on the real queues: the printer settings, a delivery note and a
// waybill from the print centre, a stock-in bill from its search.
#include "window_gallery_cups_fixture.h"

namespace qvgallery {
namespace {

// 设置 > 打印机设置 at 1366x768: every row is in view (the list scrolls inside the
// dialog, 保存 stays), the queues of the server are listed, and a queue picked in the
// view is the one stored.
TEST_F(CupsPrintingXvfb, ThePrinterSettingsShowEveryRowAndStoreTheQueuePickedInTheView) {
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  std::vector<std::string> broken;
  std::map<std::string, std::string> rows;
  std::string picked, pickedOther, panelHeight, engineChoice;
  bool ran = false;
  WhenActive(
      "select_printer",
      [&](htmlayout::CCoolWindow* p) {
        const win::HWND h = p->hwnd();
        WaitForData(h, p->root());
        std::filesystem::create_directories(Folder());
        qvdisplay::SaveWindowSnapshot(h, (Folder() / "select_printer-cups.png").wstring());
        broken = ViewRules(h, "select_printer with queues");
        panelHeight = InView(h, p->root().find_first(L"#printers_panel"), "e.getBoundingClientRect().height");
        for (const element& sel : p->root().select_all(L"#printers select")) {
          // each row can be brought into view and is then inside the dialog
          rows[qv::WideToUtf8(sel.get_attribute(L"id", L""))] = InView(
              h, sel,
              "(e.scrollIntoView({block: 'nearest'}), (r => r.height > 0 && r.top >= 0 && r.bottom <= innerHeight)"
              "(e.getBoundingClientRect())) + ' ' + Array.from(e.options).map(o => o.text).join(',')");
        }
        picked = PickPrinter(h, p->root().find_first(L"#sendbill_printer"), "QvPDF");
        pickedOther = PickPrinter(h, p->root().find_first(L"#other_printer"), "QvArchive");
        engineChoice = qv::WideToUtf8(GetCtrlText(p, L"#sendbill_printer", L"")) + "," +
                       qv::WideToUtf8(GetCtrlText(p, L"#other_printer", L""));
        SaveWith(p);
      },
      &ran);
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_setting")));
  qvview::Pump();
  ASSERT_TRUE(htmlayout::input::Click(main->root().find_first(L"#li_m_printer_setting")));
  qvview::Pump();
  RunWhile([&] { return ran && !Active("select_printer"); });
  ASSERT_TRUE(ran);
  for (const std::string& b : broken) ADD_FAILURE() << b;
  EXPECT_GT(std::atof(panelHeight.c_str()), 100) << "the rows' panel";
  EXPECT_EQ(rows.size(), 11u);
  for (const auto& [id, shown] : rows) EXPECT_EQ(shown, "true QvArchive,QvPDF") << id;
  EXPECT_EQ(picked, "QvPDF");
  EXPECT_EQ(pickedOther, "QvArchive");
  EXPECT_EQ(engineChoice, "QvPDF,QvArchive") << "what the engine took from the view";
  EXPECT_EQ(LocalText("sendbill_printer"), "QvPDF");
  EXPECT_EQ(LocalText("other_printer"), "QvArchive");
  EXPECT_EQ(LocalText("waybill_printer"), "") << "a row not touched stores no printer";
  CloseAll();
}

// 打印发货单 in the print centre: the preview's 打印 asks for the printer, the queue
// picked there (not the default) takes the job, and the delivery notes carry the orders
// with their goods columns where the preview shows them.
TEST_F(CupsPrintingXvfb, ADeliveryNoteFromThePrintCentreReachesTheQueuePickedInItsDialog) {
  CMainWindow* main = nullptr;
  CBaseWindow* centre = PrintCentreWithTwoOrders(&main, 12000);
  ASSERT_NE(centre, nullptr);
  const int archived = server_->CompletedJobs("QvArchive");
  ExecuteSql("UPDATE g_trade_tradelist SET bPrintSndBill=0 WHERE TradeID IN (12000, 12001)");
  std::string picked;
  bool dialog = false, preview = false;
  // the goods columns, as parts of the width the first header row spans
  const std::vector<std::string> columns{"收货人：", "手机：", "货品编号", "货品名称", "数量"};
  std::map<std::string, double> shown;
  WhenActive(
      "PrintSendBillWindow",
      [&](htmlayout::CCoolWindow* w) {
        WaitForData(w->hwnd(), w->root());
        shown = PreviewColumns(w->hwnd(), w->root().find_first(L"#trade_list"), columns);
        WhenActive("select_printer", [&](htmlayout::CCoolWindow* p) { AnswerPrinterDialog(p, L"#sendbill_printer", "QvArchive", &picked); },
                   &dialog);
        ClickOn(w->hwnd(), w->root().find_first(L"#btn_print"));
      },
      &preview);
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_print_sendbill")));
  qvview::Pump();
  RunWhile([&] { return dialog && !Active("select_printer") && !Active("PrintSendBillWindow"); });
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "said " << qv::WideToUtf8(b);
  EXPECT_TRUE(preview);
  EXPECT_TRUE(dialog);
  EXPECT_EQ(picked, "QvArchive");
  std::vector<std::filesystem::path> pdfs = NewPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << server_->Log();
  EXPECT_EQ(server_->CompletedJobs("QvArchive"), archived + 1) << "the job went to the queue picked";
  const std::string text = PdfText(pdfs[0]);
  for (const char* want : {"林一12000", "浙江省杭州市西湖区 文三路12000号", "王二12001", "浙江省杭州市西湖区 文三路12001号"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  const std::string goods = ServerText(
      "SELECT CONCAT(g.GoodsName, '|', CAST(CAST(o.SellCount AS SIGNED) AS CHAR)) FROM g_trade_goodslist o "
      "JOIN g_goods_goodslist g ON g.GoodsID=o.GoodsID WHERE o.TradeID=12000 ORDER BY o.SellCount DESC LIMIT 1");
  const size_t bar = goods.find('|');
  ASSERT_NE(bar, std::string::npos) << goods;
  EXPECT_TRUE(QuantityAfter(text, goods.substr(0, bar), goods.substr(bar + 1))) << goods << "\n" << text;
  // the printed columns stand where the preview shows them (the screen's Latin font
  // measures the goods numbers a little differently: 5% of the row)
  const std::map<std::string, double> printed = PdfColumns(pdfs[0], columns);
  for (const char* column : {"货品编号", "货品名称", "数量"}) {
    ASSERT_GE(shown[column], 0) << column << " in the preview";
    ASSERT_GE(printed.at(column), 0) << column << " on paper";
    EXPECT_NEAR(printed.at(column), shown[column], 0.05) << column;
  }
  EXPECT_GT(printed.at("数量"), 0.5) << "the last column in the right half, as in the preview";
  RestoreOrders();
  CloseAll();
}

// 打印物流单 in the print centre: the waybill preview shows the orders, the queue is
// picked in its drop-down in the view, and the waybills carry receiver, phone, address
// and waybill number as text, and the number's barcode.
TEST_F(CupsPrintingXvfb, AWaybillFromThePrintCentreShowsItsPreviewAndReachesThePickedQueue) {
  CMainWindow* main = nullptr;
  CBaseWindow* centre = PrintCentreWithTwoOrders(&main);
  ASSERT_NE(centre, nullptr);
  const std::string postId = ServerText("SELECT PostID FROM g_trade_tradelist WHERE TradeID=12100");
  std::string picked, previewText, previewHeight;
  bool entry = false, shown = false;
  WhenActive(
      "WritePostIDWindow",
      [&](htmlayout::CCoolWindow* e) {
        WaitForData(e->hwnd(), e->root());
        WhenActive(
            "TradeExpressWindow",
            [&](htmlayout::CCoolWindow* w) {
              const win::HWND h = w->hwnd();
              WaitForData(h, w->root());
              std::filesystem::create_directories(Folder());
              qvdisplay::SaveWindowSnapshot(h, (Folder() / "TradeExpressWindow-cups.png").wstring());
              const element first = w->root().find_first(L"#panel > .panel");
              previewHeight = first ? InView(h, first, "e.getBoundingClientRect().height") : "";
              previewText = InView(h, w->root().find_first(L"#panel"), "e.innerText");
              picked = PickPrinter(h, w->root().find_first(L"#sel_printer_setting"), "QvPDF");
              ClickOn(h, w->root().find_first(L"#btn_print"));
              RunWhile([&] { return !win::IsWindow(h) || w->ModalResult != -1; }, 5000);
              if (win::IsWindow(h) && w->ModalResult == -1) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
            },
            &shown);
        ClickOn(e->hwnd(), e->root().find_first(L"#btn_save"));
      },
      &entry);
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(centre->root().find_first(L"#btn_print_express")));
  qvview::Pump();
  RunWhile([&] { return shown && !Active("TradeExpressWindow") && !Active("WritePostIDWindow"); });
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "said " << qv::WideToUtf8(b);
  ASSERT_TRUE(entry);
  ASSERT_TRUE(shown);
  EXPECT_GT(std::atof(previewHeight.c_str()), 50) << "the first waybill in the preview";
  EXPECT_NE(previewText.find("林一12100"), std::string::npos) << previewText;
  EXPECT_NE(previewText.find("浙江省杭州市\n西湖区\n文三路12100号"), std::string::npos) << previewText;
  EXPECT_EQ(picked, "QvPDF");
  std::vector<std::filesystem::path> pdfs = NewPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << server_->Log();
  const std::string text = PdfText(pdfs[0]);
  // receivers, phones, addresses and waybill numbers as stored, each in one piece
  for (const std::string& want :
       {std::string("林一12100"), std::string("139000012100"), std::string("浙江省杭州市 西湖区文三路12100号"), postId,
        std::string("王二12101"), std::string("139000012101"), std::string("浙江省杭州市 西湖区文三路12101号"),
        ServerText("SELECT PostID FROM g_trade_tradelist WHERE TradeID=12101")})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_GE(PdfFonts(pdfs[0]), 1) << "the queue's PDF keeps its fonts";
  // the waybill number is printed as its barcode too
  ASSERT_FALSE(postId.empty());
  const std::string codes = PdfBarcodes(pdfs[0]);
  EXPECT_NE(codes.find(postId), std::string::npos) << codes;
  EXPECT_NE(codes.find(ServerText("SELECT PostID FROM g_trade_tradelist WHERE TradeID=12101")), std::string::npos)
      << codes;
  EXPECT_EQ(ServerText("SELECT GROUP_CONCAT(bPrintExpress ORDER BY TradeID) FROM g_trade_tradelist "
                       "WHERE TradeID IN (12100, 12101)"),
            "1,1");
  RestoreOrders();
  CloseAll();
}

// 库存 > 入库单查询: a stock-in bill printed from its preview on the queue picked in
// the other-bills row (not the default) carries its number, goods and quantities.
TEST_F(CupsPrintingXvfb, AStockinBillFromItsSearchReachesTheQueueOfTheOtherBillsRow) {
  auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
  ASSERT_NE(main, nullptr);
  WaitForData(main->hwnd(), main->root());
  CBaseWindow* search = OpenTabWithData(main, L"#li_m_stockinsearch", "StockInSearchWindow");
  ASSERT_NE(search, nullptr);
  const int archived = server_->CompletedJobs("QvArchive");
  // Later demo files add today's documents above it: a page of 100 holds them all.
  ASSERT_TRUE(htmlayout::input::ChooseOption(search->root().find_first(L"#sel_page_size"), json::value(100)));
  htmlayout::input::Click(search->root().find_first(L"#btn_refresh"));
  qvview::Pump();
  WaitForData(search->hwnd(), search->root());
  const element row = search->root().find_first(L"#stockin_list > tr[rec_id='42004']");
  ASSERT_TRUE(row) << "the demo stock-in 42004 in the list";
  // the print's log line goes again: the demo document's log is read by other cases
  const std::string lastLog = ServerText("SELECT IFNULL(MAX(RecID), 0) FROM g_stockin_log");
  struct DropPrintLog {
    std::string after;
    ~DropPrintLog() { ExecuteSql("DELETE FROM g_stockin_log WHERE StockID=42004 AND RecID>" + after); }
  } dropPrintLog{lastLog};
  htmlayout::input::Click(row);
  qvview::Pump();
  std::string picked;
  bool dialog = false, preview = false;
  WhenActive(
      "StockinPrintWindow",
      [&](htmlayout::CCoolWindow* w) {
        WaitForData(w->hwnd(), w->root());
        WhenActive("select_printer", [&](htmlayout::CCoolWindow* p) { AnswerPrinterDialog(p, L"#other_printer", "QvArchive", &picked); },
                   &dialog);
        ClickOn(w->hwnd(), w->root().find_first(L"#btn_print"));
      },
      &preview);
  boxes_.boxes.clear();
  ASSERT_TRUE(htmlayout::input::Click(search->root().find_first(L"#btn_print")));
  qvview::Pump();
  RunWhile([&] { return dialog && !Active("select_printer") && !Active("StockinPrintWindow"); });
  for (const std::wstring& b : boxes_.boxes) ADD_FAILURE() << "said " << qv::WideToUtf8(b);
  EXPECT_TRUE(preview);
  EXPECT_TRUE(dialog);
  EXPECT_EQ(picked, "QvArchive");
  std::vector<std::filesystem::path> pdfs = NewPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << server_->Log();
  EXPECT_EQ(server_->CompletedJobs("QvArchive"), archived + 1) << "the job went to the queue picked";
  const std::string text = PdfText(pdfs[0]);
  EXPECT_NE(text.find("RK2026120342004"), std::string::npos) << text;
  const std::string goods = ServerText(
      "SELECT CONCAT(g.GoodsName, '|', CAST(CAST(d.GoodsCount AS SIGNED) AS CHAR)) FROM g_stock_stockindetail d "
      "JOIN g_goods_goodsspec s ON s.SpecID=d.SpecID JOIN g_goods_goodslist g ON g.GoodsID=s.GoodsID "
      "WHERE d.StockinID=42004 ORDER BY d.GoodsCount DESC LIMIT 1");
  const size_t bar = goods.find('|');
  ASSERT_NE(bar, std::string::npos) << goods;
  EXPECT_TRUE(QuantityAfter(text, goods.substr(0, bar), goods.substr(bar + 1))) << goods << "\n" << text;
  CloseAll();
}

}  // namespace
}  // namespace qvgallery
