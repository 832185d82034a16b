// The sales receipt reprinted by TradeID on the private MariaDB with the demo data
// and its receipt template: a completed order printed at once on the PDF-folder
// printer, read back, with its log line.
#include <gtest/gtest.h>
#include <soci/soci.h>

#include <filesystem>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/win/printer.h"
#include "printing/sales_bill/sales_bill.h"
#include "support/print_fixture.h"

namespace qvtest {
namespace {

// The fixture prints receipts into a folder of PDF files and switches off the preview and the
// printer dialog, so PrintSalesBill runs through without a window to answer. The test stores its
// order in tradeId_, which tells TearDown what to clean.
class SalesBillOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(pdfs_.path());
    printers_ = std::make_unique<win::PdfFolderPrinterService>(pdfs_.path().string());
    printers_->AddPrinter({L"PDF"});
    printers_->SetDefault(L"PDF");
    previous_ = win::SetPrinterService(printers_.get());
    for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{{"trade_bSalesBillPreview", "0"},
                                                                         {"show_printer_dlg", "0"}})
      LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
  }
  void TearDown() override {
    win::SetPrinterService(previous_);
    // Zero means the test never chose an order. Removing the order's receipt lines lets the next
    // run count exactly one again.
    if (tradeId_)
      ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE TradeID=" + std::to_string(tradeId_) +
                                " AND LogDetail='打印小票'");
    PickerOnServer::TearDown();
  }

  TempDir pdfs_;
  std::unique_ptr<win::PdfFolderPrinterService> printers_;
  win::PrinterService* previous_ = nullptr;
  int tradeId_ = 0;
};

TEST_F(SalesBillOnServer, ACompletedOrdersReceiptIsPrintedAgain) {
  // The lowest completed order that has a goods line is taken; without the EXISTS the goods query
  // below could come back empty and at(0) would throw.
  const std::vector<int> done =
      IntColumn("SELECT tt.TradeID FROM g_trade_tradelist tt WHERE tt.TradeStatus=11 AND EXISTS (SELECT 1 FROM "
                "g_trade_goodslist tg WHERE tg.TradeID=tt.TradeID) ORDER BY tt.TradeID LIMIT 1");
  ASSERT_EQ(done.size(), 1u);
  tradeId_ = done[0];
  const std::string tradeNo =
      Column("SELECT TradeNO FROM g_trade_tradelist WHERE TradeID=:id", {tradeId_}).at(0);
  const std::string goods =
      Column("SELECT TradeGoodsName FROM g_trade_goodslist WHERE TradeID=:id ORDER BY RecID LIMIT 1", {tradeId_}).at(0);
  // The call takes a pointer, so it gets a copy and tradeId_ stays as it is for the cleanup.
  int id = tradeId_;
  ASSERT_TRUE(PrintSalesBill(&id, nullptr));
  ASSERT_EQ(printers_->Jobs().size(), 1u);
  EXPECT_EQ(printers_->Jobs()[0].settings.paperWidth, 800);  // the demo template's 80 mm
  // The closing "-" makes pdftotext write to standard output, where the text can be searched for
  // the order number, the goods and the total line.
  const std::string text = printtest::Shell("pdftotext " + printtest::Quote(printers_->PathOf(1)) + " -");
  EXPECT_NE(text.find(tradeNo), std::string::npos) << text;
  EXPECT_NE(text.find(goods), std::string::npos) << text;
  EXPECT_NE(text.find("应收合计"), std::string::npos) << text;
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE TradeID=:id AND LogDetail='打印小票'", {tradeId_}).at(0),
            "1");
}

}  // namespace
}  // namespace qvtest
