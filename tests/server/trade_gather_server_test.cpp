// The goods gather on the private MariaDB, logged in as admin: a SKU of its own in two
// warehouses (stock only in the first) ordered by orders in status 2 and 5, next to the
// demo orders, and a goods line without a SKU.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "support/class_tree_checks.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The fixture writes its own goods, SKU, stock row and five orders under fixed ids before each
// test and removes them afterwards. The tests open the gather window for one order status, switch
// between its three lists and read single rows with Cells. Expected figures follow from the
// numbers in SetUp, so a change there shifts them in both tests.
class TradeGatherOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so without this check the
    // inserts would run on a fixture that is not ready.
    if (HasFatalFailure()) return;
    // Warehouse ids come from the data instead of being fixed. Fewer than two usable warehouses
    // stops the setup at the assertion below.
    const std::vector<int> wh =
        IntColumn("SELECT WarehouseID FROM g_cfg_warehouselist WHERE bBlockUp=0 AND WarehouseType>=0 ORDER BY "
                  "WarehouseID LIMIT 2");
    ASSERT_EQ(wh.size(), 2u);
    a_ = wh[0], b_ = wh[1];
    // Rows left by an interrupted run would collide with the fixed ids or be counted twice, so
    // they go before the inserts.
    Clean();
    ExecuteWithValues(s_, "INSERT INTO g_goods_goodslist (GoodsID, GoodsNO, GoodsName, Origin) VALUES (98301, "
                          "'000QVG98301', '汇总测试货品', '义乌')");
    ExecuteWithValues(s_, "INSERT INTO g_goods_goodsspec (SpecID, GoodsID, SpecBarcode, SpecCode, SpecName, Barcode) "
                          "VALUES (98301, 98301, 'QVG-98301', 'S1', '红色', '6900098301')");
    // Stock 8 with SndCount 3 lets the tests tell the two ways of counting apart: 8 - 3 = 5 for
    // status 2 and the plain 8 for status 5. The second warehouse gets no stock row on purpose.
    ExecuteWithValues(s_, "INSERT INTO g_stock_spec (SpecID, WarehouseID, Stock, SndCount, OnwayCount) VALUES (98301, "
                          ":a, 8, 3, 4)",
                      {a_});
    // Status 2 has 6 + 4 = 10 pieces in the first warehouse and 3 in the second, 13 together, and
    // status 5 has 10 in the first. Order 98305 has SKU 0 and supplies the invalid line.
    struct Order {
      int id, status, warehouse;
      int specId;
      const char* count;
    } orders[] = {{98301, 2, a_, 98301, "6"},
                  {98302, 2, a_, 98301, "4"},
                  {98303, 5, a_, 98301, "10"},
                  {98304, 2, b_, 98301, "3"},
                  {98305, 2, a_, 0, "1"}};
    for (const Order& o : orders) {
      // The id is passed twice because :id and :id2 are separate placeholders. NOW() as pay time
      // puts the orders inside the window's range, which starts yesterday.
      ExecuteWithValues(s_,
                        "INSERT INTO g_trade_tradelist (TradeID, TradeNO, TradeStatus, WarehouseID, PayTime, TradeTime, "
                        "GoodsTypeCount, bFreezed) VALUES (:id, CONCAT('QVG', :id2), :st, :wh, NOW(), NOW(), 1, 0)",
                        {o.id, o.id, o.status, o.warehouse});
      // GoodsID and SpecID take the same value, as the goods and their SKU share the id 98301. For
      // order 98305 both are 0 and the IF picks the other goods number.
      ExecuteWithValues(s_,
                        "INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, TradeGoodsNO, "
                        "TradeGoodsName, TradeSpecCode, TradeSpecName) VALUES (:id, :g, :s, :n, IF(:s2>0, "
                        "'000QVG98301', '000QVG-NONE'), '汇总测试货品', 'S1', '红色')",
                        {o.id, o.specId, o.specId, db::SqlValue(std::string(o.count)), o.specId});
    }
  }
  void TearDown() override {
    // Has to run before the base teardown, since it still works through s_.
    Clean();
    PickerOnServer::TearDown();
  }
  // Deletes only the fixed ids this fixture inserts and does nothing when they are absent, so it
  // serves both before and after a test. An order added in SetUp must lie within 98301 to 98305 or
  // the ranges here must grow.
  void Clean() {
    ExecuteWithValues(s_, "DELETE FROM g_trade_goodslist WHERE TradeID BETWEEN 98301 AND 98305");
    ExecuteWithValues(s_, "DELETE FROM g_trade_tradelist WHERE TradeID BETWEEN 98301 AND 98305");
    ExecuteWithValues(s_, "DELETE FROM g_stock_spec WHERE SpecID=98301");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodsspec WHERE SpecID=98301");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsID=98301");
  }
  static element ListOf(htmlayout::CCoolWindow* w, const wchar_t* id) { return Find(w, id); }
  static void Tab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    EXPECT_TRUE(in::Click(Find(w, (std::wstring(L".tabs > .strip > div[panel=") + panel + L"]").c_str())));
    qvview::Pump();
  }
  // "field=value" of the row of the SKU (and warehouse, when given); "-" when none.
  static std::string Cells(const element& list, int specId, int warehouse, std::initializer_list<const wchar_t*> fields) {
    for (const element& row : list.select_all(L":root > tr:not(.header)")) {
      // The default -1 keeps a row without the attribute from passing as SKU 0, which is a valid
      // search for lines without a SKU.
      if (row.get_attribute_int(L"data-SpecID", -1) != specId) continue;
      // Warehouse 0 switches this check off, and the first row of the SKU is taken.
      if (warehouse && row.get_attribute_int(L"data-WarehouseID", -1) != warehouse) continue;
      std::string out;
      for (const wchar_t* f : fields) {
        const element cell = row.find_first((std::wstring(L"[field=") + f + L"]").c_str());
        // Only the values are joined, without field names. A missing cell gives a question mark,
        // while an empty one still adds its space, so 3 followed by two empty cells reads as "3
        // ".
        out += (out.empty() ? "" : " ") + qv::WideToUtf8(cell ? cell.text() : L"?");
      }
      return out;
    }
    return "-";
  }
  int a_ = 0, b_ = 0;
};

TEST_F(TradeGatherOnServer, ReviewDeskSumsPerSkuAndSplitsStockPerWarehouse) {
  int status = 2;
  Run("TradeGatherWindow", &status, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#invalidgoods_alert", L""), L"包含无效货品，请在【订单审核】界面及时处理");
    // Brands and classes by name, a sub-class under its father.
    EXPECT_EQ(OptionPlace(Find(w, L"#sd_goods_class"), 6), "裤装<1");
    // The part before the sign is the option's name, the part after it the value of its parent.
    // Class 6 therefore lies under 1, and a top-level entry has nothing after the sign.
    EXPECT_EQ(OptionPlace(Find(w, L"#sd_goods_class"), 1), "服装<");
    EXPECT_EQ(OptionPlace(Find(w, L"#sd_goods_brand"), 2), "山禾<");
    EXPECT_EQ(OptionPlace(Find(w, L"#sd_goods_brand"), 0), "全部<");
    const element all = ListOf(w, L"#tradegoods_gather");
    // Two warehouses, one row; the demo lines of status 2 paid since yesterday beside it.
    EXPECT_EQ(Cells(all, 98301, 0, {L"SpecBarcode", L"GoodsCount", L"Origin", L"Barcode"}),
              "QVG-98301 13 义乌 6900098301");
    // The total counts rows, not pieces: one for each pair of SKU and spec code. The IF folds null
    // and other non-positive SKUs into 0, so such lines differ by their spec code alone.
    EXPECT_EQ(all.get_attribute_int(L"total_count_value", -1),
              IntColumn("SELECT COUNT(DISTINCT IF(tg.SpecID>0, tg.SpecID, 0), tg.TradeSpecCode) FROM g_trade_goodslist "
                        "tg JOIN g_trade_tradelist tt ON tg.TradeID=tt.TradeID WHERE tt.TradeStatus=2 AND tt.PayTime "
                        ">= CURDATE() - INTERVAL 1 DAY")
                  .at(0));
    Tab(w, L"enough_goods_gather");
    const element enough = ListOf(w, L"#enough_goods_gather");
    // 10 are ordered and 8 - 3 = 5 are free, so 5 can be served.
    EXPECT_EQ(Cells(enough, 98301, a_, {L"SellCountSum", L"Stock", L"EnoughCount"}), "10 8 5");
    EXPECT_EQ(Cells(enough, 98301, b_, {L"SellCountSum", L"Stock", L"EnoughCount"}), "3  ");
    Tab(w, L"lack_goods_gather");
    const element lack = ListOf(w, L"#lack_goods_gather");
    // The same 5 free pieces leave 10 - 5 = 5 lacking. The 4 on order do not reduce the shortage.
    EXPECT_EQ(Cells(lack, 98301, a_, {L"SellCountSum", L"RemainderSndStock", L"LackCount", L"OnwayCount"}),
              "10 5 5 4.0000");  // the on-order count keeps its raw form
    EXPECT_EQ(Cells(lack, 98301, b_, {L"LackCount"}), "-");  // no stock row, no shortage

    // Narrowed to the second warehouse: only its order's three pieces are short of nothing.
    Tab(w, L"tradegoods_gather");
    for (const element& o : Find(w, L"#sel_warehouselist").select_all(L"option"))
      if (o.get_attribute_int(L"value", -1) == b_) o.set_state(htmlayout::STATE_CHECKED);
    // Ticking the option changes only its state; the list is filtered when this button is clicked.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_sort")));
    qvview::Pump();
    EXPECT_EQ(Cells(all, 98301, 0, {L"GoodsCount"}), "3");

    boxes_.ExpectMessageBox(win::IDOK).Text(L"开始时间不能大于结束时间！");
    // The range starts today and ends yesterday, which is the wrong way round and brings up the
    // message announced above.
    SetCtrlText(w, "#begin_pay_date", GetTodayText());
    SetCtrlText(w, "#end_pay_date", GetDateText(-1));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_sort")));
    qvview::Pump();
    EXPECT_EQ(Cells(all, 98301, 0, {L"GoodsCount"}), "3");  // refused, the list as it was

    // Show all keeps the status only, whatever the fields hold.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search_cancel")));
    qvview::Pump();
    // The second warehouse and the reversed dates were set before, yet the sum is again 10 + 3 =
    // 13.
    EXPECT_EQ(Cells(all, 98301, 0, {L"GoodsCount"}), "13");
    // Cells returns the first row with SKU 0, and only the start of its goods number is compared.
    EXPECT_EQ(Cells(all, 0, 0, {L"TradeGoodsNO"}).substr(0, 3), "000");

    // A line without a SKU asks before exporting; No exports nothing.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"包含【无效货品】，确认导出吗？");
    // The question comes up because order 98305 put a line without a SKU into the list.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_export")));
    qvview::Pump();
  });
}

// Runs the same three lists for status 5, where order 98303 is the only one of the fixture.
// SndCount is not taken off the stock here, unlike in the test for status 2.
TEST_F(TradeGatherOnServer, PrintCentreServesFromStockAloneAndShowsNoInvalidGoodsLine) {
  int status = 5;
  Run("TradeGatherWindow", &status, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#invalidgoods_alert", L""), L"");
    EXPECT_EQ(Cells(ListOf(w, L"#tradegoods_gather"), 98301, 0, {L"GoodsCount"}), "10");
    Tab(w, L"enough_goods_gather");
    // All 8 in stock count, so 8 of the 10 ordered can be served, against 5 for the same order
    // quantity in status 2.
    EXPECT_EQ(Cells(ListOf(w, L"#enough_goods_gather"), 98301, a_, {L"SellCountSum", L"EnoughCount"}), "10 8");
    Tab(w, L"lack_goods_gather");
    // The remainder is the full stock of 8, which leaves 10 - 8 = 2 lacking.
    EXPECT_EQ(Cells(ListOf(w, L"#lack_goods_gather"), 98301, a_, {L"RemainderSndStock", L"LackCount"}), "8 2");
  });
}

}  // namespace
}  // namespace qvtest
