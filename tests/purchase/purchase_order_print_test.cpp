// Purchase orders printed from their templates on the demo orders CG26851 (two lines,
// two notes) and CG26852: the preview's bills, the print at once on the PDF printer,
// the "打印采购单" log rows only for what the printer took, and the ways a print stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/win/printer.h"
#include "printing/purchase_order_print/purchase_order_print.h"
#include "support/print_fixture.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Fixture that puts a printer writing PDF files into a temporary folder in the place of the
// process's printer service. It also marks the end of the purchase log, so a test sees and deletes
// just the rows added after it began.
class PurchaseOrderPrint : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // With "0" a print goes to the default printer set below. The cancelled printer choice further
    // down turns this to "1" for its own case.
    Put("show_printer_dlg", "0");
    std::filesystem::create_directories(pdfDir_.path());
    service_ = std::make_unique<win::PdfFolderPrinterService>(pdfDir_.path().string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    p.dpi = 300;
    service_->AddPrinter(p);
    service_->SetDefault(L"PDF");
    // The call hands back the service that was active, which TearDown must install again.
    previous_ = win::SetPrinterService(service_.get());
    // IFNULL turns the NULL that MAX gives on an empty table into 0, so the mark can be pasted
    // into the later statements as it is.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_purchase_log").front();
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_purchase_log WHERE RecID>" + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey IN ('print_purchase_order_data-5', "
                          "'print_purchase_order_bshowcollect-3')");
    // The last case of NoLogRowWhenNothingWasPrinted leaves the refusal switched on.
    service_->SetFailStartDoc(false);
    // Done while service_ still exists: the member is destroyed with the fixture, after TearDown,
    // and by then no global pointer refers to it.
    win::SetPrinterService(previous_);
    PickerOnServer::TearDown();
  }
  // Replaces an existing value, so a loop may set the same key again for every case. The two local
  // copies outlive the statement that binds them.
  static void Put(const std::string& key, const std::string& value) {
    std::string k = key, v = value;
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  // Returns one text per row, oldest first, such as "26851:1:打印采购单" for order 26851 and operator
  // 1.
  std::vector<std::string> Logs() {
    return Column("SELECT CONCAT(OrderID, ':', OperatorID, ':', LogDetail) FROM g_purchase_log WHERE RecID>" +
                  lastLog_ + " ORDER BY RecID");
  }
  // Per bill of the preview: its SeqNO cells, whether its table has a sum row and no grid.
  struct Bill {
    std::wstring seq;
    bool sumRow = false, noGrid = false;
    std::wstring text;
  };
  // Reads the bills out of an open preview: each direct div child of the list is one. The texts
  // are copied, so the result can be checked after the window has closed. A preview without bills
  // gives an empty vector.
  static std::vector<Bill> Bills(htmlayout::CCoolWindow* w) {
    std::vector<Bill> out;
    for (const element& b : Find(w, L"#trade_list").select_all(L":root > div")) {
      Bill bill;
      // The header row and the sum row (class fixed) are skipped and the remaining numbers are
      // joined without a separator, so a bill of two lines gives "12".
      for (const element& c : b.select_all(L"tr:not(.header):not(.fixed) td[field=SeqNO]")) bill.seq += c.text();
      const element table = b.find_first(L"table");
      bill.sumRow = table && table.find_first(L"tr.fixed");
      bill.noGrid = table && table.has_attribute(L"no_grid");
      bill.text = b.text();
      out.push_back(bill);
    }
    return out;
  }

  // Declared before service_ and therefore destroyed after it, so the folder outlives the service
  // that writes there.
  TempDir pdfDir_;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  // Not owned; kept just to be put back.
  win::PrinterService* previous_ = nullptr;
  std::string lastLog_;
  StandInWindows standIns_;
};

TEST_F(PurchaseOrderPrint, AtOnceTwoOrdersGiveTwoPagesAndTwoLogRowsAfterThePrint) {
  // Turns the preview off, so the call below prints directly and returns without any window to
  // answer.
  Put("pruchase_stock_bprint_preview", "0");
  std::vector<int> ids{26851, 26852};
  ASSERT_TRUE(PrintPurchaseOrders(nullptr, 0, ids, nullptr));
  // Both orders travel in one job, one page each, and the job is named after the first order
  // alone.
  ASSERT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(service_->Jobs()[0].docName, L"采购单-CG26851");
  EXPECT_EQ(service_->Jobs()[0].settings.paperWidth, 2100);
  EXPECT_EQ(service_->Jobs()[0].settings.paperLength, 1400);
  const std::string pdf = service_->PathOf(service_->Jobs()[0].id);
  ASSERT_EQ(printtest::PdfPages(pdf), 2);
  const std::string first = printtest::PdfText(pdf, 1), second = printtest::PdfText(pdf, 2);
  for (const char* text : {"CG26851", "预警供货商甲", "预警水杯", "预警毛巾", "供货商已确认发货", "到货请先验外箱",
                           "壹佰陆拾贰元整", "admin"})
    EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
  EXPECT_NE(second.find("CG26852"), std::string::npos) << second;
  // The towel is on the first order's page, so finding it here would mean that lines had leaked
  // from one order into the next.
  EXPECT_EQ(second.find("预警毛巾"), std::string::npos) << second;
  // Logging goes by order, not by job: one job, two rows.
  EXPECT_EQ(Logs(), (std::vector<std::string>{"26851:1:打印采购单", "26852:1:打印采购单"}));
}

TEST_F(PurchaseOrderPrint, ThePreviewBuildsOneBillPerOrderFromTheNumberedTemplate) {
  struct Case {
    int n;
    bool sumRow, noGrid;
    const char* caption;  // a header caption the bill shows
  } cases[] = {{0, true, false, "采购数量"}, {3, false, true, "数量"}};
  // the sum row needs the switch at exactly 1
  ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('print_purchase_order_bshowcollect-3', '2')");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<int> ids{26851, 26852};
    std::vector<Bill> bills;
    // The handler has to be in place before PrintPurchaseOrders is called, because that call
    // blocks in the preview until the handler closes it.
    InModalLoop([&](htmlayout::CCoolWindow* w) {
      bills = Bills(w);
      EXPECT_TRUE(in::Click(Find(w, L".btn_cancel")));
      qvview::Pump();
    });
    // Leaving by the cancel button makes the call return false, and the checks after the loop show
    // that it neither printed nor logged.
    EXPECT_FALSE(PrintPurchaseOrders(nullptr, c.n, ids, nullptr));
    // Fatal, because bills[0] and bills[1] are read below.
    ASSERT_EQ(bills.size(), 2u);
    for (const Bill& b : bills) {
      EXPECT_EQ(b.sumRow, c.sumRow);
      EXPECT_EQ(b.noGrid, c.noGrid);
      EXPECT_NE(b.text.find(qv::Utf8ToWide(c.caption)), std::wstring::npos) << qv::WideToUtf8(b.text);
    }
    if (c.n == 0) {
      EXPECT_EQ(bills[0].seq, L"12");  // numbered anew in each bill
      EXPECT_EQ(bills[1].seq, L"1");
    }
  }
  EXPECT_TRUE(service_->Jobs().empty());
  EXPECT_TRUE(Logs().empty());
}

TEST_F(PurchaseOrderPrint, NoLogRowWhenNothingWasPrinted) {
  // Each row stops the print at a different step: choosing the printer, finding the template,
  // loading the orders, starting the job. The third row mixes an existing order with a missing one
  // and still expects no log row for the existing one.
  struct Case {
    const char* what;
    int n;
    std::vector<int> ids;
    bool printerDialog;
    bool jobRefused;
    const wchar_t* text;
  } cases[] = {
      {"printer choice cancelled", 0, {26851}, true, false, L"打印机设置错误"},
      {"no template", 5, {26851}, false, false, L"打印模板未设置"},
      {"an order that is gone", 0, {26851, 99999999}, false, false, L"信息加载失败，无法打印！"},
      {"the printer took no job", 0, {26851, 26852}, false, true, kPrintJobFailedText},
  };
  // Stands in for the printer choice and ends with 2 without having chosen a printer, which is the
  // cancelled choice of the first case.
  standIns_.Register("select_printer", 2);
  Put("pruchase_stock_bprint_preview", "0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both switches are written for every case, so none inherits the setting of the one before.
    Put("show_printer_dlg", c.printerDialog ? "1" : "0");
    service_->SetFailStartDoc(c.jobRefused);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.text);
    std::vector<int> ids = c.ids;
    EXPECT_FALSE(PrintPurchaseOrders(nullptr, c.n, ids, nullptr));
    EXPECT_TRUE(Logs().empty());
  }
  // A refused print may still leave a job in the list; what counts is that it was aborted or has
  // no page.
  for (const auto& job : service_->Jobs()) EXPECT_TRUE(job.aborted || job.pages == 0);
}

TEST_F(PurchaseOrderPrint, APreviewThatFailedToLoadRefusesToPrint) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"信息加载失败，无法打印！");
  // The same text is expected twice although print is clicked once: the failed load tells it too,
  // not just the click.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"信息加载失败，无法打印！");
  std::vector<int> ids{99999999};
  // Starts at 9 so that the expected 0 proves the handler ran and found no bill.
  std::size_t bills = 9;
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    bills = Bills(w).size();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
  });
  EXPECT_FALSE(PrintPurchaseOrders(nullptr, 0, ids, nullptr));
  EXPECT_EQ(bills, 0u);
  EXPECT_TRUE(service_->Jobs().empty());
  EXPECT_TRUE(Logs().empty());
}

TEST_F(PurchaseOrderPrint, PrintingFromThePreviewLogsAndCloses) {
  std::vector<int> ids{26852};
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
  });
  // The handler clicks nothing but print, so the call can return only if the preview closes
  // itself. The result is true here, against false after a cancel.
  EXPECT_TRUE(PrintPurchaseOrders(nullptr, 0, ids, nullptr));
  EXPECT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(Logs(), (std::vector<std::string>{"26852:1:打印采购单"}));
}

TEST_F(PurchaseOrderPrint, TheDesignerStoresTemplateAndSwitchUnderTheNumberedKeys) {
  // The template number is passed by address and becomes the "-7" at the end of both keys.
  int n = 7;
  const int result = Run("PurchaseOrderTemplateWindow", &n, [](htmlayout::CCoolWindow* w) {
    in::RightClick(Find(w, L"#panel [table]"));
    // Clicking the column in the table's menu takes it out: the stored rows then begin with null
    // in its place, followed by PicName.
    in::Click(Find(w, L"#tab_col_mnu li[col=SeqNO]"));
    in::Click(Find(w, L"#chk_bgoodslist_showcollect"));
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  });
  // The order by key fixes the positions: "bshowcollect" sorts before "data", so stored[0] is the
  // switch and stored[1] the template.
  const std::vector<std::string> stored = Column(
      "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey IN ('print_purchase_order_data-7', "
      "'print_purchase_order_bshowcollect-7') ORDER BY CfgKey");
  // Cleaned up here because TearDown does not cover number 7, and ahead of the fatal check below
  // so that a failure leaves no rows behind. The underscores are escaped since LIKE takes a bare
  // one for any character.
  ExecuteWithValues(s_, "DELETE FROM g_cfg_sys WHERE CfgKey LIKE 'print\\_purchase\\_order\\_%-7'");
  EXPECT_EQ(result, 1);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], "1");
  // rfind with position 0 can match at the start alone, so this is a test for the prefix.
  EXPECT_EQ(stored[1].rfind(R"({"width":"210","height":"297",)", 0), 0u) << stored[1];
  EXPECT_NE(stored[1].find(R"("rows":[null,{"field":"PicName")"), std::string::npos) << stored[1];
}

TEST_F(PurchaseOrderPrint, TheQueryWindowPrintsTheCheckedOrdersAndOpensTheChosenTemplate) {
  // Tells three outcomes apart: -1 if the designer was never opened, -2 if it came without a
  // number, otherwise the number it was given.
  int designed = -1;
  standIns_.Register("PurchaseOrderTemplateWindow", 2, [&](const StandInRun&, void* p) {
    designed = p ? *static_cast<int*>(p) : -2;
  });
  Run("PurchaseStockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(6)));
    Type(w, L"#search_item", L"CG2685");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
    // If this click printed, the single job asserted below would become two.
    in::Click(Find(w, L"#btn_print"));  // nothing checked: nothing happens
    qvview::Pump();
    Tick(Find(w, L"#purchase_order_list"), {26852, 26851});
    // Besides sending the print straight to the printer, this choice is remembered: the last check
    // reads it back from the local configuration as "0".
    SetCtrlBool(w, "#chk_print_preview", false);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
    // Chosen after the print, so it affects the designer and not the pages already made.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_template_order"), json::value(2)));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_design")));
    qvview::Pump();
  });
  ASSERT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(printtest::PdfPages(service_->PathOf(service_->Jobs()[0].id)), 2);
  // in list order, whatever order they were ticked in
  const std::vector<std::string> logs = Logs();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(designed, 2);
  std::string preview;
  // With an indicator a NULL value is reported instead of thrown; the text then stays empty and
  // the comparison fails normally.
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key='pruchase_stock_bprint_preview'", soci::into(preview, ind);
  EXPECT_EQ(preview, "0");
}

}  // namespace
}  // namespace qvtest
