// Stock bills on the private MariaDB with the demo data: two stock-ins printed at once
// into one two-page PDF with their log rows, and the stock-out and transfer bills
// through their own statements.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "platform/win/printer.h"
#include "services/field_transform/transforms.h"
#include "services/stock_bill/stock_bill.h"
#include "support/print_fixture.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {
namespace {

// Printing is redirected into PDF files in a temporary directory, and the tests judge each bill by
// three traces: the job list, the text of the pages and the log rows in the database. SetUp opens
// a local SQLite settings file, sets the print keys and installs its own printer service; TearDown
// deletes the log rows, then puts the former service back while service_ is still alive. A test
// passes document ids to a print function, and Pdf(i) turns the i-th job into the path of its
// file. The documents themselves come from the demo data and are not changed.
class StockBillPrintOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    FieldTransform::RegisterTransforms();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    for (const char* key : {"stock_stockin_bprint_preview", "stock_stockout_bprint_preview",
                            "stock_stocktransfer_bprint_preview", "show_printer_dlg"}) {
      // soci::use binds by reference, so key and value need named strings that live until the
      // statement has run. The value 0 keeps preview and printer dialog out of a test that scripts
      // no answer for them.
      std::string k = key, v = "0";
      LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k),
          soci::use(v);
    }
    std::filesystem::create_directories(dir_.path() / "pdf");
    service_ = std::make_unique<win::PdfFolderPrinterService>((dir_.path() / "pdf").string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    p.dpi = 300;
    service_->AddPrinter(p);
    service_->SetDefault(L"PDF");
    // The service is handed over as a raw pointer and stays owned by the fixture, so the former
    // one is remembered here and must be back in place before service_ is destroyed.
    previous_ = win::SetPrinterService(service_.get());
  }
  void TearDown() override {
    // The database is shared by the area's cases: leave it as the demo data has it.
    ExecuteWithValues(s_, "delete from g_stockin_log where StockID in (45001, 45002)");
    ExecuteWithValues(s_, "delete from g_stockout_log where StockID=45001");
    ExecuteWithValues(s_, "delete from g_stock_transferlog where TransferID=45001");
    win::SetPrinterService(previous_);
    CloseLocalConfigDb();
    FreeResourceLoaders();
    AdminOnServer::TearDown();
  }
  // The index follows the order in which jobs were started; at() throws for a job that does not
  // exist.
  std::string Pdf(int i) const { return service_->PathOf(service_->Jobs().at(i).id); }

  TempDir dir_;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
};

TEST_F(StockBillPrintOnServer, TwoStockinsPrintTwoPagesAndWriteTwoLogRows) {
  // The ids are given in descending order on purpose: page 1 must then be 45002 and page 2 45001,
  // which a result sorted by id would fail.
  std::vector<int> ids{45002, 45001};
  ASSERT_TRUE(PrintStockins(nullptr, ids, htmlayout::dom::element()));
  ASSERT_EQ(service_->Jobs().size(), 1u);
  // The job bears the number of the first id passed, although it holds both bills.
  EXPECT_EQ(service_->Jobs()[0].docName, L"入库单-RK-45002");
  ASSERT_EQ(printtest::PdfPages(Pdf(0)), 2);
  const std::string first = printtest::PdfText(Pdf(0), 1), second = printtest::PdfText(Pdf(0), 2);
  EXPECT_NE(first.find("RK-45002"), std::string::npos) << first;
  EXPECT_NE(second.find("RK-45001"), std::string::npos) << second;
  EXPECT_NE(second.find("125"), std::string::npos) << second;  // 10 x 12.5
  EXPECT_NE(second.find("合计"), std::string::npos) << second;
  // RecID gives the order of writing, so the log has to follow the print order too: 45002 first.
  // The 1 in the middle is the logged-in operator.
  EXPECT_EQ(Column("select concat(StockID, ':', OperatorID, ':', Content) from g_stockin_log "
                   "where StockID in (45001, 45002) order by RecID"),
            (std::vector<std::string>{"45002:1:打印入库单", "45001:1:打印入库单"}));
}

TEST_F(StockBillPrintOnServer, StockoutAndTransferBillsReadTheirDocuments) {
  std::vector<int> out{45001}, transfer{45001};
  ASSERT_TRUE(PrintStockouts(nullptr, out, htmlayout::dom::element()));
  ASSERT_TRUE(PrintStockTransfers(nullptr, transfer, htmlayout::dom::element()));
  // Two calls make two jobs, in contrast to the two ids of one call above, which share a job.
  ASSERT_EQ(service_->Jobs().size(), 2u);
  EXPECT_EQ(service_->Jobs()[0].docName, L"出库单-CK-45001");
  EXPECT_EQ(service_->Jobs()[1].docName, L"调拨单-DB-45001");
  const std::string outText = printtest::PdfText(Pdf(0), 1), transferText = printtest::PdfText(Pdf(1), 1);
  // These remarks stand in the demo documents, so finding them shows that the bill was filled from
  // its own rows and not just printed as an empty form.
  EXPECT_NE(outText.find("外包装破损"), std::string::npos) << outText;
  EXPECT_NE(transferText.find("分仓备货"), std::string::npos) << transferText;
  EXPECT_EQ(Column("select Content from g_stockout_log where StockID=45001"),
            (std::vector<std::string>{"打印出库单"}));
  EXPECT_EQ(Column("select Content from g_stock_transferlog where TransferID=45001"),
            (std::vector<std::string>{"打印调拨单"}));
}

}  // namespace
}  // namespace qvtest
