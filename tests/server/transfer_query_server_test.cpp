// A supervisor's round on the private MariaDB with the transfer demo: a pending order
// approved, a taken-out order's stock-out written off, and a partly received order
// stopped, each read back from the database.
#include <gtest/gtest.h>

#include "stock/transfer_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using TransferQueryServer = TransferQueryOnServer;

TEST_F(TransferQueryServer, ApproveWriteOffAndStopWaiting) {
  Run("TransferCheckWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, 24851);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成");
    Click(w, L"#btn_ok");
  });
  EXPECT_EQ(Status(24851), "1");
  EXPECT_EQ(Log(24851).back(), "调拨单审核通过");

  Run("TransferSearchWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, 24856);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"撤销出库成功");
    PickerOnServer::Menu(w, Row(List(w), 24856), L"#mnu_transferout_writeoff");
    Choose(w, 24857);
    PickerOnServer::Menu(w, Row(List(w), 24857), L"#mnu_transfer_stop");
  });
  EXPECT_EQ(Status(24856), "1");
  EXPECT_EQ(One("SELECT SUM(TransferoutCount) FROM g_stock_transferdetail WHERE TransferID=24856"), "0");
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockout WHERE StockoutID=24851"), "-1");
  EXPECT_EQ(Stock(kSource, 24851), "54|0");
  // 24856's booking went with its write-off, 24857's outstanding goods with the stop.
  EXPECT_EQ(Status(24857), "3");
  EXPECT_EQ(Stock(kTarget, 24851), "20|0");
  EXPECT_EQ(Stock(kTarget, 24853), "12|0");
  EXPECT_EQ(Log(24857).back(), "停止等待");
}

}  // namespace
}  // namespace qvtest
