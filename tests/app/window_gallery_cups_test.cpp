// Printing to a real CUPS queue from the desks, on the gallery's screen: the process's
// own cupsd with CUPS-PDF queues (support/cups_server.h) reached by the program's own
// printer service, the queue chosen with the keyboard in the view, the buttons pressed
// with the pointer, and the PDFs the queue wrote read back.
#include "window_gallery_fixture.h"

#include "support/cups_server.h"

namespace qvgallery {
namespace {

class CupsPrintingXvfb : public WindowGallery {
 protected:
  static void SetUpTestSuite() {
    WindowGallery::SetUpTestSuite();
    if (!std::getenv("QV_XVFB_TEST")) return;
    server_ = std::make_unique<qvtest::CupsServer>("QvPDF");
    // a second queue, so that a choice is a choice (names list in order: QvArchive first)
    if (server_->ok()) server_->AddQueue("QvArchive");
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    WindowGallery::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(server_ && server_->ok()) << (server_ ? server_->why() : "no server");
    ASSERT_TRUE(RegisterCoolPanelClass());
    pdfsBefore_ = server_->Pdfs().size();
  }

  // The PDFs this case's print wrote, once complete.
  std::vector<std::filesystem::path> NewPdfs(size_t count) {
    std::vector<std::filesystem::path> all = server_->WaitForPdfs(pdfsBefore_ + count);
    return std::vector<std::filesystem::path>(all.begin() + std::min(all.size(), pdfsBefore_), all.end());
  }

  static htmlayout::CCoolWindow* Active(const char* name) {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    return w && GetWindowRegistryName(w) == name ? w : nullptr;
  }

  // Runs `act` on the window once it is the active one, from whatever loop runs then
  // (a modal one's included); true when it ran.
  static bool WhenActive(const char* name, std::function<void(htmlayout::CCoolWindow*)> act, bool* ran) {
    // the pending timer holds the poll, the poll itself only a weak reference to it
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [name, act, ran, self = std::weak_ptr<std::function<void(int)>>(poll)](int tries) {
      if (htmlayout::CCoolWindow* w = Active(name)) {
        *ran = true;
        act(w);
        return;
      }
      if (auto again = self.lock(); again && tries > 0) SetTimeout(50, [again, tries] { (*again)(tries - 1); });
    };
    SetTimeout(50, [poll] { (*poll)(600); });
    return true;
  }

  static bool ClickOn(win::HWND h, const element& e) {
    const win::RECT r = ScreenRectOf(h, e);
    if (r.right <= r.left) return false;
    return Xdo({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2),
                "click", "1"});
  }

  // Picks the printer in the drop-down as a user does with the keyboard: the drop-down
  // has the focus, the arrow keys walk to the printer. The view's choice afterwards.
  static std::string PickPrinter(win::HWND h, const element& select, const std::string& name) {
    const std::string options = InView(h, select, "Array.from(e.options).map(o => o.text).join('\\n')");
    std::vector<std::string> names;
    for (size_t at = 0; at <= options.size();) {
      size_t end = options.find('\n', at);
      if (end == std::string::npos) end = options.size();
      names.push_back(options.substr(at, end - at));
      at = end + 1;
    }
    const auto target = std::find(names.begin(), names.end(), name);
    if (target == names.end()) return "(not listed: " + options + ")";
    const int current = std::atoi(InView(h, select, "e.selectedIndex").c_str());
    // from no choice the first Down takes the first printer
    const int steps = static_cast<int>(target - names.begin()) - current;
    InView(h, select, "(e.scrollIntoView({block: 'nearest'}), e.focus(), document.activeElement === e)");
    std::vector<std::string> keys{"key", "--delay", "80"};
    for (int i = 0; i < std::abs(steps); ++i) keys.push_back(steps > 0 ? "Down" : "Up");
    if (keys.size() > 3) Xdo(keys);
    std::string shown;
    qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          qvview::Pump();
          shown = InView(h, select, "e.value");
          return shown == name;
        },
        5000);
    qvdisplay::RunUntil([] { return false; }, 200);  // the view's report reaches the engine
    DrainGuiTasks();
    return shown;
  }

  // The barcodes on the PDF's pages, read from a picture of them ("CODE-128:QVD...").
  static std::string PdfBarcodes(const std::filesystem::path& pdf) {
    qvtest::TempDir pictures;
    printtest::Shell("pdftoppm -r 200 -png " + printtest::Quote(pdf.string()) + " " +
                     printtest::Quote((pictures / "page").string()));
    std::string codes;
    for (const auto& e : std::filesystem::directory_iterator(pictures.path()))
      codes += printtest::Shell("zbarimg -q " + printtest::Quote(e.path().string()));
    return codes;
  }

  static std::string LocalText(const std::string& key) {
    std::string v;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key=?", soci::use(key), soci::into(v, ind);
    return ind == soci::i_ok ? v : std::string();
  }

  // The PDF's text without white space: the queue's PDF sets the digits of a number
  // apart.
  static std::string PdfText(const std::filesystem::path& pdf) {
    std::string text = printtest::Shell("pdftotext -raw " + printtest::Quote(pdf.string()) + " -");
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    return text;
  }

  // The goods' line shows the quantity after the name (within the line's few cells).
  static bool QuantityAfter(const std::string& text, const std::string& goods, const std::string& count) {
    const size_t at = text.find(goods);
    if (at == std::string::npos) return false;
    const size_t q = text.find(count, at + goods.size());
    return q != std::string::npos && q - at < goods.size() + 60;
  }

  // Two demo orders of the demo courier ticked in the print centre (12000 and 12001 with
  // goods, or 12100 and 12101 with waybill numbers); their marks are put back by
  // RestoreOrders.
  CBaseWindow* PrintCentreWithTwoOrders(CMainWindow** mainOut, int first = 12100) {
    const std::string a = std::to_string(first), b = std::to_string(first + 1);
    ids_ = a + ", " + b;
    ExecuteSql("DROP TABLE IF EXISTS qv_cups_marks_backup");
    ExecuteSql("CREATE TABLE qv_cups_marks_backup AS SELECT * FROM g_trade_tradelist WHERE TradeID IN (" + ids_ + ")");
    lastLog_ = ServerText("SELECT CAST(IFNULL(MAX(RecID), 0) AS CHAR) FROM g_trade_log");
    auto* main = dynamic_cast<CMainWindow*>(OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr));
    if (!main) return nullptr;
    *mainOut = main;
    WaitForData(main->hwnd(), main->root());
    CBaseWindow* centre = OpenOrderMenuTab(main, L"#li_trade #li_m_tradeprint", "TradePrintWindow");
    if (!centre) return nullptr;
    WaitForData(centre->hwnd(), centre->root());
    htmlayout::input::ChooseOption(centre->root().find_first(L"#sel_search_type"), json::value(4));
    const element keyword = centre->root().find_first(L"#t_search_keyword");
    keyword.set_focus();
    htmlayout::input::TypeText(keyword, first == 12100 ? L"文三路1210" : L"文三路1200");
    htmlayout::input::Click(centre->root().find_first(L"#btn_search"));
    qvview::Pump();
    WaitForData(centre->hwnd(), centre->root());
    for (const std::string& id : {a, b}) {
      const element row = centre->root().find_first(L"#trade_list > tr[rec_id='" + qv::Utf8ToWide(id) + L"']");
      if (!row) return nullptr;
      htmlayout::input::Click(row, id == b ? htmlayout::CONTROL_KEY_PRESSED : 0);
      qvview::Pump();
    }
    return centre;
  }

  void RestoreOrders() {
    ExecuteSql("DELETE FROM g_trade_tradelist WHERE TradeID IN (" + ids_ + ")");
    ExecuteSql("INSERT INTO g_trade_tradelist SELECT * FROM qv_cups_marks_backup");
    ExecuteSql("DROP TABLE qv_cups_marks_backup");
    if (!lastLog_.empty()) ExecuteSql("DELETE FROM g_trade_log WHERE RecID>" + lastLog_);
  }

  // Waits while modal windows come and go, until `done`.
  static void RunWhile(const std::function<bool()>& done, int ms = kWait) {
    qvdisplay::RunUntil(
        [&] {
          DrainGuiTasks();
          qvview::Pump();
          return done();
        },
        ms);
  }

  // 保存 pressed with the pointer; a dialog still open a while later is photographed and
  // closed, so that the case fails instead of waiting for ever. (The modal loop ends once
  // the task that clicked returns.)
  static void SaveWith(htmlayout::CCoolWindow* p) {
    const win::HWND h = p->hwnd();
    ClickOn(h, p->root().find_first(L"#btn_save"));
    SetTimeout(10000, [h] {
      if (!win::IsWindow(h)) return;
      ADD_FAILURE() << "保存 left the printer dialog open";
      qvdisplay::SaveWindowSnapshot(h, (Folder() / "select_printer-not-saved.png").wstring());
      win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }

  // The printer dialog a print opens: the printer picked in the row of `select`, then
  // 保存 pressed with the pointer.
  static void AnswerPrinterDialog(htmlayout::CCoolWindow* p, const wchar_t* select, const std::string& queue,
                                  std::string* picked) {
    WaitForData(p->hwnd(), p->root());
    *picked = PickPrinter(p->hwnd(), p->root().find_first(select), queue);
    SaveWith(p);
  }

  static inline std::unique_ptr<qvtest::CupsServer> server_;
  size_t pdfsBefore_ = 0;
  std::string lastLog_, ids_;
};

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
// picked there (not the default) takes the job, and the delivery notes carry the orders.
TEST_F(CupsPrintingXvfb, ADeliveryNoteFromThePrintCentreReachesTheQueuePickedInItsDialog) {
  CMainWindow* main = nullptr;
  CBaseWindow* centre = PrintCentreWithTwoOrders(&main, 12000);
  ASSERT_NE(centre, nullptr);
  const int archived = server_->CompletedJobs("QvArchive");
  ExecuteSql("UPDATE g_trade_tradelist SET bPrintSndBill=0 WHERE TradeID IN (12000, 12001)");
  std::string picked;
  bool dialog = false, preview = false;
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
  for (const char* want : {"林一12000", "浙江省杭州市西湖区文三路12000号", "王二12001", "浙江省杭州市西湖区文三路12001号"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  const std::string goods = ServerText(
      "SELECT CONCAT(g.GoodsName, '|', CAST(CAST(o.SellCount AS SIGNED) AS CHAR)) FROM g_trade_goodslist o "
      "JOIN g_goods_goodslist g ON g.GoodsID=o.GoodsID WHERE o.TradeID=12000 ORDER BY o.SellCount DESC LIMIT 1");
  const size_t bar = goods.find('|');
  ASSERT_NE(bar, std::string::npos) << goods;
  EXPECT_TRUE(QuantityAfter(text, goods.substr(0, bar), goods.substr(bar + 1))) << goods << "\n" << text;
  RestoreOrders();
  CloseAll();
}

// 打印物流单 in the print centre: the waybill preview shows the orders, the queue is
// picked in its drop-down in the view, and the waybills carry receiver, address and
// waybill number.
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
  EXPECT_NE(previewText.find("浙江省杭州市西湖区文三路12100号"), std::string::npos) << previewText;
  EXPECT_EQ(picked, "QvPDF");
  std::vector<std::filesystem::path> pdfs = NewPdfs(1);
  ASSERT_EQ(pdfs.size(), 1u) << server_->Log();
  const std::string text = PdfText(pdfs[0]);
  for (const char* want : {"林一12100", "浙江省杭州市西湖区文三路12100号", "王二12101", "浙江省杭州市西湖区文三路12101号"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  // the waybill number is printed as its barcode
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
