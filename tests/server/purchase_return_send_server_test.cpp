// The purchase-return send list end to end on the developer's server: a demo return
// sent from the list, settled through the settlement dialog and two demo returns merged
// through the list's context menu, each read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/loaders/res_loader.h"
#include "db/localconfig/local_config.h"
#include "platform/win/printer.h"
#include "purchase/purchase_return_send_fixture.h"
#include "services/bill_printer/return_bill_print.h"
#include "support/test_paths.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using PurchaseReturnSendServer = PurchaseReturnSendOnServer;

TEST_F(PurchaseReturnSendServer, ADemoReturnIsSentSettledAndTwoAreMergedFromTheList) {
  const std::string towels = One("SELECT Stock FROM g_stock_spec WHERE RecID=27101");
  OpenSend([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"发货成功");
    ChooseOnly(w, 27701);
    Press(w, L"#btn_send_goods");
    InActiveDialog("PurchaseReturnChargeWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_EQ(GetCtrlText(d, "#edt_moneytotal", L""), L"22.5000");
      Type(d, L"#edt_chargemoney", L"22.5");
      Press(d, L"#btn_save");
    });
    ChooseOnly(w, 27701);
    Press(w, L"#btn_balance");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"合并成功！");
    ChooseOnly(w, 27706);
    Tick(Returns(w), {27707});
    Menu(w, Row(Returns(w), 27706), L"#mnu_merge");
  });
  // Sent: the stock-out of type 4 with its lines, checked at once, the freight bill, the log.
  EXPECT_EQ(Stockouts(27701), "4|1|27101x2.0000,27102x1.0000");
  EXPECT_EQ(One("SELECT Stock FROM g_stock_spec WHERE RecID=27101"), std::to_string(std::stoi(towels) - 2));
  EXPECT_EQ(Freight(27701), "1|SF27701|8.0000");
  // Settled after sending: the provider's due and the return completed.
  EXPECT_EQ(State(27701), "2|0|1|1");
  EXPECT_EQ(One("SELECT CONCAT(CustomerID,'|',MoneyTotal) FROM g_money_due WHERE OperationType=4 AND "
                "OperationID=27701"),
            "27101|-22.5000");
  EXPECT_EQ(One("SELECT CONCAT(ChargeOperatorID,'|',ChargeMoney) FROM g_purchase_return WHERE OrderID=27701"),
            "1|22.5000");
  EXPECT_EQ(Logs(27701), "发货确认,结算");
  // Merged: one line of 5, the other return gone.
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SpecID,'x',GoodsCount)) FROM g_purchase_returndetail WHERE OrderID=27706"),
            "27101x5.0000");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_return WHERE OrderID=27707"), "0");
  EXPECT_EQ(Logs(27706), "退货单合并");
}

// The bills go to the PDF printer at once and their log lines' COMMIT reply is lost:
// the lines are read back and kept once for each bill, and nothing more is said.
TEST_F(PurchaseReturnSendServer, ThePrintLogWhoseCommitReplyIsLostIsKeptOnce) {
  AddResourceLoader(new htmlayout::CZipResLoader(L"SKIN"));
  LocalConfigSession() << "insert or replace into config(key, value) values('show_printer_dlg', '0')";
  std::string key = kReturnBillPreviewKey;
  LocalConfigSession() << "insert or replace into config(key, value) values(?, '0')", soci::use(key);
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "pdf");
  win::PdfFolderPrinterService service((dir.path() / "pdf").string());
  win::FakePrinterService::Printer printer;
  printer.name = L"PDF";
  printer.dpi = 300;
  service.AddPrinter(printer);
  service.SetDefault(L"PDF");
  win::PrinterService* previous = win::SetPrinterService(&service);
  {
    LostCommitSession lost(&s_, true);
    OpenSend([&](htmlayout::CCoolWindow* w) {
      ChooseOnly(w, 27701);
      lost.Arm();
      Press(w, L"#btn_print_sendbill");
      EXPECT_TRUE(lost.Dropped());
    });
  }
  win::SetPrinterService(previous);
  EXPECT_EQ(service.Jobs().size(), 1u);
  EXPECT_EQ(Logs(27701), "打印退货单");
}

}  // namespace
}  // namespace qvtest
