// The stock-out verification desk on the private MariaDB with the demo data and the
// stock-out stand-in, logged in as admin: a demo order scanned and verified piece by
// piece is stocked out with its barcode counts, stock and log lines; the stand-ins of
// the stock-out and the send refuse what they must. The rows the cases may change are
// kept and put back whatever a case did (the next process on the slot's server reads
// the same demo orders).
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
using htmlayout::dom::element;

namespace qvtest {
namespace {

class ConfirmTradeGoodsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Silent: no sound files in the test's folder.
    ShippingDesk::SetDeskSoundFolderForTest(qv::Utf8ToWide(sounds_.path().string()));
    keep_ = std::make_unique<KeptRows>(s_);
    keep_->Keep("g_cfg_sys", "CfgKey IN ('trade_bOpenSendGoods', 'trade_bScanPackager', 'error_bAlert', "
                             "'trade_bShowBarcodeInfo', 'trade_InspectionLog')");
    KeepShippedOrders(*keep_, "13000, 13010, 13100, 13101, 13102", "1, 4");
    keep_->Keep("g_money_postagecharge", "ChargeID=13100");
  }
  void TearDown() override {
    keep_.reset();
    ShippingDesk::SetDeskSoundFolderForTest(L"");
    PickerOnServer::TearDown();
  }
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  void Exec(const std::string& sql) { s_ << sql; }
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const wchar_t* text) {
    ASSERT_TRUE(in::SetEditValue(Find(w, field), text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  std::unique_ptr<KeptRows> keep_;
  TempDir sounds_;
};

TEST_F(ConfirmTradeGoodsOnServer, ADemoOrderVerifiedPieceByPieceIsStockedOut) {
  Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('trade_bShowBarcodeInfo', '1'), ('trade_InspectionLog', '1')");
  const std::string cups = One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=1");
  const std::string towels = One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=4");
  Run("ConfirmTradeGoodsWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edt_tradeno", L"YT1300000001");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeid"), L"13000");
    EXPECT_EQ(GetCtrlText(w, "#txt_goodscount"), L"3");
    Enter(w, L"#edt_scanno", L"6900001000001");
    Enter(w, L"#edt_scanno", L"6900001000004");
    EXPECT_EQ(GetCtrlText(w, "#txt_goodserror"), L"");
    Enter(w, L"#edt_scanno", L"6900001000001");
    EXPECT_EQ(GetCtrlText(w, "#txt_goodserror"), L"出库完毕");
  });
  EXPECT_EQ(One("SELECT bStockout FROM g_trade_tradelist WHERE TradeID=13000"), "1");
  EXPECT_EQ(One("SELECT WatcherID FROM g_trade_tradelist WHERE TradeID=13000"), "1");
  EXPECT_EQ(decimal(One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=1")), decimal(cups) - 2);
  EXPECT_EQ(decimal(One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=4")), decimal(towels) - 1);
  // the pieces leave their default positions too, so that a later count finds the shelf as booked
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(ss.SpecID, ':', CAST(ss.Stock - IFNULL((SELECT SUM(p.Stock) FROM "
                "g_stock_positions p WHERE p.SpecID=ss.SpecID AND p.WarehouseID=1), 0) AS SIGNED)) ORDER BY ss.SpecID) "
                "FROM g_stock_spec ss WHERE ss.WarehouseID=1 AND ss.SpecID IN (1, 4)"),
            "1:0,4:0");
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_stock_stockout WHERE BillID=13000 AND OperationType=1"), "1");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CONCAT(SpecID, ':', Barcode, '=', CAST(BarcodeCount AS SIGNED)) ORDER BY SpecID) FROM "
                "g_trade_goodsbarcode WHERE TradeID=13000"),
            "1:6900001000001=2,4:6900001000004=1");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(bscan ORDER BY RecID) FROM g_trade_goodslist WHERE TradeID=13000"), "1,1");
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=13000 AND LogDetail='出库验货使用: YT1300000001 扫描订单'"),
            "1");
  EXPECT_EQ(One("SELECT SimpleGoods FROM g_trade_extend WHERE TradeID=13000").empty(), false);

}

TEST_F(ConfirmTradeGoodsOnServer, TheStandInsRefuseWhatTheyMust) {
  struct Case {
    int tradeId;
    const char* message;
  } cases[] = {
      {13004, "订单已被冻结"},          {13005, "订单已退款或用户已申请退款"},
      {13006, "订单已出库"},            {13007, "订单状态有误，不能出库"},
      {99999999, "订单不存在"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tradeId);
    ShippingDesk::StockoutRequest q;
    q.tradeId = c.tradeId;
    q.scannerId = 1;
    const ShippingDesk::StockoutResult r = ShippingDesk::StockoutTrade(q);
    EXPECT_EQ(r.outcome, ShippingDesk::StockoutOutcome::kRefused);
    EXPECT_EQ(qv::WideToUtf8(r.message), c.message);
  }
  // Short stock names the SKU; nothing of the attempt stays.
  const std::string stock = One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=4");
  Exec("UPDATE g_stock_spec SET Stock=1 WHERE WarehouseID=1 AND SpecID=4");
  ShippingDesk::StockoutRequest q;
  q.tradeId = 13010;
  q.scannerId = 1;
  q.barcodes = {{4, L"6900001000004", L"2"}};
  ShippingDesk::StockoutResult r = ShippingDesk::StockoutTrade(q);
  EXPECT_EQ(qv::WideToUtf8(r.message), "库存不足，不能出库：6900001000004");
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_goodsbarcode WHERE TradeID=13010"), "0");
  Exec("UPDATE g_stock_spec SET Stock=" + stock + " WHERE WarehouseID=1 AND SpecID=4");

  // Sending: refused before the stock-out, status 8 after it.
  auto send = [&](int tradeId) {
    CTransactionGuard guard(&s_);
    ExecuteWithValues(s_, "call SP_SEND_TRADE(@Code, @ErrorMsg, :TradeID, :OperatorID)", {tradeId, 1});
    const std::string text = One("select CONCAT(@Code, ':', @ErrorMsg)");
    guard.Commit();
    return text;
  };
  EXPECT_EQ(send(13010), "1:订单尚未出库");
  EXPECT_EQ(send(13012), "1:订单已发货");  // completed
  r = ShippingDesk::StockoutTrade(q);
  EXPECT_EQ(r.outcome, ShippingDesk::StockoutOutcome::kDone);
  EXPECT_EQ(send(13010), "0:");
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, ':', bSnd) FROM g_trade_tradelist WHERE TradeID=13010"), "8:1");
}


TEST_F(ConfirmTradeGoodsOnServer, TheQuickDeskShipsADemoOrderAndSendsOneStockedOutBefore) {
  Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE CfgKey='trade_bOpenSendGoods'");
  const std::string tees = One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=1");
  Run("TradeFastWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edt_tradeno", L"YT1310000001");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror"), L"快速验货成功 YT1310000001");
    Enter(w, L"#edt_tradeno", L"QVKS13101");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror"), L"快速验货成功 QVKS13101");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradecount"), L"2");
  });
  // Sending is off: the first is stocked out only, the second (stocked out before) is sent.
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, ':', bStockout, ':', bSnd) FROM g_trade_tradelist WHERE TradeID=13100"),
            "5:1:0");
  EXPECT_EQ(decimal(One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=1")), decimal(tees) - 1);
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, ':', bStockout, ':', bSnd) FROM g_trade_tradelist WHERE TradeID=13101"),
            "8:1:1");
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_log WHERE TradeID IN (13100, 13101) AND LogDetail='快速验货'"), "2");
}

// The weigh-and-send desk on the demo order 13102 with sending and packager scanning on:
// the typed weight, the postage of the stand-in (8 for the first kilogram, 2 for each
// further one), the packager and the package for automatic use (demo package 1) are stored, the order stocked
// out and sent, and the frozen 13103 is refused.
TEST_F(ConfirmTradeGoodsOnServer, TheWeighDeskWeighsStocksOutAndSendsADemoOrder) {
  const auto setting = [&](const char* key, const char* value) {
    Exec(std::string("DELETE FROM g_cfg_sys WHERE CfgKey='") + key + "'");
    if (value) Exec(std::string("INSERT INTO g_cfg_sys(CfgKey, CfgValue) VALUES('") + key + "', '" + value + "')");
  };
  setting("trade_bOpenSendGoods", "1");
  setting("trade_bScanPackager", "1");
  setting("error_bAlert", "1");
  const std::string tees = One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=1");
  Run("TradeSendWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Enter(w, L"#edt_packagerno", L"DB13100");
    EXPECT_EQ(GetCtrlText(w, "#span_userno_packager"), L"工号:DB13100");
    Enter(w, L"#edt_tradeno", L"QVCZ13103");
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror"), L"订单已被冻结, 冻结原因: 客户要求暂缓发货");
    Enter(w, L"#edt_tradeno", L"YT1310000003");
    EXPECT_EQ(GetCtrlText(w, "[field=TradeNO]"), L"QVCZ13102");
    EXPECT_EQ(GetCtrlText(w, "#edt_esti_weight"), L"0.85");  // two SKUs of 0.35 kg and package 1
    Enter(w, L"[field=Weight]", L"1.2");
    // the typed weight's Enter takes the cursor to 确认, whose Enter sends
    EXPECT_EQ(w->root().document()->focus(), Find(w, L".btn_save"));
    htmlayout::input::Key(*w->root().document(), htmlayout::VK_RETURN);
    EXPECT_EQ(GetCtrlText(w, "#txt_tradeerror"), L"发货成功");
  });
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, ':', bStockout, ':', bWeight, ':', Weight, ':', PostCost, ':', "
                "PackageID, ':', PackageCost, ':', PackagerID, ':', PackagerName) FROM g_trade_tradelist WHERE "
                "TradeID=13102"),
            "8:1:1:1.2000:10.0000:1:1.5000:13100:钱打包");
  EXPECT_EQ(decimal(One("SELECT Stock FROM g_stock_spec WHERE WarehouseID=1 AND SpecID=1")), decimal(tees) - 2);
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_log WHERE TradeID=13102 AND LogDetail='打包称重'"), "1");
}

}  // namespace
}  // namespace qvtest
