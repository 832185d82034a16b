// The futures verification desk on the private MariaDB with the demo data and the
// futures stand-ins, logged in as admin: a demo order scanned code by code is verified
// (and shipped when the setting asks), the choice between an order number and a code
// lists both orders, and the split moves the unscanned pieces to a new order. Rows
// changed here are put back (the area shares one database).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/shipping_desk/desk_sounds.h"
#include "services/trade_utils/futures_orders.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Each case drives the desk or its service and then reads the outcome back with SQL, so what the
// window shows and what the database holds are checked apart. No rows are kept aside: a case
// undoes its own changes with fixed statements, which therefore have to match the demo data of
// orders 75001 and 75002.
class TradeQhOrderConfirmOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    ShippingDesk::SetDeskSoundFolderForTest(qv::Utf8ToWide(sounds_.path().string()));
  }
  void TearDown() override {
    // Cleared while the directory member still exists, since members are destroyed only after
    // TearDown; the override would otherwise outlast the fixture.
    ShippingDesk::SetDeskSoundFolderForTest(L"");
    PickerOnServer::TearDown();
  }
  // First cell of the result, or an empty string when the query gives no row.
  std::string One(const std::string& sql) {
    const std::vector<std::string> c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  void Exec(const std::string& sql) { s_ << sql; }
  // Types a text and confirms it with Return, which goes to the document rather than to the field.
  // A failed assertion leaves only this helper; the calling case goes on.
  static void Enter(htmlayout::CCoolWindow* w, const wchar_t* field, const wchar_t* text) {
    ASSERT_TRUE(in::SetEditValue(Find(w, field), text));
    in::Key(*w->root().document(), htmlayout::VK_RETURN);
  }
  // Returns a verified or shipped order to its state before scanning. The log has to go too: the
  // second round expects a single entry and would otherwise find the first round's as well.
  void PutBack(int tradeId) {
    const std::string id = std::to_string(tradeId);
    Exec("UPDATE g_trade_tradelist SET TradeStatus=10, OuterTradeStatus=0 WHERE TradeID=" + id);
    Exec("UPDATE g_goods_ucode SET Status=2 WHERE TradeID=" + id);
    Exec("UPDATE g_trade_goodslist SET bscan='' WHERE TradeID=" + id);
    Exec("DELETE FROM g_trade_log WHERE TradeID=" + id);
  }

  TempDir sounds_;
};

TEST_F(TradeQhOrderConfirmOnServer, ADemoOrderScannedCodeByCodeIsVerifiedAndShipped) {
  for (const bool autoSend : {false, true}) {
    SCOPED_TRACE(autoSend);
    // In place before the window opens, so the desk finds the setting whenever it reads it.
    if (autoSend) Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('trade_qh_bSendGoodsAuto', '1')");
    Run("TradeQhOrderConfirmWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      Enter(w, L"#edt_tradeno", L"QH75001");
      EXPECT_EQ(GetCtrlText(w, "#txt_tradeid"), L"75001");
      EXPECT_EQ(GetCtrlText(w, "#txt_goodscount"), L"3");
      EXPECT_EQ(Find(w, L"#tab_goods_list").select_all(L":root > tr[data-Ucode]").size(), 3u);
      for (const wchar_t* code : {L"QH75001-01", L"QH75001-02", L"QH75001-03"}) Enter(w, L"#edt_scanno", code);
      EXPECT_EQ(GetCtrlText(w, "#txt_goodserror"), autoSend ? L"发货完毕" : L"验货完毕");
    });
    EXPECT_EQ(One("SELECT GROUP_CONCAT(Status ORDER BY Ucode) FROM g_goods_ucode WHERE TradeID=75001"),
              autoSend ? "4,4,4" : "3,3,3");
    // OuterTradeStatus ends at 2 in both rounds; only shipping moves TradeStatus from 10 to 8.
    EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '/', OuterTradeStatus) FROM g_trade_tradelist WHERE TradeID=75001"),
              autoSend ? "8/2" : "10/2");
    // Three codes but two flags: the order has two goods lines, and one of them covers two pieces.
    EXPECT_EQ(One("SELECT GROUP_CONCAT(bscan ORDER BY RecID) FROM g_trade_goodslist WHERE TradeID=75001"), "1,1");
    EXPECT_EQ(One("SELECT GROUP_CONCAT(LogDetail) FROM g_trade_log WHERE TradeID=75001"),
              "验货使用: QH75001 扫描订单");
    // No goods line was made by the scan flags' upsert.
    EXPECT_EQ(One("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID=0 OR TradeID IS NULL"), "0");
    if (autoSend) Exec("DELETE FROM g_cfg_sys WHERE CfgKey='trade_qh_bSendGoodsAuto'");
    PutBack(75001);
  }
}

// The text is both a piece code of QH75001 and an order number of its own.
TEST_F(TradeQhOrderConfirmOnServer, ChoiceListHoldsBothOrdersOfTheText) {
  std::vector<std::string> numbers;
  ForEachServerRow(
      "trade_qh_choose_tradeno",
      [&](const soci::row& r) {
        numbers.push_back(db::CellText(r, 1));
        return true;
      },
      {std::string("QH75001-01")});
  EXPECT_EQ(numbers, (std::vector<std::string>{"QH75001", "QH75001-01"}));
}

TEST_F(TradeQhOrderConfirmOnServer, SplitMovesTheUnscannedPiecesToANewOrder) {
  const TradeUtils::QhCodeResult r = TradeUtils::SplitTradeLeftQh(
      75002, 1, {{75003, L"QH75002-02"}, {75003, L"QH75002-03"}, {75004, L"QH75002-04"}});
  ASSERT_EQ(r.code, 0) << qv::WideToUtf8(r.message);
  const std::string moved = One("SELECT MAX(TradeID) FROM g_goods_ucode WHERE Ucode='QH75002-04'");
  // Stops here if nothing moved, because the deletes below would then remove the demo order
  // itself.
  ASSERT_NE(moved, "75002");
  EXPECT_EQ(One("SELECT CAST(SellSkuCount AS SIGNED) FROM g_trade_tradelist WHERE TradeID=75002"), "1");
  EXPECT_EQ(One("SELECT CAST(SellSkuCount AS SIGNED) FROM g_trade_tradelist WHERE TradeID=" + moved), "3");
  EXPECT_EQ(One("SELECT COUNT(1) FROM g_goods_ucode WHERE TradeID=" + moved), "3");
  EXPECT_EQ(One("SELECT GROUP_CONCAT(CAST(SellCount AS SIGNED)) FROM g_trade_goodslist WHERE TradeID=75002"), "1");
  // Put back: the pieces return to their order.
  Exec("UPDATE g_goods_ucode SET TradeID=75002 WHERE TradeID=" + moved);
  Exec("DELETE FROM g_trade_goodslist WHERE TradeID=" + moved);
  Exec("DELETE FROM g_trade_log WHERE TradeID IN (75002, " + moved + ")");
  Exec("DELETE FROM g_trade_tradelist WHERE TradeID=" + moved);
  Exec("UPDATE g_trade_goodslist SET SellCount=3 WHERE RecID=75003");
  Exec("INSERT INTO g_trade_goodslist (RecID, TradeID, GoodsID, SpecID, TradeGoodsNO, TradeGoodsName, TradeSpecName, "
       "SellCount, SellPrice, Remark) VALUES (75004, 75002, 2, 4, 'QV0002', '连帽卫衣', '小码', 1, 99, '')");
  Exec("UPDATE g_trade_tradelist SET SellSkuCount=4 WHERE TradeID=75002");
}

}  // namespace
}  // namespace qvtest
