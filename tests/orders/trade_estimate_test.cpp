// The profit and weight estimates of one order over the dti test peer: exact decimal
// sums shown in fixed notation, and their refusals.
#include <string>

#include "platform/htmlayout/input.h"
#include "services/field_transform/transforms.h"
#include "tests/services/export_fixture.h"

namespace qvtest {
namespace {

// Each test opens an estimate window modally on one order, reads its fields as strings, cancels it
// and compares the strings exactly. These tables supply both windows: the profit window takes
// received money, refund, recorded profit and cost prices, the weight window takes goods lines and
// packages. Tests change rows or queue an expected message box before opening, because the window
// loads its data while Open is running. The first drop has no "if exists", so the base fixture
// must already have created that table.
const char* kEstimateTables = R"(
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, RcvTotal DECIMAL, DrawbackValue DECIMAL, WarehouseID INT,
  TradeStatus INT, TotalProfit DECIMAL);
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, SpecID INT, SellCount DECIMAL);
create table g_stock_spec(SpecID INT, WarehouseID INT, PriceCost DECIMAL);
create table V_TradeGoodsList(RecID INT, TradeID INT, GoodsID INT, SpecID INT, SellCount DECIMAL,
  RemainderSndCount DECIMAL, PurchaseCount DECIMAL, SpecBarcode VARCHAR(255), TradeGoodsNO VARCHAR(255),
  TradeGoodsName VARCHAR(255), TradeSpecCode VARCHAR(255), TradeSpecName VARCHAR(255), SellPrice DECIMAL,
  SellTotal DECIMAL, Remark VARCHAR(255), bSplitFit TINYINT, bGift TINYINT, SpecWeight DECIMAL);
create table g_goods_package(PackageID INTEGER PRIMARY KEY, Weight DECIMAL, bAutomaticUse TINYINT, bBlockUp TINYINT);
insert into g_trade_tradelist values(1, 100, 10, 2, 5, 0);
insert into g_trade_tradelist values(2, 100, 10, 2, 11, 28.75);
insert into g_trade_goodslist(TradeID, SpecID, SellCount) values(1, 11, 2), (1, 12, 1), (1, 13, 4),
  (2, 11, 2), (2, 12, 1);
-- spec 13 has stock only in another warehouse: it costs nothing here
insert into g_stock_spec values(11, 2, 20.25), (12, 2, 15), (11, 3, 999), (13, 3, 7);
insert into V_TradeGoodsList(RecID, TradeID, GoodsID, SpecID, SellCount, TradeGoodsName, SpecWeight)
  values(1, 1, 1, 11, 2, '保温杯', 0.6), (2, 1, 2, 12, 1, '杯套', 0.8), (3, 2, 3, 13, 1, '别的', 5);
)";

// Shares the seeded tables and one way of opening a window between the profit and weight tests.
// Profit fields are read as edit values, weight fields as element text, so the two windows need
// different readers.
class EstimateTest : public ServicesWindowTest {
 protected:
  // The base set-up comes first because db_ and the table dropped by the script must exist by
  // then. Transforms are registered before a test opens a window.
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    db_.Exec(kEstimateTables);
  }
  // Opens the window for the order and returns what `read` took from it.
  std::wstring Open(const char* name, int tradeId, std::function<std::wstring(htmlayout::CCoolWindow*)> read) {
    // Filled by the step below while the modal call runs, so it is captured by reference and
    // returned after that call.
    std::wstring out;
    InWindow(name, [&](htmlayout::CCoolWindow* w) {
      out = read(w);
      htmlayout::input::Click(Find(w, L".btn_cancel"));
    });
    // The window gets the order id by address, and the parameter outlives the modal call.
    // Cancelling must give 2, also for an order the window refused to load, so a refusal still
    // leaves a window that can be read and closed.
    EXPECT_EQ(RunWindowModalByName(name, nullptr, &tradeId, nullptr), 2);
    return out;
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const wchar_t* sel) { return Find(w, sel).text(); }
  // The empty default makes a field without a string value read as empty, which the refusal tests
  // rely on.
  static std::wstring Value(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    return Find(w, sel).get_value().get(L"");
  }
  // Returns the style attribute as written, so the expected "display:none" must match to the
  // letter, without spaces or a semicolon.
  static std::wstring Style(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    return Find(w, sel).get_attribute(L"style", L"");
  }
};

// The seeded prices expose a cost read from the wrong warehouse. Warehouse 3 holds spec 11 at 999
// and spec 13 at 7; counting just the latter would add 4 x 7 = 28 and turn the cost of 55.5 into
// 83.5. Order 2 has no line for spec 13 and reaches the same 55.5.
TEST_F(EstimateTest, GrossProfitIsReceivedLessRefundLessCostInTheOrdersWarehouse) {
  struct Case {
    int tradeId;
    const wchar_t* shown;
  } cases[] = {
      // 100 - 10 - (2 x 20.25 + 1 x 15 + 4 x 0); the recorded profit stays hidden
      {1, L"100.0000|10.0000|55.5000|34.5000|0.0000|display:none|display:none"},
      // completed: the recorded profit and its formula show
      {2, L"100.0000|10.0000|55.5000|34.5000|28.7500|display:block|display:block"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Open("EstimateGrossProfitWindow", c.tradeId,
                   [](htmlayout::CCoolWindow* w) {
                     // Seven readings are joined with bars so that one comparison covers them all;
                     // their order must stay the order used in the expected strings.
                     return Value(w, L"#edit_goods_total") + L"|" + Value(w, L"#edit_drawbackvalue") + L"|" +
                            Value(w, L"#edit_goods_cost") + L"|" + Value(w, L"#edit_gross_profit") + L"|" +
                            Value(w, L"#edit_rcv_profit") + L"|" + Style(w, L"#tab_rcv_profit") + L"|" +
                            Style(w, L"#text_rcv_profit");
                   }),
              c.shown)
        << c.tradeId;
  }
}

// The joined values equal an empty string only if both fields are empty, so a half-filled window
// fails too.
TEST_F(EstimateTest, GrossProfitOfAMissingOrderOrAFailedReadLeavesTheFieldsEmpty) {
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"该订单不存在");
  EXPECT_EQ(Open("EstimateGrossProfitWindow", 99,
                 [](htmlayout::CCoolWindow* w) { return Value(w, L"#edit_goods_total") + Value(w, L"#edit_gross_profit"); }),
            L"");
  // Set after the first opening, so that the missing order is refused for its own reason. Order 1
  // exists, and its cost cannot be read now: the profit must stay empty instead of being worked
  // out with a cost of zero.
  FailWhen("g_stock_spec");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作失败！");
  EXPECT_EQ(Open("EstimateGrossProfitWindow", 1,
                 [](htmlayout::CCoolWindow* w) { return Value(w, L"#edit_gross_profit"); }),
            L"");
}

// The count is 2 + 1 = 3 pieces, not the two lines. Package rows pile up through the test, so each
// opening sees those added before it.
TEST_F(EstimateTest, GrossWeightIsGoodsWeightPlusTheFirstAutomaticPackage) {
  auto shown = [](htmlayout::CCoolWindow* w) {
    return Text(w, L"#edit_edit_num") + L"|" + Text(w, L"#edit_edit_weight");
  };
  // 0.6 x 2 + 0.8 x 1, no package that qualifies
  db_.Exec("insert into g_goods_package(Weight, bAutomaticUse, bBlockUp) values(9, 1, 1), (7, 0, 0)");
  // The package of 9 is blocked and the one of 7 is not automatic. Counting either would show
  // 11.00 or 9.00.
  EXPECT_EQ(Open("EstimateGrossWeightWindow", 1, shown), L"3|2.00");
  // only the first qualifying package counts
  db_.Exec("insert into g_goods_package(Weight, bAutomaticUse, bBlockUp) values(0.1, 1, 0), (0.5, 1, 0)");
  // 2.00 + 0.1 gives 2.10. Adding both new packages would give 2.60, and taking the later one
  // 2.50.
  EXPECT_EQ(Open("EstimateGrossWeightWindow", 1, shown), L"3|2.10");
  // the list shows the order's own lines with their weights
  EXPECT_EQ(Open("EstimateGrossWeightWindow", 1,
                 [](htmlayout::CCoolWindow* w) {
                   // The header row is left out of the count. The third seeded line belongs to
                   // order 2 and must not appear.
                   return std::to_wstring(Find(w, L"#goods_list").select_all(L"tr:not(.header)").size());
                 }),
            L"2");
}

// The changed line makes the sum -3 x 2 + 0.8 = -5.2. The count of 3 would still be valid, yet it
// is withheld together with the weight.
TEST_F(EstimateTest, GrossWeightRefusesANegativeEstimate) {
  db_.Exec("update V_TradeGoodsList set SpecWeight=-3 where RecID=1");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"货品数据异常！");
  EXPECT_EQ(Open("EstimateGrossWeightWindow", 1,
                 [](htmlayout::CCoolWindow* w) { return Text(w, L"#edit_edit_num") + Text(w, L"#edit_edit_weight"); }),
            L"");
}

}  // namespace
}  // namespace qvtest
