// Document prints on the private MariaDB with the demo data: two arrival orders
// printed at once with their log rows, and the 25-component pack over three sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "platform/win/printer.h"
#include "printing/goodsfit_print/goodsfit_print.h"
#include "printing/purchase_aorder_print/purchase_aorder_print.h"
#include "services/field_transform/transforms.h"
#include "support/print_fixture.h"
#include "tests/server/admin_session_fixture.h"

namespace qvtest {
namespace {

// Sends documents through the two print routines with a print service that writes its jobs as PDF
// files in a temporary folder, then reads text and page counts back from them. SetUp makes that
// service the current one and opens a local config file in the same folder; TearDown removes the
// log rows and undoes both. The cases turn a job's position into its file path through Pdf.
class DocumentPrintOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    FieldTransform::RegisterTransforms();
    ResetGoodsFitPictureSizeForTest();
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    for (const char* key :
         {"pruchase_stock_aorder_bprint_preview", "goods_fit_print_Preview", "show_printer_dlg"}) {
      std::string k = key, v = "0";
      // SOCI runs the statement at the end of this full expression, while k and v are still alive;
      // the replace form also covers a key that already has a row.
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
    previous_ = win::SetPrinterService(service_.get());
  }
  void TearDown() override {
    // The database is shared by the area's cases: leave it as the demo data has it.
    ExecuteWithValues(s_, "delete from g_purchase_arrivallog where AOrderID in (6501, 6502)");
    // The earlier service goes back while service_ still exists; service_ is destroyed with the
    // fixture, after TearDown, and must not stay registered then.
    win::SetPrinterService(previous_);
    CloseLocalConfigDb();
    FreeResourceLoaders();
    AdminOnServer::TearDown();
  }
  std::string Pdf(int i) const { return service_->PathOf(service_->Jobs().at(i).id); }

  TempDir dir_;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
};

TEST_F(DocumentPrintOnServer, ArrivalOrdersPrintAndLeaveTheirLog) {
  // The higher id comes first on purpose: the job name takes DH-6502 and the log rows follow as
  // 6502, 6501, so sorting the ids would fail the case.
  std::vector<int> ids{6502, 6501};
  ASSERT_TRUE(PrintPurchaseAOrder(nullptr, ids, htmlayout::dom::element()));
  ASSERT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(service_->Jobs()[0].docName, L"采购到货单-DH-6502");
  const std::string text = printtest::Shell("pdftotext " + printtest::Quote(Pdf(0)) + " -");
  EXPECT_NE(text.find("DH-6502"), std::string::npos) << text;
  EXPECT_NE(text.find("DH-6501"), std::string::npos);
  EXPECT_EQ(PurchaseAOrderPictureSize(), L"30");
  EXPECT_EQ(Column("select concat(AOrderID, ':', OperatorID, ':', LogDetail) from g_purchase_arrivallog "
                   "where AOrderID in (6501, 6502) order by RecID"),
            (std::vector<std::string>{"6502:1:打印采购到货单", "6501:1:打印采购到货单"}));
}

TEST_F(DocumentPrintOnServer, TheLargePackPrintsThreeSheets) {
  std::vector<int> ids{6511};
  ASSERT_TRUE(PrintGoodsFitDetail(ids, nullptr));
  ASSERT_EQ(service_->Jobs().size(), 1u);
  EXPECT_EQ(printtest::PdfPages(Pdf(0)), 3);
  // Only the text of page 3 is searched, so a match on an earlier sheet does not count.
  const std::string last = printtest::PdfText(Pdf(0), 3);
  EXPECT_NE(last.find("25"), std::string::npos) << last;
  EXPECT_NE(last.find("二十五件大礼包"), std::string::npos);
}

}  // namespace
}  // namespace qvtest
