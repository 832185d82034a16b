// Stock checks, reserved counts, pack stock, scan resolution and the goods edit log
// on the private MariaDB with the demo data and the pack-stock stand-in, logged in
// as admin. Rows changed here are put back, as the area shares one database.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/goods_queries.h"
#include "services/stock_utils/stock_queries.h"
#include "support/stand_in_windows.h"
#include "tests/server/admin_session_fixture.h"

namespace {

// Calls the stock and goods helpers on the demo rows and compares their JSON answers and the rows
// they store with exact expected values. The static helpers reduce an answer to a code, a message
// or its full text, while Column reads a table back to show what a call really wrote. The tests
// depend on each other's clean-up: the stock check needs SKU 70 to have no stock row, yet the
// reserved-count test creates one and deletes it at its end.
class GoodsStockOnServer : public qvtest::AdminOnServer {
 protected:
  // An answer without a usable code becomes -1000, which no expectation here accepts, so it can't
  // pass for 0, -1 or -2.
  static int Code(const json::value& r) { return r.get_item("code").get(-1000); }
  static std::wstring Msg(const json::value& r) { return r.get_item("msg").to_string(); }
  // The whole value is compared as text, so the order of the keys counts as well as their values;
  // a bare number 0 becomes "0".
  static std::string Hit(const json::value& v) { return v.to_utf8(json::CVT_JSON_LITERAL); }
};

TEST_F(GoodsStockOnServer, StockCheckFollowsTheRows) {
  // SKU 1 in warehouse 1: Stock 10, SndCount 4, OrderCount 3.
  EXPECT_EQ(Code(StockUtils::CheckStockEnough(1, 1, kStockActual, decimal(10))), 0);
  // Sendable is Stock less SndCount, 10 - 4 = 6: asking for exactly 6 passes and 7 is short.
  EXPECT_EQ(Code(StockUtils::CheckStockEnough(1, 1, kStockSendable, decimal(6))), 0);
  const json::value shortOfSendable = StockUtils::CheckStockEnough(1, 1, kStockSendable, decimal(7));
  EXPECT_EQ(Code(shortOfSendable), -2);
  // The text reports the stock on hand, 10.00, even though the check that failed compared with the
  // 6 sendable.
  EXPECT_EQ(Msg(shortOfSendable),
            L"可发货库存不足 \n货品名称: 纯棉T恤 \n 规格: 小码 \n 仓库: 杭州主仓 \n当前库存:10.00");
  // Orderable also takes off OrderCount, 10 - 4 - 3 = 3, so 4 is one too many.
  EXPECT_EQ(Code(StockUtils::CheckStockEnough(1, 1, kStockOrderable, decimal(4))), -2);
  // The blocked SKU 70 has no stock row.
  const json::value missing = StockUtils::CheckStockEnough(70, 2, kStockActual, decimal(1));
  // -1 tells a missing stock row apart from -2, a row with too little.
  EXPECT_EQ(Code(missing), -1);
  EXPECT_EQ(Msg(missing), L"指定仓库不存在该货品 \n 货品名称: 咖啡豆 \n 规格: 1千克(停用) \n 仓库: 广州分仓");
  // Goods 29 may go negative.
  EXPECT_EQ(Code(StockUtils::CheckStockEnough(65, 1, kStockActual, decimal(100000))), 0);

  EXPECT_EQ(StockUtils::GetSpecStock(1, 1), decimal(10));
  EXPECT_TRUE(StockUtils::HasSpecStockRow(1, 2));
  EXPECT_FALSE(StockUtils::HasSpecStockRow(70, 1));
  EXPECT_EQ(StockUtils::GetSpecCostPrice(1, 1), decimal("70.95"));
  SpecStockSales sales;
  // The warehouses come as a comma-separated list, and the figures are summed over them.
  StockUtils::GetSpecStockSales(1, "1,2", sales);
  ASSERT_TRUE(sales.found);
  EXPECT_EQ(sales.Stock, decimal(22));         // 10 + 12
  EXPECT_EQ(sales.SellCount7, decimal(2));     // 1 + 1
  EXPECT_EQ(sales.SellCountAll, decimal(20));  // 10 + 10
  // The same struct is passed again with found still true from the first call, so this also shows
  // that the call clears it when no row matches.
  StockUtils::GetSpecStockSales(70, "1,2", sales);
  EXPECT_FALSE(sales.found);
}

TEST_F(GoodsStockOnServer, PackStockComesFromItsMembers) {
  // Pack 31: one SKU 1 and two SKU 4. Warehouse 1: SKU 1 has 10 (3 available),
  // SKU 4 has 72 (67 available); warehouse 2: 12 (10) and 33 (28).
  EXPECT_EQ(StockUtils::GetFitGoodsStock(31, 1), decimal(10));
  // The scarcest member sets the number of packs: SKU 1 gives 3 / 1 = 3 and SKU 4 gives 67 / 2 =
  // 33.5, so 3.
  EXPECT_EQ(StockUtils::GetFitGoodsAvailableStock(31, 1), decimal(3));
  EXPECT_EQ(StockUtils::GetFitGoodsStock(31, 2), decimal(12));
  // Here SKU 1 allows 10 and SKU 4 allows 28 / 2 = 14, so SKU 1 limits the pack again.
  EXPECT_EQ(StockUtils::GetFitGoodsAvailableStock(31, 2), decimal(10));
  // Goods 1 is no pack and gives 0, although SKU 1 has 10 in this warehouse.
  EXPECT_EQ(StockUtils::GetFitGoodsStock(1, 1), decimal(0));
}

TEST_F(GoodsStockOnServer, ReservedCountsRenewTheMatchesOfTheSkuAndItsPack) {
  // Each line ends in 1 once the match's time is later than the baseline that the reset statement
  // writes; RecID keeps the order of the lines fixed.
  const std::string times =
      "SELECT CONCAT(GoodsID, ':', SpecID, ':', LastModifyTime > '2026-01-01 00:00:00') FROM g_api_specmatch "
      "WHERE GoodsID IN (2, 3, 31) ORDER BY RecID";
  const std::string reset = "UPDATE g_api_specmatch SET LastModifyTime='2026-01-01 00:00:00'";
  const std::string counts =
      "SELECT CONCAT(OrderCount, '/', SndCount) FROM g_stock_spec WHERE SpecID=4 AND WarehouseID=1";
  // The sums below start from this 1 and 4, so the test stops here, before changing anything, if
  // they differ.
  ASSERT_EQ(Column(counts), (std::vector<std::string>{"1.0000/4.0000"}));

  StockUtils::AddOrderAndSendCounts(1, 4, decimal("0.5"));
  EXPECT_EQ(Column(counts), (std::vector<std::string>{"1.5000/4.0000"}));
  // The count moved from 1 to 1.5, but no match was renewed.
  EXPECT_EQ(Column(times), (std::vector<std::string>{"2:4:0", "31:0:0", "31:69:0", "3:7:0"}));

  StockUtils::AddOrderAndSendCounts(1, 4, decimal(-2));
  // 1.5 - 2 = -0.5: the count is not held at zero.
  EXPECT_EQ(Column(counts), (std::vector<std::string>{"-0.5000/4.0000"}));
  // Renewed are the match of SKU 4 and both matches of pack 31, which contains it, including the
  // one with SpecID 0; the match of goods 3 stays as it was.
  EXPECT_EQ(Column(times), (std::vector<std::string>{"2:4:1", "31:0:1", "31:69:1", "3:7:0"}));

  // A missing row is created with the change alone.
  StockUtils::AddOrderAndSendCounts(2, 70, decimal(2));
  // With no warehouse in the condition, a single line also proves that just one row was created.
  EXPECT_EQ(Column("SELECT CONCAT(OrderCount, '/', SndCount, '/', Stock) FROM g_stock_spec WHERE SpecID=70"),
            (std::vector<std::string>{"2.0000/0.0000/0.0000"}));

  // The expectations above don't end the test when they fail, so these statements still run and
  // restore the rows.
  ExecuteWithValues(s_, "UPDATE g_stock_spec SET OrderCount=1 WHERE SpecID=4 AND WarehouseID=1");
  ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE SpecID=70");
  ExecuteWithValues(s_, reset);
}

TEST_F(GoodsStockOnServer, DemoCodesResolve) {
  struct Case {
    const wchar_t* code;
    // Decides whether GoodsCount takes the quantity tied to the barcode: the same code gives 6
    // with it and 1 without.
    bool useCount;
    std::string hit;
  };
  // For a pack (bFit 1) SpecID holds the pack's goods id, 31, and not its SKU 69. An unknown code
  // gives a bare 0 instead of an object.
  const Case cases[] = {
      // Shared with the blocked SKU 70: no choice.
      {L"6900009000001", false, R"({"bFit":0,"SpecID":67,"GoodsCount":1,"bSNCode":0,"bNeedSNcode":1})"},
      {L"6900001000069", false, R"({"bFit":1,"SpecID":31,"GoodsCount":1,"bSNCode":0,"bNeedSNcode":0})"},
      {L"6900009000006", true, R"({"bFit":0,"SpecID":65,"GoodsCount":6,"bSNCode":0,"bNeedSNcode":0})"},
      {L"6900009000006", false, R"({"bFit":0,"SpecID":65,"GoodsCount":1,"bSNCode":0,"bNeedSNcode":0})"},
      {L"no such code", true, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(GoodsUtils::ResolveBarcode(nullptr, c.code, c.useCount)), c.hit);

  qvtest::StandInWindows standIns;
  std::size_t offered = 0;
  standIns.Register("BarCodeSelectWindow", 2, [&](const qvtest::StandInRun&, void* param) {
    offered = static_cast<std::vector<json::value>*>(param)->size();
  });
  EXPECT_EQ(Hit(GoodsUtils::ResolveBarcode(nullptr, L"6900009000002", false)), "0");
  // Two candidates offered show that the 0 above came from an unanswered choice and not from an
  // unknown code.
  EXPECT_EQ(offered, 2u);

  EXPECT_EQ(Hit(GoodsUtils::ResolveSnCode(nullptr, L"SN2026000001")),
            R"({"SpecID":68,"bFit":0,"bSNCode":1})");
  EXPECT_EQ(Hit(GoodsUtils::ResolveSnCode(nullptr, L"SN2026000002")), "0");
  // An ordinary barcode is accepted here too and gives the same fields as ResolveBarcode, with a
  // GoodsCount that the serial number's answer lacks.
  EXPECT_EQ(Hit(GoodsUtils::ResolveSnCode(nullptr, L"6900001000066")),
            R"({"bFit":0,"SpecID":66,"GoodsCount":1,"bSNCode":0,"bNeedSNcode":0})");

  EXPECT_EQ(Code(GoodsUtils::CheckSpecOfGoods(31, 69)), 0);
  EXPECT_EQ(Msg(GoodsUtils::CheckSpecOfGoods(1, 4)),
            L"货品对应的规格不存在 \n 货品名称: 纯棉T恤 \n 规格: 小码");
}

TEST_F(GoodsStockOnServer, EditLogAndPositionUse) {
  const std::string lines =
      "SELECT CONCAT(GoodsID, ':', OperatorID) FROM g_goods_editlog WHERE Summary='批量停用' "
      "ORDER BY GoodsID";
  // Id 999 gets no log line and doesn't keep 1 and 2 from getting theirs.
  GoodsUtils::InsertGoodsEditLogBatch({1, 999, 2}, L"批量停用");
  EXPECT_EQ(Column(lines), (std::vector<std::string>{"1:1", "2:1"}));
  GoodsUtils::InsertGoodsEditLog(31, L"批量停用");
  EXPECT_EQ(Column(lines), (std::vector<std::string>{"1:1", "2:1", "31:1"}));
  ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE Summary='批量停用'");

  // Each check meets both a used and an unused id, so a constant answer would fail.
  EXPECT_TRUE(GoodsUtils::IsShelfUsed(1));
  EXPECT_FALSE(GoodsUtils::IsShelfUsed(4));
  EXPECT_FALSE(GoodsUtils::IsPositionUsed(5));
  EXPECT_TRUE(GoodsUtils::IsPositionUsed(6));
}

}  // namespace
