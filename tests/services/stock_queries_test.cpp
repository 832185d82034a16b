// Stock figures and the stock check on the wire: statement texts, bind values,
// which figure each kind compares, the exact messages and which failures are
// caught.
#include <functional>
#include <string>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "services/field_transform/map_value.h"
#include "services/goods_utils/goods_queries.h"
#include "services/stock_utils/stock_queries.h"
#include "tests/services/trade_script_fixture.h"

namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;
using Texts = std::vector<std::string>;

// The script is told to expect these texts, so they follow the service's statements down to the
// blanks: kStockRow ends in a space, kFlags does not.
const char kGoodsOfSpec[] = "select GoodsID from g_goods_goodsspec where SpecID=:SpecID";
const char kStockRow[] =
    "select Stock, SndCount, OrderCount from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID ";
const char kFlags[] = "select bNegativeStock, bMultiUnit from g_goods_goodslist where GoodsID=:GoodsID";
const char kNames[] =
    "SELECT SpecName,GoodsName FROM g_goods_goodsspec gs LEFT JOIN g_goods_goodslist g ON "
    "g.GoodsID=gs.GoodsID "
    "WHERE SpecID=:SpecID";
const char kWarehouses[] = "SELECT WarehouseID, WarehouseName FROM g_cfg_warehouselist ORDER BY WarehouseID";

class StockQueriesTest : public qvtest::TradeScriptTest {
 protected:
  // Short cases expect the warehouse list to be requested again. Mapped values kept from an
  // earlier case would leave that request unsent, so they are cleared before the new script
  // starts.
  void StartClean() {
    FieldTransform::ClearMapValues();
    Start();
  }
  // The type passed for a cell has to agree with its column: 3 goes with the decimal columns
  // declared in the rows below, and 4, used by I, with the integer ones.
  static DtiValue Dec(const char* v) { return DtiValue::Str(v, 3); }
  static DtiValue I(int v) { return DtiValue::Int(v, 4); }
  static DtiResultSet GoodsId(int id) { return Rows({{"GoodsID", 4}}, {{I(id)}}); }
  // Cells stand in the order of the select list in kStockRow: Stock, SndCount, OrderCount.
  static DtiResultSet StockRow(const char* stock, const char* snd, const char* order) {
    return Rows({{"Stock", 3}, {"SndCount", 3}, {"OrderCount", 3}}, {{Dec(stock), Dec(snd), Dec(order)}});
  }
  // An answer that describes its columns but holds no row. It stands for "not found", which the
  // services treat differently from DtiResultSet::Error.
  static DtiResultSet NoRow(std::vector<qvtest::DtiColumnSpec> cols) { return Rows(std::move(cols), {}); }
  // Only the negative-stock flag varies between cases; bMultiUnit stays 0.
  static DtiResultSet Flags(int negative) {
    return Rows({{"bNegativeStock", 4}, {"bMultiUnit", 4}}, {{I(negative), I(0)}});
  }
  static DtiResultSet Names() {
    return Rows({{"SpecName", 0}, {"GoodsName", 0}}, {{DtiValue::Str("小码"), DtiValue::Str("纯棉T恤")}});
  }
  // Two warehouses, so a message shows the right name only if it was picked by id: 1 gives 杭州主仓
  // and 2 gives 广州分仓.
  static DtiResultSet Warehouses() {
    return Rows({{"WarehouseID", 4}, {"WarehouseName", 0}},
                {{I(1), DtiValue::Str("杭州主仓")}, {I(2), DtiValue::Str("广州分仓")}});
  }
  // The fallback -1000 is none of the codes expected here (0, -1, -2, -99), so a result without a
  // usable code fails the comparison.
  static int Code(const json::value& r) { return r.get_item("code").get(-1000); }
  static std::wstring Msg(const json::value& r) { return r.get_item("msg").to_string(); }
};

// A quantity equal to the figure is still enough; only more than the figure is short and gives -2.
// The goods id, stock row and flags are requested in each case, in that order.
TEST_F(StockQueriesTest, CheckStockEnoughComparesTheKindsFigureAndNamesWhatIsShort) {
  // The last line of the message shows Stock with two decimals, whatever figure was compared: kind
  // 3 falls short against 3, yet the text still says 10.00.
  const std::wstring names = L" \n货品名称: 纯棉T恤 \n 规格: 小码 \n 仓库: 杭州主仓 \n当前库存:10.00";
  // Kind 2 takes SndCount off the stock, 10 - 4 = 6, and kind 3 takes OrderCount off as well, 6 -
  // 3 = 3. Kind 7 has no figure of its own here and gives the same results and wording as kind 1.
  struct Case {
    int kind;
    const char* quantity;
    // With 1 the goods may go below zero, so 9999 passes against a figure of 3.
    int negative;
    int code;
    std::wstring msg;
  };
  // Stock 10, SndCount 4, OrderCount 3: kind 1 has 10, kind 2 has 6, kind 3 has 3.
  const Case cases[] = {
      {1, "10", 0, 0, L"success"},   {1, "10.0001", 0, -2, L"实际库存不足" + names},
      {2, "6", 0, 0, L"success"},    {2, "7", 0, -2, L"可发货库存不足" + names},
      {3, "3", 0, 0, L"success"},    {3, "4", 0, -2, L"可拍库存不足" + names},
      {7, "10", 0, 0, L"success"},   {7, "11", 0, -2, L"实际库存不足" + names},
      {3, "9999", 1, 0, L"success"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.quantity);
    StartClean();
    script->Expect(kGoodsOfSpec, GoodsId(1));
    script->Expect(kStockRow, StockRow("10.0000", "4.0000", "3.0000"));
    script->Expect(kFlags, Flags(c.negative));
    // The names serve only the message, so a successful check must end after three requests.
    if (c.code != 0) {
      script->Expect(kNames, Names());
      script->Expect(kWarehouses, Warehouses());
    }
    const json::value r = StockUtils::CheckStockEnough(1, 1, c.kind, decimal(c.quantity));
    EXPECT_EQ(Code(r), c.code);
    EXPECT_EQ(Msg(r), c.msg);
    ExpectScriptDone();
    const auto requests = script->Requests();
    // Stops the test before requests[1] is read from a list that is too short.
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[1].UseTexts(), (Texts{"SpecID=3:1", "WarehouseID=3:1"}));
  }
}

// The flags statement is not scripted: a missing row settles the answer as -1 before the
// negative-stock flag is asked for. The message then carries no current stock line.
TEST_F(StockQueriesTest, WithoutAStockRowTheSkuIsMissingEvenWhenItsGoodsMayGoNegative) {
  StartClean();
  script->Expect(kGoodsOfSpec, GoodsId(29));
  script->Expect(kStockRow, NoRow({{"Stock", 3}, {"SndCount", 3}, {"OrderCount", 3}}));
  script->Expect(kNames, Names());
  script->Expect(kWarehouses, Warehouses());
  const json::value r = StockUtils::CheckStockEnough(65, 2, 1, decimal(1));
  EXPECT_EQ(Code(r), -1);
  EXPECT_EQ(Msg(r), L"指定仓库不存在该货品 \n 货品名称: 纯棉T恤 \n 规格: 小码 \n 仓库: 广州分仓");
  ExpectScriptDone();
}

// Round 1 fails the stock row, round 2 the flags and round 3 the names; each gives -99 and the
// same text. An error in the first statement, the goods lookup, is thrown to the caller instead.
TEST_F(StockQueriesTest, CheckStockEnoughTurnsLaterFailuresIntoUnknownErrorButNotTheGoodsLookup) {
  for (int failing = 1; failing <= 3; ++failing) {
    SCOPED_TRACE(failing);
    StartClean();
    script->Expect(kGoodsOfSpec, GoodsId(1));
    const DtiResultSet err = DtiResultSet::Error(1146, "Table doesn't exist");
    // A stock of 1 against a quantity of 5, with the flag at 0, makes round 3 short. Otherwise the
    // names statement would never be reached.
    script->Expect(kStockRow, failing == 1 ? err : StockRow("1", "0", "0"));
    if (failing >= 2) script->Expect(kFlags, failing == 2 ? err : Flags(0));
    if (failing == 3) script->Expect(kNames, err);
    const json::value r = StockUtils::CheckStockEnough(1, 1, 1, decimal(5));
    EXPECT_EQ(Code(r), -99);
    EXPECT_EQ(Msg(r), L"未知错误");
    ExpectScriptDone();
  }
  StartClean();
  script->Expect(kGoodsOfSpec, DtiResultSet::Error(2006, "gone"));
  EXPECT_THROW(StockUtils::CheckStockEnough(1, 1, 1, decimal(5)), soci::soci_error);
}

TEST_F(StockQueriesTest, SingleFiguresAndPackStock) {
  Start();
  const char stock[] = "select Stock from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID ";
  const char cost[] = "select PriceCost from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID";
  const char has[] = "select SpecID from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID ";
  // The replies are queued in the order of the calls further down, so moving a call means moving
  // its reply too.
  script->Expect(stock, Rows({{"Stock", 3}}, {{Dec("12.5000")}}));
  script->Expect(stock, NoRow({{"Stock", 3}}));
  script->Expect(has, NoRow({{"SpecID", 4}}));
  script->Expect(has, Rows({{"SpecID", 4}}, {{I(3)}}));
  script->Expect(cost, Rows({{"PriceCost", 3}}, {{Dec("70.9500")}}));
  script->Expect(cost, NoRow({{"PriceCost", 3}}));
  // The last argument in the statement tells the two pack figures apart: 1 for GetFitGoodsStock, 2
  // for GetFitGoodsAvailableStock.
  script->Expect("SELECT FN_GET_FITGOODS_STOCK(:FitID, :WarehouseIDList, 1) ",
                 Rows({{"x", 3}}, {{Dec("4.0000")}}));
  script->Expect("SELECT FN_GET_FITGOODS_STOCK(:FitID, :WarehouseIDList, 2) ", NoRow({{"x", 3}}));
  EXPECT_EQ(StockUtils::GetSpecStock(3, 1), decimal("12.5"));
  EXPECT_EQ(StockUtils::GetSpecStock(3, 2), decimal(0));
  EXPECT_FALSE(StockUtils::HasSpecStockRow(3, 2));
  EXPECT_TRUE(StockUtils::HasSpecStockRow(3, 1));
  // Ids below 1 are not asked about.
  EXPECT_EQ(StockUtils::GetSpecCostPrice(3, 0), decimal(0));
  EXPECT_EQ(StockUtils::GetSpecCostPrice(0, 1), decimal(0));
  EXPECT_EQ(StockUtils::GetSpecCostPrice(3, 1), decimal("70.95"));
  EXPECT_EQ(StockUtils::GetSpecCostPrice(3, 2), decimal(0));
  EXPECT_EQ(StockUtils::GetFitGoodsStock(31, 1), decimal(4));
  EXPECT_EQ(StockUtils::GetFitGoodsAvailableStock(31, 2), decimal(0));
  ExpectScriptDone();
  const auto requests = script->Requests();
  // Ten calls make eight requests, because the two cost prices with an id of 0 are answered
  // without the server.
  ASSERT_EQ(requests.size(), 8u);
  EXPECT_EQ(requests[6].UseTexts(), (Texts{"FitID=3:31", "WarehouseIDList=3:1"}));

  // A missing row reads as 0, but a failed statement must not: it is thrown.
  script->Expect(stock, DtiResultSet::Error(1146, "Table doesn't exist"));
  EXPECT_THROW(StockUtils::GetSpecStock(3, 1), soci::soci_error);
}

// The ids become part of the statement text here, so the warehouse text is split at its commas and
// only whole integers are written back.
TEST_F(StockQueriesTest, StockAndSalesTakeOnlyIntegersFromTheWarehouseText) {
  const std::string head =
      " SELECT IFNULL(SUM(Stock),0) AS Stock,IFNULL(SUM(AlarmCount),0) AS "
      "AlarmCount,IFNULL(SUM(sta.SellCount7),0) "
      "AS SellCount7,IFNULL(SUM(sta.SellCount14),0) AS SellCount14,IFNULL(SUM(sta.SellCount30),0) AS "
      "SellCount30,IFNULL(SUM(sta.SellCountAll),0) AS SellCountAll  FROM   g_stock_spec ss  LEFT JOIN  "
      "g_sta_specallsell sta ON ss.SpecID=sta.SpecID  AND sta.WarehouseID=ss.WarehouseID WHERE ss.SpecID=";
  const std::vector<qvtest::DtiColumnSpec> cols = {{"Stock", 3},       {"AlarmCount", 3},
                                                   {"SellCount7", 3},  {"SellCount14", 3},
                                                   {"SellCount30", 3}, {"SellCountAll", 3}};
  Start();
  script->Expect(head + "5 AND ss.WarehouseID IN (1,2)  GROUP BY ss.SpecID ",
                 Rows(cols, {{Dec("30"), Dec("5"), Dec("1"), Dec("2"), Dec("4.5"), Dec("100")}}));
  // "1) OR (1=1,-3" has two pieces. The first is no integer and is dropped; -3 is one and stays,
  // which leaves IN (-3).
  script->Expect(head + "5 AND ss.WarehouseID IN (-3)  GROUP BY ss.SpecID ", Rows(cols, {}));
  // The same object serves all three calls, so an empty answer has to reset it: Stock goes from 30
  // back to 0 and found to false.
  SpecStockSales out;
  StockUtils::GetSpecStockSales(5, "1, 2", out);
  EXPECT_TRUE(out.found);
  EXPECT_EQ(out.Stock, decimal(30));
  EXPECT_EQ(out.SellCount30, decimal("4.5"));
  EXPECT_EQ(out.SellCountAll, decimal(100));
  StockUtils::GetSpecStockSales(5, "1) OR (1=1,-3", out);
  EXPECT_FALSE(out.found);
  EXPECT_EQ(out.Stock, decimal(0));
  // Nothing usable: nothing is asked.
  StockUtils::GetSpecStockSales(5, "x;drop table g_stock_spec", out);
  EXPECT_FALSE(out.found);
  ExpectScriptDone();
}

// The counts are written for each change with valid ids, but the matches get a new LastModifyTime
// only if the change rounded down is not 0: 0.5 gives 0 and touches nothing, -0.5 gives -1 and
// touches them.
TEST_F(StockQueriesTest, AddOrderAndSendCountsTouchesMatchesOnlyWhenTheFloorMoves) {
  const char insert[] =
      "insert into g_stock_spec(WarehouseID, SpecID, OrderCount, SndCount) values (:WarehouseID, :SpecID, "
      ":OrderCount, :SndCount)  on duplicate key update OrderCount=OrderCount+:OrderCount, "
      "SndCount=SndCount+:SndCount ";
  const char touchSpec[] = "update g_api_specmatch set LastModifyTime=NOW() where SpecID=:SpecID";
  // Packs are reached through g_goods_fitdetail: matches of each pack that contains the SKU are
  // touched as well.
  const char touchPacks[] =
      "update g_api_specmatch set LastModifyTime=NOW() where GoodsID in (SELECT FitID FROM g_goods_fitdetail "
      "WHERE "
      "SpecID=:SpecID)";
  struct Case {
    int specId;
    const char* change;
    std::vector<std::string> sqls;
  };
  const Case cases[] = {
      {5, "0.5", {insert}},
      {5, "-0.5", {insert, touchSpec, touchPacks}},
      {5, "-1", {insert, touchSpec, touchPacks}},
      {5, "2", {insert, touchSpec, touchPacks}},
      {0, "3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.change) + " spec " + std::to_string(c.specId));
    Start();
    for (const std::string& sql : c.sqls) script->Expect(sql, DtiResultSet::Affected(1));
    StockUtils::AddOrderAndSendCounts(2, c.specId, decimal(c.change));
    ExpectScriptDone();
    EXPECT_EQ(Sqls(), c.sqls);
    const auto requests = script->Requests();
    // The case with spec 0 sends nothing, so there is no first request to look into.
    if (!requests.empty()) {
      const Texts uses = requests[0].UseTexts();
      ASSERT_EQ(uses.size(), 4u);
      EXPECT_EQ(uses[0], "WarehouseID=3:2");
      EXPECT_EQ(uses[1], "SpecID=3:5");
      EXPECT_EQ(uses[2].rfind("OrderCount=", 0), 0u) << uses[2];
      // Looks for the digits inside the bound text, which leaves the type number and the scale of
      // the decimal open.
      EXPECT_NE(uses[2].find(c.change), std::string::npos) << uses[2];
      EXPECT_EQ(uses[3].rfind("SndCount=", 0), 0u) << uses[3];
    }
    for (std::size_t i = 1; i < requests.size(); ++i)
      EXPECT_EQ(requests[i].UseTexts(), (Texts{"SpecID=3:5"}));
  }
  // A warehouse id of 0 stops the call just as a spec id of 0 does.
  Start();
  StockUtils::AddOrderAndSendCounts(0, 5, decimal(3));
  EXPECT_TRUE(script->Requests().empty());
}

}  // namespace
