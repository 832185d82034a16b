// The shipping desks end to end on the private MariaDB with the demo data as it comes
// (sending on), logged in as admin and driven as a user would: what each desk leaves
// on the order is read back from a second session, so only what was committed counts:
// status, stock-out and send flags, send time and sender, and the order-log lines of
// each step (the desk's own and the stock-out and send procedures') in their order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/sql/transaction_guard.h"
#include "goods/picker_fixture.h"
#include "services/shipping_desk/desk_sounds.h"
#include "services/shipping_desk/stockout.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

const char kOrderIds[] = "13000, 13004, 13006, 13100, 13101, 13102";

class ShippingDesksOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Silent: no sound files in the test's folder.
    ShippingDesk::SetDeskSoundFolderForTest(qv::Utf8ToWide(sounds_.path().string()));
    reader_ = std::make_unique<soci::session>();
    soci::dti::OpenSession(*reader_, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    keep_ = std::make_unique<KeptRows>(s_);
    keep_->Keep("g_cfg_sys", "CfgKey IN ('trade_bOpenSendGoods', 'trade_bAutoConfirmGoodsWhenWeight')");
    KeepShippedOrders(*keep_, kOrderIds, "1, 4");
    keep_->Keep("g_money_postagecharge", "ChargeID=13100");
    lastLog_ = Read("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log");
  }
  void TearDown() override {
    keep_.reset();
    reader_->close();
    ShippingDesk::SetDeskSoundFolderForTest(L"");
    PickerOnServer::TearDown();
  }

  // The first cell of the first row, read by the second session.
  std::string Read(const std::string& sql) {
    std::string v;
    ForEachRow(sql, *reader_, [&](const soci::row& r) { return v = db::CellText(r, 0), false; });
    return v;
  }
  // Status, stock-out and send flags, sender and whether it was sent just now.
  std::string Shipping(int tradeId) {
    return Read("SELECT CONCAT(TradeStatus, ':', bStockout, ':', bSnd, ':', IFNULL(SndOperatorID, 0), ':', "
                "IF(SndTime IS NULL, 'no send time', IF(TIMESTAMPDIFF(SECOND, SndTime, NOW()) BETWEEN 0 AND 600, "
                "'sent now', CAST(SndTime AS CHAR)))) FROM g_trade_tradelist WHERE TradeID=" +
                std::to_string(tradeId));
  }
  // The staff names and stock-out time the order lists show: scanner, sender and
  // whether it was stocked out just now.
  std::string Staff(int tradeId) {
    return Read("SELECT CONCAT(IFNULL(ScannerName, ''), ':', IFNULL(SndOperatorName, ''), ':', "
                "IF(StockoutTime IS NULL, 'no stock-out time', IF(TIMESTAMPDIFF(SECOND, StockoutTime, NOW()) BETWEEN 0 "
                "AND 600, 'out now', CAST(StockoutTime AS CHAR)))) FROM g_trade_tradelist WHERE TradeID=" +
                std::to_string(tradeId));
  }
  // The order's log lines written during the case, oldest first, as operator:text.
  std::vector<std::string> NewLog(int tradeId) {
    std::vector<std::string> out;
    ForEachRow("SELECT CONCAT(OperatorID, ':', LogDetail) FROM g_trade_log WHERE TradeID=" + std::to_string(tradeId) +
                   " AND RecID>" + lastLog_ + " ORDER BY RecID",
               *reader_, [&](const soci::row& r) { return out.push_back(db::CellText(r, 0)), true; });
    return out;
  }
  decimal Stock(int specId) {
    return decimal(Read("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=" + std::to_string(specId)));
  }
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const wchar_t* text) {
    ASSERT_TRUE(in::SetEditValue(Find(w, field), text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  // The weight typed at the demo's desk: Enter takes the cursor to 确认, whose Enter sends.
  static void Weigh(htmlayout::CCoolWindow* w, const wchar_t* kg) {
    Enter(w, L"[field=Weight]", kg);
    ASSERT_EQ(w->root().document()->focus(), Find(w, L".btn_save"));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }

  std::unique_ptr<soci::session> reader_;
  std::unique_ptr<KeptRows> keep_;
  std::string lastLog_;
  TempDir sounds_;
};

// The newcomer's day: the desk's demo order by its waybill number and a typed weight,
// nothing set beforehand. It leaves weighed, stocked out and shipped, its freight bill
// priced, one log line per step; scanned again the desk refuses it as shipped.
TEST_F(ShippingDesksOnServer, TheWeighDeskShipsItsDemoOrderOnTheDemoSettings) {
  const decimal tees = Stock(1);
  Run("TradeSendWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edt_tradeno", L"YT1310000003");
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"QVCZ13102");
    // no scale at the demo's desk: the weight is typed next
    EXPECT_EQ(w->root().document()->focus(), Find(w, L"[field=Weight]"));
    Weigh(w, L"1.2");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror"), L"发货成功");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单已发货 QVCZ13102");
    Enter(w, L"#edt_tradeno", L"QVCZ13102");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror"), L"订单已发货 QVCZ13102");
  });
  EXPECT_EQ(Shipping(13102), "8:1:1:1:sent now");
  EXPECT_EQ(Staff(13102), "admin:admin:out now");
  EXPECT_EQ(Read("SELECT CONCAT(bWeight, ':', Weight, ':', PostCost) FROM g_trade_tradelist WHERE TradeID=13102"),
            "1:1.2000:10.0000");
  EXPECT_EQ(NewLog(13102), (std::vector<std::string>{"1:打包称重", "1:订单出库", "1:订单发货"}));
  EXPECT_EQ(Read("SELECT CONCAT(Weight, ':', Postage) FROM g_money_postagecharge WHERE ChargeID=13100"),
            "1.2000:10.0000");
  EXPECT_EQ(Stock(1), tees - 2);
}

// A send the server refuses (here: the order was never stocked out) keeps what the
// weighing stored and its log line, and leaves no send, no send log line and the
// freight bill as it was.
TEST_F(ShippingDesksOnServer, ARefusedSendKeepsTheWeighingAndLogsNoSend) {
  ExecuteWithValues(s_, "UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='trade_bAutoConfirmGoodsWhenWeight'");
  Run("TradeSendWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edt_tradeno", L"YT1310000003");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单尚未出库");
    Weigh(w, L"1.2");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror"), L"订单尚未出库");
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"QVCZ13102");  // still the desk's order
  });
  EXPECT_EQ(Shipping(13102), "5:0:0:0:no send time");
  EXPECT_EQ(Staff(13102), "::no stock-out time");
  EXPECT_EQ(Read("SELECT CONCAT(bWeight, ':', Weight) FROM g_trade_tradelist WHERE TradeID=13102"), "1:1.2000");
  EXPECT_EQ(NewLog(13102), std::vector<std::string>{"1:打包称重"});
  EXPECT_EQ(Read("SELECT CONCAT(Weight, ':', Postage) FROM g_money_postagecharge WHERE ChargeID=13100"),
            "0.0000:0.0000");
}

// After "出库完毕" the order log holds the stock-out, written by the scanner.
TEST_F(ShippingDesksOnServer, TheVerificationDeskLogsTheStockOutOfItsLastPiece) {
  Run("ConfirmTradeGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edt_tradeno", L"YT1300000001");
    for (const wchar_t* piece : {L"6900001000001", L"6900001000004", L"6900001000001"})
      Enter(w, L"#edt_scanno", piece);
    EXPECT_EQ(GetCtrlText(w, "#txt_goodserror"), L"出库完毕");
  });
  EXPECT_EQ(Shipping(13000), "5:1:0:0:no send time");
  EXPECT_EQ(Staff(13000), "admin::out now");
  EXPECT_EQ(NewLog(13000), std::vector<std::string>{"1:订单出库"});
  EXPECT_EQ(Read("SELECT COUNT(1) FROM g_stock_stockout WHERE BillID=13000 AND OperationType=1"), "1");
}

// One scan stocks out and sends; an order stocked out before is only sent. The desk's
// own line follows the procedures' lines.
TEST_F(ShippingDesksOnServer, TheQuickDeskStocksOutAndSendsOnTheDemoSettings) {
  Run("TradeFastWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edt_tradeno", L"YT1310000001");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror"), L"快速验货成功 YT1310000001");
    Enter(w, L"#edt_tradeno", L"QVKS13101");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror"), L"快速验货成功 QVKS13101");
  });
  EXPECT_EQ(Shipping(13100), "8:1:1:1:sent now");
  EXPECT_EQ(Staff(13100), "admin:admin:out now");
  EXPECT_EQ(NewLog(13100), (std::vector<std::string>{"1:订单出库", "1:订单发货", "1:快速验货"}));
  EXPECT_EQ(Shipping(13101), "8:1:1:1:sent now");
  EXPECT_EQ(NewLog(13101), (std::vector<std::string>{"1:订单发货", "1:快速验货"}));
}

// The procedures log only what they did, inside the caller's transaction.
TEST_F(ShippingDesksOnServer, RefusalsAndRolledBackStockOutsLeaveNoLogLine) {
  struct Case {
    int tradeId;
    const char* why;
  } refused[] = {{13004, "订单已被冻结"}, {13006, "订单已出库"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.tradeId);
    ShippingDesk::StockoutRequest q;
    q.tradeId = c.tradeId;
    q.scannerId = 1;
    const ShippingDesk::StockoutResult r = ShippingDesk::StockoutTrade(q);
    EXPECT_EQ(r.outcome, ShippingDesk::StockoutOutcome::kRefused);
    EXPECT_EQ(qv::WideToUtf8(r.message), c.why);
    EXPECT_EQ(NewLog(c.tradeId), std::vector<std::string>{});
  }
  const ShippingDesk::StockoutResult send = ShippingDesk::SendTrade(13000, 1);
  EXPECT_EQ(send.outcome, ShippingDesk::StockoutOutcome::kRefused);
  EXPECT_EQ(qv::WideToUtf8(send.message), "订单尚未出库");
  {
    CTransactionGuard guard(&s_);
    ExecuteWithValues(s_, "call SP_STOCKOUT_TRADE(@Code, @ErrorMsg, :TradeID, :PickerID, :ScannerID)", {13000, 0, 1});
    EXPECT_EQ(Column("select @Code").at(0), "0");
    EXPECT_EQ(Column("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=13000 AND LogDetail='订单出库'").at(0), "1");
    guard.Rollback();
  }
  EXPECT_EQ(Shipping(13000), "5:0:0:0:no send time");
  EXPECT_EQ(NewLog(13000), std::vector<std::string>{});
  EXPECT_EQ(Read(std::string("SELECT COUNT(1) FROM g_stock_stockout WHERE ") + "BillID=13000"), "0");
}

}  // namespace
}  // namespace qvtest
