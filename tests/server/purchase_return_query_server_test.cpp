// The purchase-return query end to end on the developer's server: a demo sending and a
// demo settlement undone from the window opened by name, then two returns' bills printed
// through the preview to the PDF-folder printer and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "platform/win/printer.h"
#include "purchase/purchase_order_fixture.h"
#include "support/print_fixture.h"
#include "support/test_paths.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Undoes a sent and a settled return from the query window, prints two returns as PDF and checks
// both the rows and the text on the pages. The demo returns are changed in place, so SetUp notes
// the stock figure and the highest log ids, and TearDown writes the known values back and deletes
// the log rows above those ids. SetUp also installs a printer service that writes files into a
// temporary folder, and TearDown takes it out again before the fixture destroys it.
class PurchaseReturnQueryServer : public PurchaseOrderOnServer {
 protected:
  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    stock_ = One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=27101");
    // IFNULL turns an empty table into 0, so the text can always go into the "RecID>" conditions.
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_purchasereturn_log");
    lastOutLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_stockout_log");
    AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
    std::string k = "show_printer_dlg", v = "0";
    // An existing row for the key is overwritten, so the setting holds whatever the local
    // configuration had before.
    LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
    std::filesystem::create_directories(dir_.path() / "pdf");
    service_ = std::make_unique<win::PdfFolderPrinterService>((dir_.path() / "pdf").string());
    win::FakePrinterService::Printer p;
    p.name = L"PDF";
    p.dpi = 300;
    service_->AddPrinter(p);
    service_->SetDefault(L"PDF");
    // The call hands back the service in use until now, which TearDown has to reinstall: the one
    // set here dies with the fixture.
    previous_ = win::SetPrinterService(service_.get());
  }
  void TearDown() override {
    win::SetPrinterService(previous_);
    FreeResourceLoaders();
    // The demo sending and settlement as they were loaded.
    Exec("UPDATE g_purchase_return SET bSnd=1, SndDate='2026-12-17 10:00:00', CurStatus=0 WHERE OrderID=27402");
    // ChargeDate is written as a fixed value, so the row ends up the same after each run.
    Exec("UPDATE g_purchase_return SET bCharge=1, ChargeDate='2026-12-18 10:00:00', CurStatus=0 WHERE OrderID=27406");
    Exec("UPDATE g_stock_stockout SET Status=1, bWriteOff=0, WriteOffType=0 WHERE StockoutID=27401");
    Exec("UPDATE g_money_postagecharge SET CurStatus=0, Summary='采购退货运费' WHERE ChargeID=27401");
    Exec("UPDATE g_money_due SET CurStatus=0, Summary='采购退货结算' WHERE DueID=27401");
    // The stock noted in SetUp is written as it was, whatever the undone sending did to it.
    Exec("UPDATE g_stock_spec SET Stock=" + stock_ + " WHERE WarehouseID=1 AND SpecID=27101");
    Exec("DELETE FROM g_purchasereturn_log WHERE RecID>" + lastLog_);
    Exec("DELETE FROM g_stockout_log WHERE RecID>" + lastOutLog_);
    // The base goes last because the statements above still need the connection it set up.
    PurchaseOrderOnServer::TearDown();
  }
  static void Undo(htmlayout::CCoolWindow* w, int id, const wchar_t* item) {
    // The row must exist before it is clicked. ASSERT_TRUE leaves this helper only, so the test
    // itself runs on after a failure here.
    const element row = Row(Find(w, L"#purchase_order_list"), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::Click(row));
    Menu(w, row, item);
  }

  // Kept as text because they are pasted straight into SQL.
  std::string stock_, lastLog_, lastOutLog_;
  // Declared before the service, so it is destroyed after it and the folder outlives its user.
  TempDir dir_;
  std::unique_ptr<win::PdfFolderPrinterService> service_;
  win::PrinterService* previous_ = nullptr;
};

TEST_F(PurchaseReturnQueryServer, UndoesASendingAndASettlementAndPrintsTwoBills) {
  Run("PurchaseReturnStockWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Undo(w, 27402, L"#mnu_cancel_send");
    Undo(w, 27406, L"#mnu_cancel_balance");
    Tick(Find(w, L"#purchase_order_list"), {27401, 27402});
    // The steps for the preview are set up before the click that opens it.
    InActiveDialog("PrintReturnBillWindow", [](htmlayout::CCoolWindow* preview) {
      EXPECT_TRUE(in::Click(Find(preview, L"#btn_print")));
      qvview::Pump();
    });
    EXPECT_TRUE(in::Click(Find(w, L"#btn_print")));
    qvview::Pump();
  });
  EXPECT_EQ(One("SELECT CONCAT(CurStatus,'|',bSnd,'|',bCharge) FROM g_purchase_return WHERE OrderID=27402"), "0|0|0");
  // The stock-out is written off, not deleted: its row is still there with status -1.
  EXPECT_EQ(One("SELECT CONCAT(Status,'|',bWriteOff) FROM g_stock_stockout WHERE StockoutID=27401"), "-1|1");
  EXPECT_EQ(One("SELECT CONCAT(CurStatus) FROM g_money_postagecharge WHERE ChargeID=27401"), "2");
  EXPECT_EQ(One("SELECT CONCAT(CurStatus,'|',bSnd,'|',bCharge) FROM g_purchase_return WHERE OrderID=27406"), "0|0|0");
  EXPECT_EQ(One("SELECT CONCAT(CurStatus) FROM g_money_due WHERE DueID=27401"), "3");
  // Rows above the noted id belong to this test, and ordering by RecID also proves that the
  // sending was undone first.
  EXPECT_EQ(Column("SELECT CONCAT(OrderID, ':', LogDetail) FROM g_purchasereturn_log WHERE RecID>" + lastLog_ +
                   " ORDER BY RecID"),
            (std::vector<std::string>{"27402:撤销发货", "27406:撤销结算"}));

  // Both ticked returns go out as one job. The assertion guards the index on the next line.
  ASSERT_EQ(service_->Jobs().size(), 1u);
  const std::string pdf = service_->PathOf(service_->Jobs()[0].id);
  // The demo template prints the provider and the goods lines: one bill a page.
  ASSERT_EQ(printtest::PdfPages(pdf), 2);
  // The expected names are read from the database, so the check holds when the demo names change.
  const std::string provider = One("SELECT ProviderName FROM g_cfg_providerlist WHERE ProviderID=27101");
  const std::string goods = One("SELECT g.GoodsName FROM g_goods_goodsspec gs JOIN g_goods_goodslist g ON "
                                "g.GoodsID=gs.GoodsID WHERE gs.SpecID=27101");
  for (int page = 1; page <= 2; ++page) {
    const std::string text = printtest::PdfText(pdf, page);
    EXPECT_NE(text.find("采购退货单"), std::string::npos) << page << ": " << text;
    EXPECT_NE(text.find(provider), std::string::npos) << page << ": " << text;
    EXPECT_NE(text.find(goods), std::string::npos) << page << ": " << text;
  }
}

}  // namespace
}  // namespace qvtest
